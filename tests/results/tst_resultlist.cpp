#include "exchange/udpline.h"
#include "platform/grid.h"
#include "results/nonprize.h"
#include "results/resultlist.h"
#include "results/udpresult.h"
#include "results/workfiles.h"

#include "support_listoutput.h"
#include "testsupport.h"

#include <QBuffer>
#include <QTest>

using namespace qor;
using namespace qor::uitslag;
namespace ps = qor::poolsysteem;

namespace {

// A fixture race: 3 clubs, 6 members, 16 pigeons entered, 12 clocked; one
// prize per 4 pigeons, points 1000 down to 100, a stake pool paying out.
struct Race {
    Wedvluchtinvoer in;
    Keuzes k;

    Race()
    {
        k.organisatie = QStringLiteral("ABC Samenspel");
        k.poolsysteem.prijzen1op = 4;
        k.poolsysteem.startpunten = 1000;
        k.poolsysteem.minpunten = 100;
        auto &r = k.poolsysteem;
        r.soortpoule[1] = qint16(ps::AlleenOpInleg);
        r.inlegbedrag[1] = 50;
        r.uitbetaling[1] = 100;
        r.soortafgang[1] = 1;
        r.reservering[1] = 1;
        r.bedragen[1][1] = Currency::fromDouble(2.0);
        const struct {
            const char *lid, *naam, *zone;
            int inleg;
        } leden[] = {{"20340001", "Jansen", "A", 3}, {"20340002", "Pieters", "A", 3}, {"20350001", "Smit", "B", 3},
                     {"20350002", "De Vries", "M", 2}, {"20360001", "Bakker", "", 3}, {"20360002", "Visser", "B", 2}};
        for (const auto &l : leden) {
            Poulestaat b;
            b.lid = QString::fromLatin1(l.lid);
            b.orglid = k.org3() + b.lid;
            b.orglok = b.orgver = k.org3() + b.lid.left(4);
            b.zone = QString::fromLatin1(l.zone);
            b.inleg = b.telling[1] = l.inleg;
            in.poulestaten.append(b);
            in.leden.insert(b.lid, Lid{QString(), QString::fromLatin1(l.naam), QStringLiteral("Dorpsstraat 1"),
                                       QStringLiteral("1234 AB"), QStringLiteral("Ergens")});
        }
        // member, designation, speed m/s, ring, sex, country
        const struct {
            const char *lid;
            int get;
            double v;
            int ring;
            const char *sexe, *land;
        } duiven[] = {{"20340001", 1, 21.5, 1000001, "0", "NL"},   {"20340001", 2, 20.25, 1000002, "2", "NL"},
                      {"20340002", 1, 22.125, 1000004, "1", "B"},  {"20340002", 3, 19.0, 1000005, "", "NL"},
                      {"20350001", 1, 20.75, 1000006, "0", "DV"},  {"20350001", 2, 18.5, 1000007, "2", "NL"},
                      {"20350002", 1, 19.875, 1000008, "0", "NL"}, {"20350002", 2, 17.25, 1000009, "0", "NL"},
                      {"20360001", 1, 18.75, 1000010, "2", "NL"},  {"20360001", 2, 18.0, 1000011, "0", "NL"},
                      {"20360002", 1, 17.5, 1000012, "0", "NL"},   {"20360002", 2, 16.75, 1000013, "2", "NL"}};
        for (const auto &d : duiven) {
            Duif x;
            x.lid = QString::fromLatin1(d.lid);
            x.centrum = x.lid.left(4);
            x.get1 = d.get;
            x.snelheid = d.v;
            x.afstand = 250000 + in.duiven.size() * 1000;
            x.jaar = QStringLiteral("25");
            x.aluring = QString::number(d.ring);
            x.sleutel = QStringLiteral("k%1").arg(in.duiven.size(), 4, 10, QLatin1Char('0'));
            x.sexe = QString::fromLatin1(d.sexe);
            x.land = QString::fromLatin1(d.land);
            x.zuivtijd = QDateTime(QDate(2026, 5, 2), QTime(9, 30)).addSecs(qint64(x.afstand / d.v));
            for (const Poulestaat &b : std::as_const(in.poulestaten))
                if (b.lid == x.lid)
                    x.zone = b.zone;
            in.duiven.append(x);
        }
    }
};

// The layout the fixture prints: list number, name, club, distance, ring,
// clocking time, speed, pool columns, prize money, points, zone numbers.
Afdruklayout standaardlayout()
{
    Afdruklayout l;
    const struct {
        int rij, breedte;
        const char *titel;
    } aan[] = {{layoutrij::Lijstnummer, 4, "NR"},   {layoutrij::Naam, 16, "NAAM"},
               {layoutrij::Club, 5, "VER"},         {layoutrij::Ingezet, 3, "IN"},
               {layoutrij::Afstand, 8, "AFSTAND"},  {layoutrij::RingSexe, 14, "RING"},
               {layoutrij::Kloktijd, 11, "TIJD"},   {layoutrij::Snelheid, 10, "M/SEC"},
               {layoutrij::Poulgezet, 1, "P"},      {layoutrij::Poulmerken, 2, "PM"},
               {layoutrij::Prijzengeld, 8, "BEDRAG"}, {layoutrij::PuntenC, 8, "PNT"},
               {layoutrij::Achterstand, 9, "ACHTER"}};
    for (const auto &a : aan)
        l.rij[a.rij] = Layoutrij{a.breedte, true, QString::fromLatin1(a.titel)};
    for (int r : {layoutrij::ZonePrijs, layoutrij::ZonePunten, layoutrij::ClubPrijs, layoutrij::ClubPunten})
        l.rij[r] = Layoutrij{8, false, QStringLiteral("Z/V")};
    return l;
}

Lijstgegevens gegevens(const Race &r)
{
    Lijstgegevens g;
    g.organisatie = r.k.organisatie;
    g.uitslagnaam = QStringLiteral("A25-Quievrain");
    g.losdatum = QDateTime(QDate(2026, 5, 2), QTime(9, 30));
    g.snelheidseenheid = 2;
    g.decimalen = 1;
    return g;
}

using qortest::Telprinter;
using qortest::vergelijkMetReferentie;

QStringList regelsVan(const QByteArray &bytes)
{
    return qortest::lijstregels(bytes);
}

// One member per pigeon, `n` pigeons, speeds falling by 0.01 m/s; zone "A"
// for even members, "B" for odd ones, two clubs.
Race groteRace(int n)
{
    Race r;
    r.in = Wedvluchtinvoer();
    for (int i = 0; i < n; ++i) {
        Poulestaat b;
        b.lid = QStringLiteral("%1%2").arg(i % 2 ? "2035" : "2034").arg(i, 4, 10, QLatin1Char('0'));
        b.orglid = r.k.org3() + b.lid;
        b.orglok = b.orgver = r.k.org3() + b.lid.left(4);
        b.zone = i % 2 ? QStringLiteral("B") : QStringLiteral("A");
        b.inleg = b.telling[1] = 1;
        r.in.poulestaten.append(b);
        r.in.leden.insert(b.lid, Lid{QString(), QStringLiteral("Lid %1").arg(i), {}, {}, {}});
        Duif x;
        x.lid = b.lid;
        x.centrum = b.lid.left(4);
        x.get1 = 1;
        x.snelheid = 20.0 - i * 0.01;
        x.afstand = 250000;
        x.jaar = QStringLiteral("25");
        x.aluring = QString::number(2000000 + i);
        x.sleutel = QStringLiteral("k%1").arg(i, 4, 10, QLatin1Char('0'));
        x.zone = b.zone;
        r.in.duiven.append(x);
    }
    return r;
}

QStringList lijstVan(const Afdruklayout &layout, const Lijstgegevens &g, const Samenstelling &s, const Resultaat &u,
                     int regelsPerPagina = 60)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    Telprinter pr;
    pr.regels = regelsPerPagina;
    Lijstuitvoer uit(&buf, &pr, false);
    Uitslaglijst lijst(layout, g, s, u, uit);
    lijst.prijzenPrinten();
    return regelsVan(buf.data());
}

} // namespace

