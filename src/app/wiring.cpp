#include "app/wiring.h"

#include "basketing/koppelingen.h"
#include "basketing/windows/inkorfstaatprinter.h"
#include "basketing/windows/jaartotaal.h"
#include "basketing/windows/klokinlezen.h"
#include "basketing/windows/ladysl.h"
#include "basketing/windows/prijzen.h"
#include "basketing/windows/splitsen.h"
#include "basketing/windows/voorinput.h"
#include "championships/koppelingen.h"
#include "championships/prestaties.h"
#include "championships/windows/kampioen.h"
#include "championships/windows/klassering.h"
#include "championships/windows/kontrolevenster.h"
#include "championships/windows/prestaties.h"
#include "championships/windows/printkamp.h"
#include "clocks/windows/bricon.h"
#include "clocks/windows/briconkoppel.h"
#include "clocks/windows/programmazenden.h"
#include "clocks/windows/tipeslegenda.h"
#include "clocks/windows/chips.h"
#include "clocks/windows/megasys.h"
#include "clocks/windows/tauris.h"
#include "clocks/windows/testcom.h"
#include "clocks/windows/thuisafslaginlezen.h"
#include "clocks/windows/tipes.h"
#include "clocks/windows/tipeskoppelen.h"
#include "clocks/windows/leestipes.h"
#include "clocks/windows/page2.h"
#include "clocks/windows/tipesinstellingen.h"
#include "clocks/windows/atis.h"
#include "clocks/windows/atiskoppel.h"
#include "clocks/windows/unikon.h"
#include "clocks/windows/unikonkoppel.h"
#include "core/globals.h"
#include "basketing/tasktables.h"
#include "core/koppelingen.h"
#include "exchange/koppelingen.h"
#include "members/afgeleidelijsten.h"
#include "members/koppelingen.h"
#include "platform/windows/dialogs.h"
#include "race_setup/koppelingen.h"
#include "race_setup/raceopening.h"
#include "core/windows/corecommands.h"
#include "core/windows/frmmain.h"
#include "core/mailinstellingen.h"
#include "core/windows/mailwachtwoord.h"
#include "core/windows/menucommands.h"
#include "core/windows/qorwindow.h"
#include "exchange/windows/archief.h"
#include "exchange/windows/ftpqor2000.h"
#include "exchange/windows/udpmail.h"
#include "exchange/windows/hokringenkopieeren.h"
#include "exchange/windows/fondclub.h"
#include "exchange/windows/labels.h"
#include "exchange/windows/diskette.h"
#include "exchange/windows/meldpost.h"
#include "exchange/windows/racefileimport.h"
#include "exchange/wvlubestand.h"
#include "core/windows/seizoen.h"
#include "members/afstanden.h"
#include "members/windows/contributie.h"
#include "members/windows/incasso.h"
#include "members/windows/ledenprint.h"
#include "members/windows/ledenmail.h"
#include "members/windows/leeftijdsopbouw.h"
#include "members/windows/loftringwindows.h"
#include "members/windows/memberwindows.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/racedata.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/poolwindows.h"
#include "race_setup/windows/racesetupcommands.h"
#include "race_setup/windows/taakcommandos.h"
#include "race_setup/windows/tipesprogramma.h"
#include "results/naming.h"
#include "results/windows/afrekeningen.h"
#include "results/windows/afrekeninginlezen.h"
#include "results/windows/displaytotstaat.h"
#include "results/windows/totaallijsten.h"
#include "results/windows/uitslag.h"
#include "race_setup/windows/taakvenster.h"

#include <QProgressBar>

