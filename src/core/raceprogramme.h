#pragma once
// The season's race programme (`Wedvluchtenprogramma`): the table `flexprog`
// of the main window, kept in shared().flexprog and saved as
// "\wedvluchtenprogramma.grd" in the program folder. Rows 1..150 are races,
// row 0 holds the headings.
//
// The main window shows the table: list-style row selection, sorting by a
// click on a heading, column 3 fitted to its contents and the tooltip colours
// are the view's business. What the table holds and which rows and columns
// are hidden is decided here.

#include <QDate>
#include <QString>
#include "platform/clock.h"
#include <QStringList>

#include <functional>

namespace qor {

class Grid;

namespace programma {

enum Kolom {
    Vluchtnr = 0,      // "0000"
    Datum = 1,         // "dd/mm/yyyy"; an empty date marks an empty row
    Vluchtcode = 2,    // the first three characters are the race code
    NaamLosplaats = 3, // the race name, also the prefix of every race file
    GpsNoord = 4,
    GpsOost = 5,
    LosplCode = 6,     // NPO release-site code
    SoortUitslag = 7,  // 1..5
    NaarECKlok = 8,    // check box
    Kolommen = 9
};

constexpr int MaxWedvluchten = 150;
// The most characters of a race's name (its release site's name) that the
// race keeps; the name columns of the programme and of the release sites
// take no more.
constexpr int Naamlengte = 30;

// The programme file in the program folder.
QString bestand();

// The table as the main window is designed: nine columns with their
// headings, formats and lists, and no race rows.
void ontwerp(Grid &flexprog);

// Reads the date cell of a programme row (invalid when empty or unreadable).
QDate datum(const Grid &flexprog, int row);

// Hides the empty rows and the races that lie three or more weeks back,
// keeping the last 21 rows of the filled range visible.
void rijenverbergen(Grid &flexprog, const QDate &vandaag);
// Writes the count of ticked "Naar EC-klok" rows into that heading.
void ecklokkentellen(Grid &flexprog);

// --- The programme editor's operations on its own copy of the table. ---

// The row buffer of "Rij kopieren" / "Rij knippen": one text per column.
using Rijbuffer = QStringList;

// After loading the cell data (or none): 151 rows and 9 columns with the
// editor's headings, widths, alignments and kinds; an empty programme (no
// race name in row 1) is numbered "0001".."0150"; every race row without a
// result kind gets "1". Row 1, column 0 becomes the current cell.
void editoropmaken(Grid &flexprog);
// Unload: the code heading back, 151 rows and 9 columns, saved with layout.
[[nodiscard]] bool editorbewaren(Grid &flexprog);
// Whether the race of this (trimmed) name has files of its own. A race that
// has keeps its name: its data is found under that name only, and only the
// change of release site moves the files along with a new name.
using HeeftBestanden = std::function<bool(const QString &racenaam)>;
// What "Klaar / OK" stores, taken from a copy: the race names completed
// with their codes (namenaanvullen) and then editorbewaren(). The table
// being edited keeps its rows, names, headings and widths, so every store on
// the way leaves the programme as closing it would. False, writing nothing,
// when the table's own file could not be read (the grid never saves over it).
[[nodiscard]] bool editorschrijven(const Grid &flexprog, const HeeftBestanden &heeftBestanden = {});

// Puts release site `s` of the release-site table on programme row `p`
// (name in 30 characters, north, east, NPO code, ticked for the clock) and
// returns the row that becomes current: the next one, or 150 at the end.
int losplaatstoevoegen(Grid &flexprog, int p, const Grid &flexlos, int s);

Rijbuffer rijkopieren(const Grid &flexprog, int r);
// Removes row r; an empty row takes its place at the end.
void rijverwijderen(Grid &flexprog, int r);
void rijplakken(Grid &flexprog, int r, const Rijbuffer &buffer);
// Inserts an empty row at r. Refused (false, nothing changed) when row 150
// holds a race, which would be pushed out of the programme.
bool rijinvoegen(Grid &flexprog, int r);
// Column 0 of every row := its row number as "0000".
void hernummeren(Grid &flexprog);

// After an edit of row r's race number: true when another row holds the same
// number (read as numbers, "12" equals "0012"); the edited number then
// becomes "0000".
bool dubbelvluchtnummer(Grid &flexprog, int r);
// Ticks "Naar EC-klok" on every row with a race name.
void allesnaarklok(Grid &flexprog);
// "Klaar / OK": a race name that does not contain its code becomes code "-"
// name in 30 characters, unless the race has files. Returns the last
// completed name (or "").
QString namenaanvullen(Grid &flexprog, const HeeftBestanden &heeftBestanden = {});

// What reading a programme file (`nieuw`, rows from 1) in place of the
// programme `huidig` does to the races of `huidig`, matched by race code:
// which are renamed, which renumbered, which keep their name because they
// have files (their name is then written into `nieuw`), and which are no
// longer in the programme. Each entry is one line for the user.
struct Inleesverschil {
    QStringList hernoemd;
    QStringList hernummerd;
    QStringList behouden;
    QStringList vervallen;
    bool leeg() const;
    // The lines under their headings, for the question before the programme
    // is replaced; empty when nothing changes for a race of `huidig`.
    QString tekst() const;
};
Inleesverschil inleesverschil(const Grid &huidig, Grid &nieuw, const HeeftBestanden &heeftBestanden);

// An edited race number as the column writes it: a number of at most four
// digits padded to four ("3" -> "0003"); other text is returned unchanged.
QString vluchtnummer(const QString &tekst);
// A race number no row holds: one above the highest in use, or the lowest
// free one when that would pass 9999; "0000" when every number is taken.
QString vrijvluchtnummer(const Grid &flexprog);
// The race numbers held by more than one row (rows with a blank number pass),
// each as one line: the number and the rows that hold it.
QStringList dubbelevluchtnummers(const Grid &flexprog);

} // namespace programma

// Start-up: loads the programme into shared().flexprog (with its layout) and
// presents it. A missing file leaves the design state.
void laadwedvluchtenprogramma(const QDate &vandaag = Clock::currentDate());
// Shut-down: saves shared().flexprog with its layout, unless a restart is
// pending. False when the save failed.
[[nodiscard]] bool bewaarwedvluchtenprogramma();

} // namespace qor
