#pragma once
// The running classification on the club's web server: after every finished
// participant the arrivals window writes the classification of that moment
// as "klassering.txt" in the work folder and sends it by FTP (port 21) or
// SFTP (port 22) to the folder of the [FTP] settings, where members follow
// the race. The outcome shows in the arrivals window's caption only.

#include "core/klasseringhaak.h"
#include "exchange/overdracht.h"

#include <QString>

namespace qor {

class Grid;

namespace klassering {

// "klassering.txt" in the work folder's classification folder.
QString publicatiebestand();

// Writes the classification table `t` as "klassering.txt" and uploads it;
// every step and the end show through `p.caption`. A file that could not be
// written is not uploaded (an older one would be).
void publiceren(const Grid &t, const Klasseringpublicatie &p, const overdracht::Opties &opties = {});

} // namespace klassering
} // namespace qor
