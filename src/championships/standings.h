#pragma once
// The standing of one championship as a fixed-column list, counted up to one
// race: the pigeon and loft standings, the percentage standing, the team
// standings (teamstandings.h) and the combined loft championship
// (combined.h). A list is made as lines first; the print window writes every
// line marked for the file into its text file and, when it prints, places
// the lines marked for the printer one line height apart. The two differ only
// in blank lines around the column heading.
//
// The records come in the order a list needs them through a `Recordbron`,
// so a list of the first 50 places reads no more than it shows.

#include "championships/store.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qor {

class KeyedFile;

namespace kampioen {

// Which group of records is listed: the organisation's own, a zone or
// region, or the members of one club.
enum class Puntenkeuze { Standaard, Zone, Vereniging };
// The age filter of the pigeon standings (kinds 1 and 3).
enum class Duivenkeuze { Alle, Jong, Jarig, Oud };

struct Printkeuze {
    int aantal = 50;                        // places printed
    Puntenkeuze punten = Puntenkeuze::Standaard;
    QString sleutel;                        // zone or club number (trimmed)
    bool perVlucht = true;                  // race columns beside the total
    Duivenkeuze duiven = Duivenkeuze::Alle;
    // Ticked "Jeugdleden selecteren": only these members are printed.
    std::optional<QSet<QString>> jeugdleden;
};

// What a list shows of a member.
struct Lidgegevens {
    bool gevonden = false;
    QString naam;         // naamopuitslag, trimmed
    QString woonplaats;   // trimmed
    QString lidnr;        // "NPO-lidnr", trimmed
    QString zone;         // trimmed
};
using Lidzoeker = std::function<Lidgegevens(const QString &lidnr)>;
// The member in the program's member store.
Lidgegevens lidUitLedenbestand(const QString &lidnr);

struct Standinvoer {
    QString org;             // organisation code, 3 characters
    QString organisatie;     // its whole name
    QString kampnaam;
    int soortkamp = 0;
    int groep = 2;           // team size (team standings)
    int vluchten = 75;       // races that count per member (team standings)
    int telling = 0;         // 0 points, 1 score (team standings)
    QString vluchtcodes;     // the store's counted races
    QString kampcode;        // the race the standing is counted up to
    QString wedvluchtnaam;
    QDateTime losdatum;
    bool ladies = false;     // the organisation is a Ladies League
    int jaar = 0;            // the calendar year (ring years of young pigeons)
    Printkeuze keuze;
    Lidzoeker lid;
    std::function<void(int)> voortgang;
};

struct Lijstregel {
    QString tekst;
    bool printer = true;
    bool bestand = true;
};

struct Standlijst {
    int novlucht = 0;          // the race's column; 0 = not counted: no list
    QList<Lijstregel> regels;
    QString proefregel;        // the widest line, for the page set-up
    QStringList bestandsregels() const;
    QStringList printerregels() const;
};

// The key the records of the chosen point level carry in `CC`.
QString selectiesleutel(const Standinvoer &in);

// Gives the next record into its argument; false when there is none.
using Recordbron = std::function<bool(Kamprecord &)>;
// The store's records from the highest `Kamppunt` down, and in ascending
// order of `Ploegnr`. A read that fails ends the walk.
Recordbron aflopendeStand(KeyedFile &bestand);
Recordbron oplopendePloegen(KeyedFile &bestand);

// The numeric value of a total or race value as the store keeps it (a
// decimal comma read as a point).
double kampwaarde(const QString &tekst);
// The points and the number of pigeons counted in a value.
double puntendeel(double waarde);
double telduiven(double waarde);

// The race columns of a standing: every race its totals hold (each race
// counted is in `codes`), without the removed ones ("XXX"), also the races
// counted after the one the standing is printed from.
QList<int> vluchtkolommen(const QStringList &codes);

// `testjaartal`: the record passes the age filter. Only kinds 1 and 3 filter;
// `jong` and `jarig` are the two-digit ring years of young pigeons and of
// yearlings.
bool testjaartal(const Kamprecord &r, int soortkamp, Duivenkeuze keuze, int jarig, int jong);
// A ring year as typed (one, two or four digits) as two digits, with `jong`
// the two-digit year of this season's young pigeons: year 4 in 2024 is 24,
// year 5 is 15, 2023 is 23.
int tweecijferjaar(int jaar, int jong);
// The ring years of young pigeons and yearlings in calendar year `jaar`.
int jongjaar(int jaar);
int jarigjaar(int jaar);

// The heading block: title, race, selection, column heading and its line of
// stars. `extraLeeg` adds the blank line the team standings have in the file;
// the percentage standing has a second blank line on the printer.
QList<Lijstregel> kopblok(const Standinvoer &in, const QString &kolomkop, bool extraLeeg, int printerLeeg);

// `printen`: the standing of the pigeon, loft and percentage kinds and the
// team kinds, counted up to `in.kampcode`. No list (novlucht 0) when the race
// is not among the counted races.
Standlijst printen(const Standinvoer &in, KeyedFile &bestand);
Standlijst duivenstand(const Standinvoer &in, const Recordbron &aflopend);
Standlijst percentagestand(const Standinvoer &in, const Recordbron &aflopend);

} // namespace kampioen
} // namespace qor
