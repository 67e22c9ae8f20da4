/*
 * Places the lines of the results lists on the shared page printer. instellen() has to run first:
 * it fills the margins and the line height that the other methods use, which are 0 until then.
 * kop() prints at the top margin; regel(), leeg() and gecentreerd() first go down one line height
 * from the printer's current position.
 */
#include "results/windows/listprinter.h"

#include "core/globals.h"
#include "core/windows/printerinstellen.h"
#include "platform/windows/pageprinter.h"

namespace qor {

int Paginaprinter::instellen(const QString &testregel, int blokgrootte, int kopregels, int grootte)
{
    const Globals &g = globals();
    double breedte = 0, perPagina = 0;
    QString regel = testregel;
    // A grootte of 0 or less takes the font size of the options.
    printerinstellen(g.fontnaam, qint16(grootte > 0 ? grootte : g.Lettersize), PagePrinter::kPaperA4, m_links, m_boven, breedte, m_hoogte, perPagina,
                     qint16(blokgrootte), qint16(kopregels), regel);
    return int(perPagina);
}

void Paginaprinter::kop(const QString &regel)
{
    PagePrinter &p = printer();
    p.setCurrentY(m_boven);
    p.setCurrentX(m_links);
    p.print(regel, false);
}

void Paginaprinter::regel(const QString &regel)
{
    PagePrinter &p = printer();
    p.setCurrentY(p.currentY() + m_hoogte);
    p.setCurrentX(m_links);
    p.print(regel, false);
}

void Paginaprinter::leeg()
{
    PagePrinter &p = printer();
    p.setCurrentY(p.currentY() + m_hoogte);
}

void Paginaprinter::gecentreerd(const QString &regel)
{
    PagePrinter &p = printer();
    p.setCurrentY(p.currentY() + m_hoogte);
    p.setCurrentX((p.pageWidth() - p.textWidth(regel)) / 2);
    p.print(regel, false);
}

void Paginaprinter::nieuwePagina()
{
    PagePrinter &p = printer();
    // The page set-up may have started the new sheet already.
    if (p.pageHasOutput())
        p.newPage();
    // Set even when the sheet was still blank, so the next output starts from the top margin
    // either way.
    p.setCurrentY(m_boven);
}

int Paginaprinter::pagina() const
{
    return printer().page();
}

void Paginaprinter::lettertype(double grootte, bool vet)
{
    printer().setFontSize(grootte);
    printer().setFontBold(vet);
}

void Paginaprinter::standaard()
{
    // Falls back to 8 points when the options hold no usable size.
    printer().setFontSize(globals().Lettersize > 0 ? globals().Lettersize : 8);
    printer().setFontBold(false);
}

} // namespace qor
