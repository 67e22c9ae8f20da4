// The output of the result computation in the results window: the result
// list (printer and text file) with its closing blocks, or the federation
// result file, and the pigeons after the last prize.

#include "results/windows/uitslag.h"

#include "core/globals.h"
#include "core/options.h"
#include "core/windows/instellingen.h"
#include "exchange/udpline.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/checkednumber.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/suntimes.h"
#include "results/naming.h"
#include "results/resultlist.h"
#include "results/series.h"
#include "results/udpresult.h"
#include "results/workfiles.h"
#include "results/windows/lijstprinter.h"
#include "results/windows/listprinter.h"

#include <QDir>
#include <QFileInfo>

namespace qor {

using namespace uitslag;

namespace {

// A file the result list is made by cannot be read: the run makes no list
// with a layout or prizes other than the user set, and says so.
void nietGemaakt(const QString &wat, const QString &pad)
{
    msgbox(wat + QStringLiteral(" (") + QDir::toNativeSeparators(pad)
               + QStringLiteral(") kan niet worden gelezen.\nDe uitslag is niet gemaakt: er is geen lijst en geen "
                                "prijzenbestand geschreven. Herstel het bestand of zet een backup terug, en start de "
                                "uitslag opnieuw."),
           MsgIcon::Critical, QStringLiteral("Uitslag"));
}

// The layout of the options, or the standard one when none was saved;
// nothing (said) when the saved one cannot be read.
std::optional<Afdruklayout> afdruklayout()
{
    Grid grid;
    const QString pad = layoutpad();
    if (!QFileInfo::exists(pad)) {
        standaardlayout(grid, globals().Welke_snelheid);
    } else if (!grid.loadGrid(pad, GridSave::WithLayout)) {
        nietGemaakt(QStringLiteral("De layout van de uitslag"), pad);
        return std::nullopt;
    }
    return Afdruklayout::uitGrid(grid);
}

} // namespace

std::optional<Overduiven> uitslaglijst(QWidget *parent, Uitslagrun &run, Resultaat &r)
{
    Globals &g = globals();
    const Samenstelling &s = run.samenstelling();
    const Keuzes &keuzes = run.keuzes();
    const std::optional<Afdruklayout> opgeslagen = afdruklayout();
    if (!opgeslagen)
        return std::nullopt;
    Afdruklayout layout = *opgeslagen;
    // The free prizes are read before anything is written, so that a file
    // that cannot be read stops the list whole.
    Grid gratis;
    bool metGratis = false;
    if (!keuzes.digitaal && g.stationmodus != -99) {
        const QString gratispad = paths::existingNoCase(paths::join(g.programmapad, QStringLiteral("QXgratis.grd")));
        if (QFileInfo::exists(gratispad)) {
            if (!gratis.loadGrid(gratispad, GridSave::WithLayout)) {
                nietGemaakt(QStringLiteral("De lijst met gratis prijzen"), gratispad);
                return std::nullopt;
            }
            metGratis = true;
        }
    }
    const bool beperkt = values::ValInt(run.vensterkeuzes().filter) > 0;
    if (g.stationmodus == -99 || beperkt)
        for (int rij : {layoutrij::Poulgezet, layoutrij::Poulmerken, layoutrij::Prijzengeld})
            layout.rij[rij].afdrukken = false;

    Overduiven over;
    if (run.vensterkeuzes().gekozen(Lijstkeuze::Overduiven)) {
        const auto aan = [&layout](int rij) { return layout.rij[rij].afdrukken; };
        over = overduiven(s, r, puntenVan(keuzes),
                          overmodus(aan(layoutrij::ZonePrijs), aan(layoutrij::ZonePunten), aan(layoutrij::ClubPrijs),
                                    aan(layoutrij::ClubPunten)),
                          keuzes.digitaal);
    }

    if (keuzes.digitaal) {
        UKop kop;
        kop.losdatum = g.losdatum;
        kop.uitslagnaam = run.wedvluchtnaam();
        kop.gpsNoord = g.programmabreedte;
        kop.gpsOost = g.programmalengte;
        kop.bestandsnaam = run.federatienaam();
        kop.gemaakt = Clock::currentDateTime();
        const RaceData &rd = racedata();
        kop.niveau = int(values::wholeVal(rd.werk.textMatrix(rd.organisatierij(), werkkolom::NiveauEC), 0, 9999));
        kop.cc = run.cc();
        kop.aantalduiven = s.aantalduiven;
        QStringList regels{uKopregel(kop)};
        for (const Prijsduif &d : r.prijsduiven)
            regels << uPrijsregel(d.p, true, s.duiven.at(d.duif), d.record, d.bedrag);
        for (const Overduif &o : over.duiven)
            regels << uPrijsregel(o.n, false, s.duiven.at(o.duif), o.record, 0);
        // The whole file, identification and control record included, is
        // written at once and renamed into place (a failure is shown).
        if (run.lijstOpen()) {
            run.lijstbestand()->write(uBestand(regels, run.federatienaam()));
            run.lijstSluiten();
        }
        return over;
    }

    const QString org = racedata().organisatie();
    const QString titel = uitslagnamen::documenttitel(org, run.wedvluchtnaam(), QStringLiteral("-uitslag.txt"));
    const bool printen = run.printen() && lijstbestemming(parent, titel);
    Paginaprinter pp;
    Lijstuitvoer uit(run.lijstbestand(), &pp, printen);
    Lijstgegevens lg;
    lg.organisatie = org;
    lg.uitslagnaam = run.wedvluchtnaam();
    lg.losdatum = g.losdatum;
    lg.snelheidseenheid = g.Welke_snelheid;
    lg.decimalen = g.Decimalen;
    lg.witregel = g.Witregel;
    lg.geenextragegevens = g.extragegevensafstand == 1;
    lg.splitsoort = g.jaarlingenvlucht || g.jongeduivenvlucht || g.onbevlogenvlucht || g.overduivenvlucht;
    lg.ladies = keuzes.ladies();
    lg.hokringen = &run.invoer().hokringen;
    Uitslaglijst lijst(layout, lg, s, r, uit);
    lijst.prijzenPrinten();
    lijst.legenda();
    if (run.vensterkeuzes().gekozen(Lijstkeuze::Overduiven))
        lijst.overduivenPrinten(over);
    const QString mededeling = uitslagnamen::mededelingbestand(org, run.wedvluchtnaam());
    if (g.stationmodus == -99) {
        lijst.printmededeling(mededeling);
    } else {
        // The series pools in pool order, the free prizes, the sensation pool.
        Lijstkop kop;
        kop.organisatie = org.trimmed();
        kop.uitslagnaam = run.wedvluchtnaam();
        kop.losdatum = g.losdatum;
        kop.aantalduiven = s.aantalduiven;
        Lijstbron bron;
        bron.resultaat = &r;
        bron.leden = &run.invoer().leden;
        for (int pool = 11; pool <= AantalPoules; ++pool)
            if (seriegrootte(r.poules[pool].soort) > 0) {
                run.status(QStringLiteral("Serie-prijzen worden nu berekend."));
                QXSERIE(uit, kop, bron, r, pool, keuzes.poolsysteem.poulenaam[pool], g.Welke_snelheid);
            }
        if (metGratis) {
            QStringList prijzen;
            for (int rij = 1; rij < gratis.rows(); ++rij)
                prijzen << gratis.textMatrix(rij, 0).trimmed().left(25);
            run.status(QStringLiteral("Gratis-prijzen worden nu berekend."));
            GRATIS(uit, kop, bron, r, prijzen, g.Welke_snelheid);
        }
        for (int pool = 1; pool <= AantalPoules; ++pool)
            if (r.poules[pool].soort == poolsysteem::SensatiePoule) {
                run.status(QStringLiteral("Sensatie-prijzen worden nu berekend."));
                Sensatie(uit, kop, bron, r, werkbestanden::poulcode(pool), g.Welke_snelheid);
                break;
            }
        if (g.Rekenaar >= 1 && !beperkt) {
            lijst.verdeelstaatPerPoule(keuzes.poolsysteem);
            lijst.nachtneutralisatie(g.overnachtingen, regelfamilie());
        }
        lijst.printmededeling(mededeling);
        lijst.goudenRingenlijst();
        // Only the totals this run wrote: a file an earlier run left holds
        // that run's release time and stakes.
        const QString totalen =
            uitslagnamen::lijstbestand(org, run.wedvluchtnaam(), QStringLiteral("-totaalstaten-per-centrum.txt"));
        if (run.schreef(totalen))
            lijst.totalenToevoegen(totalen);
    }
    if (printen)
        afdrukresultaat(printer().endDoc(), titel);
    return over;
}

} // namespace qor
