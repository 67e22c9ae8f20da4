#pragma once
// The race outline: per basketing station and member of one organisation the
// pigeons entered and clocked, and per entered pigeon its distance, position
// on the pool sheet, ring, corrected arrival and speed, with sums per station,
// per member and in total. It only reads the race stores and the members.

#include <QString>

#include <functional>

namespace qor {

class Grid;

namespace outline {
enum Kolom {
    Lokaal = 1, Lid = 2, Gezet = 3, Geklokt = 4, Naam = 5, Woonplaats = 6, Afstand = 7, Get = 8, Ring = 9,
    ZuivTijd = 10, Snelheid = 11, Kolommen = 12
};
}

// The display format of a speed in the chosen unit (1 M/min, 2 M/sec, 3 Mm/sec).
QString snelheidsformaat(int welkeSnelheid);
// A stored speed (metres per second) in the chosen unit.
double snelheidineenheid(double meterPerSeconde, int welkeSnelheid);

// Fills the outline of organisation code `org` (three characters): member
// rows from the pool store, pigeon rows of the entered pigeons, sorted
// (station, member, speed), merged, with the sum rows, the unclocked pigeons'
// cells red. `teller` gets a running count for a progress bar.
void outlinevullen(Grid &vsoutline, const QString &org, int welkeSnelheid,
                   const std::function<void(int)> &teller = {});

// The two re-sorts of the window: by speed, or by position on the pool sheet.
void outlinesorteren(Grid &vsoutline, bool opGetekende);

// Rows from row 2 whose station column holds no number other than 0: the
// count the status line shows.
int outlineregels(const Grid &vsoutline);

} // namespace qor
