/*
 * Turns a Grid into line-based text and back, so a table can be kept on disk. Writing walks the
 * grid once for the layout and once for the cells, leaves out whatever has default values, and
 * closes with a count. Reading is strict and all-or-nothing: each line is split and unescaped, its
 * numbers are range-checked, and the content is built in separate vectors that replace the grid's
 * own after the closing count matches. Both directions rest on the escaping, which keeps raw tabs
 * and line feeds out of fields so that plain splitting finds the records.
 */
#include "platform/gridfile.h"

#include "platform/safefile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace qor {

namespace {

// The reader accepts versions 1 up to this one, so raising it keeps older files readable, while a
// file with a higher number is refused.
constexpr int FormatVersion = 1;
// Bounds on what a file may ask for, so a damaged size line cannot make us
// allocate without end. No table of the program comes near them: the largest
// are the member and loft-ring lists (a row per record, a few dozen columns).
constexpr qint64 MaxRows = 200000;
constexpr qint64 MaxCols = 1000;
// Limits the product, since the two bounds above would together still allow 200 million cells. At
// 200000 rows this leaves room for 10 columns.
constexpr qint64 MaxCells = 2000000;
// Beyond a small table, a file must also hold the content for its size: the
// program's tables fill every row they have, so each record line of the file
// vouches for at most this many cells. A few bytes that declare a huge empty
// grid are refused before anything is allocated.
constexpr qint64 FreeCells = 65536;
// A file with 1000 records may declare 65536 + 64 * 1000 = 129536 cells; from 30226 records on,
// MaxCells is the tighter bound.
constexpr qint64 CellsPerRecord = 64;

// The backslash itself must be escaped too: otherwise a text holding a backslash followed by "t"
// would come back as a tab.
QString escapeField(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// The inverse of escapeField(). An unknown escape or a lone backslash at the end gives nullopt,
// which makes the caller refuse the whole file.
std::optional<QString> unescapeField(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash; the loop's own increment then passes it,
        // so an escaped backslash is not taken as the start of another escape.
        if (++i >= s.size())
            return std::nullopt;
        switch (s.at(i).unicode()) {
        case '\\': out += QLatin1Char('\\'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        default: return std::nullopt;
        }
    }
    return out;
}

QString colourText(const QColor &c)
{
    return c.isValid() ? c.name(QColor::HexRgb) : QString();
}

// One record split into unescaped fields, with checked number reading.
struct Record {
    QStringList fields;
    // Stays false once any number() call has failed, so a caller can read several numbers and test
    // once. It must do so before using them: a failed read returns 0, which looks like a valid
    // index.
    bool ok = true;

    // A decimal number: an optional "-" and up to nine ASCII digits, nothing
    // else (no blanks, no NUL, no "+").
    int number(int i, qint64 min, qint64 max)
    {
        // value() gives an empty string for a missing field, and that fails the length test below.
        const QString t = fields.value(i);
        const qsizetype first = t.startsWith(QLatin1Char('-')) ? 1 : 0;
        // Nine digits reach 999999999 at most, so the value fits an int and the cast at the end
        // loses nothing.
        bool good = t.size() > first && t.size() - first <= 9;
        for (qsizetype k = first; good && k < t.size(); ++k)
            good = t.at(k) >= QLatin1Char('0') && t.at(k) <= QLatin1Char('9');
        const qint64 v = good ? t.toLongLong(&good) : 0;
        if (!good || v < min || v > max) {
            ok = false;
            return 0;
        }
        return int(v);
    }
    // Keeps two cases apart: an empty field is an invalid QColor, meaning the default colour,
    // while unreadable text is nullopt and fails the load.
    std::optional<QColor> colour(int i)
    {
        const QString t = fields.value(i);
        if (t.isEmpty())
            return QColor();
        const QColor c = QColor::fromString(t);
        if (!c.isValid())
            return std::nullopt;
        return c;
    }
};

// Splits before unescaping, so a tab that belongs to a cell's text is still written as an escape
// here and does not start a new field.
std::optional<Record> splitRecord(const QString &line)
{
    Record rec;
    const QStringList raw = line.split(QLatin1Char('\t'));
    for (const QString &f : raw) {
        const auto v = unescapeField(f);
        if (!v)
            return std::nullopt;
        rec.fields.append(*v);
    }
    return rec;
}

} // namespace

QByteArray GridFile::toBytes(const Grid &g, GridSave what)
{
    const bool layout = what == GridSave::WithLayout;
    QString out;
    const QChar tab = QLatin1Char('\t');
    const QChar nl = QLatin1Char('\n');
    out += QLatin1String("QORGRID") + tab + QString::number(FormatVersion) + tab
         + (layout ? QLatin1String("layout") : QLatin1String("data")) + nl;
    out += QLatin1String("size") + tab + QString::number(g.rows()) + tab + QString::number(g.cols())
         + tab + QString::number(g.m_fixedRows) + tab + QString::number(g.m_fixedCols) + nl;
    if (layout) {
        for (int c = 0; c < g.cols(); ++c) {
            const Grid::Column &col = g.m_cols.at(c);
            out += QLatin1String("col") + tab + QString::number(c) + tab + QString::number(col.width)
                 + tab + QString::number(col.hidden ? 1 : 0) + tab + QString::number(col.alignment)
                 + tab + QString::number(int(col.type)) + tab + QString::number(col.merge ? 1 : 0)
                 + tab + escapeField(col.format) + tab + escapeField(col.editMask) + tab
                 + escapeField(col.comboList) + nl;
        }
        for (int r = 0; r < g.rows(); ++r) {
            const Grid::Row &row = g.m_rows.at(r);
            // A skipped row reads back correctly because a fresh Row already has height -1, is
            // shown and is no subtotal.
            if (row.height < 0 && !row.hidden && !row.subtotal)
                continue;
            out += QLatin1String("row") + tab + QString::number(r) + tab + QString::number(row.height)
                 + tab + QString::number(row.hidden ? 1 : 0) + tab
                 + QString::number(row.subtotal ? 1 : 0) + nl;
        }
        for (int r = 0; r < g.rows(); ++r)
            for (int c = 0; c < g.cols(); ++c) {
                const Grid::Cell &cell = g.m_rows.at(r).cells.at(c);
                if (!cell.back.isValid() && !cell.fore.isValid())
                    continue;
                out += QLatin1String("colour") + tab + QString::number(r) + tab + QString::number(c)
                     + tab + colourText(cell.back) + tab + colourText(cell.fore) + nl;
            }
    }
    int cells = 0;
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c) {
            const Grid::Cell &cell = g.m_rows.at(r).cells.at(c);
            // An unticked check box has state 2, not 0, so it is written even when its text is
            // empty.
            if (cell.text.isEmpty() && cell.check == CellCheck::None)
                continue;
            out += QLatin1String("cell") + tab + QString::number(r) + tab + QString::number(c) + tab
                 + QString::number(int(cell.check)) + tab + escapeField(cell.text) + nl;
            // Counts cell records alone, not col, row or colour lines; the reader compares this
            // number with its own count.
            ++cells;
        }
    out += QLatin1String("end") + tab + QString::number(cells) + nl;
    return out.toUtf8();
}

