// The race outline: only the entered pigeons of the organisation's members,
// sums per member, station and in total, and red cells for exactly the
// entered pigeons that were not clocked.

#include "coresupport.h"
#include "support_racestores.h"

#include "core/records.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "race_setup/outline.h"

#include <QTest>

using namespace qor;
using namespace qor::outline;

// Fills the pool and pigeon stores with a few records, lets outlinevullen build the outline grid
// from them and then walks through its rows. The helpers poule and duif write to the shared
// stores, which init creates and opens, so they work only after init. The grid mixes three sorts
// of rows: sums, which isSubtotal recognises, members, which have a text in Gezet, and pigeons,
// which have none. The counts and colours in the tests rest on telling these apart.
class TestOutline : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enteredPigeonsWithSumsAndRedCells();
    void onlyThePigeonCellsOfAMemberWithoutClockingAreRed();
    void speedsInTheChosenUnit();

private:
    void poule(const QString &org, const QString &lokaal, const QString &lid, int inleg);
    void duif(const QString &lokaal, const QString &lid, int get, double snelheid);
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestOutline::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    QVERIFY(qortest::maakLidStore(m_folder->path()));
    // Only this member gets a name. Other members used in the tests are unknown to the member
    // store on purpose.
    qortest::voegLidToe(QStringLiteral("12340001"), QString(), QString(), QStringLiteral("JANSEN"));
    // The store is created from an empty record, which gives it its fields, and must be opened
    // before addNew can be used on it.
    QVERIFY(createStore(shared().vspoule, m_folder->file(QStringLiteral("r_poulen")), PouleRecord()));
    QVERIFY(shared().vspoule.open());
    QVERIFY(createStore(shared().duif, m_folder->file(QStringLiteral("r_duiven")), DuifRecord()));
    QVERIFY(shared().duif.open());
}

void TestOutline::cleanup()
{
    // The shared stores are open on files in the folder, so they are reset before the folder is
    // removed.
    resetShared();
    m_folder.reset();
}

// Writes one member's entry for an organisation. The field orglok is the two codes joined, such as
// "A01" and "1234" to "A011234", and inleg is the number of pigeons entered.
void TestOutline::poule(const QString &org, const QString &lokaal, const QString &lid, int inleg)
{
    RecordStore &s = shared().vspoule;
    s.addNew();
    s.setField(QStringLiteral("Org"), org);
    s.setField(QStringLiteral("Lokaal"), lokaal);
    s.setField(QStringLiteral("Lid"), lid);
    s.setField(QStringLiteral("orglok"), org + lokaal);
    s.setField(QStringLiteral("Inleg"), inleg);
    QVERIFY(s.update());
}

// Writes one basketed pigeon. A speed of 0.0 stands for a pigeon that was not clocked.
void TestOutline::duif(const QString &lokaal, const QString &lid, int get, double snelheid)
{
    // Static, so the number runs on from test to test and no two pigeons get the same ring key.
    static int ring = 0;
    RecordStore &s = shared().duif;
    s.addNew();
    s.setField(QStringLiteral("Ver"), lokaal);
    s.setField(QStringLiteral("Lid"), lid);
    s.setField(QStringLiteral("Get(1)"), get);
    s.setField(QStringLiteral("Ringkey"), ringkey(2024, ++ring));
    s.setField(QStringLiteral("Afstand"), 123456.7);
    s.setField(QStringLiteral("Snelheid"), snelheid);
    QVERIFY(s.update());
}

