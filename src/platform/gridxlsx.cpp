// "Save as spreadsheet" of a grid: a real .xlsx workbook. Only the visible
// rows and columns go out, packed together; the fixed rows are bold.

#include "platform/grid.h"
#include "platform/xlsxbook.h"

namespace qor {

namespace {

// A number that a spreadsheet may hold as a number without changing what the
// user sees: "0012" (member and ring numbers) keeps its leading zero as text.
bool spreadsheetNumber(const QString &text, double *value)
{
    if (!gridNumber(text, value))
        return false;
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-')))
        t.remove(0, 1);
    return !(t.size() > 1 && t.at(0) == QLatin1Char('0') && t.at(1) != QLatin1Char('.'));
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
