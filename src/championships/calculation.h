#pragma once
// `Berekenen`: adds one race to one championship. Every prize record of the
// race (in the order of the prize file) brings its points under the
// championship's rules to its competitor's record, in the race's own column,
// and the competitor's season total follows. The member championships with
// designated and non-designated limits are counted as membercount.h says.
//
// The calculation is a function of what it is given: the prize records, the
// rules of the championship, the race and organisation, the gold-ring series,
// the loft rings and pool sheets it needs, and the open store. It reads no
// window, no program-wide value and no clock.

#include "championships/correction.h"
#include "championships/definitions.h"
#include "results/payouts.h"
#include "results/prizefile.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace qor {

class KeyedFile;

namespace kampioen {

// What the loft-ring register says of a ring (kind 7 "natour").
struct Hokringstand {
    bool korf = false;   // "Korf" -1: the pigeon was basketed from the loft list
};

struct Rekeninvoer {
    QList<PrRecord> prijzen;            // the race's prize records, in file order
    Kampioenschap regels;
    QString org;                        // the current organisation's code (3 characters)
    QString organisatienaam;            // its whole name ("A01-ZLU" has rules of its own)
    QString wedvluchtcode;              // the race code, which fixes the race column
    bool ladiesvlucht = false;          // the organisation is a Ladies League
    int seizoensjaar = 0;               // the year of the race (kind 7)
    // The gold-ring series: first and last ring of each (kinds 11 and 12).
    QList<std::pair<uitbetaling::Ring, uitbetaling::Ring>> goudenReeksen;
    // The loft-ring register by ring number (kind 7); nothing when absent.
    std::function<std::optional<Hokringstand>(qint32 ring)> hokring;
    // The pool sheets of the race: member number and pigeons entered (kind 10).
    QList<std::pair<QString, int>> poulebrieven;
    // Progress: record number and the number of records.
    std::function<void(int, int)> voortgang;
};

struct Rekenuitkomst {
    int novlucht = 0;        // the race column used; 0 = nothing was counted
    int geteld = 0;          // prize records that counted for a competitor
    int schrijffouten = 0;   // records the store refused
    QString melding;         // why nothing was counted, or what failed
    bool gelukt() const { return melding.isEmpty() && schrijffouten == 0; }
};

// The points of one prize pigeon under the championship's rules (point
// source `wissel`, the speed for the ZLU races, the natour and gold-ring
// tests).
double punten(const PrRecord &p, const Rekeninvoer &invoer);

// True when the ring (two-digit year and number) lies in one of the series.
bool inGoudenReeks(const QList<std::pair<uitbetaling::Ring, uitbetaling::Ring>> &reeksen, int jaar, qint32 ring);

// The competitor key of a member in a Ladies League race: the 8 check
// characters of member number + organisation code + the entry's name,
// followed by the organisation code. One Ladies entry, one key.
QString ladiessleutel(const QString &lid, const QString &org, const QString &naam32);

// Adds the race to the championship in the open store `bestand`. A composite
// championship (kind 14) changes nothing.
[[nodiscard]] Rekenuitkomst Berekenen(const Rekeninvoer &invoer, KeyedFile &bestand);
// `Berekenen` as the run does it: on the store of championship `invoer.regels`
// of organisation `org`, opened for it and closed after; the championship is
// stored whole (one batch) or not at all. The melding says what failed.
[[nodiscard]] Rekenuitkomst berekenKampioenschap(const QString &org, const Rekeninvoer &invoer);

// The run for one championship and one race (`korrigeer`, then `Berekenen`),
// on the store of championship `invoer.regels` of `org` opened once, the two
// in one batch: the race is first taken out again, and counted only when that
// went well (`geteld`). The correction's melding also says when the store
// could not be opened; what could not be saved is said by the step that was
// run last.
struct Raceteling {
    Correctie correctie;
    bool geteld = false;
    Rekenuitkomst uitkomst;
};
[[nodiscard]] Raceteling telRace(const QString &org, const Rekeninvoer &invoer);

// `telRace` for several championships of one race at once, each on its own
// store and in its own batch, side by side on threads of their own; the
// outcomes come back in the order of `invoer`. The championships' progress
// callbacks are not called; `klaar` is, on the calling thread, each time one
// more championship is done (done, all). Loft-ring look-ups (`hokring`) are
// made one at a time, so they may read a store of the calling thread, which
// waits meanwhile. Each championship must have a store of its own.
[[nodiscard]] QList<Raceteling> telRaces(const QString &org, const QList<Rekeninvoer> &invoer,
                                         const std::function<void(int, int)> &klaar = {});

} // namespace kampioen
} // namespace qor
