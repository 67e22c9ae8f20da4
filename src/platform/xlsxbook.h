#pragma once
// A spreadsheet workbook built cell by cell: texts, numbers and formulas with
// number formats, bold, font colour and alignment. For exports that lay out
// their own sheet (totals rows, formulas); a table saved as it stands uses
// Grid::saveAsXlsx instead.
//
// Rows and columns count from 0 (row 0, column 0 is cell A1). The workbook is
// written to a temporary file beside the target when it is closed, and renamed
// into place only when everything was written.

#include <QColor>
#include <QString>

#include <memory>

namespace qor {

struct XlsxStyle {
    bool bold = false;
    QColor colour;             // invalid: the default font colour
    QString numberFormat;      // a spreadsheet number format, "" for general
    bool alignRight = false;

    bool operator==(const XlsxStyle &o) const
    {
        return bold == o.bold && colour == o.colour && numberFormat == o.numberFormat && alignRight == o.alignRight;
    }
};

// A cell text as a workbook carries it: characters XML cannot hold (control
// characters but tab and line feed, U+FFFE, U+FFFF, a lone surrogate) as the
// escape "_xHHHH_", and a "_" that begins "_x" and four hex digits as
// "_x005F_", so that every text comes back exactly.
QString xlsxEscaped(const QString &text);
// The way back: every "_x", four hex digits and "_" as its character;
// nothing else is an escape.
QString xlsxUnescaped(const QString &text);

class XlsxBook {
public:
    // One worksheet named `sheetName`; nothing is written before close().
    XlsxBook(const QString &path, const QString &sheetName = QStringLiteral("Blad1"));
    ~XlsxBook();
    XlsxBook(const XlsxBook &) = delete;
    XlsxBook &operator=(const XlsxBook &) = delete;

    // False when the workbook could not be started; every call then does nothing.
    bool isOpen() const;

    void setColumnWidth(int col, double characters);
    void text(int row, int col, const QString &value, const XlsxStyle &style = {});
    void number(int row, int col, double value, const XlsxStyle &style = {});
    void boolean(int row, int col, bool value, const XlsxStyle &style = {});
    // `formula` as a spreadsheet writes it ("=SUM(C4:C9)"); `result` is the
    // value shown until the spreadsheet computes the formula itself.
    void formula(int row, int col, const QString &formula, double result, const XlsxStyle &style = {});

    // Writes the file and renames it into place. False when any cell or the
    // file could not be written; the target is then left as it was.
    bool close();

    // Spreadsheet column letters: 0 -> "A", 13 -> "N", 26 -> "AA".
    static QString columnLetters(int col);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qor
