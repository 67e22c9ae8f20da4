#include "core/windows/printerinstellen.h"

#include "core/globals.h"
#include "core/pagesetup.h"
#include "core/settingstable.h"
#include "platform/windows/pageprinter.h"

#include <algorithm>
#include <cmath>

namespace qor {

namespace {
// The smallest size a list is set in to fit its paper; a line wider still is
// made to fit by the page printer.
constexpr double kKleinsteGrootte = 5.0;
} // namespace

Paginamaten meetpagina(const PagePrinter &p, const QString &proefregel, qint16 blokgrootte, qint16 kopregels)
{
    Paginameting meting;
    meting.orientatie = p.orientation();
    meting.paginabreedte = p.pageWidth();
    meting.paginahoogte = p.pageHeight();
    meting.tekstbreedte = p.textWidth(proefregel);
    meting.teksthoogte = p.textHeight(proefregel);
    return berekenpagina(meting, blokgrootte, kopregels);
}

void printerinstellen(const QString &fontnaam, qint16 fontgrootte, qint16 papiersoort, double &linkermarge,
                      double &bovenmarge, double &tekstbreedte, double &regelhoogte, double &regelsperpagina,
                      qint16 blokgrootte, qint16 kopregels, QString &testregel)
{
    if (testregel.isEmpty())
        testregel = QString(73, QLatin1Char('*'));

    PagePrinter &p = printer();
    // A list that set up its page after starting a new one (or the other
    // way round) is already on a fresh sheet: a second new page would come
    // out blank. A position at the top (a measure only) starts none.
    if (p.currentY() > 0 && p.pageHasOutput())
        p.newPage();
    p.setFontName(fontnaam);
    p.setFontSize(fontgrootte);
    p.setPaperSize(papiersoort);
    p.setFontBold(globals().Bold);
    p.setOrientation(PagePrinter::Portrait);
    if (p.orientation() == 0)
        p.setPaperSize(PagePrinter::kPaperUser);

    Paginamaten maten = meetpagina(p, testregel, blokgrootte, kopregels);
    if (maten.orientatie >= 1)
        p.setOrientation(maten.orientatie);
    // A sample line wider than even the turned paper (less what a printer
    // cannot print on) prints at the size at which it fits: a list's last
    // columns are never cut off. The lines per page follow the smaller size.
    const double ruimte = p.pageWidth() - 2 * PagePrinter::kRand;
    if (maten.orientatie == PagePrinter::Landscape && maten.tekstbreedte > ruimte && ruimte > 0) {
        double grootte = std::floor(2 * p.fontSize() * ruimte / maten.tekstbreedte) / 2;
        for (; grootte >= kKleinsteGrootte; grootte -= 0.5) {
            p.setFontSize(grootte);
            if (p.textWidth(testregel) <= ruimte)
                break;
        }
        p.setFontSize(std::max(grootte, kKleinsteGrootte));
        const int orientatie = p.orientation();
        maten = meetpagina(p, testregel, blokgrootte, kopregels);
        maten.orientatie = orientatie;
        p.setOrientation(orientatie);
    }
    linkermarge = maten.linkermarge;
    bovenmarge = maten.bovenmarge;
    tekstbreedte = maten.tekstbreedte;
    regelhoogte = maten.regelhoogte;
    regelsperpagina = maten.regelsperpagina;
}

void printerkeuzeKoppelen()
{
    const Instelling *keuze = instelling(QStringLiteral("Printer"));
    if (!keuze)
        return;
    printer().printerOvernemen(instellingRuw(*keuze));
    printer().setPrinterkeuzeBewaarder([keuze](const QString &naam) { return instellingSchrijven(*keuze, naam); });
}

} // namespace qor
