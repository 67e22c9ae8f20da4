// The Tauris windows used from the keyboard against a simulated clock: a
// basketing read-out with a race number typed, an arrivals read-out of a
// clock that was not stopped, and the coupling window reading a clock's
// table and sending a member's table back.

#include "clocks/coupling.h"
#include "clocks/support_tauris.h"
#include "clocks/taurisring.h"
#include "clocks/windows/tauris.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "clocks/support_uitlezing.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qor;
using clocksim::TaurisKlok;

namespace {
// The member number joins the two numbers the clock holds: 1234, and 42 padded to four digits,
// give 12340042. The same pair goes into taurisRace() and into the coupling table below.
const QString Jansen = QStringLiteral("12340042");

// Builds a clock's answer for one race of Jansen with a single pigeon, ring NL 24-5032176. The
// tests vary the race number, the set and stop times and the basketing time, which is 17 May 18:30
// unless given.
QByteArray race(int vluchtnr, const QDateTime &zet, const QDateTime &mklok,
                const QByteArray &inkorf = clocksim::taurisTijd(17, 5, 18, 30, 0))
{
    clocksim::TaurisTestduif d;
    // No chip number is passed, and the first seven bytes of the ring are kept. The optional is
    // dereferenced unchecked, so the ring parts must be valid.
    d.ring = clocks::taurisringBytes("V", "24", "NL", "5032176", {}, true)->left(7);
    d.inkorf = inkorf;
    // 18 May 14:12:30, between the set time and the 20:30 stop that the successful read-outs use.
    d.aankomst = clocksim::taurisTijd(18, 5, 14, 12, 30, true);
    // The two stop-related times lie five seconds apart: a stop at 20:30:00 is passed along with
    // 20:30:05.
    return clocksim::taurisRace(1234, 42, "JANSEN", vluchtnr, zet, mklok.addSecs(5), mklok, {d}, {}, 1);
}

// The race number typed into the window's box.
void vluchtTypen(QWidget &w, const char *nummer)
{
    auto *vlucht = w.findChild<QLineEdit *>("Text1");
    QVERIFY(vlucht);
    vlucht->setFocus();
    vlucht->selectAll();
    QTest::keyClicks(vlucht, nummer);
}

// The key press is handled before keyClick returns, so a whole read-out has finished by the time
// the caller checks its results.
void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(naam);
    QVERIFY(b);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}
} // namespace

