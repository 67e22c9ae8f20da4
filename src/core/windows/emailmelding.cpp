#include "core/windows/emailmelding.h"

#include "platform/windows/dialogs.h"

namespace qor {

MailUitkomst verstuuremail(const QString &aan, const QString &van, const QString &onderwerp,
                   const QString &tekst, const QString &smtpserver, qint32 poort,
                   const QString &gebruiker, const QString &wachtwoord, const QString &bijlage,
                   qint16 authorisatie, qint16 ssl, const QString &cc, const QString &bcc)
{
    const MailUitkomst uitkomst = mailversturen(aan, van, onderwerp, tekst, smtpserver, poort,
                                                gebruiker, wachtwoord, bijlage, authorisatie, ssl,
                                                cc, bcc);
    if (!uitkomst.gelukt)
        msgbox(mailmislukttekst(uitkomst.fout), MsgIcon::Critical, QString::fromUtf16(mailmisluktTitel));
    return uitkomst;
}

} // namespace qor
