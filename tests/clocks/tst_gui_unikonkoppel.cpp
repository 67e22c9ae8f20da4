// The Unikon coupling window used from the keyboard: a member chosen with
// Enter shows his rings; the clock's table read in; the table sent back.

#include "clocks/coupling.h"
#include "clocks/frames.h"
#include "clocks/support_clocksim.h"
#include "clocks/support_koppelvenster.h"
#include "clocks/unikonkoppeling.h"
#include "clocks/windows/unikonkoppel.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/stores.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace qor;
using clocksim::ScriptApparaat;

namespace {
const QString Jansen = QStringLiteral("12345678");
}

// Plays one clock session through the coupling window: a member is picked, the clock's table is
// read into the window's grid, and the same grid is then sent back. Each step builds on the one
// before, so their order matters: the chip ring read first is what the closing check expects in
// the bytes sent.
class TestGuiUnikonKoppel : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    // The window is built on a reference to this grid, so it has to outlive the window made in a
    // test.
    std::unique_ptr<Grid> m_leden;

    static void druk(QWidget &w, const char *naam) { qortest::koppelvenster::druk(w, naam); }

private slots:
    void init() { qortest::koppelvenster::opzetten(m_folder, m_dialogs, m_leden); }
    void cleanup() { qortest::koppelvenster::opruimen(m_folder); }

    void lezenEnZenden()
    {
        ScriptApparaat klok;
        const QByteArray s3 = clocks::unikon::s3(Jansen, "JANSEN", "+520000.00", "+060000.00");
        klok.na(6, "\x06").na(1, clocks::commando(clocks::unikon::s1("1234", "")))
            .na(1, clocks::commando(clocks::unikon::s2("1234", ""))).na(1, clocks::commando(s3))
            .na(1, clocks::commando("ZNL2408172635W0A1B2C3D000")).na(1, "\x04");
        // Each na(n, answer) waits for n bytes before it answers: six bytes bring the
        // acknowledgement, then every single byte releases the next record, down to the closing
        // \x04.
        clocksim::Testopstelling test(klok.pad());
        clocks::UnikonKoppel w(*m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *leden = w.findChild<GridView *>("Flexlid");
        leden->setFocus();
        QTest::keyClick(leden, Qt::Key_Return);
        Grid &ringen = w.koppeltabel();
        // Row 0 is the heading, so two rings make three rows.
        QCOMPARE(ringen.rows(), 3);   // both rings of the member, none coupled yet
        QVERIFY(w.findChild<QLabel *>("StatusBar")->text().startsWith("Aantal duiven in hokringenbestand:  2"));

        druk(w, "Command1");
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(w.findChild<QLabel *>("StatusBar")->text(), "Aantal duiven: 2, gekoppeld:  1");
        // The row is looked up by ring number, so the check does not depend on the grid's sorting;
        // r >= 1 rules out both a miss and the heading.
        const int r = ringen.findRow("8172635", clocks::koppelkolom::Ring);
        QVERIFY(r >= 1);
        QCOMPARE(ringen.textMatrix(r, clocks::koppelkolom::Chipring), "0A1B2C3D");

        // Sent back: R, S1-S3, then one record per ring in year order.
        ScriptApparaat klok2;
        // The counts are frame lengths. A ring record is 25 characters and its frame adds 5, hence
        // 30; the one-letter R gives 6. A count that does not match the frame sent would bring the
        // acknowledgement at the wrong moment.
        klok2.na(6, "\x06").na(39, "\x06").na(42, "\x06").na(51, "\x06").na(30, "\x06").na(30, "\x06");
        clocksim::Testopstelling test2(klok2.pad());
        // The answer must be ready before the button is pressed, because the window asks its
        // question before it sends.
        m_dialogs->messageAnswers = {MsgResult::Yes};
        druk(w, "Command3");
        QCOMPARE(m_dialogs->messages().size(), 1);   // the question only
        const QByteArray ontvangen = klok2.ontvangen();
        // The uncoupled ring of year 22 goes first, with blanks for its country and zeros for its
        // chip; the coupled one of year 24 follows.
        QVERIFY(ontvangen.endsWith(clocks::commando("Z  2201111111 00000000000")
                                   + clocks::commando("ZNL2408172635W0A1B2C3D000")));
        QCOMPARE(w.findChild<QLabel *>("StatusBar")->text(), "Kies lid / Enter het NPO-lidnummer");
    }
};

// The test shows widgets, so it needs the main that makes a QApplication.
QTEST_MAIN(TestGuiUnikonKoppel)
#include "tst_gui_unikonkoppel.moc"
