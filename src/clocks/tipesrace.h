#pragma once
// One race of a Tipes read-out becomes race data: for basketing
// (`leesinzet`) the clock's record, the member's pool sheets in the
// basketing window's pool-sheet table and his basketed pigeons with their
// loft rings; for arrivals (`leesprijsduif`) the clock row and record and the
// clocked pigeons with the speeds of the race arithmetic.
//
// Every store write of one call is one batch: a write that fails rolls the
// whole call back and the outcome names it.

#include "clocks/tipesread.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace qor {
class Grid;
class RecordStore;
struct PouleSysteemRecord;
}

namespace qor::clocks {

// The race chosen in the read-out window's race list.
struct TipesKeuze {
    QString tipesvluchtnr;   // race number, 4 characters
    QString testtipesnr;     // race number and the first 3 characters of its name
    int masterSlave = 0;     // 0 master clock, 1 or more slave
};

struct TipesRaceuitkomst {
    bool ok = true;          // false: a store write failed (`fout`), nothing of this call kept
    QString fout;
    QString melding;         // a message for the user (no race data, release check)
    int aantal = 0;          // records of the race in the clock
    int opgeslagen = 0;      // pigeons stored
    int geweigerd = 0;       // pigeons not taken (refused by the pigeon store, arrived before the release)
    QStringList overgeslagen;  // "year-ring" of each pigeon the pigeon store refused (another member or ring)
    int klokrij = 0;         // clock number given to the clock
    bool gestopt = false;    // the user stopped at the race-code question
};

// Asked when the clock's race name does not match the race in hand (the
// full question text); true goes on.
using TipesVraag = std::function<bool(const QString &vraag)>;

// The text of the race-code question.
QString tipesRacecodevraag(const QString &wedvluchtcode, const QString &wedvlucht, const QString &klokvlucht);

struct TipesInzet {
    TipesInzet(Grid &fp, const Grid &w, const PouleSysteemRecord *pt, RecordStore &k, RecordStore &d, RecordStore &h)
        : flexpoul(fp), werk(w), pooltabel(pt), klok(k), duif(d), hok(h)
    {
    }
    Grid &flexpoul;                      // the basketing window's pool sheets
    const Grid &werk;                    // OrganisatieTabel
    const PouleSysteemRecord *pooltabel; // indexed by organisation row
    RecordStore &klok, &duif, &hok;
    QString station;                     // the basketing station's NPO number
    QString inkorflokaal;
    QString wedvluchtcode, wedvlucht;
    bool aantalgezetauto = false;
    bool poullijsten = true;             // the window's "Poullijsten inlezen"
    QDateTime nu;                        // the computer's clock
    int jaar = 0;                        // the race's year (0: the year of `nu`)
    TipesVraag vraag;
    std::function<void()> poulenGelezen; // ticks the window's pool-sheet mark
};

// Basketing: the clock record, the pool sheets and the basketed pigeons of the
// chosen race.
[[nodiscard]] TipesRaceuitkomst leesinzet(const TipesUitlezing &u, const TipesKeuze &k, const TipesInzet &o);

// Adds or updates one loft ring of the member in `hok`. False when the store
// refused it.
[[nodiscard]] bool schrijfhokring(RecordStore &hok, const QString &npolidnr, const QString &land, int jaar,
                                  const QString &ring, const QString &chip, const QString &sexe,
                                  const QString &wedvluchtcode, QString *fout = nullptr);

struct TipesAankomst {
    TipesAankomst(Grid &fp, Grid &fk, RecordStore &l, RecordStore &k, RecordStore &d)
        : flexpoul(fp), flexklok(fk), lid(l), klok(k), duif(d)
    {
    }
    Grid &flexpoul;                      // participants: column 0 centre, 1 member
    Grid &flexklok;                      // the member's clocks
    RecordStore &lid, &klok, &duif;
    QString wedvluchtcode, wedvlucht;
    QDateTime losdatum;
    int overnachtingen = 0;
    double afstand = 0;                  // metres from the release site to the loft
    QDateTime nu;
    TipesVraag vraag;
};

// Arrivals: the clock record and the clocked pigeons of the chosen race,
// dated in the year of the release. Nothing is stored when the clock was
// stopped before the release; an arrival dated before the release is
// refused.
[[nodiscard]] TipesRaceuitkomst leesprijsduif(const TipesUitlezing &u, const TipesKeuze &k, const TipesAankomst &o);

} // namespace qor::clocks
