#include "platform/values.h"
#include "platform/checkednumber.h"

#include "platform/values_decimal.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qor::values {

// ---------------------------------------------------------------- reading

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Reads "&H.." / "&O.." whole numbers: four digits or fewer are a 16-bit
// number, more a 32-bit one, with the sign of the top bit as the old rules do.
double readRadix(const QString &text, qsizetype i, int base)
{
    quint64 value = 0;
    int count = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isBlank(c))
            continue;
        const int d = c.isDigit() ? c.digitValue()
            : (base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - u'a' + 10
                                                                         : -1;
        if (d < 0 || d >= base)
            break;
        value = value * quint64(base) + quint64(d);
        ++count;
        if (value > 0xFFFFFFFFull)
            return 0; // too large for the old whole-number types
    }
    if (count == 0)
        return 0;
    if (value <= 0xFFFF && ((base == 16 && count <= 4) || (base == 8 && count <= 6)))
        return double(qint16(quint16(value)));
    return double(qint32(quint32(value)));
}

// Whether the digits Val collected ("123.45e-6", digits with at most one
// point and an exponent that is taken whole) are a number of 1 or more. Only
// asked for a number beyond a double, which is either huge or tiny.
bool groterDanEen(const std::string &num)
{
    const std::size_t e = num.find('e');
    const std::string mantisse = num.substr(0, e);
    // The exponent, held within bounds far beyond any double's.
    long long exponent = 0;
    if (e != std::string::npos) {
        bool min = false;
        for (std::size_t i = e + 1; i < num.size(); ++i) {
            if (num[i] == '-')
                min = true;
            else if (num[i] >= '0' && num[i] <= '9' && exponent < 100000000)
                exponent = exponent * 10 + (num[i] - '0');
        }
        if (min)
            exponent = -exponent;
    }
    // The place of the first digit that is not 0: its power of ten.
    const std::size_t punt = mantisse.find('.');
    const std::size_t geheel = punt == std::string::npos ? mantisse.size() : punt;
    for (std::size_t i = 0; i < mantisse.size(); ++i) {
        if (mantisse[i] == '.' || mantisse[i] == '0')
            continue;
        const long long macht = i < geheel ? (long long)(geheel - i - 1) : -(long long)(i - geheel);
        return macht + exponent >= 0;
    }
    return false;
}

} // namespace

