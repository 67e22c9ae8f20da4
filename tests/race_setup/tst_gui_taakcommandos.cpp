// The race commands as the main menu runs them: the refusal without a chosen
// race, the whole chain to a task window and back with its clean-up, Cancel in
// the set-up dialog, and the special paths.

#include "coresupport.h"
#include "support_racesetup.h"

#include "core/globals.h"
#include "core/shared.h"
#include "core/startup.h"
#include "platform/windows/dialogs.h"
#include "race_setup/racedata.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/concour.h"
#include "race_setup/windows/losplaats.h"
#include "race_setup/windows/racecommand.h"
#include "race_setup/windows/taakcommandos.h"
#include "race_setup/windows/taakvenster.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTest>

using namespace qor;

class TestTaakcommandos : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    int m_geopend = 0;

    // Makes everything an accepted race needs: a pool system, a site with code 471 and a programme
    // row with that same code, which is then selected.
    int kiesRace()
    {
        qortest::maakPoolsysteem(m_folder->path(), QStringLiteral("A01-NPO"));
        qortest::losplaatsRij(QStringLiteral("BOURGES"), QStringLiteral("471"), QStringLiteral("35"),
                              QStringLiteral("250000"));
        const int r = qortest::programmaRij(QDate(2024, 5, 18), QStringLiteral("A24"), QStringLiteral("BOURGES"),
                                            QStringLiteral("+470449.10"), QStringLiteral("+022348.20"),
                                            QStringLiteral("471"));
        shared().flexprog.setCurrent(r, 0);
        return r;
    }
    // Presses a button of the set-up dialog as soon as it shows.
    void straksKlikken(const char *knop)
    {
        // Presses once per call, so each command that opens the dialog needs its own call
        // beforehand. Only the pointer is captured, which is fine for the string literals passed
        // here, as they live as long as the program.
        QTimer::singleShot(0, this, [knop] {
            QTRY_VERIFY(concourVenster()->isVisible());
            concourVenster()->findChild<QPushButton *>(QString::fromLatin1(knop))->click();
        });
    }
    // A task window that closes at once, ending the task as a task window does.
    void testTaakvenster(int taak)
    {
        taakvenster::registreer(taak, [this](const Taakvoorbereiding &, QWidget *) {
            // Counted before the check, because a failed QVERIFY leaves only this lambda and the
            // opening would otherwise go unnoticed.
            ++m_geopend;
            QVERIFY(shared().lid.isOpen());   // master stores are open while it works
            Globals &g = globals();
            g.taakgesloten = -1;
            g.wedvluchtcode.clear();
            g.losplaatscode.clear();
        });
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        losplaats::ontladen();
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        m_geopend = 0;
    }
    void cleanup()
    {
        concourOntladen();
        losplaatsOntladen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qortest::resetProgramState();
        m_folder.reset();
    }

    void noRaceChosenIsRefusedInBothRoles_data()
    {
        QTest::addColumn<int>("stationmodus");
        QTest::newRow("basketing centre") << -99;
        QTest::newRow("calculation station") << 99;
    }
    void noRaceChosenIsRefusedInBothRoles()
    {
        QFETCH(int, stationmodus);
        globals().stationmodus = qint16(stationmodus);
        // Registered although it may not open: only then does a count of 0 mean that the command
        // held back.
        testTaakvenster(3);
        m_dialogs->messageAnswers << MsgResult::Ok;
        wedvluchtcommando(3, nullptr);
        QCOMPARE(globals().keuzeafgebroken, -1);
        QCOMPARE(m_dialogs->messages(),
                 QStringList{QStringLiteral("Er is nog geen wedvlucht gekozen!!\n\n"
                                            "Eerst een wedvlucht kiezen in het wedvluchten programma.")});
        QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("Wedvlucht kiezen"));
        QCOMPARE(m_geopend, 0);
        // A refusal must leave things as they were: no master store open and no hourglass.
        QVERIFY(!shared().lid.isOpen());
        QVERIFY(!QApplication::overrideCursor());
    }

    void chosenRaceRunsTheWholeChain()
    {
        kiesRace();
        testTaakvenster(1);
        straksKlikken("Command3");   // OK
        wedvluchtcommando(1, nullptr, {}, true, true);
        QCOMPARE(m_geopend, 1);
        QCOMPARE(globals().taak, 1);
        QCOMPARE(globals().taakgesloten, -1);
        QVERIFY(globals().wedvluchtcode.isEmpty());
        // The clean-up closed the master stores and left no hourglass.
        QVERIFY(!shared().lid.isOpen());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(m_dialogs->messages().isEmpty());
    }

    void cancelInTheSetupDialogOpensNoTaskWindow()
    {
        kiesRace();
        testTaakvenster(2);
        straksKlikken("Command4");   // Annuleren
        wedvluchtcommando(2, nullptr, {}, true);
        QCOMPARE(m_geopend, 0);
        QCOMPARE(globals().taakgesloten, -1);
        QVERIFY(!shared().lid.isOpen());
    }

    void ladiesCorrectionRestoresTheRole()
    {
        kiesRace();
        testTaakvenster(1);
        Globals &g = globals();
        // The role of a calculation station. The correction needs the basketing centre's role for
        // a while and has to put these values back.
        g.Rekenaar = 99;
        g.inkorfcentrum = 0;
        g.stationmodus = 99;
        int tijdens = 0;
        taakvenster::registreer(1, [&](const Taakvoorbereiding &, QWidget *) {
            // Read while the window is open, the one moment at which the borrowed role is visible.
            tijdens = globals().inkorfcentrum;
            QCOMPARE(globals().ladiescorrectie, 7);
            globals().taakgesloten = -1;
            globals().wedvluchtcode.clear();
            globals().losplaatscode.clear();
        });
        straksKlikken("Command4");   // cancelled
        ladiescorrectie(nullptr);
        // Cancel in the set-up dialog skips the task window, yet the role and the correction
        // number must be restored on that path as well.
        QCOMPARE(g.Rekenaar, qint16(99));
        QCOMPARE(g.inkorfcentrum, qint16(0));
        QCOMPARE(g.ladiescorrectie, 0);
        // Confirmed this time: the basketing window ran as at a basketing centre.
        straksKlikken("Command3");
        ladiescorrectie(nullptr);
        // 99 while the window was open against the 0 set at the start.
        QCOMPARE(tijdens, 99);
        QCOMPARE(g.Rekenaar, qint16(99));
    }

    void chipRingControlOnlyAtACalculationStation()
    {
        int geopend = 0;
        // Special windows are registered by name; this one only counts its openings.
        speciaalvenster::registreer(QStringLiteral("Page2"), [&](QWidget *) { ++geopend; });
        globals().stationmodus = -99;
        m_dialogs->messageAnswers << MsgResult::Ok;
        chipringcontrole(nullptr);
        // The refusal names the role the control needs.
        const QStringList m = m_dialogs->messages();
        QVERIFY2(m.size() == 1 && m.first().startsWith(QStringLiteral("Gebruik van deze optie is niet toegestaan!!"))
                     && m.first().contains(QStringLiteral("uitrekenaar")),
                 qPrintable(m.join('|')));
        QCOMPARE(geopend, 0);
        globals().stationmodus = 99;
        // Needed only from here on, since the refusal above falls on the role before a race
        // matters. No button press is planned, as this command takes the selected race without the
        // set-up dialog.
        kiesRace();
        chipringcontrole(nullptr);
        QCOMPARE(geopend, 1);
        QCOMPARE(globals().wedvluchtcode, QStringLiteral("A24"));
        QVERIFY(shared().lid.isOpen());   // stays open until the next clean-up
    }

    void splitThatSplitsNothingDoesNotRestart()
    {
        kiesRace();
        RestartSeam saved = restartSeam();
        int herstarts = 0;
        // Reports a successful start without starting anything. The restart is counted in quit,
        // which also keeps the test program from ending.
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [&] { ++herstarts; };
        // A split window that changes nothing, so the restart flag stays unset and no notice needs
        // an answer.
        speciaalvenster::registreer(QStringLiteral("Splitsen"), [](QWidget *) {});
        wedvluchtsplitsen(nullptr);
        QCOMPARE(herstarts, 0);
        // The site code and the release date are taken from the selected row, also when nothing is
        // split.
        QCOMPARE(globals().npo_loscode, 471);
        QCOMPARE(globals().losdatum.date(), QDate(2024, 5, 18));
        // The same command again, now with a window that sets the restart flag as a real split
        // would; exactly one restart must follow.
        speciaalvenster::registreer(QStringLiteral("Splitsen"), [](QWidget *) { globals().herstartnodig = -1; });
        m_dialogs->messageAnswers << MsgResult::Ok;   // the restart notice
        wedvluchtsplitsen(nullptr);
        QCOMPARE(herstarts, 1);
        restartSeam() = saved;
    }

    void newChampionshipSeasonNeedsNoRace()
    {
        int geopend = 0;
        taakvenster::registreer(18, [&](const Taakvoorbereiding &, QWidget *) { ++geopend; });
        // Only a pool system is made, and no programme row is added or selected: the command has
        // to do without the race that the others insist on.
        qortest::maakPoolsysteem(m_folder->path(), QStringLiteral("A01-NPO"));
        straksKlikken("Command4");
        nieuwkampioenschapsseizoen(nullptr);
        QCOMPARE(globals().taak, 18);
        // In particular not the message that a race must be chosen first.
        QVERIFY(m_dialogs->messages().isEmpty());
        // Removes the registration, because its lambda refers to the local counter, which ends
        // with this function.
        taakvenster::registreer(18, nullptr);
    }
};

QTEST_MAIN(TestTaakcommandos)
#include "tst_gui_taakcommandos.moc"
