#pragma once
// What the main window owns and every subsystem shares: the six record stores
// and the race-programme table. They live here, outside any window, so that
// calculations and file formats can use them without widgets; the main window
// shows `flexprog` and closes the stores at shut-down.

#include "core/recordstore.h"
#include "platform/grid.h"

namespace qor {

struct SharedObjects {
    RecordStore lid;      // members
    RecordStore ver;      // clubs
    RecordStore hok;      // loft rings
    RecordStore vspoule;  // pool sheets of the current race
    RecordStore duif;     // basketed and clocked pigeons of the current race
    RecordStore klok;     // clocks of the current race
    Grid flexprog;        // the race programme (Wedvluchtenprogramma)
};

SharedObjects &shared();
// Closes every store and builds fresh objects (tests, restart in-process).
void resetShared();
// Closes every store and destroys the shared objects: the end of the
// program, before static objects go, so that nothing depends on their order.
void releaseShared();

} // namespace qor
