// The tables of the basketing and arrivals windows as the race opening lays
// them out: the columns the other parts rely on, the participants' table
// filled from the pool-sheet store with the share of pigeons entered, and the
// member list taken from the saved member table when there is one.

#include "coresupport.h"

#include "core/globals.h"
#include "core/recordstore.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/paths.h"

#include <QTest>

using namespace qor;

// A test seeds the stores made by init() where it needs records, sets the globals it depends on
// and only then calls taaktabellenopmaken(), which fills the tables during the call. The outcome
// is read from shared tables: voorinput() after a call with 1, prijzen() after a call with 2.
class TestTaskTables : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void participantsAndShareAtACalculationStation();
    void pigeonColumnsByStationRole_data();
    void pigeonColumnsByStationRole();
    void memberListFromTheSavedTable();
    void stationsSortedWithTheOwnStationCurrent();
    void poolSheetAndClockColumns();

private:
    void sheet(const QString &lokaal, const QString &lid, const QString &klaar, int inleg);
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestTaskTables::init()
{
    // The folder comes first because the four stores are created as files inside it. The resets
    // stand before createStore(), as a reset afterwards would undo the stores just made.
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetTaaktabellen();
    SharedObjects &s = shared();
    const QString map = m_folder->path();
    QVERIFY(createStore(s.vspoule, map + QStringLiteral("/r_poulen"), PouleRecord()));
    QVERIFY(createStore(s.duif, map + QStringLiteral("/r_duiven"), DuifRecord()));
    QVERIFY(createStore(s.lid, map + QStringLiteral("/leden"), LidRecord()));
    QVERIFY(createStore(s.ver, map + QStringLiteral("/verenigingen"), VerenigingRecord()));
}

// The shared stores have their files in the folder, so they are let go before the folder object is
// destroyed.
void TestTaskTables::cleanup()
{
    resetShared();
    resetTaaktabellen();
    m_folder.reset();
}

// Adds one pool sheet. The organisation is A01 and Poul Z is 2 on every sheet, so a test varies
// only the station, the member, the finished mark and the pigeon count. An empty `klaar` makes an
// unfinished sheet.
void TestTaskTables::sheet(const QString &lokaal, const QString &lid, const QString &klaar, int inleg)
{
    RecordStore &vs = shared().vspoule;
    vs.addNew();
    vs.setField(QStringLiteral("Lokaal"), lokaal);
    vs.setField(QStringLiteral("Lid"), lid);
    vs.setField(QStringLiteral("Org"), QStringLiteral("A01"));
    vs.setField(QStringLiteral("Klaar"), klaar);
    vs.setField(QStringLiteral("Inleg"), inleg);
    vs.setField(QStringLiteral("Poul Z"), 2);
    QVERIFY(vs.update());
}

void TestTaskTables::participantsAndShareAtACalculationStation()
{
    globals().Rekenaar = 99;
    RecordStore &lid = shared().lid;
    // The only member stored has a Naam that differs from his Naam op uitslag, which shows which
    // of the two the table takes. Member 12340001 gets a sheet but no member record, so his name
    // cell must stay empty.
    lid.addNew();
    lid.setField(QStringLiteral("NPO-lidnr"), QStringLiteral("12340002"));
    lid.setField(QStringLiteral("Naam"), QStringLiteral("PIETERS"));
    lid.setField(QStringLiteral("Naam op uitslag"), QStringLiteral("COMB. PIETERS"));
    lid.setField(QStringLiteral("Woonplaats"), QStringLiteral("ASSEN"));
    QVERIFY(lid.update());
    // The sheets go in out of order, so the row checks below would fail if the table kept the
    // order of storing.
    sheet(QStringLiteral("1234"), QStringLiteral("12340002"), QStringLiteral("klaar"), 10);
    sheet(QStringLiteral("1111"), QStringLiteral("11110009"), QString(), 7);
    sheet(QStringLiteral("1234"), QStringLiteral("12340001"), QStringLiteral("klaar"), 15);
    // 20 pigeon records, 16 of them clocked: the share is of the pigeons
    // clocked over the 32 basketed, finished or not.
    for (int i = 0; i < 20; ++i) {
        // Records 0 to 15 get the times 123010 to 123025; the last four get none.
        shared().duif.addNew();
        if (i < 16)
            shared().duif.setField(QStringLiteral("Const-tijd"), QStringLiteral("1230") + QString::number(10 + i));
        QVERIFY(shared().duif.update());
    }

    taaktabellenopmaken(2);

    Lichttabellen &t = prijzen();
    // Only finished sheets count here: 10 + 15 = 25, without the 7 of the sheet that lacks
    // "klaar". The share in the caption does include it: 16 clocked of 10 + 7 + 15 = 32 is 50%.
    // Over the finished 25 it would be 64%.
    QCOMPARE(t.inlegtotaal, qint64(25));
    QCOMPARE(t.caption, QStringLiteral("Aankomsttijden.") + QString(32, QLatin1Char(' '))
                            + QStringLiteral("ingevoerd:  16 duiven = 50%"));
    const Grid &fp = t.flexpoul;
    QCOMPARE(fp.rows(), 4);
    QCOMPARE(fp.cols(), 42);
    QCOMPARE(fp.textMatrix(0, 6), QStringLiteral("Inleg"));
    QCOMPARE(fp.textMatrix(0, 41), QStringLiteral("Poul Z"));
    // Sorted on station, then member.
    QCOMPARE(fp.textMatrix(1, 1), QStringLiteral("11110009"));
    QCOMPARE(fp.textMatrix(2, 1), QStringLiteral("12340001"));
    QCOMPARE(fp.textMatrix(3, 1), QStringLiteral("12340002"));
    QCOMPARE(fp.cellChecked(1, 3), CellCheck::Unchecked);
    QCOMPARE(fp.cellChecked(3, 3), CellCheck::Checked);
    QCOMPARE(fp.rowData(3).toString(), QStringLiteral("klaar"));
    // Naam op uitslag goes before Naam when it is filled.
    QCOMPARE(fp.textMatrix(3, 4), QStringLiteral("COMB. PIETERS"));
    QCOMPARE(fp.textMatrix(3, 5), QStringLiteral("ASSEN"));
    QVERIFY(fp.textMatrix(2, 4).isEmpty());   // not in the member store
    QCOMPARE(fp.textMatrix(3, 6), QStringLiteral("10"));
    QCOMPARE(fp.textMatrix(3, 41), QStringLiteral("2"));
    QCOMPARE(fp.row(), 1);
    QCOMPARE(fp.col(), 1);
    QVERIFY(fp.colMerge(0));
}

