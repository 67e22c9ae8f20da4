#pragma once
// The menu commands the main window handles itself: printer choice, the PDF
// openers, the program folder, web pages, the desktop programs, the password,
// closing the program.

#include <QString>

namespace qor {

void registreercorecommandos();

// The PDF opener on one sub-folder of the program folder ("inkorven",
// "lichten", "output").
void pdfopenen(const QString &submap);

// Web addresses are settings ([Instellingen] "Website" and "NPO-website").
QString websiteadres();
QString npowebsiteadres();

// What the atomic-clock entry says about the system's time synchronisation,
// read from the output of `timedatectl status` ("System clock synchronized:",
// "NTP service:"): whether the clock was set from a time server and whether
// it is kept in step. `inOrde` only when both hold.
struct Tijdsynchronisatie {
    QString tekst;
    bool inOrde = false;
};
Tijdsynchronisatie tijdsynchronisatie(const QString &status);

} // namespace qor
