/*
 * Prints a grid as a ruled table over as many pages as its rows need. printGridOut picks the
 * document and the paper layout, then has the page printer run printGrid on its device. printGrid
 * opens the painter and calls printGridPage once per page, passing on the row where the previous
 * page stopped until it gets -1. Column widths are measured with the same text and fonts that are
 * drawn.
 */
#include "platform/windows/gridprint.h"

#include "platform/windows/pageprinter.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

// Hidden columns are left out of the list, so `col` keeps the index in the grid; `width` is in
// device units before any scaling.
struct PrintColumn {
    int col;
    int width;
};

// The text a cell prints (check cells with their mark).
QString cellText(const Grid &g, int row, int col, bool header, const Celtekst &eigen)
{
    // The caller's own text replaces the grid's in body rows only; headings come from the grid.
    QString text = !header && eigen ? eigen(row, col) : g.displayText(row, col);
    const CellCheck check = g.cellChecked(row, col);
    // A Boolean column gets a mark even where the cell has no check state: CellCheck::None there
    // prints as "[ ] ".
    if (!header && (check != CellCheck::None || g.colDataType(col) == ColType::Boolean))
        text = (check == CellCheck::Checked ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + text;
    return text;
}

// The size a grid prints in.
constexpr int kGridPoints = 9;

int cellPadding(int rowHeight)
{
    // A row height of 20 gives 2; below 8 the division gives 0 and the minimum of 1 takes over.
    return std::max(1, rowHeight / 8);
}

// Each visible column as wide as its widest text in the font the page is
// printed in (headings in bold), so that no column runs into the next; the
// widths of the screen are for another font.
QList<PrintColumn> printColumns(const Grid &g, const QFont &font, QPaintDevice *device, int rowHeight,
                                const Celtekst &eigen)
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics normal(font, device);
    const QFontMetrics heading(bold, device);
    const int pad = cellPadding(rowHeight);
    QList<PrintColumn> out;
    for (int c = 0; c < g.cols(); ++c) {
        if (g.colHidden(c))
            continue;
        int widest = normal.horizontalAdvance(QStringLiteral("0"));
        // Measures all visible rows, not just those of one page, so the columns keep the same
        // width from page to page.
        for (int r = 0; r < g.rows(); ++r) {
            if (g.rowHidden(r))
                continue;
            const bool header = r < g.fixedRows();
            const QString text = cellText(g, r, c, header, eigen);
            widest = std::max(widest, (header || g.isSubtotal(r) ? heading : normal).horizontalAdvance(text));
        }
        // Padding on both sides plus 2 spare units: a widest text of 50 with padding 2 makes a
        // column of 56.
        out.append({c, widest + 2 * pad + 2});
    }
    return out;
}

int totalWidth(const QList<PrintColumn> &columns)
{
    int total = 0;
    for (const PrintColumn &pc : columns)
        total += pc.width;
    return total;
}

int rowHeightFor(const QFont &font, QPaintDevice *device)
{
    // A third more than the font height: 15 gives a row of 20.
    return QFontMetrics(font, device).height() * 4 / 3;
}

