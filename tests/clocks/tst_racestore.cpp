// Storing a pigeon read from a clock in the race, and the refresh of the
// arrivals window's tables for a member.

#include "clocks/racestore.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "hokringsupport.h"
#include "platform/grid.h"
#include "testsupport.h"

#include <QtTest>

using namespace qor::clocks;

namespace {
// A pigeon with basketing data and a speed but no clock time or clock number; tests that need
// those set them afterwards. Several checks rely on the fixed values here, such as sexe V, basket
// 3 and speed 20.5, so changing one breaks them.
Klokduif duifVan(const QString &lid, int volgnummer, int jaar, const QString &ring)
{
    Klokduif d;
    d.ver = "0101";
    d.lid = lid;
    d.volgnummer = volgnummer;
    d.jaar = jaar;
    d.ring = ring;
    d.sexe = "V";
    d.mandnr = 3;
    d.land = "NL";
    d.snelheid = 20.5;
    return d;
}
} // namespace

class TestRacestore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tweeKeerDezelfdeRing();
    void zonderAankomstBlijftDeAankomst();
    void sleutelsEnVelden();
    void ringVanAnderJaarOfLid();
    void oudereSleutelGevonden();
    void klokkenvanlid();

private:
    // Declared before the store so that it is destroyed after it: the store's file lives in this
    // folder.
    std::unique_ptr<qortest::ProgramFolder> m_map;
    std::unique_ptr<qor::RecordStore> m_duif;
    QString veld(const QString &key, const char *naam)
    {
        m_duif->setIndex(QStringLiteral("Ringkey"));
        return m_duif->seek(key) == 0 ? m_duif->text(QLatin1String(naam)) : QStringLiteral("<none>");
    }
};

void TestRacestore::init()
{
    m_map = std::make_unique<qortest::ProgramFolder>();
    m_duif = std::make_unique<qor::RecordStore>();
    QVERIFY(qor::createStore(*m_duif, m_map->file("race_duiven"), qor::DuifRecord()));
}

// The reverse of init(): the store is released before the folder that holds its file.
void TestRacestore::cleanup()
{
    m_duif.reset();
    m_map.reset();
}

// The second reading writes the year as 23 and the ring with its leading zero. Both forms lead to
// the key 23-0853172, so the record is updated instead of doubled.
void TestRacestore::tweeKeerDezelfdeRing()
{
    QCOMPARE(duifopslaan(*m_duif, duifVan("12340001", 1, 2023, "853172"), "V2.1"), Duifopslag::Toegevoegd);
    Klokduif tweede = duifVan("12340001", 7, 23, "0853172");
    tweede.sexe = "M";
    tweede.mandnr = 9;
    tweede.snelheid = 21.25;
    QCOMPARE(duifopslaan(*m_duif, tweede, "V9"), Duifopslag::Bijgewerkt);
    QCOMPARE(m_duif->recordCount(), 1);
    QCOMPARE(veld("23-0853172", "Get(1)"), QStringLiteral("1"));
    // Sex, basket and software version keep the values of the first reading, although the second
    // brought M, 9 and V9.
    QCOMPARE(veld("23-0853172", "Sexe"), QStringLiteral("V"));
    QCOMPARE(veld("23-0853172", "Mandnr"), QStringLiteral("3"));
    QCOMPARE(veld("23-0853172", "SW-Versie"), QStringLiteral("V2.1"));
    // The member number followed by the sequence number in four digits: 12340001 and 7 give
    // 123400010007. This field and the speed do follow the second reading.
    QCOMPARE(veld("23-0853172", "Lidget"), QStringLiteral("123400010007"));
    QCOMPARE(veld("23-0853172", "Snelheid").toDouble(), 21.25);
}

