// The Atis/Benzing coupling window used from the keyboard: a member chosen
// with Enter shows his rings; one ring coupled to the chip on the antenna;
// a removal the clock refuses changes nothing; the whole table read, sent
// and erased; a window without a member's table and the closing with
// "Klaar / OK"; the printed table's pages.

#include "clocks/atiskoppeling.h"
#include "clocks/coupling.h"
#include "clocks/support_atis.h"
#include "clocks/support_clocksim.h"
#include "clocks/support_koppelvenster.h"
#include "clocks/windows/atiskoppel.h"
#include "core/globals.h"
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

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace qor;
using namespace qor::clocks::koppelkolom;
namespace sim = qortest::atis;

namespace {
const QString Jansen = QStringLiteral("12345678");
}

class TestGuiAtisKoppel : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Grid> m_leden;

    static void druk(QWidget &w, const char *naam) { qortest::koppelvenster::druk(w, naam); }

    QString chip(const QString &pkey)
    {
        RecordStore &hok = shared().hok;
        hok.setIndex("Pkey");
        return hok.seek(pkey) == 0 ? hok.text("Chipring") : QStringLiteral("<geen>");
    }

private slots:
    void init() { qortest::koppelvenster::opzetten(m_folder, m_dialogs, m_leden); }
    void cleanup() { qortest::koppelvenster::opruimen(m_folder); }

    void koppelenEnVerwijderen()
    {
        sim::AtisKlok klok;
        klok.setKoppeling(0, "2A1B2C3D");
        clocksim::Testopstelling test(klok.pad());
        clocks::AtisKoppel w(*m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *leden = w.findChild<GridView *>("Flexlid");
        auto *ringen = w.findChild<GridView *>("Flexhok");
        leden->setFocus();
        QTest::keyClick(leden, Qt::Key_Return);
        Grid &h = w.koppeltabel();
        QCOMPARE(h.rows(), 3);
        QTRY_VERIFY(ringen->hasFocus());
        QVERIFY(w.findChild<QLabel *>("StatusBar")->text().startsWith("Aantal duiven:  2, gekoppeld:  0"));

        // The first ring of the table, coupled from the keyboard.
        h.setCurrent(1, Key);
        const QString pkey = h.textMatrix(1, Pkey);
        druk(w, "Command7");
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(h.textMatrix(1, Chipring), "2A1B2C3D");
        QCOMPARE(h.textMatrix(1, Systeem), "Atis/Benzing");
        QCOMPARE(chip(pkey), "2A1B2C3D");
        QVERIFY(w.findChild<QLabel *>("StatusBar")->text().endsWith("is gekoppeld aan chipring: 2A1B2C3D"));

        // A ring that is coupled already is not sent again.
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command7");
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->messages().first().contains("Is reeds gekoppeld!!"));

        // The clock keeps the ring (basketed): the chip stays here too.
        klok.weiger(h.textMatrix(1, Ring).right(7), clocks::atis::Ingekorfd);
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        druk(w, "Command6");
        QCOMPARE(m_dialogs->messages().size(), 3);
        QVERIFY(m_dialogs->messages().last().endsWith("is ingekorfd op een wedvlucht"));
        QCOMPARE(chip(pkey), "2A1B2C3D");
        QCOMPARE(h.textMatrix(1, Chipring), "2A1B2C3D");

        // Once the clock lets it go, the chip is cleared in both.
        klok.weiger(h.textMatrix(1, Ring).right(7), 0);
        m_dialogs->messageAnswers = {MsgResult::Ok};
        druk(w, "Command6");
        QCOMPARE(m_dialogs->messages().size(), 4);
        QCOMPARE(chip(pkey).trimmed(), "");
        QCOMPARE(h.textMatrix(1, Chipring).trimmed(), "");
    }

    // The whole table: read from the clock into the stores, sent back (a ring
    // the clock refuses is named, no success), erased (a basketed pigeon
    // keeps its chip here too).
    void tabelLezenZendenWissen()
    {
        sim::AtisKlok klok;
        klok.setKoppeltabel({sim::koppelrecord('1', 24, "1234", 8172635, '1', "2A1B2C3D"),
                             sim::koppelrecord('9', 23, "1234", 3333333, '0', "2A1B2C3E")});
        klok.setSysteem(sim::systeem("SER123", "JANSEN", 1234, 5678, "", "", ""));
        klok.setPositie(QByteArray("+\x34\x05\x1E\x07+\x06\x00\x00\x00", 10) + QByteArray(64, '0'));
        clocksim::Testopstelling test(klok.pad());
        clocks::AtisKoppel w(*m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Grid &h = w.koppeltabel();

        druk(w, "Command1");
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(h.rows(), 4);   // the two rings of the store and the clock's new one
        QCOMPARE(chip("24-8172635"), "2A1B2C3D");
        QCOMPARE(chip("23-3333333"), "2A1B2C3E");
        QVERIFY(w.findChild<QLabel *>("StatusBar")->text().startsWith("Aantal duiven:  3, gekoppeld:  2"));

        klok.weiger("1111111", 0x60);
        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok};
        druk(w, "Command5");
        QCOMPARE(m_dialogs->messages().size(), 2);
        QVERIFY2(m_dialogs->messages().last().contains("niet aangenomen:\r\n1111111"),
                 qPrintable(m_dialogs->messages().last()));
        QCOMPARE(klok.koppeltabel().size(), 2);
        QCOMPARE(klok.naw().mid(6, 6), QByteArray("JANSEN"));

        // Two basketed pigeons in the clock: one message names both, after
        // the question, and says that the table is not wholly erased.
        klok.setKoppeltabel({sim::koppelrecord('1', 24, "1234", 8172635, '1', "2A1B2C3D"),
                             sim::koppelrecord('9', 23, "1234", 3333333, '0', "2A1B2C3E"),
                             sim::koppelrecord('9', 23, "1234", 4444444, '0', "2A1B2C3F")});
        klok.weiger("3333333", clocks::atis::Ingekorfd);
        klok.weiger("4444444", clocks::atis::Ingekorfd);
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        druk(w, "Command3");
        const QStringList m = m_dialogs->messages().mid(2);
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[1], "duiven met ringnummer: 3333333, 4444444 zijn ingekorfd op een wedvlucht\r\n\r\n"
                       "De klok heeft niet alle duiven gewist; de koppelingen van de overige duiven blijven staan.");
        QCOMPARE(chip("24-8172635").trimmed(), "");
        QCOMPARE(chip("23-3333333"), "2A1B2C3E");
    }

    // The clock has the ring coupled already: its answer names the chip and
    // the owner; No leaves everything as it was.
    void ringAlGekoppeldNee()
    {
        sim::AtisKlok klok;
        klok.setKoppeling(clocks::atis::RingAlGekoppeld, {},
                          sim::koppelrecord('1', 22, "1234", 1111111, '1', "2A2A2A2A"));
        clocksim::Testopstelling test(klok.pad());
        clocks::AtisKoppel w(*m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *leden = w.findChild<GridView *>("Flexlid");
        leden->setFocus();
        QTest::keyClick(leden, Qt::Key_Return);
        Grid &h = w.koppeltabel();
        for (int r = 1; r < h.rows(); ++r)
            if (h.textMatrix(r, Ring).trimmed() == "1111111")
                h.setCurrent(r, Key);
        QCOMPARE(h.textMatrix(h.row(), Ring).trimmed(), "1111111");
        m_dialogs->messageAnswers = {MsgResult::No};
        druk(w, "Command7");
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(m_dialogs->messages().first(),
                 "Alu-ring: 22-1111111\r\n reeds gekoppeld aan Chipring: 2A2A2A2A\r\nlidnummer; 12345678\r\n\r\n"
                 "Koppeling en/of duif verwijderen uit klok en hokringentabel!!!");
        QCOMPARE(chip("22-1111111").trimmed(), "");
        QCOMPARE(klok.verzoeken(), "I");   // no removal was started
    }

    void stationsfilter()
    {
        m_leden->setRows(4);
        m_leden->setTextMatrix(1, 24, "1234");
        m_leden->setTextMatrix(2, 24, "9999");
        m_leden->setTextMatrix(3, 24, "1234");
        m_leden->setRowHidden(3, true);
        globals().inkorflokaal = "1234";
        clocks::AtisKoppel w(*m_leden);
        w.show();
        auto *filter = w.findChild<QCheckBox *>("Check1");
        filter->setFocus();
        QTest::keyClick(filter, Qt::Key_Space);
        QVERIFY(!m_leden->rowHidden(1));
        QVERIFY(m_leden->rowHidden(2));
        QVERIFY(m_leden->rowHidden(3));   // ticking never shows a row
        QTest::keyClick(filter, Qt::Key_Space);
        for (int r = 1; r < 4; ++r)
            QVERIFY(!m_leden->rowHidden(r));
    }

    void zonderTabelEnKlaar()
    {
        clocks::AtisKoppel w(*m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.koppeltabel().rows(), 1);
        // No member's table yet: with no pigeon row, coupling does nothing.
        druk(w, "Command7");
        druk(w, "Command6");
        QVERIFY(m_dialogs->messages().isEmpty());
        druk(w, "Command2");
        QVERIFY(!w.isVisible());
        QVERIFY(w.herstart());
    }

    // The print names its own file in the status line, also once the ring
    // table has the focus again.
    void printZegtWatHetSchreef()
    {
        sim::AtisKlok klok;
        clocksim::Testopstelling test(klok.pad());
        clocks::AtisKoppel w(*m_leden);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *leden = w.findChild<GridView *>("Flexlid");
        leden->setFocus();
        QTest::keyClick(leden, Qt::Key_Return);
        druk(w, "Command4");
        QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join('|')));
        const QString pdf = m_folder->file(QStringLiteral("output/koppeltabel-atis-") + Jansen + QStringLiteral(".pdf"));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QTRY_VERIFY(w.findChild<GridView *>("Flexhok")->hasFocus());
        QCOMPARE(w.findChild<QLabel *>("StatusBar")->text(),
                 QStringLiteral("Koppeltabel afgedrukt: ") + QDir::toNativeSeparators(pdf));
        printer().forgetOutput();
    }

    void afdrukOpTweePaginas()
    {
        Grid h;
        h.setCols(Kolommen);
        const int L = 10;
        h.setRows(1 + 2 * L - 3);
        for (int r = 1; r < h.rows(); ++r) {
            h.setTextMatrix(r, Land, "NL");
            h.setTextMatrix(r, Jaar, "24");
            h.setTextMatrix(r, Ring, QString::number(r));
        }
        const QList<QStringList> p = clocks::atisKoppelprint(h, Jansen, "JANSEN", QDateTime(QDate(2024, 5, 1), QTime()), L);
        QCOMPARE(p.size(), 2);
        QCOMPARE(p[0].first(), "KOPPELTABEL van: 12345678; JANSEN");
        QCOMPARE(p[0].size(), 4 + 2 * (L - 2));   // the heading and L - 2 pigeons, a line apart
        QVERIFY(p[1].join('|').contains("|NL      24- 0000017      "));
        QCOMPARE(p[1].last(), QString(53, '='));
    }
};

QTEST_MAIN(TestGuiAtisKoppel)
#include "tst_gui_atiskoppel.moc"