class TestResultList : public QObject {
    Q_OBJECT
private slots:
    // The list of the fixture race with its pigeons after the last prize in
    // zone mode, byte for byte; the printer gets the same lines.
    void resultListText()
    {
        Race race;
        const Samenstelling s = vluchtsamenstellen(race.in, race.k);
        Resultaat u = uitslagberekenen(s, race.k, aantalPrijzen(s, race.k));
        QCOMPARE(u.prijzen, qint64(4));
        Afdruklayout layout = standaardlayout();
        layout.rij[layoutrij::ZonePrijs].afdrukken = true;
        layout.rij[layoutrij::ZonePunten].afdrukken = true;
        const Overduiven o = overduiven(s, u, puntenVan(race.k), Overmodus::Zone, false);

        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        Telprinter pr;
        Lijstuitvoer uit(&buf, &pr, true);
        Uitslaglijst lijst(layout, gegevens(race), s, u, uit);
        lijst.prijzenPrinten();
        lijst.legenda();
        lijst.overduivenPrinten(o);
        vergelijkMetReferentie(buf.data(), QStringLiteral("uitslaglijst.txt"));
        // Every printed line is in the text file too.
        const QStringList tekst = regelsVan(buf.data());
        for (const QString &r : std::as_const(pr.gedrukt))
            if (!r.startsWith(QLatin1String("BLZ")))
                QVERIFY2(tekst.contains(r), qPrintable(r));
    }