void drawRow(const Grid &g, QPainter &p, const QList<PrintColumn> &columns, int row, int x, int y,
             int height, bool header, const Celtekst &eigen)
{
    const int pad = cellPadding(height);
    for (const PrintColumn &pc : columns) {
        const QRect cell(x, y, pc.width, height);
        if (header)
            p.fillRect(cell, QColor(230, 230, 230));
        else if (g.cellBackColor(row, pc.col).isValid())
            p.fillRect(cell, g.cellBackColor(row, pc.col));
        p.drawRect(cell);
        const QString text = cellText(g, row, pc.col, header, eigen);
        int align = g.colAlignment(pc.col);
        if (!align)
            align = (gridNumber(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        const QRect inner = cell.adjusted(pad, 0, -pad, 0);
        p.drawText(inner, align, p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
        x += pc.width;
    }
}

} // namespace

// A negative `firstRow` starts at the first row below the headings. Returns the row for the next
// page, or -1 when the grid is done. The painter's font must be set beforehand, since widths and
// heights are measured from it.
int printGridPage(const Grid &g, QPainter &p, const QRect &area, int firstRow, const Celtekst &tekst)
{
    const int height = rowHeightFor(p.font(), p.device());
    const QList<PrintColumn> columns = printColumns(g, p.font(), p.device(), height, tekst);
    // Columns wider than the page print smaller, whole: a cut label or a
    // number that lost its last digits says something else.
    const int total = totalWidth(columns);
    // Only shrinks, never enlarges: an area of 1000 with columns totalling 1250 gives 0.8.
    const double scale = total > area.width() && total > 0 ? double(area.width()) / total : 1.0;
    p.save();
    p.translate(area.topLeft());
    p.scale(scale, scale);
    // Rows are placed in scaled coordinates, so the page bottom is converted too: a height of 1600
    // at scale 0.8 holds 2000 units.
    const int bottom = int(area.height() / scale);
    int y = 0;
    QFont normal = p.font();
    QFont bold = normal;
    bold.setBold(true);
    p.setFont(bold);
    for (int r = 0; r < g.fixedRows(); ++r) {
        if (g.rowHidden(r))
            continue;
        drawRow(g, p, columns, r, 0, y, height, true, tekst);
        y += height;
    }
    p.setFont(normal);
    int r = firstRow < 0 ? g.fixedRows() : firstRow;
    bool drewOne = false;
    int next = -1;
    for (; r < g.rows(); ++r) {
        if (g.rowHidden(r))
            continue;
        // The first body row is drawn even when it does not fit. Otherwise the same row would be
        // returned again and printGrid would add pages without end.
        if (y + height > bottom && drewOne) {
            next = r;
            break;
        }
        // Subtotals were measured in bold by printColumns, so they must be drawn in bold to fit.
        if (g.isSubtotal(r))
            p.setFont(bold);
        drawRow(g, p, columns, r, 0, y, height, false, tekst);
        p.setFont(normal);
        y += height;
        drewOne = true;
    }
    // Undoes the shift, scale and font, so that the next page's title is drawn at normal size.
    p.restore();
    return next;
}

bool printGrid(const Grid &g, QPagedPaintDevice &device, const QString &title, const Celtekst &tekst)
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    QFont font = p.font();
    font.setPointSize(kGridPoints);
    p.setFont(font);
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QRect full(0, 0, page.width(), page.height());
    int next = -1;
    bool first = true;
    do {
        // The painter already opened the first page, so a new one is requested only from the
        // second pass on.
        if (!first && !device.newPage()) {
            p.end();
            return false;
        }
        QRect area = full;
        if (!title.isEmpty()) {
            // The title takes two line heights on each page, and the table gets what remains.
            const int h = p.fontMetrics().height() * 2;
            p.drawText(QRect(area.left(), area.top(), area.width(), h), Qt::AlignLeft | Qt::AlignTop, title);
            area.setTop(area.top() + h);
        }
        next = printGridPage(g, p, area, first ? -1 : next, tekst);
        first = false;
    } while (next >= 0);
    // Finishing the output can fail as well, so the result of end() decides.
    return p.end();
}

bool printGridOut(const Grid &grid, const QString &document, const QString &title, double marginTwips, bool landscape,
                  const Celtekst &tekst)
{
    PagePrinter &out = printer();
    // The folder the window named for it stays.
    if (out.documentName() != document)
        out.setDocument(document);
    // A table without a row to show prints no page of headings.
    bool rijen = false;
    // Stops at the first visible row below the headings.
    for (int r = grid.fixedRows(); r < grid.rows() && !rijen; ++r)
        rijen = !grid.rowHidden(r);
    if (!rijen)
        return out.geenAfdruk();
    // Never nearer to the edge than a printer prints.
    const double mm = std::max(marginTwips, PagePrinter::kRand) / PagePrinter::kTwipsPerMm;
    const QMarginsF margins(mm, mm, mm, mm);
    return out.afdrukken([&](QPagedPaintDevice &device) {
        QPageLayout layout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           margins, QPageLayout::Millimeter);
        // A grid wider than the upright page turns the paper; wider still, it
        // prints smaller (printGridPage).
        if (!landscape) {
            // The same point size as in printGrid, so this width matches what will be drawn.
            QFont font;
            font.setPointSize(kGridPoints);
            const int width = totalWidth(printColumns(grid, font, &device, rowHeightFor(font, &device), tekst));
            if (width > layout.paintRectPixels(device.logicalDpiX()).width())
                layout.setOrientation(QPageLayout::Landscape);
        }
        // Must come before printGrid, which reads the page size from the device.
        device.setPageLayout(layout);
        return printGrid(grid, device, title, tekst);
    });
}

} // namespace qor
