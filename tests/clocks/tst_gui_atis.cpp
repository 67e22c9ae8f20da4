// The Atis/Benzing read-out window used from the keyboard against a
// simulated clock: Start, a race chosen with Enter (its pool lists read
// after the choice), its pigeons and pool sheet in the race; an empty race
// row that chooses nothing; a store that refuses the race; a clock of a
// member the program does not know.

#include "clocks/support_atis.h"
#include "clocks/support_clocksim.h"
#include "clocks/windows/atis.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/clocks.h"
#include "basketing/tasktables.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "clocks/support_uitlezing.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace qor;
namespace sim = qortest::atis;

namespace {
// The clock holds this number in two parts, 1234 and 5678, which vulKlok puts in its system
// record.
const QString Jansen = QStringLiteral("12345678");
const QDateTime Inkorf(QDate(2024, 5, 17), QTime(18, 30));

// Loads two pigeons for race 1 and one for race 2, so that a choice of race 1 must leave one out.
// The lid argument is the second half of the member number: 5678 gives Jansen, another value a
// member who is not in the store.
void vulKlok(sim::AtisKlok &klok, int lid = 5678)
{
    klok.setDuiven({sim::duif(24, 8172635, false, 1, {}, 1, "0A1B2C3D", Inkorf),
                    sim::duif(24, 8172636, true, 1, {}, 2, "0A1B2C3E", Inkorf),
                    sim::duif(23, 8172637, false, 2, {}, 1, "0A1B2C40", Inkorf)});
    klok.setSysteem(sim::systeem("SER123", "JANSEN", 1234, lid, "240517063000", "240518203005", "240518203000"));
    klok.setPoulelijsten({sim::poulelijst({}, 0, 0), sim::poulelijst({2}, 0, 2)});
}
} // namespace

// Every test gets a fresh program folder, stores and scripted dialogs from init, and builds its
// own simulated clock before the window that reads it.
class TestGuiAtis : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // Presses Start with the space bar and hands back the race list. The reading is done by the
    // time it returns; klokZwijgt counts on that when it checks the messages at once.
    static GridView *start(QWidget &w)
    {
        auto *b = w.findChild<QPushButton *>("Command2");
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        return w.findChild<GridView *>("Flexvluchten");
    }

