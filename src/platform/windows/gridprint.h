#pragma once
// Printing a grid as it is shown: the visible columns as wide as their texts
// (the whole grid printed smaller when the page is narrower), the fixed rows
// repeated at the top of each page, then the visible rows with their display
// texts and check marks.

#include "platform/grid.h"

#include <functional>

class QPagedPaintDevice;
class QPainter;
class QRect;

namespace qor {

// The text a cell of a data row prints, as the window shows it where that is
// other than the grid's own display text (empty: the display text).
using Celtekst = std::function<QString(int row, int col)>;

// Draws the visible rows from `firstRow` (-1: the first row below the fixed
// rows) into `area` of the painter's device. Returns the next row still to
// draw, or -1 when the grid is done.
int printGridPage(const Grid &grid, QPainter &painter, const QRect &area, int firstRow = -1,
                  const Celtekst &tekst = {});

// Prints the whole grid on a printer or PDF writer, `title` above each page.
// Returns false when the device cannot be painted on.
[[nodiscard]] bool printGrid(const Grid &grid, QPagedPaintDevice &device, const QString &title = QString(),
                             const Celtekst &tekst = {});

// Prints the whole grid as the page printer prints a document: the PDF file
// of `document` (A4) and the chosen printer, `title` above each page. With
// margins given (twips, equal on every side, never less than the page
// printer's kRand) the page takes them and the orientation; a grid wider than
// the upright page turns the paper, and one wider still prints smaller, every
// column whole. A grid without a visible data row writes nothing
// (laatsteAfdruk().leeg). False when the PDF could not be written
// (laatsteAfdruk() and afdrukresultaat say more).
[[nodiscard]] bool printGridOut(const Grid &grid, const QString &document, const QString &title = QString(),
                                double marginTwips = -1, bool landscape = false, const Celtekst &tekst = {});

} // namespace qor
