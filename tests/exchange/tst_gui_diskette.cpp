// The import and export window of race task 4, used from the keyboard: the
// race's file written into the transmit folder (and zipped when the settings
// ask), chosen in the file list and read back for both organisations with
// the reading positions 1 and 99; a No stops the series; no file chosen; the
// merge box that takes the overwrite box with it.

#include "core/koppelingen.h"
#include "coresupport.h"
#include "basketing/support_basketing.h"
#include "exchange/support_storerij.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/klasseringhaak.h"
#include "core/shared.h"
#include "core/startup.h"
#include "exchange/windows/diskette.h"
#include "platform/clock.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "platform/windows/tekstviewer.h"
#include "race_setup/racedata.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace qor;

// The scripted boxes, noting where the progress bar stood when each box
// came up: what the user sees behind the closing message.
class BalkDialogs : public ScriptedDialogs {
public:
    QPointer<QProgressBar> balk;
    QList<int> bijMelding;
    MsgResult message(QWidget *ouder, const QString &tekst, const QString &titel, MsgIcon icoon, MsgButtons knoppen,
                      MsgDefault standaard) override
    {
        if (balk)
            bijMelding << balk->value();
        return ScriptedDialogs::message(ouder, tekst, titel, icoon, knoppen, standaard);
    }
};

class TestGuiDiskette : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    RestartSeam m_herstart;
    int m_herstarts = 0;

    QString transmit() const { return m_folder->file(QStringLiteral("transmit")); }

    // The race file of the race, written through the window (a "W" file
    // when the race holds clockings).
    void exporteren(Diskette &w, const QString &naam = QStringLiteral("DA241234.UDP"))
    {
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed, QStringLiteral("1234")};
        QTest::keyClick(w.Option4(), Qt::Key_Space);
        QVERIFY(w.Option4()->isChecked());
        QTest::keyClick(w.Command1(), Qt::Key_Space);
        QCOMPARE(m_dialogs->unexpected, QStringList());
        QVERIFY(QFile::exists(transmit() + u'/' + naam));
    }

