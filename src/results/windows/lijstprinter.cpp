#include "results/windows/lijstprinter.h"

#include "core/globals.h"
#include "core/windows/printerinstellen.h"
#include "results/resultrun.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"


namespace qor {

Paginaopzet paginaopzet(const QString &fontnaam, qint16 grootte, qint16 blok, qint16 kopregels, QString testregel,
                        bool printen)
{
    PagePrinter &p = printer();
    const double y = p.currentY();
    if (!printen)
        p.setCurrentY(0);
    Paginaopzet o;
    printerinstellen(fontnaam, grootte, PagePrinter::kPaperA4, o.links, o.boven, o.breedte, o.hoogte, o.perPagina, blok,
                     kopregels, testregel);
    if (!printen)
        p.setCurrentY(y);
    return o;
}

void paginasPrinten(const lijsten::Document &document, const Paginaopzet &opzet, bool nieuweEerst)
{
    PagePrinter &p = printer();
    for (int n = 0; n < document.size(); ++n) {
        // A sheet nothing was printed on yet (the page set-up started it,
        // or the page before was empty) takes the page: no blank sheets.
        if ((n > 0 || nieuweEerst) && p.pageHasOutput())
            p.newPage();
        double y = opzet.boven;
        for (const QString &regel : document.at(n)) {
            // A page longer than the paper goes on on the next sheet.
            if (y + opzet.hoogte > p.pageHeight() - opzet.boven / 2 && y > opzet.boven) {
                p.newPage();
                y = opzet.boven;
            }
            p.setCurrentX(opzet.links);
            p.setCurrentY(y);
            p.print(regel, false);
            y += opzet.hoogte;
        }
    }
}

bool lijstbestemming(QWidget *parent, const QString &document)
{
    return afdrukbestemming(parent, document.isEmpty() ? lijsttitel() : document);
}

bool lijstAfsluiten()
{
    const QString document = printer().documentName();
    return afdrukresultaat(printer().endDoc(), document);
}

} // namespace qor
