/*
 * Gathers the data of the current race into a kostenoverzicht::Invoer, has
 * kostenoverzicht::opmaken() turn it into pages of text lines, and prints those as one document.
 * The race comes from globals() and racedata(), the sheets from the shared vspoule store and the
 * payments from the season ledger. Reading comes first and the printer last, so an unreadable
 * ledger or a refused destination ends the work before anything is printed.
 */
#include "basketing/windows/kostenoverzichtprinter.h"

#include "basketing/kostenoverzicht.h"
#include "basketing/uitbetalen.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/windows/printerinstellen.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>

namespace qor {

namespace {

void instellen(PagePrinter &p)
{
    const Globals &g = globals();
    // Without a chosen font name or a positive size the print falls back to Courier New at 8
    // points.
    p.setFontName(installedFamily(g.fontnaam.isEmpty() ? QStringLiteral("Courier New") : g.fontnaam));
    p.setFontSize(g.Lettersize > 0 ? g.Lettersize : 8);
    p.setFontBold(g.Bold);
    p.setPaperSize(PagePrinter::kPaperA4);
    p.setOrientation(PagePrinter::Portrait);
}

// Every page from the top margin, one line height per line.
void afdrukken(PagePrinter &p, const QList<QStringList> &paginas, const Paginamaten &m)
{
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        // The first page is already there when printing starts, so a new one is asked for only
        // between pages; three pages take two calls.
        if (i > 0)
            p.newPage();
        double y = m.bovenmarge;
        for (const QString &regel : paginas.at(i)) {
            // An empty line prints nothing but still moves y down, which keeps the blank space in
            // the layout.
            if (!regel.isEmpty()) {
                p.setCurrentX(m.linkermarge);
                p.setCurrentY(y);
                p.print(regel);
            }
            y += m.regelhoogte;
        }
    }
}

} // namespace

QString kostenoverzichtpad()
{
    // The race code is read at each call: code "X01" gives a name ending in
    // "DX01-KOSTENOVERZICHT.pdf".
    return paths::join(globals().programmapad,
                       QStringLiteral("\\Inkorven\\D") + globals().wedvluchtcode + QStringLiteral("-KOSTENOVERZICHT.pdf"));
}

void kostenoverzichtMaken()
{
    const Globals &g = globals();
    const RaceData &race = racedata();
    kostenoverzicht::Invoer in;
    in.nu = Clock::currentDateTime();
    in.wedvluchtcode = g.wedvluchtcode;
    in.wedvluchtnaam = g.wedvlucht.trimmed();
    in.losdatum = g.losdatum;
    // Rows count from 1, and the same r indexes pooltabel, hence the second limit of
    // MaxOrganisaties.
    for (int r = 1; r <= race.aantalorganisatierijen() && r <= MaxOrganisaties; ++r)
        in.organisaties.append({race.werk.textMatrix(r, werkkolom::Organisatie),
                                values::ValInt(race.werk.textMatrix(r, werkkolom::NiveauEC)), race.pooltabel[size_t(r)]});
    in.bladen = kostenoverzicht::leesBladen(shared().vspoule);
    Grid ledger;
    // Going on without the ledger would show the centres as if nothing had been paid out, so the
    // overview is given up here.
    if (!uitbetalen::laden(ledger)) {
        msgbox(QStringLiteral("Het bestand met het prijzengeld is beschadigd en kan niet worden gelezen:\n")
                   + uitbetalen::bestand() + QStringLiteral("\n\nHet kostenoverzicht wordt niet gemaakt."),
               MsgIcon::Critical, QStringLiteral("Kostenoverzicht"));
        return;
    }
    // The stamp of race code and release date picks this race's payments out of the ledger of the
    // whole season.
    in.uitbetaald = kostenoverzicht::uitbetaaldBij(ledger, uitbetalen::stempel(g.wedvluchtcode, g.losdatum));
    const kostenoverzicht::Uitkomst u = kostenoverzicht::opmaken(in);

    // One document, written once: the PDF in "Inkorven" and the chosen
    // printer. The path goes on the clipboard and is the document's own
    // title; no window's title carries it.
    const QString pad = kostenoverzichtpad();
    // This happens before the destination is asked, so the path is on the clipboard even when the
    // user then cancels.
    if (QClipboard *cb = QGuiApplication::clipboard()) {
        cb->clear();
        cb->setText(QDir::toNativeSeparators(pad));
    }
    const QString document = QFileInfo(pad).fileName();
    if (!afdrukbestemming(QApplication::activeWindow(), document, QFileInfo(pad).absolutePath()))
        return;
    PagePrinter &p = printer();
    p.setTitel(QDir::toNativeSeparators(pad));
    instellen(p);
    // Measured after instellen(), since the line height and margins depend on the font; the sample
    // is a line of 124 characters.
    const Paginamaten maten = meetpagina(p, QString(124, QLatin1Char('*')), 10, 4);
    afdrukken(p, u.paginas, maten);
    afdrukresultaat(p.endDoc(), document);
}

} // namespace qor
