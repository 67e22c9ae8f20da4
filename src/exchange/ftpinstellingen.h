#pragma once
// The mail and FTP settings of section [FTP] of the settings file, as the
// settings window shows and writes them, and the table of mail providers
// ("SMTP-servers.grd") the mail account is chosen from.
//
// The passwords never stand in the settings file: they live in the desktop
// keyring, reached through `Geheimen`, which the window hands in. A password
// that an older settings file still holds in the clear is taken as the
// password, moved into the keyring when the settings are written, and wiped
// from the file. Everything that mails reads these keys through
// leesMailinstellingen (core/mailinstellingen.h).

#include "platform/grid.h"

#include <QString>

#include <functional>

namespace qor::ftp {

// The keyring entries of the two passwords.
inline constexpr char16_t kMailpaswoordSleutel[] = u"mail-paswoord";
inline constexpr char16_t kFtppaswoordSleutel[] = u"ftp-paswoord";
// What a provider's password cell shows once a password was typed.
inline constexpr char16_t kVerborgen[] = u"XXXXXXXX";

struct Geheimen {
    std::function<QString(const QString &sleutel)> lees;
    std::function<bool(const QString &sleutel, const QString &geheim)> schrijf;
};

struct Instellingen {
    // The upload target. `url` is the server, "host" or "host:port" for a
    // server on a port of its own; `poort` (21 or 22) chooses FTP or SFTP.
    QString url, inlognaam, ftpPaswoord, poort, map;
    bool uploaden = false;
    // FTP goes with TLS unless the user ticked plain FTP ("FTPonbeveiligd").
    bool onbeveiligdFtp = false;
    // The SFTP server's host key as its SHA256 fingerprint ("SFTPvingerafdruk";
    // empty: the user's known_hosts file), and a private key file to log in
    // with ("SFTPsleutelbestand", may stay empty).
    QString sftpVingerafdruk, sftpSleutelbestand;
    // The mailbox of the report mails.
    QString pop3server, pop3poort;
    bool mailsLezen = false;
    // The mail account every mail goes out through.
    QString afzender, account, mailPaswoord, smtpServer, smtpPoort;
    bool authorisatie = false, ssl = false;
    // The extra CA file every TLS connection trusts ([FTP] "CA-bestand").
    QString caBestand;
};

// The settings as the window shows them: a missing key reads empty, except a
// "Pop3poort" shorter than two characters ("110"), an "SMTPpoort" shorter
// than two characters ("25") and an empty "SMTPserver" (the default server).
Instellingen leesFtpInstellingen(const Geheimen &geheimen);

// Writes the settings in the order every reader expects; the passwords go to
// the keyring (each only when it changed, or still stood in the file) and their
// keys in the file are left empty. False, with `fout` saying what, when a
// key or a password could not be written.
[[nodiscard]] bool schrijfFtpInstellingen(const Instellingen &s, bool mailPaswoordGewijzigd, bool ftpPaswoordGewijzigd,
                                          const Geheimen &geheimen, QString *fout);

// Why `pad` cannot serve as the extra CA file (it must be a readable PEM
// file with a certificate); empty when it can, or when it is empty.
QString caBestandFout(const QString &pad);

// The access code that unlocks the upload fields. The settings file may hold
// its salted hash under [FTP] "Toegangscode"; without it the delivered code
// applies. The comparison is exact.
bool toegangscodeKlopt(const QString &getypt);

// The provider table ("SMTP-servers.grd").
namespace provider {
enum Kolom { Keuze = 0, Naam = 1, Server = 2, Account = 3, Wachtwoord = 4, Poort = 5, Authorisatie = 6, Ssl = 7 };
}
QString providerbestand();   // "SMTP-servers.grd" in the program folder
// Headings, widths, check-box columns; rows kept, sorted on "Keuze".
void providertabelOpmaken(Grid &tabel);

// After an edit of cell (rij, kolom): a tick in "Keuze", "Authorisatie
// vereist" or "SSL vereist" clears that column in every other row; a password
// typed in "Wachtwoord" is kept with its row and the cell shows kVerborgen.
// Then the chosen row's account, server, port and (when one was typed in
// this session) password become the mail settings in `s`. True when the mail
// password changed.
bool providerBewerkt(Grid &tabel, int rij, int kolom, Instellingen &s);

// Before the table is saved: "Authorisatie" and "SSL" from the ticks of any
// row, and every password cell that is not blank shows kVerborgen.
void providersAfsluiten(Grid &tabel, Instellingen &s);

// The row the test mail goes through: the chosen row, else the first.
int testrij(const Grid &tabel);

} // namespace qor::ftp
