// The Ladies League marking on real stores: numbering per whole name (a
// name that begins another is its own name), manual numbers, rings outside
// the league or not registered, the league's Inleg on the sheet, and the
// participants a repair walks.

#include "coresupport.h"
#include "support_basketing.h"
#include "basketing/support_poolsheets.h"

#include "basketing/basketingcycle.h"
#include "basketing/ladiesleague.h"
#include "basketing/participants.h"
#include "basketing/poolentry.h"
#include "core/globals.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "basketing/poolsheet.h"
#include "race_setup/racedata.h"

#include <QTest>

using namespace qor;

namespace {
// The first four figures are the club number that init() registers, so this member belongs to club
// 1234.
const QString Lid = QStringLiteral("12340001");
}

// QtTest runs init() and cleanup() around each test function and each data row, so every case
// starts on fresh stores. A test then calls pigeons() to fill the stores and tables, runs
// ladiesMarkeren(), and reads the result back from the pigeon table, the pool sheet and the
// records. The participants test needs no pigeons and works on the vspoule store alone.
class TestLadiesLeague : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void numbersPerWholeName_data();
    void numbersPerWholeName();
    void manualNumbersStay();
    void participantsOfTheLeague();

private:
    // Registers and baskets the pigeons (ring -> lady, "-" = not registered)
    // and loads the member's tables; returns the pigeon rows in ring order.
    void pigeons(const QList<QPair<QString, QString>> &ringen);
    // Column 40 holds the lady's name and column 26 her number. Pigeon rows start at 1, so the
    // pigeon at list index i is in row i + 1.
    QString naam(int rij) const { return voorinput().flexduif.textMatrix(rij, 40).trimmed(); }
    QString nummer(int rij) const { return voorinput().flexduif.textMatrix(rij, 26); }
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Row of the league on the pool sheet, set anew by init(); the tests read its Inleg and amount
    // there.
    int m_ladies = 0;
};

void TestLadiesLeague::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    qortest::inkorfwedvlucht();
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::lid(Lid, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10);
    m_ladies = qortest::organisatieRij(QStringLiteral("A12-Ladies League"), 12, 0);
    // The closing 100 is the price in cents behind the amount checked later: three pigeons must
    // give 300.
    qortest::pool(m_ladies, 1, QStringLiteral("INLEG"), 1, 100);
    qortest::inkorftabellen();
    Inkorftabellen &t = voorinput();
    // The cursors stand in for a user's choice: the first race row, then the member's row as found
    // by lidrij().
    t.ver.setCurrent(1, 0);
    t.lid.setCurrent(lidrij(t.lid, Lid), 1);
    poulestaatinvoer::focus(t.flexpoul, 0);
}

void TestLadiesLeague::cleanup()
{
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

// Needs init() to have run. A "-" leaves the loft ring out but still baskets the pigeon, which
// gives a ring the member has not registered.
void TestLadiesLeague::pigeons(const QList<QPair<QString, QString>> &ringen)
{
    int get = 0;
    for (const auto &[ring, dame] : ringen) {
        if (dame != QLatin1String("-"))
            qortest::hokring(QStringLiteral("24"), ring, Lid, dame);
        // The counter also rises for unregistered rings, so the pigeons are numbered 1, 2, 3 in
        // list order without gaps.
        qortest::duif(Lid, QStringLiteral("24"), ring, ++get);
    }
    Inkorftabellen &t = voorinput();
    // The tables are filled after the records are stored; loaded earlier, they would lack these
    // rings and pigeons.
    lidringenLaden(t.Flexhok, shared().hok, Lid);
    duivenLaden(t.flexduif, shared().duif, Lid);
}

void TestLadiesLeague::numbersPerWholeName_data()
{
    QTest::addColumn<QStringList>("dames");     // per pigeon, in basketing order
    QTest::addColumn<QStringList>("nummers");
    QTest::addColumn<int>("inleg");
    QTest::newRow("two names") << QStringList{"ANNA", "EVA", "ANNA"} << QStringList{"1", "1", "2"} << 3;
    // ANNA in row 2 expects 1, not 2: matching on the beginning of a name would have counted her
    // with ANNAMARIE.
    QTest::newRow("a name inside a longer one")
        << QStringList{"ANNAMARIE", "ANNA", "ANNAMARIE", "ANNA"} << QStringList{"1", "1", "2", "2"} << 4;
    QTest::newRow("a longer name after a shorter one")
        << QStringList{"ANNA", "ANNAMARIE"} << QStringList{"1", "1"} << 2;
    // A one-letter name gets number 0, yet both pigeons still count towards the Inleg of 2.
    QTest::newRow("one-letter name") << QStringList{"A", "A"} << QStringList{"0", "0"} << 2;
}

void TestLadiesLeague::numbersPerWholeName()
{
    QFETCH(QStringList, dames);
    QFETCH(QStringList, nummers);
    QFETCH(int, inleg);
    QList<QPair<QString, QString>> ringen;
    // Starting at 10 keeps the ring at seven figures: i = 0 gives 7000010. The leading 70 matters,
    // as other rings fall outside the league.
    for (int i = 0; i < dames.size(); ++i)
        ringen << qMakePair(QStringLiteral("70000%1").arg(i + 10), dames.at(i));
    pigeons(ringen);
    Inkorftabellen &t = voorinput();

    // With true the numbers are dealt out afresh; the return value is the number of pigeons in the
    // league.
    QCOMPARE(ladiesMarkeren(t, shared().duif, true), inleg);
    for (int i = 0; i < dames.size(); ++i) {
        QCOMPARE(naam(i + 1), dames.at(i));
        QCOMPARE(nummer(i + 1), nummers.at(i));
    }
    // The records carry the same.
    RecordStore &duif = shared().duif;
    duif.setIndex(0);
    // seek() returns 0 when the key is found and makes that record current, so the two checks
    // below read the last pigeon.
    QCOMPARE(duif.seek(t.flexduif.textMatrix(dames.size(), 0)), 0);
    QCOMPARE(duif.text(QStringLiteral("Ladies-L naam")), dames.last());
    QCOMPARE(duif.field(QStringLiteral("Get(LL)")).toString(), nummers.last());
    // The league's Inleg, with its amount: 100 cents a pigeon.
    QCOMPARE(t.flexpoul.textMatrix(m_ladies, poulestaat::Inleg), QString::number(inleg));
    QCOMPARE(geld::centen(t.flexpoul.textMatrix(m_ladies, poulestaat::TeBetalen)), qint64(100 * inleg));
    // The marking must leave the other organisation's row empty.
    QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Inleg), QString());
}

