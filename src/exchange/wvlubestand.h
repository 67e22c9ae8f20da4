#pragma once
// The race-programme exchange file `WVLU-bestand` ("WVLU" + station number +
// ".UDP"): one sealed "00005" line of 208 characters per programme row that
// has a race code, Windows-1252 with CR LF. A basketing station reads it into
// its race programme.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qor {
class Grid;
}

namespace qor::wvlu {

inline constexpr int kRegelLengte = 208;

// The sealed line of programme row `rij`; `station` is the four-digit
// number of the station the file is for.
QString regel(const Grid &flexprog, int rij, const QString &station);
// The lines of every row with a race code, in row order.
QStringList regels(const Grid &flexprog, const QString &station);

struct Leesresultaat {
    int gelezen = 0;                 // races taken into the programme
    int afgekeurd = 0;               // lines refused for their check code
    int overgeslagen = 0;            // other lines, and races beyond the last row
    QStringList afgekeurdeRegels;    // "regel <n>: <first characters>"
    // What the user is told; empty when every line was taken.
    QString samenvatting() const;
};
// Replaces the races of the programme table with the file's races (the
// table is cut to its heading row first). A line whose check code fails is
// not taken: it is counted, logged and listed.
Leesresultaat lees(Grid &flexprog, const QByteArray &bestand);

} // namespace qor::wvlu
