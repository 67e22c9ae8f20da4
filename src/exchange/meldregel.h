#pragma once
// The arrival report line: one e-mail per reported pigeon, whose subject is
// a row of fields separated by "@" that begins with "@Melden@" (an arrival
// report) or "@Turven@" (a tally report). The member-side window writes it,
// the report station reads it back from the stored message and answers a
// rejected report with a reply of its own.
// The fields of the line are `Veld`.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace qor::meldregel {

// What the member-side window reports of one classified pigeon.
struct Melding {
    qint32 npoLoscode = 0;
    QString lidnr;           // classification column "NPO-nummer"
    QString ringtekst;       // classification column "Alu-ring"
    QDateTime aankomst;      // classification column "Zuivere-tijd"
    QDateTime verzonden;     // now, at the sending computer
    QString station;         // classification column "inkorflok"
};

// The ring as reported: the ring text trimmed, without its first two
// characters, its (new) second character replaced by "/" ("R 4-1234567"
// gives "4/1234567"); the classification's "R 24 1234567" gives the same.
QString ringveld(const QString &ringtekst);
// The report line (the mail's subject).
QString regel(const Melding &m);
// The mail's body: name, member number, release site, the ring and arrival.
QString tekst(const QString &naam, const Melding &m, const QString &wedvluchtnaam);

// The report list's ring key of a reported ring field: "4/1234567" gives
// "24-1234567"; a year written with two digits stays as it is.
QString ringkey(const QString &ringveld);

// The fields of a report line, by their place after splitting it at every
// "@" (the field before the first "@" is empty).
enum class Veld : int {
    Soort = 1,           // the kind: "Melden" or "Turven"
    Loscode = 2,         // the release-site code
    Lidnr = 3,           // the member number
    Ring = 4,
    Aankomst = 5,        // the arrival moment
    Gemeld = 6,          // the moment of reporting
    Gummiband = 7,       // second rubber band
    Vleugelmerk = 8,     // wing mark
    Station = 9,         // basketing station
    Sexe = 10,
    Reserve = 11,
    Wedvluchtcode = 12,  // the race code
    Afzender = 13,       // sender mark
};

// A report line read back from a stored message.
struct Gelezen {
    enum Soort { Melden, Turven } soort = Melden;
    QStringList velden;      // split at "@"; fields the line lacks read as empty
    QString ringkey;         // arrival reports only
    QString meldtijd;        // "dd-MM-yy HH:mm:ss": field Gemeld, or `nu` when it is too short
    QString veld(Veld v) const { return velden.value(int(v)); }
};
// The first of the message's first 25 lines that holds "@Melden@" or
// "@Turven@" (exact case), cut or padded to 255 characters, trimmed and
// split. Nothing when no line holds one, or its kind field names neither.
std::optional<Gelezen> lees(const QStringList &bericht, const QDateTime &nu);

// A date and time field of the line: day, month, year (two or four digits),
// hours, minutes and seconds, whatever the separators.
QDateTime tijdstip(const QString &veld);

// Whether the report is of the race: field 2 is its release-site code, or
// field 12 its race code (any case).
bool vanWedvlucht(const Gelezen &g, qint32 npoLoscode, const QString &wedvluchtcode);

// The reply to a rejected report. `geenCoordinaten`: the member is known but
// has no coordinates; otherwise he is not in the member store.
QString afwijzingOnderwerp(const Gelezen &g, const QString &wedvlucht);
QString afwijzingTekst(const QString &onderwerp, const Gelezen &g, bool geenCoordinaten);

} // namespace qor::meldregel