void TestLadiesLeague::manualNumbersStay()
{
    // Rows 1 and 4 are in the league. Row 2 has a 70 ring but no registration, and row 3 is
    // registered to EVA but its ring does not begin with 70.
    pigeons({{QStringLiteral("7000011"), QStringLiteral("ANNA")},
             {QStringLiteral("7000012"), QStringLiteral("-")},
             {QStringLiteral("1234567"), QStringLiteral("EVA")},
             {QStringLiteral("7000013"), QStringLiteral("ANNA")}});
    Inkorftabellen &t = voorinput();
    Grid &fd = t.flexduif;
    // A pigeon outside the league that carried a name and number loses both.
    RecordStore &duif = shared().duif;
    duif.setIndex(0);
    QCOMPARE(duif.seek(fd.textMatrix(3, 0)), 0);
    duif.setField(QStringLiteral("Ladies-L naam"), QStringLiteral("EVA"));
    duif.setField(QStringLiteral("Get(LL)"), 4);
    qortest::fixture(duif.update(), duif.lastError());
    // These numbers are typed into the table only, after loading.
    fd.setTextMatrix(1, 26, QStringLiteral("5"));
    fd.setTextMatrix(2, 26, QStringLiteral("6"));
    fd.setTextMatrix(3, 26, QStringLiteral("4"));
    fd.setTextMatrix(4, 26, QStringLiteral("7"));

    // With false, existing numbers in the league stay: renumbering would turn 5 and 7 into 1 and
    // 2. Rows 2 and 3 do not count, hence 2.
    QCOMPARE(ladiesMarkeren(t, duif, false), 2);
    QCOMPARE(nummer(1), QStringLiteral("5"));
    QCOMPARE(nummer(2), QStringLiteral("0"));   // a "70" ring that is not registered
    QCOMPARE(nummer(3), QStringLiteral("0"));
    QVERIFY(naam(3).isEmpty());
    QCOMPARE(nummer(4), QStringLiteral("7"));
    // Sought again, because the checks read whichever record is current and the marking may have
    // moved it.
    QCOMPARE(duif.seek(fd.textMatrix(3, 0)), 0);
    QVERIFY(duif.text(QStringLiteral("Ladies-L naam")).trimmed().isEmpty());
    QCOMPARE(int(duif.number(QStringLiteral("Get(LL)"))), 0);
}

void TestLadiesLeague::participantsOfTheLeague()
{
    RecordStore &vspoule = shared().vspoule;
    // The fourth sheet repeats the first, so one member has two league sheets; 5678 adds a second
    // club.
    const struct {
        const char *org, *lokaal, *lid;
    } bladen[] = {{"A12", "1234", "12340001"}, {"A01", "1234", "12340002"}, {"A12", "5678", "56780001"},
                  {"A12", "1234", "12340001"}};
    for (const auto &b : bladen) {
        vspoule.addNew();
        vspoule.setField(QStringLiteral("Lid"), QString::fromLatin1(b.lid));
        // The key joins organisation and club, as in "A121234", so a search on "A12" has to match
        // its beginning.
        vspoule.setField(QStringLiteral("orglok"), QString::fromLatin1(b.org) + QString::fromLatin1(b.lokaal));
        qortest::fixture(vspoule.update(), vspoule.lastError());
    }
    // The member with two sheets is listed once, and members of both clubs appear. The expected
    // order fits both order of entry and ascending number.
    QCOMPARE(ladiesdeelnemers(vspoule, QStringLiteral("A12")),
             (QStringList{QStringLiteral("12340001"), QStringLiteral("56780001")}));
    QCOMPARE(ladiesdeelnemers(vspoule, QStringLiteral("A01")), QStringList{QStringLiteral("12340002")});
}

QTEST_GUILESS_MAIN(TestLadiesLeague)
#include "tst_ladiesleague.moc"