// The tests share one pattern: fill the simulated clock, point the port at it with Testopstelling,
// open the window, script the answers and press a button. Results are then read from the messages
// and the shared stores.
class TestGuiTauris : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // An answer list has to be set before the click that raises the questions.
    std::shared_ptr<ScriptedDialogs> m_dialogs;

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        // A fixed moment on the morning after the 18 May stop, so the outcome does not depend on
        // the day the tests run.
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 19), QTime(9, 0))));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        // The owner of the simulated race must be in the member store before a read-out. The
        // stores were emptied above, so the order matters.
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::inkorftabellen();
    }
    void cleanup()
    {
        setDialogService(nullptr);
        // Puts the real clock back, since the instance is shared by the whole program.
        Clock::setInstance(nullptr);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        m_folder.reset();
    }

    void inkorven()
    {
        TaurisKlok klok;
        klok.systeem = clocksim::taurisSysteem("SN4711");
        // The key is the race number typed below. The clock is set at 06:30, twelve hours before
        // the pigeon is basketed at 18:30.
        klok.races[3] = race(3, QDateTime(QDate(2024, 5, 17), QTime(6, 30)), QDateTime(QDate(2024, 5, 18), QTime(20, 30)));
        clocksim::Testopstelling test(klok.pad());
        clocks::Tauris w(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        vluchtTypen(w, "3");
        klik(w, "Command2");
        // No answers were scripted because no message may appear. If one does, its text is shown
        // with the failure.
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.ingelezen());
        QCOMPARE(globals().taurisvluchtnr, 3);
        QCOMPARE(globals().klokingelezen, 99);
        RecordStore &duif = shared().duif;
        duif.setIndex("Ringkey");
        // A seek gives 0 when the key is found. The key is made of the ring's year 24 and number
        // 5032176.
        QCOMPARE(duif.seek(ringkey(24, 5032176)), 0);
        QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), "1");
        QVERIFY(shared().vspoule.recordCount() >= 1);
    }

    // A clock set when basketing closed (20:15, its pigeons basketed at
    // 19:05) is read whole, for basketing and for arrivals.
    void gezetNaHetInkorven_data()
    {
        QTest::addColumn<int>("taak");
        QTest::newRow("inkorven") << 1;
        QTest::newRow("aankomsten") << 2;
    }
    void gezetNaHetInkorven()
    {
        // The same number goes into globals().taak and into the window's constructor, so both
        // agree on the task.
        QFETCH(int, taak);
        globals().taak = taak;
        if (taak == 2)
            qortest::uitlezing::aankomsttabellen(Jansen);
        TaurisKlok klok;
        klok.systeem = clocksim::taurisSysteem("SN4711");
        // Set at 20:15, seventy minutes after the pigeon was basketed at 19:05, the reverse of the
        // order in inkorven().
        klok.races[3] = race(3, QDateTime(QDate(2024, 5, 17), QTime(20, 15)), QDateTime(QDate(2024, 5, 18), QTime(20, 30)),
                             clocksim::taurisTijd(17, 5, 19, 5, 0));
        clocksim::Testopstelling test(klok.pad());
        clocks::Tauris w(taak);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        vluchtTypen(w, "3");
        klik(w, "Command2");
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QVERIFY(w.ingelezen());
        RecordStore &duif = shared().duif;
        duif.setIndex("Ringkey");
        QCOMPARE(duif.seek(ringkey(24, 5032176)), 0);
        // The basketing time is stored as the clock gave it and is not moved up to the later set
        // time.
        QCOMPARE(duif.field("Ingekorfd").toDateTime(), QDateTime(QDate(2024, 5, 17), QTime(19, 5)));
        QCOMPARE(shared().klok.recordCount(), 1);
    }

    // A byte lost on the line: the answer is refused with the record named,
    // nothing is stored, and the window stays for another read.
    void byteKwijt()
    {
        TaurisKlok klok;
        klok.systeem = clocksim::taurisSysteem("SN4711");
        klok.races[3] = race(3, QDateTime(QDate(2024, 5, 17), QTime(6, 30)), QDateTime(QDate(2024, 5, 18), QTime(20, 30)));
        // The fault is put on the clock before the read-out, so the answer itself arrives damaged.
        klok.setFout(clocksim::Fout::ByteKwijt, 1);
        clocksim::Testopstelling test(klok.pad());
        clocks::Tauris w(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        vluchtTypen(w, "3");
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command2");
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY2(m_dialogs->messages().first().startsWith("Het antwoord van de klok op >5 (wedvlucht 3)"),
                 qPrintable(m_dialogs->messages().first()));
        QVERIFY(m_dialogs->messages().first().contains("Er is niets opgeslagen"));
        QVERIFY(w.isVisible());
        // Neither the clock record nor a pigeon may remain, so a refused answer leaves no
        // half-stored read-out.
        QCOMPARE(shared().klok.recordCount(), 0);
        QCOMPARE(shared().duif.recordCount(), 0);
    }

    // A clock whose stop lies before its set time has not been stopped.
    void aankomstNietAfgeslagen()
    {
        globals().taak = 2;
        qortest::uitlezing::aankomsttabellen(Jansen);
        TaurisKlok klok;
        klok.systeem = clocksim::taurisSysteem("SN4711");
        // Set at 06:30 and stopped at 06:00 on the same day. The five seconds race() adds give
        // 06:00:05, still before the set time. It is race 1 because no number is typed in this
        // test.
        klok.races[1] = race(1, QDateTime(QDate(2024, 5, 17), QTime(6, 30)), QDateTime(QDate(2024, 5, 17), QTime(6, 0)));
        clocksim::Testopstelling test(klok.pad());
        clocks::Tauris w(2);
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command2");
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->messages().first().startsWith("Eerst de klok afslaan"));
        QVERIFY(w.isVisible());
        QCOMPARE(shared().klok.recordCount(), 0);
        QCOMPARE(shared().duif.recordCount(), 0);
        // The refusal leaves the window open, and Escape must still close it.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void koppelen()
    {
        Grid flexlid;
        flexlid.setCols(25);
        flexlid.setRows(2);
        flexlid.setTextMatrix(1, 1, Jansen);
        flexlid.setTextMatrix(1, 2, "JANSEN");
        TaurisKlok klok;
        // Two numbers of two bytes, high byte first: 04D2 is 1234 and 002A is 42, together
        // Jansen's member number. The last zero is added as a char, because a string literal
        // holding just a zero would add nothing.
        klok.koppeltabel = QByteArray::fromHex("04D2002A0001")
            + *clocks::taurisringBytes("V", "24", "NL", "5032176", "0A1B2C3D", true) + '\0';
        clocksim::Testopstelling test(klok.pad());
        clocks::TaurisKoppel w(flexlid);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));

        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command1");
        QVERIFY2(m_dialogs->messages().size() == 1, qPrintable(m_dialogs->messages().join('|')));
        // The heading row and the one coupled pigeon.
        QCOMPARE(w.koppeltabel().rows(), 2);
        QCOMPARE(w.koppeltabel().textMatrix(1, clocks::koppelkolom::Chipring), "0A1B2C3D");
        shared().hok.setIndex(0);
        // Reading the table also files the ring in the loft store under the member, beyond filling
        // the window's grid.
        QCOMPARE(shared().hok.seek(ringkey(24, 5032176)), 0);
        QCOMPARE(shared().hok.text("Lid"), Jansen);

        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok, MsgResult::Ok};
        klik(w, "Command2");
        QCOMPARE(klok.uploads().size(), 1);
        // In the table sent back the name starts after the first four bytes, and JANSEN takes the
        // next six.
        QCOMPARE(klok.uploads().first().mid(4, 6), QByteArray("JANSEN"));
        QVERIFY(m_dialogs->messages().last().startsWith("Het versturen van de koppeltabel is met succes verlopen"));

        // "Poule-legenda zenden" opens the pool-legend window, Tauris chosen.
        globals().ECsysteem = 3;
        QString geopend, systeem;
        // Must be queued before the click: klik() does not return while the modal window is open,
        // so the timer fires inside that window's event loop. Without a modal window geopend stays
        // empty and the comparison fails.
        QTimer::singleShot(0, this, [&] {
            QWidget *venster = QApplication::activeModalWidget();
            if (!venster)
                return;
            geopend = venster->objectName();
            if (auto *combo = venster->findChild<QComboBox *>("Combo"))
                systeem = combo->currentText();
            // Closes the modal window. Without it klik() would never come back and the test would
            // hang.
            QTest::keyClick(venster, Qt::Key_Escape);
        });
        klik(w, "Command4");
        QCOMPARE(geopend, "Tipes_legenda");
        QCOMPARE(systeem, "Tauris");
    }
};

QTEST_MAIN(TestGuiTauris)
#include "tst_gui_tauris.moc"
