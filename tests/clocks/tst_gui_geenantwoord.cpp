// Every make's read-out and coupling window (and the Atis table's erase)
// against a clock that does not answer, used from the keyboard: after the questions that come before the
// connection, one message says what failed and why, the status line says
// that the command stopped and nothing changed, and the window is ready for
// the next try (its button on, no wait cursor, nothing stored).

#include "clocks/megasys.h"
#include "clocks/support_clocksim.h"
#include "clocks/windows/atis.h"
#include "clocks/windows/atiskoppel.h"
#include "clocks/windows/bricon.h"
#include "clocks/windows/briconkoppel.h"
#include "clocks/windows/megasys.h"
#include "clocks/windows/megasyskoppel.h"
#include "clocks/windows/tauris.h"
#include "clocks/windows/tipes.h"
#include "clocks/windows/tipeskoppelen.h"
#include "clocks/windows/unikon.h"
#include "clocks/windows/unikonkoppel.h"
#include "basketing/tasktables.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/stores.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "clocks/support_uitlezing.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace qor;

namespace {

const QString Jansen = QStringLiteral("12345678");

struct Venster {
    const char *naam;
    std::function<std::unique_ptr<QDialog>(Grid &leden)> maken;
    const char *knop;       // the command pressed
    const char *vlucht;     // the race number typed first, where the make asks for one
    int vragen;             // questions answered before the connection
    QString status;         // the status line after the failure
    QString oorzaak;        // what the one message names besides
    bool lidKiezen = false; // the member chosen with Enter first (his rings shown)
};

const QString kKlok = QStringLiteral("Inlezen klok is afgebroken; er is niets opgeslagen.");
const QString kKoppel = QStringLiteral("Inlezen koppeltabel is afgebroken; de koppelingen zijn ongewijzigd.");
const QString kTimeout = QStringLiteral("TIMEOUT: geen respons van het elektronisch systeem");
const QString kTipes = QStringLiteral("Communicatie probleem met inkorfantenne! Probeer het nog eens.");
const QString kMega = QString::fromLatin1(clocks::MegasysNietBeschikbaar);

template <class W>
std::function<std::unique_ptr<QDialog>(Grid &)> leesvenster()
{
    return [](Grid &) { return std::make_unique<W>(1); };
}
template <class W>
std::function<std::unique_ptr<QDialog>(Grid &)> koppelvenster()
{
    return [](Grid &leden) { return std::make_unique<W>(leden); };
}

const QList<Venster> &vensters()
{
    static const QList<Venster> v{
        {"Tipes uitlezen", leesvenster<clocks::Tipes>(), "Command2", nullptr, 1, kKlok, kTipes},
        {"Atis uitlezen", leesvenster<clocks::Atis>(), "Command2", nullptr, 0, kKlok, kTimeout},
        {"Bricon uitlezen", leesvenster<clocks::Bricon>(), "Command1", nullptr, 0, kKlok, kTimeout},
        {"Tauris uitlezen", leesvenster<clocks::Tauris>(), "Command2", "3", 0, kKlok, kTimeout},
        {"Unikon uitlezen", leesvenster<clocks::Unikon>(), "Command2", nullptr, 0, kKlok, kTimeout},
        // Megasys says first, and only, that it cannot be used here: no question before.
        {"Megasys uitlezen", leesvenster<clocks::MegasysLezen>(), "Command2", "3", 0, kKlok, kMega},
        {"Tipes koppeltabel", koppelvenster<clocks::TipesKoppelen>(), "Command1", nullptr, 1, kKoppel, kTipes},
        {"Atis koppeltabel", koppelvenster<clocks::AtisKoppel>(), "Command1", nullptr, 0, kKoppel, kTimeout},
        {"Atis koppeltabel wissen", koppelvenster<clocks::AtisKoppel>(), "Command3", nullptr, 1,
         QStringLiteral("De koppeltabel is niet gewist."), QStringLiteral("De koppeltabel is niet gewist.")},
        {"Atis duif koppelen", koppelvenster<clocks::AtisKoppel>(), "Command7", nullptr, 0,
         QStringLiteral("Duif met ringnummer: 8172635 is niet gekoppeld."), kTimeout, true},
        {"Bricon koppeltabel", koppelvenster<clocks::BriconKoppel>(), "Command1", nullptr, 1, kKoppel, kTimeout},
        {"Tauris koppeltabel", koppelvenster<clocks::TaurisKoppel>(), "Command1", nullptr, 1, kKoppel, kTimeout},
        {"Unikon koppeltabel", koppelvenster<clocks::UnikonKoppel>(), "Command1", nullptr, 0, kKoppel, kTimeout},
        {"Megasys koppeltabel", koppelvenster<clocks::MegasysKoppel>(), "Command1", nullptr, 0, kKoppel, kMega},
    };
    return v;
}

QString statusregel(QWidget &w)
{
    for (const char *naam : {"StatusBar", "Label1"})
        if (auto *l = w.findChild<QLabel *>(QLatin1String(naam)); l && !l->text().isEmpty())
            return l->text();
    return {};
}

} // namespace

