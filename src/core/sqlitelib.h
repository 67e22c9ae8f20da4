#pragma once
// SQLite set up for this program before its first connection.

namespace qor::sqlite {

// Turns off what this program does not use and would only cost it; code that
// opens its own SQLite connections calls it first. Safe to call from any
// thread, any number of times.
void prepareLibrary();

} // namespace qor::sqlite
