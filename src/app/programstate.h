#pragma once
// The one reset of the program's whole state: the values every layer shares,
// the open race's data and task tables, every layer's hooks and registries,
// and the seams to the desktop (dialogs, clock, desktop hand-overs, the
// clock devices). Afterwards the program stands as it did before start-up
// wired it.

namespace qor {

void resetProgramState();

} // namespace qor
