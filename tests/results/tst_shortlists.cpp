#include "platform/values.h"
#include "results/series.h"
#include "results/shortlists.h"
#include "results/workfiles.h"

#include "support_listoutput.h"

#include <QBuffer>
#include <QTest>

#include <cmath>

using namespace qor;
using namespace qor::uitslag;
namespace ps = qor::poolsysteem;
namespace wb = qor::werkbestanden;

namespace {

// Two centres (2034, 2035) and a third club without prizes (2036); member
// 20350009 won prizes but is no longer in the member store.
struct Race {
    Wedvluchtinvoer in;
    Keuzes k;
    Samenstelling s;
    Resultaat u;

    Race()
    {
        k.organisatie = QStringLiteral("ABC Samenspel");
        k.poolsysteem.prijzen1op = 2;
        k.poolsysteem.startpunten = 1000;
        k.poolsysteem.minpunten = 100;
        auto &r = k.poolsysteem;
        r.soortpoule[1] = qint16(ps::AlleenOpInleg);
        r.inlegbedrag[1] = 100;
        r.uitbetaling[1] = 100;
        r.soortafgang[1] = 1;
        r.reservering[1] = 1;
        r.bedragen[1][1] = Currency::fromDouble(2.5);
        const struct {
            const char *lid, *naam;
            int inleg;
            QList<double> snelheden;
        } leden[] = {{"20340001", "Jansen", 4, {21.5, 20.0, 18.0, 15.0}},
                     {"20340002", "Pieters", 2, {22.0}},
                     {"20350001", "Smit", 3, {20.5, 19.5, 16.0}},
                     {"20350009", "Weg", 2, {21.0, 17.0}},
                     {"20360001", "Bakker", 3, {14.0}}};
        int nr = 0;
        for (const auto &l : leden) {
            Poulestaat b;
            b.lid = QString::fromLatin1(l.lid);
            b.orglid = k.org3() + b.lid;
            b.orglok = b.orgver = k.org3() + b.lid.left(4);
            b.inleg = b.telling[1] = l.inleg;
            in.poulestaten.append(b);
            in.leden.insert(b.lid, Lid{QString(), QString::fromLatin1(l.naam), {}, {},
                                       QStringLiteral("Plaats ") + QString::fromLatin1(l.naam)});
            int get = 0;
            for (double v : l.snelheden) {
                Duif x;
                x.lid = b.lid;
                x.centrum = b.lid.left(4);
                x.get1 = ++get;
                x.snelheid = v;
                x.afstand = 200000;
                x.jaar = QStringLiteral("25");
                x.aluring = QString::number(3000000 + ++nr);
                x.sleutel = QStringLiteral("k%1").arg(nr, 4, 10, QLatin1Char('0'));
                x.zuivtijd = QDateTime(QDate(2026, 5, 2), QTime(8, 0)).addSecs(qint64(x.afstand / v));
                in.duiven.append(x);
            }
        }
        s = vluchtsamenstellen(in, k);
        u = uitslagberekenen(s, k, aantalPrijzen(s, k));
        // Gone from the member store since the result was computed.
        in.leden.remove(QStringLiteral("20350009"));
    }

    Lijstkop kop() const
    {
        Lijstkop l;
        l.organisatie = k.organisatie;
        l.uitslagnaam = QStringLiteral("A25-Quievrain");
        l.losdatum = QDateTime(QDate(2026, 5, 2), QTime(8, 0));
        l.aantalduiven = s.aantalduiven;
        return l;
    }
    Lijstbron bron() const
    {
        Lijstbron b;
        b.resultaat = &u;
        b.leden = &in.leden;
        for (const auto &[nr, naam, plaats] : {std::tuple{"2034", "De Snelle Duif", "Ergens"},
                                               std::tuple{"2035", "Altijd Thuis", "Nergens"},
                                               std::tuple{"2036", "Zonder Prijs", "Daar"}}) {
            b.verenigingen.insert(QString::fromLatin1(nr), Vereniging{QString::fromLatin1(nr), QString::fromLatin1(naam),
                                                                      QString::fromLatin1(plaats)});
            b.verenigingsvolgorde.append(QString::fromLatin1(nr));
        }
        return b;
    }
};

PrijzennRecord invoer(QChar code, const QString &lid, int nummer, qint64 prijs, double waarde, qint64 prijsa = 0)
{
    PrijzennRecord r;
    r.prijsk = code + lid + QStringLiteral("%1").arg(nummer, 4, 10, QLatin1Char('0'));
    r.prijsn = prijs;
    r.prijsa = prijsa;
    r.snelheid = waarde;
    r.lid = lid;
    return r;
}

} // namespace

