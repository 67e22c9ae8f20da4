// "Save as spreadsheet" of a grid: a real .xlsx workbook. Only the visible
// rows and columns go out, packed together; the fixed rows are bold. And the
// way back: the first sheet of a workbook read into a grid.

#include "platform/grid.h"
#include "platform/xlsxbook.h"
#include "platform/xlsxlezen.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>
#include <optional>

namespace qor {

namespace {

// A number that a spreadsheet may hold as a number: one that comes back as
// the same text. Any text that would change stays text: "0012" (member and
// ring numbers), "1.50", "1e3", " 12", and a number of more digits than a
// double holds ("12345678901234567890").
bool spreadsheetNumber(const QString &text, double *value)
{
    if (!gridNumber(text, value) || gridNumberText(*value) != text)
        return false;
    // The workbook writes a number in 16 significant digits; it must read
    // back as the same double.
    bool ok = false;
    return QString::number(*value, 'g', 16).toDouble(&ok) == *value && ok;
}

} // namespace

bool Grid::saveAsXlsx(const QString &path, const QString &sheetName) const
{
    XlsxBook book(path, sheetName);
    if (!book.isOpen())
        return false;
    XlsxStyle bold;
    bold.bold = true;

    int outCol = 0;
    for (int c = 0; c < cols(); ++c) {
        if (colHidden(c))
            continue;
        // A spreadsheet column unit is about 105 twips wide at the usual font.
        book.setColumnWidth(outCol, colWidth(c) / 105.0);
        ++outCol;
    }
    int outRow = 0;
    for (int r = 0; r < rows(); ++r) {
        if (rowHidden(r))
            continue;
        const XlsxStyle style = r < m_fixedRows ? bold : XlsxStyle();
        outCol = 0;
        for (int c = 0; c < cols(); ++c) {
            if (colHidden(c))
                continue;
            const CellCheck check = cellChecked(r, c);
            const bool checkCell = r >= m_fixedRows
                && (check != CellCheck::None || colDataType(c) == ColType::Boolean);
            const QString shown = r < m_fixedRows || !colComboList(c).isEmpty()
                ? displayText(r, c) : textMatrix(r, c);
            double number = 0;
            if (checkCell)
                book.boolean(outRow, outCol, check == CellCheck::Checked, style);
            else if (r >= m_fixedRows && colComboList(c).isEmpty() && spreadsheetNumber(shown, &number))
                book.number(outRow, outCol, number, style);
            else if (!shown.isEmpty())
                book.text(outRow, outCol, shown, style);
            ++outCol;
        }
        ++outRow;
    }
    return book.close();
}

} // namespace qor

// ---------------------------------------------------------------------------
// Reading a workbook back: the .xlsx package is a zip of XML parts. Only the
// parts a table needs are read: the workbook (which sheet is first), its
// relations (where that sheet is), the shared strings and the sheet itself.

namespace qor {

namespace {

// The same bounds as a grid file: no table of the program comes near them.
constexpr int kMaxRows = 200000;
constexpr int kMaxCols = 1000;
constexpr qint64 kMaxCells = 2000000;
// A part of a workbook of that size stays far below this unpacked.
constexpr zip_uint64_t kMaxPart = 256ull * 1024 * 1024;

struct ZipDiscard {
    void operator()(zip_t *z) const { zip_discard(z); }
};

// The unpacked part `name`; nothing when it is missing or too large.
std::optional<QByteArray> part(zip_t *z, const QString &name)
{
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPart)
        return std::nullopt;
    zip_file_t *f = zip_fopen(z, n.constData(), 0);
    if (!f)
        return std::nullopt;
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t gelezen = st.size > 0 ? zip_fread(f, bytes.data(), st.size) : 0;
    zip_fclose(f);
    if (gelezen < 0 || zip_uint64_t(gelezen) != st.size)
        return std::nullopt;
    return bytes;
}

// The text of an element and everything inside it (rich text runs joined).
QString innerText(QXmlStreamReader &x)
{
    QString t;
    int depth = 1;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement())
            ++depth;
        else if (x.isEndElement())
            --depth;
        else if (x.isCharacters())
            t += x.text();
    }
    return t;
}

