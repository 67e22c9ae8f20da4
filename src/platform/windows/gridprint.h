#pragma once
// Printing a grid as it is shown: the visible columns at their widths (scaled
// down to fit the page when wider), the fixed rows repeated at the top of each
// page, then the visible rows with their display texts and check marks.

#include "platform/grid.h"

class QPagedPaintDevice;
class QPainter;
class QRect;

namespace qor {

// Draws the visible rows from `firstRow` (-1: the first row below the fixed
// rows) into `area` of the painter's device. Returns the next row still to
// draw, or -1 when the grid is done.
int printGridPage(const Grid &grid, QPainter &painter, const QRect &area, int firstRow = -1);

// Prints the whole grid on a printer or PDF writer, `title` above each page.
// Returns false when the device cannot be painted on.
bool printGrid(const Grid &grid, QPagedPaintDevice &device, const QString &title = QString());

// Prints the whole grid where the program's page printer sends its output:
// the PDF file chosen (A4) or the printer, as document `document`.
bool printGridOut(const Grid &grid, const QString &document, const QString &title = QString());
// Prints the whole grid on the page printer's output (the chosen printer, or
// its PDF file), with `title` as document name, on A4 in the orientation
// given, with equal margins in twips. False when nothing could be printed.
bool printGridOnPrinter(const Grid &grid, const QString &title, double marginTwips, bool landscape = false);

} // namespace qor
