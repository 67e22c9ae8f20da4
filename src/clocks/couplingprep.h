#pragma once
// The preparation of the coupling windows of the six clocking systems: the
// member table `Flexlid` every coupling window shows (the saved member table
// "leden.grd" loaded as data, or for Megasys the member store itself) and
// each window's caption.

#include <QString>

#include <functional>

namespace qor {
class Grid;
class RecordStore;
}

namespace qor::clocks {

enum class Koppelsysteem { Atis, Bricon, Tauris, Unikon, Tipes, Megasys };

// The caption the preparation gives the coupling window; empty: the
// window's own caption stands.
QString koppelvensterTitel(Koppelsysteem systeem);

// Fills and lays out the member table: the file `ledenGrd` when it exists;
// for Megasys, when it does not, the members of `lid` (fields 0 to 5, 9 and
// 10), with `voortgang` following the rows. Sorted on the member number.
// Returns the number of members.
int koppelLedenTabel(Grid &flexlid, Koppelsysteem systeem, const QString &ledenGrd, RecordStore &lid,
                     const std::function<void(int waarde)> &voortgang = {});

} // namespace qor::clocks
