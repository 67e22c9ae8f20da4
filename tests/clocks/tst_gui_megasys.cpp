// The Megasys windows used from the keyboard, against the simulated library
// and against the platform's own backend, which has no vendor library: the
// read-out for basketing and arrivals (and a read-out with a record out of
// form, which stores nothing), the coupling table read into the loft rings
// and sent back, and the switch of the print jobs.

#include "clocks/coupling.h"
#include "clocks/megasys.h"
#include "basketing/clocks.h"
#include "clocks/megasysrecords.h"
#include "clocks/support_megasys.h"
#include "clocks/windows/megasys.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "clocks/support_uitlezing.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;
using namespace qor::clocks;
using clocksim::NepMegasys;

namespace {
// The one member these tests use. init() registers him, the race records carry his number and the
// store lookups build their keys from it, so all of them must go through this constant.
const QString Jansen = QStringLiteral("12340042");

// Presses a button as a keyboard user does, with focus and then the space bar. The window's
// handler runs inside keyClick, so the answers to its messages must be queued in m_dialogs before
// the call. A missing button fails the test but ends only this helper.
void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(naam);
    QVERIFY(b);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

// The tests pass `code` as the current race code followed by "BOURGES", so that the simulated
// clock holds the race that is open in the program.
QByteArray raceRecord(const QString &code)
{
    return clocksim::raceRecord(Jansen, code);
}

// A pigeon of race `vlucht` basketed on 17 May, clocked at `aankomst`
// ("ddMMhhmmss"; empty: not clocked).
QByteArray raceduif(int vlucht, const QString &ring, const QString &aankomst, int volgnr)
{
    // Ring year, sex, chip and basketing time are the same for every pigeon; the tests vary race,
    // ring, arrival and sequence number. In ddMMhhmmss "1705183000" is 17 May 18:30:00, and the
    // sex '2' is expected back as "V" in the pigeon store.
    return clocksim::raceduifRecord(vlucht, 24, ring, '2', "0A1B2C3D", "1705183000", aankomst, volgnr);
}

// A pigeon of the coupling table, always a hen of ring year 24 from NL. An empty `chip` stands for
// a pigeon that has no chip ring coupled.
QByteArray duifRecord(const QByteArray &ring, const QByteArray &chip)
{
    QByteArray r = megasysDuifRecord("V", "24", "NL", QString::fromLatin1(ring), QString::fromLatin1(chip));
    return r;
}
} // namespace

// Which backend a test meets depends on Megasys::setInstance: with a NepMegasys installed the
// windows talk to the simulated library, without it they reach the platform's own backend. The
// "linux" cases therefore work by leaving that call out.
class TestGuiMegasys : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Gives the queued answers to the windows' messages and records what was shown, so a test can
    // check both the text and the order.
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // A member table with one member in row 1, made the current row. The coordinate in column 6 is
    // written with a decimal comma on purpose: koppeltabel() checks how it arrives in the owner
    // record that is sent.
    static void ledenGrid(Grid &g)
    {
        g.setCols(25);
        g.setRows(2);
        g.setTextMatrix(1, 1, Jansen);
        g.setTextMatrix(1, 2, "JANSEN");
        g.setTextMatrix(1, 6, "520512,34");
        g.setTextMatrix(1, 7, "+060000.00");
        g.setCurrent(1, 1);
    }