void TestTaskTables::pigeonColumnsByStationRole_data()
{
    QTest::addColumn<int>("rekenaar");
    QTest::addColumn<bool>("verborgen");
    QTest::newRow("basketing centre") << 0 << false;
    QTest::newRow("calculation station") << 99 << true;
}

void TestTaskTables::pigeonColumnsByStationRole()
{
    QFETCH(int, rekenaar);
    QFETCH(bool, verborgen);
    globals().Rekenaar = qint16(rekenaar);
    globals().Welke_snelheid = 1;
    taaktabellenopmaken(2);
    const Grid &d = prijzen().flexduif;
    QCOMPARE(d.cols(), 29);
    QCOMPARE(d.fixedCols(), 3);
    // Columns 4 and 5 follow the station number; the checks on 16 and 17 hold for both roles.
    QCOMPARE(d.colHidden(4), verborgen);
    QCOMPARE(d.colHidden(5), verborgen);
    QVERIFY(d.colHidden(17));
    QVERIFY(!d.colHidden(16));
    QCOMPARE(d.textMatrix(0, 14), QStringLiteral("Zuiv-tijd"));
    QCOMPARE(d.colFormat(14), QStringLiteral("ddd,  dd mmm HH:mm:ss"));
    QCOMPARE(d.colFormat(15), QStringLiteral("###0.000"));   // every speed with the unit's decimals
    // The keys run from 1 for Friday to 7 for Thursday, so changing the order changes what a
    // stored day number means.
    QCOMPARE(d.colComboList(9), QStringLiteral("|#1;Vry.|#2;Zat.|#3;Zon.|#4;Maa.|#5;Din.|#6;Woe.|#7;Don."));
    QCOMPARE(prijzen().Flexhok.cols(), 6);
    // No sheet at all: the participants' table has its heading row only.
    QCOMPARE(prijzen().flexpoul.rows(), 1);
}