private slots:
    void init()
    {
        // The shared tables are reset before the race, the organisations and the member are put
        // in, since those fill the same shared state. The scripted dialogs are in place before any
        // window opens, so a message is recorded and answered from the script and does not wait
        // for a user.
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::inkorftabellen();
        globals().atispoulen = 1;
    }
    void cleanup()
    {
        // The shared state is cleared first and the folder goes last, so nothing of this test is
        // left for the next one to find.
        setDialogService(nullptr);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        m_folder.reset();
    }

    void inkorvenMetToetsen()
    {
        sim::AtisKlok klok;
        vulKlok(klok);
        clocksim::Testopstelling test(klok.pad());
        clocks::Atis w(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        GridView *lijst = start(w);
        // Enter is only meaningful once the list has the focus, and that may arrive a little later
        // than the data.
        QTRY_VERIFY(lijst->hasFocus());
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(lijst->grid()->textMatrix(1, 0), "0001");
        QCOMPARE(lijst->grid()->textMatrix(2, 0), "0002");
        // 99 marks a clock that has been read while no race is chosen yet; a silent clock leaves
        // it at 0, and leaving the window with Escape puts it back to 0.
        QCOMPARE(globals().klokingelezen, 99);
        QTest::keyClick(lijst, Qt::Key_Return);
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.ingelezen());
        // The Benzing pool lists are asked for the chosen race.
        QCOMPARE(klok.verzoeken(), QByteArray("^LG\x60"));
        // The length is given with the literal; the first byte, 0x01, is the chosen race.
        QCOMPARE(klok.poulvraag(), QByteArray("\x01\x60", 2));

        RecordStore &duif = shared().duif;
        duif.setIndex("Ringkey");
        // The clock holds three pigeons, but 8172637 belongs to race 2 and must not be stored.
        QCOMPARE(duif.recordCount(), 2);
        // A seek that returns 0 has found the ring, and the text read after it comes from that
        // record.
        QCOMPARE(duif.seek(ringkey(24, 8172636)), 0);
        QCOMPARE(duif.text("Lid"), Jansen);
        // Both cells come from the one filled pool list in vulKlok, sim::poulelijst({2}, 0, 2).
        QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), "2");
        QCOMPARE(voorinput().flexpoul.textMatrix(2, poulestaat::kolom(2)), "2");
        QVERIFY(shared().vspoule.recordCount() >= 1);
    }

    // A clock that does not answer: one time-out message and the window is
    // ready for the next Start, not still reading.
    void klokZwijgt()
    {
        clocksim::ScriptApparaat stil;
        clocksim::Testopstelling test(stil.pad());
        clocks::Atis w(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // One answer for the one message expected; the count below fails if the window reports the
        // time-out twice.
        m_dialogs->messageAnswers = {MsgResult::Ok};
        start(w);
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->sawMessage("TIMEOUT: geen respons van het elektronisch systeem"));
        QCOMPARE(w.findChild<QLabel *>("Label1")->text(), "Inlezen klok is afgebroken; er is niets opgeslagen.");
        QVERIFY(w.findChild<QPushButton *>("Command2")->isEnabled());
        QVERIFY(w.isVisible());
        QCOMPARE(globals().klokingelezen, 0);
    }

    void legeRijKiestNiets()
    {
        sim::AtisKlok klok;
        vulKlok(klok);
        clocksim::Testopstelling test(klok.pad());
        clocks::Atis w(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        GridView *lijst = start(w);
        QTRY_VERIFY(lijst->hasFocus());
        // The list starts on row 1, so two steps down reach row 3, just past the races 0001 and
        // 0002.
        QTest::keyClick(lijst, Qt::Key_Down);
        QTest::keyClick(lijst, Qt::Key_Down);   // the third row holds no race
        QTest::keyClick(lijst, Qt::Key_Return);
        QVERIFY(w.isVisible());
        QVERIFY(m_dialogs->messages().isEmpty());
        QCOMPARE(shared().duif.recordCount(), 0);
        QCOMPARE(shared().klok.recordCount(), 0);

        QTest::keyClick(lijst, Qt::Key_Escape);
        // Escape still works after the ignored Enter: the window closes as rejected and the mark
        // of a read clock is taken back.
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(globals().klokingelezen, 0);
    }

    // A store that refuses the race's data: told, the window stays open and
    // nothing counts as read.
    void opslagGeweigerd()
    {
        sim::AtisKlok klok;
        vulKlok(klok);
        clocksim::Testopstelling test(klok.pad());
        clocks::Atis w(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        GridView *lijst = start(w);
        QTRY_VERIFY(lijst->hasFocus());
        // Two answers are ready but only one message may come, which the count after the block
        // checks.
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        {
            // The block keeps the failing writes to the Enter key alone: the clock was read
            // normally before it, and the checks after it run with the store working again.
            faults::FailingWrites opslag(faults::Writer::Store);
            QTest::keyClick(lijst, Qt::Key_Return);
        }
        QCOMPARE(m_dialogs->messages().size(), 1);
        // The message must name the member whose data was refused.
        QVERIFY2(m_dialogs->messages().first().contains("12345678"), qPrintable(m_dialogs->messages().first()));
        QVERIFY(w.isVisible());
        QVERIFY(!w.ingelezen());
        QCOMPARE(shared().duif.recordCount(), 0);
    }

    // Arrivals: the clocked pigeon with its speed, the clock in the member's
    // clock table.
    void aankomstMetToetsen()
    {
        Globals &g = globals();
        // Task 2 is arrivals, as is the 2 given to the window. The release time and place have to
        // be set before the clock is read, because the speed checked below depends on them.
        g.taak = 2;
        g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
        g.overnachtingen = 1;
        g.losplaatsbreedte = QStringLiteral("+470500.00");
        g.losplaatslengte = QStringLiteral("+022400.00");
        Lichttabellen &t = qortest::uitlezing::aankomsttabellen(Jansen);
        sim::AtisKlok klok;
        vulKlok(klok);
        // Replaces the three pigeons of vulKlok. The first was clocked on 18 May at 14:12:30,
        // which is 6 hours, 42 minutes and 30 seconds after the release at 07:30; the second has
        // no arrival time and must not be stored.
        klok.setDuiven({sim::duif(24, 8172635, false, 1, "0518141230", 1, "0A1B2C3D", Inkorf),
                        sim::duif(24, 8172636, true, 1, {}, 2, "0A1B2C3E", Inkorf)});
        clocksim::Testopstelling test(klok.pad());
        clocks::Atis w(2);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        GridView *lijst = start(w);
        QTRY_VERIFY(lijst->hasFocus());
        QTest::keyClick(lijst, Qt::Key_Return);
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(klok.verzoeken(), "^LG");   // no pool lists at arrivals
        RecordStore &duif = shared().duif;
        duif.setIndex("Ringkey");
        QCOMPARE(duif.recordCount(), 1);
        QCOMPARE(duif.seek(ringkey(24, 8172635)), 0);
        // Only the sign is checked: a speed above zero shows that release, arrival and distance
        // came together.
        QVERIFY(duif.number("Snelheid") > 0);
        // The last two times in vulKlok's system record are 20:30:05 and 20:30:00, which gives the
        // 5 seconds expected here.
        QCOMPARE(t.flexklok.textMatrix(1, klokkolom::Verloop), "5");
        QCOMPARE(t.flexklok.textMatrix(1, klokkolom::Lid), Jansen);
    }

    void onbekendLid()
    {
        sim::AtisKlok klok;
        // With 9999 the number becomes 12349999, while init stored only 12345678. The window must
        // say so, leave the race list empty and write nothing to the clock store.
        vulKlok(klok, 9999);
        clocksim::Testopstelling test(klok.pad());
        clocks::Atis w(2);
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        GridView *lijst = start(w);
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->messages().first().startsWith("deelnemmer met NPOnr.: 12349999 niet in het ledenbestand!!"));
        QVERIFY(lijst->grid()->textMatrix(1, 0).isEmpty());
        QCOMPARE(shared().klok.recordCount(), 0);
    }
};

// The windows need a QApplication, which this macro creates; the frame tests do without one.
QTEST_MAIN(TestGuiAtis)
#include "tst_gui_atis.moc"
