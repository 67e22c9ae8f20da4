#include "results/windows/lijstprinter.h"

#include "core/globals.h"
#include "core/windows/printerinstellen.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"

#include <QDir>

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
        if (n > 0 || nieuweEerst)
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
    const QString naam = document.isEmpty() ? applicationTitle() : document;
    PagePrinter &p = printer();
    if (!p.outputChosen()) {
        const QString map = paths::join(globals().programmapad, QStringLiteral("\\output"));
        if (!QDir().mkpath(map))
            return afdrukbestemming(parent, naam);
        // The document name as a file name, as the page printer makes it.
        QString bestand = naam.trimmed();
        for (QChar &c : bestand)
            if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
                c = QLatin1Char('_');
        if (!bestand.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            bestand += QStringLiteral(".pdf");
        p.setOutputPdf(QDir(map).filePath(bestand));
    }
    p.setDocumentName(naam);
    return true;
}

void lijstAfsluiten()
{
    afdrukresultaat(printer().endDoc(), printer().documentName());
}

} // namespace qor
