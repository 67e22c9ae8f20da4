/*
 * Shows at most one box for each message sent through verstuuremail: the failure box and the
 * refusal box exclude each other, and the outcome goes back to the caller unchanged. For a series,
 * verzamelGeweigerd builds one list over all outcomes, which a single toonGeweigerd can show at
 * the end.
 */
#include "core/windows/emailmelding.h"

#include "platform/windows/dialogs.h"

#include <algorithm>

namespace qor {

MailUitkomst verstuuremail(const QString &aan, const QString &van, const QString &onderwerp,
                   const QString &tekst, const QString &smtpserver, qint32 poort,
                   const QString &gebruiker, const QString &wachtwoord, const QString &bijlage,
                   qint16 authorisatie, qint16 ssl, const QString &cc, const QString &bcc)
{
    const MailUitkomst uitkomst = mailversturen(aan, van, onderwerp, tekst, smtpserver, poort,
                                                gebruiker, wachtwoord, bijlage, authorisatie, ssl,
                                                cc, bcc);
    // A message that reached everyone shows nothing, as toonGeweigerd is silent on an empty list.
    if (!uitkomst.gelukt)
        toonMailmislukt(uitkomst);
    else
        toonGeweigerd(uitkomst.geweigerd);
    return uitkomst;
}

void toonMailmislukt(const MailUitkomst &uitkomst)
{
    // Tested here as well, so that a series may pass every outcome without looking at it first.
    if (!uitkomst.gelukt)
        msgbox(mailmislukttekst(uitkomst.fout), MsgIcon::Critical, QString::fromUtf16(mailmisluktTitel));
}

void toonGeweigerd(const QList<Geweigerd> &geweigerd)
{
    if (!geweigerd.isEmpty())
        msgbox(geweigerdtekst(geweigerd), MsgIcon::Exclamation, QString::fromUtf16(mailmisluktTitel));
}

void verzamelGeweigerd(QList<Geweigerd> &alle, const MailUitkomst &uitkomst)
{
    // A message that did not go at all named its refusals in its failure.
    if (!uitkomst.gelukt)
        return;
    for (const Geweigerd &g : uitkomst.geweigerd) {
        // Compares with all that is in the list so far, including what this same loop added. An
        // address that differs only in capitals counts as the same, and the first entry stays.
        const bool al = std::any_of(alle.cbegin(), alle.cend(), [&](const Geweigerd &a) {
            return a.adres.compare(g.adres, Qt::CaseInsensitive) == 0;
        });
        if (!al)
            alle.append(g);
    }
}

} // namespace qor
