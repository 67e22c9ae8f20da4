// The Tipes read-out window as the basketing window opens it with
// "Inlezen": a clock on the simulated antenna is read, a race chosen from
// the list by keyboard, and the member's sheets and pigeons appear in the
// basketing window; Escape leaves the basketing window's tables empty; a
// system whose reading window is not there says so.

#include "basketing/support_basketing.h"
#include "clocks/support_clocksim.h"
#include "clocks/support_tipesklok.h"
#include "clocks/racestore.h"
#include "clocks/windows/tipes.h"
#include "basketing/windows/klokinlezen.h"
#include "basketing/windows/voorinput.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/startup.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"
#include "race_setup/taskstart.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QPointer>
#include <QTimer>

using namespace qor;
using namespace clocksim;

namespace {
const QString Jansen = QStringLiteral("12340001");

QList<TipesRecord> dertigDuiven()
{
    QList<TipesRecord> uit;
    for (int i = 1; i <= 30; ++i) {
        TipesRecord r;
        r.ring = QString::number(300000 + i);
        r.volgnummer = i;
        uit << r;
    }
    TipesRecord ander;
    ander.vluchtnr = QStringLiteral("0002");
    ander.vluchtnaam = QStringLiteral("A25ORLEANS");
    uit << ander;
    return uit;
}
} // namespace

class TestGuiTipes : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void basketingReadByKeyboard();
    void everyRaceCanBeChosen();
    void damagedAnswerStoresNothing();
    void refusedPigeonsAreNamed();
    void escapeEmptiesTheBasketingTables();
    void systemWithoutWindowSaysSo();

private:
    Voorinput *openen();
    // Chooses the entry `stappen` down from the first and presses "Inlezen";
    // `inHetVenster` runs inside the reading window while it is open.
    void inlezen(int stappen, const std::function<void(QWidget *)> &inHetVenster);

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Voorinput> m_venster;
    RestartSeam m_seam;
};

void TestGuiTipes::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
    m_seam = restartSeam();
    restartSeam().start = [](const QString &, const QStringList &) { return true; };
    restartSeam().quit = [] {};
    qortest::inkorfwedvlucht();
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::lid(Jansen, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    qortest::tweeOrganisaties();
    qortest::inkorftabellen();
    clocks::registreerTipesvenster();
}

void TestGuiTipes::cleanup()
{
    m_venster.reset();
    registreerLeesvenster(QStringLiteral("tipes"), {});
    restartSeam() = m_seam;
    setDialogService(nullptr);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

Voorinput *TestGuiTipes::openen()
{
    m_venster = std::make_unique<Voorinput>();
    m_venster->voorbereiden(taakvoorbereiden(1));
    m_venster->show();
    m_venster->activateWindow();
    if (!QTest::qWaitForWindowActive(m_venster.get()))
        qWarning("the basketing window did not become active");
    return m_venster.get();
}

void TestGuiTipes::inlezen(int stappen, const std::function<void(QWidget *)> &inHetVenster)
{
    auto *combo = m_venster->findChild<QComboBox *>(QStringLiteral("Combo"));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < stappen; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    bool gezien = false;
    QTimer::singleShot(0, this, [&] {
        QWidget *venster = QApplication::activeModalWidget();
        gezien = venster && venster->objectName() == QLatin1String("tipes");
        const QPointer<QWidget> open(venster);
        if (gezien)
            inHetVenster(venster);
        // A check that failed in the window left it open: closed, so the
        // failure is reported instead of the test waiting on the window.
        if (open && open->isVisible() && (!gezien || QTest::currentTestFailed()))
            open->close();
    });
    auto *knop = m_venster->findChild<QPushButton *>(QStringLiteral("Command11"));
    knop->setFocus();
    QTest::keyClick(knop, Qt::Key_Space);
    QVERIFY(gezien || !inHetVenster);
}

void TestGuiTipes::basketingReadByKeyboard()
{
    TipesApparaat klok;
    tipesKlokInstellen(klok, Jansen, tipesVlucht(dertigDuiven()));
    Testopstelling opstelling(klok.pad());
    openen();
    // The member is chosen in the member table before the clock is read.
    voorinput().lid.setCurrent(1, 1);
    m_dialogs->messageAnswers << MsgResult::Ok;   // "PC verbinding maken"
    int rijen = 0;
    inlezen(4, [&](QWidget *venster) {
        auto *start = venster->findChild<QPushButton *>(QStringLiteral("Command2"));
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Space);
        auto *lijst = venster->findChild<GridView *>(QStringLiteral("Flexvluchten"));
        const Grid &g = *lijst->grid();
        rijen = g.rows();
        QCOMPARE(g.textMatrix(1, 0), QStringLiteral("0001"));
        QCOMPARE(g.textMatrix(2, 0), QStringLiteral("0002"));
        QVERIFY(g.textMatrix(3, 0).isEmpty());
        QTRY_VERIFY(lijst->hasFocus());
        QTest::keyClick(lijst, Qt::Key_Return);
    });
    QCOMPARE(rijen, 6);
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(QLatin1Char('|'))));

    // The serial-number list of the devices, and the member's race data.
    QVERIFY(QFileInfo::exists(globals().programmapad + QStringLiteral("/Inkorven/SA24-") + Jansen
                              + QStringLiteral(".PDF")));
    QCOMPARE(shared().duif.recordCount(), 30);
    const Inkorftabellen &t = voorinput();
    QTRY_VERIFY(t.flexpoul.rows() > 1);
    QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("30"));
    QCOMPARE(t.flexduif.rows(), 31);
    QCOMPARE(globals().tipesvluchtnr, QStringLiteral("0001"));
    QCOMPARE(globals().wedvluchtcode, QStringLiteral("A24"));
    // The clock named no pool lists: the second organisation still has its
    // sheet row, ready for its counts.
    QCOMPARE(t.flexpoul.rows(), 3);
    QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::Organisatie), QStringLiteral("A02-AFDELING"));
    QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::Niveau), QStringLiteral("2"));
    QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::Status), QStringLiteral("0"));
}

