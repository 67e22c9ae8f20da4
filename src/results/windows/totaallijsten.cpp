/*
 * Makes four kinds of list of a race (baskets, clocks, totals, changes after claims) as text
 * documents, writes them to the run's file and prints them when asked. The usual path is to read
 * the data, lay it out as a document, write that, ask for a print destination, print the pages and
 * close the print job. A list that wrote nothing returns the reason as text and an empty string
 * means success. The registered callbacks pass that text on in `ctx.leeg`. Fonts and the release
 * time come from the shared globals, organisations and pool systems from the race data.
 */
#include "results/windows/totaallijsten.h"

#include "core/globals.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "results/claims.h"
#include "results/klokstaat.h"
#include "results/korflijst.h"
#include "results/totaalstaat.h"
#include "results/windows/lijstprinter.h"
#include "results/windows/uitslag.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace qor {

namespace {

// The heading of a list of the organisation (the current one by default).
lijsten::Kop lijstkop(const QString &wedvluchtnaam, int rij = -1)
{
    // With `rij` left at -1 the race data choose the organisation. The release time is read from
    // the globals at this moment, while the race name is the caller's.
    return {racedata().organisatie(rij).trimmed(), wedvluchtnaam, globals().losdatum};
}

} // namespace

QString printmandenlijst(QWidget *parent, QIODevice *bestand, bool printen, const QString &wedvluchtnaam,
                         const QString &document)
{
    // The birds are read before the basket is asked, so that nobody has to answer a question for a
    // list that cannot be made.
    const QList<mandenlijst::Duif> duiven = mandenlijst::lezen();
    if (duiven.isEmpty()) {
        // Asked for by itself, the list says why there is none.
        if (!document.isEmpty())
            msgbox(QStringLiteral("Er zijn geen ingekorfde duiven: er is geen mandenlijst afgedrukt."),
                   MsgIcon::Information, QStringLiteral("Mandenlijst printen"));
        return QStringLiteral("er zijn geen ingekorfde duiven");
    }
    // `opzet` keeps its default values when nothing is printed. That is harmless because the only
    // use of it below stands behind the same `printen`.
    const Globals &g = globals();
    Paginaopzet opzet;
    if (printen)
        opzet = paginaopzet(g.fontnaam, 10, 5, 7, QString(71, QLatin1Char('*')), true);
    // The dialog changes this text in place. After a cancel it is emptied, so that the preset
    // 9999, all baskets, does not count as the user's answer.
    QString antwoord = QStringLiteral("9999");
    if (!dialogs().input(parent, QStringLiteral("Enter het mandnummer,(9999 = alle manden printen"),
                         QStringLiteral("Mandenlijst printen"), antwoord))
        antwoord.clear();
    const int mand = int(values::CLng(values::Val(antwoord)));
    const lijsten::Kop kop = lijstkop(wedvluchtnaam);
    // The layout is made twice: here with false for the text file, and with true further down for
    // the pages. This first one also decides whether the chosen basket has anything to show.
    const lijsten::Document tekst = mandenlijst::opmaken(kop, duiven, mand, false);
    if (tekst.isEmpty()) {
        msgbox(mandenlijst::geenGegevens(mand));
        return mandenlijst::geenGegevens(mand);
    }
    // The file is optional here, unlike in the other lists of this source, so a list can be
    // printed without one being written.
    if (bestand)
        lijsten::schrijven(*bestand, tekst);
    // What it wrote is the print's line (said by the page printer's outcome).
    if (printen && lijstbestemming(parent, document)) {
        paginasPrinten(mandenlijst::opmaken(kop, duiven, mand, true), opzet);
        (void)lijstAfsluiten();
    }
    return {};
}

