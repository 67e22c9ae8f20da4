#pragma once
// What a failure of a library means to the secretary. One table turns the
// failures of every library the program uses (libcurl for mail, mailbox,
// uploads and web requests; libzip for the backups; the desktop keyring;
// SQLite under the stores; the file system) into Dutch that says what failed,
// the likely cause and what to check. The library's own text, in English,
// goes to the log (category "qor.fouten") and never into a message.

#include <QFileDevice>
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(qorFouten)

namespace qor::foutmelding {

struct Melding {
    QString wat;         // what failed: "Mailserver smtp.example.nl is niet bereikt."
    QString oorzaak;     // the likely cause
    QString controleer;  // what to check
    // The three as one text: what failed and why on one line, what to check
    // on the next.
    QString tekst() const;
};

// libcurl. The server as the user set it (empty: named by its kind alone);
// `bibliotheektekst` is libcurl's own description (its error buffer), logged.
enum class Dienst { Smtp, Postbus, Ftp, Ftps, Sftp, Web };
Melding curl(int curlcode, Dienst dienst, const QString &server, const QString &bibliotheektekst);

// libzip: its error code and the system's error number beside it
// (zip_error_code_zip, zip_error_code_system), for the archive named.
Melding zip(int zipcode, int systeemfout, const QString &archief, const QString &bibliotheektekst);

// The desktop keyring (its job's error kind, as QtKeychain names them).
enum class Sleutelbosfout {
    NietGevonden,        // no such entry
    DoorGebruikerGeweigerd,
    Geweigerd,           // the keyring is locked or refuses the program
    GeenSleutelbos,      // no keyring service runs on this desktop
    NietMogelijk,        // the keyring cannot do this
    Anders,
};
Melding sleutelbos(Sleutelbosfout fout, const QString &bibliotheektekst);

// The file system: what was done with the file, Qt's error kind and Qt's
// text (which carries the system's reason, such as a full disk).
enum class Bestandsactie { Lezen, Schrijven, Tijdelijk, Vervangen };
Melding bestand(Bestandsactie actie, QFileDevice::FileError fout, const QString &pad, const QString &bibliotheektekst);
// The same, read from the device.
Melding bestand(Bestandsactie actie, const QFileDevice &f);

// SQLite: its (extended) result code for the store file named.
Melding opslag(int sqlitecode, const QString &bestand, const QString &bibliotheektekst);

// The system's error number (errno) as the likely cause and what to check;
// empty for a number the table does not know.
Melding systeemfout(int errnummer);

} // namespace qor::foutmelding
