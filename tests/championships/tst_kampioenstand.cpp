#include "championships/combined.h"
#include "championships/definitions.h"
#include "championships/standings.h"
#include "championships/store.h"
#include "championships/teamstandings.h"
#include "core/keyedfile.h"
#include "platform/codec.h"
#include "platform/grid.h"
#include "results/support_listoutput.h"

#include "coresupport.h"

#include <QHash>
#include <QTest>

using namespace qor;
using namespace qor::kampioen;

namespace {

// A small season: race A01 counted, the second race's points removed, A03
// the race of the standing.
const QString kSeizoen = QStringLiteral("Vluchten@A01@XXX@A03@");

Kamprecord record(const QString &sleutel, const QString &lid, const QString &kamppunt, std::initializer_list<double> v,
                  const QString &cc = QStringLiteral("A01"))
{
    Kamprecord r;
    r.Sleutel = sleutel;
    r.Lid = lid;
    r.Kamppunt = kamppunt;
    r.CC = cc;
    int i = 0;
    for (double w : v) {
        r.V[size_t(i++)] = w;
        if (w >= Telduif)
            ++r.Score;
    }
    return r;
}

// A pigeon: its ring, and its total of points made from its race values.
Kamprecord duif(const QString &ring, const QString &lid, std::initializer_list<double> v,
                const QString &cc = QStringLiteral("A01"))
{
    Kamprecord r = record(ring.right(ring.size() - 1) + cc, lid, QString(), v, cc);
    r.Aluring = ring;
    r.Kamppunt = kamppunt(nposom(r, 75, 0));
    return r;
}

Kamprecord teamlid(const QString &sleutel, const QString &ploeg, const QString &lid, std::initializer_list<double> v,
                   const QString &cc = QStringLiteral("A01"))
{
    Kamprecord r = record(sleutel, lid, kamppunt(0), v, cc);
    r.Ploegnr = ploeg;
    return r;
}

void opslaan(int nummer, const QList<Kamprecord> &records, const QString &codes = kSeizoen)
{
    KeyedFile f;
    qortest::fixture(openbestand(f, kampioenbestand("A01", nummer)), "championship store");
    for (const Kamprecord &r : records)
        qortest::fixture(schrijven(f, r), f.lastError());
    qortest::fixture(f.writeDict(VluchtcodesNaam, codes), f.lastError());
    qortest::fixture(f.close(), f.lastError());
}

Lidgegevens lid(const QString &nummer)
{
    static const QHash<QString, Lidgegevens> leden = {
        {"20110001", {true, "Jansen", "Zwolle", "20110001", ""}},
        {"20110002", {true, "De Vries & Zn", "Deventer", "20110002", "B"}},
        {"20110003", {true, "Bakker", "Kampen", "20110003", ""}},
        {"25630005", {true, "Smit", "Heino", "25630005", ""}},
        {"20110006", {true, "Van den Berg-Oosterhuis combinatie", "Hellendoorn", "20110006", ""}},
        {"20110007", {true, "Mulder", "Ommen", "20110007", ""}},
        {"20110008", {true, "Kok", "Dalfsen", "20110008", ""}},
        {"20110009", {true, "Visser", "Raalte", "20110009", ""}},
    };
    return leden.value(nummer.trimmed());
}

Standinvoer invoer(int soort)
{
    Standinvoer in;
    in.org = "A01";
    in.organisatie = "A01 Afdeling Oost  ";
    in.kampnaam = " Seizoen 2024";
    in.soortkamp = soort;
    in.vluchtcodes = kSeizoen;
    in.kampcode = "A03";
    in.wedvluchtnaam = "Quievrain";
    in.losdatum = QDateTime(QDate(2024, 5, 12), QTime(8, 15));
    in.jaar = 2024;
    in.lid = lid;
    return in;
}

Standlijst stand(int nummer, const Standinvoer &in)
{
    KeyedFile f;
    qortest::fixture(openbestand(f, kampioenbestand("A01", nummer)), "championship store");
    Standlijst l = printen(in, f);
    (void)f.close();
    return l;
}

QByteArray tekst(const QStringList &regels)
{
    return codec::toCp1252(regels.join("\r\n") + "\r\n");
}

constexpr double T = Telduif;

} // namespace

