#pragma once
// The arithmetic of the shared page set-up of every printed list: from what
// the printer measured (page size, the printed size of a sample line) to the
// orientation, margins, line height and lines per page that the list printers
// place their lines with. All sizes are twips. The printer side is
// printerinstellen (core/windows/printerinstellen.h).

#include <QtGlobal>

namespace qor {

// What the printer reports after font, paper and portrait orientation are set.
struct Paginameting {
    int orientatie = 1;        // 0: the printer cannot tell; 1 portrait
    double paginabreedte = 0;  // page width and height in portrait
    double paginahoogte = 0;
    double tekstbreedte = 0;   // printed width and height of the sample line
    double teksthoogte = 0;
};

struct Paginamaten {
    int orientatie = 1;        // 0 unknown (unchanged), 1 portrait, 2 landscape
    double linkermarge = 0;
    double bovenmarge = 0;
    double tekstbreedte = 0;
    double regelhoogte = 0;
    double regelsperpagina = 0;
};

// Landscape when the sample line is wider than the portrait page; the margins;
// lines per page rounded (halves to even) to tens, or to whole blocks of
// `blokgrootte` lines with one separator line each (`blokgrootte` 2 or more);
// the line height that spreads them over the page less 800 twips; then the
// limits: at least 30 lines, a line height above 150 (else 175), a top margin
// above 200, a left margin from 100 to 2000.
Paginamaten berekenpagina(const Paginameting &meting, qint16 blokgrootte, qint16 kopregels);

} // namespace qor
