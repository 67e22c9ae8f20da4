// The Bricon read-out window used from the keyboard against a simulated
// clock: a read for basketing, and a clock holding another race whose
// question is answered No.

#include "clocks/support_clocksim.h"
#include "clocks/windows/bricon.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "platform/windows/dialogs.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QPushButton>
#include <QTest>

using namespace qor;
using clocksim::ScriptApparaat;

namespace {
const QString Jansen = QStringLiteral("12345678");

// Scripts the clock's four replies in order: a bare "O", "OG0", "O" with the member block, and "O"
// with the pigeon data. Only the race name varies, so the two tests differ in nothing else the
// clock sends.
void briconklok(ScriptApparaat &klok, const QString &vlucht)
{
    // The zero byte is appended as a char; a "\0" literal would count as an empty string and add
    // nothing to the block.
    const char nul = '\0';
    QByteArray lid = Jansen.toLatin1() + nul + QByteArray("JANSEN").leftJustified(20) + nul
        + QByteArray(25, ' ') + nul + "1234AB" + nul + QByteArray(20, ' ') + nul + "0602000 " + nul + "5203000 " + nul
        + "x";
    // The ring number goes out padded, "0000853172" after the year "24", while the first test
    // looks it up as ringkey("24", "853172").
    const QByteArray duif = "41234" + Jansen.toLatin1() + "VNL  24" + "0000853172" + "001" + "002" + "0000000000"
        + "0A1B2C3D" + "7 " + "ESA12345" + "KONTR123" + "1705183000" + "CR01";
    // leftJustified pads but does not cut: "A24 BOURGES" has 11 characters and gets 8 spaces, but
    // a name over 19 would push the line end along.
    const QByteArray data = "H" + vlucht.toLatin1().leftJustified(19) + "\r\n" + duif + "\r\n9";
    klok.na(4, "O").na(5, "OG0").na(5, "O" + lid).na(5, "O" + data);
}
} // namespace

class TestGuiBricon : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // A failing QVERIFY returns from this helper only, not from the test. The callers check
    // results straight after it, so the read-out must finish within the key click.
    static void start(QWidget &w)
    {
        auto *b = w.findChild<QPushButton *>("Command1");
        QVERIFY(b);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        // A fixed time keeps the outcome independent of the day the test runs.
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 19), QTime(9, 0))));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::inkorftabellen();
    }
    void cleanup()
    {
        setDialogService(nullptr);
        Clock::setInstance(nullptr);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        m_folder.reset();
    }

    void inkorven()
    {
        ScriptApparaat klok;
        briconklok(klok, "A24 BOURGES");
        clocksim::Testopstelling test(klok.pad());
        clocks::Bricon w(1);
        w.show();
        start(w);
        // The clock's race matches the one set up in init, so no question may appear.
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.ingelezen());
        QCOMPARE(globals().klokingelezen, 99);
        RecordStore &duif = shared().duif;
        duif.setIndex("Ringkey");
        QCOMPARE(duif.seek(ringkey("24", "853172")), 0);
        QCOMPARE(duif.text("Lid"), Jansen);
        QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), "1");
        QVERIFY(shared().vspoule.recordCount() >= 1);
    }

    void andereVluchtNee()
    {
        ScriptApparaat klok;
        briconklok(klok, "B24 ORLEANS");
        clocksim::Testopstelling test(klok.pad());
        clocks::Bricon w(1);
        w.show();
        // Queued before the key press, because the question comes up while start is still running.
        m_dialogs->messageAnswers = {MsgResult::No};
        start(w);
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->messages().first().contains("Uit de klok wordt wedvlucht: B24 ORLEANS ingelezen."));
        QVERIFY(w.isVisible());
        QCOMPARE(shared().duif.recordCount(), 0);
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        // The first test leaves 99 here, so this 0 also needs the value to be set back between
        // tests.
        QCOMPARE(globals().klokingelezen, 0);
    }
};

QTEST_MAIN(TestGuiBricon)
#include "tst_gui_bricon.moc"
