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
// What keeps a row with a race code from being written so that it reads back
// as it stands: a race code shorter than 3 characters, a site code that is not
// empty and not 4 characters, a date that is no date, a name with a character
// Windows-1252 cannot hold, a coordinate that is not one. One text per fault,
// "rij <n>: ...".
QStringList schrijffouten(const Grid &flexprog);
// The lines of every row with a race code, in row order; nothing when any
// row has a fault (`fouten` receives them).
QStringList regels(const Grid &flexprog, const QString &station, QStringList *fouten = nullptr);

struct Leesresultaat {
    int gelezen = 0;                 // races read
    int afgekeurd = 0;               // lines refused for their check code or their fields
    int overgeslagen = 0;            // other lines, and races beyond the last row
    QStringList afgekeurdeRegels;    // "regel <n>: <why>: <first characters>", every refused or skipped line
    QString bestandsfout;            // the whole file refused (its encoding), else empty
    // What the user is told; empty when every line was taken.
    QString samenvatting() const;
};
// Reads the file's races into `nieuw`, a new table: its heading row and one
// row per race read. A line whose check code or fields fail is not taken: it
// is counted, logged and listed. A file in UTF-8, or holding a NUL or a byte
// Windows-1252 leaves undefined, is refused whole.
Leesresultaat lees(Grid &nieuw, const QByteArray &bestand);

} // namespace qor::wvlu
