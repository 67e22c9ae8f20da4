// Start-up and shut-down of the whole program, headless, in a fresh folder.

#include "core/koppelingen.h"
#include "coresupport.h"
#include "race_setup/support_racesetup.h"

#include "app/application.h"
#include "app/wiring.h"
#include "core/globals.h"
#include "core/password.h"
#include "core/raceprogramme.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/restorejournal.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/storeunit.h"
#include "core/windows/frmmain.h"
#include "core/windows/frmsplash.h"
#include "core/windows/menucommands.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace qor;

// Runs the program's main window from start to close against a temporary program folder and checks
// what start-up reads, asks and repairs, and what shut-down writes and closes. A test first
// prepares the folder (settings, password hash, half-finished restore, stores), then lets laden()
// do the start-up work and close() the shut-down work, and compares the globals and the files left
// behind. Dialogs are answered from a script, and a restart goes through a replaceable seam, so
// nothing waits for a user or ends the test process. Globals, shared objects, menu commands, the
// restart seam and the clock are program-wide, so what a test changes there has to be put back or
// set up anew for the next one.
class TestStartup : public QObject {
    Q_OBJECT
private:
    // Held here as well as by the dialog service, so that a test can queue answers beforehand and
    // look afterwards at what was shown.
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    QString ini(const qortest::ProgramFolder &pf) const { return pf.file(QStringLiteral("qor2000.ini")); }

private slots:
    // Qt Test calls this before each test and each data row. The order counts: the old menu
    // commands are wiped before verbindmenus() registers the real ones, which also undoes a
    // command that an earlier test replaced.
    void init()
    {
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        resetShared();
        wismenucommandos();
        verbindmenus();
    }
    void cleanup() { setDialogService(nullptr); }