class TestShortLists : public QObject {
    Q_OBJECT
private slots:
    // The four lists after the result of the fixture race, byte for byte.
    // The member missing from the store keeps his number and a blank name;
    // the winners and percentages, which show no number, name him by it. A
    // club whose members paid otherwise than due gets its line of (A - B).
    void listsAfterTheResult()
    {
        Race race;
        QCOMPARE(race.u.prijzen, qint64(7));
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        qortest::Telprinter pr;
        Lijstuitvoer uit(&buf, &pr, true);
        const Lijstbron bron = race.bron();
        verkorteKlassering(uit, race.kop(), bron);
        winnaars(uit, race.kop(), bron, 1);
        hoogstePercentage(uit, race.kop(), bron, true);
        verdeelstaat(uit, race.kop(), bron);
        qortest::vergelijkMetReferentie(buf.data(), QStringLiteral("lijsten-na-uitslag.txt"));
        const QStringList regels = qortest::lijstregels(buf.data());
        QVERIFY(regels.contains(QStringLiteral("20350009") + QString(26, QLatin1Char(' ')) + QStringLiteral("2    1 :    3")));
        QVERIFY(!regels.join(QLatin1Char(10)).contains(QStringLiteral("RECAPITULATIESTAAT.  2036")));
    }

    // A club whose members paid otherwise than they were due, or had earlier
    // prize money set off, gets lines that lead from UITKERING-BETAALD (the
    // prizes against the cash paid) to what the club owes: what they were
    // due under what they paid, and each figure of the last column adding
    // to the ones above it down to C - B, the settlement's figure.
    // Every figure below a club's line re-adds, with its printed sign, from
    // the printed figures its label names, and the last column adds down to
    // what the club's settlement says it owes (C - B).
    void distributionStatementAddsUp_data()
    {
        QTest::addColumn<qint64>("teveel");      // cash beyond what was due
        QTest::addColumn<qint64>("verrekend");   // earlier prize money set off
        QTest::addColumn<int>("regels");
        QTest::newRow("set-off") << qint64(0) << qint64(150) << 4;
        QTest::newRow("paid too much") << qint64(50) << qint64(0) << 3;
        QTest::newRow("both") << qint64(50) << qint64(150) << 5;
        QTest::newRow("short, with a set-off") << qint64(-30) << qint64(200) << 5;
    }
    void distributionStatementAddsUp()
    {
        QFETCH(qint64, teveel);
        QFETCH(qint64, verrekend);
        QFETCH(int, regels);
        Race race;
        Clubtotaal &c = race.u.clubtotalen.begin()->second;
        c.betaaldv = c.tebetalenv - verrekend + teveel;
        c.uitbetaaldv = verrekend;
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        Lijstuitvoer uit(&buf, nullptr, false);
        verdeelstaat(uit, race.kop(), race.bron());
        const QStringList r = qortest::lijstregels(buf.data());
        qsizetype i = 0;
        while (i < r.size() && !r.at(i).startsWith(c.club))
            ++i;
        QVERIFY(i + regels < r.size());
        const auto centen = [](const QString &t) { return qint64(std::llround(t.trimmed().toDouble() * 100)); };
        const auto label = [&r, i](int j) { return r.at(i + j).left(119).trimmed(); };
        // Short (stakes above prize money) or over as the printed stakes and
        // prize money have it.
        const qint64 inleg = centen(r.at(i).mid(56, 10)), uitkering = centen(r.at(i).mid(66, 11));
        QCOMPARE(centen(r.at(i).mid(87, 10)) - centen(r.at(i).mid(77, 10)), inleg - uitkering);
        // Cash stays cash; what was due and the set-off stand under it.
        const qint64 a = centen(r.at(i).mid(119, 14));
        QCOMPARE(a, c.betaaldv);
        QCOMPARE(label(1), QStringLiteral("TE BETALEN LEDEN (B):"));
        const qint64 b = centen(r.at(i + 1).mid(119, 14));
        QCOMPARE(b, c.tebetalenv);
        qint64 u = 0;
        qint64 som = centen(r.at(i).mid(133));
        QCOMPARE(som, uitkering - a);   // blank when zero
        for (int j = 2; j < regels; ++j) {
            if (label(j) == QStringLiteral("Uitbetaald vorige wedvlucht:")) {
                u = centen(r.at(i + j).mid(119, 14));
                continue;
            }
            const qint64 x = centen(r.at(i + j).mid(133));
            som += x;
            if (label(j).startsWith(QStringLiteral("REEDS BETAALD + UITBETAALD VORIGE WEDVLUCHT - TE BETALEN LEDEN:")))
                QCOMPARE(x, a + u - b);
            else if (label(j).startsWith(QStringLiteral("AF: UITBETAALD VORIGE WEDVLUCHT")))
                QCOMPARE(x, -u);
            else
                QFAIL(qPrintable(r.at(i + j)));
        }
        QCOMPARE(u, verrekend);
        QCOMPARE(label(regels), QStringLiteral("UITKERING - TE BETALEN (C - B):"));
        const qint64 laatste = centen(r.at(i + regels).mid(133));
        QCOMPARE(laatste, uitkering - b);
        QCOMPARE(laatste, som);
        QCOMPARE(som, c.winstver - c.tebetalenv);
        QVERIFY(r.value(i + regels + 1).trimmed().isEmpty() || !r.value(i + regels + 1).startsWith(QString(7, u' ')));
    }

