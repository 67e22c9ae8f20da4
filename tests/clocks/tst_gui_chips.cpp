// The chip-ring window against a simulated Tipes antenna: reading a ring and
// its owner, writing a member number, a wrong number typed, and the Cancel of
// the wait for a ring.

#include "clocks/chipring.h"
#include "clocks/support_clocksim.h"
#include "clocks/windows/chips.h"
#include "core/shared.h"
#include "core/stores.h"
#include "platform/windows/dialogs.h"

#include "coresupport.h"
#include "hokringsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qor;
using clocksim::TipesApparaat;

namespace {
const QByteArray blok31 = "07C009D12570009C";   // country 31, member 10293847
}

// One block constant serves both directions: reading it must give member 10293847, and writing
// that number must give the same block, so a change to one side of the coding shows up here.
class TestGuiChips : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    static void klik(QWidget &w, const char *naam)
    {
        auto *b = w.findChild<QPushButton *>(naam);
        QVERIFY2(b, naam);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Ctrl+A selects what is in the box, so the new text replaces it. Without it a second call
    // would append, giving "102938410293847" after "1029384".
    static void typ(QWidget &w, const QString &tekst)
    {
        auto *veld = w.findChild<QLineEdit *>("Text1");
        QVERIFY(veld);
        veld->setFocus();
        QTest::keyClick(veld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(veld, tekst);
    }

private slots:
    void init()
    {
        resetShared();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        // The member table has to be open before a member can be added to it, and the program
        // folder has to be in place before that.
        openbasisbestanden();
        QVERIFY(qortest::voegLidToe(shared().lid, "10293847", "JANSEN"));
        // There is no seek here: the town is set on the record that the line above has just added.
        QVERIFY(shared().lid.setField("Woonplaats", "EDE") && shared().lid.update());
    }
    void cleanup()
    {
        setDialogService(nullptr);
        resetShared();
        m_folder.reset();
    }

    void lezenToontEigenaar()
    {
        TipesApparaat antenne;
        antenne.setRing("0A1B2C3D", blok31);
        clocksim::Testopstelling test(antenne.pad());
        clocks::Chips w(shared().lid);
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command2");
        QCOMPARE(m_dialogs->messages().size(), 1);
        const QString m = m_dialogs->messages().first();
        QVERIFY2(m.startsWith("(ex) Eigenaar chipring:"), qPrintable(m));
        // The number is read from the ring, but the name and town can only come from the member
        // table handed to the window.
        QVERIFY(m.contains("\r\n\r\n10293847\r\nJANSEN\r\nEDE"));
        QVERIFY(w.findChild<QPushButton *>("Command1")->isEnabled());
    }

    void schrijvenEnVerkeerdNummer()
    {
        TipesApparaat antenne;
        antenne.setRing("0A1B2C3D", QByteArray(16, '0'));
        clocksim::Testopstelling test(antenne.pad());
        clocks::Chips w(shared().lid);
        w.show();
        // Seven digits, the valid number without its last one, so only the length is wrong.
        typ(w, "1029384");
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command1");
        QCOMPARE(m_dialogs->messages(), QStringList{"De chipring is niet beschreven.\r\n\r\n"
                                                    "Npo-lidnummer moet precies acht posities lang zijn!"});
        // The refusal must come before anything is sent to the ring: its block still holds the
        // sixteen "0" characters it started with.
        QCOMPARE(antenne.blok(), QByteArray(16, '0'));

        typ(w, "10293847");
        klik(w, "Command1");
        QCOMPARE(antenne.blok(), blok31);
        // The list of messages keeps growing during a test, so this 1 is the earlier refusal.
        QCOMPARE(m_dialogs->messages().size(), 1);   // a good write says nothing more
    }

    void wachtenOpRingAnnuleren()
    {
        TipesApparaat antenne;   // echoes, but no ring is placed
        clocksim::Testopstelling test(antenne.pad());
        clocks::Chips w(shared().lid);
        w.show();
        auto *annuleren = w.findChild<QPushButton *>("Annuleren");
        QVERIFY(!annuleren->isEnabled());
        bool tijdensWachten = false;
        // The click on "Command2" below does not return until the wait ends, so Cancel has to be
        // pressed from a timer that fires during the wait. The button states are stored in a flag
        // and checked afterwards, because a QVERIFY inside the lambda would leave only the lambda.
        QTimer::singleShot(300, &w, [&] {
            tijdensWachten = annuleren->isEnabled() && !w.findChild<QPushButton *>("Command1")->isEnabled();
            QTest::mouseClick(annuleren, Qt::LeftButton);
        });
        klik(w, "Command2");
        QVERIFY(tijdensWachten);
        QVERIFY(m_dialogs->messages().isEmpty());   // no time-out, no message
        QVERIFY(!annuleren->isEnabled());
        QVERIFY(w.isVisible());
    }
};

QTEST_MAIN(TestGuiChips)
#include "tst_gui_chips.moc"
