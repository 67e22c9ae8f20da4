/*
 * Keeps a table of text cells with settings per row and column, and formats, searches, sorts,
 * totals, loads and saves it. Cells hold the raw text; displayText works out what is shown from
 * the column's settings each time it is asked. Changes are made first and then announced by a
 * signal, which is dropped while m_redraw is off; setRedraw makes up for that with one full reset.
 * The methods here keep as many cells in a row as there are columns, and indexing relies on it. A
 * failed load leaves a mark in m_unreadable that saveGrid obeys.
 */
#include "platform/grid.h"

#include <QDir>
#include <QFileInfo>

#include "platform/gridfile.h"
#include "platform/values.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <cmath>
#include <vector>

namespace qor {

// ---------------------------------------------------------------------------
// Helpers shared by the grid, its files and its views

bool gridNumber(const QString &text, double *value)
{
    return values::IsNumeric(text, value);
}

// Writes ten decimals without an exponent and strips the zeros at the end: 12.5 goes from
// "12.5000000000" to "12.5", and 3 from "3.0000000000" through "3." to "3".
QString gridNumberText(double v)
{
    if (v == 0.0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative value such as -0.00000000001 rounds to "-0.0000000000" and is stripped to
    // "-0".
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Reads a list such as "|#1;Ja|#2;Nee": the leading bar allows typing, and the entries are code 1
// with text Ja and code 2 with text Nee. An empty list gives no entries, but an empty part between
// two bars gives an entry with an empty code and text.
ChoiceList ChoiceList::parse(const QString &list)
{
    ChoiceList result;
    QString body = list;
    if (body.startsWith(QLatin1Char('|'))) {
        result.typingAllowed = true;
        body.remove(0, 1);
    }
    if (body.isEmpty())
        return result;
    const QStringList parts = body.split(QLatin1Char('|'));
    for (const QString &part : parts) {
        ChoiceEntry e;
        if (part.startsWith(QLatin1Char('#'))) {
            const int semi = part.indexOf(QLatin1Char(';'));
            // For "#12;Ja" the semicolon is at 3, so two characters from position 1 give "12".
            // Without a semicolon the code is its own text.
            e.code = semi < 0 ? part.mid(1) : part.mid(1, semi - 1);
            e.text = semi < 0 ? e.code : part.mid(semi + 1);
            // A tab starts further columns of a multi-column list; only the
            // first one is shown.
            const int tab = e.text.indexOf(QLatin1Char('\t'));
            if (tab >= 0)
                e.text.truncate(tab);
        } else {
            e.code = part;
            e.text = part;
        }
        result.entries.append(e);
    }
    return result;
}

// The first entry that matches in any of the ways wins: the same text, the same text without outer
// spaces, or the same numeric value. An entry further down that matches exactly is not preferred
// over an earlier one that matches by value.
int ChoiceList::indexOfCode(const QString &code) const
{
    const QString trimmed = code.trimmed();
    double wanted = 0;
    const bool numeric = gridNumber(trimmed, &wanted);
    for (int i = 0; i < entries.size(); ++i) {
        const QString &c = entries.at(i).code;
        if (c == code || c.trimmed() == trimmed)
            return i;
        double v = 0;
        if (numeric && gridNumber(c, &v) && v == wanted)
            return i;
    }
    return -1;
}

// A code that is not in the list comes back as it is, so the cell shows its stored value instead
// of nothing.
QString ChoiceList::textOf(const QString &code) const
{
    const int i = indexOfCode(code);
    return i < 0 ? code : entries.at(i).text;
}

namespace {

// How a column format pattern is read: digits for numbers, date letters for
// date-times, '@' placeholders for texts.
enum class PatternKind { Number, Date, Text };

// Looks only at characters outside quotes and not after a backslash, so the letters in 0 "dagen"
// do not count. Digits go before '@' and '@' before date letters; a pattern with none of them is
// read as a number pattern.
PatternKind patternKind(const QString &pattern)
{
    bool digits = false, dateLetters = false, at = false;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            // Steps over the escaped character as well; a backslash at the very end simply ends
            // the loop.
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            digits = true;
        else if (c == QLatin1Char('@'))
            at = true;
        else if (QStringLiteral("dmyhnswDMYHNSW").contains(c))
            dateLetters = true;
    }
    if (digits)
        return PatternKind::Number;
    if (at)
        return PatternKind::Text;
    return dateLetters ? PatternKind::Date : PatternKind::Number;
}

// '@' placeholders take the text's characters, filled from the right; a text
// longer than the placeholders keeps its extra characters in front.
QString formatPlaceholders(const QString &text, const QString &pattern)
{
    // With "@@-@@" the text "1234567" has three characters too many: the first '@' takes "1234",
    // the others take 5, 6 and 7, giving "12345-67". The text "12" is padded to four characters
    // and gives two spaces followed by "-12".
    const int places = int(pattern.count(QLatin1Char('@')));
    QString padded = text.size() < places ? QString(places - text.size(), QLatin1Char(' ')) + text : text;
    int next = 0;
    QString out;
    bool first = true;
    for (const QChar c : pattern) {
        if (c != QLatin1Char('@')) {
            out += c;
            continue;
        }
        if (first) {
            const int extra = int(padded.size()) - places;
            out += padded.left(extra + 1);
            next = extra + 1;
            first = false;
        } else {
            // Stays within the text: the first '@' took extra + 1 characters, which leaves exactly
            // one for each '@' that follows.
            out += padded.at(next++);
        }
    }
    return out;
}

// A date or date-time cell: typed date text with an optional time, or a day
// number counted from 30-12-1899.
QDateTime cellDateTime(const QString &text)
{
    // A number is tried before a typed date. "1-2-2024 14:30" is split at the first space, and a
    // time that cannot be read makes the whole value invalid, so callers fall back to the raw text
    // instead of showing midnight.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    double day = 0;
    if (gridNumber(t, &day))
        return values::fromOleDate(day);
    const int space = int(t.indexOf(QLatin1Char(' ')));
    const QDate d = values::parseDate(space < 0 ? t : t.left(space));
    if (!d.isValid())
        return {};
    QTime time(0, 0);
    if (space >= 0) {
        time = values::parseTime(t.mid(space + 1).trimmed());
        if (!time.isValid())
            return {};
    }
    return QDateTime(d, time);
}

} // namespace

// ---------------------------------------------------------------------------

Grid::Grid(QObject *parent) : QObject(parent)
{
    // A new grid has one row and no columns; the row gets its cells when setCols is called.
    m_rows.append(makeRow());
}

// Testing the column against m_cols is enough to index a row's cells, because rows are kept at
// that length.
bool Grid::valid(int row, int col) const
{
    return row >= 0 && row < m_rows.size() && col >= 0 && col < m_cols.size();
}

Grid::Row Grid::makeRow() const
{
    Row r;
    r.cells.resize(m_cols.size());
    return r;
}

// While m_redraw is off the signal is lost, not queued. The same holds for the two emitters below.
void Grid::emitCell(int row, int col)
{
    if (m_redraw)
        emit cellChanged(row, col);
}

void Grid::emitLayout()
{
    if (m_redraw)
        emit layoutChanged();
}

void Grid::emitReset()
{
    if (m_redraw)
        emit dataReset();
}

int Grid::rows() const { return int(m_rows.size()); }
int Grid::cols() const { return int(m_cols.size()); }

// A negative count becomes 0. Shrinking drops rows from the bottom and pulls the fixed rows and
// the current row back inside; with no rows left the current row is 0.
void Grid::setRows(int n)
{
    n = std::max(n, 0);
    if (n == rows())
        return;
    if (n < rows())
        m_rows.resize(n);
    else
        while (rows() < n)
            m_rows.append(makeRow());
    m_fixedRows = std::min(m_fixedRows, n);
    m_row = std::min(m_row, std::max(n - 1, 0));
    emitReset();
}

// Columns cut off lose their settings and their cells, so widening again brings back empty columns
// with default settings.
void Grid::setCols(int n)
{
    n = std::max(n, 0);
    if (n == cols())
        return;
    m_cols.resize(n);
    for (Row &r : m_rows)
        r.cells.resize(n);
    m_fixedCols = std::min(m_fixedCols, n);
    m_col = std::min(m_col, std::max(n - 1, 0));
    emitReset();
}

int Grid::fixedRows() const { return m_fixedRows; }
int Grid::fixedCols() const { return m_fixedCols; }

// Grows the grid when needed, so that the fixed rows never outnumber the rows; subtotal and the
// sorts start from that boundary. setRows announces the growth itself, so a second reset follows
// here.
void Grid::setFixedRows(int n)
{
    n = std::max(n, 0);
    if (n > rows())
        setRows(n);
    m_fixedRows = n;
    emitReset();
}

void Grid::setFixedCols(int n)
{
    n = std::max(n, 0);
    if (n > cols())
        setCols(n);
    m_fixedCols = n;
    emitReset();
}

QString Grid::textMatrix(int row, int col) const
{
    return valid(row, col) ? m_rows.at(row).cells.at(col).text : QString();
}

void Grid::setTextMatrix(int row, int col, const QString &text)
{
    if (!valid(row, col))
        return;
    // Equal text sends no signal, so a view that writes back what it has just read starts no new
    // round.
    QString &cell = m_rows[row].cells[col].text;
    if (cell == text)
        return;
    cell = text;
    emitCell(row, col);
}

// A money cell is read as whole cents and divided once: 1234 cents gives 12.34.
double Grid::valueMatrix(int row, int col) const
{
    if (colDataType(col) == ColType::Money)
        return double(values::centen(textMatrix(row, col))) / 100.0;
    return values::Val(textMatrix(row, col));
}

// Parts beyond the last column are dropped and missing ones leave empty cells: "a\tb\tc" in a grid
// of two columns keeps a and b. A row number below 0 or past the last row appends.
void Grid::addItem(const QString &tabSeparated, int atRow)
{
    Row r = makeRow();
    const QStringList parts = tabSeparated.split(QLatin1Char('\t'));
    for (int c = 0; c < parts.size() && c < cols(); ++c)
        r.cells[c].text = parts.at(c);
    if (atRow < 0 || atRow >= rows())
        m_rows.append(r);
    else
        m_rows.insert(atRow, r);
    emitReset();
}

void Grid::removeItem(int row)
{
    // Fixed rows cannot be removed. As m_fixedRows is never below 0, this test also stops negative
    // row numbers.
    if (row < m_fixedRows || row >= rows())
        return;
    m_rows.remove(row);
    m_row = std::min(m_row, std::max(rows() - 1, 0));
    emitReset();
}

// Wipes text, check state and colours, in the fixed rows too. Row data, heights, hidden rows and
// column settings stay; clearData does the same from the first data row on.
void Grid::clear()
{
    for (Row &r : m_rows)
        for (Cell &c : r.cells)
            c = Cell();
    emitReset();
}

void Grid::clearData()
{
    for (int r = m_fixedRows; r < rows(); ++r)
        for (Cell &c : m_rows[r].cells)
            c = Cell();
    emitReset();
}

bool Grid::colHidden(int col) const
{
    return col >= 0 && col < cols() && m_cols.at(col).hidden;
}

void Grid::setColHidden(int col, bool hidden)
{
    if (col < 0 || col >= cols() || m_cols.at(col).hidden == hidden)
        return;
    m_cols[col].hidden = hidden;
    emitLayout();
}

void Grid::showAllCols()
{
    for (int c = 0; c < cols(); ++c)
        setColHidden(c, false);
}

// Two separate flags hide a row: hidden is set by setRowHidden, folded by collapsing the
// subtotals.
bool Grid::rowHidden(int row) const
{
    return row >= 0 && row < rows() && (m_rows.at(row).hidden || m_rows.at(row).folded);
}

// An explicit choice also ends the folding, so showing a folded row really makes it visible. That
// is why an equal hidden flag alone is not enough to return early.
void Grid::setRowHidden(int row, bool hidden)
{
    if (row < 0 || row >= rows())
        return;
    Row &r = m_rows[row];
    if (r.hidden == hidden && !r.folded)
        return;
    r.hidden = hidden;
    r.folded = false;
    emitLayout();
}

// Gives -1 only for a column that does not exist; a column without a width of its own gives
// DefaultColWidth. rowHeight, in contrast, passes on the -1 of a row without its own height.
int Grid::colWidth(int col) const
{
    if (col < 0 || col >= cols())
        return -1;
    const int w = m_cols.at(col).width;
    return w < 0 ? DefaultColWidth : w;
}

void Grid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols())
        return;
    // Negative widths are all stored as -1, the mark for the default width.
    m_cols[col].width = twips < 0 ? -1 : twips;
    emitLayout();
}

