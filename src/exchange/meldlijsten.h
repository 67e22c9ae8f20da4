#pragma once
// The two published lists of the arrival reports, written from the ranked
// report table in every cycle of the mailbox reading: the report list (a
// column layout for a screen or web page, with a table of pigeons set and
// reported per basketing station) and a short list for small screens.
// Both are built as lines first; the station table of the window gets its
// counts on the way.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor {

class Grid;

namespace meldlijst {

struct Gegevens {
    QString organisatie;        // trimmed name of the current organisation
    QString wedvlucht;          // trimmed race name
    QDateTime losdatum;
    QString noord, oost;        // the release site's coordinates in the race programme
    QDateTime nu;               // "Laatste update"
    QDateTime ntStart, ntEinde; // the night neutralisation around the release day
    int welkeSnelheid = 1;      // 1 M/min, 2 M/sec, 3 Mm/sec
    double basisafstand = 0;
    int prijzen1op = 0;         // the organisation's prize ratio; 0 = none
    int n = 9999;               // "Aantal prijzen op meldlijst:"; 9999 = all
    // The place name of the club whose number is the station; empty when none.
    std::function<QString(const QString &station)> plaatsnaam;
};

// The report list. `gezet` (station, set, reported, %) gets its reported
// counts and percentages and a closing "Totaal" row.
QStringList meldlijst(const Grid &tabel, Grid &gezet, const Gegevens &g);
// The short list.
QStringList gsmlijst(const Grid &tabel, const Gegevens &g);

// Counts the reported pigeons of every data row (tally rows too) per
// station into `gezet`, appends stations that only reports name, sorts the
// stations and closes with the "Totaal" row.
void stationsTellen(const Grid &tabel, Grid &gezet);

// The speed cell as the lists write it: the value in the unit's pattern, or
// for a negative speed (minimum-speed rule) "T" and the clock time, six
// digits, at which the pigeon would have made the minimum speed.
QString snelheidstekst(double snelheid, const QString &constatage, const QString &afstand, const Gegevens &g);

// The short list's file name: "GSM" before ".txt" ("meldpost.txt" gives
// "meldpostGSM.txt"); a name without ".txt" gets "GSM" at its end.
QString gsmnaam(const QString &uploadnaam);

// Writes the lines with carriage return and line feed, through a temporary
// file; false with `fout` when it could not be written.
[[nodiscard]] bool schrijven(const QString &pad, const QStringList &regels, QString *fout);

} // namespace meldlijst
} // namespace qor
