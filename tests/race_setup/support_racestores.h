#pragma once
// Member and pigeon stores for the race-arithmetic tests, in the program folder.

#include <QString>

namespace qortest {

// Creates and opens shared().lid with the member record's fields.
bool maakLidStore(const QString &map);
void voegLidToe(const QString &lidnr, const QString &noord, const QString &oost,
                const QString &naam = QString());

// Creates and opens shared().duif with the pigeon record's fields and one
// current pigeon record.
bool maakDuifStore(const QString &map);

} // namespace qortest
