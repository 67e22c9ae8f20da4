// A port that cannot be opened: the Tauris read-out and coupling windows and
// the Tipes read-out say so, naming the port, and never report a time-out.

#include "clocks/support_clocksim.h"
#include "clocks/windows/tauris.h"
#include "clocks/windows/tipes.h"
#include "core/globals.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;

namespace {
// Serves both as the path handed to Testopstelling and as the text expected back: the message must
// hold "Comm. poort 1 (/dev/qor-geen-poort)".
const QString GeenPoort = QStringLiteral("/dev/qor-geen-poort");

// Presses a button by its object name with focus and Space. A missing button fails the test, but
// QVERIFY returns from this helper alone, so the caller goes on to its next line.
void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(naam);
    QVERIFY(b);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}
} // namespace

// Each test builds the setup on the missing port before its window, so the window is destroyed
// first, and ends in gemeld() for the shared checks.
class TestGuiPoortNietOpen : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service, so the test can script answers and read the messages
    // afterwards.
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    // The one message shown names the port and is no time-out.
    void gemeld()
    {
        // Exactly one message is accepted, so a test that expects an earlier question must take it
        // out of the list first.
        const QStringList m = m_dialogs->messages();
        QVERIFY2(m.size() == 1, qPrintable(m.join('|')));
        QVERIFY2(m.first().startsWith(QStringLiteral("Communicatie kanaal kan niet worden geopend!"))
                     && m.first().contains(QStringLiteral("Comm. poort 1 (") + GeenPoort + QLatin1Char(')')),
                 qPrintable(m.first()));
        // A port that did not open must leave no pigeon stored.
        QCOMPARE(shared().duif.recordCount(), 0);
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
        qortest::inkorftabellen();
        // Both systems use port 1, which is the number gemeld() looks for in the text.
        globals().taurispoort = 1;
        globals().tipespoort = 1;
    }
    void cleanup()
    {
        setDialogService(nullptr);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        m_folder.reset();
    }

    void taurisUitlezen()
    {
        clocksim::Testopstelling test(GeenPoort);
        clocks::Tauris w(1);
        w.show();
        auto *vlucht = w.findChild<QLineEdit *>("Text1");
        QVERIFY(vlucht);
        vlucht->setFocus();
        // Selecting first makes the typed 3 replace whatever the box already holds.
        vlucht->selectAll();
        QTest::keyClicks(vlucht, "3");
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command2");
        gemeld();
        QVERIFY(w.isVisible());
    }

    void taurisKoppeltabel()
    {
        clocksim::Testopstelling test(GeenPoort);
        Grid flexlid;
        flexlid.setCols(25);
        // Row 0 alone, so the coupling window starts without a member row.
        flexlid.setRows(1);
        clocks::TaurisKoppel w(flexlid);
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};   // "PC verbinding maken", the port
        klik(w, "Command1");
        QCOMPARE(m_dialogs->messages().size(), 2);
        // Two messages were shown. Dropping the question leaves the port message as the single one
        // gemeld() allows.
        m_dialogs->shown.removeFirst();
        gemeld();
    }

    void tipesUitlezen()
    {
        clocksim::Testopstelling test(GeenPoort);
        clocks::Tipes w(2);
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};   // "PC verbinding maken", the port
        klik(w, "Command2");
        QCOMPARE(m_dialogs->messages().size(), 2);
        m_dialogs->shown.removeFirst();
        gemeld();
    }
};

QTEST_MAIN(TestGuiPoortNietOpen)
#include "tst_gui_poortnietopen.moc"