    // The federation result file of the fixture race, byte for byte; every
    // line read back has its length and a valid check code, and the control
    // record's count and sums agree with the lines.
    void federationFile()
    {
        Race race;
        race.k.digitaal = true;
        const Samenstelling s = vluchtsamenstellen(race.in, race.k);
        Resultaat u = uitslagberekenen(s, race.k, aantalPrijzen(s, race.k));
        QCOMPARE(u.prijzen, qint64(6));   // one per three of the 16 entered
        const Overduiven o = overduiven(s, u, puntenVan(race.k), Overmodus::Zone, true);
        QCOMPARE(o.duiven.size(), 6);     // every remaining pigeon, whatever the layout's mode

        UKop kop;
        kop.losdatum = QDateTime(QDate(2026, 5, 2), QTime(9, 30));
        kop.uitslagnaam = QStringLiteral("A25-Quievrain");
        kop.gpsNoord = QStringLiteral("502130,5");
        kop.gpsOost = QStringLiteral("-34012.25");
        kop.bestandsnaam = QStringLiteral("UA254400.UDP");
        kop.gemaakt = QDateTime(QDate(2026, 5, 3), QTime(20, 15, 42));
        kop.niveau = 3;
        kop.cc = QStringLiteral("4400");
        kop.aantalduiven = s.aantalduiven;
        QStringList geschreven{uKopregel(kop)};
        for (const Prijsduif &d : u.prijsduiven)
            geschreven << uPrijsregel(d.p, true, s.duiven.at(d.duif), d.record, d.bedrag);
        for (const Overduif &d : o.duiven)
            geschreven << uPrijsregel(d.n, false, s.duiven.at(d.duif), d.record, 0);
        const QByteArray bestand = uBestand(geschreven, kop.bestandsnaam);
        vergelijkMetReferentie(bestand, QStringLiteral("UA254400.UDP"));

        const QStringList regels = regelsVan(bestand);
        QCOMPARE(regels.size(), 1 + 6 + 6 + 1 + 1);
        qint64 kopsom = 0, prijssom = 0;
        for (int i = 0; i < regels.size(); ++i) {
            QString r = regels.at(i);
            const int lengte = i == 0 ? 157 : r.startsWith(QLatin1String("501")) ? 92
                                            : r.startsWith(QLatin1String("702C0201")) ? 63 : 134;
            QCOMPARE(r.size(), lengte);
            qint16 fout = 1;
            udp::lijncontrolecode(r, 1, fout);
            QVERIFY2(fout == 0, qPrintable(r));
            if (i < regels.size() - 1) {
                for (QChar c : std::as_const(r)) {
                    if (r.startsWith(QLatin1String("0000")))
                        kopsom += c.unicode();
                    if (r.startsWith(QLatin1String("50")))
                        prijssom += c.unicode();
                }
            }
        }
        const QString controle = regels.last();
        QCOMPARE(controle.mid(0, 3), QStringLiteral("903"));
        QCOMPARE(controle.mid(3, 6), QStringLiteral("000015"));
        QCOMPARE(controle.mid(9, 15).toLongLong(), kopsom);
        QCOMPARE(controle.mid(99, 12), QStringLiteral("UA254400.UDP"));
        QCOMPARE(controle.mid(111, 15).toLongLong(), prijssom);

        // Prize pigeons carry "1", the others "0" and no points or money; a
        // two-letter country leaves the filler; no sex code keeps "0"; speeds
        // in millimetres per minute.
        const QString eerste = regels.at(1), over = regels.at(7);
        QCOMPARE(eerste.mid(8, 1), QStringLiteral("1"));
        QCOMPARE(eerste.mid(13, 8), QStringLiteral("20340002"));
        QCOMPARE(eerste.mid(25, 4), QStringLiteral("B000"));
        QCOMPARE(eerste.mid(54, 7), QStringLiteral("1327500"));   // 22.125 m/s
        QCOMPARE(eerste.mid(71, 7), QStringLiteral("1000000"));   // 1000 points
        QCOMPARE(eerste.mid(78, 6), QStringLiteral("000200"));    // 2 euros
        QCOMPARE(over.mid(3, 6), QStringLiteral("000070"));
        QCOMPARE(over.mid(71, 13), QString(13, QLatin1Char('0')));
        for (const QString &r : regels.mid(1, 12)) {
            if (r.mid(31, 10) == QStringLiteral("0001000005"))
                QCOMPARE(r.mid(24, 1), QStringLiteral("0"));   // no sex code
        }
    }

