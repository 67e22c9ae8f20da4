#pragma once
// For tests of the core and the layers above it: a fresh program state in a
// fresh temporary program folder.

#include "core/globals.h"
#include "core/startup.h"
#include "testsupport.h"

#include <functional>

struct sqlite3;

namespace qortest {

// Back to the state of a program that has not started (the program's own
// reset, qor::resetProgramState), except that races open as the program
// opens them: the task-table maker is wired. Tests that need commands or
// hooks register them again afterwards.
void resetProgramState();

// Fresh program-wide values pointing at `folder`.
inline void freshProgram(const ProgramFolder &folder)
{
    qor::resetGlobals();
    qor::globals().programmapad = folder.path();
}

// Restarts are counted in `teller` (set to 0 here) instead of done. Returns
// the seam to put back after the test: restartSeam() = what this returned.
qor::RestartSeam telHerstarts(int &teller);

// Files handed to the desktop or shown in the program's text viewer are
// gathered in `geopend` (emptied here), by their local paths, instead of
// opened.
void vangGeopend(QStringList &geopend);

// The schema of the keyed file at `path` (without extension) as SQLite keeps
// it: its tables and indexes with their SQL, one line each, sorted.
QStringList keyedFileSchema(const QString &path);

// Opens the SQLite file `file` read-only as a program outside this one does
// (it sees what is committed, and waits while the file is being closed) and
// hands the connection to `read`; nothing happens when it cannot be opened.
void readOutside(const QString &file, const std::function<void(sqlite3 *)> &read);

// The one number `sql` gives on the SQLite file `file`, read as a program
// outside this one reads it (what is committed); -1 when it cannot be read.
int numberInFile(const QString &file, const char *sql);

} // namespace qortest
