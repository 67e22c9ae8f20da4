#pragma once
// Checks of a pool-system table that the pool editor shows while the user
// edits it.

#include <QStringList>

namespace qor {

class Grid;

namespace poolsysteem {

// What the results would do with the table that the user may not expect,
// one line per pool: a pool that takes stakes but has no payout step (its
// money would all be kept), and a series pool in a row whose series the
// results never compute (series are computed in pools 10 to 35 only).
QStringList waarschuwingen(const Grid &profiel);
// The unit of the "Afgang" steps, shown with the table.
QString afgangeenheid();

} // namespace poolsysteem
} // namespace qor