QString klokkenstaat(QWidget *parent, QIODevice &bestand, bool printen, const QString &wedvluchtnaam)
{
    const Globals &g = globals();
    const Paginaopzet opzet = paginaopzet(g.fontnaam, 10, 5, 5, QString(90, QLatin1Char('=')), printen);
    const klokstaat::Invoer invoer = klokstaat::lezen(racedata().org());
    if (invoer.rijen.isEmpty())
        return QStringLiteral("er zijn geen klokken van deelnemers");
    // One document serves both the file and the pages, so the two hold the same lines.
    const lijsten::Document doc = klokstaat::opmaken(lijstkop(wedvluchtnaam), invoer);
    lijsten::schrijven(bestand, doc);
    if (printen && lijstbestemming(parent)) {
        paginasPrinten(doc, opzet);
        (void)lijstAfsluiten();
    }
    return {};
}

QString printtotaalstaat(QWidget *parent, QIODevice &bestand, bool printen, const QString &wedvluchtnaam,
                         const QList<int> &organisatierijen, bool perDeelnemer, int kopieen)
{
    const Globals &g = globals();
    const RaceData &rd = racedata();
    const totaalstaat::Vorm vorm = perDeelnemer ? totaalstaat::Vorm::PerDeelnemer : totaalstaat::Vorm::PerCentrum;
    bool gedrukt = false;
    QList<int> rijen;
    // Rows count from 1 and keep the order in which they were given. With three organisation rows,
    // a choice of 0, 2 and 5 leaves only 2.
    for (int rij : organisatierijen)
        if (rij >= 1 && rij <= rd.aantalorganisatierijen())
            rijen << rij;
    if (rijen.isEmpty())
        return QStringLiteral("er is geen organisatie gekozen (klik de organisatie aan in de tabel bovenaan)");
    // The destination is asked once, before the loop, so that the organisations share one print
    // job. A refusal turns printing off, but the files are still written.
    printen = printen && lijstbestemming(parent);
    if (printen)
        printer().setCopies(qMax(1, kopieen));
    for (int rij : rijen) {
        const QList<totaalstaat::Blad> bladen = totaalstaat::lezen(rd.org(rij));
        // The totals serve only to find which pools are in use, and so how wide the separator line
        // must be.
        const totaalstaat::Totalen totalen = totaalstaat::totaliseren(bladen);
        // The width is a fixed part, 5 characters for each pool in use, and 13 more. With four
        // pools that is 39 + 20 + 13 = 72 per participant and 9 + 20 + 13 = 42 per centre.
        const QString scheiding = QString((perDeelnemer ? 39 : 9) + 5 * int(totalen.inGebruik.size()) + 13,
                                          QLatin1Char('*'));
        // The page set-up starts each organisation on a new page.
        const Paginaopzet opzet =
            paginaopzet(g.fontnaam, g.Lettersize, 10, 6, scheiding + QStringLiteral("  "), printen);
        const lijsten::Kop kop = lijstkop(wedvluchtnaam, rij);
        // The index is kept inside the pool table: a row above `MaxOrganisaties` uses the last
        // entry.
        const PouleSysteemRecord &ps = rd.pooltabel[std::clamp(rij, 0, MaxOrganisaties)];
        lijsten::schrijven(bestand, totaalstaat::opmaken(kop, ps, bladen, vorm, int(opzet.perPagina), false));
        if (printen) {
            const lijsten::Document doc = totaalstaat::opmaken(kop, ps, bladen, vorm, int(opzet.perPagina), true);
            paginasPrinten(doc, opzet);
            // One organisation with pages is enough to finish the job. When all documents are
            // empty, the job is dropped after the loop instead of closed.
            gedrukt = gedrukt || !doc.isEmpty();
        }
    }
    if (gedrukt)
        (void)lijstAfsluiten();
    else if (printen)
        printer().killDoc();
    // The number of copies stays set on the printer object, so it goes back to 1 or a following
    // list would come out in as many copies.
    printer().setCopies(1);
    return {};
}