    // Fields never take a negative or oversized value: a pigeon without a
    // clocking time keeps zeros, points below 0 are written as 0, a speed
    // above the field is held at its largest value.
    void federationFieldLimits()
    {
        TempPrijs t;
        t.snelheid = 200.0;          // 12,000,000 mm/min
        t.sexe = QStringLiteral(" 2 ");
        t.land = QStringLiteral("DV");
        PrRecord rec;
        rec.PuntenC = -12.5f;
        rec.Centrum = QStringLiteral("2034");
        rec.Lliefh = QStringLiteral("20340001");
        QString r = uPrijsregel(1, true, t, rec, 0);
        QCOMPARE(r.size(), 92);
        QCOMPARE(r.mid(24, 1), QStringLiteral("2"));
        QCOMPARE(r.mid(25, 4), QStringLiteral("DV00"));
        QCOMPARE(r.mid(54, 7), QStringLiteral("9999999"));
        QCOMPARE(r.mid(61, 10), QString(10, QLatin1Char('0')));
        QCOMPARE(r.mid(71, 7), QStringLiteral("0000000"));
        QCOMPARE(millimeterPerMinuut(20.5), qint64(1230000));
        QCOMPARE(uBestandsnaam(QStringLiteral(" a25"), QStringLiteral("4400 ")), QStringLiteral("UA254400.UDP"));

        // The release site is the part after the first "-"; without one the whole name.
        UKop kop;
        kop.uitslagnaam = QStringLiteral("Quievrain zonder code");
        kop.bestandsnaam = QStringLiteral("UA254400.UDP");
        QCOMPARE(uKopregel(kop).mid(19, 20), QStringLiteral("Quievrain zonder cod"));
    }