    // At a calculation station whose club store lacks a centre of the race
    // the centre is listed under its number (without a name), in number
    // order among the clubs of the store, and named to the caller.
    void centreMissingFromTheClubStore()
    {
        Race race;
        Lijstbron bron = race.bron();
        bron.verenigingen.remove(QStringLiteral("2034"));
        bron.verenigingsvolgorde.removeAll(QStringLiteral("2034"));
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        Lijstuitvoer uit(&buf, nullptr, false);
        const VerkorteKlasseringUitkomst u = verkorteKlassering(uit, race.kop(), bron);
        QCOMPARE(u.centra, 2);
        QCOMPARE(u.ontbrekend, QStringList{QStringLiteral("2034")});
        const QString tekst = QString::fromLatin1(buf.data());
        const qsizetype blok2034 = tekst.indexOf(QStringLiteral("RECAPITULATIESTAAT.  2034: ,  "));
        QVERIFY2(blok2034 >= 0, qPrintable(tekst));
        QVERIFY(blok2034 < tekst.indexOf(QStringLiteral("RECAPITULATIESTAAT.  2035: Altijd Thuis")));
        QVERIFY(tekst.indexOf(QStringLiteral("20340002"), blok2034) > blok2034);

        // Without a club store at all both centres are listed.
        Lijstbron leeg = race.bron();
        leeg.verenigingen.clear();
        leeg.verenigingsvolgorde.clear();
        QBuffer buf2;
        buf2.open(QIODevice::WriteOnly);
        Lijstuitvoer uit2(&buf2, nullptr, false);
        QCOMPARE(verkorteKlassering(uit2, race.kop(), leeg).ontbrekend,
                 (QStringList{QStringLiteral("2034"), QStringLiteral("2035")}));
        QVERIFY(buf2.size() > 0);
    }