// A clock read again that holds the pigeon without an arrival (or a clock
// that only knows the basketing) leaves the stored arrival whole.
void TestRacestore::zonderAankomstBlijftDeAankomst()
{
    Klokduif geklokt = duifVan("12340001", 1, 2023, "853172");
    geklokt.consttijd = "123000";
    geklokt.zuivtijd = QDateTime(QDate(2023, 5, 20), QTime(12, 30));
    geklokt.kloknr = 2;
    QCOMPARE(duifopslaan(*m_duif, geklokt, {}), Duifopslag::Toegevoegd);
    Klokduif zonder = duifVan("12340001", 1, 2023, "853172");
    // Speed 0 and time 000000 stand for no arrival. The call still reports an update, but time,
    // speed and clock number 2 must survive it.
    zonder.snelheid = 0;
    zonder.consttijd = "000000";
    zonder.kloknr = 1;
    QCOMPARE(duifopslaan(*m_duif, zonder, {}), Duifopslag::Bijgewerkt);
    QCOMPARE(veld("23-0853172", "Const-tijd").trimmed(), QStringLiteral("123000"));
    QCOMPARE(veld("23-0853172", "Snelheid").toDouble(), 20.5);
    QCOMPARE(veld("23-0853172", "Kloknr-1"), QStringLiteral("2"));
}

void TestRacestore::sleutelsEnVelden()
{
    // Eight digits: the zero put before a shorter ring only fills it up to seven, so this ring is
    // neither padded nor cut.
    Klokduif d = duifVan("12340001", 2, 2024, "10293847");
    d.esa = "  0010293847 ";
    d.efa = "12";
    QCOMPARE(duifopslaan(*m_duif, d, {}), Duifopslag::Toegevoegd);
    QCOMPARE(veld("24-10293847", "Alu-ring"), QStringLiteral("10293847"));
    // Both the blanks around the number and its leading zeros are gone: "  0010293847 " is stored
    // as 10293847.
    QCOMPARE(veld("24-10293847", "ESA"), QStringLiteral("10293847"));
    QCOMPARE(veld("24-10293847", "EFA"), QStringLiteral("12"));
    // A ring with a letter in it is refused before anything is stored, so the count stays at 1.
    QCOMPARE(duifopslaan(*m_duif, duifVan("12340001", 3, 24, "12a"), {}), Duifopslag::Ongeldig);
    QCOMPARE(m_duif->recordCount(), 1);
}

void TestRacestore::ringVanAnderJaarOfLid()
{
    QCOMPARE(duifopslaan(*m_duif, duifVan("12340001", 1, 2013, "853172"), {}), Duifopslag::Toegevoegd);
    // 2023 is ten years after 2013: another pigeon, under its own key.
    QCOMPARE(duifopslaan(*m_duif, duifVan("12340001", 2, 2023, "853172"), {}), Duifopslag::Toegevoegd);
    QCOMPARE(veld("13-0853172", "Jaar"), QStringLiteral("2013"));
    QCOMPARE(veld("23-0853172", "Jaar"), QStringLiteral("2023"));

    int gevraagd = 0;
    // Stands in for the user's answer and counts the questions. Refusing must leave the pigeon
    // with its first member, after being asked exactly once.
    auto nee = [&](const QString &, const QString &) {
        ++gevraagd;
        return false;
    };
    QCOMPARE(duifopslaan(*m_duif, duifVan("99990001", 5, 2013, "853172"), {}, nee), Duifopslag::AnderLid);
    QCOMPARE(gevraagd, 1);
    QCOMPARE(veld("13-0853172", "Lid"), QStringLiteral("12340001"));
    // Same pigeon, now with consent: the existing record passes to the other member under the same
    // key, and no second one is made.
    QCOMPARE(duifopslaan(*m_duif, duifVan("99990001", 5, 2013, "853172"), {}, [](auto &&...) { return true; }),
             Duifopslag::Bijgewerkt);
    QCOMPARE(veld("13-0853172", "Lid"), QStringLiteral("99990001"));
}

