// The race command pieces as the menus call them: the refusals of the race
// choice with their messages, the whole path from the programme row to the
// task window, and the release-site window's import and export.

#include "coresupport.h"
#include "support_racesetup.h"

#include "core/globals.h"
#include "core/startup.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/concour.h"
#include "race_setup/windows/losplaats.h"
#include "race_setup/windows/racecommand.h"
#include "race_setup/windows/racesetupcommands.h"
#include "race_setup/windows/taakcommandos.h"
#include "core/windows/menucommands.h"
#include "race_setup/windows/taakvenster.h"
#include "testpaths.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTest>

using namespace qor;

// Drives the race choice and the release-site window through the calls the menu commands make,
// with every box and file chooser answered from the queues of ScriptedDialogs. A test fills the
// site table and the programme, selects a programme row, queues its answers and then runs the
// command. Modal windows block that call, so a zero timer started beforehand presses their button
// from inside the window's own event loop. Results are read from the program-wide state (globals,
// shared stores, site table), which is why each test starts from a fresh folder and ends by
// unloading the windows.
class TestGuiRaceCommand : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around every test function, and around every data row of one,
    // so the two refusal rows do not see each other's state.
    void init();
    void cleanup();
    void refusalsShowTheirMessages_data();
    void refusalsShowTheirMessages();
    void chosenRaceRunsToTheTaskWindow();
    void unknownSiteCodeOpensTheRaceAndSaysWhich();
    void releaseSitesImportAndExport();
    void editMovesToTheNextShownColumn();
    void mapAddressOfASite();
    void maintenanceMenuTakesTheChosenSite();
    void sitesAddableAfterARefusedBasketing();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service, so that a test can queue answers and read back what was
    // shown while the program uses the same object.
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};

void TestGuiRaceCommand::init()
{
    // The folder has to exist first, since freshProgram sets the program up on it; the shared
    // stores, race data and site table are emptied after that.
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    losplaats::ontladen();
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
}

void TestGuiRaceCommand::cleanup()
{
    concourOntladen();
    losplaatsOntladen();
    // Objects handed to deleteLater normally wait for the event loop. Sending their events here
    // destroys them now, before the program state and the folder they may still use go away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qortest::resetProgramState();
    m_folder.reset();
}

void TestGuiRaceCommand::refusalsShowTheirMessages_data()
{
    QTest::addColumn<QString>("losplcode");
    QTest::addColumn<bool>("rijGekozen");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("titel");
    const QString geenCode = QStringLiteral("Losplaatst heeft geen NPO-losplaatscode.\n\n"
                                            "S.v.p. In de losplaatsentabel en wedvluchtentabel deze code invoeren.");
    // A row is chosen and only the site code is empty, so the missing code is the one possible
    // cause of this refusal.
    QTest::newRow("no NPO code") << "" << true << geenCode << "Geen NPO-losplaats-code!!!";
    // The code 471 matches the site the test adds, which leaves the missing row as the only cause.
    QTest::newRow("no row") << "471" << false
                            << "Er is nog geen wedvlucht gekozen!!\n\nEerst een wedvlucht kiezen in het wedvluchten programma."
                            << "Wedvlucht kiezen";
}

void TestGuiRaceCommand::refusalsShowTheirMessages()
{
    QFETCH(QString, losplcode);
    QFETCH(bool, rijGekozen);
    QFETCH(QString, tekst);
    QFETCH(QString, titel);
    globals().stationmodus = -99;
    qortest::losplaatsRij(QStringLiteral("BOURGES"), QStringLiteral("471"), QStringLiteral("35"),
                          QStringLiteral("250000"));
    const int r = qortest::programmaRij(QDate(2024, 5, 18), QStringLiteral("A24"), QStringLiteral("BOURGES"),
                                        QStringLiteral("+470449.10"), QStringLiteral("+022348.20"), losplcode);
    // Row 0 stands for no race chosen. The programme row itself is added in both cases, so the
    // refusal comes from the selection and not from an empty programme.
    shared().flexprog.setCurrent(rijGekozen ? r : 0, 0);

    // The answer must be queued before the call, because the command shows its message and returns
    // only after it is answered.
    m_dialogs->messageAnswers << MsgResult::Ok;
    wedvlucht_kiezen(nullptr);
    // -1 marks a choice that was broken off; the test of an accepted race expects 0 here.
    QCOMPARE(globals().keuzeafgebroken, -1);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().text, tekst);
    QCOMPARE(m_dialogs->shown.first().title, titel);
    QCOMPARE(m_dialogs->shown.first().icon, MsgIcon::Critical);
    // The refusal has to fall before the race is opened: an accepted race leaves this store open.
    QVERIFY(!shared().duif.isOpen());
}

