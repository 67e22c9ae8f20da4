#pragma once
// How the record stores and keyed files hold a field value: the field kinds,
// the conversion of whatever the program assigns into the stored form, and the
// exchange with SQLite columns. Stored forms: text as QString (cut to the
// field's width, trailing blanks dropped), whole numbers as int, doubles and
// date-times as double (dates as day numbers from 30-12-1899, 0 = no date).

#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace qor::fieldvalues {

enum class Kind : quint8 { Text, Int16, Int32, Double, Date };

struct FieldSpec {
    Kind kind = Kind::Text;
    int width = 0;          // text width in characters; 0 = no limit
    bool indexed = false;
};

// The stored form of `value` for a field of `spec`. Text is cut to the width;
// 16-bit numbers round halves to even and are clamped to -32768..32767, 32-bit
// numbers likewise; booleans count as -1 / 0; text assigned to a number field
// is read by its leading number.
QVariant normalize(const FieldSpec &spec, const QVariant &value);
// The stored form of a text for a text field of `spec`: cut to the width,
// trailing blanks dropped (a view of `text`, which it must outlive).
QStringView storedText(const FieldSpec &spec, QStringView text);
// The same for a look-up or range bound: text is not cut to the width (a
// longer bound still orders correctly), only its trailing blanks are dropped.
QVariant normalizeBound(const FieldSpec &spec, const QVariant &value);
// The empty value of a new record.
QVariant emptyValue(const FieldSpec &spec);
// The stored form as the program reads it: dates as QDateTime (a null
// QDateTime for "no date"), 16-bit numbers as int, the rest unchanged.
QVariant present(const FieldSpec &spec, const QVariant &stored);

// Exchange with SQLite (stored forms only).
void bind(sqlite3_stmt *st, int pos, const FieldSpec &spec, const QVariant &stored);
// Binds `text` at `pos` as UTF-8 made in `buffer`, reusing its memory (a
// store's texts are nearly all ASCII): SQLite reads it in place, so `buffer`
// must stay as it is until the statement has run. An empty text is bound as
// one, not as NULL.
void bindText(sqlite3_stmt *st, int pos, QStringView text, QByteArray &buffer);
QVariant column(sqlite3_stmt *st, int col, const FieldSpec &spec);
// The SQL column type of a field.
const char *sqlType(const FieldSpec &spec);

// Day numbers counted from 30-12-1899 with the time as fraction; 0 and the
// null date-time stand for each other.
double toDayNumber(const QDateTime &dt);
QDateTime fromDayNumber(double days);
// The leading number of a text as typed numbers are read ("12abc" = 12, "" = 0).
double leadingNumber(const QString &text);

} // namespace qor::fieldvalues
