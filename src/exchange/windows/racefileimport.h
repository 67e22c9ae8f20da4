#pragma once
// Taking a basketing station's race file into the open race from a task
// window: the race and organisation values every read of the file needs,
// and the "Tipes vluchtservice" import of the basketing and arrivals windows
// (a D file at basketing, a W file at arrivals), read once for every
// organisation of the race that has a freight.

#include "exchange/racefilereader.h"

#include <QString>

class QWidget;

namespace qor {

// The reading position of the organisation of rank `rang` (1-based) among
// `aantal` read: 1, 2, ... and 99 for the last of several, 999 when there is
// only one.
int leespositie(int rang, int aantal);

// The read of `bestand` for organisation row `orgrij` of the race's
// organisation table, with the race's values and the program's settings.
racefile::LeesInvoer racebestandinvoer(int orgrij, const QString &bestand);

// The questions, messages and log viewer of a read started from a window.
racefile::LeesKoppeling racebestandkoppeling(QWidget *ouder);

// A race without a release time that took the file's in the read `u` (as the
// user confirmed): that time becomes the race's release, in the program's
// values and in the race's release table on disk, so that the results rank
// on it. False, after a message, when the table could not be saved.
[[nodiscard]] bool lostijdOvernemen(const racefile::LeesUitkomst &u);

// The folder a race's exchange files are kept under.
QString transmitmap();

// Asks for the file (task 1 basketing: D files, task 2 arrivals: W files),
// reads it for every organisation with a freight and returns the member
// number the file's name gives; empty when no file was read.
QString racebestandImporteren(QWidget *ouder, int taak);

} // namespace qor