bool IsNumeric(const QString &text, double *value)
{
    // The blanks around the number are Val's blanks.
    static const QRegularExpression re(
        QStringLiteral(R"(^[ \t\r\n]*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)[ \t\r\n]*$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const double v = m.captured(1).toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

bool wholeNumber(const QString &text, qint64 min, qint64 max, qint64 *value)
{
    double v = 0;
    if (!text.trimmed().isEmpty() && !IsNumeric(text, &v))
        return false;
    return wholeNumber(std::trunc(v), min, max, value);
}

bool wholeNumber(double v, qint64 min, qint64 max, qint64 *value)
{
    if (!std::isfinite(v))
        return false;
    const double r = roundHalfEven(v, 0);
    // Compared as doubles first: a value beyond the range of qint64 never
    // reaches the conversion.
    if (!(r >= double(min) && r <= double(max)) || std::fabs(r) >= 9.2e18)
        return false;
    const auto whole = qint64(r);
    if (whole < min || whole > max)
        return false;
    *value = whole;
    return true;
}

qint64 wholeVal(const QString &text, qint64 min, qint64 max, qint64 otherwise)
{
    qint64 n = 0;
    return wholeNumber(std::trunc(Val(text)), min, max, &n) ? n : otherwise;
}

bool realNumber(const QString &text, double min, double max, double *value)
{
    double v = 0;
    if (!text.trimmed().isEmpty() && !IsNumeric(text, &v))
        return false;
    return realNumber(v, min, max, value);
}

bool realNumber(double v, double min, double max, double *value)
{
    if (!std::isfinite(v) || v < min || v > max)
        return false;
    *value = v;
    return true;
}

// A number too large for a double ("1e99999") is infinite, with its sign, so
// that every checked conversion refuses it instead of reading 0; one too
// small for a double is 0.
double Val(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i + 1 < text.size() && text[i] == u'&') {
        const QChar p = text[i + 1].toLower();
        if (p == u'h')
            return readRadix(text, i + 2, 16);
        if (p == u'o')
            return readRadix(text, i + 2, 8);
    }

    // Collect the accepted characters without blanks, then convert them with
    // a locale-independent reader.
    std::string num;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isBlank(c))
            continue;
        if (c >= u'0' && c <= u'9') {
            num += char(c.unicode());
            digits = true;
        } else if (c == u'.' && !point) {
            num += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    // Exponent: E or D, optional sign, digits; without digits it is not taken.
    if (i < text.size() && (text[i].toLower() == u'e' || text[i].toLower() == u'd')) {
        std::string exp = "e";
        qsizetype j = i + 1;
        while (j < text.size() && isBlank(text[j]))
            ++j;
        if (j < text.size() && (text[j] == u'-' || text[j] == u'+'))
            exp += char(text[j++].unicode());
        bool expDigits = false;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            if (isBlank(c))
                continue;
            if (c < u'0' || c > u'9')
                break;
            exp += char(c.unicode());
            expDigits = true;
        }
        if (expDigits)
            num += exp;
    }
    double value = 0;
    const auto res = std::from_chars(num.data(), num.data() + num.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Beyond a double: too large is infinite, which no checked
        // conversion takes ("1e99999" is no distance of 0); too small is 0.
        value = groterDanEen(num) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc()) {
        return 0;
    }
    return negative ? -value : value;
}

double ValComma(const QString &text)
{
    QString t = text;
    t.replace(u',', u'.');
    return Val(t);
}

qint64 ValInt(const QString &text)
{
    const double v = std::trunc(Val(text));
    if (v >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (v <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}

// ---------------------------------------------------------------- rounding

double roundHalfEven(double v, int decimals)
{
    if (!std::isfinite(v))
        return v;
    // A whole number is its own rounding (every whole number is read and
    // rounded through here; the decimal digits are not needed for it).
    if (decimals >= 0 && v == std::trunc(v))
        return v == 0 ? 0.0 : v;
    // To a whole number, away from a tie: the nearest whole number, as the
    // decimal digits give it (below a million they keep nine decimals, so a
    // fraction this far from one half stays on its side of it).
    if (decimals == 0 && std::fabs(v) < 1e6) {
        const double a = std::fabs(v);
        if (std::fabs(a - std::floor(a) - 0.5) > 1e-9) {
            const double r = std::floor(a + 0.5);
            return r == 0 ? 0.0 : (v < 0 ? -r : r);
        }
    }
    return detail::roundDecimal(detail::toDecimal(v), decimals, detail::Rounding::HalfEven).toDouble();
}

double roundHalfAway(double v, int decimals)
{
    if (!std::isfinite(v))
        return v;
    return detail::roundDecimal(detail::toDecimal(v), decimals, detail::Rounding::HalfAway).toDouble();
}

qint64 CLng(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = roundHalfEven(v, 0);
    if (r >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(r);
}

qint16 CInt(double v)
{
    const qint64 r = CLng(v);
    return qint16(std::clamp<qint64>(r, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

QString CStr(double v)
{
    return detail::generalNumber(v);
}

QString Str(double v)
{
    const QString s = detail::generalNumber(v);
    return s.startsWith(u'-') ? s : u' ' + s;
}

// ---------------------------------------------------------------- dates

namespace {

constexpr qint64 kOleBase = 2415019; // Julian day of 30-12-1899
constexpr qint64 kMsPerDay = 86400000;

} // namespace

double toOleDate(const QDateTime &dt)
{
    if (!dt.isValid())
        return 0;
    const double days = double(dt.date().toJulianDay() - kOleBase);
    const double frac = double(dt.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before the base day the whole part counts back while the time still
    // counts forward: -1.25 is 29-12-1899 06:00.
    return days >= 0 ? days + frac : days - frac;
}

double toOleDate(const QDate &d)
{
    if (!d.isValid())
        return 0;
    return double(d.toJulianDay() - kOleBase);
}

QDateTime fromOleDate(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return {};
    double whole = std::trunc(days);
    qint64 ms = std::llround(std::fabs(days - whole) * double(kMsPerDay));
    if (ms >= kMsPerDay) { // a time that rounds up to midnight is the next day
        ms -= kMsPerDay;
        whole += days >= 0 ? 1 : -1;
    }
    const QDate date = QDate::fromJulianDay(kOleBase + qint64(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString dutchMonthName(int month, bool abbreviated)
{
    static const char *const full[] = {"januari", "februari", "maart", "april", "mei", "juni",
        "juli", "augustus", "september", "oktober", "november", "december"};
    static const char *const shortNames[] = {"jan", "feb", "mrt", "apr", "mei", "jun",
        "jul", "aug", "sep", "okt", "nov", "dec"};
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(abbreviated ? shortNames[month - 1] : full[month - 1]);
}

QString dutchDayName(int isoDay, bool abbreviated)
{
    static const char *const full[] = {"maandag", "dinsdag", "woensdag", "donderdag",
        "vrijdag", "zaterdag", "zondag"};
    static const char *const shortNames[] = {"ma", "di", "wo", "do", "vr", "za", "zo"};
    if (isoDay < 1 || isoDay > 7)
        return {};
    return QString::fromLatin1(abbreviated ? shortNames[isoDay - 1] : full[isoDay - 1]);
}

int weekdayFromFriday(const QDate &d)
{
    if (!d.isValid())
        return 0;
    return (d.dayOfWeek() - Qt::Friday + 7) % 7 + 1;
}

int isoWeek(const QDate &d)
{
    return d.isValid() ? d.weekNumber() : 0;
}

namespace {

int monthFromName(const QString &name)
{
    static const char *const dutch[] = {"januari", "februari", "maart", "april", "mei", "juni",
        "juli", "augustus", "september", "oktober", "november", "december"};
    static const char *const english[] = {"january", "february", "march", "april", "may", "june",
        "july", "august", "september", "october", "november", "december"};
    QString n = name.toLower();
    if (n.endsWith(u'.'))
        n.chop(1);
    if (n == u"mrt")
        return 3;
    if (n.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        if (QString::fromLatin1(dutch[m]).startsWith(n) || QString::fromLatin1(english[m]).startsWith(n))
            return m + 1;
    }
    return 0;
}

// Two-digit years: 00-29 are this century, 30-99 the last one.
int fullYear(const QString &y)
{
    const int v = y.toInt();
    if (y.size() <= 2)
        return v < 30 ? 2000 + v : 1900 + v;
    return v;
}

} // namespace

QDate parseDate(const QString &text)
{
    static const QRegularExpression dayFirst(QStringLiteral(
        R"(^(\d{1,2})[-/. ](\d{1,2}|[A-Za-z]{3,9}\.?)[-/. ](\d{2}|\d{4})(?:\s+\d{1,2}[:.]\d{2}(?:[:.]\d{2})?)?$)"));
    static const QRegularExpression yearFirst(QStringLiteral(
        R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T]\d{1,2}:\d{2}(?::\d{2})?)?$)"));
    const QString t = text.trimmed();
    if (const auto m = yearFirst.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const auto m = dayFirst.match(t);
    if (!m.hasMatch())
        return {};
    const QString mon = m.captured(2);
    const int month = mon.front().isDigit() ? mon.toInt() : monthFromName(mon);
    if (month == 0)
        return {};
    return QDate(fullYear(m.captured(3)), month, m.captured(1).toInt());
}

QTime parseTime(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2})([:.])(\d{2})(?:\2(\d{2}))?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const int h = m.captured(1).toInt();
    const int n = m.captured(3).toInt();
    const int s = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    if (h > 23 || n > 59 || s > 59)
        return {};
    return QTime(h, n, s);
}

// ---------------------------------------------------------------- padding

QString padRight(const QString &s, int width)
{
    if (width <= 0)
        return {};
    return s.size() >= width ? s.left(width) : s + QString(width - s.size(), u' ');
}

QString padLeft(const QString &s, int width)
{
    if (width <= 0)
        return {};
    return s.size() >= width ? s.left(width) : QString(width - s.size(), u' ') + s;
}

QString padRightWhole(const QString &s, int width)
{
    return s.size() >= width ? s : s + QString(width - s.size(), u' ');
}

QString padLeftWhole(const QString &s, int width)
{
    return s.size() >= width ? s : QString(width - s.size(), u' ') + s;
}

} // namespace qor::values
