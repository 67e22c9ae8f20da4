#pragma once
// The conversion of one coordinate between degrees-minutes-seconds
// (DDMMSS.ss) and decimal degrees, as the coordinate window offers it.

#include <QString>

namespace qor {

// A coordinate whose number lies above 1000 is read as DDMMSS.ss and becomes
// decimal degrees "00.00000000"; one below 1000 is read as decimal degrees
// and becomes "DDMMSS.ss" ("000000.00"). A leading "-" carries over. Seconds
// that round to 60 carry into the minutes and 60 minutes into the degrees.
// Exactly 1000 converts nothing (empty result).
QString geo_naar_dec(const QString &coordinaat);

} // namespace qor
