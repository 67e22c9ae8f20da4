// Every document printed from one small fixture (a club, three members with
// long names, a race basketed, clocked and calculated), each through the
// window and button the user prints it with: each is a PDF of its own name
// (none replaces another, none lands in a shared file) and no word of any of
// them stands past the paper's printable area. The wide lists are here on
// purpose: the fee and basketing year totals, the pool legend, the race
// outline, the control lists, the results run's lists and the schemas.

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
#include "core/stores.h"
#include "core/raceprogramme.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "core/startup.h"
#include "members/contributie.h"
#include "members/ledentabel.h"
#include "members/windows/clubs.h"
#include "members/windows/contributie.h"
#include "members/windows/leeftijdsopbouw.h"
#include "members/windows/ledenprint.h"
#include "exchange/fondclub.h"
#include "exchange/windows/fondclub.h"
#include "exchange/windows/labels.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"
#include "race_setup/neutralisation.h"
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

} // namespace

class TestGuiAlleAfdrukken : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    Grid m_leden;
    RestartSeam m_seam;
    int m_herstarts = 0;

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        qortest::inkorfwedvlucht(false);
        qortest::tweeOrganisaties();
        racedata().werk.setCurrent(1, 0);
        const char *namen[] = {"JANSSEN-VAN DER HEIJDEN-DE WIT", "PIETERSEN & ZONEN COMBINATIE",
                               "VAN DEN BERGH-OOSTERHOUT"};
        for (int i = 0; i < 3; ++i) {
            const QString lidnr = QStringLiteral("0527000%1").arg(i + 1);
            qortest::lid(lidnr, QString::fromLatin1(namen[i]), "1234");
            qortest::kontroleBlad(lidnr, QStringLiteral("1234"), 12);
            for (const char *code : {"V01", "V02", "M03"})
                qortest::fixture(jaartotaal::boekenInBestand(boeking(QString::fromLatin1(code), lidnr,
                                                                      QString::fromLatin1(namen[i]))),
                                 QStringLiteral("boeking"));
        }
        Grid jaar, tarief;
        jaartotaalInrichten(jaar);
        tariefInrichten(tarief);
        for (int i = 0; i < 3; ++i) {
            tarief.setTextMatrix(1, Aantal, "1");
            tarief.setTextMatrix(1, Bedrag, "123456.75");
            factuurToevoegen(jaar, tarief, QStringLiteral("0527000%1").arg(i + 1), QString::fromLatin1(namen[i]));
        }
        qortest::fixture(jaartotaalBewaren(jaar), QStringLiteral("jaartotaal contributie"));
        qortest::club(QStringLiteral("0527"), QStringLiteral("DE SNELLE VLEUGELS VAN HET NOORDEN"),
                      QStringLiteral("OOSTERHOUT"));
        qortest::fixture(ledentabelVullen(m_leden, shared().lid), QStringLiteral("ledentabel"));
        for (int i = 1; i <= 3; ++i) {
            const QString ring = QStringLiteral("100000%1").arg(i);
            qortest::hokring(QStringLiteral("24"), ring, QStringLiteral("05270001"));
            qortest::duif(QStringLiteral("05270001"), QStringLiteral("24"), ring, i);
            qortest::klasseringGeklokt(10 + i, 20.5 - i);
            RecordStore &d = shared().duif;
            d.setField(QStringLiteral("Afstand"), 250000.0 + i);
            qortest::fixture(d.update(), d.lastError());
        }
        // A prize for every two pigeons basketed: the results run has a list.
        racedata().pooltabel[1].prijzen1op = 2;
        racedata().pooltabel[1].startpunten = 1000;
        racedata().pooltabelkopie[1] = racedata().pooltabel[1];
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

    // One row for each document: the user's way to print it, and the name
    // its PDF is to have. Each is checked as it is printed (a PDF of that
    // name and no other, no word past the printable area); at the end the
    // folder holds exactly these, none replaced by another.
    void everyDocumentNamedAndInsideItsPage()
    {
        const QString race = globals().wedvlucht.trimmed();
        struct Document {
            const char *wat;
            std::function<QStringList()> printen;   // the names of its PDFs, in order
        };
        const std::vector<Document> documenten = {
            {"year totals of the fees", []() -> QStringList {
                 Contributiesom w;
                 toon(w);
                 w.printLijst();
                 w.close();
                 return {QStringLiteral("jaartotaal-contributie.pdf")};
             }},
            {"season ledger, the list", [this]() -> QStringList {
                 JaartotaalVenster w;
                 toon(w);
                 m_dialogs->inputAnswers << QStringLiteral("9999");
                 m_dialogs->messageAnswers << MsgResult::Ok;
                 klik(w, "Command2");
                 w.close();
                 return {QStringLiteral("jaartotaal-inkorven-alle.pdf")};
             }},
            {"season ledger, totals per race", [this]() -> QStringList {
                 JaartotaalVenster w;
                 toon(w);
                 m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
                 m_dialogs->inputAnswers << QStringLiteral("9999");
                 klik(w, "Command4");
                 w.close();
                 return {QStringLiteral("jaartotaal-inkorven-totalen-per-wedvlucht-alle.pdf")};
             }},
            {"pool legend", [this]() -> QStringList {
                 m_dialogs->messageAnswers << MsgResult::Ok;   // the clock last chosen takes no legend
                 clocks::TipesLegenda w;
                 toon(w);
                 klik(w, "Command3");
                 w.close();
                 return {QStringLiteral("Poule-legenda Tipes systeem.pdf")};
             }},
            {"race outline", [race]() -> QStringList {
                 OutlineVenster w;
                 toon(w);
                 klik(w, "Command4");
                 w.close();
                 return {pdfBestandsnaam(QStringLiteral("Outline Wedvlucht: ") + race)};
             }},
            {"control list, every participant", [this, race]() -> QStringList {
                 kontrolelijst(3, {QStringLiteral("1")}, {MsgResult::Yes, MsgResult::Ok});
                 return {race + QStringLiteral("-kontrolelijst-alle-deelnemers.pdf")};
             }},
            {"control list, one member", [this, race]() -> QStringList {
                 kontrolelijst(1, {QStringLiteral("1"), QStringLiteral("05270002")}, {MsgResult::Ok});
                 return {race + QStringLiteral("-kontrolelijst-lid-05270002.pdf")};
             }},
            {"control list, one club", [this, race]() -> QStringList {
                 kontrolelijst(2, {QStringLiteral("1"), QStringLiteral("0527")}, {MsgResult::Ok});
                 return {race + QStringLiteral("-kontrolelijst-vereniging-0527.pdf")};
             }},
            {"control list, one basketing centre", [this, race]() -> QStringList {
                 kontrolelijst(4, {QStringLiteral("1"), QStringLiteral("1234")}, {MsgResult::Ok});
                 return {race + QStringLiteral("-kontrolelijst-centrum-1234.pdf")};
             }},
            {"derby register", [this]() -> QStringList {
                 DerbyVenster w(QStringLiteral("A01"), kampioen::kampioenbestand(QStringLiteral("A01"), 3));
                 toon(w);
                 m_dialogs->messageAnswers << MsgResult::Ok;
                 klik(w, "Command4");
                 w.close();
                 return {QStringLiteral("A01-Derby duiven.pdf")};
             }},
            {"member list of a club", [this]() -> QStringList {
                 ledenprint("Check1");
                 return {QStringLiteral("0527-ledenlijst.pdf")};
             }},
            {"fee list of a club", [this]() -> QStringList {
                 ledenprint("Check6");
                 return {QStringLiteral("0527-contributielijst.pdf")};
             }},
            {"e-mail list of a club", [this]() -> QStringList {
                 m_dialogs->inputAnswers << QStringLiteral("2");
                 m_dialogs->messageAnswers << MsgResult::Ok;
                 ledenprint("Check7");
                 return {QStringLiteral("0527-email-adressen.pdf")};
             }},
            {"age structure of the members", [this]() -> QStringList {
                 LeeftijdsopbouwVenster w(m_leden);
                 toon(w);
                 klik(w, "Command2");
                 w.close();
                 return {pdfBestandsnaam(printer().laatsteAfdruk().document)};
             }},
            {"release sites", []() -> QStringList {
                 Losplaats w;
                 toon(w);
                 klik(w, "Command5");
                 w.close();
                 return {QStringLiteral("losplaatsen.pdf")};
             }},
            {"neutralisation times", [this]() -> QStringList {
                 m_dialogs->inputAnswers << QStringLiteral("2026");
                 Neutralisatie w(NeutralisatieSoort::ZLU);
                 toon(w);
                 klik(w, "cmdPrinten");
                 w.close();
                 return {QStringLiteral("ZLU-Neutralisatietijden.pdf")};
             }},
            {"labels of the participants", [this, race]() -> QStringList {
                 Labels w;
                 toon(w);
                 m_dialogs->messageAnswers << MsgResult::Ok;
                 klik(w, "Command1");
                 w.close();
                 return {QStringLiteral("A01-") + race + QStringLiteral("-labels.pdf")};
             }},
            {"fond club: its member list and its labels", [this]() -> QStringList {
                 Grid lijst;
                 fondclub::inrichten(lijst);
                 for (int i = 0; i < 3; ++i)
                     lijst.setTextMatrix(i + 1, fondclub::Lidnummer, QStringLiteral("0527000%1").arg(i + 1));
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
            {"pool system profile", []() -> QStringList {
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
            {"distances from the release sites to a member's loft", []() -> QStringList {
                 Lidrij lid;
                 lid.lidnr = QStringLiteral("05270001");
                 lid.naam = QStringLiteral("JANSSEN-VAN DER HEIJDEN-DE WIT");
                 lid.noord = QStringLiteral("520000.00");
                 lid.oost = QStringLiteral("060000.00");
                 Geodist w(lid);
                 toon(w);
                 klik(w, "Command1");
                 w.close();
                 // Named after the member and the moment it was printed.
                 const QString document = printer().laatsteAfdruk().document;
                 if (!document.startsWith(QStringLiteral("05270001: JANSSEN")))
                     return {QStringLiteral("<named %1>").arg(document)};
                 return {pdfBestandsnaam(document)};
             }},
            {"loft-ring list of a member", []() -> QStringList {
                 Hokring w;
                 toon(w);
                 klik(w, "Command5");
                 w.close();
                 return {QStringLiteral("05270001-Hokringenlijst.pdf")};
             }},
            {"cost overview of the basketing", []() -> QStringList {
                 kostenoverzichtMaken();
                 return {QFileInfo(kostenoverzichtpad()).fileName()};
             }},
            {"basket list", [this]() -> QStringList {
                 m_dialogs->inputAnswers << QStringLiteral("9999");
                 m_dialogs->messageAnswers << MsgResult::Ok;
                 basketing::koppelingen().mandenlijstprinter(nullptr);
                 return {globals().wedvluchtnaam + QStringLiteral("-A01-mandenlijst.pdf")};
             }},
            {"race programme", []() -> QStringList {
                 TipesProgramma w;
                 toon(w);
                 klik(w, "Command5");
                 w.close();
                 return {pdfBestandsnaam(QStringLiteral("Wedvluchten programma, printdatum: ")
                                        + values::Format(Clock::currentDate(), QStringLiteral("dd-mm-yyyy")))};
             }},
            {"coupling table, Atis", [this]() -> QStringList { return {koppeltabel<clocks::AtisKoppel>("Command4", "atis")}; }},
            {"coupling table, Bricon", [this]() -> QStringList { return {koppeltabel<clocks::BriconKoppel>("Command7", "bricon")}; }},
            {"coupling table, Megasys", [this]() -> QStringList { return {koppeltabel<clocks::MegasysKoppel>("Command6", "megasys")}; }},
            {"coupling table, Tauris", [this]() -> QStringList { return {koppeltabel<clocks::TaurisKoppel>("Command6", "tauris")}; }},
            {"coupling table, Tipes", [this]() -> QStringList { return {koppeltabel<clocks::TipesKoppelen>("Command5", "tipes")}; }},
            {"coupling table, Unikon", [this]() -> QStringList { return {koppeltabel<clocks::UnikonKoppel>("Command4", "unikon")}; }},
            {"chip-ring control data", [this]() -> QStringList {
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
                 m_dialogs->messageAnswers << MsgResult::Ok;   // what it wrote
                 klik(w, "Command3");
                 w.close();
                 return {globals().wedvluchtcode + QStringLiteral("-Security.pdf")};
             }},
            {"Tipes print receiver, the screen's text", [this]() -> QStringList {
                 // A receiver on the port that sends nothing.
                 clocksim::ScriptApparaat stil;
                 clocksim::Testopstelling opstelling(stil.pad());
                 clocks::LeesTipes w;
                 toon(w);
                 auto *scherm = w.findChild<QRadioButton *>(QStringLiteral("Option6"));
                 QTest::mouseClick(scherm, Qt::LeftButton, {}, QPoint(8, scherm->height() / 2));
                 w.findChild<QPlainTextEdit *>(QStringLiteral("Textbox"))
                     ->setPlainText(QStringLiteral("UITSLAG A01-BOURGES\n") + QString(130, QLatin1Char('=')));
                 m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;   // the printer is on; what it wrote
                 QTest::mouseClick(w.findChild<QAbstractButton *>(QStringLiteral("Command1")), Qt::LeftButton);
                 w.close();
                 return {QStringLiteral("Tipes printopdracht %1 001.pdf")
                     .arg(Clock::currentDate().toString(QStringLiteral("yyyy-MM-dd")))};
             }},
            {"classification of the race", [this, race]() -> QStringList {
                 Klasseringaanroep a;
                 a.org = QStringLiteral("A01");
                 a.organisatie = QStringLiteral("A01-NPO");
                 Klassering w(a);
                 toon(w);
                 m_dialogs->inputAnswers << QStringLiteral("500") << QStringLiteral("1");
                 klik(w, "Command2");
                 w.close();
                 return {QStringLiteral("A01-") + race + QStringLiteral("-klassering.pdf")};
             }},
            {"results run: result list, short classification, winners, percentages, distribution, settlements, "
             "final settlement, collective and total statements, clock statement",
             [this, race]() -> QStringList {
                 Uitslag w;
                 for (int l : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15})
                     w.findChild<QCheckBox *>(QStringLiteral("Check%1").arg(l))->setChecked(true);
                 m_dialogs->messageAnswers << MsgResult::Ok    // the centre not in the club store
                                           << MsgResult::Yes   // the percentage of every participant
                                           << MsgResult::Ok << MsgResult::Ok   // settlements per centre, per club
                                           << MsgResult::Ok;   // "Lijst(en) printen is klaar."
                 const QString uitslag = globals().wedvluchtcode + QLatin1Char('-') + race + QStringLiteral("-A01-");
                 w.start();
                 w.klaar();
                 QStringList namen;
                 for (const char *lijst : {"uitslag", "k-uitslag", "winnaars", "percentage", "verdeelstaat",
                                           "afrekening-v", "eindafrekening", "verzamelstaat", "Totaalstaat",
                                           "klokkenstaat"})
                     namen << uitslag + QString::fromLatin1(lijst) + QStringLiteral(".pdf");
                 return namen;
             }},
            {"championship schema, and the schema of races and championships", [this]() -> QStringList {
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
                     m_dialogs->messageAnswers << MsgResult::Ok;   // where it went
                     klik(s, "Command2");
                     s.close();
                 }
                 m_dialogs->messageAnswers << MsgResult::No;   // keep nothing of this
                 klik(w, "Command8");
                 return QStringList{QStringLiteral("A01-Schema kampioenschappen.pdf"),
                                    pdfBestandsnaam(QStringLiteral("A01-Schema Wedvluchten <--> kampioenschappen, printdatum: ")
                                                    + Clock::currentDate().toString(QStringLiteral("dd-MM-yyyy")))};
             }},
            {"fee invoice of a member", [this]() -> QStringList {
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
                 klik(w, "Command1");   // "Klaar / OK": the page is written
                 return {m_leden.textMatrix(1, 1).trimmed() + QStringLiteral("-Contributie.pdf")};
             }},
            {"clubs, the details", [this]() -> QStringList {
                 Clubs w;
                 w.laden();
                 toon(w);
                 w.view()->selectAll();
                 klik(w, "Command4");
                 w.close();
                 return {QStringLiteral("Verenigingen printen.pdf")};
             }},
            {"clubs, the table", []() -> QStringList {
                 Clubs w;
                 w.laden();
                 toon(w);
                 klik(w, "Command6");
                 w.close();
                 return {QStringLiteral("Verenigingen.pdf")};
             }},
            // The booklet opens the member store for itself and closes it after.
            {"distance booklet of a member", [this]() -> QStringList {
                 TipesProgramma w;
                 toon(w);
                 m_dialogs->inputAnswers << QStringLiteral("05270001");
                 klik(w, "Command9");
                 w.close();
                 return {QStringLiteral("05270001-Vliegpr.pdf")};
             }},
        };

        QStringList verwacht;
        for (const Document &d : documenten) {
            const QStringList voor = pdfs();
            m_dialogs->shown.clear();
            // A window that closes the member stores behind it (the loft
            // register, the club window's restart) leaves them to the main
            // window, which opens them again.
            if (!shared().lid.isOpen())
                openbasisbestanden();
            const QStringList namen = d.printen();
            QVERIFY2(!QTest::currentTestFailed(), d.wat);
            QVERIFY2(m_dialogs->unexpected.isEmpty(),
                     qPrintable(QString::fromLatin1(d.wat) + QStringLiteral(": ") + m_dialogs->unexpected.join('|')));
            for (const QString &melding : m_dialogs->messages())
                QVERIFY2(!melding.contains(QStringLiteral("mislukt")), qPrintable(melding));
            QStringList nieuw = pdfs();
            for (const QString &pad : voor)
                nieuw.removeOne(pad);
            QStringList geschreven;
            for (const QString &pad : nieuw)
                geschreven << QFileInfo(pad).fileName();
            geschreven.sort();
            QStringList gevraagd = namen;
            gevraagd.sort();
            QVERIFY2(geschreven == gevraagd,
                     qPrintable(QStringLiteral("%1: %2 expected, written: %3; said: %4")
                                    .arg(QString::fromLatin1(d.wat), gevraagd.join(QStringLiteral(", ")),
                                         geschreven.join(QStringLiteral(", ")), m_dialogs->messages().join('|'))));
            for (const QString &pad : nieuw) {
                const QStringList buiten = qortest::buitenDrukgebied(pad);
                QVERIFY2(buiten.isEmpty(), qPrintable(QString::fromLatin1(d.wat) + QStringLiteral(":\n")
                                                      + buiten.mid(0, 20).join('\n')));
            }
            verwacht << namen;
        }

        // None replaced another.
        QStringList gevonden;
        for (const QString &pad : pdfs())
            gevonden << QFileInfo(pad).fileName();
        gevonden.sort();
        verwacht.sort();
        QCOMPARE(gevonden, verwacht);
    }

private:
    static void toon(QWidget &w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    QStringList pdfs() const
    {
        QStringList uit;
        for (QDirIterator it(m_folder->path(), {QStringLiteral("*.pdf")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            uit << it.next();
        return uit;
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
        m_dialogs->messageAnswers << MsgResult::Ok;   // "Printopdracht uitgevoerd!"
        klik(w, "Command1");
        w.close();
    }
};

QTEST_MAIN(TestGuiAlleAfdrukken)
#include "tst_gui_alleafdrukken.moc"