int Grid::rowHeight(int row) const
{
    return row >= 0 && row < rows() ? m_rows.at(row).height : -1;
}

void Grid::setRowHeight(int row, int twips)
{
    if (row < 0 || row >= rows())
        return;
    m_rows[row].height = twips < 0 ? -1 : twips;
    emitLayout();
}

QString Grid::colFormat(int col) const
{
    return col >= 0 && col < cols() ? m_cols.at(col).format : QString();
}
void Grid::setColFormat(int col, const QString &pattern)
{
    if (col < 0 || col >= cols() || m_cols.at(col).format == pattern)
        return;
    m_cols[col].format = pattern;
    emitLayout();
}
QString Grid::colEditMask(int col) const
{
    return col >= 0 && col < cols() ? m_cols.at(col).editMask : QString();
}
void Grid::setColEditMask(int col, const QString &mask)
{
    if (col < 0 || col >= cols() || m_cols.at(col).editMask == mask)
        return;
    m_cols[col].editMask = mask;
    emitLayout();
}
int Grid::colMaxLength(int col) const
{
    return col >= 0 && col < cols() ? m_cols.at(col).maxLength : 0;
}
void Grid::setColMaxLength(int col, int length)
{
    if (col < 0 || col >= cols() || m_cols.at(col).maxLength == length)
        return;
    m_cols[col].maxLength = std::max(length, 0);
    emitLayout();
}
QString Grid::colComboList(int col) const
{
    return col >= 0 && col < cols() ? m_cols.at(col).comboList : QString();
}
void Grid::setColComboList(int col, const QString &list)
{
    if (col < 0 || col >= cols() || m_cols.at(col).comboList == list)
        return;
    // The list and its parsed choices must change together: displayText tests the string but looks
    // codes up in the choices, which saves parsing the list for each cell drawn.
    m_cols[col].comboList = list;
    m_cols[col].choices = ChoiceList::parse(list);
    emitLayout();
}
int Grid::colAlignment(int col) const
{
    return col >= 0 && col < cols() ? m_cols.at(col).alignment : 0;
}
void Grid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= cols() || m_cols.at(col).alignment == alignment)
        return;
    m_cols[col].alignment = alignment;
    emitLayout();
}
ColType Grid::colDataType(int col) const
{
    return col >= 0 && col < cols() ? m_cols.at(col).type : ColType::Text;
}
void Grid::setColDataType(int col, ColType type)
{
    if (col < 0 || col >= cols() || m_cols.at(col).type == type)
        return;
    m_cols[col].type = type;
    emitLayout();
}
bool Grid::colMerge(int col) const
{
    return col >= 0 && col < cols() && m_cols.at(col).merge;
}
void Grid::setColMerge(int col, bool merge)
{
    if (col < 0 || col >= cols() || m_cols.at(col).merge == merge)
        return;
    m_cols[col].merge = merge;
    emitLayout();
}