private slots:
    // The folder and the resets come first, because the race, member and tables set up at the end
    // are built on that empty state. The clock stands at 19 May 2024, after the basketing of 17
    // May and the arrivals of 18 May; the times in the pigeon records carry no year.
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 19), QTime(9, 0))));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::inkorftabellen();
    }
    // Puts back everything that outlives a single test. The folder goes last, after the shared
    // state that was set up over it has been reset.
    void cleanup()
    {
        // A simulated library left installed would also answer in the "linux" cases, which count
        // on none being there.
        Megasys::setInstance(nullptr);
        setDialogService(nullptr);
        Clock::setInstance(nullptr);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        m_folder.reset();
    }

    // `nep` chooses the simulated library, `vlucht` is typed as the race number and `melding` must
    // occur in the last message shown.
    void uitlezen_data()
    {
        QTest::addColumn<bool>("nep");
        QTest::addColumn<QString>("vlucht");
        QTest::addColumn<QString>("melding");
        QTest::newRow("geen vluchtnummer") << true << "0" << "Geen vluchtnummer bekend!";
        QTest::newRow("duif buiten vorm: niets opgeslagen")
            << true << "3" << "Het antwoord van de klok op readMega (wedvlucht 3) is niet goed overgekomen: duif 2";
        QTest::newRow("linux") << false << "3" << QString::fromLatin1(MegasysNietBeschikbaar);
    }
    // Each row is a read-out that fails, and all must end alike: the window stays open and the
    // clock, pigeon and pool tables are as empty as before.
    void uitlezen()
    {
        QFETCH(bool, nep);
        QFETCH(QString, vlucht);
        QFETCH(QString, melding);
        auto mega = std::make_shared<NepMegasys>();
        QByteArray kapot = raceduif(3, "5032177", {}, 2);
        kapot[10] = 'x';   // a character lost or garbled inside the ring number
        // The first pigeon is in good form and only the second is garbled. That the pigeon store
        // stays empty afterwards shows that the whole read-out is dropped, not just the bad
        // record.
        clocksim::vulRace(*mega, raceRecord(globals().wedvluchtcode + "BOURGES"), {},
                          {raceduif(3, "5032176", {}, 1), kapot});
        if (nep)
            Megasys::setInstance(mega);
        // The argument is the task: 1 reads for basketing, 2 for arrivals, as in aankomsten().
        MegasysLezen w(1);
        w.show();
        auto *box = w.findChild<QLineEdit *>("Text1");
        box->setFocus();
        // With the old text selected, the typed number replaces it instead of being added to it.
        box->selectAll();
        QTest::keyClicks(box, vlucht);
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok, MsgResult::Ok};
        klik(w, "Command2");
        QVERIFY2(m_dialogs->messages().last().contains(melding), qPrintable(m_dialogs->messages().join('|')));
        // On this computer the first word is that Megasys cannot be used: no
        // question to set the device to "< 3=verb->PC >" before it.
        if (!nep) {
            QCOMPARE(m_dialogs->messages(), QStringList{melding});
            QCOMPARE(m_dialogs->shown.last().icon, MsgIcon::Critical);
            QCOMPARE(m_dialogs->shown.last().title, w.windowTitle());
        }
        // Race number 0 must be refused before the library is called at all; `aanroepen` is the
        // simulated library's log of calls.
        if (vlucht == "0")
            QVERIFY(mega->aanroepen.isEmpty());
        QVERIFY(w.isVisible());
        QCOMPARE(shared().klok.recordCount(), 0);
        QCOMPARE(shared().duif.recordCount(), 0);
        // One row is the heading alone; pool lines start at row 1.
        QCOMPARE(voorinput().flexpoul.rows(), 1);
        QCOMPARE(globals().klokingelezen, 0);
    }

    // Basketing: the chosen race's pigeons, the member's clock, and each
    // level's pool list on its own organisation's row in whatever order the
    // clock gives them.
    void inkorven()
    {
        auto mega = std::make_shared<NepMegasys>();
        // The pool record of level 2 is placed before that of level 1, the reverse of the rows
        // checked below, so a read-out that simply appended them would fail.
        clocksim::vulRace(*mega, raceRecord(globals().wedvluchtcode + "BOURGES"),
                          {clocksim::pouleRecord(2, 2, 0, {1}), clocksim::pouleRecord(1, 2, 1, {2})},
                          {raceduif(3, "5032176", {}, 1), raceduif(3, "5032177", {}, 2), raceduif(4, "5032178", {}, 3)});
        Megasys::setInstance(mega);
        globals().aantalgezetauto = true;
        MegasysLezen w(1);
        w.show();
        auto *box = w.findChild<QLineEdit *>("Text1");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "3");
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command2");
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // The sign that a clock was read in for basketing; after a failed read-out it is still 0.
        QCOMPARE(globals().klokingelezen, 99);
        QVERIFY(mega->aanroepen.contains("getMegaStockData 3"));

        SharedObjects &s = shared();
        QCOMPARE(s.duif.recordCount(), 2);   // the pigeon of race 4 is not this race's
        s.duif.setIndex("Ringkey");
        // seek() gives 0 when the key is found under the index set just before, and the fields
        // read next are those of that record.
        QCOMPARE(s.duif.seek(ringkey(24, 5032177)), 0);
        QCOMPARE(s.duif.text("Lid"), Jansen);
        QCOMPARE(s.duif.text("EFA").trimmed(), "MEGA");
        QCOMPARE(s.duif.text("Sexe").trimmed(), "V");
        QCOMPARE(s.duif.field("Ingekorfd").toDateTime(), QDateTime(QDate(2024, 5, 17), QTime(18, 30)));
        s.klok.setIndex("SLEUTEL");
        QCOMPARE(s.klok.seek(klokSleutel(Jansen, 1)), 0);
        QCOMPARE(s.klok.text("Systeem").trimmed(), "Megasys");
        QCOMPARE(s.klok.text("Serienr").trimmed(), "SN0001");

        const Grid &fp = voorinput().flexpoul;
        QCOMPARE(fp.textMatrix(1, poulestaat::Organisatie), "A01-NPO");
        QCOMPARE(fp.textMatrix(1, poulestaat::Niveau), "1");
        QCOMPARE(fp.textMatrix(1, poulestaat::Uitslag), "1");
        QCOMPARE(fp.textMatrix(2, poulestaat::Organisatie), "A02-AFDELING");
        QCOMPARE(fp.textMatrix(2, poulestaat::Niveau), "2");
        QCOMPARE(fp.textMatrix(2, poulestaat::Inleg), "2");
    }

    // Arrivals: the clock's stop and the clocked pigeons of the race with
    // their speeds; a pigeon not clocked, or of another race, is no arrival.
    void aankomsten()
    {
        // A speed needs a release time and place as well as the member's loft, so these are set
        // before the window reads the clock. The flight from 07:30:00 to 14:12:30 takes 402.5
        // minutes; the test asks only for a speed above zero.
        Globals &g = globals();
        g.taak = 2;
        g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
        g.losplaatsbreedte = QStringLiteral("+470500.00");
        g.losplaatslengte = QStringLiteral("+022400.00");
        Lichttabellen &t = qortest::uitlezing::aankomsttabellen(Jansen);
        auto mega = std::make_shared<NepMegasys>();
        // The pigeon of race 4 does have an arrival time, so only its race number can keep it out;
        // the second pigeon is of the right race but has no arrival.
        clocksim::vulRace(*mega, raceRecord(g.wedvluchtcode + "BOURGES"), {},
                          {raceduif(3, "5032176", "1805141230", 1), raceduif(3, "5032177", {}, 2),
                           raceduif(4, "5032178", "1805150000", 3)});
        Megasys::setInstance(mega);
        MegasysLezen w(2);
        w.show();
        auto *box = w.findChild<QLineEdit *>("Text1");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "3");
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command2");
        QCOMPARE(w.result(), int(QDialog::Accepted));

        SharedObjects &s = shared();
        s.klok.setIndex("SLEUTEL");
        QCOMPARE(s.klok.seek(klokSleutel(Jansen, 1)), 0);
        // The stop time and the deviation are not in this test's own input; they come in through
        // the support helpers, and a change there has to be followed here.
        QCOMPARE(s.klok.field("M_KLOK").toDateTime(), QDateTime(QDate(2024, 5, 18), QTime(20, 30)));
        QCOMPARE(s.klok.text("VERLOOP").trimmed(), "5");
        QCOMPARE(s.duif.recordCount(), 1);
        s.duif.setIndex("Ringkey");
        QCOMPARE(s.duif.seek(ringkey(24, 5032176)), 0);
        QVERIFY(s.duif.number("Snelheid") > 0);
        // The last six digits of the arrival "1805141230", the time without day and month.
        QCOMPARE(s.duif.text("Const-tijd").trimmed(), "141230");
        QCOMPARE(t.flexduif.rows(), 2);   // the arrivals window shows the member's pigeon
    }

    // Reads the coupling table from the clock into the window and the loft store, then sends it
    // back from the same window, so the second half depends on what the first half read.
    void koppeltabel()
    {
        auto mega = std::make_shared<NepMegasys>();
        mega->eigenaar = clocksim::megasysEigenaar(Jansen, 2);
        mega->duiven = {duifRecord("5032176", "0A1B2C3D"), duifRecord("5032177", "")};
        Megasys::setInstance(mega);
        Grid leden;
        ledenGrid(leden);
        MegasysKoppel w(leden);
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command1");
        // The heading and the two pigeons.
        QCOMPARE(w.koppeltabel().rows(), 3);
        RecordStore &hok = shared().hok;
        hok.setIndex(0);
        QCOMPARE(hok.seek(ringkey(24, 5032176)), 0);
        QCOMPARE(hok.text("Chipring"), "0A1B2C3D");
        QCOMPARE(hok.text("Systeem").trimmed(), "Megasys");
        QCOMPARE(hok.text("M/V").trimmed(), "V");
        QCOMPARE(hok.seek(ringkey(24, 5032177)), 0);
        QCOMPARE(hok.text("Chipring").trimmed(), "");   // 00000000: no chip

        // Answers are used in order: Yes to the question that comes before sending, then Ok to the
        // messages that follow.
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok, MsgResult::Ok};
        klik(w, "Command2");
        QVERIFY2(m_dialogs->messages().last().startsWith("Het versturen van de koppeltabel"),
                 qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(mega->gezondenDuiven.size(), 2);
        // The member table's "520512,34" gets a decimal point and leading zeros, and is cut to the
        // ten places of the field: "00520512.34" becomes "00520512.3".
        QCOMPARE(mega->gezondenEigenaar.mid(88, 10), QByteArray("00520512.3"));
        // The number of pigeons, left-aligned and filled up with spaces to four places.
        QCOMPARE(mega->gezondenEigenaar.mid(108, 4), QByteArray("2   "));
    }

    // No simulated library is installed here, so both buttons meet the platform's own backend.
    void koppeltabelLinux()
    {
        Grid leden;
        ledenGrid(leden);
        MegasysKoppel w(leden);
        w.show();
        // Reading and sending say first, and only, that Megasys cannot be used here.
        for (const char *knop : {"Command1", "Command2"}) {
            // Emptied for each button, so that the comparison below sees the messages of this
            // press alone.
            m_dialogs->shown.clear();
            m_dialogs->messageAnswers = {MsgResult::Ok};
            klik(w, knop);
            QCOMPARE(m_dialogs->messages(), QStringList{QString::fromLatin1(MegasysNietBeschikbaar)});
            QCOMPARE(m_dialogs->shown.last().icon, MsgIcon::Critical);
        }
        QCOMPARE(shared().hok.recordCount(), 0);
    }

    // `klokpoort` is the port on which the simulated clock is found and `aan` whether the switch
    // ends up on. The program is set to port 2, so a clock on port 5 makes opening fail.
    void printopdrachten_data()
    {
        QTest::addColumn<bool>("nep");
        QTest::addColumn<int>("klokpoort");
        QTest::addColumn<bool>("aan");
        QTest::newRow("aan") << true << 2 << true;
        QTest::newRow("poort gaat niet open") << true << 5 << false;
        QTest::newRow("linux") << false << 2 << false;
    }
    void printopdrachten()
    {
        QFETCH(bool, nep);
        QFETCH(int, klokpoort);
        QFETCH(bool, aan);
        auto mega = std::make_shared<NepMegasys>();
        mega->poortMetKlok = klokpoort;
        if (nep)
            Megasys::setInstance(mega);
        globals().megapptpoort = 2;
        Megappt w;
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        auto *check = w.findChild<QCheckBox *>("Check1");
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Space);
        // When the port cannot be opened the tick must be gone again, so that the box never shows
        // printing as on while it is off.
        QCOMPARE(check->isChecked(), aan);
        QCOMPARE(w.printenAan(), aan);
        // A message appears exactly when switching on fails; the Ok queued above is otherwise left
        // over and is cleared on the next line.
        QCOMPARE(m_dialogs->messages().isEmpty(), aan);
        m_dialogs->messageAnswers.clear();
        QCOMPARE(mega->aanroepen.contains("openMegaPPT 0"), aan);
        if (!aan)
            return;
        // The second press takes the tick away, which must also close the port.
        QTest::keyClick(check, Qt::Key_Space);
        QVERIFY(mega->aanroepen.contains("closeMegaPPT"));
    }

    // A port typed is kept by "Klaar / OK" only: "Annuleren" drops it and
    // writes nothing, Escape asks first ("Nee" keeps the window).
    void printPortKeptByOkOnly()
    {
        globals().megapptpoort = 2;
        const auto typ = [](Megappt &w, const char *poort) {
            auto *vak = w.findChild<QLineEdit *>("Text1");
            vak->setFocus();
            vak->selectAll();
            QTest::keyClicks(vak, QString::fromLatin1(poort));
        };
        {
            // The window lives in its own block, so it has been destroyed before the port is
            // checked and a write on closing would be noticed too.
            Megappt w;
            w.show();
            typ(w, "5");
            w.findChild<QPushButton *>("Command1")->click();
        }
        QCOMPARE(globals().megapptpoort, qint16(2));
        // The program folder is new, so an empty value means that the setting was never written.
        QCOMPARE(leesini(inipad(), "Instellingen", "Mega-PPTpoort"), QString());
        {
            Megappt w;
            w.show();
            // Escape is sent to the window itself rather than to a field, so the window is first
            // given time to become active.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            typ(w, "6");
            m_dialogs->messageAnswers = {MsgResult::No};
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(w.isVisible());
            QVERIFY(m_dialogs->messages().last().contains("niet opgeslagen"));
            // The "6" typed before Escape must still be in the field after the answer No, for this
            // button is what saves it.
            w.findChild<QPushButton *>("Command2")->click();
        }
        QCOMPARE(leesini(inipad(), "Instellingen", "Mega-PPTpoort"), QStringLiteral("6"));
    }
};

// Supplies main() with a QApplication, which the windows need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestGuiMegasys)
#include "tst_gui_megasys.moc"