void TestOutline::enteredPigeonsWithSumsAndRedCells()
{
    // Seven pigeons basketed, five entered; two of the entered not clocked.
    poule(QStringLiteral("A01"), QStringLiteral("1234"), QStringLiteral("12340001"), 5);
    // Pigeons 1 to 3 get the speeds 21, 22 and 23, and 4 to 7 get none. With five entered, 6 and 7
    // must not be shown, and 4 and 5 are the ones to turn red.
    for (int get = 1; get <= 7; ++get)
        duif(QStringLiteral("1234"), QStringLiteral("12340001"), get, get <= 3 ? 20.0 + get : 0.0);
    // A member unknown to the member store, in another station.
    poule(QStringLiteral("A01"), QStringLiteral("5678"), QStringLiteral("56780001"), 1);
    duif(QStringLiteral("5678"), QStringLiteral("56780001"), 1, 15.0);
    // Another organisation is not shown.
    poule(QStringLiteral("B02"), QStringLiteral("1234"), QStringLiteral("12340002"), 4);
    // This pigeon has the same station as the first member and its record names no organisation,
    // so it can be kept out only by way of the entry under B02.
    duif(QStringLiteral("1234"), QStringLiteral("12340002"), 1, 18.0);

    Grid g;
    outlinevullen(g, QStringLiteral("A01"), 2);
    int leden = 0, duiven = 0, rood = 0;
    QStringList totalen;
    for (int r = 1; r < g.rows(); ++r) {
        // Sums are handled first and skipped: they also have a text in Gezet and would otherwise
        // be counted as members.
        if (g.isSubtotal(r)) {
            totalen << g.textMatrix(r, Gezet) + QLatin1Char('/') + QString::number(qRound(g.valueMatrix(r, Geklokt)));
            QVERIFY(!g.cellBackColor(r, Geklokt).isValid());
            continue;
        }
        const bool lidrij = !g.textMatrix(r, Gezet).isEmpty();
        lidrij ? ++leden : ++duiven;
        if (g.cellBackColor(r, Geklokt) == QColor(255, 0, 0)) {
            ++rood;
            QVERIFY(!lidrij);
            QVERIFY(g.textMatrix(r, Geklokt).isEmpty());
        }
        QVERIFY(g.textMatrix(r, Lid) != QStringLiteral("12340002"));
        // A member without a name in the store is still shown, with the name left empty.
        if (g.textMatrix(r, Lid) == QStringLiteral("56780001"))
            QVERIFY(g.textMatrix(r, Naam).isEmpty());
        else
            QCOMPARE(g.textMatrix(r, Naam), QStringLiteral("JANSEN"));
    }
    QCOMPARE(leden, 2);
    // Five entered pigeons of the first member and one of the second. The two that were basketed
    // but not entered are missing from the count.
    QCOMPARE(duiven, 6);
    QCOMPARE(rood, 2);
    // Member, station and grand totals of entered and clocked pigeons.
    QCOMPARE(totalen, (QStringList{"5/3", "5/3", "1/1", "1/1", "6/4"}));
    // The fastest pigeon of the first member comes first.
    QCOMPARE(g.textMatrix(2, Snelheid), QStringLiteral("23.0000"));
    // After this sort the pigeon with Get 1 leads, although at 21.0 it is slower than number 3.
    // The grand total of 6 must still be in the last row.
    outlinesorteren(g, true);
    QCOMPARE(g.textMatrix(2, Get), QStringLiteral("1"));
    QCOMPARE(g.textMatrix(g.rows() - 1, Gezet), QStringLiteral("6"));
}

// A member none of whose pigeons was clocked: his two pigeon cells are red,
// his row and the sums (0 clocked) are not.
void TestOutline::onlyThePigeonCellsOfAMemberWithoutClockingAreRed()
{
    poule(QStringLiteral("A01"), QStringLiteral("1234"), QStringLiteral("12340001"), 2);
    duif(QStringLiteral("1234"), QStringLiteral("12340001"), 1, 0.0);
    duif(QStringLiteral("1234"), QStringLiteral("12340001"), 2, 0.0);
    Grid g;
    outlinevullen(g, QStringLiteral("A01"), 2);
    QStringList rood;
    for (int r = 1; r < g.rows(); ++r) {
        // A red sum would add "som" to the list and a red member row its own Get text, so the
        // comparison with 1 and 2 catches a wrongly coloured row of either sort.
        if (g.cellBackColor(r, Geklokt) == QColor(255, 0, 0))
            rood << (g.isSubtotal(r) ? QStringLiteral("som") : g.textMatrix(r, Get));
    }
    QCOMPARE(rood, (QStringList{"1", "2"}));
}

// Unit 1 multiplies by 60, unit 2 leaves the speed as it is and unit 3 multiplies by 1000. A speed
// of -1 comes back unchanged instead of as -60.
void TestOutline::speedsInTheChosenUnit()
{
    QCOMPARE(snelheidineenheid(20, 1), 1200.0);
    QCOMPARE(snelheidineenheid(20, 2), 20.0);
    QCOMPARE(snelheidineenheid(20, 3), 20000.0);
    QCOMPARE(snelheidineenheid(-1, 1), -1.0);
}

QTEST_GUILESS_MAIN(TestOutline)
#include "tst_outline.moc"
