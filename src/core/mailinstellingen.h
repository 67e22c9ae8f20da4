#pragma once
// The mail settings of section [FTP] of the settings file, read afresh each
// time a mail goes out. The password is a secret and never stands in the
// settings file: it comes from a password source (the desktop keyring in the
// program, a fixed text in tests). A password that the keyring could not take
// is kept in memory for the session instead, and a command that needs a
// password nobody keeps asks the user for it (`geheimVragen`).

#include <QString>

#include <functional>

namespace qor {

struct Mailinstellingen {
    QString account;       // "Accountnaam"
    QString server;        // "SMTPserver"
    qint32 poort = 0;      // "SMTPpoort"
    QString wachtwoord;    // from the password source
    qint16 authorisatie = 0;   // "Authorisatie"
    QString afzender;      // "Afzenderadres"
    qint16 ssl = 0;        // "SSL"
};

// The password: the one kept for this session, else the password source's.
// Nobody is asked here: a window that only shows the sender reads these too.
Mailinstellingen leesMailinstellingen();

// The password's source is the core layer's hook `mailwachtwoordbron`;
// unset leaves no password.
using Mailwachtwoordbron = std::function<QString()>;

// The keyring entries of the mail and upload passwords.
inline constexpr char16_t kMailwachtwoordSleutel[] = u"mail-paswoord";
inline constexpr char16_t kFtpwachtwoordSleutel[] = u"ftp-paswoord";

// Secrets of this session: a password the keyring did not take when the
// settings were saved, or one the user typed when a command asked. Held in
// memory only, never written anywhere, gone when the program ends.
void sessiegeheimZetten(const QString &sleutel, const QString &geheim);
QString sessiegeheim(const QString &sleutel);
void sessiegeheimenWissen();

// Asks the user for the secret of `sleutel` that a command needs now; `wat`
// names it in the question ("het wachtwoord van de mailserver smtp.club.nl").
// A secret given is kept for the session. Empty when the user cancelled, or
// when no one can be asked (the core hook `geheimvrager` is not set).
using Geheimvrager = std::function<QString(const QString &wat)>;
QString geheimVragen(const QString &sleutel, const QString &wat);

// [FTP] "CA-bestand": a PEM file with the certificate of a CA that every TLS
// connection of the program trusts besides the system's store (a club's own
// mail or FTP server); empty: the system's store alone.
inline constexpr char16_t kCaBestandSleutel[] = u"CA-bestand";
QString caBestand();
// Makes that setting the extra CA file of every TLS connection: mail,
// mailbox, FTPS and the web requests. Read afresh for each connection.
void installeerCaBestand();

// A mail address that a message can be sent to: one address, a local part
// and a domain with a dot, no blanks, separators or angle brackets.
bool geldigMailadres(const QString &adres);

} // namespace qor