void TestGuiRaceCommand::chosenRaceRunsToTheTaskWindow()
{
    QVERIFY(qortest::maakPoolsysteem(m_folder->path(), QStringLiteral("A01-NPO")));
    qortest::losplaatsRij(QStringLiteral("BOURGES"), QStringLiteral("471"), QStringLiteral("35"),
                          QStringLiteral("250000"));
    const int r = qortest::programmaRij(QDate(2024, 5, 18), QStringLiteral("A24"), QStringLiteral("BOURGES"),
                                        QStringLiteral("+470449.10"), QStringLiteral("+022348.20"),
                                        QStringLiteral("471"));
    shared().flexprog.setCurrent(r, 0);
    // wedvlucht_kiezen is not told which task it serves. It goes by this global, which must equal
    // the number the task window is registered under below.
    globals().taak = 2;
    QList<Taakvoorbereiding> geopend;
    // Stands in for the real task window: it only keeps the preparation it is handed, so the test
    // can count the openings and look at the values.
    taakvenster::registreer(2, [&](const Taakvoorbereiding &v, QWidget *) { geopend << v; });

    // The dialog is modal: confirm it as soon as it shows.
    QString caption;
    // Must be started before wedvlucht_kiezen, which does not return while the dialog is open. The
    // timer fires once an event loop runs, and QTRY_VERIFY keeps that loop going until the dialog
    // is visible.
    QTimer::singleShot(0, this, [&] {
        Concour *c = concourVenster();
        QTRY_VERIFY(c->isVisible());
        caption = c->windowTitle();
        c->findChild<QPushButton *>(QStringLiteral("Command3"))->click();
    });
    wedvlucht_kiezen(nullptr);

    QCOMPARE(globals().keuzeafgebroken, 0);
    // The dialog shows the site name padded to 30 characters, so BOURGES (7) is followed by 23
    // spaces; the caption prepared for the task window has the bare name.
    QCOMPARE(caption, QStringLiteral("Bezig met wedvlucht: A24, ") + QStringLiteral("BOURGES").leftJustified(30));
    QVERIFY(shared().duif.isOpen());
    QCOMPARE(geopend.size(), 1);
    QCOMPARE(geopend.first().caption, QStringLiteral("Bezig met wedvlucht: BOURGES"));
    // Both times are derived from the race date alone: 18 May 2024 gives one second past midnight
    // here and the last second of that day for mklok.
    QCOMPARE(geopend.first().zetslag, QDateTime(QDate(2024, 5, 18), QTime(0, 0, 1)));
    QCOMPARE(geopend.first().mklok, QDateTime(QDate(2024, 5, 18), QTime(23, 59, 59)));
    QCOMPARE(geopend.first().organisatiekeuze, QStringList{QStringLiteral("A01")});
    // The 35 given as text in the site row arrives as a number in the race data, which shows that
    // the site was found by its code.
    QCOMPARE(racedata().pooltabel[1].vracht, qint16(35));

    // Shown again in the same command (confirmed): not shown a second time.
    wedvluchtopenen(r, nullptr);
    QCOMPARE(geopend.size(), 1);
}

// A code the site table lacks (here only a prefix of a site's code) opens
// the race all the same; the message names the code first.
void TestGuiRaceCommand::unknownSiteCodeOpensTheRaceAndSaysWhich()
{
    qortest::losplaatsRij(QStringLiteral("BOURGES"), QStringLiteral("471"), QStringLiteral("35"),
                          QStringLiteral("250000"));
    // The race carries code 47 while the table holds only 471. A search on the beginning of the
    // code would wrongly find BOURGES.
    const int r = qortest::programmaRij(QDate(2024, 5, 18), QStringLiteral("A24"), QStringLiteral("BOURGES"),
                                        QStringLiteral("+470449.10"), QStringLiteral("+022348.20"),
                                        QStringLiteral("47"));
    shared().flexprog.setCurrent(r, 0);
    globals().taak = 2;
    globals().basisafstand = 123;   // of the race chosen before
    bool getoond = false;
    QTimer::singleShot(0, this, [&] {
        Concour *c = concourVenster();
        QTRY_VERIFY(c->isVisible());
        // Reached only when the dialog became visible. A failed wait leaves just this lambda, so
        // the flag then stays false and the check after the command fails as well.
        getoond = true;
        c->findChild<QPushButton *>(QStringLiteral("Command4"))->click();
    });
    m_dialogs->messageAnswers << MsgResult::Ok;
    wedvlucht_kiezen(nullptr);
    QCOMPARE(m_dialogs->shown.size(), 1);
    // The space after 47 matters: without it a message naming 471 would also pass.
    QVERIFY2(m_dialogs->shown.first().text.contains(QStringLiteral("NPO-losplaatscode 47 ")),
             qPrintable(m_dialogs->shown.first().text));
    QCOMPARE(m_dialogs->shown.first().icon, MsgIcon::Exclamation);
    QVERIFY(getoond);
    // The 123 set above must be gone. With no site found there is no distance to take over, and
    // that of the earlier race may not linger.
    QCOMPARE(globals().basisafstand, 0.0);
}

