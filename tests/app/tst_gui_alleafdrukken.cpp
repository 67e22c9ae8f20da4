// Every document printed from one small fixture (a club, three members with
// long names, two organisations, two races basketed, clocked and calculated,
// and fee invoices), each through the window and button the user prints it
// with, once for every organisation and race it can be of, and then all of
// them a second time. The first round proves that every document is a file of
// its own name (none replaces another, none lands in a shared file) whose
// words all stand inside the paper's printable area; the second that printing
// the same document again replaces only its own files (and says so), while a
// document made anew (an invoice) never replaces an earlier one. Every file a
// command wrote is named in what the command said when it ended. The wide
// lists are here on purpose: the fee and basketing year totals, the pool
// legend, the race outline, the control lists, the results run's lists and
// the schemas.

#include "basketing/jaartotaal.h"
#include "basketing/windows/jaartotaal.h"
#include "championships/schema.h"
#include "championships/definitions.h"
#include "championships/store.h"
#include "championships/windows/deelnemers.h"
#include "championships/windows/kampioen.h"
#include "championships/windows/kampioennieuw.h"
#include "championships/windows/klassering.h"
#include "championships/windows/kampautm.h"
#include "championships/windows/kontrolevenster.h"
#include "championships/windows/printkamp.h"
#include "clocks/racecontrole.h"
#include "clocks/windows/atiskoppel.h"
#include "clocks/windows/leestipes.h"
#include "clocks/windows/page2.h"
#include "clocks/windows/briconkoppel.h"
#include "clocks/windows/megasyskoppel.h"
#include "clocks/windows/tauriskoppel.h"
#include "clocks/windows/tipeskoppelen.h"
#include "clocks/windows/tipeslegenda.h"
#include "clocks/windows/unikonkoppel.h"
#include "core/globals.h"
#include "core/keyedfile.h"
#include "core/records.h"
#include "core/stores.h"
#include "core/raceprogramme.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "core/startup.h"
#include "members/contributie.h"
#include "members/ledentabel.h"
#include "members/ledentellen.h"
#include "members/windows/clubs.h"
#include "members/windows/contributie.h"
#include "members/windows/leeftijdsopbouw.h"
#include "members/windows/ledenprint.h"
#include "exchange/fondclub.h"
#include "exchange/windows/fondclub.h"
#include "exchange/windows/labels.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/raceopening.h"
#include "race_setup/neutralisation.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/losplaats.h"
#include "race_setup/windows/neutralisatie.h"
#include "race_setup/poolsystem.h"
#include "race_setup/windows/geowindows.h"
#include "race_setup/windows/outlinevenster.h"
#include "race_setup/windows/profiel.h"
#include "results/windows/uitslag.h"
#include "race_setup/windows/tipesprogramma.h"
#include "members/windows/hokring.h"
#include "basketing/windows/kostenoverzichtprinter.h"
#include "basketing/koppelingen.h"
#include "app/wiring.h"
#include "platform/clock.h"
#include "platform/values.h"

#include "basketing/support_basketing.h"
#include "basketing/support_poolsheets.h"
#include "championships/support_gridtypen.h"
#include "clocks/support_clocksim.h"
#include "championships/support_klassering.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

using namespace qor;
using namespace qor::members;
using namespace qor::members::contributie;

namespace {

void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY2(b && b->isEnabled(), naam);
    QTest::mouseClick(b, Qt::LeftButton);
}

jaartotaal::Boeking boeking(const QString &code, const QString &lidnr, const QString &naam)
{
    jaartotaal::Boeking b;
    b.wedvluchtcode = code;
    b.lidnr = lidnr;
    b.naam = naam;
    b.gezet = 24;
    b.kosten.vracht = 123456;
    b.kosten.poules = 987654;
    return b;
}

// The two races of the fixture, each with race stores of its own.
struct Wedvlucht {
    const char *code;
    const char *naam;
    QDate losdag;
};
const Wedvlucht kWedvluchten[] = {{"A24", "BOURGES", QDate(2024, 5, 18)}, {"A25", "QUIEVRAIN", QDate(2024, 5, 25)}};

const char *const kNamen[] = {"JANSSEN-VAN DER HEIJDEN-DE WIT", "PIETERSEN & ZONEN COMBINATIE",
                              "VAN DEN BERGH-OOSTERHOUT"};

QString lidnummer(int i)
{
    return QStringLiteral("0527000%1").arg(i + 1);
}

// What makes another document of the same command: the organisation and the
// race in hand. A document made anew at every print (an invoice, a print
// named after its moment) never replaces an earlier one.
enum Van { Vast = 0, PerOrganisatie = 1, PerWedvlucht = 2, Nieuw = 4 };

// A written file as the test sees it: its bytes' hash and when it was written.
struct Stand {
    QByteArray hash;
    QDateTime gewijzigd;
    bool operator!=(const Stand &o) const { return hash != o.hash || gewijzigd != o.gewijzigd; }
};

} // namespace

