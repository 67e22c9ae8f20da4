/*
 * Sends a mail through smtp::send() and keeps the score over a series of mails. mailversturen()
 * yields a MailUitkomst that tells apart a mail that was sent, perhaps with refused recipients, a
 * mail that failed, and a server failure that would hit the next mails too. Mailreeks::neem()
 * takes these results one at a time and answers whether to go on; verslag() makes the closing text
 * from its counts.
 */
#include "core/email.h"

#include "core/mailinstellingen.h"
#include "platform/smtp.h"

#include <algorithm>

namespace qor {

// Returns a reference to a static, so the value outlasts the call and can be assigned through the
// function, as mailversturen() does.
qint16 &mailgelukt()
{
    static qint16 value = 0;
    return value;
}

MailUitkomst mailversturen(const QString &aan, const QString &van, const QString &onderwerp,
                           const QString &tekst, const QString &smtpserver, qint32 poort,
                           const QString &gebruiker, const QString &wachtwoord,
                           const QString &bijlage, qint16 /*authorisatie*/, qint16 /*ssl*/,
                           const QString &cc, const QString &bcc)
{
    // Cleared before anything else, so that an early return leaves 0 and not the result of an
    // earlier mail.
    mailgelukt() = 0;

    smtp::Server server;
    server.host = smtpserver.trimmed();
    server.port = poort;
    server.security = smtp::securityForPort(poort);
    server.user = gebruiker.trimmed();
    server.password = wachtwoord.trimmed();
    // Asked only when there is a user name; without one the empty password simply goes along.
    if (!server.user.isEmpty() && server.password.isEmpty()) {
        // No keyring holds the password: it was asked before in this session,
        // or it is asked now.
        const QString sleutel = QString::fromUtf16(kMailwachtwoordSleutel);
        server.password = sessiegeheim(sleutel);
        if (server.password.isEmpty())
            server.password = geheimVragen(sleutel, QStringLiteral("het wachtwoord van de mailserver ")
                                                        + server.host + QStringLiteral(" (account ") + server.user
                                                        + QLatin1Char(')'))
                                  .trimmed();
        if (server.password.isEmpty()) {
            MailUitkomst u;
            u.fout = QStringLiteral("Er is geen wachtwoord voor de mailserver opgegeven");
            // Marked as a server failure so that neem() stops the series; otherwise the user would
            // be asked for the same password again at each following mail.
            u.serverfout = true;
            return u;
        }
    }
    server.connectTimeoutSeconds = 30;

    smtp::Message message;
    message.from = van.trimmed();
    message.to = smtp::splitAddresses(aan);
    message.cc = smtp::splitAddresses(cc);
    message.bcc = smtp::splitAddresses(bcc);
    message.subject = onderwerp.trimmed();
    message.body = tekst;
    // Paths are separated by semicolons and blank parts are skipped: "a.pdf; ;b.pdf" gives two
    // attachments, an empty bijlage none.
    for (const QString &path : bijlage.split(u';')) {
        if (!path.trimmed().isEmpty())
            message.attachments << path.trimmed();
    }

    const smtp::Result sent = smtp::send(server, message);
    MailUitkomst uitkomst;
    uitkomst.gelukt = sent.ok;
    uitkomst.fout = sent.error;
    uitkomst.serverfout = sent.serverFailure;
    // Refusals are copied whether or not the mail was sent, because a sent mail can still have
    // missed some recipients. gelukt alone does not show that; bereikt() does.
    for (const smtp::Refusal &r : sent.refused)
        uitkomst.geweigerd.append({r.address, r.reply});
    if (sent.ok)
        mailgelukt() = 1;
    return uitkomst;
}

// One refused address among adressen is enough for false. Addresses are reduced with
// envelopeAddress() and compared without regard to case. If the mail was sent and adressen yields
// no addresses, the answer is true.
bool MailUitkomst::bereikt(const QString &adressen) const
{
    if (!gelukt)
        return false;
    for (const QString &adres : smtp::splitAddresses(adressen)) {
        const QString kaal = smtp::envelopeAddress(adres);
        const bool weg = std::any_of(geweigerd.cbegin(), geweigerd.cend(), [&](const Geweigerd &g) {
            return g.adres.compare(kaal, Qt::CaseInsensitive) == 0;
        });
        if (weg)
            return false;
    }
    return true;
}

QStringList geweigerdeRegels(const QList<Geweigerd> &geweigerd)
{
    QStringList regels;
    for (const Geweigerd &g : geweigerd)
        regels << g.adres + QStringLiteral(" (") + g.antwoord + u')';
    return regels;
}

QString geweigerdtekst(const QList<Geweigerd> &geweigerd)
{
    return QStringLiteral("De mailserver heeft deze ontvanger(s) geweigerd; zij hebben de e-mail niet gekregen:\r\n  ")
           + geweigerdeRegels(geweigerd).join(QStringLiteral("\r\n  "));
}

// The result says whether the series may continue, not whether this mail succeeded: a mail that
// failed by itself also gives true.
bool Mailreeks::neem(const MailUitkomst &uitkomst, const QString &wat)
{
    if (uitkomst.gelukt) {
        ++verstuurd;
        for (const Geweigerd &g : uitkomst.geweigerd) {
            // An address refused in several mails of the series is listed once, with the reply
            // from the first refusal.
            const bool al = std::any_of(geweigerd.cbegin(), geweigerd.cend(), [&](const Geweigerd &a) {
                return a.adres.compare(g.adres, Qt::CaseInsensitive) == 0;
            });
            if (!al)
                geweigerd.append(g);
        }
        return true;
    }
    // Ends the series without raising mislukt; verslag() still covers this mail, since it counts
    // from the total.
    if (uitkomst.serverfout) {
        serverfout = uitkomst.fout;
        return false;
    }
    ++mislukt;
    fouten << (wat.isEmpty() ? uitkomst.fout : wat + QStringLiteral(": ") + uitkomst.fout);
    return true;
}

QString Mailreeks::verslag(int totaal, const QString &soort) const
{
    // Counts mails never tried as well: with 10 planned, 3 sent and a server failure on the
    // fourth, niet is 7. The lower bound of 0 covers a total smaller than the number sent.
    const int niet = std::max(0, totaal - verstuurd);
    // An empty report means that the whole total was sent; refused recipients are not mentioned
    // here but kept in geweigerd.
    if (niet == 0)
        return {};
    const QString telling = QStringLiteral("%1 van de %2 %3 niet verstuurd").arg(niet).arg(totaal).arg(soort);
    // For a stopped series the server's error is the explanation, and the separate errors in
    // fouten are left out.
    if (gestopt())
        return mailmislukttekst(serverfout) + QStringLiteral("\n\n") + telling + u'.';
    return telling + QStringLiteral(":\n  ") + fouten.join(QStringLiteral("\n  "));
}

QString mailmislukttekst(const QString &fout)
{
    return QStringLiteral("E-mail(s) versturen mislukt! ") + fout + u'\n'
        + QStringLiteral("Controleer de email-instellingen!");
}

} // namespace qor