bool Grid::editable() const { return m_editable; }

void Grid::setEditable(bool on)
{
    if (m_editable == on)
        return;
    m_editable = on;
    emitLayout();
}

CellCheck Grid::cellChecked(int row, int col) const
{
    return valid(row, col) ? m_rows.at(row).cells.at(col).check : CellCheck::None;
}

void Grid::setCellChecked(int row, int col, CellCheck state)
{
    if (!valid(row, col) || m_rows.at(row).cells.at(col).check == state)
        return;
    m_rows[row].cells[col].check = state;
    emitCell(row, col);
}

QColor Grid::cellBackColor(int row, int col) const
{
    return valid(row, col) ? m_rows.at(row).cells.at(col).back : QColor();
}

void Grid::setCellBackColor(int row, int col, const QColor &color)
{
    if (!valid(row, col) || m_rows.at(row).cells.at(col).back == color)
        return;
    m_rows[row].cells[col].back = color;
    emitCell(row, col);
}

QColor Grid::cellForeColor(int row, int col) const
{
    return valid(row, col) ? m_rows.at(row).cells.at(col).fore : QColor();
}

void Grid::setCellForeColor(int row, int col, const QColor &color)
{
    if (!valid(row, col) || m_rows.at(row).cells.at(col).fore == color)
        return;
    m_rows[row].cells[col].fore = color;
    emitCell(row, col);
}

