#include "core/windows/printerinstellen.h"

#include "core/globals.h"
#include "core/pagesetup.h"
#include "core/settingstable.h"
#include "platform/windows/pageprinter.h"

namespace qor {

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
    if (p.currentY() > 0)
        p.newPage();
    p.setFontName(fontnaam);
    p.setFontSize(fontgrootte);
    p.setPaperSize(papiersoort);
    p.setFontBold(globals().Bold);
    p.setOrientation(PagePrinter::Portrait);
    if (p.orientation() == 0)
        p.setPaperSize(PagePrinter::kPaperUser);

    const Paginamaten maten = meetpagina(p, testregel, blokgrootte, kopregels);
    if (maten.orientatie >= 1)
        p.setOrientation(maten.orientatie);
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
