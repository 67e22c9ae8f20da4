#pragma once
// What kind of exchange file a ".UDP" file in a folder is. The program's
// own folders ("transmit" above all) hold race files beside the federation
// result file the results run copies there, member files, loft-ring files
// and race-programme files, all named "*.UDP". The windows that read a race
// file offer only race files, so that no other kind is read as a damaged
// race file. The kind is told from the record codes of the first lines.

#include <QString>
#include <QStringList>

namespace qor::racefile {

enum class Bestandsoort {
    Wedvlucht,   // a race file, or a file no other kind claims: the reader judges it
    Uitslag,     // the federation result file ("501" prize lines, "702C0201", "903")
    Leden,       // the federation's member file ("106" lines)
    Hokringen,   // the loft-ring file ("407"/"807" lines without a race header)
    Programma,   // the race-programme file ("00005" lines of 208 characters)
};

Bestandsoort bestandsoort(const QString &pad);

// The race files of `map`: the names of its "*.UDP" files (any case) that
// are no other kind of exchange file, in name order.
QStringList racebestanden(const QString &map);

} // namespace qor::racefile
