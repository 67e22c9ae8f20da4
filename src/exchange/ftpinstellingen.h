#pragma once
// The mail and FTP settings of section [FTP] of the settings file, as the
// settings window shows and writes them, and the table of mail providers
// ("SMTP-servers.grd") the mail account is chosen from.
//
// The passwords never stand in the settings file: they live in the desktop
// keyring, reached through `Geheimen`, which the window hands in. A password
// that an older settings file still holds in the clear is taken as the
// password, moved into the keyring when the settings are written, and wiped
// from the file. Where the keyring takes no password (none running, no
// default collection, the user cancelled its question) everything else is
// saved all the same; the password is then kept for this session only and
// asked for by the command that needs it later. Everything that mails reads
// these keys through leesMailinstellingen (core/mailinstellingen.h).

#include "core/mailinstellingen.h"
#include "platform/grid.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qor::ftp {

// The keyring entries of the two passwords.
inline constexpr const char16_t *kMailpaswoordSleutel = kMailwachtwoordSleutel;
inline constexpr const char16_t *kFtppaswoordSleutel = kFtpwachtwoordSleutel;
// What a provider's password cell shows once a password was typed.
inline constexpr char16_t kVerborgen[] = u"XXXXXXXX";

struct Geheimen {
    std::function<QString(const QString &sleutel)> lees;
    // False when the keyring did not take the secret; `fout` its answer.
    std::function<bool(const QString &sleutel, const QString &geheim, QString *fout)> schrijf;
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

// What writing the settings did.
struct Opslag {
    // The settings file and the provider table: both written, or neither.
    bool opgeslagen = false;
    QString fout;              // why they were not
    // The passwords the keyring did not take ("het wachtwoord van de
    // mailserver"): kept for this session only, written nowhere.
    QStringList nietBewaard;
    QString reden;             // the keyring's answer
};
// The message that names the passwords the keyring did not take, and why;
// empty when it took every one.
QString nietBewaardMelding(const Opslag &o);

// Writes every setting that is no secret, in the order every reader
// expects, and the provider table, as one step: both files are written or
// neither is. Then each password that changed (or still stood in the clear
// in the file) goes to the keyring; the password keys of the file stay empty.
// A password the keyring does not take is kept for the session and named in
// `nietBewaard`.
[[nodiscard]] Opslag schrijfFtpInstellingen(const Instellingen &s, const Grid &providers, bool mailPaswoordGewijzigd,
                                            bool ftpPaswoordGewijzigd, const Geheimen &geheimen);

// Why the mailbox server `naam` ([FTP] "pop3server") cannot be read, in the
// words every window uses; empty when it can. The name chooses the protocol:
// with "imap" in it the mailbox is read over IMAP, with "pop" over POP3.
QString postbusFout(const QString &naam);
// The port the mailbox is read on: the one typed ([FTP] "Pop3poort") when it
// is a port number, except the clear ports 110 (POP3) and 143 (IMAP) and an
// empty box, which give the encrypted port of the protocol (995 or 993): the
// mailbox is always read with TLS from the first byte. 0: the protocol's own.
int postbusPoort(const QString &getypt);
// What the settings window says beside the port box.
QString postbuspoortUitleg(const QString &getypt);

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