QString TESTRECLAME(QWidget *parent, QIODevice &bestand, bool printen, const QString &wedvluchtnaam,
                    qint64 aantalduiven)
{
    const lijsten::Kop kop = lijstkop(wedvluchtnaam);
    const QString organisatie = racedata().organisatie();
    // The last argument selects the prices file of the earlier computation. The call without it,
    // further down, gives the current one.
    const QString oud = prijzenbestand(kop.wedvlucht, organisatie, true);
    // The statement compares the first result with this one: a result
    // computed once has nothing to compare.
    const QString geenWijzigingen = QStringLiteral("er zijn geen wijzigingen na de reclamaties");
    if (!QFileInfo::exists(oud))
        return QStringLiteral("de uitslag is maar één keer berekend: er is niets te vergelijken");
    const Globals &g = globals();
    const Paginaopzet opzet = paginaopzet(g.fontnaam, g.Lettersize, 10, 8, QString(118, QLatin1Char('*')), printen);
    const Prijzenlezing vroeger = prijzenbestandLezen(oud);
    const Prijzenlezing nu = prijzenbestandLezen(prijzenbestand(kop.wedvlucht, organisatie));
    // Both files must have been read well before they are compared: a partly read one would show
    // changes that are not there. The first message found is shown and also returned as the
    // reason.
    for (const Prijzenlezing *l : {&vroeger, &nu}) {
        if (!l->melding.isEmpty()) {
            msgbox(l->melding, MsgIcon::Critical, QStringLiteral("Reclamatielijst"));
            return l->melding;
        }
    }
    const reclamaties::Uitkomst uitkomst =
        reclamaties::vergelijken(vroeger.records, nu.records, {kop, aantalduiven}, reclamaties::lidUitBestand,
                                 int(opzet.perPagina));
    if (uitkomst.document.isEmpty()) {
        // No page either: the statement of an earlier run is named, not replaced.
        if (printen)
            nietsAfgedrukt(lijsttitel(), geenWijzigingen);
        return geenWijzigingen;
    }
    lijsten::schrijven(bestand, uitkomst.document);
    if (printen && lijstbestemming(parent)) {
        paginasPrinten(uitkomst.document, opzet);
        (void)lijstAfsluiten();
    }
    return {};
}

// The number texts are the keys under which the lists are known to the run. The callbacks that
// need a file do nothing without one and leave `ctx.leeg` as it was; the basket list takes the
// pointer itself, because it can do without.
void registreerTotaallijsten()
{
    // Each says why it wrote nothing; the run names it in its closing message.
    registreerLijst(QStringLiteral("1"), [](Lijstcontext &ctx) {
        if (ctx.bestand)
            ctx.leeg = printtotaalstaat(nullptr, *ctx.bestand, ctx.printen, ctx.wedvluchtnaam, ctx.organisatierijen,
                                        false, ctx.kopieen);
    });
    registreerLijst(QStringLiteral("2"), [](Lijstcontext &ctx) {
        if (ctx.bestand)
            ctx.leeg = printtotaalstaat(nullptr, *ctx.bestand, ctx.printen, ctx.wedvluchtnaam, ctx.organisatierijen,
                                        true, ctx.kopieen);
    });
    registreerLijst(QStringLiteral("3"), [](Lijstcontext &ctx) {
        ctx.leeg = printmandenlijst(nullptr, ctx.bestand, ctx.printen, ctx.wedvluchtnaam);
    });
    registreerLijst(QStringLiteral("4"), [](Lijstcontext &ctx) {
        if (ctx.bestand)
            ctx.leeg = klokkenstaat(nullptr, *ctx.bestand, ctx.printen, ctx.wedvluchtnaam);
    });
    registreerLijst(QStringLiteral("10"), [](Lijstcontext &ctx) {
        if (ctx.bestand)
            ctx.leeg = TESTRECLAME(nullptr, *ctx.bestand, ctx.printen, ctx.wedvluchtnaam, ctx.aantalduiven);
    });
}

} // namespace qor
