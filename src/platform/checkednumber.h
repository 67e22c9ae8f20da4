#pragma once
// The one checked conversion of every number that comes from a file, a
// device, a store or a typed cell, beside values.h's wholeNumber for a text.
// A value that does not fit its field gives false (or `otherwise`) and leaves
// `value` unchanged: it is refused and the caller shows the field's message,
// never wrapped, clamped, undefined or used to size an allocation.

#include <QString>

namespace qor::values {

// A number already read (a binary field, a value from Val): finite and, once
// rounded as CLng rounds, within [min, max].
bool wholeNumber(double v, qint64 min, qint64 max, qint64 *value);
// Val's leading whole number (as ValInt reads it) when it lies within
// [min, max]; `otherwise` when it does not ("1e30" is no club number).
qint64 wholeVal(const QString &text, qint64 min, qint64 max, qint64 otherwise = 0);
// A real number as text: as IsNumeric reads it (an empty text is 0), finite
// and within [min, max].
bool realNumber(const QString &text, double min, double max, double *value);
// A real number already read: finite and within [min, max].
bool realNumber(double v, double min, double max, double *value);

} // namespace qor::values
