#pragma once
// The mail settings of section [FTP] of the settings file, read afresh each
// time a mail goes out. The password is a secret and never stands in the
// settings file: it comes from a password source (the desktop keyring in the
// program, a fixed text in tests).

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

Mailinstellingen leesMailinstellingen();

// The password's source is the core layer's hook `mailwachtwoordbron`;
// unset leaves no password.
using Mailwachtwoordbron = std::function<QString()>;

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