    // The password prompt is modal, so the call that opens it does not return until it is closed.
    // The look at the screen is therefore queued beforehand and runs inside the prompt's own event
    // loop.
    void splashMakesWayForThePassword()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        Frmsplash splash;
        splash.show();
        // Starts as true, so that the test fails too when the queued check never runs.
        bool splashZichtbaar = true;
        QString prompt;
        QTimer::singleShot(0, [&] {
            QWidget *m = QApplication::activeModalWidget();
            prompt = m ? m->objectName() : QString();
            splashZichtbaar = splash.isVisible();
            // Closing the prompt without a password is what lets the blocked call return, and it
            // counts as a refusal.
            if (m)
                m->close();
        });
        m_dialogs->messageAnswers = {MsgResult::Ok};   // "Fout paswoord ingevoerd!"
        // paswoordvraag() only builds the question; the second pair of brackets asks it.
        QVERIFY(!paswoordvraag(&splash, nullptr)());
        QCOMPARE(prompt, QStringLiteral("paswordfrm"));
        QVERIFY(!splashZichtbaar);
    }

    // The programme the editor saved shows in the main window at once; no
    // click in it restarts the program.
    void editedProgrammeShowsWithoutARestart()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        frmMain w;
        QVERIFY(w.laden());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *prog = w.findChild<GridView *>(QStringLiteral("flexprog"));
        QCOMPARE(prog->model()->rowCount(), 0);
        // The editor (its copy of the programme) saves a race and marks the change.
        registreermenucommando(QStringLiteral("menu_wedvluchten"), [] {
            Grid &p = shared().flexprog;
            qortest::programmaRij(Clock::currentDate(), QStringLiteral("A24"), QStringLiteral("BOURGES"),
                                  QStringLiteral("+470449.10"), QStringLiteral("+022348.20"), QStringLiteral("471"));
            QVERIFY(p.saveGrid(programma::bestand(), GridSave::WithLayout));
            // Cut back to one row after the save, so the race is then in the file and no longer in
            // this grid.
            p.setRows(1);
            // The editor's mark that the programme has changed. The main window has to pick it up
            // and set it back to 0, which is checked below.
            globals().herstartnodig = -1;
        });
        RestartSeam saved = restartSeam();
        int herstarts = 0;
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [&] { ++herstarts; };
        // An unscripted dialog is let through here; the list of shown dialogs, which must be
        // empty, is checked at the end instead.
        m_dialogs->onUnexpected = [](const QString &) {};
        // The right click on the programme leads to the editor command registered above.
        QTest::mouseClick(prog->viewport(), Qt::RightButton, {}, QPoint(20, 10));
        QTRY_COMPARE(prog->model()->rowCount(), 1);
        QCOMPARE(prog->model()->index(0, programma::NaamLosplaats).data().toString(), QStringLiteral("BOURGES"));
        QCOMPARE(globals().herstartnodig, 0);
        QTest::mouseClick(prog->viewport(), Qt::LeftButton, {}, prog->visualRect(prog->model()->index(0, 1)).center());
        // Leaves time for a restart that is queued rather than called directly; without the wait
        // it would come after the count.
        QTest::qWait(20);
        restartSeam() = saved;
        QCOMPARE(herstarts, 0);
        QVERIFY(m_dialogs->shown.isEmpty());
        w.close();
    }

    // With no settings file to read, the globals must take their defaults in memory, and the close
    // must write the same values out. Both sides are checked, first in the inner block and then
    // from the file.
    void firstStartInEmptyFolder()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        {
            frmMain w;
            QVERIFY(w.laden());
            for (const QString &m : datamappen())
                QVERIFY2(QFileInfo(pf.file(m)).isDir(), qPrintable(m));
            QVERIFY(QFileInfo(paths::classificationFolder()).isDir());
            QVERIFY(QFileInfo::exists(ini(pf)));
            QCOMPARE(globals().stationmodus, qint16(-99));
            QCOMPARE(globals().inkorfcentrum, qint16(99));
            QCOMPARE(globals().Rekenaar, qint16(0));
            QCOMPARE(globals().Welke_snelheid, qint16(2));
            QCOMPARE(globals().Lettersize, qint16(8));
            QCOMPARE(globals().fontnaam, QStringLiteral("Letter Gothic"));
            QVERIFY(!paswoordingesteld());
            QVERIFY(m_dialogs->shown.isEmpty());   // no password prompt
            // Only the length is tested: the text must have at least 37 characters, whatever they
            // are.
            QCOMPARE(w.findChild<QLabel *>("Label3")->text().left(37).size(), 37);
            w.close();
        }
        const QString i = ini(pf);
        const QString s = QStringLiteral("Instellingen");
        QCOMPARE(leesini(i, s, QStringLiteral("Inkorfcentrum")), QStringLiteral("99"));
        QCOMPARE(leesini(i, s, QStringLiteral("Rekenaar")), QStringLiteral("0"));
        QCOMPARE(leesini(i, s, QStringLiteral("Welke_snelheid")), QStringLiteral("2"));
        QCOMPARE(leesini(i, s, QStringLiteral("Fontnaam")), QStringLiteral("Letter Gothic"));
        QCOMPARE(leesini(i, QStringLiteral("Communicatie"), QStringLiteral("Tipespoort")), QStringLiteral("1"));
        // The password is written, but never in the clear.
        const QString pw = leesini(i, s, QStringLiteral("QORPaswoord"));
        // The setting holds a hash although paswoordingesteld() said above that no password is
        // set, so the presence of this line alone does not mean that the program will ask.
        QVERIFY(ishash(pw));
        QVERIFY(!QString::fromLatin1(qortest::readAll(i)).contains(QStringLiteral("KPV!3817")));
        QVERIFY(QFileInfo::exists(pf.file(QStringLiteral("wedvluchtenprogramma.grd"))));
    }

    // The restored copy waits beside its target under an extra suffix, and the journal pairs the
    // two. Start-up must carry out the listed move, report it with the number of files, and remove
    // the journal so that the next start does not find it again.
    void anInterruptedRestoreIsFinishedAtStart()
    {
        // A kill between the moves of a restore: the list of moves is on
        // disk, one settings file is still the old one.
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        const QString doel = pf.file(QStringLiteral("losplaatsen.grd"));
        QVERIFY(qortest::writeAll(doel, "oud"));
        QVERIFY(qortest::writeAll(doel + QStringLiteral(".Zq81xa"), "teruggezet"));
        const QString journaal = terugzetjournaal::bestand(globals().programmapad);
        QVERIFY(terugzetjournaal::vastleggen(journaal, {{doel + QStringLiteral(".Zq81xa"), doel}}));
        // Queued before the window exists, because the message already appears during laden().
        m_dialogs->messageAnswers << MsgResult::Ok;
        {
            frmMain w;
            QVERIFY(w.laden());
            w.close();
        }
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("onderbroken")));
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("1 bestanden")));
        QCOMPARE(qortest::readAll(doel), QByteArray("teruggezet"));
        QVERIFY(!QFileInfo::exists(journaal));
    }

    // A list damaged in one byte finishes nothing: both files stay as they
    // were, and the message at start-up names them for a new restore.
    void aDamagedRestoreListNamesWhatToRestoreAgain()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        QList<terugzetjournaal::Verplaatsing> lijst;
        for (const QString &naam : {QStringLiteral("losplaatsen.grd"), QStringLiteral("email-adressen.grd")}) {
            const QString doel = pf.file(naam);
            QVERIFY(qortest::writeAll(doel, "oud"));
            QVERIFY(qortest::writeAll(doel + QStringLiteral(".Zq81xa"), "teruggezet"));
            lijst.append({doel + QStringLiteral(".Zq81xa"), doel});
        }
        const QString journaal = terugzetjournaal::bestand(globals().programmapad);
        QVERIFY(terugzetjournaal::vastleggen(journaal, lijst));
        QByteArray bytes = qortest::readAll(journaal);
        // Offset 2 in the name is the 8, so Zq81xa becomes Zq71xa. The length stays the same, so a
        // check on size alone would not notice the damage.
        bytes[bytes.indexOf("Zq81xa", 20) + 2] = '7';   // the second copy's name, torn
        QVERIFY(qortest::writeAll(journaal, bytes));
        m_dialogs->messageAnswers << MsgResult::Ok;
        {
            frmMain w;
            QVERIFY(w.laden());
            w.close();
        }
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("kan niet worden afgemaakt")));
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("Er is niets verplaatst. Zet de backup opnieuw terug voor deze "
                                                     "bestanden:\n  losplaatsen.grd\n  email-adressen.grd")));
        // Both targets must still hold the old content: one damaged entry stops the whole list,
        // not just its own move.
        for (const auto &v : std::as_const(lijst))
            QCOMPARE(qortest::readAll(v.pad), QByteArray("oud"));
    }

    // What a killed import left and cannot be put back (a copy is missing)
    // is named at start-up, and its store is left as it is; a copy that no
    // mark names is removed.
    void anUnfinishedUnitIsNamedAtStart()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        const QString lid = pf.file(QStringLiteral("lid"));
        {
            RecordStore st;
            QVERIFY(createStore(st, lid, LidRecord()));
            st.addNew();
            QVERIFY(st.setField(QStringLiteral("NPO-lidnr"), QStringLiteral("24660001")) && st.update());
            // The store is closed before the marks are laid beside it, so that start-up meets
            // files that nobody has open.
            QVERIFY(st.close());
        }
        // The mark and its list name lid.ISD, but the copy lid.ISD-eenheid.db is deliberately not
        // made. That is the missing file the message must name.
        QVERIFY(qortest::writeAll(lid + QStringLiteral(".ISD-eenheid"), "lid.ISD\nlid.ISD-eenheid.lijst\n"));
        QVERIFY(qortest::writeAll(lid + QStringLiteral(".ISD-eenheid.lijst"), "lid.ISD\neinde 1\n"));
        // A copy in the races folder without a mark beside it. Start-up must look there too and
        // remove it.
        const QString wees = pf.file(QStringLiteral("vluchten/Vrt-Orleans_duiven.ISD-eenheid.db"));
        QVERIFY(qortest::writeAll(wees, QByteArray(4096, 'x')));
        m_dialogs->messageAnswers << MsgResult::Ok;
        {
            frmMain w;
            QVERIFY(w.laden());
            w.close();
        }
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("lid.ISD-eenheid.db ontbreekt")));
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("niets teruggezet")));
        QVERIFY(QFileInfo::exists(lid + QStringLiteral(".ISD-eenheid.lijst")));
        QVERIFY(!QFileInfo::exists(wees));
        RecordStore st;
        QVERIFY(openStore(st, lid, LidRecord()));   // names the unit again, for the next start
        // The record added before the simulated kill is still there, so start-up did not touch the
        // store.
        QCOMPARE(st.recordCount(), 1);
        QCOMPARE(StoreUnit::takeUnrecovered().size(), 1);
    }

    // The rule behind the rows: a pair that adds up to 99 is kept, such as 94 and 5. Any other
    // pair given here becomes 99 and 0: 99 with 99 makes 198, 0 with 5 makes 5. With both settings
    // missing the pair becomes 0 and 99. The mode is -99 when inkorfcentrum ends at 99, and 99 in
    // the other rows.
    void stationRole_data()
    {
        QTest::addColumn<QString>("rekenaar");
        QTest::addColumn<QString>("inkorfcentrum");
        QTest::addColumn<int>("stationmodus");
        QTest::addColumn<int>("rekenaarNa");
        QTest::addColumn<int>("inkorfcentrumNa");
        QTest::newRow("both missing") << "" << "" << -99 << 0 << 99;
        QTest::newRow("both 99") << "99" << "99" << 99 << 99 << 0;
        QTest::newRow("basketing centre") << "0" << "99" << -99 << 0 << 99;
        // The row's name gives inkorfcentrum first, while the columns start with rekenaar.
        QTest::newRow("5 and 0") << "0" << "5" << 99 << 99 << 0;
        QTest::newRow("sum 99 kept") << "94" << "5" << 99 << 94 << 5;
        QTest::newRow("calculation station") << "99" << "0" << 99 << 99 << 0;
    }
    void stationRole()
    {
        QFETCH(QString, rekenaar);
        QFETCH(QString, inkorfcentrum);
        QFETCH(int, stationmodus);
        QFETCH(int, rekenaarNa);
        QFETCH(int, inkorfcentrumNa);
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        // An empty value in the row means that the setting is not written at all, so start-up sees
        // it as missing rather than as 0.
        if (!rekenaar.isEmpty())
            qortest::fixture(schrijfini(ini(pf), QStringLiteral("Instellingen"), QStringLiteral("Rekenaar"), rekenaar), QStringLiteral("schrijfini"));
        if (!inkorfcentrum.isEmpty())
            qortest::fixture(schrijfini(ini(pf), QStringLiteral("Instellingen"), QStringLiteral("inkorfcentrum"), inkorfcentrum), QStringLiteral("schrijfini"));
        frmMain w;
        QVERIFY(w.laden());
        QCOMPARE(int(globals().stationmodus), stationmodus);
        w.close();
        // Read after the close, so that the file is compared as shut-down leaves it and a
        // corrected pair is known to last until the next start.
        QCOMPARE(leesini(ini(pf), QStringLiteral("Instellingen"), QStringLiteral("Rekenaar")).toInt(), rekenaarNa);
        QCOMPARE(leesini(ini(pf), QStringLiteral("Instellingen"), QStringLiteral("Inkorfcentrum")).toInt(),
                 inkorfcentrumNa);
    }

    // Once an own password is stored, the built-in one no longer opens the program, and capitals
    // count.
    void passwordPromptAtStart_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("own password") << "Duif2026" << true;
        QTest::newRow("built-in default") << "KPV!3817" << false;
        QTest::newRow("other case") << "duif2026" << false;
        QTest::newRow("wrong") << "x" << false;
    }
    void passwordPromptAtStart()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        qortest::fixture(schrijfini(ini(pf), QStringLiteral("Instellingen"), QStringLiteral("QORPaswoord"),
                   paswoordhash(QStringLiteral("Duif2026"))), QStringLiteral("schrijfini"));
        frmMain w;
        QString seen;
        // Takes the place of the prompt window but keeps the real comparison with the stored hash.
        // The function refers to local variables, so it must not stay connected after this test.
        core::koppelingen().paswoordprompt = [&] {
            seen = QStringLiteral("asked");
            return paswoordgeaccepteerd(typed);
        };
        // laden() returns false after a refused password, which tells the caller not to go on with
        // the start.
        QCOMPARE(w.laden(), accepted);
        QCOMPARE(seen, QStringLiteral("asked"));
        core::koppelingen().paswoordprompt = nullptr;
    }

    // The README's way back from a forgotten password: the line removed from
    // the settings file, the program starts without asking.
    void forgottenPasswordResetInTheSettingsFile()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        qortest::fixture(schrijfini(ini(pf), QStringLiteral("Instellingen"), QStringLiteral("QORPaswoord"),
                                    paswoordhash(QStringLiteral("Duif2026"))),
                         QStringLiteral("schrijfini"));
        // Read and written back as Latin-1, in which each byte is one character, so the other
        // lines return unchanged.
        QStringList regels = QString::fromLatin1(qortest::readAll(ini(pf))).split(QStringLiteral("\r\n"));
        regels.removeIf([](const QString &r) { return r.startsWith(QStringLiteral("QORPaswoord=")); });
        QVERIFY(qortest::writeAll(ini(pf), regels.join(QStringLiteral("\r\n")).toLatin1()));
        frmMain w;
        bool gevraagd = false;
        core::koppelingen().paswoordprompt = [&] {
            gevraagd = true;
            // Refuses when asked, so that laden() would fail as well if the program still wanted a
            // password.
            return false;
        };
        QVERIFY(w.laden());
        QVERIFY(!gevraagd);
        core::koppelingen().paswoordprompt = nullptr;
    }

    // Both halves of the seam are replaced: start records what would be launched and reports
    // success, quit only notes that it was called.
    void restartStartsNewProcessWithoutShutdown()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        QString program;
        QStringList arguments;
        bool quit = false;
        RestartSeam saved = restartSeam();
        restartSeam().start = [&](const QString &p, const QStringList &a) {
            program = p;
            arguments = a;
            return true;
        };
        restartSeam().quit = [&] { quit = true; };
        herstart();
        // Put back before the comparisons, since a failing one leaves the function at once and the
        // seam would keep referring to variables that are gone.
        restartSeam() = saved;
        // The argument starts with a blank, and that blank is part of what is compared.
        QCOMPARE(arguments, QStringList{QStringLiteral(" RESTART")});
        QCOMPARE(program, QCoreApplication::applicationFilePath());
        QVERIFY(quit);
    }

    // Only the program and the quit step are replaced; start keeps its default. The script writes
    // its first argument to a file, which shows that the leading blank survives a real process
    // start.
    void realRestartStartsAProcess()
    {
        // The default way of starting: a real detached process gets the argument.
        qortest::ProgramFolder pf;
        const QString script = pf.file(QStringLiteral("fake.sh"));
        const QString out = pf.file(QStringLiteral("args.txt"));
        qortest::writeAll(script, QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(out).toUtf8());
        // Without the execute permission the system would refuse to start the script.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        RestartSeam saved = restartSeam();
        restartSeam().program = script;
        // Does nothing, so that the test process goes on after herstart().
        restartSeam().quit = [] {};
        herstart();
        restartSeam() = saved;
        // The detached process gives no signal when it is done, so the file is polled for up to
        // five seconds. The shell creates the file before printf fills it, hence the check on the
        // size as well.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(out) && QFileInfo(out).size() > 0, 5000);
        QCOMPARE(QString::fromUtf8(qortest::readAll(out)), QStringLiteral(" RESTART"));
    }

    // A normal close writes the programme file, as the first-start test shows. With a restart
    // pending it must not, or the programme in memory would replace the one the editor saved; the
    // settings are written all the same.
    void pendingRestartKeepsProgrammeFile()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        frmMain w;
        QVERIFY(w.laden());
        globals().herstartnodig = -1;
        w.close();
        // The fresh folder starts without this file, so its absence shows that the close did not
        // write it.
        QVERIFY(!QFileInfo::exists(pf.file(QStringLiteral("wedvluchtenprogramma.grd"))));
        QVERIFY(!leesini(ini(pf), QStringLiteral("Instellingen"), QStringLiteral("Welke_snelheid")).isEmpty());
    }

    // The shut-down step closes every shared store, the race stores of an
    // open race included; none is left for the end of the process.
    void shutDownClosesEveryStore()
    {
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        frmMain w;
        QVERIFY(w.laden());
        SharedObjects &s = shared();
        // The race's stores share this path and differ only in their suffix.
        const QString race = pf.file(QStringLiteral("vluchten/TEST"));
        QVERIFY(createStore(s.vspoule, race + QStringLiteral("_poulen"), PouleRecord()) && s.vspoule.open());
        QVERIFY(createStore(s.duif, race + QStringLiteral("_duiven"), DuifRecord()) && s.duif.open());
        QVERIFY(createStore(s.klok, race + QStringLiteral("_klokken"), KlokRecord()) && s.klok.open());
        w.close();
        // A store added to the shared objects later has to be added to this list too, or the test
        // will not notice that it stays open.
        for (RecordStore *store : {&s.lid, &s.ver, &s.hok, &s.vspoule, &s.duif, &s.klok})
            QVERIFY(!store->isOpen());
    }

    // Week numbers follow ISO 8601, where a week belongs to the year of its Thursday. Sunday 3
    // January 2021 therefore still falls in week 53 of 2020, although the caption shows the year
    // 2021.
    void dateCaption()
    {
        QCOMPARE(datumtekst(QDate(2026, 12, 14)), QStringLiteral("14-dec-2026, week: 51"));
        QCOMPARE(datumtekst(QDate(2021, 1, 3)), QStringLiteral("03-jan-2021, week: 53"));
        // The main window shows the day of the program's clock.
        qortest::ProgramFolder pf;
        qortest::freshProgram(pf);
        // Set before the window is made and loaded, because the caption is filled in then; the
        // text stays after the real clock has returned.
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2021, 1, 3), QTime(9, 0))));
        frmMain w;
        QVERIFY(w.laden());
        Clock::setInstance(nullptr);
        QCOMPARE(w.findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("03-jan-2021, week: 53"));
        w.close();
    }
};

// QTEST_MAIN makes the application object that the windows need. The class with Q_OBJECT stands in
// a source file, so the generated moc code is included below it.
QTEST_MAIN(TestStartup)
#include "tst_gui_startup.moc"
