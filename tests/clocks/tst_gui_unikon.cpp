// The Unikon read-out window used from the keyboard against a simulated
// clock: Start, a race chosen with Enter, its pigeons in the race; a race
// whose basketing list was not printed; Escape during a read and after it.

#include "clocks/frames.h"
#include "clocks/koppelingen.h"
#include "clocks/support_clocksim.h"
#include "clocks/support_unikon.h"
#include "clocks/windows/unikon.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qor;
namespace uk = qortest::unikon;
using clocksim::ScriptApparaat;

namespace {
const QString Jansen = QStringLiteral("12345678");

void raceblok(ScriptApparaat &klok, bool afgedrukt)
{
    klok.na(6, "\x06");
    for (const QByteArray &r :
         {uk::kop(Jansen, 1, "BOURGES", "A24", "170524063000", "180524203000", "180524203005", afgedrukt),
          uk::duif("NL2408172635", false, "0A1B2C3D", "1830001705", {}, 1),
          uk::duif("NL2408172636", true, "0A1B2C3E", "1831001705", {}, 2),
          uk::kop(Jansen, 2, "ORLEANS", "B24"), uk::duif("NL2308172637", false, "0A1B2C40", "0800001605", {}, 1)})
        klok.na(1, clocks::commando(r));
    klok.na(1, "\x04");
}
} // namespace

class TestGuiUnikon : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    static void start(QWidget &w)
    {
        auto *b = w.findChild<QPushButton *>("Command2");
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
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        m_folder.reset();
    }

    void inkorvenMetToetsen()
    {
        ScriptApparaat klok;
        raceblok(klok, true);
        clocksim::Testopstelling test(klok.pad());
        clocks::Unikon w(1);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        start(w);
        auto *lijst = w.findChild<GridView *>("Flexvluchten");
        QTRY_VERIFY(lijst->hasFocus());
        QCOMPARE(lijst->grid()->textMatrix(1, 1), "A24 BOURGES");
        QCOMPARE(lijst->grid()->textMatrix(2, 1), "B24 ORLEANS");
        QCOMPARE(globals().klokingelezen, 99);
        QTest::keyClick(lijst, Qt::Key_Return);
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(w.ingelezen());

        // The pigeons stand under the keys hand entry gives them; the other
        // race's pigeon is not read.
        RecordStore &duif = shared().duif;
        duif.setIndex("Ringkey");
        QCOMPARE(duif.recordCount(), 2);
        QCOMPARE(duif.seek(ringkey("24", "8172635")), 0);
        QCOMPARE(duif.text("Lid"), Jansen);
        QCOMPARE(duif.seek(ringkey("24", "8172636")), 0);
        // The basketed count stands on the member's pool sheet, stored.
        QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), "2");
        QVERIFY(shared().vspoule.recordCount() >= 1);
        // The chip rings are coupled in the loft-ring store.
        RecordStore &hok = shared().hok;
        hok.setIndex(0);
        QCOMPARE(hok.seek("24-8172636"), 0);
        QCOMPARE(hok.text("Chipring"), "0A1B2C3E");
    }

    void nietAfgedruktEnAnnuleren()
    {
        ScriptApparaat klok;
        raceblok(klok, false);
        clocksim::Testopstelling test(klok.pad());
        clocks::Unikon w(1);
        w.show();
        start(w);
        auto *lijst = w.findChild<GridView *>("Flexvluchten");
        m_dialogs->messageAnswers = {MsgResult::Ok};
        QTest::keyClick(lijst, Qt::Key_Return);
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->messages().first().startsWith("Inkorfstaat van wedvlucht: 0001 A24 BOURGES is nog niet"));
        QVERIFY(w.isVisible());
        QCOMPARE(shared().duif.recordCount(), 0);

        // The other race still works... but Escape leaves without reading.
        QTest::keyClick(lijst, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(globals().klokingelezen, 0);
        QCOMPARE(voorinput().flexpoul.rows(), 1);
    }

    void escapeTijdensLezen()
    {
        ScriptApparaat klok;   // answers "W" and then falls silent
        klok.na(6, "\x06");
        // Real time here: the read waits its 5 seconds unless Escape ends it.
        clocks::koppelingen().poortpad = [&klok](int) { return klok.pad(); };
        clocks::Unikon w(1);
        w.show();
        QTimer::singleShot(50, &w, [&w] { QTest::keyClick(&w, Qt::Key_Escape); });
        start(w);
        QVERIFY(w.isVisible());   // the first Escape ends the read, not the window
        QVERIFY(m_dialogs->messages().isEmpty());
        QVERIFY(w.findChild<QPushButton *>("Command2")->isEnabled());
        clocks::koppelingen().poortpad = {};
    }
};

QTEST_MAIN(TestGuiUnikon)
#include "tst_gui_unikon.moc"