QVariant Grid::rowData(int row) const
{
    return row >= 0 && row < rows() ? m_rows.at(row).data : QVariant();
}

// Sends no signal, so a view that shows something of this data has to be told in another way.
void Grid::setRowData(int row, const QVariant &data)
{
    if (row >= 0 && row < rows())
        m_rows[row].data = data;
}

// Fixed cells show their raw text. In the others a choice list goes before a format, and a value
// that the format's kind cannot read is shown as stored, so odd input stays visible. The empty
// text is tested after the list, because a list may have a text for the empty code.
QString Grid::displayText(int row, int col) const
{
    const QString text = textMatrix(row, col);
    if (row < m_fixedRows || col < m_fixedCols || !valid(row, col))
        return text;
    const Column &c = m_cols.at(col);
    if (!c.comboList.isEmpty())
        return c.choices.textOf(text);
    if (c.format.isEmpty() || text.isEmpty())
        return text;
    switch (patternKind(c.format)) {
    case PatternKind::Text:
        return formatPlaceholders(text, c.format);
    case PatternKind::Date: {
        const QDateTime dt = cellDateTime(text);
        return dt.isValid() ? values::Format(dt, c.format) : text;
    }
    case PatternKind::Number: {
        double v = 0;
        // The pattern gets whole cents divided by 100, so 1234 cents is formatted as 12.34; text
        // that the conversion refuses is shown unchanged.
        if (c.type == ColType::Money) {
            qint64 centen = 0;
            return values::centen(text, std::numeric_limits<qint64>::min() / 2, std::numeric_limits<qint64>::max() / 2,
                                  &centen)
                ? values::Format(double(centen) / 100.0, c.format)
                : text;
        }
        return gridNumber(text, &v) ? values::Format(v, c.format) : text;
    }
    }
    return text;
}