class TestKampioenstand : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder m_folder;

    // The pigeon championship of the season: a tie at the top, a member no
    // longer in the member store, a record of another level, one without
    // points that still takes its place, and pigeons of every age.
    void duivenseizoen()
    {
        opslaan(1, {duif("24-1000001", "20110001", {T + 40, 0, T + 35.5}),
                    duif("23-2000002", "20110002", {T + 50, 0, T + 25.5}),
                    duif("22-3000003", "20110004", {0, 0, T + 60}),
                    duif("24-1000004", "25630005", {T + 90}, "B"),
                    duif("24-1000005", "20110003", {}),
                    duif("20-600", "20110003", {T + 10})});
    }

private slots:
    void init()
    {
        qortest::freshProgram(m_folder);
        QDir(m_folder.file("kampioen")).removeRecursively();
    }

    // Each standing kind against its reference list.
    void standings_data()
    {
        QTest::addColumn<QString>("referentie");
        QTest::newRow("pigeons, five places, race columns") << "duivenstand.txt";
        QTest::newRow("lofts, youth list, totals only") << "hokstand.txt";
        QTest::newRow("percentage") << "percentagestand.txt";
        QTest::newRow("members' teams") << "ploegen-leden.txt";
        QTest::newRow("pigeons' teams, score count") << "ploegen-duiven.txt";
    }
    void standings()
    {
        QFETCH(QString, referentie);
        Standlijst l;
        if (referentie == "duivenstand.txt") {
            duivenseizoen();
            Standinvoer in = invoer(Duifstandaard);
            in.keuze.aantal = 5;
            l = stand(1, in);
            QCOMPARE(l.novlucht, 3);
        } else if (referentie == "hokstand.txt") {
            Kamprecord m1 = record("20110001A01", "20110001", "0000200000037,50", {0, 0, 3 * T + 12.5});
            Kamprecord m2 = record("20110002A01", "20110002", kamppunt(3 * T + 45), {T + 45});
            Kamprecord m3 = record("25630005A01", "25630005", kamppunt(T + 50), {T + 50});
            Kamprecord m4 = record("20110003A01", "20110003", kamppunt(2 * T + 20), {T + 10, 0, T + 10});
            opslaan(2, {m1, m2, m3, m4});
            Standinvoer in = invoer(NpoUniverseel);
            in.keuze.perVlucht = false;
            in.keuze.jeugdleden = QSet<QString>{"20110001", "20110003"};
            l = stand(2, in);
        } else if (referentie == "percentagestand.txt") {
            Kamprecord p1 = record("20110001A01", "20110001", kamppuntPercentage(41.666667), {12.00005, 0, 12});
            p1.Score = 12;
            p1.Prijs = 5;
            Kamprecord p2 = record("20110002A01", "20110002", kamppuntPercentage(0), {4});
            p2.Score = 4;
            Kamprecord p3 = record("25630005B", "25630005", kamppuntPercentage(80), {5.00004}, "B");
            p3.Score = 5;
            p3.Prijs = 4;
            opslaan(10, {p1, p2, p3});
            l = stand(10, invoer(HoogstePercentage));
        } else if (referentie == "ploegen-leden.txt") {
            QList<Kamprecord> r = {
                // Per race the best three: 40, 30, 30 of A01; all four of
                // A03 (20 ties for third).
                teamlid("20110001A01", "A0101", "20110001", {T + 40, 0, T + 40}),
                teamlid("20110002A01", "A0101", "20110002", {T + 30, 0, T + 30}),
                teamlid("20110003A01", "A0101", "20110003", {T + 30, 0, T + 20}),
                teamlid("25630005A01", "A0101", "25630005", {T + 10, 0, T + 20}),
                // Two of three members: both count; one is not in the
                // member store any more.
                teamlid("20110007A01", "A0103", "20110007", {T + 15}),
                teamlid("20110099A01", "A0103", "20110099", {0, 0, T + 5}),
                // Records of another level only: no line.
                teamlid("20110008B", "A0104", "20110008", {T + 99}, "B"),
            };
            // Seven members: a second line.
            for (int i = 1; i <= 7; ++i)
                r << teamlid(QStringLiteral("2011000%1A01").arg(i), "A0102", QStringLiteral("2011000%1").arg(i),
                             {T + i});
            for (Kamprecord &k : r)
                if (k.Ploegnr == "A0102")
                    k.Sleutel += "X";   // their own keys beside the members' keys above
            opslaan(4, r);
            Standinvoer in = invoer(PloegLeden);
            in.groep = 3;
            in.vluchten = 75;
            l = stand(4, in);
        } else {
            opslaan(6, {teamlid("4-1000001A01", "A01001", "20110001", {T + 40, 0, 2 * T + 60}),
                        teamlid("4-1000002A01", "A01001", "20110001", {T + 20}),
                        teamlid("3-0000203A01", "A01002", "20110002", {0, 0, T + 70})});
            Standinvoer in = invoer(PloegDuiven);
            in.groep = 2;
            in.telling = 1;
            l = stand(6, in);
        }
        qortest::vergelijkMetReferentie(tekst(l.bestandsregels()), referentie, "championships");
    }

    // The printer gets the column heading after a blank line (two for the
    // percentage standing); the file has it straight after the selection.
    void printerHeadingSpacing()
    {
        duivenseizoen();
        const Standlijst l = stand(1, invoer(Duifstandaard));
        QCOMPARE(l.printerregels().mid(2, 3).join('|'), "Selectie: standaard puntentelling||" + l.bestandsregels()[3]);
        QVERIFY(l.proefregel.startsWith("     NO    PUNTEN"));
        QVERIFY(l.proefregel.endsWith("    (A01)    (A03)"));
    }

    void ageFilter_data()
    {
        QTest::addColumn<int>("soort");
        QTest::addColumn<int>("keuze");
        QTest::addColumn<QStringList>("ringen");
        const QStringList alle = {"23-2000002", "24-1000001", "22-3000003", "20-0000600"};
        QTest::newRow("young") << int(Duifstandaard) << int(Duivenkeuze::Jong) << QStringList{"24-1000001"};
        QTest::newRow("yearlings") << int(Duifstandaard) << int(Duivenkeuze::Jarig) << QStringList{"23-2000002"};
        QTest::newRow("old") << int(Duifstandaard) << int(Duivenkeuze::Oud) << QStringList{"22-3000003", "20-0000600"};
        QTest::newRow("other kinds ignore it") << int(Asduif) << int(Duivenkeuze::Jong) << alle;
    }
    void ageFilter()
    {
        QFETCH(int, soort);
        QFETCH(int, keuze);
        QFETCH(QStringList, ringen);
        duivenseizoen();
        Standinvoer in = invoer(soort);
        in.keuze.duiven = Duivenkeuze(keuze);
        QStringList gezien;
        for (const QString &r : stand(1, in).bestandsregels().mid(5))
            gezien << r.mid(59, 13).trimmed();
        QCOMPARE(gezien, ringen);
    }

    // Derby pigeons registered with the year typed in any form: the age
    // choice reads the whole year.
    void derbyAgeReadsTheWholeYear_data()
    {
        QTest::addColumn<int>("keuze");
        QTest::addColumn<QStringList>("ringen");
        QTest::newRow("young") << int(Duivenkeuze::Jong) << QStringList{"4-1000001", "2024-1000002", "24-1000003"};
        QTest::newRow("yearlings") << int(Duivenkeuze::Jarig) << QStringList{"3-1000004", "2023-1000005"};
        QTest::newRow("old") << int(Duivenkeuze::Oud) << QStringList{"5-1000006", "2022-1000007"};
    }
    void derbyAgeReadsTheWholeYear()
    {
        QFETCH(int, keuze);
        QFETCH(QStringList, ringen);
        QList<Kamprecord> derby;
        double punten = 70;
        for (const char *ring : {"4-1000001", "2024-1000002", "24-1000003", "3-1000004", "2023-1000005", "5-1000006",
                                 "2022-1000007"})
            derby << duif(ring, "20110001", {T + punten--});
        opslaan(1, derby);
        Standinvoer in = invoer(Derby);
        in.keuze.duiven = Duivenkeuze(keuze);
        QStringList gezien;
        for (const QString &r : stand(1, in).bestandsregels().mid(5))
            gezien << r.mid(59, 13).trimmed();
        QCOMPARE(gezien, ringen);
    }

    void yearsOfYoungPigeons()
    {
        QCOMPARE(jongjaar(2024), 24);
        QCOMPARE(jarigjaar(2024), 23);
        QCOMPARE(jarigjaar(2000), 9);
    }

    // Races in the heading: every race the totals hold, without removed
    // ones, whichever race the standing is printed from.
    void raceColumns()
    {
        const QStringList twaalf = QString("Vluchten@A01@A02@A03@A04@A05@A06@XXX@A08@A09@A10@A11@A12@").split('@');
        QCOMPARE(vluchtkolommen(twaalf), (QList<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}));
        QCOMPARE(vluchtkolommen(kSeizoen.split('@')), (QList<int>{1, 3}));
    }

    // V02 counted before V01: printed from V01 or from V02, the standing has
    // a column for both races, and a pigeon's 1000 points of V02 stand in
    // the V02 column beside his total.
    void aRaceCountedLaterHasItsColumn_data()
    {
        QTest::addColumn<QString>("vanaf");
        QTest::newRow("from V01") << "V01";
        QTest::newRow("from V02") << "V02";
    }
    void aRaceCountedLaterHasItsColumn()
    {
        QFETCH(QString, vanaf);
        opslaan(2, {duif("26-1234521", "20110001", {T + 1000, 0}), duif("26-1234522", "20110002", {0, T + 750})},
                "Vluchten@V02@V01@");
        Standinvoer in = invoer(Duifstandaard);
        in.vluchtcodes = "Vluchten@V02@V01@";
        in.kampcode = vanaf;
        in.keuze.perVlucht = true;
        const QStringList regels = stand(2, in).bestandsregels();
        const QString kop = regels.at(3);
        QVERIFY2(kop.endsWith("    (V02)    (V01)"), qPrintable(kop));
        QVERIFY2(regels.at(5).startsWith("    1    1000.0") && regels.at(5).endsWith("   1000.0      0.0"),
                 qPrintable(regels.at(5)));
        QVERIFY2(regels.at(6).endsWith("      0.0    750.0"), qPrintable(regels.at(6)));
    }

    // A race listed in the store that the totals hold nothing of has no
    // column: printed with nothing counted, the standing shows no "(V01)";
    // beside a race that did count, only that race has one.
    void aRaceWithNothingCountedHasNoColumn()
    {
        Standinvoer in = invoer(Duifstandaard);
        in.keuze.perVlucht = true;
        in.vluchtcodes = "Vluchten@V01@";
        in.kampcode = "V01";
        opslaan(3, {}, in.vluchtcodes);
        for (const QString &regel : stand(3, in).bestandsregels())
            QVERIFY2(!regel.contains("(V01)"), qPrintable(regel));

        in.vluchtcodes = "Vluchten@V01@V02@";
        in.kampcode = "V02";
        opslaan(4, {duif("26-1234521", "20110001", {T + 1000, 0})}, in.vluchtcodes);
        const QStringList regels = stand(4, in).bestandsregels();
        QVERIFY2(regels.at(3).endsWith("    (V01)"), qPrintable(regels.at(3)));
        QVERIFY2(regels.at(5).endsWith("   1000.0"), qPrintable(regels.at(5)));
    }

    // A race the championship has not counted gives no list; the club
    // choice lists the club's members only and still counts the others'
    // places.
    void raceNotCountedAndClubChoice()
    {
        duivenseizoen();
        Standinvoer in = invoer(Duifstandaard);
        in.kampcode = "A02";
        QVERIFY(stand(1, in).regels.isEmpty());

        in = invoer(Duifstandaard);
        in.keuze.punten = Puntenkeuze::Vereniging;
        in.keuze.sleutel = "2563";
        const QStringList r = stand(1, in).bestandsregels();
        QCOMPARE(r[2], QStringLiteral("Selectie: puntentelling voor NPO-ver. 2563"));
        // A club number takes every level: the "B" record is the club's.
        QCOMPARE(r.size(), 6);
        QVERIFY2(r[5].startsWith("    1      90.0  Smit"), qPrintable(r[5]));
    }

    // Per race only the best `groep` members of a team count; a member of a
    // members' team counts with his best `vluchten` races.
    void teamTotals()
    {
        opslaan(4, {teamlid("20110001A01", "A0101", "20110001", {T + 40, T + 9, T + 8, T + 7, T + 6, T + 5, T + 1}),
                    teamlid("20110002A01", "A0101", "20110002", {T + 30, T + 1, T + 1}),
                    teamlid("20110003A01", "A0101", "20110003", {T + 20})},
                "Vluchten@A01@A02@A03@A04@A05@A06@A07@");
        Standinvoer in = invoer(PloegLeden);
        in.groep = 2;
        in.vluchten = 5;
        KeyedFile f;
        QVERIFY(openbestand(f, kampioenbestand("A01", 4)));
        const QList<Ploegtotaal> t = ploegentotalen(in, oplopendePloegen(f));
        (void)f.close();
        QCOMPARE(t.size(), 1);
        // Member 1: 40 + 9 + 8 + 7 + 6 (his best five); member 2: 30 + 1 + 1;
        // member 3's 20 is third in race A01.
        QCOMPARE(t[0].totaal[0], 70.0);
        QCOMPARE(t[0].totaal[1], 32.0);
        QCOMPARE(t[0].totaal[2], 0.0);
        QCOMPARE(t[0].aantal[0], 5.0);
        QCOMPARE(t[0].identiteit[1], 20110002.0);
        QCOMPARE(t[0].Prijs, qint16(3));
        QCOMPARE(t[0].Score, qint16(8));
        QCOMPARE(t[0].Kamppunt, QStringLiteral("0000000000102.00"));
    }

    // The combined championship adds up the loft championships of its list
    // (hand-worked below); a pigeon championship in the list leaves an empty
    // column at the end.
    void combinedTotals()
    {
        Grid vskamp;
        tabelInrichten(vskamp);
        for (int i = 0; i < 4; ++i)
            nieuweRij(vskamp);
        const int soorten[] = {NpoUniverseel, Duifstandaard, AfdLimburg, Samengesteld};
        const int nummers[] = {2, 5, 9, 14};
        for (int i = 0; i < 4; ++i) {
            vskamp.setTextMatrix(EersteRij + i, No, QString::number(nummers[i]));
            vskamp.setTextMatrix(EersteRij + i, Soort, QString::number(soorten[i]));
            vskamp.setTextMatrix(EersteRij + i, Naam, QStringLiteral("Kamp %1").arg(nummers[i]));
        }
        vskamp.setTextMatrix(EersteRij + 2, Vluchten, "12");
        vskamp.setTextMatrix(EersteRij + 3, Delen, "@2@5@9");
        const QHash<int, QList<Kamprecord>> standen = {
            {2, {record("20110001A01", "20110001", kamppunt(3 * T + 120.5), {}),
                 record("20110002A01", "20110002", kamppunt(2 * T + 80), {}),
                 record("20110009B", "20110009", kamppunt(T + 500), {}, "B")}},
            {5, {record("1-1A01", "20110003", kamppunt(T + 1000), {})}},
            {9, {record("20110002A01", "20110002", kamppunt(4 * T + 90.5), {}),
                 record("20110003A01", "20110003", kamppunt(T + 30), {}),
                 record("20110001A01", "20110001", kamppunt(0), {}),
                 record("20110007A01", "20110007", kamppunt(0), {})}},
        };
        const Combigeneraal c = combigeneraal(vskamp, EersteRij + 3, "A01",
                                              [&](int n) { return standen.value(n); }, lid);
        QCOMPARE(c.koppen, (QStringList{"Kamp:2", "Kamp:9", ""}));
        QCOMPARE(c.leden.size(), 3);
        // 20110002: 80 + 90.5 = 170.5, score 2 + 4; 20110001: 120.5 + 0,
        // score 3 + 0; 20110003: 30; 20110007 has no points and stays out.
        QCOMPARE(c.leden[0].lidnr, QStringLiteral("20110002"));
        QCOMPARE(c.leden[0].totaal, 170.5);
        QCOMPARE(c.leden[0].score, 6.0);
        QCOMPARE(c.leden[0].kampioenschap, (QList<double>{80, 90.5, 0}));
        QCOMPARE(c.leden[1].totaal, 120.5);
        QCOMPARE(c.leden[2].kampioenschap, (QList<double>{0, 30, 0}));

        const Standlijst l = combilijst(c, "A01 Afdeling Oost", 50, QDate(2024, 9, 1));
        qortest::vergelijkMetReferentie(tekst(l.bestandsregels()), "combigeneraal.txt", "championships");
    }
};

QTEST_GUILESS_MAIN(TestKampioenstand)
#include "tst_kampioenstand.moc"