// A pigeon of a store written when the key kept only the year's last digit
// is found and updated under today's key; the ring ten years apart under
// that older key is not taken for it.
void TestRacestore::oudereSleutelGevonden()
{
    // Written straight into the store, because duifopslaan would give the record today's key.
    m_duif->addNew();
    m_duif->setField(QStringLiteral("Ringkey"), QStringLiteral("3-0853172"));
    m_duif->setField(QStringLiteral("Jaar"), QStringLiteral("13"));
    m_duif->setField(QStringLiteral("Alu-ring"), QStringLiteral("0853172"));
    m_duif->setField(QStringLiteral("Lid"), QStringLiteral("12340001"));
    QVERIFY(m_duif->update());
    // The 2023 ring goes first, while the old record still has its old key. 2023 also ends in 3,
    // so the key 3-0853172 fits both; only the stored year 13 shows that it is another pigeon.
    QCOMPARE(duifopslaan(*m_duif, duifVan("12340001", 2, 2023, "853172"), {}), Duifopslag::Toegevoegd);
    // Now the year agrees. The old record is found and moves to 13-0853172, which keeps the count
    // at 2 instead of 3.
    QCOMPARE(duifopslaan(*m_duif, duifVan("12340001", 1, 13, "853172"), {}), Duifopslag::Bijgewerkt);
    QCOMPARE(m_duif->recordCount(), 2);
    QCOMPARE(veld("13-0853172", "Jaar"), QStringLiteral("13"));
    QCOMPARE(veld("23-0853172", "Jaar"), QStringLiteral("2023"));
}

void TestRacestore::klokkenvanlid()
{
    qor::RecordStore klok, hok;
    QVERIFY(qor::createStore(klok, m_map->file("race_klokken"), qor::KlokRecord()));
    QVERIFY(qor::createStore(hok, m_map->file("hokringen"), qor::HokringRecord()));
    // Only ring 0853172 is in the loft list, while the race gets two pigeons below. That
    // difference shows which table is filled from which store.
    QVERIFY(qortest::voegDuifToe(hok, qortest::duif("23", "0853172", "12340001")));
    QCOMPARE(duifopslaan(*m_duif, duifVan("12340001", 1, 23, "853172"), {}), Duifopslag::Toegevoegd);
    QCOMPARE(duifopslaan(*m_duif, duifVan("12340001", 2, 23, "853173"), {}), Duifopslag::Toegevoegd);

    qor::Grid poul, klokken, duiven, ringen;
    poul.setCols(3);
    poul.setRows(2);
    // Row 1 of the participants' table carries the member number; this entry is what makes the
    // member found.
    poul.setTextMatrix(1, 1, "12340001");
    klokken.setCols(16);
    duiven.setCols(21);
    ringen.setCols(6);
    // Refers to the four grids above, which the calls fill and the checks read directly.
    const Aankomsttabellen t{poul, klokken, duiven, ringen};

    // The first flag is false for a basketing centre, the second true after a read-out. The clock
    // store is empty, hence 0 clocks.
    const Klokkenvanlid basket = qor::clocks::klokkenvanlid(t, klok, *m_duif, hok, "12340001", false, true);
    QVERIFY(basket.gevonden);
    QCOMPARE(basket.klokken, 0);
    QCOMPARE(klokken.rows(), 2);   // one empty row, current
    QCOMPARE(klokken.row(), 1);
    QCOMPARE(ringen.rows(), 1);    // a basketing centre shows no rings
    // The heading plus the member's two pigeons.
    QCOMPARE(duiven.rows(), 3);
    QCOMPARE(duiven.row(), 2);     // after a read-out: the last pigeon

    // With the first flag true the rings are shown as well: the heading and the one ring in the
    // loft list.
    const Klokkenvanlid reken = qor::clocks::klokkenvanlid(t, klok, *m_duif, hok, "12340001", true, false);
    QCOMPARE(reken.ringen, 1);
    QCOMPARE(ringen.rows(), 2);

    // A read-out of a member who is no participant leaves nothing read in hand.
    qor::globals().klokingelezen = 99;
    QVERIFY(!qor::clocks::klokkenvanlid(t, klok, *m_duif, hok, "55550001", true, true).gevonden);
    QCOMPARE(qor::globals().klokingelezen, 0);
}

QTEST_GUILESS_MAIN(TestRacestore)
#include "tst_racestore.moc"
