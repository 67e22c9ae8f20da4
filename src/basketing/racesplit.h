#pragma once
// Making new races out of one race: the team race of the pigeons that play
// in a team, and the split of a race into two age classes. Both copy every
// file of the race under a new name, keep in the copy only the pigeons that
// belong there, number them again per member and rewrite the pool sheets to
// the pigeons that are left; the race itself stays as it was.
//
// A copy is refused when its name is the race's own or cannot be a file
// name, and stops at the first file that cannot be copied; the caller asks
// before a race of that name is overwritten.

#include "core/recordstore.h"
#include "race_setup/poolsystem.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor {

class Grid;

namespace racesplitsen {

struct Uitkomst {
    enum Soort { Gelukt, ZelfdeAlsBron, OngeldigeNaam, NaamTeLang, BronOntbreekt, KopieMislukt, OpenenMislukt,
                 ProgrammaVol, BewarenMislukt, OpslaanMislukt, CodeInGebruik };
    Uitkomst() = default;
    Uitkomst(Soort s, QString b, QString r = {})
        : soort(s), bestand(std::move(b)), reden(std::move(r))
    {
    }
    Soort soort = Gelukt;
    QString bestand;   // the name or file the failure is about; CodeInGebruik: the code
    QString reden;     // OpslaanMislukt: why the store refused; CodeInGebruik: the race that has the code
    bool gelukt() const { return soort == Gelukt; }
};
// The message for a refused or failed step.
QString melding(const Uitkomst &u);

// The store sets of a race, by suffix.
QStringList winkelachtervoegsels();
// Base path of store `achtervoegsel` ("_duiven") of race `naam`.
QString winkelbasis(const QString &naam, const QString &achtervoegsel);
// Whether any file of race `naam` exists.
bool bestaat(const QString &naam);

// Checks target name `doel` against race `bron` without touching a file.
Uitkomst doelToetsen(const QString &bron, const QString &doel);
// Copies the organisation and release tables and the three store sets of
// race `bron` to race `doel`, replacing the files `doel` had. The race
// stores must be closed.
Uitkomst kopieren(const QString &bron, const QString &doel);

// The pool-sheet, pigeon and clock stores of a copied race, opened on its
// files; false (all closed) when one cannot be opened.
struct Kopie {
    RecordStore vspoule;
    RecordStore duif;
    RecordStore klok;
    bool openen(const QString &naam);
    // False when what was pending could not be written (`fout` says why).
    [[nodiscard]] bool sluiten(QString *fout = nullptr);
};

// Deletes every pigeon whose ring is registered in `hok` without a team
// mark; unregistered rings stay. Returns the number deleted. The bulk
// functions below return -1 or false, with the reason in `fout`, when the
// store refused: then nothing of that step is stored.
int alleenPloegduiven(RecordStore &duif, RecordStore &hok, QString *fout = nullptr);
// Deletes every pigeon whose ring year (two digits) `houden` refuses.
int alleenJaren(RecordStore &duif, const std::function<bool(int jaar)> &houden, QString *fout = nullptr);
// Numbers every member's pigeons 1, 2, 3 ... in their old order and
// rewrites the member-and-sequence key.
[[nodiscard]] bool hernummeren(RecordStore &duif, QString *fout = nullptr);
// The pool system of each organisation of race `naam` (its organisation
// table and each organisation's pool-system file), by organisation code: what
// its sheets are charged. An organisation whose system cannot be read is
// left out.
QHash<QString, PouleSysteemRecord> poolsystemen(const QString &naam);

// A sheet whose member has no pigeon left goes; every other sheet counts
// the member's pigeons in "Inleg" and no pool any more (a compulsory pool
// takes the Inleg, as a pool sheet always does), and its amount due is
// computed anew from those counts under its organisation's pool system, so
// that the parts of a split race add up to the whole race. With `geteld`
// given, the sheet's own costs (result lists, pool sheets, clocks, extra
// participant and extra pigeons) and what was paid in and out stay with the
// first part that keeps the sheet: a sheet (organisation and member) already
// in `geteld` has them 0; the others are added to it.
[[nodiscard]] bool poulestatenHerschrijven(RecordStore &vspoule, RecordStore &duif,
                                           const QHash<QString, PouleSysteemRecord> &systemen,
                                           QSet<QString> *geteld = nullptr, QString *fout = nullptr);

// The whole making of one new race: `kopieren`, then in the copy `filter`
// deletes the pigeons that do not belong (false, the reason in its second
// argument, when the store refused), the rest are numbered again and the
// sheets rewritten (`geteld` as for poulestatenHerschrijven: the parts of one
// split share it).
Uitkomst maakRace(const QString &bron, const QString &doel,
                  const std::function<bool(RecordStore &duif, QString *fout)> &filter,
                  QSet<QString> *geteld = nullptr);

// What the parts of a split do not carry: for each sheet (organisation and
// member) of race `bron` whose amount due ("Bedrag") is more or less than
// what the sheets of that member in the races `delen` add up to (the pool
// stakes, which the parts do not carry; the pigeons of neither age class; a
// sheet that no part keeps), the difference in cents. Sorted by sheet.
// False, with the reason in `fout`, when a race cannot be opened.
struct NietMeegenomen {
    QString orglid;   // organisation code and member number
    QString lid;      // member number
    qint64 centen = 0;
};
[[nodiscard]] bool nietMeegenomen(const QString &bron, const QStringList &delen, QList<NietMeegenomen> &uit,
                                  QString *fout = nullptr);

// The programme row of race code `code`, -1 when there is none.
int programmarij(const Grid &flexprog, const QString &code);
// A new programme row for race `code` named `naam`, inserted at row `bij`,
// with the date, coordinates, site code and result kind of the race on
// programme row `bron` (counted before the insertion) and a race number of
// its own. The new row, or -1 when the programme is full.
int programmarijToevoegen(Grid &flexprog, int bij, int bron, const QString &code, const QString &naam);

// Every race made by a split has a programme row of its own, so a new race
// never takes a code that names another race. Returns the race that holds
// `code` in the programme when that is not race `naam` itself (a split made
// again finds its own row); empty when the code is free for `naam`.
QString codeInGebruik(const Grid &flexprog, const QString &code, const QString &naam);
// A code like `code` that no programme row holds and that is not in
// `bezet`: its letter with the two-digit numbers after its own (01 after
// 99); empty when all are taken.
QString vrijeCode(const Grid &flexprog, const QString &code, const QStringList &bezet = {});
// Whether `aantal` new programme rows fit: the last `aantal` rows hold no race.
bool ruimteVoorRijen(const Grid &flexprog, int aantal);

} // namespace racesplitsen
} // namespace qor