// The path of the first sheet inside the package.
QString firstSheet(zip_t *z)
{
    const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    const auto workbook = part(z, QStringLiteral("xl/workbook.xml"));
    const auto rels = part(z, QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !rels)
        return fallback;
    QString id;
    QXmlStreamReader w(*workbook);
    while (id.isEmpty() && !w.atEnd()) {
        w.readNext();
        if (w.isStartElement() && w.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute &a : w.attributes())
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
    }
    QXmlStreamReader r(*rels);
    while (!id.isEmpty() && !r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")
            && r.attributes().value(QLatin1String("Id")) == id) {
            QString target = r.attributes().value(QLatin1String("Target")).toString();
            // A target is relative to "xl/" unless it starts at the package root.
            if (target.startsWith(QLatin1Char('/')))
                target.remove(0, 1);
            else
                target.prepend(QStringLiteral("xl/"));
            return target.contains(QStringLiteral("..")) ? fallback : target;
        }
    }
    return fallback;
}

// "B12" -> row 11, column 1; false when it is no cell reference in bounds.
bool cellRef(QStringView ref, int &row, int &col)
{
    int i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref.at(i).isLetter() && ref.at(i).unicode() < 128) {
        c = c * 26 + (ref.at(i).toUpper().unicode() - 'A' + 1);
        if (c > kMaxCols)
            return false;
        ++i;
    }
    bool ok = false;
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (i == 0 || !ok || r < 1 || r > kMaxRows)
        return false;
    row = int(r - 1);
    col = int(c - 1);
    return true;
}

} // namespace

bool leesXlsx(Grid &grid, const QString &path)
{
    int code = 0;
    std::unique_ptr<zip_t, ZipDiscard> z(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
    if (!z)
        return false;

    QStringList shared;
    if (const auto strings = part(z.get(), QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader x(*strings);
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                if (shared.size() >= kMaxCells)
                    return false;
                shared << innerText(x);
            }
        }
        if (x.hasError())
            return false;
    }
    const auto sheet = part(z.get(), firstSheet(z.get()));
    if (!sheet)
        return false;

    struct Cell {
        int row, col;
        QString text;
    };
    QList<Cell> cells;
    int rowCount = 0, colCount = 0;
    int row = -1, nextCol = 0;
    QXmlStreamReader x(*sheet);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            bool ok = false;
            const qint64 r = x.attributes().value(QLatin1String("r")).toLongLong(&ok);
            row = ok ? int(r - 1) : row + 1;
            if (row < 0 || row >= kMaxRows)
                return false;
            nextCol = 0;
        } else if (x.name() == QLatin1String("c")) {
            int r = row < 0 ? 0 : row, c = nextCol;
            const QStringView ref = x.attributes().value(QLatin1String("r"));
            if (!ref.isEmpty() && !cellRef(ref, r, c))
                return false;
            if (c >= kMaxCols || r >= kMaxRows)
                return false;
            nextCol = c + 1;
            const QString type = x.attributes().value(QLatin1String("t")).toString();
            QString value;
            bool inlineText = false;
            // The value is in <v>, or in <is> for an inline string.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isEndElement() && x.name() == QLatin1String("c"))
                    break;
                if (!x.isStartElement())
                    continue;
                if (x.name() == QLatin1String("v"))
                    value = innerText(x);
                else if (x.name() == QLatin1String("is")) {
                    value = innerText(x);
                    inlineText = true;
                }
            }
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const qint64 i = value.trimmed().toLongLong(&ok);
                if (!ok || i < 0 || i >= shared.size())
                    return false;
                text = xlsxUnescaped(shared.at(qsizetype(i)));
            } else if (type == QLatin1String("str") || inlineText) {
                text = xlsxUnescaped(value);
            } else if (type == QLatin1String("b")) {
                text = value.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
            } else if (!value.isEmpty()) {
                double v = 0;
                text = gridNumber(value, &v) ? gridNumberText(v) : value;
            }
            if (text.isEmpty())
                continue;
            if (cells.size() >= kMaxCells)
                return false;
            cells.append({r, c, text});
            rowCount = std::max(rowCount, r + 1);
            colCount = std::max(colCount, c + 1);
        }
    }
    if (x.hasError())
        return false;
    // Two cells far apart make a grid of every cell between them: bounded
    // as a grid file's rows and columns are.
    if (qint64(std::max(rowCount, grid.fixedRows())) * std::max(colCount, grid.cols()) > kMaxCells)
        return false;

    const bool wasRedraw = grid.redraw();
    grid.setRedraw(false);
    grid.clear();
    grid.setRows(std::max(rowCount, grid.fixedRows()));
    if (colCount > grid.cols())
        grid.setCols(colCount);
    for (const Cell &c : cells)
        grid.setTextMatrix(c.row, c.col, c.text);
    grid.setRedraw(wasRedraw);
    return true;
}

} // namespace qor