void TestGuiRaceCommand::releaseSitesImportAndExport()
{
    Losplaats *venster = losplaatsVenster();
    const QString lp = QStringLiteral(QOR_TEST_DATA "/race_setup/sites.LP");
    // The queues are used in order: the import first takes the file name, then shows its closing
    // message, which needs one answer.
    m_dialogs->fileAnswers << lp;
    m_dialogs->messageAnswers << MsgResult::Ok;
    venster->importeren();
    QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Inlezen van het losplaatsenbestand is klaar!"));
    // The heading row counts too, so 5 rows are four sites.
    QCOMPARE(losplaats::tabel().rows(), 5);

    // The export copies the saved table, as OK saved it.
    venster->ok();
    const QString doel = m_folder->file(QStringLiteral("stick/losplaatsen.grd"));
    // One file answer for each of the three exports below: the expected file name, another name in
    // the same folder, which ends in the "geen losplaatsen-bestand" message, and an empty name,
    // which means cancelled.
    m_dialogs->fileAnswers << doel << m_folder->file(QStringLiteral("stick/sites.grd")) << QString();
    m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok << MsgResult::Ok;
    venster->exporteren();
    QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Losplaatsen zijn geexporteerd!"));
    QCOMPARE(qortest::readAll(doel), qortest::readAll(losplaats::bestand()));
    venster->exporteren();
    QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Er is geen losplaatsen-bestand gevonden!"));
    venster->exporteren();
    QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Losplaatsen exporteren is geannuleerd!"));

    // Importing the program's own table over itself keeps it.
    const QByteArray voor = qortest::readAll(losplaats::bestand());
    m_dialogs->fileAnswers << losplaats::bestand();
    m_dialogs->messageAnswers << MsgResult::Ok;
    venster->importeren();
    QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Losplaatsen zijn geimporteerd!"));
    QCOMPARE(qortest::readAll(losplaats::bestand()), voor);
    QCOMPARE(losplaats::tabel().rows(), 5);
}

void TestGuiRaceCommand::editMovesToTheNextShownColumn()
{
    qortest::losplaatsRij(QStringLiteral("BOURGES"), QStringLiteral("471"), QStringLiteral("35"),
                          QStringLiteral("250000"));
    Losplaats *venster = losplaatsVenster();
    GridView *view = venster->view();
    Grid &t = losplaats::tabel();
    // Cleared first, so that the -1 checked below can only come from the edit.
    globals().herstartnodig = 0;

    // Goes through the model, as a cell editor does when it commits. The edit does three things at
    // once: the name becomes upper case, the current column moves on to Vracht and the restart
    // flag is set.
    view->model()->setData(view->indexOf(1, losplaats::Naam), QStringLiteral("noyon"));
    QCOMPARE(t.textMatrix(1, losplaats::Naam), QStringLiteral("NOYON"));
    QCOMPARE(t.col(), int(losplaats::Vracht));
    QCOMPARE(globals().herstartnodig, -1);

    view->model()->setData(view->indexOf(1, losplaats::Vracht), QStringLiteral("40"));
    QCOMPARE(t.col(), int(losplaats::GpsNoord));   // past the hidden columns 3 and 4
}

void TestGuiRaceCommand::mapAddressOfASite()
{
    // Degrees, minutes and seconds stand side by side: +515530.12 is 51 + 55/60 + 30.12/3600 =
    // 51.92503333, and -012000,00 is 1 + 20/60 with the minus kept, written -01.33333333. A comma
    // is accepted as decimal sign, but the address gets a point.
    QCOMPARE(Losplaats::kaartadres(QStringLiteral("+515530.12"), QStringLiteral("-012000,00")),
             QStringLiteral("https://www.google.com/maps?&z=15&q=51.92503333,-01.33333333"));
}

