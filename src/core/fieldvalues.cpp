/*
 * Turns assigned values into the form a field stores and carries that form to and from SQLite. A
 * value goes through normalize on its way in, or through normalizeBound when it is only compared
 * with; bind or bindText then puts it in a statement. On the way back column reads the stored form
 * and present turns it into what the program uses. The conversions follow the field's kind, so a
 * new Kind needs a case in each switch here. Nothing is kept between calls.
 */
#include "core/fieldvalues.h"

#include "platform/values.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace qor::fieldvalues {

namespace {

QString dropTrailingBlanks(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

// A date text as the program writes and users type it ("09-05-2026",
// "09-05-2026 14:03:00", ISO "2026-05-09T14:03:00").
QDateTime parseDateText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // ISO is tried first; any other text must be a date alone, or a date, a blank and a time.
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (iso.isValid())
        return iso;
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    const QDate date = values::parseDate(blank < 0 ? t : t.left(blank));
    if (!date.isValid())
        return {};
    if (blank < 0)
        return date.startOfDay();
    const QTime time = values::parseTime(t.mid(blank + 1).trimmed());
    // A good date with an unreadable time gives no date-time at all, and dateValue then falls back
    // to the leading number.
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

// Text is read by its leading number only, even when it looks like a date; date fields come in
// through dateValue, which tries the date first. An invalid value counts as 0.
double toDouble(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QString:
        return leadingNumber(v.toString());
    case QMetaType::QByteArray:
        return leadingNumber(QString::fromLatin1(v.toByteArray()));
    case QMetaType::QDateTime:
        return toDayNumber(v.toDateTime());
    case QMetaType::QDate:
        return toDayNumber(v.toDate().startOfDay());
    default:
        return v.isValid() ? v.toDouble() : 0.0;
    }
}


QString toText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return values::CStr(v.toDouble());
    default:
        return v.toString();
    }
}

double dateValue(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        const QDateTime dt = parseDateText(s);
        if (dt.isValid())
            return toDayNumber(dt);
        return leadingNumber(s);
    }
    return toDouble(v);
}

} // namespace

double leadingNumber(const QString &text)
{
    return values::Val(text);
}

double toDayNumber(const QDateTime &dt)
{
    return values::toOleDate(dt);
}

QDateTime fromDayNumber(double days)
{
    // Because 0 means no date, midnight of 30-12-1899 itself cannot be held.
    return days == 0 ? QDateTime() : values::fromOleDate(days);
}

QStringView storedText(const FieldSpec &spec, QStringView text)
{
    // The cut comes before the blanks are dropped, as it can expose new ones: with width 5, "abcd
    // ef" becomes "abcd " and then "abcd".
    if (spec.width > 0 && text.size() > spec.width)
        text = text.first(spec.width);
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

QVariant normalize(const FieldSpec &spec, const QVariant &value)
{
    switch (spec.kind) {
    case Kind::Text: {
        if (value.typeId() == QMetaType::QString) {
            // The usual case: a text within its width and without trailing
            // blanks is stored as it is, without a copy.
            const QString &t = *static_cast<const QString *>(value.constData());
            const qsizetype n = storedText(spec, t).size();
            // storedText only takes characters off the end, so an equal length means an unchanged
            // text.
            return n == t.size() ? value : QVariant(t.left(n));
        }
        QString s = toText(value);
        if (spec.width > 0 && s.size() > spec.width)
            s.truncate(spec.width);
        return dropTrailingBlanks(s);
    }
    case Kind::Int16:
        if (value.typeId() == QMetaType::Int)   // a whole number: only the clamp applies
            return std::clamp(*static_cast<const int *>(value.constData()), -32768, 32767);
        // Other types go by way of a double, so true becomes -1 and "12abc" becomes 12.
        return int(values::CInt(toDouble(value)));
    case Kind::Int32:
        if (value.typeId() == QMetaType::Int)
            return value;
        // The clamp is done in 64 bits, before the narrowing to int, which could otherwise wrap a
        // large number round.
        return int(std::clamp<qint64>(values::CLng(toDouble(value)), std::numeric_limits<qint32>::min(),
                                      std::numeric_limits<qint32>::max()));
    case Kind::Double:
        return toDouble(value);
    case Kind::Date:
        return dateValue(value);
    }
    return {};
}

QVariant normalizeBound(const FieldSpec &spec, const QVariant &value)
{
    switch (spec.kind) {
    case Kind::Text:
        return dropTrailingBlanks(toText(value));
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Double:
        // Neither rounded nor clamped, so that a range keeps its meaning: "from 2.5" must leave
        // out 2, while normalize would round the bound to 2 and let it in.
        return toDouble(value);
    case Kind::Date:
        return dateValue(value);
    }
    return {};
}

QVariant emptyValue(const FieldSpec &spec)
{
    switch (spec.kind) {
    case Kind::Text:
        return QString();
    case Kind::Int16:
    case Kind::Int32:
        return 0;
    case Kind::Double:
    case Kind::Date:
        return 0.0;
    }
    return {};
}

QVariant present(const FieldSpec &spec, const QVariant &stored)
{
    if (spec.kind == Kind::Date)
        return fromDayNumber(stored.toDouble());
    return stored;
}

void bind(sqlite3_stmt *st, int pos, const FieldSpec &spec, const QVariant &stored)
{
    switch (spec.kind) {
    case Kind::Text: {
        const QByteArray utf8 = stored.toString().toUtf8();
        // SQLite has to take its own copy, as utf8 is gone at the end of this block.
        sqlite3_bind_text(st, pos, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    case Kind::Int16:
    case Kind::Int32:
        // A bound may be fractional (a range on a whole-number field).
        if (stored.typeId() == QMetaType::Double)
            sqlite3_bind_double(st, pos, stored.toDouble());
        else
            sqlite3_bind_int64(st, pos, stored.toLongLong());
        break;
    case Kind::Double:
    case Kind::Date:
        sqlite3_bind_double(st, pos, stored.toDouble());
        break;
    }
}

void bindText(sqlite3_stmt *st, int pos, QStringView text, QByteArray &buffer)
{
    // One byte per character is enough while the text is ASCII. The first other character drops
    // what was written and converts the whole text again: "José" has 4 characters but needs 5
    // bytes.
    buffer.resize(text.size());
    char *p = buffer.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            buffer = text.toUtf8();
            break;
        }
        p[i] = char(c);
    }
    sqlite3_bind_text(st, pos, buffer.constData(), int(buffer.size()), SQLITE_STATIC);
}

QVariant column(sqlite3_stmt *st, int col, const FieldSpec &spec)
{
    switch (spec.kind) {
    case Kind::Text: {
        // The text is asked for before its length, so that the length counts the bytes of the
        // UTF-8 form.
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
        return QString::fromUtf8(p, sqlite3_column_bytes(st, col));
    }
    case Kind::Int16:
    case Kind::Int32:
        return sqlite3_column_int(st, col);
    case Kind::Double:
    case Kind::Date:
        return sqlite3_column_double(st, col);
    }
    return {};
}

// The defaults match emptyValue, so records already in a table read as empty in a column added
// later. SQLite also refuses to add a NOT NULL column without a default that is not NULL.
const char *sqlType(const FieldSpec &spec)
{
    switch (spec.kind) {
    case Kind::Text:
        return "TEXT NOT NULL DEFAULT ''";
    case Kind::Int16:
    case Kind::Int32:
        return "INTEGER NOT NULL DEFAULT 0";
    case Kind::Double:
    case Kind::Date:
        return "REAL NOT NULL DEFAULT 0";
    }
    return "";
}

} // namespace qor::fieldvalues
