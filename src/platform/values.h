#pragma once
// The value rules the whole program shares: reading numbers from text, rounding,
// formatting with format patterns, dates counted as days from 30-12-1899,
// Dutch month and day names, weekday numbers counted from Friday = 1 and ISO
// weeks. Every calculation and file format calls these; nothing reads or
// formats numbers by hand.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace qor::values {

// Reads the leading number of a text: blanks are skipped anywhere, an optional
// sign, digits, one '.' as decimal point and an exponent (E/D) are taken;
// reading stops at the first other character; no leading number gives 0.
// "&H" / "&O" prefixes read hexadecimal / octal whole numbers.
double Val(const QString &text);
// True when the whole text (blanks around it allowed) is one number: an
// optional sign, digits with at most one '.', an optional exponent. Its value
// goes to `value` when given. Texts that Val would read only in part
// ("12abc", "1.2.3") are not numbers here.
bool IsNumeric(const QString &text, double *value = nullptr);
// A whole number read from outside input (a file or an answer of another
// station): the whole text, blanks around it allowed, must be a number as
// IsNumeric reads it (an empty text is 0), and its whole part must lie within
// [min, max]. Anything else gives false and leaves `value` unchanged: a value
// that does not fit its field is refused, never wrapped or clamped.
bool wholeNumber(const QString &text, qint64 min, qint64 max, qint64 *value);
// As Val, after turning a decimal comma into a point (coordinates, amounts).
double ValComma(const QString &text);
// An amount of money as a Dutch secretary writes it, and as the program's
// files hold it: "1.250,00", "1250,00", "12,5", "1250.00", "1250", "€ 12,50",
// "-3,5". The last "," or "." is the decimal mark when the other one stands
// before it, in groups of three ("1.250.000,00", "1,250.00"); a lone "," is
// the decimal mark, and so is a lone "." ("12.5") except before exactly three
// digits behind one to three others: "1.250" may be a thousand or one and a
// quarter, and is refused as such (`Tweeduidig`). Points alone in groups of
// three are thousands ("1.250.000"). Anything else is no amount ("abc",
// "1,2,3", "12abc", "1 2", an exponent). The value goes to `euros`.
enum class Bedraglezing { Bedrag, GeenBedrag, Tweeduidig };
Bedraglezing leesBedrag(const QString &tekst, double *euros = nullptr);
// An amount of money in euros as a cell or a file holds it, in whole cents,
// a half cent rounded away from zero: the one reading of every money cell of
// the program. Text that leesBedrag refuses is read by its leading number,
// with a decimal comma as a point (what older files hold), and "1.250" as
// 1.25, as the program writes its amounts.
qint64 centen(const QString &euros);
// The same for a value that must be an amount (what a user typed): the text
// is an amount as leesBedrag reads it (empty is 0) and its cents lie within
// [min, max]. Otherwise false, and `cents` is left unchanged.
bool centen(const QString &euros, qint64 min, qint64 max, qint64 *cents);
// Cents as the text a money cell keeps once typed: "1250.00", "-3.50".
QString euroTekst(qint64 cents);
// Val truncated to a whole number (the text's leading whole number).
qint64 ValInt(const QString &text);

// Rounds to `decimals` decimals, halves to the even digit (banker's rounding).
double roundHalfEven(double v, int decimals = 0);
// Rounds halves away from zero (how formatting with a pattern rounds).
double roundHalfAway(double v, int decimals = 0);
// Whole-number conversion with halves to even, as an integer conversion does.
qint64 CLng(double v);
// Clamp to the 16-bit range after CLng (a 16-bit field).
qint16 CInt(double v);
// Rounding and formatting work on the number as 15 significant decimal digits,
// so 2.675 is a half (it rounds to 2.68 away from zero) and not 2.67499...

// The general number text: up to 15 significant digits, '.' as decimal point,
// no leading blank ("1.5", "-0.25", "12"); an exponent only beyond 1E+15 / 1E-05.
QString CStr(double v);
// As CStr with a leading blank for a number that is not negative (" 12", "-12"),
// the form of "a number with a leading blank".
QString Str(double v);

// Formats a number with a pattern: '0' digit, '#' optional digit, '.' decimal
// point, ',' thousands separator (written '.' in Dutch output is NOT applied:
// the program's files use the patterns literally), literal characters and
// quoted text are copied; up to three sections "pos;neg;zero". Halves round
// away from zero. A value that rounds to zero in its section is formatted as
// zero (no "-0.00"). A number longer than its places is written whole; "#"
// places show nothing for zero (Format(0, "#") = ""). Examples: Format(123, "#0000000") = "0000123",
// Format(-5.5, "+000000.00;-000000.00") = "-000005.50", Format(3.14159, "0.00") = "3.14".
QString Format(double v, const QString &pattern);
// Formats a date-time with a pattern: d dd ddd dddd m mm mmm mmmm yy yyyy
// h hh n nn s ss ("m" after h/hh means minutes, as in the old rules), "ww" ISO
// week, "w" weekday number (Sunday = 1), AM/PM not used. Month and day names
// are Dutch ("jan", "januari", "ma", "maandag"). Letters are read without
// regard to case ("HH", "MMM"); "/" and ":" and every other character are
// copied as they stand, quoted text and "\x" too.
QString Format(const QDateTime &dt, const QString &pattern);
QString Format(const QDate &d, const QString &pattern);

// Day numbers: days since 30-12-1899 with the time as the fraction.
double toOleDate(const QDateTime &dt);
double toOleDate(const QDate &d);
QDateTime fromOleDate(double days);

// Dutch names. month 1..12, day 1 = Monday .. 7 = Sunday (ISO).
QString dutchMonthName(int month, bool abbreviated);
QString dutchDayName(int isoDay, bool abbreviated);

// Weekday number counted from Friday = 1 (Saturday 2, ... Thursday 7).
int weekdayFromFriday(const QDate &d);
// ISO 8601 week number (weeks start on Monday; week 1 has at least four days).
int isoWeek(const QDate &d);

// Reads a date text as the program writes and users type it: "dd-mm-yyyy",
// "d-m-yy", "dd/mm/yyyy", "yyyy-mm-dd", "dd-mmm-yyyy" with Dutch or English
// month abbreviations. Invalid text gives an invalid date.
QDate parseDate(const QString &text);
// Reads "hh:mm[:ss]" (also "hh.mm.ss"); invalid gives an invalid time.
QTime parseTime(const QString &text);

// Column padding of the printed lists and files comes in two kinds: a field
// that cuts a longer text to its width (fixed-position records), and a field
// that writes a longer text whole and pushes the rest of the line on (the
// "R(n)" and "L(n)" columns of the statements).
// Cut: left-justify and pad with blanks or cut to exactly `width` characters.
QString padRight(const QString &s, int width);
// Cut: right-justify and pad with blanks on the left or cut to `width` characters.
QString padLeft(const QString &s, int width);
// Whole: left-justify and pad with blanks to `width`; a longer text stays whole.
QString padRightWhole(const QString &s, int width);
// Whole: right-justify, blank-filled on the left; a longer text stays whole.
QString padLeftWhole(const QString &s, int width);

} // namespace qor::values
