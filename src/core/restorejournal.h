#pragma once
// A restore replaces several files; a kill in the middle must not leave the
// files of two archives side by side. Every file is unpacked beside its
// target first; then the list of moves is put on disk, the moves are made,
// and the list is removed. A list found at the next start means a restore
// that was interrupted after all its files were unpacked: the moves still
// missing are made then, so the folder holds the restored archive whole.
//
// What a kill leaves is checked before it is obeyed, as any file from
// outside: the list names its moves relative to its own folder (the program
// folder), each from the unpacked copy "<target>.XXXXXX" beside a target in
// that folder with the size and checksum of that copy, and ends with its own
// count and a checksum over all its lines. A move is finished only while its
// copy is there as unpacked; a move made before the stop shows as a target
// that holds exactly the copy. A list that says anything else, is cut short
// or changed in a single byte, or finds its files otherwise, moves nothing.

#include <QList>
#include <QString>
#include <QStringList>

namespace qor::terugzetjournaal {

struct Verplaatsing {
    QString tijdelijk;   // the unpacked copy beside the target
    QString pad;         // the target it replaces
};

// Where the list of the restore in hand is kept: in the program folder.
QString bestand(const QString &programmapad);
// Whether a file name is that of a list: an archive entry of that name is
// never restored (it would become a list of moves).
bool isLijstnaam(const QString &bestandsnaam);

// Whether a move can stand in the list `journaal`: its copy "<target>.XXXXXX"
// beside a target in the list's folder or below it.
bool past(const QString &journaal, const Verplaatsing &v);

// Puts the list on disk (synced, renamed into place). False with `fout` when
// it could not be written, or a move cannot stand in it: nothing may be
// moved then.
[[nodiscard]] bool vastleggen(const QString &journaal, const QList<Verplaatsing> &verplaatsingen,
                              QString *fout = nullptr);

// Makes the moves in order. A target's companions (the log, journal or whole
// write an earlier connection left beside a store) go first: they belong to
// the old file and would be played into the restored one. A move whose copy
// is gone was made before. False with `fout` naming the file that could not
// be replaced; `gedaan` counts the moves made.
[[nodiscard]] bool uitvoeren(const QList<Verplaatsing> &verplaatsingen, int *gedaan = nullptr,
                             QString *fout = nullptr);

// At start-up: finishes a restore whose list was left behind, and removes the
// list once every move is made. A list that is damaged, cut short or names a
// move it may not make is not obeyed at all: nothing is moved, the list stays
// and `fout` names it.
struct Afloop {
    bool onderbroken = false;   // a list was found
    bool afgemaakt = false;     // every move is made and the list removed
    int bestanden = 0;          // files moved now
    QString fout;
    // A list that is not obeyed: the files it names (relative to its
    // folder, as far as they can be read), which need the restore again.
    QStringList opnieuw;
};
Afloop afmaken(const QString &journaal);

} // namespace qor::terugzetjournaal