class TestGuiGeenAntwoord : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    Grid m_leden;

private slots:
    void init()
    {
        qortest::uitlezing::opzetten(m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        qortest::inkorftabellen();
        openbasisbestanden();
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::hokring("24", "8172635", Jansen);
        m_leden.setCols(25);
        m_leden.setRows(2);
        m_leden.setTextMatrix(1, 1, Jansen);
        m_leden.setTextMatrix(1, 2, "JANSEN");
        m_leden.setCurrent(1, 1);
        globals().tipesadapter = 1;
        globals().atisadapter = 1;
        globals().unikonadapter = 1;
    }
    void cleanup()
    {
        setDialogService(nullptr);
        qortest::uitlezing::opruimen(m_folder);
    }

    void eenMeldingEnKlaar_data()
    {
        QTest::addColumn<int>("i");
        for (int i = 0; i < vensters().size(); ++i)
            QTest::newRow(vensters().at(i).naam) << i;
    }
    void eenMeldingEnKlaar()
    {
        QFETCH(int, i);
        const Venster &t = vensters().at(i);
        clocksim::ScriptApparaat stil;   // answers nothing at all
        clocksim::Testopstelling test(stil.pad());
        std::unique_ptr<QDialog> w = t.maken(m_leden);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        if (t.lidKiezen) {
            auto *leden = w->findChild<QWidget *>("Flexlid");
            QVERIFY(leden);
            leden->setFocus();
            QTest::keyClick(leden, Qt::Key_Return);
        }
        if (t.vlucht) {
            auto *vlucht = w->findChild<QLineEdit *>("Text1");
            QVERIFY(vlucht);
            vlucht->setFocus();
            vlucht->selectAll();
            QTest::keyClicks(vlucht, t.vlucht);
        }
        auto *knop = w->findChild<QPushButton *>(QLatin1String(t.knop));
        QVERIFY(knop);
        // Twice: the second try finds the window as ready as the first.
        for (int poging = 1; poging <= 2; ++poging) {
            m_dialogs->shown.clear();
            m_dialogs->messageAnswers = QList<MsgResult>(t.vragen + 1, MsgResult::Ok);
            knop->setFocus();
            QTest::keyClick(knop, Qt::Key_Space);
            const QStringList m = m_dialogs->messages();
            QVERIFY2(m.size() == t.vragen + 1, qPrintable(m.join(QStringLiteral(" | "))));
            QVERIFY2(m.last().contains(t.oorzaak), qPrintable(m.last()));
            QCOMPARE(statusregel(*w), t.status);
            // The line over a race list does not ask for a race of an empty list.
            if (auto *regel = w->findChild<QLabel *>("Label1"))
                QVERIFY2(!regel->styleSheet().contains(QStringLiteral("FFFF00")), qPrintable(regel->styleSheet()));
            QVERIFY(w->isVisible());
            QVERIFY(knop->isEnabled());
            QVERIFY(!QApplication::overrideCursor());
        }
        QCOMPARE(shared().duif.recordCount(), 0);
        QCOMPARE(shared().klok.recordCount(), 0);
        shared().hok.setIndex(0);
        QCOMPARE(shared().hok.seek(QStringLiteral("24-8172635")), 0);
        QVERIFY(shared().hok.text(QStringLiteral("Chipring")).trimmed().isEmpty());
    }
};

QTEST_MAIN(TestGuiGeenAntwoord)
#include "tst_gui_geenantwoord.moc"
