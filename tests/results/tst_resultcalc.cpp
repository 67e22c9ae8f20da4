#include "results/ranking.h"
#include "results/workfiles.h"

#include <QTest>

#include <algorithm>
#include <numeric>

using namespace qor::uitslag;
namespace ps = qor::poolsysteem;

namespace {

// A small race built in memory: members "2034000n" of club 2034 and
// "2035000n" of club 2035, one pool sheet each, pigeons with speeds in m/s.
struct Race {
    Wedvluchtinvoer in;
    Keuzes k;

    Race()
    {
        k.organisatie = QStringLiteral("ABCD");
        k.poolsysteem.prijzen1op = 3;
        k.poolsysteem.startpunten = 1000;
    }
    // A sheet of `inleg` pigeons; pool counts by pool number.
    Poulestaat &blad(const QString &lid, qint64 inleg, QList<std::pair<int, qint64>> poules = {},
                     const QString &zone = QString())
    {
        Poulestaat b;
        b.lid = lid;
        b.orglid = k.org3() + lid;
        b.orglok = k.org3() + lid.left(4);
        b.orgver = k.org3() + lid.left(4);
        b.zone = zone;
        b.inleg = b.telling[1] = inleg;
        for (const auto &[p, n] : poules)
            b.telling[p] = n;
        in.poulestaten.append(b);
        in.leden.insert(lid, Lid{QString(), QStringLiteral("Naam ") + lid, {}, {}, {}});
        return in.poulestaten.last();
    }
    Duif &duif(const QString &lid, int get, double snelheid, const QString &ring = QString(), int vak = 0,
               const QString &zone = QString())
    {
        Duif d;
        d.lid = lid;
        d.get1 = get;
        d.snelheid = snelheid;
        d.afstand = 100000;
        d.centrum = lid.left(4);
        d.jaar = QStringLiteral("24");
        d.aluring = ring.isEmpty() ? QString::number(1000 + in.duiven.size()) : ring;
        d.sleutel = QStringLiteral("k%1").arg(in.duiven.size(), 4, 10, QLatin1Char('0'));
        d.vak = vak;
        d.zone = zone;
        in.duiven.append(d);
        return in.duiven.last();
    }
    void poule(int p, int soort, qint32 inlegCenten, std::initializer_list<double> afgangEuro = {}, int procent = 100,
               int reservering = 1)
    {
        auto &r = k.poolsysteem;
        r.soortpoule[p] = qint16(soort);
        r.inlegbedrag[p] = inlegCenten;
        r.uitbetaling[p] = qint16(procent);
        r.soortafgang[p] = 1;
        r.reservering[p] = qint16(reservering);
        int n = 0;
        for (double a : afgangEuro)
            r.bedragen[p][++n] = qor::Currency::fromDouble(a);
    }
    Samenstelling samen() const { return vluchtsamenstellen(in, k); }
    Resultaat uitslag() const
    {
        const Samenstelling s = samen();
        return uitslagberekenen(s, k, aantalPrijzen(s, k));
    }
};

QList<float> puntenC(const Resultaat &u)
{
    QList<float> out;
    for (const Prijsduif &d : u.prijsduiven)
        out << d.record.PuntenC;
    return out;
}

} // namespace

