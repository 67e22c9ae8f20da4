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

} // namespace qor
