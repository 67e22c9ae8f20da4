// Formatting numbers and dates with the old format patterns.

#include "platform/values.h"
#include "platform/values_decimal.h"

#include <QList>

#include <cmath>

namespace qor::values {

namespace {

using detail::Decimal;
using detail::Rounding;

// Splits a pattern at ';' outside quotes and escapes.
QStringList sections(const QString &pattern)
{
    // Quotes and backslashes stay in the parts, because the tokenizer reads them again. There is
    // at least one part, even for an empty pattern, so parts[0] may be used unchecked.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            // The escaped character is copied along with its backslash, so "\;" does not split and
            // an escaped quote does not open quoted text.
            cur += c;
            cur += pattern[++i];
            continue;
        } else if (c == u';' && !quoted) {
            out.append(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.append(cur);
    return out;
}

// A Comma has no fixed meaning yet: by its position it groups thousands, divides by a thousand or
// is copied.
struct Token {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    QString text; // for literals
};

QList<Token> tokenizeNumber(const QString &section)
{
    QList<Token> tokens;
    bool point = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            // A quote that is never closed takes the rest of the section as literal text.
            const qsizetype stop = end < 0 ? section.size() : end;
            tokens.append(Token{Token::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\' && i + 1 < section.size()) {
            tokens.append(Token{Token::Literal, QString(section[++i])});
        } else if (c == u'0') {
            tokens.append(Token{Token::Zero, {}});
        } else if (c == u'#') {
            tokens.append(Token{Token::Hash, {}});
        } else if (c == u'.' && !point) {
            // Only the first point is the decimal point; a later one is copied as a literal. The
            // code below counts on one Point token at most.
            tokens.append(Token{Token::Point, {}});
            point = true;
        } else if (c == u',') {
            tokens.append(Token{Token::Comma, {}});
        } else if (c == u'%') {
            tokens.append(Token{Token::Percent, {}});
        } else {
            tokens.append(Token{Token::Literal, QString(c)});
        }
    }
    return tokens;
}

bool isDigitToken(const Token &t)
{
    return t.kind == Token::Zero || t.kind == Token::Hash;
}

// What one section asks for: the decimals it shows and how it scales.
struct SectionInfo {
    int decimals = 0;
    // Kept as a power of ten so that scaling moves the decimal point and needs no floating-point
    // multiplication.
    int scale = 0; // powers of ten (percent: +2, trailing comma: -3)
};

SectionInfo inspect(const QList<Token> &tokens)
{
    SectionInfo info;
    bool afterPoint = false;
    int lastIntDigit = -1;
    int pointIndex = int(tokens.size());
    for (int i = 0; i < int(tokens.size()); ++i) {
        const Token &t = tokens[i];
        if (t.kind == Token::Point) {
            afterPoint = true;
            pointIndex = i;
        } else if (isDigitToken(t)) {
            if (afterPoint)
                ++info.decimals;
            else
                lastIntDigit = i;
        } else if (t.kind == Token::Percent) {
            info.scale += 2;
        }
    }
    // Commas right after the last whole-number digit divide by a thousand each.
    if (lastIntDigit >= 0) {
        // "0,.00" has one such comma, so 12345 becomes 12.345 and shows as "12.35". The comma in
        // "#,##0" stands before the last place and does not scale.
        for (int i = lastIntDigit + 1; i < pointIndex && tokens[i].kind == Token::Comma; ++i)
            info.scale -= 3;
    }
    return info;
}

Decimal scaled(Decimal d, int powers)
{
    // Zero keeps its point at 0; with a raised point integerDigits would return a row of zeros for
    // it.
    if (!d.isZero())
        d.point += powers;
    return d;
}

// Formats a non-negative rounded value with one section.
QString formatSection(const Decimal &value, const QList<Token> &tokens, const SectionInfo &info)
{
    // Whole-number placeholders and where the first '0' stands.
    QList<int> intSlots;
    // Without a decimal point this lies past the last token, so each digit place counts as a
    // whole-number place and the loop over the decimals below finds nothing.
    int pointIndex = int(tokens.size());
    for (int i = 0; i < int(tokens.size()); ++i) {
        if (tokens[i].kind == Token::Point) {
            pointIndex = i;
            break;
        }
        if (isDigitToken(tokens[i]))
            intSlots.append(i);
    }
    const int nInt = int(intSlots.size());
    int minDigits = 0;
    for (int k = 0; k < nInt; ++k) {
        if (tokens[intSlots[k]].kind == Token::Zero) {
            // From the first '0' on, later '#' places are filled as well: "#0000000" has eight
            // places and asks for seven digits, and "0##" asks for three.
            minDigits = nInt - k;
            break;
        }
    }
    // Thousands grouping: a comma with whole-number placeholders on both sides.
    bool grouping = false;
    // A comma can stand between two places only when there are at least two.
    if (nInt > 1) {
        for (int i = intSlots.front() + 1; i < intSlots.back(); ++i)
            grouping = grouping || tokens[i].kind == Token::Comma;
    }

    std::string intDigits = value.integerDigits();
    // Filling with zeros comes before `len` is taken, so the added zeros take part in the
    // grouping: 5 with "0,000" gives "0,005".
    if (int(intDigits.size()) < minDigits)
        intDigits.insert(0, size_t(minDigits) - intDigits.size(), '0');
    const int len = int(intDigits.size());

    // One digit for each place after the point. The trimming below pairs frac[k] with
    // fracSlots[k], so inspect and this method must count those places alike.
    const std::string frac = value.fractionDigits(info.decimals);
    // Optional '#' places after the point drop their trailing zeros.
    QList<int> fracSlots;
    for (int i = pointIndex + 1; i < int(tokens.size()); ++i) {
        if (isDigitToken(tokens[i]))
            fracSlots.append(i);
    }
    // With "0.0#", 2.5 has the decimals "50"; the last zero stands at a '#' and is dropped, giving
    // "2.5". The first '0' place or other digit ends the trimming.
    int fracShown = int(frac.size());
    while (fracShown > 0 && frac[size_t(fracShown - 1)] == '0' && tokens[fracSlots[fracShown - 1]].kind == Token::Hash)
        --fracShown;

    QString out;
    auto emitDigit = [&](int index) {
        out += QChar(char16_t(intDigits[size_t(index)]));
        // A comma follows a digit when a multiple of three digits is still to come, counted over
        // the whole number and not over the places: 1234567 with "#,##0" gives "1,234,567".
        const int fromRight = len - 1 - index;
        if (grouping && fromRight > 0 && fromRight % 3 == 0)
            out += u',';
    };
    int slot = 0;
    int fracSlot = 0;
    for (int i = 0; i < int(tokens.size()); ++i) {
        const Token &t = tokens[i];
        switch (t.kind) {
        case Token::Zero:
        case Token::Hash:
            if (i < pointIndex) {
                // Digits fill the places from the right; a number longer than
                // its places is written whole at the first one.
                const int index = slot + len - nInt;
                // The first place writes whatever does not fit in the others: 12345 with "00" has
                // index 3 here and writes "1234", and the second place writes "5". For a number
                // shorter than its places the index is negative and nothing is written.
                if (slot == 0) {
                    for (int j = 0; j <= index && j < len; ++j)
                        emitDigit(j);
                } else if (index >= 0) {
                    emitDigit(index);
                }
                ++slot;
            } else {
                // `fracSlot` goes on counting past `fracShown`, so dropped places write nothing.
                if (fracSlot < fracShown)
                    out += QChar(char16_t(frac[size_t(fracSlot)]));
                ++fracSlot;
            }
            break;
        case Token::Point:
            // The point is written even when no decimals remain: 2 with "0.##" gives "2.".
            out += u'.';
            break;
        case Token::Comma:
            // Commas that group or scale have done their work and are not written. One before the
            // first whole-number place is plain text.
            if (!grouping && (nInt == 0 || i < intSlots.front() || i > pointIndex))
                out += u',';
            break;
        case Token::Percent:
            out += u'%';
            break;
        case Token::Literal:
            out += t.text;
            break;
        }
    }
    // A pattern without whole-number places still shows a whole part (12.5 with ".00").
    if (nInt == 0 && len > 0) {
        // With ".00", 12.5 has produced ".50" so far, and "12" goes in before the point. For 0.5
        // there are no whole digits, so ".50" stays as it is.
        const qsizetype at = pointIndex < int(tokens.size()) ? out.indexOf(u'.') : out.size();
        out.insert(at < 0 ? out.size() : at, QString::fromStdString(intDigits));
    }
    return out;
}

} // namespace

QString Format(double v, const QString &pattern)
{
    // toDecimal turns infinity and NaN into zero, so without this test they would be shown as an
    // ordinary zero.
    if (pattern.isEmpty() || !std::isfinite(v))
        return detail::generalNumber(v);
    const QStringList parts = sections(pattern);
    const QList<Token> pos = tokenizeNumber(parts[0]);
    const SectionInfo posInfo = inspect(pos);

    const Decimal exact = detail::toDecimal(v);
    // An empty section counts as absent: in "0.00;;" negatives use the first section with a minus
    // sign, and zero uses the first section too.
    const bool hasNeg = parts.size() > 1 && !parts[1].isEmpty();
    const bool hasZero = parts.size() > 2 && !parts[2].isEmpty();

    if (exact.negative) {
        const QList<Token> neg = hasNeg ? tokenizeNumber(parts[1]) : pos;
        const SectionInfo negInfo = hasNeg ? inspect(neg) : posInfo;
        // Scaling goes before rounding because the decimals belong to the scaled value: -0.125
        // with "0%" becomes 12.5 and shows as "-13%".
        Decimal r = detail::roundDecimal(scaled(exact, negInfo.scale), negInfo.decimals, Rounding::HalfAway);
        if (!r.isZero()) {
            r.negative = false;
            const QString s = formatSection(r, neg, negInfo);
            // A negative section brings its own sign, if it has one; only the borrowed first
            // section gets a minus in front.
            return hasNeg ? s : u'-' + s;
        }
        // Shows as zero: formatted as zero, without a sign.
    } else {
        const Decimal r = detail::roundDecimal(scaled(exact, posInfo.scale), posInfo.decimals, Rounding::HalfAway);
        // A small positive value that rounds to zero goes on to the zero section: 0.004 with
        // "0.00;;\"nul\"" gives "nul".
        if (!r.isZero())
            return formatSection(r, pos, posInfo);
    }
    if (hasZero) {
        const QList<Token> zero = tokenizeNumber(parts[2]);
        return formatSection(Decimal{}, zero, inspect(zero));
    }
    // A negative value may also end here. With "0.0;0", -0.4 rounds to zero in its own section and
    // is then shown by the first one as "0.0".
    return formatSection(Decimal{}, pos, posInfo);
}

// ---------------------------------------------------------------- dates

namespace {

// A null letter marks literal text, which the search for minutes skips and the formatter copies.
struct DateToken {
    QChar letter; // d m y h n s w q, or 0 for a literal
    int count = 0;
    QString text;
};

QList<DateToken> tokenizeDate(const QString &pattern)
{
    QList<DateToken> tokens;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const QChar l = c.toLower();
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            tokens.append(DateToken{QChar(), 0, pattern.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            tokens.append(DateToken{QChar(), 0, QString(pattern[++i])});
        } else if (QStringView(u"dmyhnswq").contains(l)) {
            int n = 1;
            while (i + 1 < pattern.size() && pattern[i + 1].toLower() == l) {
                ++n;
                ++i;
            }
            tokens.append(DateToken{l, n, {}});
        } else {
            tokens.append(DateToken{QChar(), 0, QString(c)});
        }
    }
    // "m" is the minutes right after an hour, or right before seconds.
    for (int i = 0; i < int(tokens.size()); ++i) {
        // Three or more are a month name and cannot be minutes.
        if (tokens[i].letter != u'm' || tokens[i].count > 2)
            continue;
        bool minutes = false;
        // Only the nearest code on each side decides, with literals passed over. In "yyyymmddhhmm"
        // the first "mm" stands between y and d and stays the month; the second follows h and
        // becomes minutes. A month written directly after an hour would therefore be read as
        // minutes.
        for (int j = i - 1; j >= 0; --j) {
            if (!tokens[j].letter.isNull()) {
                minutes = tokens[j].letter == u'h';
                break;
            }
        }
        for (int j = i + 1; !minutes && j < int(tokens.size()); ++j) {
            if (!tokens[j].letter.isNull()) {
                minutes = tokens[j].letter == u's';
                break;
            }
        }
        if (minutes)
            tokens[i].letter = u'n';
    }
    return tokens;
}

QString two(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

} // namespace

QString Format(const QDateTime &dt, const QString &pattern)
{
    // An invalid date-time gives an empty text, literals included.
    if (!dt.isValid())
        return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    for (const DateToken &tok : tokenizeDate(pattern)) {
        const int n = tok.count;
        switch (tok.letter.unicode()) {
        // Five letters stand for the short numeric date, six or more for the long one with the
        // month name. Both call Format again with patterns of at most two d's, so the recursion
        // ends after one step.
        case u'd':
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += two(d.day());
            else if (n == 3)
                out += dutchDayName(d.dayOfWeek(), true);
            else if (n == 4)
                out += dutchDayName(d.dayOfWeek(), false);
            else if (n == 5)
                out += Format(dt, QStringLiteral("dd-mm-yyyy"));
            else
                out += Format(dt, QStringLiteral("d mmmm yyyy"));
            break;
        case u'm':
            if (n == 1)
                out += QString::number(d.month());
            else if (n == 2)
                out += two(d.month());
            else
                out += dutchMonthName(d.month(), n == 3);
            break;
        // A single "y" is the day of the year; two or three give the last two digits, with a
        // leading zero.
        case u'y':
            if (n == 1)
                out += QString::number(d.dayOfYear());
            else if (n < 4)
                out += two(d.year() % 100);
            else
                out += QString::number(d.year()).rightJustified(4, u'0');
            break;
        case u'h':
            out += n == 1 ? QString::number(t.hour()) : two(t.hour());
            break;
        case u'n':
            out += n == 1 ? QString::number(t.minute()) : two(t.minute());
            break;
        case u's':
            out += n == 1 ? QString::number(t.second()) : two(t.second());
            break;
        // Sunday is day 7 in Qt: 7 % 7 + 1 gives 1, and Monday gives 2. The week number is not
        // padded, and around New Year it may belong to another year than "yyyy" shows: 1 January
        // 2021 lies in week 53.
        case u'w':
            // "w": weekday with Sunday = 1; "ww": the week of the year.
            out += n == 1 ? QString::number(d.dayOfWeek() % 7 + 1) : QString::number(isoWeek(d));
            break;
        case u'q':
            // The quarter, by whole division: May gives 4 / 3 + 1 = 2. The length of the run makes
            // no difference.
            out += QString::number((d.month() - 1) / 3 + 1);
            break;
        default:
            out += tok.text;
            break;
        }
    }
    return out;
}

QString Format(const QDate &d, const QString &pattern)
{
    // The time is midnight, so hour, minute and second codes show zeros. An invalid date makes an
    // invalid date-time and so an empty text.
    return Format(QDateTime(d, QTime(0, 0)), pattern);
}

} // namespace qor::values
