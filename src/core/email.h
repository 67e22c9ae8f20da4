#pragma once
// The program's one way of sending mail. Every caller reads the mail settings
// of [FTP] itself and hands them in; the windows call verstuuremail (in
// core/windows/emailmelding.h), which also tells the user when sending failed.

#include <QList>
#include <QString>
#include <QStringList>

namespace qor {

// 1 when the last message was handed to the server, 0 otherwise. Callers
// decide from it what to report or retry.
qint16 &mailgelukt();

// A recipient the mail server refused, with its answer.
struct Geweigerd {
    QString adres;
    QString antwoord;   // "550 5.1.1 Mailbox unavailable"
};

struct [[nodiscard]] MailUitkomst {
    bool gelukt = false;   // the server took the message for at least one recipient
    QString fout;          // the failure's description (never holds the password)
    QList<Geweigerd> geweigerd;   // recipients the server refused (the others got it)
    // The failure lies with the server or the settings (not reached, login
    // refused, no password given, nothing set), not with this message: a run
    // of messages stops here, as the next one would fail the same way.
    bool serverfout = false;

    // True when the message went and none of the addresses in `adressen`
    // (separated by ";" or ",") was refused.
    bool bereikt(const QString &adressen) const;
};

// "a@b.nl (550 5.1.1 Mailbox unavailable)", one line per refused recipient.
QStringList geweigerdeRegels(const QList<Geweigerd> &geweigerd);
// The text that names the recipients who did not get a message that went to
// the others.
QString geweigerdtekst(const QList<Geweigerd> &geweigerd);

// Sends one message and sets mailgelukt (1 also when the server refused some
// recipients: the others got it, and `geweigerd` names the refused). Addresses, subject, server, user and
// password are trimmed, the body is sent unchanged. `aan`, `cc` and `bcc` may
// hold several addresses separated by ";"; a blank cc or bcc means none, and
// bcc addresses never appear in the message. `bijlage` is empty, one path, or
// several paths joined by ";". `authorisatie` is accepted and not used: the
// login always happens when a user is given. The connection is always
// encrypted with a checked certificate: implicit TLS on port 465, STARTTLS on
// every other port, whatever `ssl` says, so that the password never travels
// in the clear. A login without a password (none kept in the keyring or for
// the session) asks the user for it once (geheimVragen); without an answer
// nothing is sent.
MailUitkomst mailversturen(const QString &aan, const QString &van, const QString &onderwerp,
                           const QString &tekst, const QString &smtpserver, qint32 poort,
                           const QString &gebruiker, const QString &wachtwoord,
                           const QString &bijlage, qint16 authorisatie, qint16 ssl,
                           const QString &cc, const QString &bcc);

// A run of messages (one per pigeon, member or report) that ends at the
// first failure of the server: the next message would fail the same way, and
// the user hears it once, with what was not sent.
struct Mailreeks {
    int verstuurd = 0;
    int mislukt = 0;              // messages that failed on their own (all their addresses refused)
    QString serverfout;           // why the run stopped; empty while it goes on
    QStringList fouten;           // the failures of single messages, one line each
    QList<Geweigerd> geweigerd;   // addresses refused while the others got the message

    // Takes the outcome of one message (`wat` names it in the failure's
    // line); false when the run stops here.
    bool neem(const MailUitkomst &uitkomst, const QString &wat = QString());
    bool gestopt() const { return !serverfout.isEmpty(); }
    // The one text at the end of a run of `totaal` messages (`soort`, plural:
    // "meldingen"): how many were not sent, and why. Empty when every
    // message went; refused addresses are named by geweigerdtekst.
    QString verslag(int totaal, const QString &soort) const;
};

// The message shown when sending failed, and its title.
QString mailmislukttekst(const QString &fout);
inline constexpr char16_t mailmisluktTitel[] = u" [ E-mail versturen ]";

} // namespace qor
