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

} // namespace programma

// Start-up: loads the programme into shared().flexprog (with its layout) and
// presents it. A missing file leaves the design state.
void laadwedvluchtenprogramma(const QDate &vandaag = Clock::currentDate());
// Shut-down: saves shared().flexprog with its layout, unless a restart is
// pending. False when the save failed.
bool bewaarwedvluchtenprogramma();

} // namespace qor
