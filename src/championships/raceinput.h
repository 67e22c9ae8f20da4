#pragma once
// What a championship calculation needs of the program for the current race:
// the race's prize records (found by the results run's naming function), the
// gold-ring series, the loft-ring register and the pool sheets. The
// calculation itself (calculation.h) reads none of these.

#include "championships/calculation.h"

#include <QString>

namespace qor::kampioen {

// The prize file of the current race and organisation code, as the results
// run wrote it.
QString prijzenbestandVanRace(const QString &org);

// The gold-ring series of the special prizes ("\QXringen.grd"); empty
// without the file.
QList<std::pair<uitbetaling::Ring, uitbetaling::Ring>> goudenReeksen();

struct Invoerlezing {
    bool gelukt = false;
    QString melding;     // for the user when the prize file is missing
    Rekeninvoer invoer;
};
// Gathers the input of championship `k` for the current race and the
// organisation in the current row of the race set-up, the prize records read
// from `prijzenpad`. A missing prize file is reported, never created.
Invoerlezing rekeninvoer(const Kampioenschap &k, const QString &prijzenpad);
// The same with the prize file read already: the championships of one run
// share one reading of it.
Invoerlezing rekeninvoer(const Kampioenschap &k, const Prijzenlezing &prijzen);

} // namespace qor::kampioen
