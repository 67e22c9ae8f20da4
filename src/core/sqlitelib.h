#pragma once
// SQLite set up for this program before its first connection.

#include <QStringList>

struct sqlite3_stmt;

namespace qor::sqlite {

// Turns off what this program does not use and would only cost it; code that
// opens its own SQLite connections calls it first. Safe to call from any
// thread, any number of times.
void prepareLibrary();

// Steps the prepared integrity or quick check `check` to its end and resets
// it: every line it reports other than "ok", and the error that stopped it
// early. Empty when the file was found sound.
QStringList checkFindings(sqlite3_stmt *check);

} // namespace qor::sqlite
