#include "core/fieldvalues.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace qor::fieldvalues {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr qint64 kMsPerDay = 86400000;

QString dropTrailingBlanks(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

QDateTime parseDateText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (dt.isValid())
        return dt;
    static const char *const formats[] = {"d-M-yyyy H:mm:ss", "d-M-yyyy H:mm", "d-M-yyyy",
                                          "d/M/yyyy H:mm:ss", "d/M/yyyy H:mm", "d/M/yyyy"};
    for (const char *f : formats) {
        dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    return {};
}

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

qint64 roundClamp(double d, qint64 lo, qint64 hi)
{
    if (std::isnan(d))
        return 0;
    const double r = std::nearbyint(d);   // halves to even
    if (r <= double(lo))
        return lo;
    if (r >= double(hi))
        return hi;
    return qint64(r);
}

QString toText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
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
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return 0;
    return m.captured(0).trimmed().toDouble();
}

double toDayNumber(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0;
    const double days = double(kDayZero.daysTo(dt.date()));
    const double frac = double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before day zero the whole part counts back and the time still counts forward.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime fromDayNumber(double days)
{
    if (days == 0 || std::isnan(days))
        return {};
    double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * double(kMsPerDay));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        whole += days >= 0 ? 1 : -1;
    }
    return QDateTime(kDayZero.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QVariant normalize(const FieldSpec &spec, const QVariant &value)
{
    switch (spec.kind) {
    case Kind::Text: {
        QString s = toText(value);
        if (spec.width > 0 && s.size() > spec.width)
            s.truncate(spec.width);
        return dropTrailingBlanks(s);
    }
    case Kind::Int16:
        return int(roundClamp(toDouble(value), std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    case Kind::Int32:
        return int(roundClamp(toDouble(value), std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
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

QVariant column(sqlite3_stmt *st, int col, const FieldSpec &spec)
{
    switch (spec.kind) {
    case Kind::Text: {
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
