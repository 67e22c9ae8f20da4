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
// berekenVliegtijd() is the arithmetic: it takes the race and the arrival and
// returns what it found, reading and writing nothing else. vliegtijd() is the
// routine the windows call: it takes the race from the program-wide values and
// writes "NFact", and under the minimum-speed rule "Rvitess" and "tijd800",
// into the current record of the pigeon store; the caller saves it.

#include "race_setup/suntimes.h"

#include <QDateTime>
#include <QString>

namespace qor {

class RecordStore;

// What the race arithmetic needs to know of a race.
struct RaceContext {
    int rekenmethode = 5;          // 5..9
    double basisafstand = 0;       // base distance of the release site, metres
    QDateTime losdatum;            // the release
    Regelfamilie familie = Regelfamilie::NPO;
    int overnachtingen = 0;        // nights the pigeons spend in the baskets
    // Midnight of the release date (middernachtVan(losdatum)), for a caller
    // that works out many arrivals of one race; worked out for each arrival
    // when not set.
    QDateTime middernacht;

    // The current race as the program-wide values hold it.
    static RaceContext huidig();
};

// One clocked arrival and the clock that recorded it.
struct ClockedArrival {
    QDateTime zetslag;             // reference time at which the clock was set
    QDateTime mklok;               // reference time at the stop reading
    QDateTime constatering;        // the arrival as the clock recorded it
    QDateTime lklok;               // the clock's own reading at the stop
    double afstand = 0;            // metres
    qint16 vak = 0;                // compartment number (tie-break)
    qint16 kloktype = 1;           // 1 mechanical, 2 or more electronic
};

struct FlightResult {
    double snelheid = 0;           // as vliegtijd() returns it
    QDateTime constatering;        // the corrected arrival ("Zuiv-tijd")
    QDateTime lklok;               // the clock reading, moved on 28-03-2020
    QString NFact = QStringLiteral(" ");
    bool minimumregel = false;     // the minimum-speed rule set Rvitess and tijd800
    double Rvitess = 0;
    double tijd800 = 0;
};

FlightResult berekenVliegtijd(const RaceContext &race, const ClockedArrival &aankomst);

// Midnight of the date of `losdatum`, in its time zone.
QDateTime middernachtVan(const QDateTime &losdatum);

// Writes "NFact", and under the minimum-speed rule "Rvitess" and "tijd800",
// into the current record of `duif` (a race store of DuifRecord).
void schrijfVliegtijd(RecordStore &duif, const FlightResult &uitkomst);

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
