// The Tipes coupling window used from the keyboard: five rings coupled on
// the simulated antenna, sent to a clock and read back from it; a ring whose
// chip refuses the member number is not coupled.

#include "clocks/chipring.h"
#include "clocks/coupling.h"
#include "clocks/support_clocksim.h"
#include "clocks/tipeskoppel.h"
#include "clocks/windows/tipeskoppelen.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/stores.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;
using clocksim::TipesApparaat;

namespace {
const QString Jansen = QStringLiteral("12345678");
const QStringList Ringen = {"1000001", "1000002", "1000003", "1000004", "1000005"};
const QByteArray Leeg(16, '0');

QByteArray chip(int i)
{
    return QByteArray("0A1B2C3") + QByteArray::number(i);
}

// Loft ring -> chip, as the store holds them.
QMap<QString, QString> koppelingen()
{
    QMap<QString, QString> uit;
    RecordStore &hok = shared().hok;
    for (const QString &r : Ringen) {
        hok.setIndex(QStringLiteral("Pkey"));
        hok.moveFirst();
        if (hok.seek(ringkey("24", r)) == 0)
            uit[r] = hok.text("Chipring").trimmed() + '/' + hok.text("Systeem").trimmed();
    }
    return uit;
}
} // namespace

class TestGuiTipesKoppelen : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Grid> m_leden;

    static void druk(QWidget &w, const char *naam)
    {
        auto *b = w.findChild<QPushButton *>(naam);
        QVERIFY2(b, naam);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    // The member chosen with Enter, his rings selected with Ctrl+A (or only
    // the first) and coupled with Enter.
    static void koppel(clocks::TipesKoppelen &w, bool alle)
    {
        auto *leden = w.findChild<GridView *>("Flexlid");
        leden->setFocus();
        QTest::keyClick(leden, Qt::Key_Return);
        auto *ringen = w.findChild<GridView *>("Flexhok");
        QTRY_VERIFY(ringen->hasFocus());
        if (alle)
            QTest::keyClick(ringen, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(ringen, Qt::Key_Return);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        openbasisbestanden();
        qortest::lid(Jansen, "JANSEN", "1234");
        for (const QString &r : Ringen)
            qortest::hokring("24", r, Jansen);
        m_leden = std::make_unique<Grid>();
        m_leden->setCols(25);
        m_leden->setRows(2);
        m_leden->setTextMatrix(1, 1, Jansen);
        m_leden->setTextMatrix(1, 2, "JANSEN");
        m_leden->setCurrent(1, 1);
    }
    void cleanup()
    {
        setDialogService(nullptr);
        resetShared();
        m_folder.reset();
    }

    void koppelenZendenEnTerugLezen()
    {
        TipesApparaat antenne;
        // The first chip lies on the antenna twice: it is coupled once.
        QList<QPair<QByteArray, QByteArray>> chips{{chip(1), Leeg}};
        for (int i = 1; i <= 5; ++i)
            chips.append({chip(i), Leeg});
        antenne.setRingen(chips);
        QMap<QString, QString> verwacht;
        for (int i = 1; i <= 5; ++i)
            verwacht[Ringen[i - 1]] = QString::fromLatin1(chip(i)) + "/Tipes2015";
        {
            clocksim::Testopstelling test(antenne.pad());
            clocks::TipesKoppelen w(*m_leden);
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            koppel(w, true);
            QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
            QCOMPARE(koppelingen(), verwacht);
            QCOMPARE(w.findChild<QLineEdit *>("Text2")->text(), " 5/ 5");
            // The member number was written into the last chip.
            QCOMPARE(antenne.blok(), clocks::chipblokHex(*clocks::chipblok(31, 12345678)).toLatin1());

            // Sent to a clock ...
            TipesApparaat klok;
            klok.setAntwoord(clocks::tipes::VersieLezen, "V3.00NL");
            klok.setAntwoord(clocks::tipes::SerienummerLezen, "00012345");
            klok.setAntwoord(clocks::tipes::UploaddatumLezen, "15-12-2026");
            clocksim::Testopstelling test2(klok.pad());
            m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok, MsgResult::No, MsgResult::No};
            druk(w, "Command2");
            QCOMPARE(m_dialogs->messages().size(), 4);   // the questions only
            QCOMPARE(klok.payload(clocks::tipes::LidnrZenden), clocks::tipespayload::lidnr(Jansen));
            QCOMPARE(klok.payload(clocks::tipes::KoppeltabelZenden).count('\t'), 4);

            // ... the couplings lost on the PC, then read back from the clock.
            for (const QString &r : Ringen)
                QVERIFY(clocks::tipesKoppelingWissen(shared().hok, ringkey("24", r)).ok);
            QVERIFY(koppelingen() != verwacht);
            m_dialogs->messageAnswers = {MsgResult::Ok};
            klok.setAntwoord(clocks::tipes::LidnrLezen, Jansen.toLatin1());
            druk(w, "Command1");
            QCOMPARE(m_dialogs->messages().size(), 5);
            QCOMPARE(koppelingen(), verwacht);
            QCOMPARE(w.koppeltabel().rows(), 6);
        }
    }

    // A chip that refuses the member number is not coupled: no store changes.
    void geweigerdeKoppeling()
    {
        TipesApparaat antenne;
        antenne.setRing(chip(7), Leeg);
        antenne.setSchrijfstatus('1');
        clocksim::Testopstelling test(antenne.pad());
        const QMap<QString, QString> voor = koppelingen();
        clocks::TipesKoppelen w(*m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        m_dialogs->messageAnswers = {MsgResult::Ok};
        koppel(w, false);
        QVERIFY(m_dialogs->messages().contains("Fout tijdens het beschrijven van de chipring!"));
        QCOMPARE(koppelingen(), voor);
        QCOMPARE(w.findChild<QLineEdit *>("Text2")->text(), " 0/ 5");
        QVERIFY(w.koppeltabel().textMatrix(1, clocks::koppelkolom::Chipring).trimmed().isEmpty());
    }

    // The table on disk is printed at once; a clock that does not give the
    // date of its last upload afterwards is one status line, no message.
    void printWachtNietOpDeKlok()
    {
        clocksim::ScriptApparaat stil;
        clocksim::Testopstelling test(stil.pad());
        // The member's own table: another member's does not replace it.
        const QString pdf = m_folder->file(QStringLiteral("output/koppeltabel-tipes-") + Jansen + QStringLiteral(".pdf"));
        clocks::TipesKoppelen w(*m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *leden = w.findChild<GridView *>("Flexlid");
        leden->setFocus();
        QTest::keyClick(leden, Qt::Key_Return);
        druk(w, "Command5");
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(stil.ontvangen().contains(char(clocks::tipes::UploaddatumLezen)));
        QCOMPARE(w.findChild<QLabel *>("StatusBar")->text(),
                 QStringLiteral("Koppeltabel geprint (%1). De klok gaf geen datum van de laatste update.")
                     .arg(QDir::toNativeSeparators(pdf)));
        printer().forgetOutput();
    }

    // "Koppeling wissen" on a ring that has no chip says so; nothing changes.
    void wissenZonderChipZegtHet()
    {
        clocks::TipesKoppelen w(*m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *leden = w.findChild<GridView *>("Flexlid");
        leden->setFocus();
        QTest::keyClick(leden, Qt::Key_Return);
        const QMap<QString, QString> voor = koppelingen();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command6");
        const QString ring = w.koppeltabel().textMatrix(w.koppeltabel().row(), clocks::koppelkolom::Ring).trimmed();
        QVERIFY(!ring.isEmpty());
        const QString tekst =
            QStringLiteral("Ring %1 is niet aan een chip gekoppeld: er is geen koppeling gewist.").arg(ring);
        QCOMPARE(m_dialogs->messages(), QStringList{tekst});
        QCOMPARE(w.findChild<QLabel *>("StatusBar")->text(), tekst);
        QCOMPARE(koppelingen(), voor);
    }

    // No chip on the antenna: the time-out says that nothing was coupled,
    // under the window's title with the critical icon, as the other makes
    // say it; the store is untouched.
    void geenChipKoppeltNiets()
    {
        clocksim::ScriptApparaat stil;
        clocksim::Testopstelling test(stil.pad());
        const QMap<QString, QString> voor = koppelingen();
        clocks::TipesKoppelen w(*m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        m_dialogs->messageAnswers = {MsgResult::Ok};
        koppel(w, false);
        QTRY_COMPARE(m_dialogs->messages().size(), 1);
        const ShownDialog &d = m_dialogs->shown.last();
        QVERIFY2(d.text.startsWith("Er is geen chipring gelezen; er is niets gekoppeld."), qPrintable(d.text));
        QCOMPARE(d.title, w.windowTitle());
        QCOMPARE(d.icon, MsgIcon::Critical);
        QCOMPARE(koppelingen(), voor);
    }

    // With the read-out adapter chosen coupling refuses at once.
    void adapterKoppeltNiet()
    {
        globals().tipesadapter = 2;
        clocks::TipesKoppelen w(*m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        m_dialogs->messageAnswers = {MsgResult::Ok};
        koppel(w, false);
        QCOMPARE(m_dialogs->messages(), QStringList{"Chipringen koppelen kan alleen via een inkorfantenne!!"});
    }
};

QTEST_MAIN(TestGuiTipesKoppelen)
#include "tst_gui_tipeskoppelen.moc"