// A race-data answer with a record one byte short: the read-out says which
// command and which record, shows no race and stores nothing.
void TestGuiTipes::damagedAnswerStoresNothing()
{
    QList<TipesRecord> duiven = dertigDuiven();
    QList<QByteArray> records;
    for (const TipesRecord &r : duiven)
        records << r.tekst();
    records[4].remove(20, 1);
    TipesApparaat klok;
    tipesKlokInstellen(klok, Jansen, records.join('\t'));
    Testopstelling opstelling(klok.pad());
    openen();
    voorinput().lid.setCurrent(1, 1);
    m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;   // "PC verbinding maken", the refusal
    inlezen(4, [&](QWidget *venster) {
        auto *start = venster->findChild<QPushButton *>(QStringLiteral("Command2"));
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Space);
        const Grid &g = *venster->findChild<GridView *>(QStringLiteral("Flexvluchten"))->grid();
        QVERIFY(g.textMatrix(1, 0).isEmpty());
        QTest::keyClick(venster, Qt::Key_Escape);
    });
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(QLatin1Char('|'))));
    const QStringList meldingen = m_dialogs->messages();
    QVERIFY2(meldingen.size() == 2 && meldingen.at(1).contains(QStringLiteral("opdracht 186"))
                 && meldingen.at(1).contains(QStringLiteral("record 5:")),
             qPrintable(meldingen.join(QLatin1Char('|'))));
    QCOMPARE(shared().duif.recordCount(), 0);
    QCOMPARE(shared().klok.recordCount(), 0);
}

// A pigeon whose ring another member's pigeon holds is not read, and the
// window names it.
void TestGuiTipes::refusedPigeonsAreNamed()
{
    clocks::Klokduif ander;
    ander.lid = QStringLiteral("12340002");
    ander.jaar = 23;
    ander.ring = QStringLiteral("0300007");
    QCOMPARE(clocks::duifopslaan(shared().duif, ander, QString()), clocks::Duifopslag::Toegevoegd);
    TipesApparaat klok;
    tipesKlokInstellen(klok, Jansen, tipesVlucht(dertigDuiven()));
    Testopstelling opstelling(klok.pad());
    openen();
    voorinput().lid.setCurrent(1, 1);
    m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;   // "PC verbinding maken", the refused rings
    inlezen(4, [&](QWidget *venster) {
        auto *start = venster->findChild<QPushButton *>(QStringLiteral("Command2"));
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Space);
        auto *lijst = venster->findChild<GridView *>(QStringLiteral("Flexvluchten"));
        QTest::keyClick(lijst, Qt::Key_Return);
    });
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(QLatin1Char('|'))));
    QVERIFY(m_dialogs->sawMessage(QStringLiteral("niet ingelezen:\r\n23-0300007")));
    QCOMPARE(shared().duif.recordCount(), 30);   // 29 of the clock and the other member's
}

// A clock holding seven races lists them all; the sixth is chosen with the
// keyboard.
void TestGuiTipes::everyRaceCanBeChosen()
{
    QList<TipesRecord> zeven;
    for (int i = 1; i <= 7; ++i) {
        TipesRecord r;
        r.ring = QString::number(400000 + i);
        r.vluchtnr = QStringLiteral("000") + QString::number(i);
        r.vluchtnaam = QStringLiteral("A24VLUCHT") + QString::number(i);
        zeven << r;
    }
    TipesApparaat klok;
    tipesKlokInstellen(klok, Jansen, tipesVlucht(zeven));
    Testopstelling opstelling(klok.pad());
    openen();
    voorinput().lid.setCurrent(1, 1);
    m_dialogs->messageAnswers << MsgResult::Ok;   // "PC verbinding maken"
    int rijen = 0;
    inlezen(4, [&](QWidget *venster) {
        auto *start = venster->findChild<QPushButton *>(QStringLiteral("Command2"));
        start->setFocus();
        QTest::keyClick(start, Qt::Key_Space);
        auto *lijst = venster->findChild<GridView *>(QStringLiteral("Flexvluchten"));
        const Grid &g = *lijst->grid();
        rijen = g.rows();
        QCOMPARE(g.textMatrix(7, 0), QStringLiteral("0007"));
        QTRY_VERIFY(lijst->hasFocus());
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(lijst, Qt::Key_Down);
        QTest::keyClick(lijst, Qt::Key_Return);
    });
    QCOMPARE(rijen, 8);
    QCOMPARE(globals().tipesvluchtnr, QStringLiteral("0006"));
}

void TestGuiTipes::escapeEmptiesTheBasketingTables()
{
    openen();
    inlezen(4, [](QWidget *venster) { QTest::keyClick(venster, Qt::Key_Escape); });
    QCOMPARE(voorinput().flexpoul.rows(), 1);
    QCOMPARE(voorinput().flexduif.rows(), 1);
    QCOMPARE(shared().duif.recordCount(), 0);
    QCOMPARE(globals().klokingelezen, 0);
}

void TestGuiTipes::systemWithoutWindowSaysSo()
{
    openen();
    m_dialogs->messageAnswers << MsgResult::Ok;
    inlezen(6, {});   // "Unikon"
    QVERIFY(m_dialogs->sawMessage(QStringLiteral("nog niet mogelijk")));
}

QTEST_MAIN(TestGuiTipes)
#include "tst_gui_tipes.moc"
