#pragma once
// Writing the race exchange file of the current race from a window: gathers
// the race, the organisation table and the stores, asks the race code and
// the station through the dialog service, moves the caller's progress bar,
// prints the cover letter and tells the user when anything failed.

#include "exchange/racefile.h"

#include <QString>

#include <functional>

class QProgressBar;
class QWidget;

namespace qor {

struct UdpExportKeuze {
    QString map;                 // folder the file goes into
    bool selectie = false;       // the current organisation only (or an age class)
    bool avg = false;            // "UDP volgens AVG-regelgeving"
    racefile::Leeftijd leeftijd = racefile::Leeftijd::AlleDuiven;
    bool mail = false;           // for the race-file mail: the mail body, no cover letter
    bool zezaridov = false;      // the file goes to the Zezaridov service
};

// `udpmaken` or `udpmakenselectie` on the current race. The status texts go
// to `status`, the progress to `balk` (range 0..250). After a written file
// the cover letter is printed (not for the race-file mail task); a failure
// is shown in a message and returned.
[[nodiscard]] racefile::Uitkomst udpbestandmaken(QWidget *parent, const UdpExportKeuze &keuze, QProgressBar *balk,
                                                 const std::function<void(const QString &)> &status);

// Prints the cover letter of a written file on the printer or PDF file
// chosen in the program. False when it did not get out (the user was told).
[[nodiscard]] bool aanbiedingsbriefprinten(QWidget *parent, const racefile::Uitkomst &uitkomst);

} // namespace qor
