#pragma once
// verstuuremail: sends one message (core/email.h) and tells the user through
// the dialog service when it failed, or which recipients the server refused
// when it went to the others. Every window that mails calls this and then
// reads mailgelukt() or the outcome it returns.

#include "core/email.h"

namespace qor {

MailUitkomst verstuuremail(const QString &aan, const QString &van, const QString &onderwerp,
                   const QString &tekst, const QString &smtpserver, qint32 poort,
                   const QString &gebruiker, const QString &wachtwoord, const QString &bijlage,
                   qint16 authorisatie, qint16 ssl, const QString &cc, const QString &bcc);

// The boxes of verstuuremail, for a window that sends several messages and
// names the refused recipients once at the end: the failure of one message,
// and the recipients refused (nothing when the list is empty).
void toonMailmislukt(const MailUitkomst &uitkomst);
void toonGeweigerd(const QList<Geweigerd> &geweigerd);
// Adds the refusals of a message that went to the others to `alle`, each
// address once (a message that failed named them in its failure box).
void verzamelGeweigerd(QList<Geweigerd> &alle, const MailUitkomst &uitkomst);

} // namespace qor