    // A member with more than 17 prizes goes on in lines of 42 blanks; a
    // multiple of 17 ends with an empty continuation line.
    void shortClassificationLongLines_data()
    {
        QTest::addColumn<int>("prijzen");
        QTest::addColumn<int>("regels");
        QTest::newRow("17") << 17 << 2;
        QTest::newRow("18") << 18 << 2;
        QTest::newRow("34") << 34 << 3;
    }
    void shortClassificationLongLines()
    {
        QFETCH(int, prijzen);
        QFETCH(int, regels);
        Resultaat u;
        for (int p = 1; p <= prijzen; ++p) {
            PrijzennRecord r;
            r.prijsk = wb::prijssleutel("2034", "20340001", p);
            r.prijsn = p;
            r.aantald = 40;
            r.lid = "20340001";
            r.lok = "2034";
            u.prijzenn.append(r);
        }
        Lijstbron bron;
        bron.resultaat = &u;
        bron.verenigingen.insert("2034", {"2034", "Club", "Plaats"});
        bron.verenigingsvolgorde = {"2034"};
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        Lijstuitvoer uit(&buf, nullptr, false);
        verkorteKlassering(uit, Lijstkop(), bron);
        const QStringList l = qortest::lijstregels(buf.data());
        int eerste = -1;
        for (int i = 0; i < l.size() && eerste < 0; ++i)
            if (l.at(i).startsWith(QLatin1String("20340001 ")))
                eerste = i;
        QVERIFY(eerste > 0);
        QCOMPARE(l.at(eerste).size(), 10 + 20 + 5 + 5 + 2 + 5 * std::min(prijzen, 17));
        QCOMPARE(l.at(eerste + regels), QString(128, QLatin1Char('*')));
        QVERIFY(l.at(eerste + 1).startsWith(QString(42, QLatin1Char(' '))));
    }

    // Series, free-prize and sensation groups.
    void groups_data()
    {
        QTest::addColumn<int>("grootte");
        QTest::addColumn<bool>("vast");
        QTest::addColumn<QList<int>>("nummers");
        QTest::addColumn<QStringList>("verwacht");   // per group: position:number ...
        QTest::newRow("designated 2: 1,2,4") << 2 << true << QList<int>{1, 2, 4}
                                             << QStringList{"1:1 2:2", "2:4"};
        QTest::newRow("undesignated 3: five") << 3 << true << QList<int>{1, 2, 3, 4, 5}
                                              << QStringList{"1:1 2:2 3:3", "1:4 2:5"};
        QTest::newRow("pairs 1,2") << 2 << false << QList<int>{1, 2} << QStringList{"1:1 2:2"};
        QTest::newRow("pairs 1,3") << 2 << false << QList<int>{1, 3} << QStringList{"1:1", "1:3"};
        QTest::newRow("pair 2 only") << 2 << false << QList<int>{2} << QStringList{"2:2"};
    }
    void groups()
    {
        QFETCH(int, grootte);
        QFETCH(bool, vast);
        QFETCH(QList<int>, nummers);
        QFETCH(QStringList, verwacht);
        QList<PrijzennRecord> l;
        for (int n : nummers)
            l << invoer('A', "20340001", n, n, 10.0 + n);
        l << invoer('B', "20340001", 1, 1, 1.0);   // another pool
        QStringList uit;
        for (const Serie &s : groepen(l, 'A', grootte, vast)) {
            QStringList d;
            double som = 0;
            for (int p = 1; p <= 4; ++p)
                if (s.prijs[p] > 0) {
                    d << QStringLiteral("%1:%2").arg(p).arg(s.nummer[p]);
                    som += s.waarde[p];
                }
            QCOMPARE(s.som, som);
            uit << d.join(' ');
        }
        QCOMPARE(uit, verwacht);
    }