class TestGuiAlleAfdrukken : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    Grid m_leden;
    RestartSeam m_seam;
    int m_herstarts = 0;
    int m_wedvlucht = 0;

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        qortest::inkorfwedvlucht(false);
        qortest::tweeOrganisaties();
        racedata().werk.setCurrent(1, 0);
        for (int i = 0; i < 3; ++i) {
            qortest::lid(lidnummer(i), QString::fromLatin1(kNamen[i]), "1234");
            for (const char *code : {"V01", "V02", "M03"})
                qortest::fixture(jaartotaal::boekenInBestand(boeking(QString::fromLatin1(code), lidnummer(i),
                                                                      QString::fromLatin1(kNamen[i]))),
                                 QStringLiteral("boeking"));
        }
        Grid jaar, tarief;
        jaartotaalInrichten(jaar);
        tariefInrichten(tarief);
        for (int i = 0; i < 3; ++i) {
            tarief.setTextMatrix(1, Aantal, "1");
            tarief.setTextMatrix(1, Bedrag, "123456.75");
            factuurToevoegen(jaar, tarief, lidnummer(i), QString::fromLatin1(kNamen[i]));
        }
        // The overview of the fee totals is of the members ticked.
        jaar.setCellChecked(kJaarKopRijen, Aanvinken, CellCheck::Checked);
        qortest::fixture(jaartotaalBewaren(jaar), QStringLiteral("jaartotaal contributie"));
        qortest::club(QStringLiteral("0527"), QStringLiteral("DE SNELLE VLEUGELS VAN HET NOORDEN"),
                      QStringLiteral("OOSTERHOUT"));
        qortest::fixture(ledentabelVullen(m_leden, shared().lid), QStringLiteral("ledentabel"));
        // The first member chairs the club: the group "Voorzitters" has a member.
        m_leden.setCellChecked(1, 14, CellCheck::Checked);
        for (int i = 1; i <= 3; ++i)
            qortest::hokring(QStringLiteral("24"), QStringLiteral("100000%1").arg(i), lidnummer(0));
        // A prize for every two pigeons basketed, in both organisations: the
        // results run has lists of each.
        for (int o : {1, 2}) {
            racedata().pooltabel[o].prijzen1op = 2;
            racedata().pooltabel[o].startpunten = 1000;
            racedata().pooltabelkopie[o] = racedata().pooltabel[o];
        }
        // One release site: the table prints a row.
        Grid los;
        losplaats::opmaken(los);
        los.setRows(2);
        los.setTextMatrix(1, losplaats::Naam, QStringLiteral("BOURGES"));
        los.setTextMatrix(1, losplaats::GpsNoord, QStringLiteral("+470500.00"));
        los.setTextMatrix(1, losplaats::GpsOost, QStringLiteral("+022400.00"));
        los.setTextMatrix(1, losplaats::NpoCode, QStringLiteral("471"));
        qortest::fixture(los.saveGrid(losplaats::bestand(), GridSave::DataOnly), QStringLiteral("losplaatsen"));
        // The programme of the two races.
        Grid programma;
        programma::editoropmaken(programma);
        for (int r = 1; r <= 2; ++r) {
            const Wedvlucht &w = kWedvluchten[r - 1];
            programma.setTextMatrix(r, programma::Datum, w.losdag.toString(QStringLiteral("dd/MM/yyyy")));
            programma.setTextMatrix(r, programma::Vluchtcode, QString::fromLatin1(w.code));
            programma.setTextMatrix(r, programma::NaamLosplaats, QString::fromLatin1(w.naam));
            programma.setTextMatrix(r, programma::LosplCode, QStringLiteral("471"));
        }
        qortest::fixture(programma::editorbewaren(programma), QStringLiteral("wedvluchtenprogramma"));
        laadwedvluchtenprogramma();
        wedvluchtVullen();
        // The second race, with the same participants in stores of its own.
        wedvluchtKiezen(1);
        wedvluchtKiezen(0);
        kampioenschapMaken();
        verbindmenus();   // the basket list is the results' list, printed from basketing
        m_dialogs = std::make_shared<ScriptedDialogs>();
        m_dialogs->onUnexpected = [](const QString &) {};   // said with the document that met it
        setDialogService(m_dialogs);
        m_seam = qortest::telHerstarts(m_herstarts);
    }
    void cleanup()
    {
        printer().killDoc();
        restartSeam() = m_seam;
        setDialogService(nullptr);
        resetShared();
        m_folder.reset();
    }

    // One row for each document: the user's way to print it, what makes
    // another document of it, and the names its files are to have. Each is
    // printed for every organisation and race that makes another document of
    // it, and all of it twice:
    // - the first time, every file a print writes is new: no document
    //   replaces another (with two organisations and two races), no word
    //   stands past the printable area;
    // - the second time the same document replaces its own files and no
    //   other, and a document made anew writes a file of a new name;
    // - every time, every file written is named in what the command said
    //   (its outcome line, or its closing message), a replaced one as such.
    void everyDocumentUnderItsOwnNameAndSaid()
    {
        struct Document {
            const char *wat;
            int van;
            std::function<QStringList()> printen;   // the names of its files
        };
        const std::vector<Document> documenten = {
            {"year totals of the fees", Vast, []() -> QStringList {
                 Contributiesom w;
                 toon(w);
                 w.printLijst();
                 w.close();
                 return {QStringLiteral("jaartotaal-contributie.pdf")};
             }},
            {"season ledger, the list", Vast, [this]() -> QStringList {
                 JaartotaalVenster w;
                 toon(w);
                 m_dialogs->inputAnswers << QStringLiteral("9999");
                 klik(w, "Command2");
                 w.close();
                 return {QStringLiteral("jaartotaal-inkorven-alle.pdf")};
             }},
            {"season ledger, totals per race", Vast, [this]() -> QStringList {
                 JaartotaalVenster w;
                 toon(w);
                 m_dialogs->messageAnswers << MsgResult::Yes;
                 m_dialogs->inputAnswers << QStringLiteral("9999");
                 klik(w, "Command4");
                 // "Print lijst" while the table shows the totals prints those.
                 m_dialogs->inputAnswers << QStringLiteral("9999");
                 klik(w, "Command2");
                 w.close();
                 return {QStringLiteral("jaartotaal-inkorven-totalen-per-wedvlucht-alle.pdf")};
             }},
            {"pool legend", Vast, [this]() -> QStringList {
                 m_dialogs->messageAnswers << MsgResult::Ok;   // the clock last chosen takes no legend
                 clocks::TipesLegenda w;
                 toon(w);
                 klik(w, "Command3");
                 w.close();
                 return {QStringLiteral("Poule-legenda Tipes systeem.pdf")};
             }},
            {"race outline", PerWedvlucht, [this]() -> QStringList {
                 OutlineVenster w;
                 toon(w);
                 klik(w, "Command4");
                 w.close();
                 return {pdfBestandsnaam(QStringLiteral("Outline Wedvlucht: ") + wedvluchtnaam())};
             }},
            {"control list, every participant", PerOrganisatie | PerWedvlucht, [this]() -> QStringList {
                 kontrolelijst(3, {QStringLiteral("1")}, {MsgResult::Yes, MsgResult::Ok});
                 return {kontrolenaam(QStringLiteral("alle-deelnemers"))};
             }},
            {"control list, one member", PerOrganisatie, [this]() -> QStringList {
                 kontrolelijst(1, {QStringLiteral("1"), QStringLiteral("05270002")}, {MsgResult::Ok});
                 return {kontrolenaam(QStringLiteral("lid-05270002"))};
             }},
            {"control list, one club", Vast, [this]() -> QStringList {
                 kontrolelijst(2, {QStringLiteral("1"), QStringLiteral("0527")}, {MsgResult::Ok});
                 return {kontrolenaam(QStringLiteral("vereniging-0527"))};
             }},
            {"control list, one basketing centre", Vast, [this]() -> QStringList {
                 kontrolelijst(4, {QStringLiteral("1"), QStringLiteral("1234")}, {MsgResult::Ok});
                 return {kontrolenaam(QStringLiteral("centrum-1234"))};
             }},
            {"derby register", Vast, []() -> QStringList {
                 DerbyVenster w(QStringLiteral("A01"), kampioen::kampioenbestand(QStringLiteral("A01"), 3));
                 toon(w);
                 klik(w, "Command4");
                 w.close();
                 return {QStringLiteral("A01-Derby duiven.pdf")};
             }},
            {"member list of a club", Vast, [this]() -> QStringList {
                 ledenprint("Check1");
                 return {QStringLiteral("0527-ledenlijst.pdf")};
             }},
            {"fee list of a club", Vast, [this]() -> QStringList {
                 ledenprint("Check6");
                 return {QStringLiteral("0527-contributielijst.pdf")};
             }},
            {"e-mail list of a club and its addresses", Vast, [this]() -> QStringList {
                 m_dialogs->inputAnswers << QStringLiteral("2");
                 ledenprint("Check7");
                 return {QStringLiteral("0527-email-adressen.pdf"), QStringLiteral("0527-e-mailadressen.csv")};
             }},
            {"member count", Vast, [this]() -> QStringList {
                 Ledenprint w(m_leden);
                 toon(w);
                 klik(w, "Command5");
                 w.close();
                 return {pdfBestandsnaam(ledentellenDocument(Clock::currentDate()))};
             }},
            {"labels of the chairmen", Vast, [this]() -> QStringList {
                 Ledenprint w(m_leden);
                 toon(w);
                 w.findChild<QListWidget *>(QStringLiteral("List1"))->setCurrentRow(0);
                 m_dialogs->inputAnswers << QStringLiteral("1");
                 m_dialogs->messageAnswers << MsgResult::Ok;   // "Printopdracht uitgevoerd!"
                 klik(w, "Command4");
                 w.close();
                 return {QStringLiteral("Labels-Voorzitters.pdf"), QStringLiteral("Labels-Voorzitters.txt")};
             }},
            // Named after the moment it was printed: each print its own.
            {"age structure of the members", Nieuw, [this]() -> QStringList {
                 LeeftijdsopbouwVenster w(m_leden);
                 toon(w);
                 klik(w, "Command2");
                 w.close();
                 return {pdfBestandsnaam(printer().laatsteAfdruk().document)};
             }},
            {"release sites", Vast, []() -> QStringList {
                 Losplaats w;
                 toon(w);
                 klik(w, "Command5");
                 w.close();
                 return {QStringLiteral("losplaatsen.pdf")};
             }},
            {"neutralisation times", Vast, [this]() -> QStringList {
                 m_dialogs->inputAnswers << QStringLiteral("2026");
                 Neutralisatie w(NeutralisatieSoort::ZLU);
                 toon(w);
                 klik(w, "cmdPrinten");
                 w.close();
                 return {QStringLiteral("ZLU-Neutralisatietijden.pdf")};
             }},
            {"labels of the participants", PerOrganisatie | PerWedvlucht, [this]() -> QStringList {
                 Labels w;
                 toon(w);
                 m_dialogs->messageAnswers << MsgResult::Ok;
                 klik(w, "Command1");
                 w.close();
                 const QString naam = racedata().org() + QLatin1Char('-') + wedvluchtnaam() + QStringLiteral("-labels");
                 return {naam + QStringLiteral(".pdf"), naam + QStringLiteral(".txt")};
             }},
            {"fond club: its member list and its labels", Vast, [this]() -> QStringList {
                 Grid lijst;
                 fondclub::inrichten(lijst);
                 for (int i = 0; i < 3; ++i)
                     lijst.setTextMatrix(i + 1, fondclub::Lidnummer, lidnummer(i));
                 if (!lijst.saveGrid(fondclub::lijstpad(QStringLiteral("A01"))))
                     return {QStringLiteral("<the fond club's list was not saved>")};
                 Fondclub w;
                 toon(w);
                 klik(w, "Command3");
                 m_dialogs->messageAnswers << MsgResult::Ok;   // how many labels
                 klik(w, "Command5");
                 w.close();
                 return {QStringLiteral("Ledenlijst-A01-NPO.pdf"), QStringLiteral("A01-fondclub-labels.pdf")};
             }},
            {"pool system profile", Vast, []() -> QStringList {
                 Grid profiel;
                 poolsysteem::standaard(profiel);
                 profiel.setTextMatrix(1, 1, QStringLiteral("INLEG"));
                 profiel.setTextMatrix(1, 2, QStringLiteral("50"));
                 if (!profiel.saveGrid(paths::join(globals().programmapad, QStringLiteral("NPO.pro")), GridSave::WithLayout))
                     return {QStringLiteral("<the profile was not saved>")};
                 Profiel w;
                 toon(w);
                 auto *lijst = w.findChild<QListWidget *>(QStringLiteral("File1"));
                 const auto items = lijst->findItems(QStringLiteral("NPO.pro"), Qt::MatchExactly);
                 if (items.size() != 1)
                     return {QStringLiteral("<NPO.pro is not in the list>")};
                 emit lijst->itemClicked(items.first());
                 klik(w, "Command4");
                 w.close();
                 return {QStringLiteral("NPO.pro.pdf")};
             }},
            // Named after the member and the moment it was printed: each
            // print is a document of its own.
            {"distances from the release sites to a member's loft", Nieuw, []() -> QStringList {
                 Lidrij lid;
                 lid.lidnr = QStringLiteral("05270001");
                 lid.naam = QStringLiteral("JANSSEN-VAN DER HEIJDEN-DE WIT");
                 lid.noord = QStringLiteral("520000.00");
                 lid.oost = QStringLiteral("060000.00");
                 Geodist w(lid);
                 toon(w);
                 klik(w, "Command1");
                 w.close();
                 const QString document = printer().laatsteAfdruk().document;
                 if (!document.startsWith(QStringLiteral("05270001: JANSSEN")))
                     return {QStringLiteral("<named %1>").arg(document)};
                 return {pdfBestandsnaam(document)};
             }},
            {"loft-ring list of a member", Vast, []() -> QStringList {
                 Hokring w;
                 toon(w);
                 klik(w, "Command5");
                 w.close();
                 return {QStringLiteral("05270001-Hokringenlijst.pdf")};
             }},
            {"cost overview of the basketing", PerWedvlucht, []() -> QStringList {
                 kostenoverzichtMaken();
                 return {QFileInfo(kostenoverzichtpad()).fileName()};
             }},
            {"basket list", PerOrganisatie | PerWedvlucht, [this]() -> QStringList {
                 m_dialogs->inputAnswers << QStringLiteral("9999");
                 basketing::koppelingen().mandenlijstprinter(nullptr);
                 return {racedata().org() + QLatin1Char('-') + globals().wedvluchtnaam + QStringLiteral("-mandenlijst.pdf")};
             }},
            {"race programme", Vast, []() -> QStringList {
                 TipesProgramma w;
                 toon(w);
                 klik(w, "Command5");
                 w.close();
                 return {pdfBestandsnaam(QStringLiteral("Wedvluchten programma, printdatum: ")
                                        + values::Format(Clock::currentDate(), QStringLiteral("dd-mm-yyyy")))};
             }},
            {"coupling table, Atis", Vast, [this]() -> QStringList { return {koppeltabel<clocks::AtisKoppel>("Command4", "atis")}; }},
            {"coupling table, Bricon", Vast, [this]() -> QStringList { return {koppeltabel<clocks::BriconKoppel>("Command7", "bricon")}; }},
            {"coupling table, Megasys", Vast, [this]() -> QStringList { return {koppeltabel<clocks::MegasysKoppel>("Command6", "megasys")}; }},
            {"coupling table, Tauris", Vast, [this]() -> QStringList { return {koppeltabel<clocks::TaurisKoppel>("Command6", "tauris")}; }},
            {"coupling table, Tipes", Vast, [this]() -> QStringList { return {koppeltabel<clocks::TipesKoppelen>("Command5", "tipes")}; }},
            {"coupling table, Unikon", Vast, [this]() -> QStringList { return {koppeltabel<clocks::UnikonKoppel>("Command4", "unikon")}; }},
            {"chip-ring control data and its workbook", PerWedvlucht, [this]() -> QStringList {
                 clocks::Page2 w;
                 toon(w);
                 // One chip as the basketing antenna gave it.
                 Grid &t = w.controletabel();
                 t.setRows(t.rows() + 1);
                 const int r = t.rows() - 1;
                 namespace k = clocks::controlekolom;
                 const std::pair<int, const char *> velden[] = {
                     {k::Lidnr, "05270001"}, {k::Naam, "JANSSEN-VAN DER HEIJDEN-DE WIT"}, {k::Chip, "0000000A"},
                     {k::Ring, "NL24-1000001"}, {k::Tijd, "18-05-2024 07:12:13"}, {k::Mand, "1"}, {k::Match, "OK"},
                     {k::Opmerking, "gekoppeld na het inkorven, tweede antenne"}};
                 for (const auto &[kolom, tekst] : velden)
                     t.setTextMatrix(r, kolom, QString::fromLatin1(tekst));
                 klik(w, "Command3");
                 m_dialogs->messageAnswers << MsgResult::Ok;   // where the workbook went
                 klik(w, "Command10");
                 w.close();
                 const QString code = globals().wedvluchtcode;
                 return {code + QStringLiteral("-Security.pdf"), code + QStringLiteral("-Ornik.xlsx")};
             }},
            {"Tipes print receiver, the screen's text", Nieuw, [this]() -> QStringList {
                 // A receiver on the port that sends nothing.
                 clocksim::ScriptApparaat stil;
                 clocksim::Testopstelling opstelling(stil.pad());
                 clocks::LeesTipes w;
                 toon(w);
                 auto *scherm = w.findChild<QRadioButton *>(QStringLiteral("Option6"));
                 QTest::mouseClick(scherm, Qt::LeftButton, {}, QPoint(8, scherm->height() / 2));
                 w.findChild<QPlainTextEdit *>(QStringLiteral("Textbox"))
                     ->setPlainText(QStringLiteral("UITSLAG A01-BOURGES\n") + QString(130, QLatin1Char('=')));
                 m_dialogs->messageAnswers << MsgResult::Ok;   // the printer is on
                 QTest::mouseClick(w.findChild<QAbstractButton *>(QStringLiteral("Command1")), Qt::LeftButton);
                 w.close();
                 return {pdfBestandsnaam(printer().laatsteAfdruk().document)};
             }},
            {"classification of the race and its text", PerOrganisatie | PerWedvlucht, [this]() -> QStringList {
                 Klasseringaanroep a;
                 a.org = racedata().org();
                 a.organisatie = racedata().organisatie();
                 Klassering w(a);
                 toon(w);
                 m_dialogs->inputAnswers << QStringLiteral("500") << QStringLiteral("1");
                 klik(w, "Command2");
                 w.close();
                 const QString naam = a.org + QLatin1Char('-') + wedvluchtnaam() + QStringLiteral("-klassering");
                 return {naam + QStringLiteral(".pdf"), naam + QStringLiteral(".txt")};
             }},
            {"results run: result list, short classification, winners, percentages, distribution, settlements, "
             "final settlement, collective and total statements, clock statement",
             PerOrganisatie | PerWedvlucht, [this]() -> QStringList {
                 Uitslag w;
                 for (int l : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15})
                     w.findChild<QCheckBox *>(QStringLiteral("Check%1").arg(l))->setChecked(true);
                 // Settlements an earlier round wrote take new numbers only when asked.
                 for (Lijstkeuze soort : {Lijstkeuze::AfrekeningCentrum, Lijstkeuze::AfrekeningVereniging})
                     if (QFile::exists(afrekeninglijst(soort))) {
                         m_dialogs->messageAnswers << MsgResult::Yes;
                         break;
                     }
                 m_dialogs->messageAnswers << MsgResult::Ok    // the centre not in the club store
                                           << MsgResult::Yes   // the percentage of every participant
                                           << MsgResult::Ok << MsgResult::Ok   // settlements per centre, per club
                                           << MsgResult::Ok;   // "Lijst(en) printen is klaar."
                 w.start();
                 w.klaar();
                 return uitslaglijsten();
             }},
            {"championship schema, and the schema of races and championships", Vast, [this]() -> QStringList {
                 Kampioen w(QStringLiteral("A01"), QStringLiteral("A01-NPO"));
                 toon(w);
                 // A championship with the defaults and a long name.
                 QTimer::singleShot(0, [] {
                     if (auto *e = qobject_cast<KampioenNieuw *>(QApplication::activeModalWidget())) {
                         qortest::typeIn(e->view(), kampioen::Naam, 1, QStringLiteral("Vitesse en midfond duiven generaal kampioen"));
                         klik(*e, "Command1");
                     }
                 });
                 klik(w, "Command1");
                 klik(w, "Command10");
                 {
                     KampAutm s(QStringLiteral("A01"), w.VSkamp());   // "Schema automatisch"
                     toon(s);
                     klik(s, "Command2");
                     s.close();
                 }
                 m_dialogs->messageAnswers << MsgResult::No;   // keep nothing of this
                 klik(w, "Command8");
                 return QStringList{QStringLiteral("A01-Schema kampioenschappen.pdf"),
                                    pdfBestandsnaam(QStringLiteral("A01-Schema Wedvluchten <--> kampioenschappen, printdatum: ")
                                                    + Clock::currentDate().toString(QStringLiteral("dd-MM-yyyy")))};
             }},
            // Counted for both races: the standing up to A24 is gone once
            // A25 is counted, and printed from A24 it is refused (it would
            // hold A25's points under A24's name); from A25 it is written.
            {"championship standings and the combined standing", PerWedvlucht, [this]() -> QStringList {
                 Grid g;
                 kampioenDefinities(g);
                 Printkamp w(g, QStringLiteral("A01"), QStringLiteral("A01-NPO"));
                 toon(w);
                 m_dialogs->messageAnswers << MsgResult::Ok;   // what it printed, or why not
                 klik(w, "Command2");
                 w.close();
                 if (globals().wedvluchtcode != QLatin1String("A25"))
                     return {};
                 return {QStringLiteral("A25-A01-kamp-03.pdf"), QStringLiteral("A25-A01-kamp-03.txt"),
                         QStringLiteral("A25-A01-kamp-14-Combi-generaal.pdf")};
             }},
            // Every invoice is a new one: the second of a member never
            // replaces the first.
            {"fee invoice of a member", Nieuw, [this]() -> QStringList {
                 m_leden.setCurrent(1, 1);
                 FContributie w(&m_leden, &shared().ver);
                 toon(w);
                 auto *tarief = w.findChild<GridView *>(QStringLiteral("VScontributie"));
                 const std::pair<int, QString> cellen[] = {
                     {Aantal, QStringLiteral("12")}, {Bedrag, QStringLiteral("123456,75")},
                     {Omschrijving, QStringLiteral("Contributie seizoen, inclusief bondsbijdrage en verzekering")}};
                 for (const auto &[kolom, tekst] : cellen)
                     tarief->gridModel()->setData(tarief->indexOf(1, kolom), tekst, Qt::EditRole);
                 klik(w, "Command2");   // the invoice waits on its page
                 m_dialogs->messageAnswers << MsgResult::Ok;   // what was written, before the restart
                 klik(w, "Command1");   // "Klaar / OK": the page is written
                 return {pdfBestandsnaam(printer().laatsteAfdruk().document)};
             }},
            {"clubs, the details", Vast, []() -> QStringList {
                 Clubs w;
                 w.laden();
                 toon(w);
                 w.view()->selectAll();
                 klik(w, "Command4");
                 w.close();
                 return {QStringLiteral("Verenigingen printen.pdf")};
             }},
            {"clubs, the table", Vast, []() -> QStringList {
                 Clubs w;
                 w.laden();
                 toon(w);
                 klik(w, "Command6");
                 w.close();
                 return {QStringLiteral("Verenigingen.pdf")};
             }},
            // The booklet opens the member store for itself and closes it after.
            {"distance booklet of a member", Vast, [this]() -> QStringList {
                 TipesProgramma w;
                 toon(w);
                 m_dialogs->inputAnswers << QStringLiteral("05270001");
                 klik(w, "Command9");
                 w.close();
                 return {QStringLiteral("05270001-Vliegpr.pdf")};
             }},
        };

        // The files of each print of the first round, by document and what it is of.
        std::map<QString, QStringList> eersteRonde;
        for (int ronde = 1; ronde <= 2; ++ronde) {
            for (const Document &d : documenten) {
                for (const auto &[wedvlucht, organisatie] : waarvan(d.van)) {
                    wedvluchtKiezen(wedvlucht);
                    racedata().werk.setCurrent(organisatie, 0);
                    const QString welk = QStringLiteral("%1 (wedvlucht %2, organisatie %3)")
                                             .arg(QString::fromLatin1(d.wat))
                                             .arg(wedvlucht + 1)
                                             .arg(organisatie);
                    const QString wat = welk + QStringLiteral(", ronde %1").arg(ronde);
                    const std::map<QString, Stand> voor = bestanden();
                    m_dialogs->shown.clear();
                    m_dialogs->unexpected.clear();
                    // What a window asks once (the year of the neutralisation
                    // table) it does not ask again: each print its own answers.
                    m_dialogs->inputAnswers.clear();
                    m_dialogs->messageAnswers.clear();
                    // A window that closes the member stores behind it (the loft
                    // register, the club window's restart) leaves them to the main
                    // window, which opens them again.
                    if (!shared().lid.isOpen())
                        openbasisbestanden();
                    QStringList namen = d.printen();
                    QVERIFY2(!QTest::currentTestFailed(), qPrintable(wat));
                    QVERIFY2(m_dialogs->unexpected.isEmpty(),
                             qPrintable(wat + QStringLiteral(": ") + m_dialogs->unexpected.join('|')));
                    for (const QString &melding : m_dialogs->messages())
                        QVERIFY2(!melding.contains(QStringLiteral("mislukt")), qPrintable(wat + ": " + melding));

                    QStringList nieuw, vervangen, geschreven;
                    for (const auto &[pad, stand] : bestanden()) {
                        const auto was = voor.find(pad);
                        if (was == voor.end())
                            nieuw << pad;
                        else if (was->second != stand)
                            vervangen << pad;
                        else
                            continue;
                        geschreven << QFileInfo(pad).fileName();
                    }
                    geschreven.sort();
                    namen.sort();
                    const QStringList gezegd = m_dialogs->uitkomsten() + m_dialogs->messages();
                    const QString verslag = QStringLiteral("%1: %2 expected, written: %3 (replaced: %4); said: %5")
                                                .arg(wat, namen.join(QStringLiteral(", ")),
                                                     geschreven.join(QStringLiteral(", ")),
                                                     vervangen.join(QStringLiteral(", ")), gezegd.join('|'));
                    QVERIFY2(geschreven == namen, qPrintable(verslag));
                    if (ronde == 1 || (d.van & Nieuw)) {
                        // A document of its own: nothing it wrote stood there before.
                        QVERIFY2(vervangen.isEmpty(), qPrintable(verslag));
                        if (ronde == 1)
                            eersteRonde[welk] = namen;
                        for (const QString &naam : namen)
                            QVERIFY2(ronde == 1 || !eersteRonde[welk].contains(naam), qPrintable(verslag));
                    } else {
                        // Printed again: its own files and none other, replaced.
                        QVERIFY2(nieuw.isEmpty() && namen == eersteRonde[welk], qPrintable(verslag));
                    }
                    // Said once: every file is named in what the command said,
                    // a replaced one as replaced.
                    for (const QString &pad : nieuw + vervangen) {
                        const QString gemeld = gezegdVan(gezegd, QDir::toNativeSeparators(pad));
                        QVERIFY2(!gemeld.isEmpty(), qPrintable(QStringLiteral("%1 not named. ").arg(pad) + verslag));
                        QVERIFY2(!vervangen.contains(pad) || gemeld.contains(QStringLiteral("vervangen")),
                                 qPrintable(QStringLiteral("%1 replaced without a word. ").arg(pad) + verslag));
                    }
                    if (ronde == 1)
                        for (const QString &pad : nieuw) {
                            if (!pad.endsWith(QStringLiteral(".pdf")))
                                continue;
                            // A list's text file opens with the heading its
                            // PDF opens with. Label sheets lay out their
                            // labels apart in each.
                            const QString tekstbestand = pad.chopped(4) + QStringLiteral(".txt");
                            if (QFileInfo::exists(tekstbestand)
                                && !QFileInfo(pad).fileName().contains(QStringLiteral("labels"), Qt::CaseInsensitive)) {
                                const auto kop = [](const QString &tekst) {
                                    QStringList regels;
                                    for (const QString &r : tekst.split(QLatin1Char('\n')))
                                        if (!r.trimmed().isEmpty() && regels.size() < 2)
                                            regels << r.simplified();
                                    return regels;
                                };
                                const QStringList opPapier = kop(qortest::pdfTekst(pad));
                                const QStringList inTekst = kop(codec::fromCp1252(qortest::readAll(tekstbestand)));
                                QVERIFY2(opPapier.isEmpty() || opPapier == inTekst,
                                         qPrintable(wat + QStringLiteral(": ") + QFileInfo(pad).fileName()
                                                    + QStringLiteral("\n  PDF: ") + opPapier.join(QStringLiteral(" || "))
                                                    + QStringLiteral("\n  TXT: ") + inTekst.join(QStringLiteral(" || "))));
                            }
                            const QStringList buiten = qortest::buitenDrukgebied(pad);
                            QVERIFY2(buiten.isEmpty(),
                                     qPrintable(wat + QStringLiteral(":\n") + buiten.mid(0, 20).join('\n')));
                        }
                }
            }
        }
    }

