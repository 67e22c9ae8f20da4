#pragma once
// The race choice (`wedvlucht_kiezen`, without its messages): the selected row
// of the race programme becomes the current race in globals(), and its
// release site is looked up in the release-site table.

namespace qor {

enum class Wedvluchtkeuze {
    Gekozen,          // the context is filled; the race can be opened
    GeenRij,          // no programme row is selected
    GeenNpoCode,      // the row has no NPO release-site code
    OnbekendeCode,    // no release site in the table has that code: the race
                      // can be opened, without base distance and freight
};

// Fills the current race context from the selected row of shared().flexprog
// and sets `keuzeafgebroken` when the race cannot be opened (at a calculation
// station a missing row is left to the race command).
Wedvluchtkeuze wedvluchtbepalen();

} // namespace qor
