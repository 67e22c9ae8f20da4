// "Pincode wijzigen" and "Wedvlucht vrijgeven" used from the keyboard: a PIN
// of the wrong length is refused before the question, and an antenna that
// does not answer gives one message that says what was not done and why.

#include "clocks/link.h"
#include "clocks/support_clocksim.h"
#include "clocks/windows/tipesinstellingen.h"
#include "platform/windows/dialogs.h"

#include "coresupport.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;

namespace {
// Finds the button by object name and presses it with the space bar. QVERIFY2 returns from this
// helper only, so after a missing button the calling test still runs on to its own checks.
void druk(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(naam);
    QVERIFY2(b, naam);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

// Selects the old contents first, so the typed text replaces what the field already holds instead
// of being added to it.
void typ(QWidget &w, const char *naam, const char *tekst)
{
    auto *veld = w.findChild<QLineEdit *>(naam);
    QVERIFY2(veld, naam);
    veld->setFocus();
    veld->selectAll();
    QTest::keyClicks(veld, tekst);
}
} // namespace

class TestGuiTipesInstellingen : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedDialogs> m_dialogs;

private slots:
    void init()
    {
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
    }
    void cleanup() { setDialogService(nullptr); }

    // Five digits are one short of six. Comparing the whole message list shows that the refusal
    // came alone, without the question, and the empty receive buffer shows that nothing was sent
    // to the antenna.
    void pincodeLengteVoorDeVraag()
    {
        clocksim::TipesApparaat antenne;
        clocksim::Testopstelling test(antenne.pad());
        clocks::TipesPincode w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typ(w, "Text2", "12345");
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command1");
        QCOMPARE(m_dialogs->messages(), QStringList{"Pincode moet precies zes cijfers lang zijn!"});
        QVERIFY(antenne.ontvangen().isEmpty());
    }

    // The flag selects the window: true opens TipesPincode, false TipesVrijgeven. The text is the
    // start of the message expected from it.
    void antenneZwijgt_data()
    {
        QTest::addColumn<bool>("pincode");
        QTest::addColumn<QString>("melding");
        QTest::newRow("Pincode wijzigen") << true << "Pincode is NIET gewijzigd!!";
        QTest::newRow("Wedvlucht vrijgeven") << false << "Wedvlucht: 0001 is niet vrijgegeven!";
    }
    void antenneZwijgt()
    {
        QFETCH(bool, pincode);
        QFETCH(QString, melding);
        clocksim::TipesApparaat antenne;
        antenne.setZonderEcho(true);
        clocksim::Testopstelling test(antenne.pad());
        std::unique_ptr<QDialog> w;
        if (pincode)
            w = std::make_unique<clocks::TipesPincode>();
        else
            w = std::make_unique<clocks::TipesVrijgeven>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        if (pincode)
            typ(*w, "Text2", "654321");
        // The question (for the PIN), then the one message.
        const int vragen = pincode ? 1 : 0;
        // Answers are queued before the button is pressed. With the PIN, vragen is 1 and the list
        // is Yes, Ok; for the release it is 0, which leaves only Ok.
        m_dialogs->messageAnswers = QList<MsgResult>(vragen, MsgResult::Yes) << MsgResult::Ok;
        druk(*w, "Command1");
        const QStringList m = m_dialogs->messages();
        // Two messages for the PIN, one for the release: a second error message would fail here.
        QVERIFY2(m.size() == vragen + 1, qPrintable(m.join(" | ")));
        QVERIFY2(m.last().startsWith(melding) && m.last().contains(QLatin1String(clocks::tekst::Timeout)),
                 qPrintable(m.last()));
        // After the time-out the window must accept input again.
        QVERIFY(w->isEnabled());
    }
};

QTEST_MAIN(TestGuiTipesInstellingen)
#include "tst_gui_tipesinstellingen.moc"
