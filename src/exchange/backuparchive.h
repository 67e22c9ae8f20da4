#pragma once
// Backup archives: zip files (libzip) of the program's data files, with each
// entry stored by its path relative to the program folder and the moment it
// was added as the entry's comment. The archive's comment holds the folder
// below the program folder that its files came from ("\vluchten", or empty
// for files directly in the program folder); a restore proposes that folder.
//
// A backup adds the files again and keeps what the archive held: the earlier
// entry of a file is renamed to its generation name (the file's name, "~" and
// the moment of that backup, "lid.ISD~20260314-101500"), and the new one
// takes the file's own name. Every generation is listed with its moment and
// can be restored. Archives made elsewhere may hold a name more than once; a
// restore then takes the newest entry of that name.
//
// A restore writes every file through a temporary file that is renamed into
// place, refuses any entry whose path would leave the target folder, and
// restores the files of a record store (its five files) together, with every
// store of the program closed.

#include "core/restorejournal.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor::archief {

struct Entry {
    int index = 0;              // position in the archive, from 0
    QString naam;               // the entry's name in the archive
    QString bestand;            // the file it restores: path relative to the program folder, '/' separated
    bool map = false;           // a folder entry
    QDateTime gewijzigd;        // the file's own date and time
    qint64 omvang = 0;          // size
    qint64 gecomprimeerd = 0;   // size in the archive
    QString commentaar;         // the moment the entry was added (see momentTekst)
};

// How a backup moment is written into an entry's comment, and read back
// (an invalid date-time for a comment in another form).
QString momentTekst(const QDateTime &moment);
QDateTime moment(const QString &commentaar);

// The name an earlier generation of `bestand` is kept under, and the file an
// entry name restores (the name without its generation part).
QString generatienaam(const QString &bestand, const QDateTime &moment);
QString bestandVan(const QString &naam);

struct Inhoud {
    bool gelukt = false;
    QList<Entry> entries;       // in archive order
    QString map;                // the archive's folder ("\vluchten" or empty)
    QString fout;
};
// The entries of an existing archive.
Inhoud lijst(const QString &zip);

// Progress in percent of the work in hand.
using Voortgang = std::function<void(int procent)>;

struct Resultaat {
    bool gelukt = false;
    int bestanden = 0;          // files added or restored
    QStringList geweigerd;      // entries refused: their path leaves the target folder
    QStringList ontbreekt;      // entries asked for that the archive does not hold
    bool beschadigd = false;    // an entry's data could not be read: the archive is damaged
    QString fout;               // what went wrong, in words for the user, when not gelukt
};

// The folder below `programmapad` that a mask's files come from: the part of
// the mask after the program folder up to its next separator ("\vluchten"),
// empty for a mask directly in the program folder.
QString submap(const QString &programmapad, const QString &masker);

// Removes what interrupted backups left beside `zip`: the temporary archives
// "<zip name>.XXXXXX" that are written and renamed over the archive when it
// is closed. Returns how many were removed. A backup starts with this, and a
// restore does the same beside every file it writes (it unpacks each into
// "<file>.XXXXXX" before renaming it into place).
int opruimen(const QString &zip);

// Adds every file matching `masker` (a full path whose file part may hold
// "*" and "?", matched without regard to case) to `zip`, created when absent,
// each under its path relative to `programmapad`, with `moment` as comment.
// A mask containing ";" backs up the program folder's settings, pool systems
// and grid files (*.ini, *.Pro, *.grd) instead. Files outside the program
// folder are not added.
Resultaat backup(const QString &programmapad, const QString &zip, const QString &masker,
                 const QDateTime &moment, const Voortgang &voortgang = {});
// The same for a list of files of the program folder, of any of its folders
// (the files a new season deletes): each under its path relative to the
// program folder, the archive without a folder of its own, so that a restore
// puts every file back where it was. A file outside the program folder
// refuses the whole backup.
Resultaat backupBestanden(const QString &programmapad, const QString &zip, const QStringList &bestanden,
                          const QDateTime &moment, const Voortgang &voortgang = {});

// A new archive at `zip` (replacing one of that name) holding the one file
// `bestand` under its own name: the race file passed on zipped.
Resultaat zipBestand(const QString &bestand, const QString &zip);
// The same with several files, each under its own name, in the order given.
Resultaat zipBestanden(const QStringList &bestanden, const QString &zip);

// What a restore says of an archive it cannot open or read.
QString onleesbaar(const QString &zip);

// The folder a restore proposes: the program folder followed by the
// archive's folder.
QString voorgesteldeDoelmap(const QString &programmapad, const QString &archiefmap);

// Restores the entries named in `namen` into `doelmap`. An entry that lies below the
// archive's folder goes to the same place below `doelmap` ("vluchten/x.grd"
// with archive folder "\vluchten" becomes `doelmap`/x.grd); any other keeps
// its whole relative path. Of the entries named for one file (generations,
// or a name held more than once) the newest counts. Naming one file of a
// record store restores all of the store's files of the same backup that the
// archive holds. A restore is whole or nothing: an entry named that the
// archive does not hold (`ontbreekt`), one whose path would leave the target
// folder (`geweigerd`) or one that cannot be read (`beschadigd`) restores no
// file at all. Every entry is unpacked first and only then are the
// files renamed into place, so a failed entry changes nothing. `sluitWinkels`
// is called before any file of a record store is replaced (it closes the
// program's stores).
//
// An entry larger than `maxEntry` (its stated size, or what it turns out to
// hold) is refused, and so is a restore whose files would leave less than
// `reserve` bytes free on the target's disk: nothing is replaced then.
struct Grenzen {
    qint64 maxEntry = qint64(512) * 1024 * 1024;   // the largest store of a season is far below
    qint64 reserve = qint64(64) * 1024 * 1024;
    // Free bytes on the disk of a folder (the disk's own figure when unset).
    std::function<qint64(const QString &map)> vrij;
};
//
// The moves into place are listed in `journaal` (the program folder's
// restore list; empty: one in the target folder) before the first is made, so
// that a restore cut off by a kill is finished at the next start. Every file
// SQLite or a connection keeps beside a replaced store is removed before the
// restored file takes its place.
//
// Files the program makes from a restored file (the member list from the
// member store) belong to the same unit: `afleiden` gets the unpacked copies
// with their targets and adds copies of its own (made beside their targets)
// that are moved into place with them. When it fails, nothing is moved.
using Afleiden = std::function<bool(const QList<terugzetjournaal::Verplaatsing> &uitgepakt,
                                    QList<terugzetjournaal::Verplaatsing> &erbij, QString *fout)>;
Resultaat terugzetten(const QString &zip, const QStringList &namen, const QString &doelmap,
                      const std::function<void()> &sluitWinkels, const Voortgang &voortgang = {},
                      const Grenzen &grenzen = {}, const QString &journaal = {}, const Afleiden &afleiden = {});

} // namespace qor::archief
