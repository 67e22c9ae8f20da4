// "Save as spreadsheet" of a grid: a real .xlsx workbook written with
// libxlsxwriter. Only the visible rows and columns go out, packed together;
// the fixed rows are bold.

#include "platform/grid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cstdio>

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
    // The workbook is written beside the target and renamed into place, so a
    // failed write never leaves half a file under the real name.
    const QString temp = path + QStringLiteral(".part");
    QFile::remove(temp);
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook *book = workbook_new(tempName.constData());
    if (!book)
        return false;
    const QByteArray sheetUtf8 = (sheetName.isEmpty() ? QStringLiteral("Blad1") : sheetName).toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetUtf8.constData());
    if (!sheet) {
        workbook_close(book);
        QFile::remove(temp);
        return false;
    }
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);

    bool ok = true;
    lxw_col_t outCol = 0;
    for (int c = 0; c < cols(); ++c) {
        if (colHidden(c))
            continue;
        // A spreadsheet column unit is about 105 twips wide at the usual font.
        worksheet_set_column(sheet, outCol, outCol, colWidth(c) / 105.0, nullptr);
        ++outCol;
    }
    lxw_row_t outRow = 0;
    for (int r = 0; r < rows() && ok; ++r) {
        if (rowHidden(r))
            continue;
        lxw_format *format = r < m_fixedRows ? bold : nullptr;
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
            lxw_error err = LXW_NO_ERROR;
            if (checkCell)
                err = worksheet_write_boolean(sheet, outRow, outCol, check == CellCheck::Checked, format);
            else if (r >= m_fixedRows && colComboList(c).isEmpty() && spreadsheetNumber(shown, &number))
                err = worksheet_write_number(sheet, outRow, outCol, number, format);
            else if (!shown.isEmpty())
                err = worksheet_write_string(sheet, outRow, outCol, shown.toUtf8().constData(), format);
            if (err != LXW_NO_ERROR)
                ok = false;
            ++outCol;
        }
        ++outRow;
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        ok = false;
    if (ok)
        ok = std::rename(tempName.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok)
        QFile::remove(temp);
    return ok;
}

} // namespace qor
