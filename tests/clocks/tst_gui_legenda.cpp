// The pool-legend window used from the keyboard: a new installation shows
// the labels and "P00" names; a name typed and the table left is kept in
// "tipes-legenda.grd"; sending needs a saved legend; the Tauris clock gets
// the packed block of what was saved.

#include "clocks/legenda.h"
#include "clocks/support_clocksim.h"
#include "clocks/windows/tipeslegenda.h"
#include "core/globals.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include "coresupport.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;
using clocksim::ScriptApparaat;

namespace {
QLineEdit *editor(GridView *v)
{
    auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return e && v->isAncestorOf(e) ? e : nullptr;
}
} // namespace

class TestGuiLegenda : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    static void druk(QWidget &w, const char *naam)
    {
        auto *b = w.findChild<QPushButton *>(naam);
        QVERIFY2(b, naam);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
    }
    void cleanup()
    {
        setDialogService(nullptr);
        m_folder.reset();
    }

    void typenBewarenEnZenden()
    {
        globals().ECsysteem = 0;   // last chosen: Atis, which takes no legend
        m_dialogs->messageAnswers = {MsgResult::Ok};
        clocks::TipesLegenda w;
        QCOMPARE(m_dialogs->messages(), QStringList{"Sorry, Atis heeft geen poule-legenda!!"});
        QVERIFY(!w.findChild<QGroupBox *>("Frame3")->isEnabled());
        Grid &t = w.legenda();
        QCOMPARE(t.textMatrix(1, 0), "regel 01");
        QCOMPARE(t.textMatrix(1, 1), "P01");

        // Tauris chosen with the keyboard; sending before anything was saved.
        auto *combo = w.findChild<QComboBox *>("Combo");
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_T);   // "Tauris"
        QCOMPARE(combo->currentText(), "Tauris");

        // A name typed into line 1 of level 1 and confirmed: saved while the
        // table still has the focus (a stop then loses nothing), and kept as
        // the table is left.
        auto *view = w.findChild<GridView *>("flexlegenda");
        view->setFocus();
        t.setCurrent(1, 1);
        QTest::keyClick(view, Qt::Key_K);
        QVERIFY(editor(view));
        QTest::keyClicks(editor(view), "opl");
        QTest::keyClick(editor(view), Qt::Key_Return);
        QTRY_COMPARE(t.textMatrix(1, 1), "kopl");
        QTRY_VERIFY(view->hasFocus());
        const auto bevestigd = [] {
            Grid g;
            return g.loadGrid(clocks::TipesLegenda::bestand()) ? g.textMatrix(1, 1) : QString();
        };
        QTRY_COMPARE(bevestigd(), "kopl");
        w.findChild<QLineEdit *>("Text1")->setFocus();
        Grid opgeslagen;
        QVERIFY(opgeslagen.loadGrid(clocks::TipesLegenda::bestand()));
        QCOMPARE(opgeslagen.textMatrix(1, 1), "kopl");

        ScriptApparaat klok;
        clocksim::Testopstelling test(klok.pad());
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command4");
        QCOMPARE(m_dialogs->messages().last(), "Kies op het bedieningsapparaat de optie < 3=verb->PC >");
        QTRY_COMPARE(klok.ontvangen(), clocks::legenda::taurisBlok(opgeslagen));
        QCOMPARE(klok.ontvangen().mid(2, 3), clocks::legenda::taurisNaam("KOPL"));
        // The Tauris clock confirms nothing: the line does not claim it arrived.
        QCOMPARE(w.findChild<QLabel *>("StatusBar")->text(), "Poule-legenda is verzonden; de klok bevestigt de ontvangst "
                                                             "niet, kijk op de klok of hij is aangekomen.");
    }
};

QTEST_MAIN(TestGuiLegenda)
#include "tst_gui_legenda.moc"