private slots:
    void init()
    {
        qortest::resetProgramState();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 18), QTime(20, 15, 30))));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        m_dialogs->onUnexpected = [](const QString &) {};
        setDialogService(m_dialogs);
        printer().setOutputPdf(m_folder->file(QStringLiteral("afdruk.pdf")));
        m_herstart = restartSeam();
        m_herstarts = 0;
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [this] { ++m_herstarts; };
        desktop::seam().open = [](const QUrl &) { return true; };

        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        globals().alleniveausexporteren = true;
        qortest::lid(QStringLiteral("12340001"), QStringLiteral("Jansen"), QStringLiteral("1234"));
        RecordStore &vs = shared().vspoule;
        vs.addNew();
        vs.setField(QStringLiteral("Lid"), QStringLiteral("12340001"));
        vs.setField(QStringLiteral("Org"), QStringLiteral("A01"));
        vs.setField(QStringLiteral("OrgLid"), QStringLiteral("A0112340001"));
        vs.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
        vs.setField(QStringLiteral("niv"), QStringLiteral("1"));
        vs.setField(QStringLiteral("Inleg"), 1);
        QVERIFY(vs.update());
        qortest::duif(QStringLiteral("12340001"), QStringLiteral("24"), QStringLiteral("1234567"), 1);
        QVERIFY(QDir().mkpath(transmit()));
    }
    void cleanup()
    {
        printer().killDoc();
        printer().forgetOutput();
        desktop::resetSeam();
        core::koppelingen().klasseringvenster = nullptr;
        restartSeam() = m_herstart;
        setDialogService(nullptr);
        Clock::setInstance(nullptr);
        qortest::resetProgramState();
        m_folder.reset();
    }

    void readingPositions()
    {
        QCOMPARE(leespositie(1, 1), 999);
        QCOMPARE(leespositie(1, 3), 1);
        QCOMPARE(leespositie(2, 3), 2);
        QCOMPARE(leespositie(3, 3), 99);
    }

    // Written, zipped, chosen with the arrow key and read for both
    // organisations: the confirmation in the first call, the summary in the
    // last; the pigeons of the file are stored again.
    void exportThenImportByKeyboard()
    {
        globals().udpzippen = 1;
        Diskette w(taakvoorbereiden(4));
        w.show();
        QCOMPARE(w.gemarkeerdeRijen(), (QList<int>{1, 2}));
        exporteren(w);
        QVERIFY(QFile::exists(transmit() + QStringLiteral("/DA241234.ZIP")));
        QCOMPARE(w.File1()->count(), 1);

        m_dialogs->shown.clear();
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};
        w.File1()->setFocus();
        QTest::keyClick(w.File1(), Qt::Key_Down);
        QCOMPARE(w.gekozenBestand(), QDir(transmit()).filePath(QStringLiteral("DA241234.UDP")));
        QTest::keyClick(w.Option3(), Qt::Key_Space);
        QTest::keyClick(w.Command1(), Qt::Key_Space);

        QCOMPARE(m_dialogs->unexpected, QStringList());
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown.at(0).title, QStringLiteral("UDP-bestand inlezen"));
        QVERIFY(m_dialogs->shown.at(0).text.contains(QStringLiteral("CC/SPEL: A01-NPO")));
        QVERIFY(m_dialogs->shown.at(1).text.startsWith(QStringLiteral("AANTAL RECORDS IN HET BESTAND:")));
        QVERIFY(!m_dialogs->shown.at(1).text.contains(QStringLiteral("Niet OK")));
        QVERIFY(w.StatusBar()->text().endsWith(QStringLiteral(" poulestaten toegevoegd.")));
        QCOMPARE(shared().duif.recordCount(), 1);
        QCOMPARE(shared().hok.recordCount(), 1);
        QCOMPARE(shared().klok.recordCount(), 0);
    }

    // The folder's list offers race files only: the federation result file
    // the results run leaves in "transmit", and a member file, are not
    // offered as race files to import. The viewer shows the chosen race file
    // in the program's own read-only window.
    void onlyRaceFilesOfferedAndViewed()
    {
        Diskette w(taakvoorbereiden(4));
        w.show();
        exporteren(w);
        QVERIFY(qortest::writeAll(transmit() + QStringLiteral("/UV012200.UDP"),
                                  QByteArray("00005").leftJustified(157, '0') + "\r\n"
                                      + QByteArray("5011").leftJustified(92, '0') + "\r\n"
                                      + QByteArray("702C0201").leftJustified(63, '0') + "\r\n"
                                      + QByteArray("903").leftJustified(134, '0') + "\r\n"));
        QVERIFY(qortest::writeAll(transmit() + QStringLiteral("/WNAW1.UDP"),
                                  QByteArray("106").leftJustified(374, '0') + "\r\n"));
        w.Dir1()->setFocus();
        QTest::keyClick(w.Dir1(), Qt::Key_Return);
        QCOMPARE(w.File1()->count(), 1);
        QCOMPARE(w.File1()->item(0)->text(), QStringLiteral("DA241234.UDP"));

        w.File1()->setFocus();
        QTest::keyClick(w.File1(), Qt::Key_Down);
        QString getoond;
        bool leesbaar = true;
        QTimer::singleShot(0, this, [&] {
            QWidget *venster = QApplication::activeModalWidget();
            QVERIFY(venster && venster->objectName() == QLatin1String("Tekstviewer"));
            auto *tekst = venster->findChild<QPlainTextEdit *>(QStringLiteral("Tekst"));
            getoond = tekst->toPlainText();
            leesbaar = !tekst->isReadOnly();
            QTest::keyClick(tekst, Qt::Key_A);   // typing changes nothing
            QTest::mouseClick(venster->findChild<QPushButton *>(QStringLiteral("Sluiten")), Qt::LeftButton);
        });
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
        QVERIFY(!leesbaar);
        const QString bestand = QString::fromLatin1(qortest::readAll(transmit() + QStringLiteral("/DA241234.UDP")));
        QCOMPARE(getoond, QString(bestand).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(u'|')));
    }

    // The bar ends where the reading did: full behind the closing summary of
    // a file read; empty behind the refusal of a file with a bad check code,
    // and once its check-code log is closed the status says the file was not
    // read (not that no pool sheets were added).
    void theBarAndTheStatusSayHowTheReadingEnded()
    {
        auto dialogen = std::make_shared<BalkDialogs>();
        dialogen->onUnexpected = [](const QString &) {};
        m_dialogs = dialogen;
        setDialogService(dialogen);
        Diskette w(taakvoorbereiden(4));
        w.show();
        dialogen->balk = w.ProgressBar1();
        exporteren(w);
        dialogen->messageAnswers = {MsgResult::Yes, MsgResult::Ok};
        w.File1()->setFocus();
        QTest::keyClick(w.File1(), Qt::Key_Down);
        QTest::keyClick(w.Option3(), Qt::Key_Space);
        QTest::keyClick(w.Command1(), Qt::Key_Space);
        QCOMPARE(dialogen->bijMelding.size(), 2);
        QCOMPARE(dialogen->bijMelding.last(), w.ProgressBar1()->maximum());

        // One figure of a pigeon line changed: the check code refuses it.
        const QString pad = transmit() + QStringLiteral("/DA241234.UDP");
        QList<QByteArray> regels = qortest::readAll(pad).split('\n');
        bool veranderd = false;
        for (QByteArray &r : regels)
            if (!veranderd && r.startsWith('4') && r.size() > 30) {
                r[20] = r[20] == '1' ? '2' : '1';
                veranderd = true;
            }
        QVERIFY(veranderd);
        QVERIFY(qortest::writeAll(pad, regels.join('\n')));
        bool logGetoond = false;
        tekstviewer::seam() = [&](const QString &, const QString &, const QString &) { logGetoond = true; };
        dialogen->bijMelding.clear();
        dialogen->shown.clear();
        dialogen->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(w.Command1(), Qt::Key_Space);
        tekstviewer::seam() = nullptr;
        QVERIFY(logGetoond);
        QVERIFY(dialogen->sawMessage(QStringLiteral("Er is niets ingelezen.")));
        QCOMPARE(dialogen->bijMelding.last(), 0);
        QCOMPARE(w.StatusBar()->text(), QStringLiteral("Het bestand is niet ingelezen."));
        QCOMPARE(w.ProgressBar1()->value(), 0);
    }

    void noStopsTheSeries()
    {
        Diskette w(taakvoorbereiden(4));
        w.show();
        exporteren(w);
        const QList<int> voor{shared().vspoule.recordCount(), shared().duif.recordCount(), shared().hok.recordCount()};
        m_dialogs->shown.clear();
        m_dialogs->messageAnswers = {MsgResult::No};
        QTest::keyClick(w.File1(), Qt::Key_Down);
        QTest::keyClick(w.Option3(), Qt::Key_Space);
        QTest::keyClick(w.Command1(), Qt::Key_Space);
        QCOMPARE(m_dialogs->unexpected, QStringList());
        QCOMPARE(m_dialogs->shown.size(), 1);   // no second organisation, no summary
        QCOMPARE((QList<int>{shared().vspoule.recordCount(), shared().duif.recordCount(), shared().hok.recordCount()}),
                 voor);
        // The status says that nothing was read, not "0 poulestaten toegevoegd.".
        QCOMPARE(w.StatusBar()->text(), QStringLiteral("Het inlezen is gestopt (\"Nee\"): er is niets ingelezen."));
    }

    // The pigeon's arrival as the home-stop import or a hand entry stores it.
    static void aankomst(const QString &kloktijd, double snelheid)
    {
        RecordStore &d = shared().duif;
        d.setIndex(QStringLiteral("Ringkey"));
        QCOMPARE(d.seek(ringkey(QStringLiteral("24"), QStringLiteral("1234567"))), 0);
        d.edit();
        d.setField(QStringLiteral("Const-tijd"), kloktijd);
        d.setField(QStringLiteral("Zuiv-tijd"), QDateTime(QDate(2024, 5, 18), QTime::fromString(kloktijd, "hhmmss")));
        d.setField(QStringLiteral("Snelheid"), snelheid);
        d.setField(QStringLiteral("Kloknr-1"), 2);
        QVERIFY(d.update());
    }
    static QString aankomstInDeWinkel()
    {
        return qortest::rij(shared().duif, "Ringkey", ringkey(QStringLiteral("24"), QStringLiteral("1234567")),
                            {"Const-tijd", "Zuiv-tijd", "Snelheid", "Kloknr-1"});
    }
    void leesIn(Diskette &w)
    {
        m_dialogs->shown.clear();
        w.File1()->setFocus();
        QTest::keyClick(w.File1(), Qt::Key_Down);
        QTest::keyClick(w.Option3(), Qt::Key_Space);
        QTest::keyClick(w.Command1(), Qt::Key_Space);
        QCOMPARE(m_dialogs->unexpected, QStringList());
    }

    // The basketing file read again after the pigeon arrived: its line holds
    // no clocking and erases nothing; the question names no arrival.
    void readingAgainKeepsTheArrivals()
    {
        Diskette w(taakvoorbereiden(4));
        w.show();
        exporteren(w);
        aankomst(QStringLiteral("123500"), 17.25);
        const QString bewaard = aankomstInDeWinkel();
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};
        leesIn(w);
        QCOMPARE(m_dialogs->shown.size(), 2);
        QVERIFY(!m_dialogs->shown.at(0).text.contains(QStringLiteral("aankomst")));
        QCOMPARE(aankomstInDeWinkel(), bewaard);
        QVERIFY2(bewaard.startsWith(QStringLiteral("123500|18-05-24 12:35:00|17.25|2")), qPrintable(bewaard));
    }

    // A file whose clocking differs from the stored arrival says how many it
    // replaces, and Enter (No) keeps them; Yes replaces them and says so.
    void aFileThatReplacesArrivalsAsksWithNo()
    {
        Diskette w(taakvoorbereiden(4));
        w.show();
        aankomst(QStringLiteral("123500"), 17.25);
        exporteren(w, QStringLiteral("WA241234.UDP"));
        QVERIFY(qortest::readAll(transmit() + QStringLiteral("/WA241234.UDP")).contains("123500"));
        aankomst(QStringLiteral("122500"), 18.5);
        const QString bewaard = aankomstInDeWinkel();

        m_dialogs->messageAnswers = {MsgResult::No};
        leesIn(w);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY2(m_dialogs->shown.at(0).text.contains(QStringLiteral("vervangt 1 aankomst(en)")),
                 qPrintable(m_dialogs->shown.at(0).text));
        QCOMPARE(m_dialogs->shown.at(0).standaard, MsgDefault::No);
        QCOMPARE(aankomstInDeWinkel(), bewaard);

        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};
        leesIn(w);
        QCOMPARE(m_dialogs->shown.size(), 2);
        QVERIFY(m_dialogs->shown.at(1).text.contains(QStringLiteral("AANKOMSTEN VERVANGEN DOOR DE KLOKKING UIT HET BESTAND: 1")));
        QVERIFY(aankomstInDeWinkel().startsWith(QStringLiteral("123500|")));
    }

    void noFileChosen()
    {
        Diskette w(taakvoorbereiden(4));
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(w.Command1(), Qt::Key_Space);
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("Er is geen bestand gekozen! UDP-importeren")));
    }

    // "W-Datei imp." walks the highlighted organisations without reading the
    // chosen file: nothing is asked and no store changes; without a file it
    // says so in its own words.
    void wDateiReadsNothing()
    {
        Diskette w(taakvoorbereiden(4));
        w.show();
        QTest::keyClick(w.Option1(), Qt::Key_Space);
        QVERIFY(w.Option1()->isChecked());
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(w.Command1(), Qt::Key_Space);
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("Er is geen bestand gekozen, uitslag1")));

        exporteren(w);
        const QList<int> voor{shared().vspoule.recordCount(), shared().duif.recordCount(), shared().hok.recordCount()};
        m_dialogs->shown.clear();
        QTest::keyClick(w.File1(), Qt::Key_Down);
        QTest::keyClick(w.Option1(), Qt::Key_Space);
        QTest::keyClick(w.Command1(), Qt::Key_Space);
        QCOMPARE(m_dialogs->unexpected, QStringList());
        QCOMPARE(m_dialogs->shown.size(), 0);
        QCOMPARE(w.StatusBar()->text(), QStringLiteral(" 0 poulestaten toegevoegd."));
        QCOMPARE((QList<int>{shared().vspoule.recordCount(), shared().duif.recordCount(), shared().hok.recordCount()}),
                 voor);
    }

    void mergeTakesOverwriteAlong()
    {
        Diskette w(taakvoorbereiden(4));
        w.show();
        QTest::keyClick(w.Check5(), Qt::Key_Space);
        QVERIFY(w.Check5()->isChecked());
        QVERIFY(w.Check1()->isChecked());
        QTest::keyClick(w.Check5(), Qt::Key_Space);
        QVERIFY(!w.Check1()->isChecked());
        QCOMPARE(w.Text1()->text(), QStringLiteral("9999"));
    }

    // "Bekijk klassering" classifies the current organisation row with the
    // window's progress bar, which is back at 0 afterwards, and puts the race
    // code back whatever the classification window did with it.
    void viewClassification()
    {
        Diskette w(taakvoorbereiden(4));
        w.show();
        racedata().werk.setCurrent(2, 0);
        Klasseringaanroep gezien;
        core::koppelingen().klasseringvenster = [&gezien](QWidget *, const Klasseringaanroep &a) {
            gezien = a;
            a.voortgang(250, 17);
            globals().wedvluchtcode = QStringLiteral("X99");
        };
        const QString code = globals().wedvluchtcode;
        auto *knop = w.findChild<QPushButton *>(QStringLiteral("Command5"));
        QVERIFY(knop && knop->isEnabled());
        QTest::keyClick(knop, Qt::Key_Space);
        QCOMPARE(gezien.org, QStringLiteral("A02"));
        QCOMPARE(gezien.organisatie.trimmed(), QStringLiteral("A02-AFDELING"));
        QCOMPARE(w.ProgressBar1()->maximum(), 250);
        QCOMPARE(w.ProgressBar1()->value(), 0);
        QCOMPARE(globals().wedvluchtcode, code);
        QCOMPARE(m_dialogs->unexpected, QStringList());
    }

    // Closing the window ends the task and restarts the program.
    // The notice stands under the window's own name and says whether
    // anything was read.
    // Escape with nothing read says so under the window's own name, closes
    // the race stores and ends the task without starting the program anew.
    void closingWithNothingReadDoesNotRestart()
    {
        Diskette w(taakvoorbereiden(4));
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Er is niets ingelezen of gewijzigd."));
        QCOMPARE(m_dialogs->shown.last().title, w.windowTitle());
        QCOMPARE(m_herstarts, 0);
        QCOMPARE(globals().taakgesloten, -1);
        QVERIFY(!w.isVisible());
        QVERIFY(!shared().vspoule.isOpen());
    }
    void closingAfterAReadSaysChanged()
    {
        Diskette w2(taakvoorbereiden(4));
        w2.show();
        exporteren(w2);
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};
        leesIn(w2);
        QVERIFY(w2.StatusBar()->text().endsWith(QStringLiteral(" poulestaten toegevoegd.")));
        m_dialogs->shown.clear();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(&w2, Qt::Key_Escape);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Gegevens zijn gewijzigd. QOR2015 wordt opnieuw gestart!"));
        QCOMPARE(m_dialogs->shown.last().title, w2.windowTitle());
        QCOMPARE(m_herstarts, 1);
    }
};

QTEST_MAIN(TestGuiDiskette)
#include "tst_gui_diskette.moc"