class TestResultCalc : public QObject {
    Q_OBJECT
private slots:
    // Which sheets count for the club or zone box.
    void filter_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<qint64>("deelnemers");
        QTest::newRow("whole organisation") << "0000" << qint64(3);
        QTest::newRow("a single 0 is the whole organisation too") << "0" << qint64(3);
        QTest::newRow("club") << "2034" << qint64(2);
        QTest::newRow("zone letter any case") << "n" << qint64(1);
        QTest::newRow("one with a leading zero") << "01" << qint64(0);
    }
    void filter()
    {
        QFETCH(QString, tekst);
        QFETCH(qint64, deelnemers);
        Race r;
        r.blad("20340001", 2, {}, "N");
        r.blad("20340002", 3);
        r.blad("20350001", 4, {}, "Z");
        r.k.filter = tekst;
        QCOMPARE(r.samen().deelnmr, deelnemers);
    }

    void sheetsAndPigeons()
    {
        Race r;
        r.poule(2, ps::Aangewezen2, 100);
        r.poule(3, ps::InlegAlleDuiven, 50);
        r.blad("20340001", 5, {{2, 2}, {3, 1}});
        for (int g = 1; g <= 5; ++g)
            r.duif("20340001", g, 20.0 - g);
        r.duif("20340001", 0, 25.0);           // clocked, not designated: taken, no pools
        r.duif("20340001", 6, 0.0);            // not clocked: never taken
        r.blad("20350001", 2);
        r.duif("20350001", 1, 0.0);            // a sheet whose pigeons are all unclocked still counts
        r.k.bovenste = 3;                      // only the top 3 of each sheet
        const Samenstelling s = r.samen();
        QCOMPARE(s.aantalduiven, qint64(3 + 2));
        QCOMPARE(s.deelnmr, qint64(2));
        QCOMPARE(s.poulaantal[1], qint64(5));
        QCOMPARE(s.duiven.size(), 4);          // Get(1) 1..3 and the undesignated one
        QHash<int, QString> gezet;
        for (const TempPrijs &t : s.duiven) {
            QCOMPARE(t.ad, qint64(3));
            gezet.insert(t.get, t.poulgezet);
        }
        QCOMPARE(gezet.value(0), QString());
        // The designated series of 2 entered twice covers 1..4; "all pigeons" covers every entered one.
        QCOMPARE(gezet.value(1), QStringLiteral("012"));
        QCOMPARE(gezet.value(3), QStringLiteral("012"));
        QCOMPARE(s.poules[3].potStart, qint64(50));
        QCOMPARE(s.poules[2].pot, qint64(0));  // designated series are paid after the loop
        QCOMPARE(s.clubtotalen.at("2034").gepouldv, qint64(2 * 100 + 50));
    }

    // A pigeon timed under the minimum-speed rule (a negative stored speed,
    // its own speed in Rvitess) ranks after every pigeon timed as usual,
    // however fast, and wins a prize that remains with its own speed; one
    // with a negative speed and no speed of its own is not ranked.
    void minimumSpeedRuleRanksLast()
    {
        Race r;
        r.k.poolsysteem.prijzen1op = 1;
        r.blad("20340001", 4);
        r.duif("20340001", 1, 12.0, "1001");
        r.duif("20340001", 2, -50000.0, "1002").rvitess = 13.0;   // a shorter corrected time
        r.duif("20340001", 3, -60000.0, "1003").rvitess = 13.2;
        r.duif("20340001", 4, -40000.0, "1004");                  // no speed of its own
        const Resultaat u = r.uitslag();
        QList<qint32> ringen;
        QList<double> snelheden;
        for (const Prijsduif &d : u.prijsduiven) {
            ringen << d.record.Ring;
            snelheden << d.record.Snelheid;
        }
        QCOMPARE(ringen, (QList<qint32>{1001, 1002, 1003}));
        QCOMPARE(snelheden, (QList<double>{12.0, 13.0, 13.2}));
    }

    // A large race has its work records made in parts side by side: each
    // record is its own pigeon's, in the order the sheets and pigeons were
    // taken, the ranking is that of one stable sort (many equal speeds,
    // ordered by compartment and ring), and the prizes are those of the
    // ranking.
    void aLargeRaceIsAssembledInOrder()
    {
        Race r;
        r.poule(2, ps::StandaardPoule, 100);
        r.poule(3, ps::Aangewezen2, 100);
        constexpr int Leden = 901, PerLid = 15;   // 13,515 pigeons: several parts of uneven size
        QStringList leden;
        for (int l = 0; l < Leden; ++l)
            leden << QStringLiteral("2%1%2").arg(34 + l % 3, 3, 10, QLatin1Char('0')).arg(l, 4, 10, QLatin1Char('0'));
        leden.sort();   // the sheets in their walk order
        for (int l = 0; l < Leden; ++l) {
            r.blad(leden.at(l), PerLid, {{2, 1 + l % 3}, {3, l % 2}}, QString(QChar(u'A' + l % 4)));
            for (int g = 1; g <= PerLid; ++g)
                r.duif(leden.at(l), g, 10.0 + double((l * 7919 + g * 104729) % 211) / 10.0,
                       QString::number(90000 - (l * 7 + g * 13) % 997), (l + g) % 3);
        }
        const Samenstelling s = r.samen();
        QCOMPARE(s.duiven.size(), Leden * PerLid);
        for (int i = 0; i < s.duiven.size(); ++i) {
            const TempPrijs &t = s.duiven.at(i);
            const int l = i / PerLid, g = i % PerLid + 1;
            const Duif &d = r.in.duiven.at(i);
            QCOMPARE(t.sleutel, d.sleutel);
            QCOMPARE(t.npolid, leden.at(l));
            QCOMPARE(t.naam, QStringLiteral("Naam ") + leden.at(l));
            QCOMPARE(t.ver, leden.at(l).left(4));
            QCOMPARE(t.get, g);
            QCOMPARE(t.snelheid, d.snelheid);
            QCOMPARE(t.aluring, QStringLiteral("24 ") + d.aluring);
            QCOMPARE(t.vak, d.vak);
            QCOMPARE(t.afd, QStringLiteral("ABC"));
            QCOMPARE(t.ad, qint64(PerLid));
            // Stake, the standard pool up to its count, the series of 2 up to twice its count.
            QString poules = QStringLiteral("0");
            if (g <= 1 + l % 3)
                poules += QLatin1Char('1');
            if (g <= 2 * (l % 2))
                poules += QLatin1Char('2');
            QCOMPARE(t.poulgezet, poules);
        }
        QList<int> eenSortering(s.duiven.size());
        std::iota(eenSortering.begin(), eenSortering.end(), 0);
        std::stable_sort(eenSortering.begin(), eenSortering.end(),
                         [&s](int a, int b) { return sneller(s.duiven.at(a), s.duiven.at(b)); });
        QCOMPARE(s.rangorde, eenSortering);
        const Resultaat u = uitslagberekenen(s, r.k, aantalPrijzen(s, r.k));
        QCOMPARE(u.prijsduiven.size(), (Leden * PerLid + 2) / 3);
        for (int p = 0; p < u.prijsduiven.size(); ++p) {
            const TempPrijs &t = s.duiven.at(u.prijsduiven.at(p).duif);
            QCOMPARE(u.prijsduiven.at(p).record.Lliefh, t.npolid);
            QCOMPARE(u.prijsduiven.at(p).record.Snelheid, t.snelheid);
        }
    }

    // Equal speeds: compartment first, then ring as year and number.
    void tiesAreOrderedByCompartmentThenRing()
    {
        Race r;
        r.k.poolsysteem.prijzen1op = 1;
        r.blad("20340001", 4);
        r.duif("20340001", 1, 20.0, "900", 2);
        r.duif("20340001", 2, 20.0, "1000", 1);
        r.duif("20340001", 3, 20.0, "999", 1);
        r.duif("20340001", 4, 21.0, "5000", 9);
        const Samenstelling s = r.samen();
        QStringList ringen;
        for (int i : s.rangorde)
            ringen << s.duiven.at(i).aluring;
        QCOMPARE(ringen, (QStringList{"24 5000", "24 999", "24 1000", "24 900"}));
    }

    void numberOfPrizes_data()
    {
        QTest::addColumn<int>("ratio");
        QTest::addColumn<int>("geklokt");
        QTest::addColumn<qint64>("prijzen");
        QTest::newRow("160 by 4, 35 clocked") << 4 << 35 << qint64(35);
        QTest::newRow("160 by 4, all clocked") << 4 << 160 << qint64(40);
        QTest::newRow("ratio 0") << 0 << 160 << qint64(0);
        QTest::newRow("ratio 3 rounds up") << 3 << 160 << qint64(54);
    }
    void numberOfPrizes()
    {
        QFETCH(int, ratio);
        QFETCH(int, geklokt);
        QFETCH(qint64, prijzen);
        Race r;
        r.k.poolsysteem.prijzen1op = qint16(ratio);
        for (int l = 0; l < 40; ++l) {
            const QString lid = QStringLiteral("2034%1").arg(l, 4, 10, QLatin1Char('0'));
            r.blad(lid, 4);
            for (int g = 1; g <= 4; ++g)
                r.duif(lid, g, l * 4 + g < geklokt + 1 ? 10.0 + l + g / 10.0 : 0.0);
        }
        QCOMPARE(aantalPrijzen(r.samen(), r.k), prijzen);
        QCOMPARE(r.uitslag().prijsduiven.size(), prijzen);
    }

    void points_data()
    {
        QTest::addColumn<double>("M");
        QTest::addColumn<double>("m");
        QTest::addColumn<int>("regel");
        QTest::addColumn<QList<float>>("punten");
        QTest::newRow("interpolation") << 1000.0 << 0.0 << 0 << QList<float>{1000, 750, 500, 250};
        QTest::newRow("down to the minimum") << 1000.0 << 100.0 << 0 << QList<float>{1000, 700, 400, 100};
        QTest::newRow("step 5") << 1005.0 << 0.0 << 0 << QList<float>{1000, 995, 990, 985};
        QTest::newRow("no maximum") << 0.0 << 0.0 << 0 << QList<float>{1000, 999.99f, 999.97f, 999.94f};
        // 24 m/s = 1440 m/min; each next pigeon 50 m/min slower.
        QTest::newRow("speed difference") << 1000.0 << 0.0 << 22 << QList<float>{1000, 950, 900, 850};
        QTest::newRow("never below 0") << 100.0 << 0.0 << 22 << QList<float>{100, 50, 0, 0};
    }
    void points()
    {
        QFETCH(double, M);
        QFETCH(double, m);
        QFETCH(int, regel);
        QFETCH(QList<float>, punten);
        Race r;
        r.k.poolsysteem.prijzen1op = 1;
        r.k.poolsysteem.startpunten = M;
        r.k.poolsysteem.minpunten = m;
        r.k.puntenregel = regel;
        r.blad("20340001", 4);
        for (int g = 0; g < 4; ++g)
            r.duif("20340001", g + 1, (1440.0 - 50.0 * g) / 60.0);
        const QList<float> uit = puntenC(r.uitslag());
        QCOMPARE(uit.size(), punten.size());
        for (int i = 0; i < uit.size(); ++i)
            QVERIFY2(qAbs(uit[i] - punten[i]) < 0.001f, qPrintable(QString::number(uit[i])));
    }

    // A club with 5 pigeons entered at ratio 3 has 2 club prizes: its third
    // prize pigeon keeps club number 3 but no points; the zone loses its number.
    void groupsBeyondTheirPrizes()
    {
        Race r;
        r.k.poolsysteem.prijzen1op = 3;
        r.blad("20340001", 5, {}, "A");
        for (int g = 1; g <= 5; ++g)
            r.duif("20340001", g, 30.0 - g, {}, 0, "A");
        r.blad("20350001", 10, {}, "B");
        for (int g = 1; g <= 10; ++g)
            r.duif("20350001", g, 10.0 - g / 10.0, {}, 0, "B");
        const Resultaat u = r.uitslag();
        QCOMPARE(u.prijzen, qint64(5));
        const qor::PrRecord derde = u.prijsduiven.at(2).record;
        QCOMPARE(derde.PrijsV, qint16(3));
        QCOMPARE(derde.PuntenV, 0.0f);
        QCOMPARE(derde.PrijsZ, qint16(0));
        QCOMPARE(derde.AantalV, qint16(5));
        QCOMPARE(u.prijsduiven.at(1).record.PuntenV, 500.0f);
        QCOMPARE(u.prijsduiven.at(1).record.PuntenZ, 0.0f);   // Pg = 2: M - 1 x M / (2 - 1)
        QCOMPARE(u.prijsduiven.at(0).record.Nogeklokt, qint16(1));
        QCOMPARE(u.prijsduiven.at(2).record.Nogeklokt, qint16(3));
        QCOMPARE(u.prijsduiven.at(0).record.DeelnC, qint16(2));
        QCOMPARE(u.eerstever.size(), 1);
    }

    // Pool kinds in the prize loop: a couple pays every second prize pigeon of
    // the member, a fanciers' bet only the first, kind 20 only designation 1.
    void poolKinds()
    {
        Race r;
        r.k.poolsysteem.prijzen1op = 1;
        r.poule(1, ps::AlleenOpInleg, 0);
        r.poule(2, ps::Koppel, 1000, {5.0});
        r.poule(3, ps::Liefhebberswed, 1000, {4.0});
        r.poule(4, ps::EersteGetekende, 1000, {3.0});
        r.poule(5, ps::StandaardPoule, 1000, {2.0});
        r.blad("20340001", 3, {{2, 3}, {3, 1}, {4, 1}, {5, 3}});
        for (int g = 1; g <= 3; ++g)
            r.duif("20340001", g, 30.0 - g);
        const Resultaat u = r.uitslag();
        QCOMPARE(u.prijsduiven.size(), 3);
        QCOMPARE(u.prijsduiven.at(0).bedrag, qint64(400 + 300 + 200));
        QCOMPARE(u.prijsduiven.at(1).bedrag, qint64(500 + 200));
        QCOMPARE(u.prijsduiven.at(2).bedrag, qint64(200));
        QCOMPARE(u.poulkolommen, QStringLiteral("01234"));
        QCOMPARE(u.prijsduiven.at(1).merken, QStringLiteral("01  4"));
        for (int p = 1; p <= qor::AantalPoules; ++p)
            QVERIFY(u.poules[p].uitbetaald + u.poules[p].gereserveerd <= u.poules[p].potStart);
        QCOMPARE(u.prijsduiven.at(0).record.Bedrag, 9.0);
    }

    void goldRingsAndSponsor()
    {
        Race r;
        r.k.poolsysteem.prijzen1op = 1;
        r.poule(11, ps::GoudenRingen, 0);
        r.poule(12, ps::SponsorStandaard, 0, {6.0});
        r.k.sponsor[12] = 1000;
        qor::uitbetaling::Ring van, tot;
        qor::uitbetaling::leesRing("24-100", van);
        qor::uitbetaling::leesRing("24-200", tot);
        r.k.goudenReeksen = {{van, tot}};
        r.k.goudenPrijzen = {{1, 2500}};
        r.blad("20340001", 3, {{12, 3}});
        r.duif("20340001", 1, 30.0, "500");
        r.duif("20340001", 2, 29.0, "150");
        r.duif("20340001", 3, 28.0, "160");
        const Resultaat u = r.uitslag();
        QCOMPARE(u.poulkolommen, QStringLiteral("0AB"));
        QCOMPARE(u.prijsduiven.at(0).bedrag, qint64(600));
        QCOMPARE(u.prijsduiven.at(1).bedrag, qint64(400 + 2500));   // the sponsor's rest and the gold ring
        QCOMPARE(u.prijsduiven.at(1).merken, QStringLiteral(" **"));
        QCOMPARE(u.prijsduiven.at(2).bedrag, qint64(0));
    }

    // Ladies League: only pigeons marked for a named lady rank, under her
    // name, and the prizes stop at the named pigeons.
    void ladiesLeague()
    {
        Race r;
        r.k.organisatie = QStringLiteral("LADIES A12");
        r.k.poolsysteem.prijzen1op = 1;
        r.blad("20340001", 3);
        Duif &a = r.duif("20340001", 1, 30.0, "11");
        a.getLL = 1;
        Duif &b = r.duif("20340001", 2, 29.0, "12");
        b.getLL = 0;
        Duif &c = r.duif("20340001", 3, 28.0, "13");
        c.getLL = 2;
        r.in.hokringen.insert(hokringVan(r.in.duiven[0]), Hokring{false, "Anna de Vries"});
        r.in.hokringen.insert(hokringVan(r.in.duiven[1]), Hokring{false, "Anna de Vries"});
        // Two teams whose names agree in their first characters stay two teams.
        r.in.hokringen.insert(hokringVan(r.in.duiven[2]), Hokring{false, "Anna de Vries B"});
        const Samenstelling s = r.samen();
        QCOMPARE(s.somladies, qint64(2));
        QCOMPARE(s.duiven.size(), 2);
        QCOMPARE(s.duiven.at(0).naam, QStringLiteral("Anna de Vries"));
        QCOMPARE(s.duiven.at(0).rangnaam, QStringLiteral("Anna de Vries"));
        QCOMPARE(s.duiven.at(1).get, 2);
        QCOMPARE(aantalPrijzen(s, r.k), qint64(2));
        const Resultaat u = uitslagberekenen(s, r.k, 2);
        QCOMPARE(u.prijzenlid.value(QStringLiteral("Anna de Vries")), qint64(1));
        QCOMPARE(u.prijzenlid.value(QStringLiteral("Anna de Vries B")), qint64(1));
    }

    // A member's prize count follows the prizes really given: at 1:1 the
    // user's answer, not the ratio's number.
    void prizeCountUsesTheFinalNumber()
    {
        Race r;
        r.k.poolsysteem.prijzen1op = 1;
        r.blad("20340001", 3);
        r.blad("20350001", 1);
        r.duif("20340001", 1, 30.0);
        r.duif("20350001", 1, 29.0);
        r.duif("20340001", 2, 28.0);
        r.duif("20340001", 3, 27.0);
        const Samenstelling s = r.samen();
        QCOMPARE(aantalPrijzen(s, r.k), qint64(4));
        const Resultaat u = uitslagberekenen(s, r.k, 3);
        QCOMPARE(u.prijzenlid.value(QStringLiteral("20340001")), qint64(2));
        QCOMPARE(u.prijzenlid.value(QStringLiteral("20350001")), qint64(1));
    }

    // Percentage steps count as they are paid, in whole cents: a step that
    // rounds to nothing is no step, and the last real step pays on.
    void percentageStepRoundingToNothing()
    {
        Race r;
        r.k.poolsysteem.prijzen1op = 1;
        r.poule(2, ps::StandaardPoule, 10, {0.10, 0.05, 0.001});
        r.k.poolsysteem.soortafgang[2] = 2;
        r.blad("20340001", 4, {{2, 4}});
        for (int g = 1; g <= 4; ++g)
            r.duif("20340001", g, 30.0 - g);
        const Samenstelling s = r.samen();
        QCOMPARE(s.poules[2].potStart, qint64(40));
        QCOMPARE(s.poules[2].aantalStappen, 2);
        const Resultaat u = uitslagberekenen(s, r.k, 4);
        QList<qint64> bedragen;
        for (const Prijsduif &d : u.prijsduiven)
            bedragen << d.bedrag;
        QCOMPARE(bedragen, (QList<qint64>{4, 2, 2, 2}));
    }

    void ageClasses_data()
    {
        QTest::addColumn<int>("indeling");
        QTest::addColumn<QString>("jaar");
        QTest::addColumn<bool>("korf");
        QTest::addColumn<QString>("klasse");
        QTest::newRow("young, this year") << int(Leeftijdsindeling::Jongen) << "26" << false << "J";
        QTest::newRow("young, older") << int(Leeftijdsindeling::Jongen) << "25" << false << "O";
        QTest::newRow("yearling") << int(Leeftijdsindeling::Jaarlingen) << "25" << false << "J";
        QTest::newRow("late young flown before") << int(Leeftijdsindeling::LateJongen) << "26" << true << "O";
        QTest::newRow("late young") << int(Leeftijdsindeling::LateJongen) << "2026" << false << "L";
        QTest::newRow("late young older") << int(Leeftijdsindeling::LateJongen) << "24" << false << "O";
    }
    void ageClasses()
    {
        QFETCH(int, indeling);
        QFETCH(QString, jaar);
        QFETCH(bool, korf);
        QFETCH(QString, klasse);
        Duif d;
        d.jaar = jaar;
        const Hokring ring{korf, {}};
        // The class follows the year of the release (2026), whatever year it is now.
        QCOMPARE(leeftijdsklasse(Leeftijdsindeling(indeling), d, &ring, 26), klasse);
    }

    // With a class chosen the level counts and ranks only the pigeons and
    // members of it; a member takes part in every class he has a pigeon in.
    void chosenAgeClassCounts()
    {
        Race r;
        r.k.leeftijd = Leeftijdsindeling::Jongen;
        r.k.uitslagkeuze = 2;
        r.blad("20340001", 3);
        r.duif("20340001", 1, 20.0, {}, 0, "J");
        r.duif("20340001", 2, 19.0, {}, 0, "O");
        r.duif("20340001", 3, 18.0, {}, 0, "J");
        r.blad("20350001", 2);
        r.duif("20350001", 1, 17.0, {}, 0, "O");
        const Samenstelling s = r.samen();
        QCOMPARE(s.aantalduiven, qint64(2));
        QCOMPARE(s.deelnmr, qint64(1));
        const int J = qor::werkbestanden::zoneindex("J"), O = qor::werkbestanden::zoneindex("O");
        QCOMPARE(s.zones.at(J).ingezet, qint64(2));
        QCOMPARE(s.zones.at(J).deelnemers, qint64(1));
        QCOMPARE(s.zones.at(O).deelnemers, qint64(2));
        auto klassen = [](const Samenstelling &x) {
            QStringList z;
            for (int i : x.rangorde)
                z << x.duiven.at(i).zone;
            return z;
        };
        QCOMPARE(klassen(s), (QStringList{"J", "J"}));
        r.k.uitslagkeuze = 3;
        QCOMPARE(klassen(r.samen()), (QStringList{"O", "O"}));
        r.k.uitslagkeuze = 1;
        QCOMPARE(klassen(r.samen()).size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestResultCalc)
#include "tst_resultcalc.moc"