void TestTaskTables::memberListFromTheSavedTable()
{
    RecordStore &lid = shared().lid;
    // The store holds one member and the saved table two others. From the store the list would
    // have two rows, heading included, so the three rows checked below come from leden.grd.
    lid.addNew();
    lid.setField(QStringLiteral("NPO-lidnr"), QStringLiteral("99990001"));
    QVERIFY(lid.update());
    Grid opgeslagen;
    opgeslagen.setCols(38);
    opgeslagen.setRows(3);
    opgeslagen.setTextMatrix(1, 1, QStringLiteral("12340002"));
    opgeslagen.setTextMatrix(1, 2, QStringLiteral("PIETERS"));
    opgeslagen.setTextMatrix(2, 1, QStringLiteral("12340001"));
    opgeslagen.setTextMatrix(2, 2, QStringLiteral("JANSEN"));
    // The file must exist before the tables are laid out. Row 0 of the saved grid was never
    // filled, so the headings checked below come from the table's own set-up.
    QVERIFY(opgeslagen.saveGrid(paths::join(m_folder->path(), QStringLiteral("leden.grd")), GridSave::DataOnly));

    taaktabellenopmaken(1);

    const Grid &l = voorinput().lid;
    QCOMPARE(l.rows(), 3);
    QCOMPARE(l.textMatrix(0, 1), QStringLiteral("NPO-lidnr"));
    QCOMPARE(l.textMatrix(0, 23), QStringLiteral("Geb-datum"));
    // PIETERS was saved in row 1 and comes out in row 2, so the list is sorted after loading.
    // Number and name give the same order for these two.
    QCOMPARE(l.textMatrix(1, 2), QStringLiteral("JANSEN"));
    QCOMPARE(l.textMatrix(2, 2), QStringLiteral("PIETERS"));
    QVERIFY(l.colHidden(0));
    QVERIFY(l.colHidden(11));
    QCOMPARE(l.colDataType(14), ColType::Boolean);
}

void TestTaskTables::stationsSortedWithTheOwnStationCurrent()
{
    // The setting holds a number and a name, while Vernr holds the bare number, so the own station
    // is recognised by the 1234 in front.
    globals().inkorflokaal = QStringLiteral("1234 DE DUIF");
    RecordStore &ver = shared().ver;
    for (const char *nr : {"5678", "1234", "0042"}) {
        ver.addNew();
        ver.setField(QStringLiteral("Vernr"), QString::fromLatin1(nr));
        ver.setField(QStringLiteral("Naam-vereniging"), QStringLiteral("V") + QString::fromLatin1(nr));
        QVERIFY(ver.update());
    }
    RecordStore &lid = shared().lid;
    lid.addNew();
    lid.setField(QStringLiteral("NPO-lidnr"), QStringLiteral("12340001"));
    QVERIFY(lid.update());

    taaktabellenopmaken(1);

    const Grid &v = voorinput().ver;
    QCOMPARE(v.textMatrix(1, 0), QStringLiteral("0042"));
    QCOMPARE(v.row(), 2);
    QCOMPARE(v.textMatrix(2, 1), QStringLiteral("V1234"));
    // No leden.grd is saved in this test, so the list falls back on the member store.
    QCOMPARE(voorinput().lid.textMatrix(1, 1), QStringLiteral("12340001"));
}

void TestTaskTables::poolSheetAndClockColumns()
{
    taaktabellenopmaken(1);
    const Grid &p = voorinput().flexpoul;
    QCOMPARE(p.cols(), 60);
    QCOMPARE(p.textMatrix(0, poulestaat::TeBetalen), QStringLiteral("Te betalen"));
    // With Inleg at 16, the nine numbered pools take columns 17 to 25, and the 26 letters then end
    // exactly at 51 with Poul Z.
    QCOMPARE(p.textMatrix(0, 16), QStringLiteral("Inleg"));
    QCOMPARE(p.textMatrix(0, 25), QStringLiteral("Poul 9"));
    QCOMPARE(p.textMatrix(0, 51), QStringLiteral("Poul Z"));
    QCOMPARE(p.textMatrix(0, 58), QStringLiteral("Status"));
    // Column 52 holds nothing: not shown as an empty column among the pools.
    for (int c : {0, 1, 2, 13, 14, 15, 52, 53, 57, 59})
        QVERIFY2(p.colHidden(c), qPrintable(QString::number(c)));
    // The column number is passed as the message, since a failure inside the loop would not tell
    // which column it was.
    for (int c : {3, 4, 12, 16, 51, 58})
        QVERIFY2(!p.colHidden(c), qPrintable(QString::number(c)));
    const Grid &d = voorinput().flexduif;
    QCOMPARE(d.cols(), 41);
    QVERIFY(!d.colHidden(37));
    QVERIFY(d.colHidden(16));
    QCOMPARE(d.colFormat(16), QStringLiteral("########"));
    QCOMPARE(voorinput().Flexhok.textMatrix(0, 6), QStringLiteral(" Ladies-L naam"));

    taaktabellenopmaken(2);
    const Grid &k = prijzen().flexklok;
    QCOMPARE(k.cols(), 16);
    QCOMPARE(k.textMatrix(0, 7), QStringLiteral("Dag / zetslag"));
    QCOMPARE(k.colEditMask(7), QStringLiteral("00/00/0000 00:00:00"));
    QCOMPARE(k.colComboList(14), QStringLiteral("|#1;1=Mech. klok|#2;2=EC/CC systeem"));
    QVERIFY(k.colHidden(5));
    QVERIFY(!k.colHidden(11));
}

QTEST_GUILESS_MAIN(TestTaskTables)
#include "tst_tasktables.moc"
