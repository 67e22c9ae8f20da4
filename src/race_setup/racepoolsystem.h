#pragma once
// The pool systems a race was basketed under. A race's pool sheets hold a
// count per pool row; they mean what they were entered under only while each
// pool stays in its row at its price. The race therefore keeps a copy of
// each organisation's pool system beside its other files
// ("\vluchten\<race>_<organisation>.pro"), taken by the race set-up's OK
// until the race holds sheets of that organisation. Once it does, the copy
// stands: a system whose pools moved afterwards does not reach the race, and
// a changed price reaches it only by recomputing every sheet of the race.

#include <QString>
#include <QStringList>

namespace qor {

class Grid;
class RecordStore;
struct PouleSysteemRecord;

namespace wedvluchtpoules {

// The copy of organisation `organisatie`'s pool system that race `race` runs on.
QString kopiepad(const QString &race, const QString &organisatie);
// The pool system race `race` runs on: its copy when it has one, else the
// organisation's file in the program folder. False as poolsysteem::laden.
bool laden(const QString &race, const QString &organisatie, Grid &profiel, QString *fout = nullptr);
// Race `doel`, a copy of race `bron` (a part of a split race), runs on the
// pool systems `bron` runs on: `bron`'s copies go with it. False, with the
// file that failed in `mislukt`, when one could not be copied.
[[nodiscard]] bool kopieenMeegeven(const QString &bron, const QString &doel, QString *mislukt = nullptr);

// The pool sheets of the organisation with code `code` in an open
// pool-sheet store (0 when it is closed).
int poulestaten(RecordStore &vspoule, const QString &code);
// The races whose organisation table names `organisatie` and whose
// pool-sheet store holds sheets of it, in name order.
QStringList ingekorfdeWedvluchten(const QString &organisatie);

// How the pool system of the program folder differs from a race's copy, for
// the sheets entered under that copy.
struct Verschil {
    enum Soort {
        Geen,     // every pool in its row at its price (other settings may differ)
        Prijs,    // the same pools in the same rows, some at another price
        Poules,   // a pool moved, came, went or changed its kind or group
    } soort = Geen;
    QStringList poules;   // Prijs: "Poule: 3 P3 0,50 -> 0,60", one per pool
};
Verschil vergelijken(const Grid &kopie, const Grid &nu);

// Recomputes the amount due of every sheet of organisation `code` in
// `vspoule` under `ps`, in one batch: every sheet or none. The number of
// sheets recomputed, or -1 (the reason in `fout`) when none was.
[[nodiscard]] int herberekenen(RecordStore &vspoule, const QString &code, const PouleSysteemRecord &ps,
                               QString *fout = nullptr);

} // namespace wedvluchtpoules
} // namespace qor
