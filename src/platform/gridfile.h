#pragma once
// Grid files (".grd"): how a Grid is stored on disk.
//
// The format is our own: UTF-8 text, one record per line ended by LF, the
// fields of a record separated by TAB. Inside a field a backslash escapes
// "\\" (backslash), "\t" (tab), "\n" (line feed) and "\r" (carriage return);
// no other escape is valid. Numbers are decimal.
//
//   QORGRID <TAB> 1 <TAB> layout|data          first line: magic, version, kind
//   size <TAB> rows <TAB> cols <TAB> fixedRows <TAB> fixedCols
//                                               second line
//   col <TAB> index <TAB> width <TAB> hidden <TAB> alignment <TAB> type
//       <TAB> merge <TAB> format <TAB> editMask <TAB> comboList
//                                               layout files: one per column;
//                                               width -1 = default, hidden and
//                                               merge 0/1, type 0 text, 1 number,
//                                               2 date, 3 check box, alignment
//                                               as Qt::Alignment flags
//   row <TAB> index <TAB> height <TAB> hidden <TAB> subtotal
//                                               layout files: rows with a height,
//                                               hidden or a subtotal row
//   colour <TAB> row <TAB> col <TAB> back <TAB> fore
//                                               layout files: cells with a colour,
//                                               "#rrggbb" or empty for default
//   cell <TAB> row <TAB> col <TAB> check <TAB> text
//                                               cells with text or a check state
//                                               (0 none, 1 ticked, 2 not ticked),
//                                               all rows including hidden ones
//   end <TAB> number of cell records           last line
//
// The header, size and end lines are required. A size beyond what any table
// needs (200000 rows, 1000 columns, 2 million cells), or more than 65536 cells
// when the file has fewer than one record line per 64 cells, is refused
// before anything is allocated; a record with a wrong field
// count, a bad number, an index outside the size, an unknown kind or a bad
// escape makes the whole file unreadable, and so does a missing or wrong end
// line (a file cut short). Reading an unreadable or missing file changes
// nothing in the grid.
//
// Loading "with layout" replaces the grid's sizes, fixed rows and columns,
// column and row settings and cells. Loading "data only" keeps the grid's
// layout (fixed rows and columns, column settings) and fills the cells: the
// grid takes the file's row count (at least its fixed rows) and grows to the
// file's column count when that is larger; the rows start afresh (shown, no
// height, colour or row data), since they now hold other data. Either kind of file can be read
// either way; a data file read with layout gives the cells only.
//
// Files are written through a temporary file that is renamed into place.

#include "platform/grid.h"

#include <QByteArray>
#include <QString>

namespace qor {

class GridFile {
public:
    [[nodiscard]] static bool save(const Grid &grid, const QString &path, GridSave what);
    static bool load(Grid &grid, const QString &path, GridSave what);

    // The same on bytes (tests, and callers that keep grids elsewhere).
    static QByteArray toBytes(const Grid &grid, GridSave what);
    static bool fromBytes(Grid &grid, const QByteArray &bytes, GridSave what);
};

} // namespace qor