int Grid::row() const { return m_row; }
int Grid::col() const { return m_col; }

void Grid::setCurrent(int row, int col)
{
    // max(..., 1) lets position 0 pass in a grid without rows or columns, the same place setRows
    // and setCols fall back to.
    if (row < 0 || row >= std::max(rows(), 1) || col < 0 || col >= std::max(cols(), 1))
        return;
    if (row == m_row && col == m_col)
        return;
    m_row = row;
    m_col = col;
    // The position is stored even when the signal is held back; setRedraw announces it later.
    if (m_redraw)
        emit currentChanged(row, col);
}

namespace {

// The sort key of one cell, worked out once per sort. Keys form a total
// order, so sorting stays well defined on mixed columns: empty cells first,
// then numbers by value (dates by date in a date column), then texts without
// regard to case.
struct SortKey {
    // 0 for empty, 1 for a number or date, 2 for text. Only rank 1 uses number and only rank 2
    // uses text.
    int rank = 0;
    double number = 0;
    QString text;
};

// In a date column a bare number is a day number, so it sorts among the typed dates on one scale
// of milliseconds. Text that is no date there is still tried as a number and then kept as text.
SortKey sortKey(const QString &t, bool dateColumn)
{
    SortKey k;
    if (t.trimmed().isEmpty())
        return k;
    if (dateColumn) {
        const QDateTime d = cellDateTime(t);
        if (d.isValid()) {
            k.rank = 1;
            k.number = double(d.toMSecsSinceEpoch());
            return k;
        }
    }
    if (gridNumber(t, &k.number)) {
        k.rank = 1;
        return k;
    }
    k.rank = 2;
    k.text = t;
    return k;
}

int compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.rank == 1)
        return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
    if (a.rank == 2)
        return a.text.compare(b.text, Qt::CaseInsensitive);
    return 0;
}

} // namespace

void Grid::sort(int col, SortOrder order)
{
    sortRows(QList<int>{col}, m_fixedRows, rows() - 1, order);
}

void Grid::sort(const QList<int> &keyCols, SortOrder order)
{
    sortRows(keyCols, m_fixedRows, rows() - 1, order);
}

// The range is taken as given: starting above the first data row moves fixed rows too, which sort
// avoids.
void Grid::sortRange(int col, int fromRow, int toRow, SortOrder order)
{
    sortRows(QList<int>{col}, fromRow, toRow, order);
}

