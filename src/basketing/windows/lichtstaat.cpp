/*
 * Builds a participant's arrival statement from the stores and sets it on paper and in a PDF.
 * lichtstaatgegevens() collects the race, member and centre data, lichtstaatVanLid() adds the
 * clocks and pigeons and has the text lines made, and printlichtstaatvenster() prints them with
 * lichtstaatopzet() and lichtstaatplaatsen(). The race name travels through globals(), so it must
 * be set before the data is collected.
 */
#include "basketing/windows/lichtstaat.h"

#include "basketing/arrivalcycle.h"
#include "basketing/arrivals.h"
#include "basketing/clocks.h"
#include "basketing/arrivalstatement.h"
#include "core/globals.h"
#include "core/kix.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "core/windows/printerinstellen.h"
#include "platform/clock.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/distance.h"
#include "race_setup/racedata.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace qor {

namespace {

// Monospace, so that the columns stand under each other on paper and in the PDF.
const QString statementFont = QStringLiteral("Courier New");

} // namespace

Lichtstaatpagina lichtstaatopzet(PagePrinter &p, qint16 grootte)
{
    p.setFontName(statementFont);
    p.setFontSize(grootte);
    p.setFontBold(globals().Bold);
    p.setPaperSize(PagePrinter::kPaperA4);
    p.setOrientation(PagePrinter::Portrait);
    const QString voorbeeld(124, QLatin1Char('*'));
    // The font is set before measuring because the margins and line height follow from it.
    const Paginamaten maten = meetpagina(p, voorbeeld, 10, 4);
    // An orientation found by the measurement replaces Portrait; the page height is read after
    // that, so it belongs to the final orientation.
    if (maten.orientatie >= 1)
        p.setOrientation(maten.orientatie);
    return {maten.linkermarge, maten.bovenmarge, maten.regelhoogte, double(p.pageHeight())};
}

void lichtstaatplaatsen(PagePrinter &p, const Lichtstaatpagina &m, const QList<Staatregel> &regels,
                        const QList<Staatregel> &vervolg)
{
    const double lh = m.regelhoogte;
    // Starts one line above the margin because zet() moves down before it prints; an ordinary
    // first line then lands exactly on the margin.
    double y = m.bovenmarge - lh;
    auto zet = [&](const Staatregel &r) {
        y += r.witregel ? 2 * lh : lh;
        p.setCurrentX(m.links);
        p.setCurrentY(y);
        p.print(r.tekst, false);
    };
    for (const Staatregel &r : regels) {
        // y is still the position of the last printed line. With a line height of 10 and a page
        // height of 800, y = 730 stays on the page and y = 731 starts a new one.
        if (r.paginatoets && y + 7 * lh > m.hoogte) {
            p.newPage();
            y = m.bovenmarge - lh;
            // The continuation header goes first, then the line that caused the page break.
            for (const Staatregel &v : vervolg)
                zet(v);
        }
        zet(r);
    }
}

Lichtstaatgegevens lichtstaatgegevens(const QString &lidnr, const QString &centrum)
{
    Globals &g = globals();
    SharedObjects &s = shared();
    Lichtstaatgegevens d;
    d.nu = Clock::currentDateTime();
    d.wedvluchtnaam = g.wedvluchtnaam;
    d.losdatum = g.losdatum;
    d.overnachtingen = g.overnachtingen;
    d.welkeSnelheid = g.Welke_snelheid;
    d.lidnr = lidnr.trimmed();
    d.centrum = centrum;
    if (s.lid.isOpen()) {
        // seek() searches the index in use, so the index is set first; a result of 0 means found.
        // For an unknown member the name stays empty.
        s.lid.setIndex(QStringLiteral("NPO-lidnr"));
        if (s.lid.seek(d.lidnr) == 0)
            d.naam = naamopuitslag(s.lid).trimmed();
    }
    double afstand = 0;
    LidPositie positie;
    // One call fills both the distance and the loft position that the statement shows.
    vl_afstand(d.lidnr, afstand, &positie);
    d.afstand = afstand;
    d.lidbreedte = positie.lidbreedte;
    d.lidlengte = positie.lidlengte;
    if (s.ver.isOpen()) {
        s.ver.setIndex(QStringLiteral("Vernr"));
        // centrumGevonden tells a centre missing from the club store apart from one with empty
        // name fields.
        if (s.ver.seek(d.centrum.trimmed()) == 0) {
            d.centrumGevonden = true;
            d.clubnaam = s.ver.text(QStringLiteral("Naam-vereniging"));
            d.plaats = s.ver.text(QStringLiteral("Plaatsnaam"));
        }
    }
    return d;
}

Lichtstaatinhoud lichtstaatVanLid(const Lichtstaatlid &lid)
{
    Globals &g = globals();
    SharedObjects &s = shared();
    // What the member signs is what the stores hold: a value on screen that
    // was refused or never confirmed is no arrival of his.
    const Lichtstaatgegevens d = lichtstaatgegevens(lid.lidnr, lid.centrum);
    Grid duiven, klokken;
    // The tables get their layout first and are filled only from open stores; with a closed store
    // the statement is made without those rows.
    LichtDuivenTabel(duiven);
    KlokkenTabel(klokken);
    if (s.klok.isOpen())
        klokkenLaden(klokken, s.klok, d.lidnr);
    if (s.duif.isOpen())
        lichtduivenLaden(duiven, s.duif, d.lidnr, lid.ladies, g.Welke_snelheid);
    // Row 0 is the header, so sorting makes sense from two pigeons on. A column outside the table,
    // such as -1, leaves the loaded order.
    if (lid.sorteerkolom >= 0 && lid.sorteerkolom < duiven.cols() && duiven.rows() > 2)
        duiven.sort(lid.sorteerkolom, lid.aflopend ? SortOrder::Descending : SortOrder::Ascending);
    return {d, lichtstaatregels(d, duiven, klokken, s.vspoule, s.duif, racedata())};
}

// With neither a path nor copies asked for there is nothing to do, and that counts as success.
// Cancelling the destination gives false.
bool printlichtstaatvenster(int akopie, const QString &waar, const Lichtstaatlid &lid)
{
    Globals &g = globals();
    // Must come before lichtstaatVanLid(), which reads the race name from this global.
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    const Lichtstaatinhoud staat = lichtstaatVanLid(lid);
    const Lichtstaatgegevens &d = staat.gegevens;
    const QList<Staatregel> &regels = staat.regels;
    const QList<Staatregel> vervolg = lichtstaatvervolg(d);

    // One document: the statement's PDF in "Lichten" and, when a printer is
    // chosen, its paper copies; a print that does not get out says so.
    if (waar.isEmpty() && akopie <= 0)
        return true;
    const QString document = waar.isEmpty() ? lichtstaatnaam(g.wedvluchtcode, d.lidnr) : QFileInfo(waar).fileName();
    if (!afdrukbestemming(QApplication::activeWindow(), document,
                          waar.isEmpty() ? QString() : QFileInfo(waar).absolutePath()))
        return false;
    PagePrinter &p = printer();
    p.setCopies(std::max(0, akopie));   // the copies asked for on paper, none for 0
    // The set-up is an argument of the call, so font, paper and measures are ready before the
    // first line is placed.
    lichtstaatplaatsen(p, lichtstaatopzet(p, 8), regels, vervolg);
    return afdrukresultaat(p.endDoc(), document);
}

} // namespace qor