// Returns false at the first fault with `g` untouched. On success it replaces the content without
// emitting any signal, so telling the views is left to the caller.
bool GridFile::fromBytes(Grid &g, const QByteArray &bytes, GridSave what)
{
    QString text = QString::fromUtf8(bytes);
    if (!text.endsWith(QLatin1Char('\n')))
        return false;                       // cut short
    // Without this, split() would yield an empty line after the end record, and the loop below
    // would refuse the file.
    text.chop(1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() < 3)
        return false;

    auto header = splitRecord(lines.at(0));
    if (!header || header->fields.size() != 3 || header->fields.at(0) != QLatin1String("QORGRID"))
        return false;
    if (header->number(1, 1, FormatVersion) == 0 || !header->ok)
        return false;
    const QString kind = header->fields.at(2);
    if (kind != QLatin1String("layout") && kind != QLatin1String("data"))
        return false;
    const bool fileHasLayout = kind == QLatin1String("layout");
    // Layout records are still checked when they are not taken, so a bad colour also fails a
    // data-only load.
    const bool takeLayout = fileHasLayout && what == GridSave::WithLayout;

    auto size = splitRecord(lines.at(1));
    if (!size || size->fields.size() != 5 || size->fields.at(0) != QLatin1String("size"))
        return false;
    const int rows = size->number(1, 0, MaxRows);
    const int cols = size->number(2, 0, MaxCols);
    const int fixedRows = size->number(3, 0, rows);
    const int fixedCols = size->number(4, 0, cols);
    const qint64 records = lines.size() - 3;   // besides header, size and end
    // For example, 1000 rows by 100 columns is 100000 cells, which needs at least 539 records
    // besides header, size and end.
    if (!size->ok || qint64(rows) * cols > std::min(MaxCells, FreeCells + CellsPerRecord * records))
        return false;

    // Build the new content apart; the grid is touched only when all is read.
    QVector<Grid::Column> newCols;
    QVector<Grid::Row> newRows;
    int newFixedRows = g.m_fixedRows;
    int newFixedCols = g.m_fixedCols;
    // Tests what was asked for, not the kind of file: a data file read with layout still sets the
    // sizes and fixed counts, and its columns get default settings.
    if (what == GridSave::WithLayout) {
        newCols.resize(cols);
        newFixedRows = fixedRows;
        newFixedCols = fixedCols;
    } else {
        newCols = g.m_cols;
        // Columns are added but never dropped: a grid of 8 columns reading a file of 5 keeps 8,
        // the last 3 with empty cells.
        if (newCols.size() < cols)
            newCols.resize(cols);
    }
    const int totalRows = what == GridSave::WithLayout ? rows : std::max(rows, newFixedRows);
    newRows.resize(totalRows);
    // Every row must have one cell per column, as toBytes() indexes the cells by column without a
    // check.
    for (Grid::Row &r : newRows)
        r.cells.resize(newCols.size());
    newFixedCols = std::min<int>(newFixedCols, int(newCols.size()));

    int cellRecords = 0;
    bool ended = false;
    for (int i = 2; i < lines.size(); ++i) {
        if (ended)
            return false;                   // nothing may follow the end line
        auto rec = splitRecord(lines.at(i));
        if (!rec || rec->fields.isEmpty())
            return false;
        const QString tag = rec->fields.at(0);
        const qsizetype n = rec->fields.size();
        if (tag == QLatin1String("cell") && n == 5) {
            // The upper bound is the file's own size, so with 0 rows the range is empty and any
            // cell record is refused. Records may come in any order; a repeated cell overwrites
            // the earlier one, yet both are counted.
            const int r = rec->number(1, 0, rows - 1);
            const int c = rec->number(2, 0, cols - 1);
            const int check = rec->number(3, 0, 2);
            if (!rec->ok)
                return false;
            Grid::Cell &cell = newRows[r].cells[c];
            cell.check = CellCheck(check);
            cell.text = rec->fields.at(4);
            ++cellRecords;
        } else if (tag == QLatin1String("col") && n == 10 && fileHasLayout) {
            const int c = rec->number(1, 0, cols - 1);
            Grid::Column col;
            col.width = rec->number(2, -1, 1000000);
            col.hidden = rec->number(3, 0, 1) == 1;
            col.alignment = rec->number(4, 0, 0xffff);
            // A new ColType after Money needs this bound raised, or files that use it will not
            // load.
            col.type = ColType(rec->number(5, 0, int(ColType::Money)));
            col.merge = rec->number(6, 0, 1) == 1;
            col.format = rec->fields.at(7);
            col.editMask = rec->fields.at(8);
            col.comboList = rec->fields.at(9);
            // The parsed choices are not stored in the file, so they are rebuilt here to match
            // comboList.
            col.choices = ChoiceList::parse(col.comboList);
            if (!rec->ok)
                return false;
            if (takeLayout)
                newCols[c] = col;
        } else if (tag == QLatin1String("row") && n == 5 && fileHasLayout) {
            const int r = rec->number(1, 0, rows - 1);
            const int height = rec->number(2, -1, 1000000);
            const bool hidden = rec->number(3, 0, 1) == 1;
            const bool subtotal = rec->number(4, 0, 1) == 1;
            if (!rec->ok)
                return false;
            if (takeLayout) {
                newRows[r].height = height;
                newRows[r].hidden = hidden;
                newRows[r].subtotal = subtotal;
            }
        } else if (tag == QLatin1String("colour") && n == 5 && fileHasLayout) {
            const int r = rec->number(1, 0, rows - 1);
            const int c = rec->number(2, 0, cols - 1);
            const auto back = rec->colour(3);
            const auto fore = rec->colour(4);
            if (!rec->ok || !back || !fore)
                return false;
            if (takeLayout) {
                newRows[r].cells[c].back = *back;
                newRows[r].cells[c].fore = *fore;
            }
        } else if (tag == QLatin1String("end") && n == 2) {
            const int count = rec->number(1, 0, MaxCells);
            // Catches lines lost from the middle of a file, which the final line feed alone would
            // not show.
            if (!rec->ok || count != cellRecords)
                return false;
            ended = true;
        } else {
            return false;
        }
    }
    if (!ended)
        return false;

    g.m_cols = newCols;
    g.m_rows = newRows;
    g.m_fixedRows = std::min<int>(newFixedRows, int(newRows.size()));
    g.m_fixedCols = newFixedCols;
    // Keeps the current cell inside the new size: row 12 becomes 4 in a grid of 5 rows, and 0 when
    // there are no rows.
    g.m_row = std::min(g.m_row, std::max(g.rows() - 1, 0));
    g.m_col = std::min(g.m_col, std::max(g.cols() - 1, 0));
    return true;
}

bool GridFile::save(const Grid &grid, const QString &path, GridSave what)
{
    // The bytes depend on nothing but the grid and `what`, so an unchanged grid gives identical
    // content.
    return saveFileIfChanged(path, toBytes(grid, what));
}

bool GridFile::load(Grid &grid, const QString &path, GridSave what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Grid files stay far below this; a larger file is not one of ours.
    if (file.size() > 512LL * 1024 * 1024)
        return false;
    // A read that stops early needs no test of its own, because the missing end line makes
    // fromBytes() refuse it.
    return fromBytes(grid, file.readAll(), what);
}

} // namespace qor
