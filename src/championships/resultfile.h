#pragma once
// Federation result files taken back in: the prize lines ("501" with "1" at
// position 9) of the race's U*.UDP files become prize records, so that a
// championship can be counted from a result computed elsewhere. Only lines
// whose check code holds are taken; the others are reported.

#include "results/prizefile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace qor::kampioen {

// How the points of a prize line are taken: as the file carries them, or
// recomputed from 1000 for the first prize down by equal steps to the last
// prize (a quarter of the pigeons, rounded up).
enum class Uteling { Overnemen = 1, Herberekenen = 2 };

struct Uinlezing {
    QList<PrRecord> prijzen;   // in the order of the files and their lines
    QStringList afgekeurd;     // "file, line n": a check code that does not hold
    // "file, line n: field": a number beyond what its field holds; such a
    // line is not taken (a heading line: the file is not taken)
    QStringList buitenBereik;
    QStringList onleesbaar;    // files that could not be read
    int bestanden = 0;         // U*.UDP files found
    QString laatste;           // the last file read
};

// Reads every U*.UDP file of `map` (by name) for the organisation code `org`.
Uinlezing uBestandenLezen(const QString &map, const QString &org, Uteling teling);

struct Uovername {
    enum Soort { Geschreven, NietVervangen, Mislukt } soort = Geschreven;
    QString bestand;   // the prize file the championships and performances read
    QString eigen;     // where the club's own result is kept (empty: there was none)
    QString fout;      // Mislukt: why
};
// Makes the prize records of the U-files the race's prize file. A prize file
// that is there already is replaced only when `vervangen` (asked with the
// file's name and where the club's own result will be kept) says yes; the
// first time, that file is the club's own result and is kept as
// eigenPrijzenbestand() first (a copy kept before stays as it is).
[[nodiscard]] Uovername uPrijzenOvernemen(const QString &uitslagnaam, const QString &org, const QList<PrRecord> &prijzen,
                                          const std::function<bool(const QString &bestand, const QString &eigen)> &vervangen);

} // namespace qor::kampioen
