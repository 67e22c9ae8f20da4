#pragma once
// The member's clock record as a clock read stores it, for the makes whose
// reads keep up to two clocks per member (`klokplek`): at basketing the
// clock's set time, at arrivals also its stop and row 1 of the arrivals
// window's clock table. One routine for each, so the clock records of the
// makes are alike; a make adds its own fields through `extra`.

#include <QDateTime>
#include <QString>

#include <functional>

namespace qor {
class Grid;
class RecordStore;
} // namespace qor

namespace qor::clocks {

struct Klokregistratie {
    QString lidnr;
    QString ver;                 // basketing: the centre of the read; arrivals: the participant's centre
    QDateTime zetslag;
    QDateTime mklok, lklok;      // arrivals: the reference time and the clock's own time at the stop
    QString systeem;             // the record's "Systeem"
    // The make's own fields of the record (serial, check text); false when
    // the store refused one.
    std::function<bool(RecordStore &klok)> extra;
};

struct Klokplaats {
    bool ok = true;
    int kloknr = 0;
    QString fout;                // why not: a third clock, or the store's refusal
    QString titel;               // set for a third clock (a message of its own)
};

// Basketing: the record of the member's clock with its set time.
Klokplaats klokInkorven(RecordStore &klok, const Klokregistratie &k);
// Arrivals: row 1 of the clock table `kt` and the record from it.
Klokplaats klokAankomst(RecordStore &klok, Grid &kt, const Klokregistratie &k);

} // namespace qor::clocks