    // The pigeons after the last prize in each mode.
    void nonPrizeModes_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<int>("startpunten");
        QTest::addColumn<QList<int>>("lijstnummers");
        QTest::addColumn<QList<float>>("punten");
        // 40 pigeons at one prize per 4: 10 prizes, zones A and B of 20
        // pigeons owed 5 each; the first 10 split 5/5, so nothing is left.
        QTest::newRow("zone, all given") << int(Overmodus::Zone) << 1000 << QList<int>{} << QList<float>{};
        QTest::newRow("plain: 11 pigeons") << int(Overmodus::Gewoon) << 1000
                                           << QList<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}
                                           << QList<float>(11, 0.0f);
        // An organisation that awards no points gets no list.
        QTest::newRow("plain, no points") << int(Overmodus::Gewoon) << 0 << QList<int>{} << QList<float>{};

    }
    void nonPrizeModes()
    {
        QFETCH(int, modus);
        QFETCH(int, startpunten);
        QFETCH(QList<int>, lijstnummers);
        QFETCH(QList<float>, punten);
        Race r = groteRace(40);
        r.k.poolsysteem.startpunten = startpunten;
        r.k.poolsysteem.minpunten = 0;
        const Samenstelling s = vluchtsamenstellen(r.in, r.k);
        Resultaat u = uitslagberekenen(s, r.k, aantalPrijzen(s, r.k));
        QCOMPARE(u.prijzen, qint64(10));
        const Overduiven o = overduiven(s, u, puntenVan(r.k), Overmodus(modus), false);
        QList<int> n;
        QList<float> p;
        for (const Overduif &d : o.duiven) {
            n << d.n;
            p << d.record.PuntenC;
        }
        QCOMPARE(n, lijstnummers);
        QCOMPARE(p, punten);
        // Without points not even the title is printed.
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        Telprinter pr;
        Lijstuitvoer uit(&buf, &pr, false);
        Uitslaglijst lijst(standaardlayout(), gegevens(r), s, u, uit);
        lijst.overduivenPrinten(o);
        QCOMPARE(regelsVan(buf.data()).contains(QStringLiteral("OVERDUIVEN")), startpunten > 0);
    }

    // The distribution statement per pool: the fixture's stake pool of 8.00
    // pays 2.00 three times and the rest of 2.00 to list number 4.
    void distributionPerPool()
    {
        Race race;
        const Samenstelling s = vluchtsamenstellen(race.in, race.k);
        const Resultaat u = uitslagberekenen(s, race.k, aantalPrijzen(s, race.k));
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        Telprinter pr;
        Lijstuitvoer uit(&buf, &pr, false);
        Uitslaglijst lijst(standaardlayout(), gegevens(race), s, u, uit);
        lijst.verdeelstaatPerPoule(race.k.poolsysteem);
        const QStringList regels = regelsVan(buf.data());
        const qsizetype kop = regels.indexOf(QStringLiteral("VERDEELSTAAT PER POULE"));
        QVERIFY(kop >= 0);
        const QString poule = QStringLiteral("0=         50     16     8.00    3X    2.00") + QString(56, QLatin1Char(' '))
            + QStringLiteral("   2.00       4       0.00");
        QCOMPARE(regels.mid(kop + 4, 3),
                 (QStringList{poule, QString(125, QLatin1Char('-')),
                              QStringLiteral("TOTAAL                    8.00") + QString(85, QLatin1Char(' '))
                                  + QStringLiteral("       0.00")}));
        QCOMPARE(poule.size(), 125);
    }

    // Club mode: the clubs owed more prizes than they got in the list get
    // their pigeons, scored M - (k-1)(M-m)/P and recorded as prize entries;
    // a zone-M pigeon also becomes a free-prize candidate. The member's count
    // of clocked pigeons goes on from his prize pigeons.
    void nonPrizeClubMode()
    {
        Race r = groteRace(12);
        r.in.duiven[0].snelheid = 10;      // member 0 (club 2034) falls behind
        r.in.poulestaten[0].zone = QStringLiteral("M");
        r.in.duiven[0].zone = QStringLiteral("M");
        r.k.poolsysteem.prijzen1op = 3;    // 4 prizes; clubs of 6 pigeons owed 2 each
        const Samenstelling s = vluchtsamenstellen(r.in, r.k);
        Resultaat u = uitslagberekenen(s, r.k, aantalPrijzen(s, r.k));
        const qsizetype voor = u.prijzenn.size();
        const Overduiven o = overduiven(s, u, puntenVan(r.k), Overmodus::Club, false);
        // The 4 prizes went 2034,2035,2034,2035: nothing is owed any more.
        QVERIFY(o.duiven.isEmpty());
        QCOMPARE(u.prijzenn.size(), voor);

        r.k.poolsysteem.prijzen1op = 2;    // 6 prizes; clubs owed 3 each
        const Samenstelling s2 = vluchtsamenstellen(r.in, r.k);
        Resultaat u2 = uitslagberekenen(s2, r.k, 4);   // only 4 printed
        const Overduiven o2 = overduiven(s2, u2, puntenVan(r.k), Overmodus::Club, false);
        QList<QString> leden;
        QList<float> punten;
        for (const Overduif &d : o2.duiven) {
            leden << d.record.Lliefh;
            punten << d.record.PuntenV;
            QCOMPARE(d.record.PuntenC, d.record.PuntenV);
        }
        // Club 2034 (members 2,4,6,..; member 0 last): its third prize is
        // member 6; club 2035's third is member 5 (k = 3 of P = 3, m = 100: 1000 - 2 * 900 / 3).
        QCOMPARE(leden, (QList<QString>{"20350005", "20340006"}));
        QCOMPARE(punten.at(0), 400.0f);
        QCOMPARE(o2.duiven.at(0).n, 5);
        QCOMPARE(o2.duiven.at(0).record.PrijsV, qint16(3));
        QCOMPARE(o2.duiven.at(0).record.Nogeklokt, qint16(1));
        QCOMPARE(o2.groepen.at(2034).gegeven, qint64(3));
        QCOMPARE(u2.prijzenn.last().prijsk, werkbestanden::prijssleutel("2034", "20340006", 6));
    }

    // The layout decides each piece's width; a value too long for its piece
    // loses its end; the block size puts an empty line after every fifth
    // line; a page of 60 lines ends with its number after 50 blanks and
    // the head is repeated after a form feed.
    void layoutPiecesBlocksAndPages()
    {
        Race r = groteRace(130);
        r.k.poolsysteem.prijzen1op = 1;
        const Samenstelling s = vluchtsamenstellen(r.in, r.k);
        const Resultaat u = uitslagberekenen(s, r.k, 125);
        Afdruklayout l;
        l.rij[layoutrij::Lijstnummer] = {4, true, "NR"};
        l.rij[layoutrij::Naam] = {5, true, "NAAM"};
        l.rij[layoutrij::Snelheid] = {6, true, "SNELHEID"};
        Lijstgegevens g = gegevens(r);
        g.witregel = 5;
        const QStringList regels = lijstVan(l, g, s, u);
        QCOMPARE(regels.at(1), QStringLiteral("  NR NAAM  SNELH"));
        QCOMPARE(regels.at(4), QStringLiteral("   1 Lid 0 20.00"));
        QCOMPARE(regels.at(5), QStringLiteral("   2 Lid 1 19.99"));
        QCOMPARE(regels.at(9), QString());          // after the fifth line
        const int voet = int(regels.indexOf(QString(50, QLatin1Char(' ')) + QStringLiteral("BLZ: 1")));
        QVERIFY(voet > 0);
        QCOMPARE(regels.at(voet - 2), QStringLiteral("  60 Lid 5 19.41"));
        QCOMPARE(regels.at(voet + 1), QString(kFormfeed));
        QCOMPARE(regels.at(voet + 2), regels.at(0));
        QVERIFY(regels.contains(QString(50, QLatin1Char(' ')) + QStringLiteral("BLZ: 2")));
        QCOMPARE(regels.count(QString(kFormfeed)), 2);
    }

    // Every field stands apart from the one before it, also a left-aligned
    // one after a number (name after the prize number, pool set after the
    // speed); the sex prints as stored, letter or code, and an unknown sex
    // prints blank.
    void fieldsApartAndTheSexAsStored()
    {
        Race race;
        for (Duif &d : race.in.duiven) {
            if (d.aluring == QLatin1String("1000004"))
                d.sexe = QString();
            else if (d.aluring == QLatin1String("1000001"))
                d.sexe = QStringLiteral("M");
            else if (d.aluring == QLatin1String("1000006"))
                d.sexe = QStringLiteral("v");
            else if (d.aluring == QLatin1String("1000002"))
                d.sexe = QStringLiteral("X");
        }
        const Samenstelling s = vluchtsamenstellen(race.in, race.k);
        const Resultaat u = uitslagberekenen(s, race.k, aantalPrijzen(s, race.k));
        Afdruklayout l;
        l.rij[layoutrij::Lijstnummer] = {3, true, "PR"};
        l.rij[layoutrij::Naam] = {8, true, "NAAM"};
        l.rij[layoutrij::RingSexe] = {14, true, "RING"};
        l.rij[layoutrij::Snelheid] = {8, true, "M/SEC"};
        l.rij[layoutrij::Poulgezet] = {1, true, "P"};
        const QStringList regels = lijstVan(l, gegevens(race), s, u);
        QCOMPARE(regels.at(1), QStringLiteral(" PR NAAM              RING   M/SEC P"));
        // The ring as every list prints a pigeon's key.
        QCOMPARE(regels.mid(4, 4), (QStringList{"  1 Pieters     25-1000004 22.1250 0",
                                                "  2 Jansen    25-1000001 M 21.5000 0",
                                                "  3 Smit      25-1000006 V 20.7500 0",
                                                "  4 Jansen      25-1000002 20.2500 0"}));
    }

    // A layout file's width is read with the field's range: one beyond any
    // printed line is no width, never a line of that many characters.
    void layoutWidthsFromTheFileAreBounded()
    {
        Grid g;
        g.setRows(4);
        g.setCols(4);
        g.setTextMatrix(1, 0, QStringLiteral("100000000"));
        g.setTextMatrix(2, 0, QStringLiteral("1e30"));
        g.setTextMatrix(3, 0, QStringLiteral("12"));
        const Afdruklayout l = Afdruklayout::uitGrid(g);
        QCOMPARE(l.rij[1].breedte, 0);
        QCOMPARE(l.rij[2].breedte, 0);
        QCOMPARE(l.rij[3].breedte, 12);
    }

    // Pool codes under a longer title are filled up with "*", and every
    // line's marks piece takes the same width.
    void poolMarksUnderALongTitle()
    {
        Race race;
        const Samenstelling s = vluchtsamenstellen(race.in, race.k);
        Resultaat u = uitslagberekenen(s, race.k, aantalPrijzen(s, race.k));
        u.poulkolommen = QStringLiteral("0ABC");
        for (Prijsduif &d : u.prijsduiven)
            d.merken = QStringLiteral("0 B ");
        Afdruklayout l;
        l.rij[layoutrij::Lijstnummer] = {3, true, "NR"};
        l.rij[layoutrij::Poulmerken] = {4, true, "POULES!!"};
        const QStringList regels = lijstVan(l, gegevens(race), s, u);
        QCOMPARE(regels.at(1), QStringLiteral(" NR 0ABC***"));
        QCOMPARE(regels.at(4), QStringLiteral("  1 0 B    "));
    }
};

QTEST_GUILESS_MAIN(TestResultList)
#include "tst_resultlist.moc"