    // A series pool pays the best series first until its pot is spent: the
    // payments add up to the pot, each is booked on the prize record of the
    // series' first pigeon, and series that get nothing are not listed.
    void seriesPayFromThePot()
    {
        Resultaat u;
        for (int p = 1; p <= 8; ++p) {
            Prijsduif d;
            d.p = p;
            d.record.Serie = p == 1 ? 1.5 : 0;
            u.prijsduiven << d;
        }
        u.prijzenn << invoer('A', "20340001", 1, 1, 20.0) << invoer('A', "20340001", 2, 5, 18.0)
                   << invoer('A', "20340002", 2, 2, 19.5) << invoer('A', "20350001", 1, 3, 19.0)
                   << invoer('A', "20350001", 2, 4, 18.5) << invoer('A', "20360001", 1, 6, 17.0)
                   << invoer('A', "20360001", 2, 7, 16.0);
        uitbetaling::Poulstand &st = u.poules[11];
        st.soort = ps::Aangewezen2;
        st.procent = 100;
        st.potStart = 1000;
        st.pot = 0;                 // what the prize loop left
        st.stap[1] = 400;
        st.aantalStappen = 1;
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        Lijstuitvoer uit(&buf, nullptr, false);
        Race race;
        const qint64 betaald = QXSERIE(uit, race.kop(), race.bron(), u, 11, "Serie A", 2);
        QCOMPARE(betaald, qint64(1000));
        QCOMPARE(st.pot, qint64(0));
        double geboekt = 0;
        for (const Prijsduif &d : u.prijsduiven)
            geboekt += d.record.Serie;
        QCOMPARE(qRound64(geboekt * 100), qint64(150 + 1000));
        // Sums: 20340001 38.0, 20350001 37.5, 20360001 33.0, 20340002 19.5.
        QCOMPARE(u.prijsduiven.at(0).record.Serie, 5.5);    // 1.50 + 4.00
        QCOMPARE(u.prijsduiven.at(2).record.Serie, 4.0);
        QCOMPARE(u.prijsduiven.at(5).record.Serie, 2.0);    // the rest
        QCOMPARE(u.prijsduiven.at(1).record.Serie, 0.0);    // pigeon 2 alone got nothing
        // The clubs' winnings hold the series money too: the distribution
        // statement shows what the club settlements pay.
        QCOMPARE(u.clubtotalen["2034"].winstver, qint64(400));
        QCOMPARE(u.clubtotalen["2035"].winstver, qint64(400));
        QCOMPARE(u.clubtotalen["2036"].winstver, qint64(200));
        const QStringList l = qortest::lijstregels(buf.data());
        QCOMPARE(std::count_if(l.begin(), l.end(), [](const QString &r) { return r.contains(QRegularExpression("^    [1-9] ")); }), 3);
        qortest::vergelijkMetReferentie(buf.data(), QStringLiteral("serie-a.txt"));
    }

    // Free prizes go to the best pairs, one per member, in the order of the
    // prize list; more prizes than members leaves the rest ungiven. The
    // sensation list ranks pairs by their points.
    void freeAndSensationPrizes()
    {
        Resultaat u;
        u.prijzenn << invoer('@', "20340001", 1, 1, 20.0) << invoer('@', "20340001", 2, 4, 18.0)
                   << invoer('@', "20340001", 3, 2, 19.8) << invoer('@', "20350001", 1, 3, 19.0)
                   << invoer('@', "20350001", 2, 5, 17.0) << invoer('@', "20360001", 2, 6, 16.0)
                   << invoer('@', "20370001", 1, 7, 30.0, 1);   // not a candidate
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        Lijstuitvoer uit(&buf, nullptr, false);
        Race race;
        const QStringList winnaars =
            GRATIS(uit, race.kop(), race.bron(), u, {"Voerbak", "Klok", "Mand", "Ring"}, 1);
        // 20340001's pairs sum 38.0 (1,2) and 19.8 (3); 20350001 36.0; 20360001 16.0.
        QCOMPARE(winnaars, (QStringList{"20340001", "20350001", "20360001"}));

        u.prijzenn << invoer('C', "20340001", 1, 1, 1000) << invoer('C', "20340001", 2, 4, 700)
                   << invoer('C', "20350001", 2, 3, 900) << invoer('C', "20350001", 3, 5, 600);
        Sensatie(uit, race.kop(), race.bron(), u, 'C', 1);
        qortest::vergelijkMetReferentie(buf.data(), QStringLiteral("gratis-sensatie.txt"));
    }
};

QTEST_GUILESS_MAIN(TestShortLists)
#include "tst_shortlists.moc"
