#pragma once
// The page set-up every printed list starts with: a new page when something
// is already printed, font, size, paper and boldness (the setting Bold), and
// portrait or landscape so that the sample line fits. It gives the margins,
// the printed width of the sample line, the line height and the lines per
// page that the caller places its lines with (twips on printer()).

#include "core/pagesetup.h"

#include <QString>

namespace qor {

class PagePrinter;

// The page measures of `p` as it is set up now (paper, orientation, font)
// for lines like `proefregel`.
Paginamaten meetpagina(const PagePrinter &p, const QString &proefregel, qint16 blokgrootte, qint16 kopregels);

// `testregel` is the caller's typical line; an empty one becomes 73 "*" and
// the caller sees that text afterwards. `blokgrootte` groups the lines in
// blocks with a separator line after each (below 2: no blocks); `kopregels`
// heading lines stand above the lines on every page. `papiersoort` 0 keeps the
// printer's paper. Printer trouble is not reported: the outputs keep what
// could be computed, within the limits of the page set-up.
void printerinstellen(const QString &fontnaam, qint16 fontgrootte, qint16 papiersoort, double &linkermarge,
                      double &bovenmarge, double &tekstbreedte, double &regelhoogte, double &regelsperpagina,
                      qint16 blokgrootte, qint16 kopregels, QString &testregel);

// The printer chosen with "Printer kiezen" is kept in the settings
// ([Instellingen] "Printer") until the user changes it: this takes the kept
// choice into the page printer and has every later choice written there.
void printerkeuzeKoppelen();

} // namespace qor
