#pragma once
// The automatic championship schema of an organisation
// (`KampioenschapSchemaTabel`): one row per race of the season, one tick
// column per championship; a tick means the results run counts that race
// for that championship. The file is program folder + "\" + Org +
// "-kampioenschappen_automatisch.grd" (cells only).
//
// In the window, row 0 holds the championships' names above their columns;
// the hidden row 1 holds their numbers, so that a tick stays with its
// championship when championships are added, deleted or moved in the
// championship table. The races follow from row 2: race code, date and
// release site in columns 0..2, the ticks from column 3.
//
// The file has the layout installations have always had: row 0 the names,
// the races from row 1, column c the championship of table row c - 1. The
// numbers are kept in the heading's empty first cell ("@1@2@5", one per tick
// column), which a reader of that layout passes by.

#include <QDate>
#include <QString>

namespace qor {

class Grid;

namespace kampioen::schema {

enum Kolom { Code = 0, Datum = 1, Losplaats = 2, EersteKamp = 3 };
inline constexpr int Namenrij = 0;
inline constexpr int Nummerrij = 1;
inline constexpr int EersteRace = 2;

QString bestand(const QString &org);
// A race date as the schema shows it: "dd-mmm" ("19-dec").
QString datumtekst(const QDate &datum);

// The layout: two fixed rows (the numbers hidden), three fixed columns,
// widths, the date column, check boxes from column 3. Cells stay.
void inrichten(Grid &s);

// Gives every championship of `vskamp` (rows from 2) its tick column, in the
// table's order, with its name and number; ticks already in the schema go
// with their championship's number, columns of championships no longer in
// the table are dropped.
void kolommenBijwerken(Grid &s, const Grid &vskamp);

// The schema built from the race programme `prog` (rows from 1): every
// programme row a race row, or with `alleenMetCode` only the rows with a
// race code. Every tick starts empty.
void bouwen(Grid &s, const Grid &vskamp, const Grid &prog, bool alleenMetCode);

// Reads the schema file `pad` into `s` (laid out), in either layout: the
// file's layout, with or without its numbers (then column c is the
// championship of row c - 1 of the championship table `vskamp`), or the one
// with a row of numbers under the names. False when it cannot be read.
bool laden(Grid &s, const QString &pad, const Grid &vskamp);
// Writes `s` to `pad` in the file's layout. False when it failed.
[[nodiscard]] bool opslaan(const Grid &s, const QString &pad);

// The race row whose column 0 is `code` exactly; -1 when none.
int raceRij(const Grid &s, const QString &code);

// Whether race row `rij` counts for championship `kampno`; a championship
// without a column counts no race.
bool telt(const Grid &s, int rij, int kampno);

} // namespace kampioen::schema
} // namespace qor
