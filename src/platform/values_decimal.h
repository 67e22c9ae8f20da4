#pragma once
// Internal to the value rules: a double as the decimal digits the old
// runtime worked with (15 significant digits), so that rounding and formatting
// act on the decimal value a user sees (2.675 rounds to 2.68) and not on the
// nearest binary fraction (2.67499999...).

#include <QString>

#include <string>

namespace qor::values::detail {

enum class Rounding { HalfEven, HalfAway };

// value = 0.<digits> x 10^point; digits has no leading or trailing zeros;
// zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }
    // The digits before the decimal point ("" for a value below 1).
    std::string integerDigits() const;
    // Exactly `count` digits after the decimal point (cut, not rounded).
    std::string fractionDigits(int count) const;
    double toDouble() const;
};

// 15 significant digits below 1e15, 17 above (whole numbers stay exact there).
Decimal toDecimal(double v);
// Rounds to `decimals` digits after the point (negative: to tens, hundreds..).
Decimal roundDecimal(Decimal d, int decimals, Rounding mode);
// The general number text: up to 15 significant digits, '.' as decimal point,
// an exponent ("1E+15", "1E-05") only for very large or small values.
QString generalNumber(double v);

} // namespace qor::values::detail