namespace qor {

namespace {

// The distance reports of the member print desk measure from the release
// sites ticked in the release-site table, with the distance of the results.
void verbindAfstanden()
{
    members::koppelingen().afstanden.losplaatsen = [] {
        if (!losplaats::geladen())
            losplaats::laden();
        const Grid &t = losplaats::tabel();
        QList<members::Losplaats> sites;
        for (int r = t.fixedRows(); r < t.rows(); ++r)
            if (t.cellChecked(r, losplaats::Selectie) == CellCheck::Checked)
                sites.append(members::Losplaats{t.textMatrix(r, losplaats::Naam), t.textMatrix(r, losplaats::GpsNoord),
                              t.textMatrix(r, losplaats::GpsOost)});
        return sites;
    };
    members::koppelingen().afstanden.afstand = [](const QString &lidnr, const members::Losplaats &site,
                                               bool alsWedvlucht) {
        auto punt = [](QString t) {
            const int komma = t.indexOf(QLatin1Char(','));
            if (komma >= 0)
                t[komma] = QLatin1Char('.');
            return t;
        };
        // The site stays the current release site after the report.
        Globals &g = globals();
        if (alsWedvlucht)
            g.wedvlucht = site.naam;
        g.programmalengte = g.losplaatslengte = punt(site.lengte);
        g.programmabreedte = g.losplaatsbreedte = punt(site.breedte);
        double afstand = 0;
        if (values::Val(g.losplaatslengte) != 0)
            vl_afstand(lidnr, afstand);
        return afstand;
    };
}

} // namespace

void verbindmenus()
{
    registreercorecommandos();
    registreerwedvluchtinstelcommandos();
    registreerpoolcommandos();
    // The race-programme exchange file of the programme editor.
    race_setup::koppelingen().wvlu = {[](const Grid &flexprog, const QString &station,
                                         QStringList *fouten) {
                                          return wvlu::regels(flexprog, station, fouten);
                                      },
                                      [](Grid &nieuw, const QByteArray &bestand) {
                                          return wvlu::lees(nieuw, bestand).samenvatting();
                                      }};
    // The race programme sent to the clocks from the programme editor.
    race_setup::koppelingen().programmazender = clocks::zendProgramma;
    // The race opening lays out the basketing and arrivals tables; their
    // filling shows on the main window's progress bar.
    race_setup::koppelingen().taaktabellenopmaker = taaktabellenopmaken;
    basketing::koppelingen().taaktabelvoortgang = [](int waarde, int maximum) {
        if (auto *hoofd = qobject_cast<frmMain *>(mainWindow())) {
            hoofd->Progres()->setMinimum(0);
            hoofd->Progres()->setMaximum(maximum);
            hoofd->Progres()->setValue(waarde);
        }
    };

    // Members, clubs and loft rings. The loft-ring register restarts the
    // program after every use (unless its file exchange already did).
    registreermenucommando(QStringLiteral("mnuBasisleden"), [] { members::openLeden(hoofdscherm()); });
    members::koppelingen().ledenprint = members::openLedenprint;
    members::koppelingen().leeftijdsopbouw = members::openLeeftijdsopbouw;
    members::koppelingen().ledenmail = members::openLedenmail;
    exchange::koppelingen().ledenmailMetBijlage = members::openLedenmailMetBijlage;
    verbindAfstanden();
    registreermenucommando(QStringLiteral("mnuBasisvereniging"), [] { members::openClubs(hoofdscherm()); });
    // The chip rings on the Tipes basketing antenna; "Klaar / OK" restarts.
    registreermenucommando(QStringLiteral("chipinfo"), [] { clocks::openChips(hoofdscherm()); });
    // The Tipes coupling window: rings to chips on the antenna, and the
    // coupling table to and from a Tipes clock; no restart.
    registreermenucommando(QStringLiteral("koppelen"), [] { clocks::openTipesKoppelen(hoofdscherm()); });
    // The Tipes antenna's PIN, race release and transponder cards.
    registreermenucommando(QStringLiteral("Pincode"), [] { clocks::openTipesPincode(hoofdscherm()); });
    registreermenucommando(QStringLiteral("Wedvlucht_vrijgeven"), [] { clocks::openTipesVrijgeven(hoofdscherm()); });
    registreermenucommando(QStringLiteral("transponder"), [] { clocks::openTipesTransponder(hoofdscherm()); });
    // The print stream of a Tipes device on a port of its own.
    registreermenucommando(QStringLiteral("tipes_printopdrachten"), [] { clocks::openLeesTipes(hoofdscherm()); });
    // The chip-ring race control of the race menu (calculation station only).
    clocks::registreerPage2();
    // The reading windows of the clocks, opened by the basketing and arrivals
    // windows.
    clocks::registreerTipesvenster();
    registreerLeesvenster(QStringLiteral("unikon"), [](QWidget *ouder, const Leesopdracht &o) {
        clocks::Unikon venster(o.taak, ouder);
        if (!o.caption.isEmpty())
            venster.setWindowTitle(o.caption);
        venster.exec();
    });
    registreerLeesvenster(QStringLiteral("Atis"), [](QWidget *ouder, const Leesopdracht &o) {
        clocks::Atis venster(o.taak, ouder);
        if (!o.caption.isEmpty())
            venster.setWindowTitle(o.caption);
        venster.exec();
    });
    registreerLeesvenster(QStringLiteral("bricon"), [](QWidget *ouder, const Leesopdracht &o) {
        clocks::Bricon venster(o.taak, ouder);
        if (!o.caption.isEmpty())
            venster.setWindowTitle(o.caption);
        venster.exec();
    });
    // The Atis/Benzing coupling window; "Klaar / OK" restarts.
    registreermenucommando(QStringLiteral("mnu_atis_koppelen"), [] { clocks::openAtisKoppel(hoofdscherm()); });
    registreerLeesvenster(QStringLiteral("tauris"), [](QWidget *ouder, const Leesopdracht &o) {
        clocks::Tauris venster(o.taak, ouder);
        if (!o.caption.isEmpty())
            venster.setWindowTitle(o.caption);
        if (!o.status.isEmpty())
            venster.setStatus(o.status);
        if (!o.vluchtnr.isEmpty())
            venster.setVluchtnummer(o.vluchtnr);
        venster.exec();
    });
    registreermenucommando(QStringLiteral("mnutauris_koppel"), [] { clocks::openTaurisKoppel(hoofdscherm()); });
    registreermenucommando(QStringLiteral("mnutestcom"), [] { clocks::openTestcom(hoofdscherm()); });
    registreerLeesvenster(QStringLiteral("Megasys"), [](QWidget *ouder, const Leesopdracht &o) {
        clocks::MegasysLezen venster(o.taak, ouder);
        if (!o.caption.isEmpty())
            venster.setWindowTitle(o.caption);
        if (!o.status.isEmpty())
            venster.setStatus(o.status);
        if (!o.vluchtnr.isEmpty())
            venster.setVluchtnummer(o.vluchtnr);
        venster.exec();
    });
    registreermenucommando(QStringLiteral("megasyskoppel"), [] { clocks::openMegasysKoppel(hoofdscherm()); });
    registreermenucommando(QStringLiteral("PPT_mega"), [] { clocks::openMegappt(hoofdscherm()); });
    clocks::registreerThuisafslag();
    // The Unikon clock's coupling table: read, sent and printed; no restart.
    registreermenucommando(QStringLiteral("unikon_koppel_tabel_inlezen"),
                           [] { clocks::openUnikonKoppel(hoofdscherm()); });
    // The Bricon clock's coupling window: couple, read, send, restore; no restart.
    registreermenucommando(QStringLiteral("mnu_bricon_koppeltabel"), [] { clocks::openBriconKoppel(hoofdscherm()); });
    // The pool legend, composed from the Tipes menu and sent from the Tauris menu.
    for (const char *entry : {"legenda", "mnutaurispoulegenda"})
        registreermenucommando(QString::fromLatin1(entry), [] { clocks::openTipesLegenda(hoofdscherm()); });
    members::koppelingen().hokringenKopieeren = openHokringenKopieeren;
    registreermenucommando(QStringLiteral("mnuBasishokring"), [] { (void)openHokringen(hoofdscherm()); });

    // Fees and direct debit. The fee window restarts the program through its
    // "Klaar / OK"; the direct-debit window restarts unless cancelled.
    members::koppelingen().contributie = members::openContributie;
    registreermenucommando(QStringLiteral("contributieoverzicht"), [] { members::openContributiesom(hoofdscherm()); });
    registreermenucommando(QStringLiteral("mnu_incasso"), [] { members::openIncasso(hoofdscherm()); });

    // The new championship season: the race set-up dialog's OK opens it for
    // the dialog's current organisation; its close ends the task.
    taakvenster::registreer(18, [](const Taakvoorbereiding &, QWidget *parent) {
        nieuwkampioenschapsseizoenvenster(racedata().org(), parent);
        Globals &g = globals();
        g.taakgesloten = -1;
        g.wedvluchtcode.clear();
        g.losplaatscode.clear();
    });

    // Basketing: the window of race task 1; the team race and the split
    // into age classes of the race menu.
    registreerinkorfvenster();
    // Its statement on paper, as PDF and by mail, and the season ledger.
    registreerinkorfstaat();
    installeerMailwachtwoord();
    // A file dialog whose folder is not there starts in the program folder.
    setStandaardmap([] { return globals().programmapad; });
    installeerCaBestand();
    registreerjaartotaal();
    registreerLadysL();
    registreerSplitsen();
    // Arrivals: the window of race task 2.
    registreerlichtvenster();
    // Backups: the member, club and loft-ring windows offer one when they
    // close after changes; the menu opens the window on an archive of its own.
    members::koppelingen().archief = openArchief;
    core::koppelingen().seizoenbackup = bestandenBackup;
    core::koppelingen().afgeleidelijsten = [](const QString &map, QString *fout) {
        return members::lijstenBijwerken(map, fout);
    };
    members::koppelingen().hokringBackup = openArchief;
    registreermenucommando(QStringLiteral("mnumijnqor"), [] { openMijnArchieven(hoofdscherm()); });
    struct MenuBackup {
        const char *entry, *archief, *masker;
    };
    static constexpr MenuBackup menuBackups[] = {
        {"mnu_backup_wedvluchten", "backup/Backup-van-alle-wedvlucht-bestanden.zip", "vluchten/*.*"},
        {"mnu_backup_kampioen", "backup/Backup-van-alle-kampioenschap-bestanden.zip", "kampioen/*.*"},
        {"mnu_backup_instellingen", "backup/Backup-van-alle-instellingen-etc.zip", "*.grd;*.ini;*.pro"},
    };
    for (const MenuBackup &b : menuBackups)
        registreermenucommando(QString::fromLatin1(b.entry), [b] {
            const QString pad = globals().programmapad;
            openArchief(hoofdscherm(), paths::join(pad, QString::fromLatin1(b.archief)),
                        paths::join(pad, QString::fromLatin1(b.masker)));
        });

    // The race exchange files: the import and export window of task 4, the
    // D/W file read from the basketing and arrivals windows, and the mail and
    // FTP settings.
    registreerDiskette();
    registreerMeldpost();
    basketing::koppelingen().racebestandimport = racebestandImporteren;
    registreerFtpInstellingen();
    registreerUdpmail();
    // The participants' labels and mailings: the window of race task 6.
    registreerLabels();
    // The fond club's member list and its selective race-file reading: task 14.
    registreerFondclub();

    // Results and settlements: the window of task 3, which opens the
    // championship window.
    Uitslagkoppelingen uitslagkoppelingen;
    uitslagkoppelingen.kampioenschapvenster = openKampioenVanuitUitslag;
    uitslagkoppelingen.kampioenschapberekening = automatischeKampioenschappen;
    uitslagkoppelingen.mailer = [](const Uitslagmail &m) { openUdpmail(hoofdscherm(), m.bijlage, m.onderwerp, m.tekst); };
    registreerUitslag(std::move(uitslagkoppelingen));
    registreerAfrekening();
    // Championships: the window of race task 5, also reached from the results.
    registreerKampioen();
    championships::koppelingen().kampioenmailer = [](const Uitslagmail &m) {
        openUdpmail(hoofdscherm(), m.bijlage, m.onderwerp, m.tekst);
    };
    prestaties::registreren();
    registreerPrestaties();
    registreerKlassering();
    championships::koppelingen().klasseringmailer = [](const Klasseringmail &m) {
        openUdpmail(hoofdscherm(), m.bijlage, m.onderwerp, m.tekst);
    };
    registreerKontrole();
    registreerPrintkamp();
    registreerAfrekeningen();
    registreerTotaallijsten();
    basketing::koppelingen().mandenlijstprinter = [](QWidget *venster) {
        // Printed from the basketing window, the list names the race by the
        // results' rule, which becomes the program's race name.
        uitslagnamen::wedvluchtnaamZetten();
        printmandenlijst(venster, nullptr, true, globals().wedvluchtnaam,
                         uitslagnamen::documenttitel(racedata().organisatie(), globals().wedvluchtnaam,
                                                     QStringLiteral("-mandenlijst.txt")));
    };
    basketing::koppelingen().totaalstaatvenster = toonTotaalstaat;

    // The race commands; each is available once its task window is registered.
    registreerwedvluchtcommandos();
}

} // namespace qor
