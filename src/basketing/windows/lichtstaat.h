#pragma once
// Prints the arrival statement of a participant of the arrivals window: one
// paper copy when `akopie` is above 0, and always the PDF document `waar`
// (written anew at every call). Installed as the arrivals window's statement
// printer by registreerlichtvenster().

#include "basketing/arrivalcycle.h"
#include "basketing/arrivalstatement.h"

#include <QString>

namespace qor {

class PagePrinter;

// The race, participant and basketing centre of a statement, from the race
// values and the member and club stores (sets the loft position of the
// distance).
Lichtstaatgegevens lichtstaatgegevens(const QString &lidnr, const QString &centrum);

// Where the statement's lines go on the page.
struct Lichtstaatpagina {
    double links = 0, bovenmarge = 0, regelhoogte = 0, hoogte = 0;
};

// The page set-up of the statement at `grootte` points (A4, blocks of 10,
// four header lines, a sample line of 124 characters).
Lichtstaatpagina lichtstaatopzet(PagePrinter &p, qint16 grootte);

// Places the lines from the top margin; where a line asks for the page check
// and less than seven lines of room are left, a new page with `vervolg`.
void lichtstaatplaatsen(PagePrinter &p, const Lichtstaatpagina &m, const QList<Staatregel> &regels,
                        const QList<Staatregel> &vervolg);

// The statement of `lid`: its race and participant data and its lines, his
// clocks and pigeons as the stores hold them.
struct Lichtstaatinhoud {
    Lichtstaatgegevens gegevens;
    QList<Staatregel> regels;
};
Lichtstaatinhoud lichtstaatVanLid(const Lichtstaatlid &lid);

// Writes the PDF document `waar` (when given) and prints `akopie` > 0 on
// paper, with the clocks and pigeons of `lid` as the stores hold them; a
// failure is shown. True when everything got out.
[[nodiscard]] bool printlichtstaatvenster(int akopie, const QString &waar, const Lichtstaatlid &lid);

} // namespace qor
