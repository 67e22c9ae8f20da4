#pragma once
// The season tables of neutralisation times (1 May to 30 September): for each
// day the opening and closing of the race day and the sunrise and sunset they
// derive from. Two windows keep one table each, for the NPO and the ZLU
// families; nothing else reads them.

#include <QString>

namespace qor {

class Grid;

enum class NeutralisatieSoort { NPO, ZLU };

// programmapad + "/NPO-neutralisatietijden.grd" or "/ZLU-neutralisatietijden.grd".
QString neutralisatieBestand(NeutralisatieSoort soort);

// Rows of a freshly computed table: heading row, 153 days, one spare row.
constexpr int kNeutralisatieRijen = 155;

// Columns, widths, alignment, headings, formats and edit masks of the table.
void neutralisatieKoppen(Grid &grid);

// Fills rows 1.. with the season of `jaartekst` (a year as typed). Sets
// rekenmethode to 6 (NPO) or 8 (ZLU) so that the sun times follow the table's
// family; a race name containing "ZLU" still makes them ZLU. Returns false and
// changes nothing when the text does not make a valid date.
bool neutralisatietijdenBerekenen(Grid &grid, NeutralisatieSoort soort, const QString &jaartekst);

} // namespace qor