private:
    static void toon(QWidget &w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    // The race and organisation rows a document is printed for: the first
    // race and organisation, and the second of each where another document
    // of it is made.
    static QList<std::pair<int, int>> waarvan(int van)
    {
        QList<std::pair<int, int>> uit{{0, 1}};
        if (van & PerOrganisatie)
            uit.append({0, 2});
        if (van & PerWedvlucht)
            uit.append({1, 1});
        return uit;
    }
    // The documents and lists the program wrote, in the folders it writes
    // them in; the announcement the results run keeps is no document.
    std::map<QString, Stand> bestanden() const
    {
        std::map<QString, Stand> uit;
        for (const char *map : {"output", "Inkorven", "Lichten"})
            for (QDirIterator it(m_folder->file(QString::fromLatin1(map)), QDir::Files, QDirIterator::Subdirectories);
                 it.hasNext();) {
                const QString pad = it.next();
                if (pad.endsWith(QStringLiteral("-mededeling.txt")))
                    continue;
                QFile f(pad);
                Stand s;
                s.gewijzigd = QFileInfo(pad).lastModified();
                if (f.open(QIODevice::ReadOnly))
                    s.hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
                uit[pad] = s;
            }
        return uit;
    }
    // The line (and the line after it) that names `pad` in what was said;
    // empty when none does.
    static QString gezegdVan(const QStringList &gezegd, const QString &pad)
    {
        for (const QString &tekst : gezegd) {
            const QStringList regels = tekst.split(QLatin1Char('\n'));
            for (int i = 0; i < regels.size(); ++i)
                if (regels[i].contains(pad))
                    return regels[i] + QLatin1Char('\n') + regels.value(i + 1);
        }
        return {};
    }
    QString wedvluchtnaam() const { return QString::fromLatin1(kWedvluchten[m_wedvlucht].naam); }
    QString kontrolenaam(const QString &wat) const
    {
        return racedata().org() + QLatin1Char('-') + wedvluchtnaam() + QStringLiteral("-kontrolelijst-") + wat
            + QStringLiteral(".pdf");
    }
    // The lists of the results run with the boxes the test ticks: the
    // document of each and its text file, under one name.
    QStringList uitslaglijsten() const
    {
        const QString code = QString::fromLatin1(kWedvluchten[m_wedvlucht].code);
        const QString naam = code + QLatin1Char('-') + wedvluchtnaam();
        const QString org = racedata().org();
        QStringList namen;
        for (const char *lijst : {"-uitslag", "-verkorte-uitslag", "-winnaars-per-ver", "-hoogste-perc",
                                  "-verdeelstaat", "-afrekening-vereniging", "-eindafrekening",
                                  "-totaalstaten-per-centrum", "-recap-per-deelnemer", "-klokkenstaat"})
            for (const char *soort : {".pdf", ".txt"})
                namen << org + QLatin1Char('-') + naam + QString::fromLatin1(lijst) + QString::fromLatin1(soort);
        return namen;
    }
    // The members' pool sheets of both organisations and their pigeons,
    // clocked, in the race stores open.
    void wedvluchtVullen()
    {
        for (int i = 0; i < 3; ++i) {
            qortest::kontroleBlad(lidnummer(i), QStringLiteral("1234"), 12);
            qortest::kontroleBlad(lidnummer(i), QStringLiteral("1234"), 12, QStringLiteral("A02"));
        }
        for (int i = 1; i <= 3; ++i) {
            qortest::duif(lidnummer(0), QStringLiteral("24"), QStringLiteral("100000%1").arg(i), i);
            qortest::klasseringGeklokt(10 + i, 20.5 - i);
            RecordStore &d = shared().duif;
            d.setField(QStringLiteral("Afstand"), 250000.0 + i);
            qortest::fixture(d.update(), d.lastError());
        }
    }
    // Race `n` in hand: the program's race values and its race stores,
    // made and filled the first time.
    void wedvluchtKiezen(int n)
    {
        SharedObjects &s = shared();
        const Wedvlucht &w = kWedvluchten[n];
        Globals &g = globals();
        g.wedvlucht = QString::fromLatin1(w.naam).leftJustified(30);
        g.wedvluchtnaam = QString::fromLatin1(w.naam);
        g.wedvluchtcode = QString::fromLatin1(w.code);
        g.bewaardecode = g.wedvluchtcode;
        g.losdatum = QDateTime(w.losdag, QTime(0, 0));
        if (n == m_wedvlucht && s.duif.isOpen())
            return;
        const bool nieuw = qortest::racewinkelsOpenen();
        m_wedvlucht = n;
        if (nieuw)
            wedvluchtVullen();
    }

    // Loft championship 3 of A01, counted for both races, and composite 14 of it.
    void kampioenschapMaken()
    {
        using namespace kampioen;
        KeyedFile f;
        qortest::fixture(openbestand(f, kampioenbestand(QStringLiteral("A01"), 3)), QStringLiteral("championship store"));
        for (int i = 0; i < 3; ++i) {
            Kamprecord r;
            r.Lid = lidnummer(i);
            r.Sleutel = r.Lid + QStringLiteral("A01");
            r.CC = QStringLiteral("A01");
            r.Kamppunt = kamppunt(2 * Telduif + 100 - 10 * i);
            r.V[0] = Telduif + 50 - 5 * i;
            r.V[1] = Telduif + 50 - 5 * i;
            qortest::fixture(schrijven(f, r), f.lastError());
        }
        qortest::fixture(f.writeDict(VluchtcodesNaam, QStringLiteral("Vluchten@A24@A25@")), f.lastError());
        qortest::fixture(f.close(), f.lastError());
    }
    static void kampioenDefinities(Grid &g)
    {
        using namespace kampioen;
        tabelInrichten(g);
        const struct {
            int nummer;
            int soort;
            const char *naam;
        } rijen[] = {{3, NpoUniverseel, "Hok vitesse"}, {14, Samengesteld, "Generaal"}};
        for (const auto &d : rijen) {
            const int r = nieuweRij(g);
            g.setTextMatrix(r, kampioen::No, QString::number(d.nummer));
            g.setTextMatrix(r, kampioen::Soort, QString::number(d.soort));
            g.setTextMatrix(r, kampioen::Naam, QString::fromLatin1(d.naam));
            g.setCellChecked(r, kampioen::Selectie, CellCheck::Checked);
        }
        g.setTextMatrix(g.rows() - 1, kampioen::Delen, QStringLiteral("@3@"));
    }
    // Control lists: "Option<soort>" (1 member, 2 club, 3 all, 4 centre),
    // "Print lijst", the questions answered.
    void kontrolelijst(int soort, const QStringList &invoer, const QList<MsgResult> &antwoorden)
    {
        Kontrole w;
        toon(w);
        w.findChild<QRadioButton *>(QStringLiteral("Option%1").arg(soort))->setChecked(true);
        m_dialogs->inputAnswers << invoer;
        m_dialogs->messageAnswers << antwoorden;
        klik(w, "Command1");
        w.close();
    }
    // The coupling table of a make for the first member: Enter on the member,
    // then "Koppeltabel printen".
    template <class Venster>
    QString koppeltabel(const char *knop, const char *merk)
    {
        m_leden.setCurrent(1, 1);
        Venster w(m_leden);
        toon(w);
        // Enter on the member loads the member's table from the disk
        // (where the make lists the members).
        if (auto *leden = w.template findChild<GridView *>(QStringLiteral("Flexlid"))) {
            leden->setFocus();
            QTest::keyClick(leden, Qt::Key_Return);
        }
        klik(w, knop);
        w.close();
        return QStringLiteral("koppeltabel-%1-%2.pdf").arg(QString::fromLatin1(merk), m_leden.textMatrix(1, 1).trimmed());
    }
    // The member print desk, for club 0527, one report ticked.
    void ledenprint(const char *vink)
    {
        Ledenprint w(m_leden);
        toon(w);
        w.findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("0527"));
        w.findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("25.00 €"));
        w.findChild<QCheckBox *>(QString::fromLatin1(vink))->setChecked(true);
        m_dialogs->messageAnswers << MsgResult::Ok;   // "Printopdracht uitgevoerd!" and what it wrote
        klik(w, "Command1");
        w.close();
    }
};

QTEST_MAIN(TestGuiAlleAfdrukken)
#include "tst_gui_alleafdrukken.moc"