// Key columns that do not exist are skipped, and with no key left or fewer than two rows nothing
// happens and no signal goes out. The current row keeps its number, so after sorting it may be on
// another row. Subtotal rows are sorted like the rest.
void Grid::sortRows(const QList<int> &keyCols, int fromRow, int toRow, SortOrder order)
{
    QList<int> keys;
    for (int c : keyCols)
        if (c >= 0 && c < cols())
            keys.append(c);
    fromRow = std::max(fromRow, 0);
    toRow = std::min(toRow, rows() - 1);
    if (keys.isEmpty() || toRow <= fromRow)
        return;
    struct Item {
        int row;
        QVector<SortKey> keys;
    };
    // Each cell is converted once here; doing it inside the comparison would parse the same text
    // again for many pairs.
    std::vector<Item> items;
    items.reserve(size_t(toRow - fromRow + 1));
    for (int r = fromRow; r <= toRow; ++r) {
        Item it{r, {}};
        for (int c : keys)
            it.keys.append(sortKey(m_rows.at(r).cells.at(c).text, colDataType(c) == ColType::Date));
        items.push_back(std::move(it));
    }
    // The first key that differs decides. Descending turns the whole order round, so empty cells
    // end up last, while rows with equal keys keep their order in both directions.
    std::stable_sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
        for (int i = 0; i < a.keys.size(); ++i) {
            const int cmp = compareKeys(a.keys.at(i), b.keys.at(i));
            if (cmp != 0)
                return order == SortOrder::Ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    // The rows are collected in a separate list because writing straight into m_rows would
    // overwrite rows that still have to be read.
    QVector<Row> sorted;
    sorted.reserve(toRow - fromRow + 1);
    for (const Item &it : items)
        sorted.append(m_rows.at(it.row));
    std::move(sorted.begin(), sorted.end(), m_rows.begin() + fromRow);
    emitReset();
}

// Compares the stored text exactly, case included, not the text shown. A negative startRow begins
// below the fixed rows; 0 searches those as well.
int Grid::findRow(const QString &text, int col, int startRow) const
{
    if (col < 0 || col >= cols())
        return -1;
    for (int r = startRow < 0 ? m_fixedRows : startRow; r < rows(); ++r)
        if (m_rows.at(r).cells.at(col).text == text)
            return r;
    return -1;
}

// Puts a total under each run of neighbouring rows with the same text in groupCol, so the rows
// should be sorted on it first: A, B, A gives three totals. With caption "Totaal", rows A 2, A 3
// and B 4 become A 2, A 3, "Totaal A" 5, B 4, "Totaal B" 4.
void Grid::subtotal(int groupCol, const QList<int> &sumCols, const QString &caption)
{
    if (groupCol < 0 || groupCol >= cols())
        return;
    QVector<Row> result(m_rows.begin(), m_rows.begin() + m_fixedRows);
    int r = m_fixedRows;
    while (r < rows()) {
        // A subtotal that is already there is copied through and not added in; it also ends the
        // run before it.
        if (m_rows.at(r).subtotal) {
            result.append(m_rows.at(r++));
            continue;
        }
        const QString key = m_rows.at(r).cells.at(groupCol).text;
        QVector<double> sums(sumCols.size(), 0.0);
        // Money is added in whole cents, where doubles would gather rounding errors: ten times 10
        // cents is exactly 100 and is written as "1".
        QVector<qint64> centen(sumCols.size(), 0);
        // The row that supplied the key matches itself, so this loop takes at least one row and
        // the outer loop always moves on.
        while (r < rows() && !m_rows.at(r).subtotal && m_rows.at(r).cells.at(groupCol).text == key) {
            for (int i = 0; i < sumCols.size(); ++i)
                if (sumCols.at(i) >= 0 && sumCols.at(i) < cols()) {
                    const QString &t = m_rows.at(r).cells.at(sumCols.at(i)).text;
                    if (colDataType(sumCols.at(i)) == ColType::Money)
                        centen[i] += values::centen(t);
                    else
                        sums[i] += values::Val(t);
                }
            result.append(m_rows.at(r++));
        }
        for (int i = 0; i < sumCols.size(); ++i)
            if (sumCols.at(i) >= 0 && sumCols.at(i) < cols() && colDataType(sumCols.at(i)) == ColType::Money)
                sums[i] = double(centen[i]) / 100.0;
        Row total = makeRow();
        total.subtotal = true;
        total.cells[groupCol].text = caption + QLatin1Char(' ') + key;
        // The group column is left out even when it is also a sum column, because its cell holds
        // the caption.
        for (int i = 0; i < sumCols.size(); ++i)
            if (sumCols.at(i) >= 0 && sumCols.at(i) < cols() && sumCols.at(i) != groupCol)
                total.cells[sumCols.at(i)].text = gridNumberText(sums.at(i));
        result.append(total);
    }
    m_rows = result;
    emitReset();
}

void Grid::subtotal(int groupCol, int sumCol, const QString &caption)
{
    subtotal(groupCol, QList<int>{sumCol}, caption);
}

bool Grid::isSubtotal(int row) const
{
    return row >= 0 && row < rows() && m_rows.at(row).subtotal;
}

void Grid::removeSubtotals()
{
    QVector<Row> kept;
    kept.reserve(m_rows.size());
    for (int r = 0; r < rows(); ++r) {
        if (r >= m_fixedRows && m_rows.at(r).subtotal)
            continue;
        kept.append(m_rows.at(r));
        // Without this, rows folded under a subtotal would stay out of sight after that subtotal
        // is gone. Rows hidden through setRowHidden stay hidden.
        kept.last().folded = false;
    }
    m_rows = kept;
    m_row = std::min(m_row, std::max(rows() - 1, 0));
    emitReset();
}

// Leaves the hidden flag alone, so expanding does not show rows that were hidden separately. In a
// grid without subtotals, collapsing folds all data rows.
void Grid::setSubtotalsCollapsed(bool collapsed)
{
    for (int r = m_fixedRows; r < rows(); ++r)
        m_rows[r].folded = collapsed && !m_rows.at(r).subtotal;
    emitLayout();
}

bool Grid::redraw() const { return m_redraw; }

// The calls do not nest: one setRedraw(true) ends the silence however often it was switched off.
// Both signals go out even if nothing changed, as no record is kept of what was dropped.
void Grid::setRedraw(bool on)
{
    if (m_redraw == on)
        return;
    m_redraw = on;
    if (on) {
        emit dataReset();
        emit currentChanged(m_row, m_col);
    }
}

// Takes over contents, settings and position, but not m_redraw or m_unreadable, which stay those
// of this grid.
void Grid::copyFrom(const Grid &other)
{
    if (&other == this)
        return;
    m_rows = other.m_rows;
    m_cols = other.m_cols;
    m_fixedRows = other.m_fixedRows;
    m_fixedCols = other.m_fixedCols;
    m_row = other.m_row;
    m_col = other.m_col;
    m_editable = other.m_editable;
    emitReset();
}

namespace {

// Paths compare as the program finds files: without regard to case.
bool sameFile(const QString &a, const QString &b)
{
    // Works on the path text, so the files need not exist and symbolic links are not followed.
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

} // namespace

// Refuses only the very file that could not be read, and only while it exists: another path, or
// the same one after the file is removed, is saved as usual. false thus means either a refusal or
// a failed save.
bool Grid::saveGrid(const QString &path, GridSave what) const
{
    if (!m_unreadable.isEmpty() && sameFile(path, m_unreadable) && QFileInfo::exists(m_unreadable))
        return false;
    return GridFile::save(*this, path, what);
}

// Each attempt replaces the mark: success clears it, a failure on an existing file sets it, and a
// missing file clears it even if another file was marked before. dataReset is sent only after
// success.
bool Grid::loadGrid(const QString &path, GridSave what)
{
    if (!GridFile::load(*this, path, what)) {
        // A missing file is no damage: saving creates it.
        m_unreadable = QFileInfo::exists(path) ? path : QString();
        return false;
    }
    m_unreadable.clear();
    emitReset();
    return true;
}

// Gives an empty text when no file is marked, so the caller can use the result itself as the test
// for showing a message.
QString nietGelezen(const Grid &grid)
{
    if (grid.unreadableFile().isEmpty())
        return {};
    return QDir::toNativeSeparators(grid.unreadableFile())
           + QStringLiteral(" kon niet worden gelezen en wordt niet overschreven.");
}

} // namespace qor
