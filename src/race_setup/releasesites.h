#pragma once
// The federation's release sites (`LosplaatsenTabel`, grid `flexlos`), saved
// as "\losplaatsen.grd" in the program folder (data only). The release-site
// window shows this table; the race choice finds a site by its NPO code; the
// distance lists and windows read names and coordinates.

#include <QByteArray>
#include <QString>

namespace qor {

class Grid;

namespace losplaats {

enum Kolom {
    Naam = 1, Vracht = 2, XasNpo = 3, YasNpo = 4, GpsNoord = 5, GpsOost = 6, Basisafstand = 7,
    Breedtegraad = 8, AfstandMeters = 9, NpoCode = 10, Selectie = 11, Kolommen = 12
};

// The table shared by the window and the race choice.
Grid &tabel();
// Loaded since the last unload.
bool geladen();

QString bestand();    // program folder + "\losplaatsen.grd"

// Load: reads the saved table, lays it out, writes the coordinates in
// "+000000.00" form and sorts on the name.
void laden();
// Unload: saves the table and lets the next use load it again.
void ontladen();
[[nodiscard]] bool bewaren();

// Layout only: one fixed row and column, twelve columns with their headings,
// widths, hidden columns and alignment; column 11 holds check boxes.
void opmaken(Grid &flexlos);
// "515530,12" -> "+515530.12"; "" -> "+000000.00".
QString coordinaat(const QString &tekst);

// The row of a site code (column 10): the whole code, letter case and
// surrounding blanks ignored, a code of digits compared as a number ("601"
// finds "0601"); -1 when no site has it.
int zoek(const Grid &flexlos, const QString &code);

// Reads a federation ".LP" list (Windows-1252 or UTF-8 text) into the table:
// a line starting with "1" sets name, coordinates and code of the site with
// that code, appending a row for a new code. A site line with a blank code is
// not taken (it could never be found again, and would add a row at every
// import); it goes to `fouten` as "Regel <n>: ...". Returns the number of
// sites read.
int importeerLP(Grid &flexlos, const QByteArray &inhoud, QStringList *fouten = nullptr);

// Copies a file over another, through a temporary file; copying a file onto
// itself leaves it as it is. False when the source cannot be read or the
// target not written.
bool kopieer(const QString &van, const QString &naar);

// OK on a row: that site becomes the release site of the current race.
void kiezen(int row);

} // namespace losplaats
} // namespace qor
