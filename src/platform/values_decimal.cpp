/*
 * Holds a double as a sign, a row of decimal digits and the place of the point, so that rounding
 * and writing look at decimal digits. A value enters through toDecimal, may pass through
 * roundDecimal, and is then read out as digit strings, a double or the general number text.
 * Trailing zeros are stripped on entry and again after rounding; the test for an exact half and
 * the test for zero both depend on that.
 */
#include "platform/values_decimal.h"

#include <charconv>
#include <cmath>

namespace qor::values::detail {

std::string Decimal::integerDigits() const
{
    if (point <= 0)
        return {};
    std::string s = digits.substr(0, size_t(std::min<int>(point, int(digits.size()))));
    // 1250 is held as "125" with point 4; the stripped zero is put back here.
    if (int(s.size()) < point)
        s.append(size_t(point) - s.size(), '0');
    return s;
}

std::string Decimal::fractionDigits(int count) const
{
    std::string s;
    for (int i = 0; i < count; ++i) {
        // 0.05 is "5" with point -1: index -1 gives '0' and index 0 gives '5', so two places read
        // "05".
        const int idx = point + i; // index into digits
        s += (idx >= 0 && idx < int(digits.size())) ? digits[size_t(idx)] : '0';
    }
    return s;
}

double Decimal::toDouble() const
{
    if (isZero())
        return 0.0;
    std::string s = "0." + digits + "e" + std::to_string(point);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return negative ? -v : v;
}

Decimal toDecimal(double v)
{
    Decimal d;
    // Infinity and NaN come out as zero, so a caller that must show them has to catch them first,
    // as generalNumber does.
    if (v == 0 || !std::isfinite(v))
        return d;
    d.negative = v < 0;
    const double a = std::fabs(v);
    const int precision = a < 1e15 ? 15 : 17;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, precision - 1);
    const std::string s(buf, res.ptr);
    const size_t e = s.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (s[i] != '.')
            d.digits += s[i];
    }
    // Scientific text has one digit before its point and this form has none, hence the + 1: 2.675
    // ends in e+00 and gets point 1.
    d.point = std::stoi(s.substr(e + 1)) + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

Decimal roundDecimal(Decimal d, int decimals, Rounding mode)
{
    // The number of leading digits that survive: 2.675 at 2 decimals has point 1 and keeps 3.
    const int keep = d.point + decimals;
    if (keep >= int(d.digits.size()))
        return d;
    // The value is below a tenth of the last place, so it cannot round up.
    if (keep < 0)
        return {};
    const char next = d.digits[size_t(keep)];
    const bool rest = int(d.digits.size()) > keep + 1; // trailing zeros are stripped
    bool up = false;
    if (next > '5' || (next == '5' && rest))
        up = true;
    else if (next == '5')
        up = mode == Rounding::HalfAway || (keep > 0 && (d.digits[size_t(keep - 1)] - '0') % 2 == 1);
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            // The carry ran off the front: 9.995 at 2 decimals becomes "1000" with point 2, which
            // is 10. With no digit kept, 0.5 rounded away from zero becomes 1.
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        return {};
    return d;
}

QString generalNumber(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    Decimal d = toDecimal(v);
    if (d.isZero())
        return QStringLiteral("0");
    // Whole numbers above 15 digits keep only 15 significant digits.
    d = roundDecimal(d, 15 - d.point, Rounding::HalfAway);
    std::string s = d.negative ? "-" : "";
    // 0.00001 has point -4 and is still written out; 0.000001 has point -5 and becomes "1E-06".
    if (d.point > 15 || d.point < -4) {
        s += d.digits.substr(0, 1);
        if (d.digits.size() > 1)
            s += "." + d.digits.substr(1);
        const int e = d.point - 1;
        s += e < 0 ? "E-" : "E+";
        const int ae = std::abs(e);
        if (ae < 10)
            s += '0';
        s += std::to_string(ae);
        return QString::fromStdString(s);
    }
    const std::string ip = d.integerDigits();
    s += ip.empty() ? "0" : ip;
    const int fracCount = int(d.digits.size()) - d.point;
    if (fracCount > 0)
        s += "." + d.fractionDigits(fracCount);
    return QString::fromStdString(s);
}

} // namespace qor::values::detail
