// The Megasys windows used from the keyboard, against the simulated library
// and against the platform's own backend, which has no vendor library: the
// read-out (which stores nothing while the library gives no pigeons), the
// coupling table read into the loft rings and sent back, and the switch of
// the print jobs.

#include "clocks/coupling.h"
#include "clocks/megasys.h"
#include "clocks/megasysrecords.h"
#include "clocks/support_megasys.h"
#include "clocks/windows/megasys.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;
using namespace qor::clocks;
using clocksim::NepMegasys;

namespace {
const QString Jansen = QStringLiteral("12340042");

void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(naam);
    QVERIFY(b);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}

QByteArray raceRecord(const QString &code)
{
    QByteArray r(MegasysRaceRecordLengte, ' ');
    r.replace(1, 6, "SN0001");
    r.replace(7, 8, Jansen.toLatin1());
    r.replace(115, 10, "1705063000");
    r.replace(125, 10, "1805203000");
    r.replace(135, 10, "1805203005");
    r.replace(149, 16, code.toLatin1().leftJustified(16));
    return r;
}

QByteArray duifRecord(const QByteArray &ring, const QByteArray &chip)
{
    QByteArray r = megasysDuifRecord("V", "24", "NL", QString::fromLatin1(ring), QString::fromLatin1(chip));
    return r;
}
} // namespace

class TestGuiMegasys : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;

    static void ledenGrid(Grid &g)
    {
        g.setCols(25);
        g.setRows(2);
        g.setTextMatrix(1, 1, Jansen);
        g.setTextMatrix(1, 2, "JANSEN");
        g.setTextMatrix(1, 6, "520512,34");
        g.setTextMatrix(1, 7, "+060000.00");
        g.setCurrent(1, 1);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 19), QTime(9, 0))));
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::inkorftabellen();
    }
    void cleanup()
    {
        Megasys::setInstance(nullptr);
        setDialogService(nullptr);
        Clock::setInstance(nullptr);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        m_folder.reset();
    }

    void uitlezen_data()
    {
        QTest::addColumn<bool>("nep");
        QTest::addColumn<QString>("vlucht");
        QTest::addColumn<QString>("melding");
        QTest::newRow("geen vluchtnummer") << true << "0" << "Geen vluchtnummer bekend!";
        QTest::newRow("geen duiven: niets opgeslagen") << true << "3" << "kunnen niet worden gelezen";
        QTest::newRow("linux") << false << "3" << QString::fromLatin1(MegasysNietBeschikbaar);
    }
    void uitlezen()
    {
        QFETCH(bool, nep);
        QFETCH(QString, vlucht);
        QFETCH(QString, melding);
        auto mega = std::make_shared<NepMegasys>();
        mega->race = raceRecord(globals().wedvluchtcode + "BOURGES");
        for (int i = 0; i < 18; ++i)
            mega->poules << QByteArray(MegasysPoolRecordLengte, '0');
        if (nep)
            Megasys::setInstance(mega);
        MegasysLezen w(1);
        w.show();
        auto *box = w.findChild<QLineEdit *>("Text1");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, vlucht);
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok, MsgResult::Ok};
        klik(w, "Command2");
        QVERIFY2(m_dialogs->messages().last().contains(melding), qPrintable(m_dialogs->messages().join('|')));
        if (vlucht == "0")
            QVERIFY(mega->aanroepen.isEmpty());
        QVERIFY(w.isVisible());
        QCOMPARE(shared().klok.recordCount(), 0);
        QCOMPARE(shared().duif.recordCount(), 0);
        QCOMPARE(voorinput().flexpoul.rows(), 1);
        QCOMPARE(globals().klokingelezen, 0);
    }

    void koppeltabel()
    {
        auto mega = std::make_shared<NepMegasys>();
        mega->eigenaar = clocksim::megasysEigenaar(Jansen, 2);
        mega->duiven = {duifRecord("5032176", "0A1B2C3D"), duifRecord("5032177", "")};
        Megasys::setInstance(mega);
        Grid leden;
        ledenGrid(leden);
        MegasysKoppel w(leden);
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        klik(w, "Command1");
        QCOMPARE(w.koppeltabel().rows(), 3);
        RecordStore &hok = shared().hok;
        hok.setIndex(0);
        QCOMPARE(hok.seek(hokringPkey(24, 5032176)), 0);
        QCOMPARE(hok.text("Chipring"), "0A1B2C3D");
        QCOMPARE(hok.text("Systeem").trimmed(), "Megasys");
        QCOMPARE(hok.text("M/V").trimmed(), "V");
        QCOMPARE(hok.seek(hokringPkey(24, 5032177)), 0);
        QCOMPARE(hok.text("Chipring").trimmed(), "");   // 00000000: no chip

        m_dialogs->messageAnswers = {MsgResult::Yes, MsgResult::Ok, MsgResult::Ok};
        klik(w, "Command2");
        QVERIFY2(m_dialogs->messages().last().startsWith("Het versturen van de koppeltabel"),
                 qPrintable(m_dialogs->messages().join('|')));
        QCOMPARE(mega->gezondenDuiven.size(), 2);
        QCOMPARE(mega->gezondenEigenaar.mid(88, 10), QByteArray("00520512.3"));
        QCOMPARE(mega->gezondenEigenaar.mid(108, 4), QByteArray("2   "));
    }

    void koppeltabelLinux()
    {
        Grid leden;
        ledenGrid(leden);
        MegasysKoppel w(leden);
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok, MsgResult::Ok};
        klik(w, "Command1");
        QCOMPARE(m_dialogs->messages().last(), QString::fromLatin1(MegasysNietBeschikbaar));
        QCOMPARE(shared().hok.recordCount(), 0);
    }

    void printopdrachten_data()
    {
        QTest::addColumn<bool>("nep");
        QTest::addColumn<int>("klokpoort");
        QTest::addColumn<bool>("aan");
        QTest::newRow("aan") << true << 2 << true;
        QTest::newRow("poort gaat niet open") << true << 5 << false;
        QTest::newRow("linux") << false << 2 << false;
    }
    void printopdrachten()
    {
        QFETCH(bool, nep);
        QFETCH(int, klokpoort);
        QFETCH(bool, aan);
        auto mega = std::make_shared<NepMegasys>();
        mega->poortMetKlok = klokpoort;
        if (nep)
            Megasys::setInstance(mega);
        globals().megapptpoort = 2;
        Megappt w;
        w.show();
        m_dialogs->messageAnswers = {MsgResult::Ok};
        auto *check = w.findChild<QCheckBox *>("Check1");
        check->setFocus();
        QTest::keyClick(check, Qt::Key_Space);
        QCOMPARE(check->isChecked(), aan);
        QCOMPARE(w.printenAan(), aan);
        QCOMPARE(m_dialogs->messages().isEmpty(), aan);
        m_dialogs->messageAnswers.clear();
        QCOMPARE(mega->aanroepen.contains("openMegaPPT 0"), aan);
        if (!aan)
            return;
        QTest::keyClick(check, Qt::Key_Space);
        QVERIFY(mega->aanroepen.contains("closeMegaPPT"));
    }
};

QTEST_MAIN(TestGuiMegasys)
#include "tst_gui_megasys.moc"
