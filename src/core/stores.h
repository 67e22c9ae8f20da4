#pragma once
// Opening and closing the three master stores (members, clubs, loft rings).
// Every command that needs them opens them first and closes them when done;
// opening an open store is allowed.

#include <QString>

namespace qor {

// Opens lid, ver and hok, creating a store (with its field names) whose data
// file is missing, and makes the keyed file "Tipes-update2006" when no file of
// that name exists. Every failure is passed over: a store that cannot be
// opened stays closed and its users find no records.
void openbasisbestanden();
// Closes lid, ver and hok. False when what was pending could not be written
// (`fout` names the store and why); the stores are closed all the same.
[[nodiscard]] bool sluitbasisbestanden(QString *fout = nullptr);
// Closes the race stores (pool sheets, pigeons, clocks), as sluitbasisbestanden.
[[nodiscard]] bool sluitwedvluchtbestanden(QString *fout = nullptr);
// Closes every shared store, the race stores included: the shut-down step.
[[nodiscard]] bool sluitallebestanden(QString *fout = nullptr);

// Base paths in the program folder.
QString lidPad();            // "\lid"
QString verenigingenPad();   // "\verenigingen"
QString hokringenPad();      // "\hokringen"
QString tipesUpdatePad();    // "\Tipes-update2006" (keyed file)

} // namespace qor
