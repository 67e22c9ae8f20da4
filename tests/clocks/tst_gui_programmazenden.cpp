// "Zenden" of the race-programme window used from the keyboard: the system
// chosen in the list decides whether the Tipes connection can be chosen, and
// the programme as the window holds it goes to a simulated Megasys and Tipes
// clock with that system's question and final report.

#include "clocks/link.h"
#include "clocks/megasys.h"
#include "clocks/support_clocksim.h"
#include "clocks/support_megasys.h"
#include "clocks/windows/programmazenden.h"
#include "core/globals.h"
#include "core/raceprogramme.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "race_setup/koppelingen.h"
#include "race_setup/windows/tipesprogramma.h"

#include "coresupport.h"
#include "testsupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>

using namespace qor;

class TestGuiProgrammaZenden : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    static void druk(QWidget *w)
    {
        QVERIFY(w);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Space);
    }

    // A saved programme of two races, the first and third marked for the clock.
    static void programma()
    {
        Grid p;
        programma::editoropmaken(p);
        const char *namen[] = {"LAON", "NOYON", "MELUN"};
        for (int r = 1; r <= 3; ++r) {
            p.setTextMatrix(r, programma::Vluchtcode, QStringLiteral("A2%1").arg(r));
            p.setTextMatrix(r, programma::NaamLosplaats, QString::fromLatin1(namen[r - 1]));
            p.setCellChecked(r, programma::NaarECKlok, r == 2 ? CellCheck::Unchecked : CellCheck::Checked);
        }
        QVERIFY(programma::editorbewaren(p));
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        race_setup::koppelingen().programmazender = clocks::zendProgramma;
        programma();
    }
    void cleanup()
    {
        race_setup::koppelingen().programmazender = {};
        clocks::Megasys::setInstance(nullptr);
        setDialogService(nullptr);
        m_folder.reset();
    }

    void systeemkeuzeEnMegasys()
    {
        globals().ECsysteem = 2;   // opened from the Megasys menu
        auto mega = std::make_shared<clocksim::NepMegasys>();
        clocks::Megasys::setInstance(mega);
        TipesProgramma w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *combo = w.findChild<QComboBox *>("Combo");
        QCOMPARE(combo->currentText(), "Mega");
        QVERIFY(w.findChild<QGroupBox *>("Frame1")->isEnabled());
        QVERIFY(!w.findChild<QGroupBox *>("Frame3")->isEnabled());

        // Tipes chosen with the keyboard makes the connection choice available.
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_T);
        QCOMPARE(combo->currentText(), "Tauris");
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), "Tipes");
        QVERIFY(w.findChild<QGroupBox *>("Frame3")->isEnabled());
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w.findChild<QRadioButton *>("Option6"));
        QCOMPARE(m_dialogs->messages().last(), "Wedvluchten programma zenden met inleesadapter.\r\n\r\n"
                                               "Eerst op <Zenden> klikken.\r\n\r\nDan pas klok aansluiten!");
        QVERIFY(w.findChild<QRadioButton *>("Option6")->isChecked());

        // Back to Mega and sent: the marked races with their race numbers.
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(combo->currentText(), "Mega");
        QVERIFY(!w.findChild<QGroupBox *>("Frame3")->isEnabled());
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        druk(w.findChild<QPushButton *>("Command6"));
        QCOMPARE(mega->losplaatsen, (QStringList{"A21-LAON", "A23-MELUN", "The very end"}));
        QCOMPARE(mega->aanroepen.filter("setLiberationPoints"),
                 (QStringList{"setLiberationPoints 1", "setLiberationPoints 3", "setLiberationPoints 999"}));
        QCOMPARE(m_dialogs->messages().mid(1),
                 (QStringList{"Kies op het bedieningsapparaat de optie < 3=verb->PC >",
                              "Er zijn: 2 losplaatsen naar de klok verstuurd!!"}));
        QCOMPARE(w.findChild<QStatusBar *>("StatusBar")->currentMessage(), "Wedvluchten programma is verstuurd!");
        QVERIFY(w.findChild<QGroupBox *>("Frame1")->isEnabled());
    }

    // No clock on the port: one message per send, and none that claims what
    // no clock confirmed. The Tauris clock confirms nothing at all: its
    // send says so.
    void geenKlok_data()
    {
        QTest::addColumn<int>("systeem");     // ECsysteem: the list position
        QTest::addColumn<int>("vragen");      // OK questions before the send
        QTest::addColumn<QString>("melding");
        const QString niet = QStringLiteral("Het wedvluchtenprogramma is niet verzonden.");
        QTest::newRow("Benzing") << 0 << 0 << niet;
        QTest::newRow("Bricon") << 1 << 0 << niet;
        QTest::newRow("Mega") << 2 << 0 << QString::fromLatin1(clocks::MegasysNietBeschikbaar);   // no question first
        QTest::newRow("Tauris") << 3 << 1 << QStringLiteral("bevestigt de ontvangst niet");
        QTest::newRow("Tipes") << 4 << 1 << QStringLiteral("Communicatie probleem met inkorfantenne!");
        QTest::newRow("Unikon") << 5 << 0 << niet;
    }
    void geenKlok()
    {
        QFETCH(int, systeem);
        QFETCH(int, vragen);
        QFETCH(QString, melding);
        globals().ECsysteem = systeem;
        clocksim::ScriptApparaat stil;
        clocksim::Testopstelling test(stil.pad());
        TipesProgramma w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        m_dialogs->messageAnswers = QList<MsgResult>(vragen + 1, MsgResult::Ok);
        m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};   // the Unikon station number
        druk(w.findChild<QPushButton *>("Command6"));
        const QStringList m = m_dialogs->messages();
        QVERIFY2(m.size() == vragen + 1, qPrintable(m.join(QStringLiteral(" | "))));
        QVERIFY2(m.last().contains(melding, Qt::CaseInsensitive), qPrintable(m.last()));
        QVERIFY2(!m.last().contains(QStringLiteral("verstuurd!!")), qPrintable(m.last()));
        const QString status = w.findChild<QStatusBar *>("StatusBar")->currentMessage();
        QVERIFY2(!status.contains(QStringLiteral("is verstuurd")) && !status.contains(QStringLiteral("worden nu")),
                 qPrintable(status));
    }

    // The programme as it stands on screen goes to a Tipes clock through
    // the antenna; cancelling the question sends nothing.
    void tipesViaAntenne()
    {
        globals().ECsysteem = 4;
        clocksim::TipesApparaat klok;
        klok.setAntwoord(clocks::tipes::HokpositieLezen, "");
        clocksim::Testopstelling test(klok.pad());
        TipesProgramma w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(w.findChild<QGroupBox *>("Frame3")->isEnabled());

        m_dialogs->messageAnswers = {MsgResult::Cancel};
        druk(w.findChild<QPushButton *>("Command6"));
        QCOMPARE(w.findChild<QStatusBar *>("StatusBar")->currentMessage(), "Verzenden wedvluchtprogramma is geannuleerd!");
        QCOMPARE(klok.ontvangen(), QByteArray());

        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        druk(w.findChild<QPushButton *>("Command6"));
        QCOMPARE(m_dialogs->messages().last(), "Er zijn: 2 losplaatsen naar de klok verstuurd!!");
        QCOMPARE(klok.payload(clocks::tipes::ProgrammaZenden),
                 QByteArray("A21-LAON      ") + '\0' + "0001" + '\0' + "0000000" + '\t' + "A23-MELUN     " + '\0' + "0003"
                     + '\0' + "0000000" + '\x04');
    }
};

QTEST_MAIN(TestGuiProgrammaZenden)
#include "tst_gui_programmazenden.moc"
