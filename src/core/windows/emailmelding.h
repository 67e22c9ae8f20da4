#pragma once
// verstuuremail: sends one message (core/email.h) and, when that fails, tells
// the user through the dialog service. Every window that mails calls this and
// then reads mailgelukt() or the outcome it returns.

#include "core/email.h"

namespace qor {

MailUitkomst verstuuremail(const QString &aan, const QString &van, const QString &onderwerp,
                   const QString &tekst, const QString &smtpserver, qint32 poort,
                   const QString &gebruiker, const QString &wachtwoord, const QString &bijlage,
                   qint16 authorisatie, qint16 ssl, const QString &cc, const QString &bcc);

} // namespace qor
