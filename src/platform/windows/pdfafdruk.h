#pragma once
// Printing a PDF document the program did not make (a clock vendor's arrival
// document) through the program's page printer: poppler's `pdftoppm` renders
// its pages, each of which is drawn on a sheet of its own, on the printer
// chosen with "Printer kiezen". The document is a PDF file already, so no copy
// of it is written.

#include <QString>

namespace qor {

// False, with the reason and what to do in `fout`, when no printer is chosen
// or it is gone, the document cannot be rendered, or the printer refused it.
[[nodiscard]] bool pdfAfdrukken(const QString &pdf, QString *fout = nullptr);

} // namespace qor
