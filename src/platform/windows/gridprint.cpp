#include "platform/windows/gridprint.h"

#include "platform/windows/pageprinter.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

struct PrintColumn {
    int col;
    int width;
};

// The text a cell prints (check cells with their mark).
QString cellText(const Grid &g, int row, int col, bool header)
{
    QString text = g.displayText(row, col);
    const CellCheck check = g.cellChecked(row, col);
    if (!header && (check != CellCheck::None || g.colDataType(col) == ColType::Boolean))
        text = (check == CellCheck::Checked ? QStringLiteral("[X] ") : QStringLiteral("[ ] ")) + text;
    return text;
}

int cellPadding(int rowHeight)
{
    return std::max(1, rowHeight / 8);
}

// Each visible column as wide as its widest text in the font the page is
// printed in (headings in bold), so that no column runs into the next; the
// widths of the screen are for another font. Only when the page is too narrow
// for all of them do they shrink, in proportion, and long texts are cut short.
QList<PrintColumn> printColumns(const Grid &g, QPainter &p, int areaWidth, int rowHeight)
{
    QFont bold = p.font();
    bold.setBold(true);
    const QFontMetrics normal(p.font(), p.device());
    const QFontMetrics heading(bold, p.device());
    const int pad = cellPadding(rowHeight);
    QList<PrintColumn> out;
    int total = 0;
    for (int c = 0; c < g.cols(); ++c) {
        if (g.colHidden(c))
            continue;
        int widest = normal.horizontalAdvance(QStringLiteral("0"));
        for (int r = 0; r < g.rows(); ++r) {
            if (g.rowHidden(r))
                continue;
            const bool header = r < g.fixedRows();
            const QString text = cellText(g, r, c, header);
            widest = std::max(widest, (header || g.isSubtotal(r) ? heading : normal).horizontalAdvance(text));
        }
        const int w = widest + 2 * pad + 2;
        out.append({c, w});
        total += w;
    }
    if (total > areaWidth && total > 0)
        for (PrintColumn &pc : out)
            pc.width = std::max(1, int(qint64(pc.width) * areaWidth / total));
    return out;
}

void drawRow(const Grid &g, QPainter &p, const QList<PrintColumn> &columns, int row, int x, int y,
             int height, bool header)
{
    const int pad = cellPadding(height);
    for (const PrintColumn &pc : columns) {
        const QRect cell(x, y, pc.width, height);
        if (header)
            p.fillRect(cell, QColor(230, 230, 230));
        else if (g.cellBackColor(row, pc.col).isValid())
            p.fillRect(cell, g.cellBackColor(row, pc.col));
        p.drawRect(cell);
        const QString text = cellText(g, row, pc.col, header);
        int align = g.colAlignment(pc.col);
        if (!align)
            align = (gridNumber(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        const QRect inner = cell.adjusted(pad, 0, -pad, 0);
        p.drawText(inner, align, p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
        x += pc.width;
    }
}

} // namespace

int printGridPage(const Grid &g, QPainter &p, const QRect &area, int firstRow)
{
    const int height = p.fontMetrics().height() * 4 / 3;
    const QList<PrintColumn> columns = printColumns(g, p, area.width(), height);
    int y = area.top();
    QFont normal = p.font();
    QFont bold = normal;
    bold.setBold(true);
    p.setFont(bold);
    for (int r = 0; r < g.fixedRows(); ++r) {
        if (g.rowHidden(r))
            continue;
        drawRow(g, p, columns, r, area.left(), y, height, true);
        y += height;
    }
    p.setFont(normal);
    int r = firstRow < 0 ? g.fixedRows() : firstRow;
    bool drewOne = false;
    for (; r < g.rows(); ++r) {
        if (g.rowHidden(r))
            continue;
        if (y + height > area.bottom() && drewOne)
            return r;
        if (g.isSubtotal(r))
            p.setFont(bold);
        drawRow(g, p, columns, r, area.left(), y, height, false);
        p.setFont(normal);
        y += height;
        drewOne = true;
    }
    return -1;
}

bool printGrid(const Grid &g, QPagedPaintDevice &device, const QString &title)
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    QFont font = p.font();
    font.setPointSize(9);
    p.setFont(font);
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const QRect full(0, 0, page.width(), page.height());
    int next = -1;
    bool first = true;
    do {
        if (!first && !device.newPage()) {
            p.end();
            return false;
        }
        QRect area = full;
        if (!title.isEmpty()) {
            const int h = p.fontMetrics().height() * 2;
            p.drawText(QRect(area.left(), area.top(), area.width(), h), Qt::AlignLeft | Qt::AlignTop, title);
            area.setTop(area.top() + h);
        }
        next = printGridPage(g, p, area, first ? -1 : next);
        first = false;
    } while (next >= 0);
    return p.end();
}

bool printGridOut(const Grid &grid, const QString &document, const QString &title, double marginTwips, bool landscape)
{
    PagePrinter &out = printer();
    // The folder the window named for it stays.
    if (out.documentName() != document)
        out.setDocument(document);
    const QPageLayout::Orientation orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    const double mm = marginTwips / PagePrinter::kTwipsPerMm;
    const QMarginsF margins(mm, mm, mm, mm);
    return out.afdrukken([&](QPagedPaintDevice &device) {
        if (marginTwips >= 0)
            device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, margins, QPageLayout::Millimeter));
        else
            device.setPageSize(QPageSize(QPageSize::A4));
        return printGrid(grid, device, title);
    });
}

} // namespace qor
