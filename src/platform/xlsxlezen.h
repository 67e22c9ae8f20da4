#pragma once
// Reading a spreadsheet back into a grid: the way back of Grid::saveAsXlsx.

#include <QString>

namespace qor {

class Grid;

// The first sheet of an .xlsx workbook read into `grid`, cell by cell, as
// texts (numbers as gridNumberText writes them): the grid takes the sheet's
// row count (at least its fixed rows) and grows to its column count; every
// other cell is emptied. The layout is kept. The file is outside input: a
// sheet beyond what any table needs, or a file that is no workbook, is
// refused (false) and the grid left as it was.
bool leesXlsx(Grid &grid, const QString &path);

} // namespace qor
