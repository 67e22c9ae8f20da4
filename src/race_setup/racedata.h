#pragma once
// The data of the race set-up (`concour`): the organisation table
// `OrganisatieTabel` (grid `werk`), the release table `LossingTabel` (grid
// `lossing`), the pool table `pooltabel` with `puntenregel`,
// `uitslagverplicht` and `pooltabelkopie`, and the choices of the dialog that
// the task windows read (rubber bands, calculation method, copies to print).
// The dialog shows this model; the tasks read it while the dialog is hidden.
//
// The organisation tables and options belong to the dialog's lifetime
// (unloaded with it); the pool table lasts for the whole run of the program.

#include "platform/grid.h"
#include "race_setup/poolsystem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace qor {

constexpr int MaxOrganisaties = 50;

namespace werkkolom {
enum {
    Organisatie = 0, Vracht, ExtraDuif, ExtraLid, Uitslag, PouleBrief, KostenKlok, NiveauEC,
    Prijzen1Op, StartPunten, Kolommen
};
}

namespace lossingrij {
enum { Losdatum = 0, Overnachtingen, GpsOost, GpsNoord, Afstreepsnelheid, SoortLossing, Rijen };
}

struct RaceData {
    Grid werk;                 // OrganisatieTabel; row r is pooltabel entry r
    Grid lossing;              // LossingTabel; values in column 1
    std::array<PouleSysteemRecord, MaxOrganisaties + 1> pooltabel{};
    std::array<PouleSysteemRecord, MaxOrganisaties + 1> pooltabelkopie{};
    std::array<qint16, MaxOrganisaties + 1> puntenregel{};
    std::array<QString, MaxOrganisaties + 1> uitslagverplicht{};

    int gummibanden = 1;       // Option1..Option4: 1 one band .. 4 different series
    int methode = 5;           // Option5..Option9: the chosen calculation method
    QString aantalkopieen = QStringLiteral("2");   // Text1
    bool geladen = false;      // Load has run since the dialog was last unloaded
    // An organisation of level 11..15 takes part: basketing marks the Ladies
    // League automatically and arrivals ask for the extra control data.
    bool ladiesautomatisch = false;

    // The current organisation (`organisatierij`) and its name and code.
    int organisatierij() const { return werk.row(); }
    QString organisatie(int row = -1) const;
    QString org(int row = -1) const;   // the first three characters
    int aantalorganisatierijen() const { return werk.rows() > 1 ? werk.rows() - 1 : 0; }
};

RaceData &racedata();
// A fresh model, pool table included (tests).
void resetRaceData();

// The race's two saved tables in the "\vluchten" folder.
QString werkbestand();
QString lossingbestand();

// The release date as the release table writes it, and back.
QString datumtekst(const QDateTime &dt);
QDateTime leesdatumtekst(const QString &text);

// The pool-system files of the program folder (names, sorted as a file list).
QStringList poolsysteembestanden();

// The race's own costs of organisation row `r` of an organisation table into
// that organisation's pool-system record: freight, the extra costs per pigeon
// and participant, and the result-list, pool-sheet and clock fees. The race
// set-up and every recomputation of a race's sheets take them this way.
void rijkostenOvernemen(const Grid &werk, int r, PouleSysteemRecord &rec);

namespace concour {

// Load: lays the tables out, adds the organisations "A<number>" when no
// organisation is there yet and fills the release table. It writes nothing.
void laden();
// A release table without a date that reads (none saved, or saved without
// one) takes the date of programme row `programmarij` at 0:00; `losdatum`
// then holds the table's date. The picker never offers today instead.
void losdatumAanvullen(int programmarij);
// The copies to print the dialog starts with: the setting "Nkopie", or 2
// when the settings have none.
int kopieen();
// Widths, alignment, headings and labels of both tables (after a load).
void tabellenOpmaken();
// Unload: the tables and options go back to their design state.
void ontladen();

enum class Toevoegen { Toegevoegd, MaxBereikt, Onleesbaar };
// Adds the organisation of a pool-system file (`Command1`).
Toevoegen organisatieToevoegen(const QString &bestandsnaam, QString *fout = nullptr);
// Removes the current organisation row (`Command2`).
void organisatieVerwijderen();
// A click on Option5..Option9.
void rekenmethodeKiezen(int methode);
// The cell "Soort lossing" and the race's calculation method agree, as OK
// stores the method: a cell holding a method (5 to 9) makes it the race's;
// an empty or unknown cell shows the method the race keeps.
void methodeUitCel();
// After an edit of the release table: a typed coordinate becomes the race's
// release site; OK writes it into the race's programme row and saves the
// programme file.
void lossingBewerkt(int row);
// "Annuleren": the task ends without a task window.
void annuleren();

struct OkUitkomst {
    enum Soort { Ok, GeenOrganisatie, PoolsysteemOntbreekt, OpslaanMislukt } soort = Ok;
    QString organisatie;   // for PoolsysteemOntbreekt; the file for OpslaanMislukt
    QString reden;
    // For the user: what became of the sheets of an organisation whose pool
    // system changed after the race was basketed.
    QStringList meldingen;
};
// "Ok / Doorgaan": fills the pool table and saves both tables, and typed
// coordinates into the programme. Refused, with nothing changed, when there
// is no organisation or an organisation's pool system cannot be read;
// OpslaanMislukt when a table or the programme could not be saved (the task
// must not start on a race whose next opening reads the old tables).
// A race that holds pool sheets of an organisation runs on the copy of the
// pool system they were entered under (race_setup/racepoolsystem.h): when
// only prices changed since, `herberekenen` is asked (the question's text
// given) whether every sheet is recomputed at the new prices; no answer is
// "Nee". `meldingen` of the outcome say what was done.
OkUitkomst ok(const std::function<bool(const QString &vraag)> &herberekenen = {});

} // namespace concour
} // namespace qor
