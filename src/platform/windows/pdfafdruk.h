#pragma once
// Printing a PDF document the program did not make (a clock vendor's arrival
// document) through the program's page printer: poppler's `pdftoppm` renders
// its pages, each of which is drawn on a sheet of its own, so the document
// goes wherever the program's prints go (printer or PDF file).

#include <QString>

namespace qor {

// False, with the reason in `fout`, when the document cannot be rendered or
// the print does not get out.
[[nodiscard]] bool pdfAfdrukken(const QString &pdf, QString *fout = nullptr);

} // namespace qor
