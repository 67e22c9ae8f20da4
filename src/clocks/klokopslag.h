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

// Basketing for the makes that keep one clock per member (Atis, Unikon): the
// record of clock 1 with its set time, made once; a later read leaves it as
// it is. `extra` writes the make's own fields of the new record. Empty when
// stored (or already there), else the store's refusal.
[[nodiscard]] QString eersteKlokInkorven(RecordStore &klok, const QString &lidnr, const QString &ver,
                                         const QDateTime &zetslag, const QString &tijd1,
                                         const std::function<bool(RecordStore &klok)> &extra);

// Arrivals for the makes that keep one clock per member (Atis, Unikon): row 1
// of the clock table `kt` and the record of clock 1, found by its key or
// added. A record found keeps its centre and member; a new one takes them
// from here.
struct Eenklokaankomst {
    QString lidnr;
    QString ver;                 // the participant's centre
    QDateTime zetslag, mklok, lklok;
    QString tijd1, tijd2;        // the set and stop times as the make writes them
    qint64 verloop = 0;          // seconds the clock ran off at the stop
    QString systeem;             // the record's "Systeem"
    // The make's own fields of a new record, written after its key; false
    // when the store refused one.
    std::function<bool(RecordStore &klok)> nieuw;
    // The make's own fields written at every read, after the times.
    std::function<bool(RecordStore &klok)> extra;
};
// Empty when stored, else the store's refusal (`storeFout` of the clock).
[[nodiscard]] QString eersteKlokAankomst(RecordStore &klok, Grid &kt, const Eenklokaankomst &k);

} // namespace qor::clocks