void TestGuiRaceCommand::maintenanceMenuTakesTheChosenSite()
{
    // The commands are looked up by menu name further on, so they have to be registered first.
    registreerwedvluchtinstelcommandos();
    qortest::losplaatsRij(QStringLiteral("BOURGES"), QStringLiteral("471"), QStringLiteral("35"),
                          QStringLiteral("250000"));
    const int noyon = qortest::losplaatsRij(QStringLiteral("NOYON"), QStringLiteral("123"), QStringLiteral("40"),
                                            QStringLiteral("300000"));
    // Any value but 99 will do: the command itself must set 99.
    globals().taak = 1;
    QTimer::singleShot(0, this, [&] {
        Losplaats *venster = losplaatsVenster();
        QTRY_VERIFY(venster->isVisible());
        // The window works on the shared table, so moving the table's current row chooses the
        // site. NOYON is the second one, which shows that the row is used and not simply the first
        // site.
        losplaats::tabel().setCurrent(noyon, losplaats::Naam);
        venster->findChild<QPushButton *>(QStringLiteral("Command3"))->click();
    });
    menucommando(QStringLiteral("mnuBasislosplaats"))();

    QCOMPARE(globals().taak, 99);
    QCOMPARE(globals().wedvlucht, QStringLiteral("NOYON").leftJustified(30));
    QCOMPARE(globals().vrachtcenten, 40.0);
    QCOMPARE(globals().npo_loscode, 123);
    QVERIFY(m_dialogs->shown.isEmpty());   // nothing edited: no restart notice
    // A separate grid read from disk, so the check sees what OK stored and not the table still in
    // memory. Two sites and the heading make 3 rows.
    Grid opgeslagen;
    QVERIFY(opgeslagen.loadGrid(losplaats::bestand(), GridSave::DataOnly));
    QCOMPARE(opgeslagen.rows(), 3);
}

// On a fresh folder a basketing command refused for a race without
// release-site code ends before its clean-up, with the release-site window
// still loaded and its add and delete buttons hidden; "Losplaatsen" from the
// menu then still adds a site with its button, and OK stores it.
void TestGuiRaceCommand::sitesAddableAfterARefusedBasketing()
{
    registreerwedvluchtcommandos();
    registreerwedvluchtinstelcommandos();
    const RestartSeam seam = restartSeam();
    // The guard puts the seam back on every way out, also when a failed check returns early; later
    // tests would otherwise call lambdas whose counter is gone.
    const auto terug = qScopeGuard([seam] { restartSeam() = seam; });
    int herstarts = 0;
    // Counts the restart and reports success (the count is above 0 after the first call) without
    // starting anything; the empty quit keeps the test program itself running.
    restartSeam().start = [&herstarts](const QString &, const QStringList &) { return ++herstarts > 0; };
    restartSeam().quit = [] {};
    // The empty last argument is the missing site code that has the basketing command refused.
    const int r = qortest::programmaRij(QDate(2024, 5, 18), QStringLiteral("A24"), QStringLiteral("NOYON"),
                                        QStringLiteral("+492000.00"), QStringLiteral("+025900.00"), QString());
    shared().flexprog.setCurrent(r, 0);
    m_dialogs->messageAnswers << MsgResult::Ok;
    menucommando(QStringLiteral("mnuWedvluchtinzetten"))();
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("Geen NPO-losplaats-code!!!"));
    QVERIFY(losplaats::tabel().rows() == 1);

    QTimer::singleShot(0, this, [this] {
        Losplaats *venster = losplaatsVenster();
        // Presses OK however this lambda ends. If a check failed with the modal window still open,
        // the menu command below would never return.
        const auto klaar = qScopeGuard([venster] { venster->findChild<QPushButton *>(QStringLiteral("Command3"))->click(); });
        QTRY_VERIFY(venster->isVisible());
        QVERIFY(venster->findChild<QPushButton *>(QStringLiteral("Command2"))->isVisible());
        auto *toevoegen = venster->findChild<QPushButton *>(QStringLiteral("Command1"));
        QVERIFY(toevoegen->isVisible());
        QTest::mouseClick(toevoegen, Qt::LeftButton);
        QWidget *naam = nullptr;
        // Adding a row opens its name cell for typing a little later, so the test waits until the
        // focus is on a widget inside the grid before it sends keys.
        QTRY_VERIFY((naam = QApplication::focusWidget()) && venster->view()->isAncestorOf(naam));
        QTest::keyClicks(naam, QStringLiteral("noyon"));
        QTest::keyClick(naam, Qt::Key_Return);
        QTRY_COMPARE(losplaats::tabel().textMatrix(1, losplaats::Naam), QStringLiteral("NOYON"));
    });
    // For the restart notice, which follows because the table was changed this time.
    m_dialogs->messageAnswers << MsgResult::Ok;
    menucommando(QStringLiteral("mnuBasislosplaats"))();
    QCOMPARE(globals().wedvlucht.trimmed(), QStringLiteral("NOYON"));
    QCOMPARE(herstarts, 1);   // a site added restarts the program
    Grid opgeslagen;
    QVERIFY(opgeslagen.loadGrid(losplaats::bestand(), GridSave::DataOnly));
    QCOMPARE(opgeslagen.rows(), 2);
    QCOMPARE(opgeslagen.textMatrix(1, losplaats::Naam), QStringLiteral("NOYON"));
}

// Qt Test makes the application object here and runs the private slots. The moc output is included
// after it because the class is declared in this source file.
QTEST_MAIN(TestGuiRaceCommand)
#include "tst_gui_racecommand.moc"
