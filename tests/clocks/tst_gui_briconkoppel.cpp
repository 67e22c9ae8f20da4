// The Bricon coupling window used from the keyboard: a member chosen with
// Enter shows his rings; a ring coupled to the chip on the antenna (the chip
// leaves the ring that had it); a coupling removed; the clock's table read.

#include "clocks/briconkoppeling.h"
#include "clocks/coupling.h"
#include "clocks/frames.h"
#include "clocks/support_clocksim.h"
#include "clocks/support_koppelvenster.h"
#include "clocks/windows/briconkoppel.h"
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
using clocks::koppelkolom::Chipring;
using clocks::koppelkolom::Ring;
using clocks::koppelkolom::Systeem;

namespace {
const QString Jansen = QStringLiteral("12345678");
const QByteArray kChipantwoord("\x6C\x21\xCB\x02\x00\x00\x0A\x1B\x2C\x3D\x01\x02", 12);

QString chipVan(const QString &pkey)
{
    RecordStore &hok = shared().hok;
    hok.setIndex(0);
    return hok.seek(pkey) == 0 ? hok.text(QStringLiteral("Chipring")).trimmed() : QStringLiteral("<geen>");
}
} // namespace

class TestGuiBriconKoppel : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Grid> m_leden;

    static void druk(QWidget &w, const char *naam) { qortest::koppelvenster::druk(w, naam); }
    static QString status(QWidget &w) { return w.findChild<QLabel *>("StatusBar")->text(); }

    // The window on screen with the member's rings shown (Enter on him).
    static void kiesLid(clocks::BriconKoppel &w)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *leden = w.findChild<GridView *>("Flexlid");
        leden->setFocus();
        QTest::keyClick(leden, Qt::Key_Return);
        QCOMPARE(w.koppeltabel().rows(), 3);
    }

private slots:
    void init() { qortest::koppelvenster::opzetten(m_folder, m_dialogs, m_leden); }
    void cleanup() { qortest::koppelvenster::opruimen(m_folder); }

    void koppelenEnVerwijderen()
    {
        // The chip on the antenna is held by the other ring: it moves.
        RecordStore &hok = shared().hok;
        hok.setIndex(0);
        QCOMPARE(hok.seek(ringkey(22, 1111111)), 0);
        QVERIFY(hok.setField(QStringLiteral("Chipring"), QStringLiteral("0A1B2C3D"))
                && hok.setField(QStringLiteral("Systeem"), QStringLiteral("Bricon")) && hok.update());

        clocks::BriconKoppel w(*m_leden);
        kiesLid(w);
        Grid &ringen = w.koppeltabel();
        QVERIFY2(status(w).startsWith("Aantal duiven: 2, gekoppeld:  1"), qPrintable(status(w)));
        // Sorted on year and ring: the 2022 ring first; go down to 2024.
        auto *view = w.findChild<GridView *>("Flexhok");
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        const int rij = ringen.row();
        QCOMPARE(ringen.textMatrix(rij, Ring).trimmed(), "8172635");

        ScriptApparaat antenne;
        antenne.na(5, "O").na(0, kChipantwoord);
        {
            clocksim::Testopstelling test(antenne.pad());
            druk(w, "Command3");
        }
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(antenne.ontvangen(), clocks::briconCommando('k'));
        QCOMPARE(ringen.textMatrix(rij, Chipring), "0A1B2C3D");
        QCOMPARE(ringen.textMatrix(rij, Systeem), "Bricon");
        QCOMPARE(ringen.textMatrix(ringen.findRow("1111111", Ring), Chipring).trimmed(), "");
        QCOMPARE(chipVan(ringkey(24, 8172635)), "0A1B2C3D");
        QCOMPARE(chipVan(ringkey(22, 1111111)), "");

        // Removing it again, the ring chosen with the keyboard.
        view->setFocus();
        ringen.setCurrent(rij, 1);
        druk(w, "Command8");
        QCOMPARE(chipVan(ringkey(24, 8172635)), "");
        QVERIFY2(status(w).startsWith("Aantal duiven: 2, gekoppeld:  0"), qPrintable(status(w)));
    }

    // An antenna that stays silent after its "O": the wait is bounded and
    // nothing is coupled.
    void antenneZonderChip()
    {
        clocks::BriconKoppel w(*m_leden);
        kiesLid(w);
        ScriptApparaat antenne;
        antenne.na(5, "O");
        m_dialogs->messageAnswers = {MsgResult::Ok};
        {
            clocksim::Testopstelling test(antenne.pad());
            druk(w, "Command3");
        }
        QCOMPARE(m_dialogs->messages(), QStringList{"Er is geen chipring gelezen; er is niets gekoppeld.\r\n\r\n"
                                                    "TIMEOUT: geen respons van het elektronisch systeem"});
        QCOMPARE(status(w), "Er is geen chipring gelezen; er is niets gekoppeld.");
        QCOMPARE(chipVan(ringkey(24, 8172635)), "");
        QCOMPARE(chipVan(ringkey(22, 1111111)), "");
        // "Klok herstellen" does not leave that line standing over its own
        // refusal (no race chosen).
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command9");
        QVERIFY2(m_dialogs->messages().last().startsWith("Er is nog geen wedvlucht gekozen!!"),
                 qPrintable(m_dialogs->messages().last()));
        QCOMPARE(status(w), QString());
    }

    void lezen()
    {
        clocks::BriconKoppel w(*m_leden);
        kiesLid(w);
        QByteArray lid = Jansen.toLatin1() + '\0' + QByteArray(20, ' ') + '\0' + QByteArray(25, ' ') + '\0'
            + QByteArray(6, ' ') + '\0' + QByteArray(20, ' ') + '\0' + "0602000 " + '\0' + "5203000 " + '\0' + "x";
        ScriptApparaat klok;
        klok.na(5, "O" + lid)
            .na(5, "O" + QByteArray("\x00\x01", 2) + clocks::bricon::koppelrecord("NL", "24", "8172635", "V", "0A1B2C3D")
                       + "x");
        clocksim::Testopstelling test(klok.pad());
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command1");
        QCOMPARE(m_dialogs->messages().size(), 1);   // the question only
        QVERIFY2(status(w).startsWith("Aantal duiven: 2, gekoppeld:  1"), qPrintable(status(w)));
        QCOMPARE(chipVan(ringkey(24, 8172635)), "0A1B2C3D");
    }
};

QTEST_MAIN(TestGuiBriconKoppel)
#include "tst_gui_briconkoppel.moc"
