// The costs of a pool sheet: every fee, the freight on entered and fly-in
// pigeons, the stakes, the one rounding of a fractional fee, and a sheet read
// back from the pool-sheet store with fields that hold no number.

#include "coresupport.h"

#include "race_setup/kosten.h"
#include "core/records.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "basketing/poolsheet.h"

#include <QTest>

using namespace qor;

namespace {

// The price list behind all four tests. Amounts are in cents; the expected figures below are
// worked out from them, so a change here means recalculating those.
PouleSysteemRecord systeem()
{
    PouleSysteemRecord ps;
    ps.vracht = 10;
    ps.extraduif = 12.5;   // a fraction of a cent per pigeon
    ps.extralid = 100;
    ps.uitslagkosten = 25;
    ps.briefkosten = 15;
    ps.klokkosten = 20;
    ps.inlegbedrag[1] = 50;
    ps.inlegbedrag[2] = 100;
    // Comes on top of the stake for each entry in pool 2, which makes one entry cost 100 + 5 =
    // 105.
    ps.extrakosten[2] = 5;
    ps.inlegbedrag[36] = 30;
    return ps;
}

} // namespace

class TestKosten : public QObject {
    Q_OBJECT
private slots:
    void figures();
    void extraPerPigeonRoundsOnce_data();
    void extraPerPigeonRoundsOnce();
    void sameAsTheSheetsAmountDue();
    void readFromStore();
};

void TestKosten::figures()
{
    Poulestaattelling t;
    t.poul[1] = 10;
    t.poul[2] = 4;
    t.poul[36] = 2;    // fly-in pigeons: freight and their own stake
    t.extraduif = 2;
    // A negative count is allowed and gives a credit: -1 x 100 = -100.
    t.extralid = -1;
    t.uitslag = 1;
    t.brief = 1;
    t.klok = 1;
    t.uitbetaald = 700;
    const Kosten k = berekenKosten(t, systeem());
    QCOMPARE(k.vracht, 120);          // (10 + 2) x 10
    QCOMPARE(k.extraduif, 25);
    QCOMPARE(k.extralid, -100);
    QCOMPARE(k.uitslag, 25);
    QCOMPARE(k.brief, 15);
    QCOMPARE(k.klok, 20);
    // Pool 1 is reported as inleg, 10 x 50, and is left out of the poules figure below, so it is
    // not charged twice.
    QCOMPARE(k.inleg, 500);
    QCOMPARE(k.poules, 4 * 105 + 2 * 30);
    QCOMPARE(k.totaal(), 120 + 25 - 100 + 25 + 15 + 20 + 500 + 480);
    // The prize money is not part of totaal and only lowers saldo: 1085 - 700 = 385.
    QCOMPARE(k.saldo(), k.totaal() - 700);

    Kosten som = k;
    som += k;
    // Doubling works only if += also adds the amount paid out: 2 x 1085 - 2 x 700 = 770.
    QCOMPARE(som.saldo(), 2 * k.saldo());
}

void TestKosten::extraPerPigeonRoundsOnce_data()
{
    QTest::addColumn<int>("aantal");
    QTest::addColumn<int>("centen");
    QTest::newRow("one: 12.5 up to 13") << 1 << 13;
    // Tells the two ways of rounding apart. Rounding the sum gives 38, while rounding each pigeon
    // first would give 3 x 13 = 39.
    QTest::newRow("three: 37.5 up to 38") << 3 << 38;
    QTest::newRow("four: exact 50") << 4 << 50;
}

void TestKosten::extraPerPigeonRoundsOnce()
{
    QFETCH(int, aantal);
    QFETCH(int, centen);
    Poulestaattelling t;
    t.extraduif = aantal;
    QCOMPARE(berekenKosten(t, systeem()).extraduif, qint64(centen));
}

void TestKosten::sameAsTheSheetsAmountDue()
{
    // The basketing window's amount due and the statements agree to the cent.
    Grid fp;
    PoulestatenTabel(fp);
    // Row 0 holds the headings, so the single sheet is row 1.
    fp.setRows(2);
    fp.setTextMatrix(1, poulestaat::kolom(1), QStringLiteral("9"));
    fp.setTextMatrix(1, poulestaat::kolom(2), QStringLiteral("3"));
    fp.setTextMatrix(1, poulestaat::kolom(36), QStringLiteral("4"));
    fp.setTextMatrix(1, poulestaat::ExtraDuif, QStringLiteral("3"));
    fp.setTextMatrix(1, poulestaat::ExtraLid, QStringLiteral("1"));
    fp.setTextMatrix(1, poulestaat::Uitslag, QStringLiteral("1"));
    fp.setTextMatrix(1, poulestaat::Poulebrief, QStringLiteral("1"));
    fp.setTextMatrix(1, poulestaat::Klokken, QStringLiteral("1"));
    // The grid holds euros as text, while the tally below holds the same amount as 250 cents.
    fp.setTextMatrix(1, poulestaat::Uitbetaald, QStringLiteral("2.50"));

    Poulestaattelling t;
    t.poul[1] = 9;
    t.poul[2] = 3;
    t.poul[36] = 4;
    t.extraduif = 3;
    t.extralid = 1;
    t.uitslag = 1;
    t.brief = 1;
    t.klok = 1;
    t.uitbetaald = 250;
    const PouleSysteemRecord ps = systeem();
    // Both ways should reach 963: freight 130, extra pigeons 37.5 rounded to 38, extra member 100,
    // the three fixed fees 60, inleg 450 and pools 315 + 120, less 250 paid out.
    QCOMPARE(berekenKosten(t, ps).saldo(), poulestaatbedrag(fp, 1, ps));
}

void TestKosten::readFromStore()
{
    // Declared before the store, so it is destroyed after it and the folder outlives the open
    // file.
    qortest::ProgramFolder folder;
    qortest::freshProgram(folder);
    RecordStore vspoule;
    QVERIFY(createStore(vspoule, folder.file(QStringLiteral("race_poulen")), PouleRecord()));
    vspoule.addNew();
    vspoule.setField(QStringLiteral("Inleg"), 7);
    // The field "Poul Z" is read back as index 36, the fly-in pigeons.
    vspoule.setField(QStringLiteral("Poul Z"), 2);
    vspoule.setField(QStringLiteral("Extra-duif"), QStringLiteral("3"));
    vspoule.setField(QStringLiteral("Uitslag"), QStringLiteral("x"));   // no number: 0
    vspoule.setField(QStringLiteral("Brief"), QString());              // empty: 0
    vspoule.setField(QStringLiteral("Extra-lid"), QStringLiteral("-1"));
    vspoule.setField(QStringLiteral("Uitbetaald"), QStringLiteral("1250"));
    // The new record has to be written before moveFirst, which makes it the current record for
    // leesPoulestaat.
    QVERIFY(vspoule.update());
    vspoule.moveFirst();

    const Poulestaattelling t = leesPoulestaat(vspoule);
    QCOMPARE(t.poul[1], 7);
    QCOMPARE(t.poul[36], 2);
    // The pigeon count is entered plus fly-in pigeons, 7 + 2.
    QCOMPARE(t.duiven(), 9);
    QCOMPARE(t.extraduif, 3);
    QCOMPARE(t.uitslag, 0);
    QCOMPARE(t.brief, 0);
    QCOMPARE(t.extralid, -1);
    QCOMPARE(t.uitbetaald, 1250);
    qortest::fixture(vspoule.close(), vspoule.lastError());
}

QTEST_GUILESS_MAIN(TestKosten)
#include "tst_kosten.moc"
