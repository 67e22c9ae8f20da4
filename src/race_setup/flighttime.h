#pragma once
// The one routine that turns a clocked arrival into a speed: it corrects the
// arrival for the clock's deviation, applies the night neutralisation of the
// race's calculation method (rekenmethode 5 NPO standard, 6 NPO multi-day
// morning release, 7 NPO multi-day midday release, 8 ZLU standard, 9 ZLU NFO)
// and returns metres per second minus a tie-break term of the compartment
// number (vak x 1e-9; vak x 1e-11 on the day after the first NFO night).
//
// Result: > 0 the speed; 0 no speed (arrival dated before the release date,
// nothing counted, no distance); < 0 only under the minimum-speed rule (minus
// the adjusted flight seconds).
//
// Writes "NFact", and under the minimum-speed rule "Rvitess" and "tijd800", into
// the current record of the pigeon store; the caller saves it.

#include <QDateTime>

namespace qor {

// The night factor of the NFO methods for h hours of night flying.
double nfoFactor(double uren);

// zetslag: reference time at which the clock was set; mklok: reference time at
// the stop reading; losdatum: the release; constatering: the arrival as the
// clock recorded it, returned corrected; lklok: the clock's own reading at the
// stop (moved with the arrival on the summer-time day 28-03-2020); afstand:
// metres; vliegtijduit: set to 0; vak: compartment number; kloktype: 1
// mechanical clock, 2 or more electronic.
double vliegtijd(const QDateTime &zetslag, const QDateTime &mklok, const QDateTime &losdatum,
                 QDateTime &constatering, QDateTime &lklok, double afstand,
                 double &vliegtijduit, qint16 vak, qint16 kloktype);

} // namespace qor
