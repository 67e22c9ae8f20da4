/*
 * Gathers the current race from the program's globals, the race data and the shared stores into
 * one input record, has the race file written from it, and prints the cover letter. The window's
 * dialogs, message boxes, status text and progress bar are passed in as callbacks, so the writing
 * code itself needs no window. Control runs from the input record through the writer to the
 * messages, then the clipboard, and last the printer. A failed print leaves the result of the
 * written file unchanged.
 */
#include "exchange/windows/udpexport.h"

#include "core/globals.h"
#include "core/shared.h"
#include "exchange/eigenbestanden.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QProgressBar>

namespace qor {

namespace {

constexpr int kMailtaak = 11;

racefile::Invoer invoer(const UdpExportKeuze &keuze)
{
    const Globals &g = globals();
    const RaceData &race = racedata();
    racefile::Invoer in;
    in.wedvlucht = g.wedvlucht;
    in.wedvluchtcode = g.wedvluchtcode;
    in.losdatum = g.losdatum;
    in.losdag = g.losdag;
    in.npoLoscode = g.npo_loscode;
    in.breedte = g.programmabreedte;
    in.lengte = g.programmalengte;
    const Grid &programma = shared().flexprog;
    // Row 0 of the programme is its heading, so row 0 or a row outside the grid gives race number
    // 1. With 12 rows, programmarij 11 is still read, and 12 falls back to 1.
    in.vluchtnr = g.programmarij > 0 && g.programmarij < programma.rows()
                      ? int(values::ValInt(programma.textMatrix(g.programmarij, 0)))
                      : 1;
    in.inkorflokaal = g.inkorflokaal;
    in.zezaridov = keuze.zezaridov;
    // Table rows count from 1 but the list fills from 0: row 3 becomes element 2.
    for (int r = 1; r <= race.aantalorganisatierijen() && r <= MaxOrganisaties; ++r) {
        racefile::Organisatie o;
        o.naam = race.werk.textMatrix(r, werkkolom::Organisatie);
        o.niveau = race.werk.textMatrix(r, werkkolom::NiveauEC);
        o.poulenamen = race.pooltabel[size_t(r)].poulenaam;
        in.organisaties.append(o);
    }
    in.organisatierij = race.organisatierij();
    in.map = keuze.map;
    in.avg = keuze.avg;
    in.leeftijd = keuze.leeftijd;
    in.mail = keuze.mail;
    in.nu = Clock::currentDateTime();
    return in;
}

} // namespace

racefile::Uitkomst udpbestandmaken(QWidget *parent, const UdpExportKeuze &keuze, QProgressBar *balk,
                                   const std::function<void(const QString &)> &status)
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    racefile::Koppeling k;
    k.vraag = [parent](const QString &tekst, const QString &titel, QString &antwoord) {
        return dialogs().input(parent, tekst, titel, antwoord);
    };
    k.melding = [](const QString &tekst) { msgbox(tekst, MsgIcon::None); };
    k.status = status;
    k.voortgang = [balk](int waarde) {
        if (balk)
            balk->setValue(waarde);
    };
    SharedObjects &s = shared();
    racefile::Bron bron{s.vspoule, s.duif, s.klok, s.lid, s.hok};
    const racefile::Invoer in = invoer(keuze);
    racefile::Uitkomst u = keuze.selectie ? racefile::udpmakenselectie(bron, in, k) : racefile::udpmaken(bron, in, k);
    // Copied before the outcome is looked at, so the global takes the code from an unsuccessful
    // selection export too.
    if (keuze.selectie)
        g.wedvluchtcode = u.wedvluchtcode;
    // Only Mislukt gets a message here; any other outcome without a file returns silently below.
    if (u.soort == racefile::Uitkomst::Mislukt) {
        msgbox(u.fout, MsgIcon::Critical, QStringLiteral("UDP-bestand maken"));
        return u;
    }
    if (!u.gelukt())
        return u;
    if (!u.apartGezet.isEmpty())
        msgbox(eigenbestand::apartTekst(u.pad, u.apartGezet), MsgIcon::Information,
               QStringLiteral("UDP-bestand maken"));

    // The document name is handed over for the PDF printer and the mail.
    const QString document = racefile::briefdocumentnaam(u);
    if (QClipboard *cb = QGuiApplication::clipboard()) {
        cb->clear();
        cb->setText(document);
    }
    // The running task decides this, not keuze.mail: in task 11 the figures travel as the mail
    // text instead of on paper.
    if (g.taak != kMailtaak)
        (void)aanbiedingsbriefprinten(parent, u);   // names a failed print; the race file stands
    if (status)
        status(u.slotstatus);
    return u;
}

bool aanbiedingsbriefprinten(QWidget *parent, const racefile::Uitkomst &uitkomst)
{
    const QString document = racefile::briefdocumentnaam(uitkomst);
    // Without a destination nothing is sent to the printer, and the caller gets false.
    if (!afdrukbestemming(parent, document))
        return false;
    PagePrinter &p = printer();
    p.setFontName(installedFamily(QStringLiteral("Courier New")));
    p.setFontSize(10);
    p.setFontBold(false);
    for (const QString &regel : racefile::aanbiedingsbrief(uitkomst))
        p.print(regel);
    return afdrukresultaat(p.endDoc(), document);
}

} // namespace qor
