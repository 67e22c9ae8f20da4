#pragma once
// Start-up and shut-down steps that need no window: the data folders, the
// station role, the caption texts, the restart and the program folder.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor {

// The sub-folders of the program folder, in the order they are made.
QStringList datamappen();
// Makes the data folders under the program folder and the two work folders
// that stand for "c:\temp" and "c:\temp\klassering"; existing ones are fine.
// Returns false when one could not be made (start-up goes on regardless).
[[nodiscard]] bool maakmappen();

// Settles the station role from Rekenaar and inkorfcentrum (after the options
// window's defaults have been applied): stationmodus -99 basketing centre or
// 99 calculation station, and makes the two stored values consistent with it.
void bepaalstationsrol();

// "[ Versie: 15 Build: 0. 0 ]" padded to 37 characters + " Tekenset= 1252".
QString versietekst();
// Today as "dd-mmm-yyyy" followed by ", week: " and the ISO week.
QString datumtekst(const QDate &today);

// The program folder with exactly one closing separator.
QString apppad();

// Restarts the program: closes every open store, starts a new instance of the
// executable with the argument " RESTART" and ends this instance at once,
// without the main window's shut-down step.
void herstart();

// How herstart starts and ends processes; tests replace it.
struct RestartSeam {
    std::function<bool(const QString &program, const QStringList &arguments)> start;
    std::function<void()> quit;
    QString program;   // empty: this executable
};
RestartSeam &restartSeam();

// A restart that the program makes itself does not ask the password again.
// herstart leaves the proof that the password was accepted in a file that
// only the user can read, in the user's private runtime folder, never on the
// command line; the new instance takes it at start-up and removes it at once.
// The proof holds for the same program folder and for one minute.
QString herstartbewijspad();
bool herstartbewijsschrijven();
// True when a valid proof was there (it is gone afterwards either way).
bool herstartbewijsopnemen();

} // namespace qor
