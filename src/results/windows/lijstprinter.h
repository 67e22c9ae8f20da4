#pragma once
// The printed side of the results run's lists: the page set-up of a list
// and the printing of its pages (results/lijstdocument.h) on the program's
// page printer.

#include "results/lijstdocument.h"

class QWidget;

namespace qor {

struct Paginaopzet {
    double links = 0, boven = 0, breedte = 0, hoogte = 0, perPagina = 0;
};

// printerinstellen for a list in `fontnaam` at `grootte` points on A4 with
// `blok` lines per block and `kopregels` heading lines above the sample line.
// Without `printen` only the measures are taken: nothing already on the page
// printer moves to a new page.
Paginaopzet paginaopzet(const QString &fontnaam, qint16 grootte, qint16 blok, qint16 kopregels, QString testregel,
                        bool printen);

// Prints the pages, each from the top margin at the left margin one line
// height apart; a new page before every page but the first (and before the
// first too with `nieuweEerst`).
void paginasPrinten(const lijsten::Document &document, const Paginaopzet &opzet, bool nieuweEerst = false);

// Names a list of the results: its PDF in the program's "output" folder,
// beside the list's text file, and the printer chosen with "Printer kiezen"
// when there is one; no dialog is shown. The document is `document`, or the
// title the run set last (lijsttitel). False: print nothing.
bool lijstbestemming(QWidget *parent, const QString &document = QString());
// Ends the print job and reports a failure; false when it failed.
bool lijstAfsluiten();

} // namespace qor
