#pragma once
// How the main window presents the race programme (shared().flexprog) after
// it was loaded: rows chosen whole, sorted by a click on a heading, the race
// name column fitted to its contents, no current row, and the colours of a
// tooltip.

namespace qor {

class GridView;

void programmaweergave(GridView &view);

// After the race-programme editor: a programme it saved (`herstartnodig`
// -1) is read again from its file and shown in the main window at once, so
// no restart is pending for it.
void programmaBijwerken();

} // namespace qor
