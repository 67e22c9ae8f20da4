/*
 * Puts cells into a one-sheet workbook through libxlsxwriter and hands over a finished file only
 * if every step succeeded. The constructor starts the workbook under a ".part" name, the cell
 * methods pass values on while Impl remembers any failure, and close() writes, checks and renames.
 * After close() the object is spent: isOpen() is false and further calls do nothing. xlsxEscaped
 * and xlsxUnescaped are each other's inverse and need no workbook.
 */
#include "platform/xlsxbook.h"

#include <QFile>
#include <QList>

#include <xlsxwriter.h>

#include <cstdio>
#include <utility>

namespace qor {

struct XlsxBook::Impl {
    QString path;
    QString temp;
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    // One library format per distinct style, searched linearly. The pointers belong to the
    // workbook and are dead once it is closed.
    QList<std::pair<XlsxStyle, lxw_format *>> formats;
    // Once false it stays false, so a single failed cell makes close() fail.
    bool ok = true;

    lxw_format *format(const XlsxStyle &style)
    {
        // The library takes a null format as the default one, so plain cells add nothing to the
        // list.
        if (style == XlsxStyle())
            return nullptr;
        for (const auto &[s, f] : std::as_const(formats))
            if (s == style)
                return f;
        lxw_format *f = workbook_add_format(book);
        if (style.bold)
            format_set_bold(f);
        // rgb() carries alpha in its top byte, which the library's colour has no place for: opaque
        // red 0xFFFF0000 becomes 0xFF0000.
        if (style.colour.isValid())
            format_set_font_color(f, lxw_color_t(style.colour.rgb() & 0xFFFFFF));
        if (!style.numberFormat.isEmpty())
            format_set_num_format(f, style.numberFormat.toUtf8().constData());
        if (style.alignRight)
            format_set_align(f, LXW_ALIGN_RIGHT);
        formats.append({style, f});
        return f;
    }

    void check(lxw_error err)
    {
        if (err != LXW_NO_ERROR)
            ok = false;
    }
};

XlsxBook::XlsxBook(const QString &path, const QString &sheetName)
    : d(std::make_unique<Impl>())
{
    d->path = path;
    d->temp = path + QStringLiteral(".part");
    QFile::remove(d->temp);
    d->book = workbook_new(QFile::encodeName(d->temp).constData());
    if (!d->book)
        return;
    const QByteArray name = (sheetName.isEmpty() ? QStringLiteral("Blad1") : sheetName).toUtf8();
    d->sheet = workbook_add_worksheet(d->book, name.constData());
    // The library refuses some sheet names, such as those over 31 characters. Closing is what
    // frees the workbook, but it also writes a file, hence the removal after it.
    if (!d->sheet) {
        workbook_close(d->book);
        d->book = nullptr;
        QFile::remove(d->temp);
    }
}

XlsxBook::~XlsxBook()
{
    // Reached only when close() was not called or did nothing. The workbook must be closed to be
    // freed, and the file this writes is thrown away.
    if (d->book) {
        workbook_close(d->book);
        QFile::remove(d->temp);
    }
}

bool XlsxBook::isOpen() const
{
    return d->book && d->sheet;
}

void XlsxBook::setColumnWidth(int col, double characters)
{
    if (isOpen())
        d->check(worksheet_set_column(d->sheet, lxw_col_t(col), lxw_col_t(col), characters, nullptr));
}

namespace {

bool isHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Whether `text` holds "_x" and four hexadecimal digits at `i`: the start of
// an escape, whatever follows them.
bool escapeBegin(const QString &text, qsizetype i)
{
    if (i + 5 >= text.size() || text.at(i) != u'_' || text.at(i + 1) != u'x')
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k)
        if (!isHex(text.at(k)))
            return false;
    return true;
}

} // namespace

QString xlsxEscaped(const QString &text)
{
    const auto escape = [](char16_t c) {
        return QStringLiteral("_x") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0') + u'_';
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A "_" that begins "_x" and four hex digits is escaped itself, also
        // when no "_" follows them in the text: what follows in the cell may
        // be the "_" of the next character's escape.
        if (escapeBegin(text, i)) {
            // Only the "_" is replaced and the loop goes on at the "x": "_x0041_" becomes
            // "_x005F_x0041_", which reads back as the original text.
            out += escape(u);
            continue;
        }
        // True for a surrogate without its partner; both halves of a proper pair pass unchanged.
        const bool surrogaat = c.isSurrogate()
                               && !(c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                               && !(c.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate());
        // Carriage return is escaped too, as "_x000D_", because an XML reader would turn a bare
        // one into a line feed.
        if ((u < 0x20 && u != u'\t' && u != u'\n') || u == 0xFFFE || u == 0xFFFF || surrogaat)
            out += escape(u);
        else
            out += c;
    }
    return out;
}

QString xlsxUnescaped(const QString &text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Exactly "_x", four hex digits and "_": nothing else is an escape.
        if (escapeBegin(text, i) && i + 6 < text.size() && text.at(i + 6) == u'_') {
            out += QChar(char16_t(QStringView(text).mid(i + 2, 4).toUInt(nullptr, 16)));
            // With the loop's own step this passes all seven characters, so a decoded "_" is never
            // taken as the start of another escape.
            i += 6;
            continue;
        }
        out += text.at(i);
    }
    return out;
}

void XlsxBook::text(int row, int col, const QString &value, const XlsxStyle &style)
{
    // Characters XML cannot carry (control characters, U+FFFE, U+FFFF) are
    // written as the spreadsheet's own escape "_xHHHH_", which the reader
    // (xlsxUnescaped) turns back: a cell comes back as it was written.
    if (isOpen())
        d->check(worksheet_write_string(d->sheet, lxw_row_t(row), lxw_col_t(col),
                                        xlsxEscaped(value).toUtf8().constData(), d->format(style)));
}

void XlsxBook::number(int row, int col, double value, const XlsxStyle &style)
{
    if (isOpen())
        d->check(worksheet_write_number(d->sheet, lxw_row_t(row), lxw_col_t(col), value, d->format(style)));
}

void XlsxBook::boolean(int row, int col, bool value, const XlsxStyle &style)
{
    if (isOpen())
        d->check(worksheet_write_boolean(d->sheet, lxw_row_t(row), lxw_col_t(col), value, d->format(style)));
}

void XlsxBook::formula(int row, int col, const QString &formula, double result, const XlsxStyle &style)
{
    if (isOpen())
        d->check(worksheet_write_formula_num(d->sheet, lxw_row_t(row), lxw_col_t(col),
                                             formula.toUtf8().constData(), d->format(style), result));
}

bool XlsxBook::close()
{
    if (!isOpen())
        return false;
    // Failures of earlier cells count here, yet the workbook is still closed below, since that
    // releases it.
    bool ok = d->ok;
    if (workbook_close(d->book) != LXW_NO_ERROR)
        ok = false;
    // The library has freed the workbook even if writing failed; clearing the pointer keeps the
    // destructor from closing it again.
    d->book = nullptr;
    d->sheet = nullptr;
    if (ok)
        ok = std::rename(QFile::encodeName(d->temp).constData(), QFile::encodeName(d->path).constData()) == 0;
    if (!ok)
        QFile::remove(d->temp);
    return ok;
}

QString XlsxBook::columnLetters(int col)
{
    QString letters;
    // Letters run from 1 to 26 without a zero, hence the n - 1. Column 27 starts with n = 28: 27 %
    // 26 gives "B", then n = 1 gives "A", so "AB".
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QLatin1Char(char('A' + (n - 1) % 26)));
    return letters;
}

} // namespace qor
