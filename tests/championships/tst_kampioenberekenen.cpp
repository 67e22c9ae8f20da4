#include "championships/calculation.h"
#include "championships/correction.h"
#include "championships/participants.h"
#include "championships/resultfile.h"
#include "results/assembly.h"
#include "results/udpresult.h"
#include "championships/raceinput.h"
#include "championships/store.h"
#include "core/keyedfile.h"
#include "exchange/udpline.h"
#include "results/naming.h"
#include "results/prizefile.h"
#include "platform/values.h"
#include "platform/grid.h"
#include "race_setup/special.h"

#include "coresupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <atomic>

#include <sqlite3.h>

using namespace qor;
using namespace qor::kampioen;

namespace {

// One prize pigeon: member, ring year and number, points, and the rest as a
// typical result has it.
PrRecord duif(const QString &lid, int jaar, int ring, float punten, int getekende = 0, int nogeklokt = 1,
              int aantald = 10)
{
    PrRecord p;
    p.Centrum = "2034";
    p.Lliefh = lid;
    p.Jaar = qint16(jaar);
    p.Ring = ring;
    p.PuntenC = punten;
    p.PuntenZ = punten / 2;
    p.PuntenV = punten / 4;
    p.Snelheid = 20;
    p.Afd = "A01";
    p.Getekende = qint16(getekende);
    p.Nogeklokt = qint16(nogeklokt);
    p.Aantald = qint16(aantald);
    p.Naam = "Liefhebber " + lid;
    return p;
}

// The heading and the clocking of a federation result file of race A21 of
// 23 pigeons, as the results run writes them.
uitslag::UKop uKop()
{
    uitslag::UKop kop;
    kop.losdatum = QDateTime(QDate(2024, 5, 12), QTime(8, 0));
    kop.uitslagnaam = "A21-Quievrain";
    kop.bestandsnaam = "UA214400.UDP";
    kop.gemaakt = kop.losdatum;
    kop.cc = "4400";
    kop.aantalduiven = 23;
    return kop;
}

uitslag::TempPrijs uPrijs()
{
    uitslag::TempPrijs t;
    t.snelheid = 20;
    t.zuivtijd = QDateTime(QDate(2024, 5, 12), QTime(12, 0));
    return t;
}

} // namespace

class TestKampioenberekenen : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder m_folder;
    KeyedFile m_f;

    // The race's prize file, written by the results run's writer and read
    // back as the calculation reads it.
    QList<PrRecord> viaPrijzenbestand(const QString &code, const QList<PrRecord> &recs)
    {
        const QString naam = uitslagnamen::uitslagnaam(code, "Quievrain");
        if (!prijzenbestandSchrijven(naam, "A01", recs))
            qFatal("prize file not written");
        return prijzenbestandLezen(prijzenbestand(naam, "A01")).records;
    }

    Rekenuitkomst race(const Kampioenschap &k, const QString &code, const QList<PrRecord> &recs,
                       Rekeninvoer in = Rekeninvoer())
    {
        in.regels = k;
        in.org = "A01";
        in.organisatienaam = "A01 Afdeling";
        in.wedvluchtcode = code;
        in.prijzen = viaPrijzenbestand(code, recs);
        return Berekenen(in, m_f);
    }

    Kamprecord record(const QString &sleutel)
    {
        if (m_f.get("Sleutel", KeyedFile::Exact, sleutel) != 0)
            return {};
        return uitBuffer(m_f);
    }
    bool heeft(const QString &sleutel) { return m_f.get("Sleutel", KeyedFile::Exact, sleutel) == 0; }

    // Every record of a championship store, each field as stored, and its race codes.
    static QStringList alles(KeyedFile &b)
    {
        QStringList l;
        (void)b.forEach([&](const QString &pk) {
            const Kamprecord r = uitBuffer(b);
            QStringList v;
            for (const double w : r.V)
                v << QString::number(w, 'g', 17);
            l << QStringList{pk,        r.Sleutel, r.Kamppunt, r.Lid, QString::number(r.jaar), r.Aluring,
                             QString::number(r.Score), QString::number(r.Duiven), r.CC,
                             QString::number(r.Prijs), QString::number(r.Prijsget), r.Ver, r.Ploegnr,
                             QString::number(r.Afstand, 'g', 17), v.join(' '), r.Reserve}
                     .join('|');
        });
        return l << b.readDict(VluchtcodesNaam);
    }

    // A season of races by code and prize records, one race counted twice;
    // in A22 a second pigeon of another year under a stored pigeon's key,
    // and member 20110077, a prize winner of A21, with a pigeon of a sheet
    // of none entered (a limit of one per 5 entered lets it count nothing).
    static QList<std::pair<QString, QList<PrRecord>>> seizoen()
    {
        const QList<PrRecord> a21 = {duif("20110042", 24, 3065271, 40, 1, 1, 10), duif("20110042", 24, 7, 30, 0, 2, 10),
                                     duif("20110050", 23, 9, 20, 2, 1, 8), duif("20110077", 22, 13, 35, 0, 1, 10)};
        return {
            {"A21", a21},
            {"A22", {duif("20110050", 23, 9, 50, 1, 1, 8), duif("20110042", 24, 3065271, 25, 0, 1, 10),
                     duif("20110043", 14, 3065271, 15, 0, 1, 6), duif("20110077", 22, 14, 33, 0, 1, 0)}},
            {"A21", a21},
            {"A25", {duif("20110061", 22, 11, 10, 0, 1, 4), duif("20110042", 24, 7, 5, 2, 1, 10)}},
        };
    }

    static Kampioenschap soort(int s)
    {
        Kampioenschap k;
        k.kampno = 5;
        k.soortkamp = s;
        return k;
    }

private slots:
    void init()
    {
        qortest::freshProgram(m_folder);
        QVERIFY(openbestand(m_f, kampioenbestand("A01", 5)));
    }
    void cleanup()
    {
        qortest::fixture(m_f.close(), m_f.lastError());
        QVERIFY(KeyedFile::deleteFiles(kampioenbestand("A01", 5)));
    }

    // Kind 1 over three races: the pigeon's points go into each race's own
    // column, a pigeon met first in the third race starts there, a pigeon
    // without speed counts nothing, and the total follows the best races.
    void pigeonChampionshipOverRaces()
    {
        Kampioenschap k = soort(Duifstandaard);
        k.aantalvluchten = 2;
        QVERIFY(race(k, "A21", {duif("20110042", 24, 3065271, 40)}).gelukt());
        QVERIFY(race(k, "A22", {duif("20110042", 24, 3065271, 25)}).gelukt());
        PrRecord zonder = duif("20110099", 24, 111, 900);
        zonder.Snelheid = 0;
        const Rekenuitkomst u = race(k, "A25", {duif("20110042", 24, 3065271, 60), duif("20110042", 24, 7, 12.5f),
                                                 zonder});
        QVERIFY(u.gelukt());
        QCOMPARE(u.novlucht, 3);
        QCOMPARE(u.geteld, 2);
        QCOMPARE(m_f.readDict(VluchtcodesNaam), QStringLiteral("Vluchten@A21@A22@A25@"));

        const Kamprecord a = record("4-3065271A01");
        QCOMPARE(a.V[0], 10000040.0);
        QCOMPARE(a.V[1], 10000025.0);
        QCOMPARE(a.V[2], 10000060.0);
        QCOMPARE(a.Score, qint16(3));
        QCOMPARE(a.Kamppunt, kamppunt(100));   // the best two of 40, 25, 60
        QCOMPARE(a.Aluring, QStringLiteral("24-3065271"));
        QCOMPARE(a.Lid, QStringLiteral("20110042"));
        QCOMPARE(a.CC, QStringLiteral("A01"));

        const Kamprecord b = record("4-7A01");
        QCOMPARE(b.V[0], 0.0);
        QCOMPARE(b.V[2], 10000012.5);
        QCOMPARE(b.Score, qint16(1));
        QCOMPARE(b.Prijs, qint16(1));
        QVERIFY(!heeft("4-111A01"));
    }

    // Two prize pigeons under one stored competitor's key in one race (ring
    // years 24 and 14 end in the same digit): both count, one after the
    // other, and the total follows both.
    void twoPrizePigeonsUnderOneStoredKey()
    {
        Kampioenschap k = soort(Duifstandaard);
        k.aantalvluchten = 2;
        QVERIFY(race(k, "A21", {duif("20110042", 24, 7, 40)}).gelukt());
        QVERIFY(korrigeer(m_f, "A22", k, false).gelukt());
        const Rekenuitkomst u = race(k, "A22", {duif("20110042", 24, 7, 25), duif("20110043", 14, 7, 12.5f)});
        QVERIFY(u.gelukt());
        QCOMPARE(u.geteld, 2);
        const Kamprecord r = record("4-7A01");
        QCOMPARE(r.V[0], 10000040.0);
        QCOMPARE(r.V[1], 20000037.5);
        QCOMPARE(r.Score, qint16(3));
        QCOMPARE(r.Prijs, qint16(2));
        QCOMPARE(r.Kamppunt, kamppunt(77.5));
    }

    // The run takes a race out before it counts it, so running a race again
    // changes nothing; removing it empties its column for good, retires its
    // code and the totals follow; counting it again gives it a new column.
    void correctionAndRemoval()
    {
        Kampioenschap k = soort(Duifstandaard);
        k.aantalvluchten = 2;
        const QList<PrRecord> a22 = {duif("20110042", 24, 3065271, 70), duif("20110042", 24, 7, 5)};
        auto run = [&](const QString &code, const QList<PrRecord> &recs) {
            const Correctie c = korrigeer(m_f, code, k, false);
            const Rekenuitkomst u = race(k, code, recs);
            return c.gelukt() && u.gelukt() && c.novlucht == u.novlucht;
        };
        QVERIFY(run("A21", {duif("20110042", 24, 3065271, 40)}));
        QVERIFY(run("A22", a22));
        QVERIFY(run("A25", {duif("20110042", 24, 3065271, 60)}));
        const Kamprecord voor = record("4-3065271A01");
        QCOMPARE(voor.Kamppunt, kamppunt(130));
        QVERIFY(run("A22", a22));
        const Kamprecord na = record("4-3065271A01");
        QCOMPARE(na.V, voor.V);
        QCOMPARE(na.Score, qint16(3));
        QCOMPARE(na.Kamppunt, voor.Kamppunt);
        QCOMPARE(record("4-7A01").Score, qint16(1));

        const Correctie weg = korrigeer(m_f, "A22", k, true);
        QVERIFY(weg.gelukt());
        QCOMPARE(weg.novlucht, 2);
        QCOMPARE(m_f.readDict(VluchtcodesNaam), QStringLiteral("Vluchten@A21@XXX@A25@"));
        const Kamprecord a = record("4-3065271A01");
        QCOMPARE(a.V[1], 0.0);
        QCOMPARE(a.Score, qint16(2));
        QCOMPARE(a.Kamppunt, kamppunt(100));
        QCOMPARE(record("4-7A01").Score, qint16(0));
        QCOMPARE(record("4-7A01").Kamppunt, kamppunt(0));
        QCOMPARE(korrigeer(m_f, "A22", k, true).novlucht, 0);   // gone: nothing to remove

        QVERIFY(run("A22", a22));
        QCOMPARE(m_f.readDict(VluchtcodesNaam), QStringLiteral("Vluchten@A21@XXX@A25@A22@"));
        QCOMPARE(record("4-3065271A01").V[3], 10000070.0);
        QCOMPARE(record("4-3065271A01").Kamppunt, kamppunt(130));

        // "Hoogste percentage": the percentage follows the races left.
        QVERIFY(m_f.close() && KeyedFile::deleteFiles(kampioenbestand("A01", 5)));
        QVERIFY(openbestand(m_f, kampioenbestand("A01", 5)));
        const Kampioenschap p = soort(HoogstePercentage);
        Rekeninvoer in;
        in.poulebrieven = {{"20110042", 10}};
        race(p, "A21", {duif("20110042", 24, 1, 50, 0, 1, 10)}, in);
        in.poulebrieven = {{"20110042", 10}};
        race(p, "A22", {duif("20110042", 24, 1, 50, 0, 1, 10), duif("20110042", 24, 2, 50, 0, 2, 10)}, in);
        QCOMPARE(record("20110042A01").Kamppunt, QStringLiteral("000000015.000000"));
        QVERIFY(korrigeer(m_f, "A22", p, true).gelukt());
        QCOMPARE(record("20110042A01").Kamppunt, QStringLiteral("000000010.000000"));
        QCOMPARE(record("20110042A01").Score, qint16(10));
    }

    // The run reads only the records it needs. A stored competitor is found
    // by its key in any case, the first stored of two under one key; a new
    // one is added; the prize counters of the race counted last go to 0 in
    // every record, and a record with nothing of the race is left alone.
    void storedCompetitorsFoundByKey()
    {
        Kampioenschap k = soort(Duifstandaard);
        k.aantalvluchten = 2;
        QVERIFY(m_f.writeDict(VluchtcodesNaam, "Vluchten@A21@"));
        auto opgeslagen = [&](const QString &sleutel, qint16 score, double v1, qint16 prijs) {
            Kamprecord r;
            r.Sleutel = sleutel;
            r.Score = score;
            r.Prijs = prijs;
            r.V[0] = v1;
            r.Kamppunt = kamppunt(nposom(r, 2, 0));
            r.Reserve = "opgeslagen";
            QVERIFY(schrijven(m_f, r));
        };
        opgeslagen("4-3065271a01", 1, 10000040, 1);   // first stored under the key
        opgeslagen("4-3065271A01", 7, 10000001, 1);
        opgeslagen("4-555A01", 1, 10000030, 1);       // not in the next race
        opgeslagen("4-666A01", 1, 0, 0);              // nothing of the last race
        QVERIFY(korrigeer(m_f, "A22", k, false).gelukt());
        QVERIFY(race(k, "A22", {duif("20110042", 24, 3065271, 25), duif("20110042", 24, 8, 12)}).gelukt());

        QMap<QString, Kamprecord> recs;
        QVERIFY(m_f.forEach([&](const QString &pk) { recs.insert(pk, uitBuffer(m_f)); }));
        QCOMPARE(recs.keys(), (QStringList{"4-3065271A01", "4-3065271a01", "4-555A01", "4-666A01", "4-8A01"}));
        const Kamprecord &eerste = recs["4-3065271a01"];
        QCOMPARE(eerste.V[1], 10000025.0);
        QCOMPARE(eerste.Score, qint16(2));
        QCOMPARE(eerste.Prijs, qint16(1));
        QCOMPARE(eerste.Kamppunt, kamppunt(65));
        QCOMPARE(eerste.Reserve, QStringLiteral("opgeslagen"));
        const Kamprecord &tweede = recs["4-3065271A01"];
        QCOMPARE(tweede.Score, qint16(7));
        QCOMPARE(tweede.V[1], 0.0);
        QCOMPARE(recs["4-555A01"].Prijs, qint16(0));
        QCOMPARE(recs["4-555A01"].Kamppunt, kamppunt(30));
        QCOMPARE(recs["4-666A01"].Kamppunt, kamppunt(0));
        const Kamprecord &nieuw = recs["4-8A01"];
        QCOMPARE(nieuw.V[1], 10000012.0);
        QCOMPARE(nieuw.V[0], 0.0);
        QCOMPARE(nieuw.Score, qint16(1));
        QCOMPARE(nieuw.Kamppunt, kamppunt(12));
    }

    // The run counts a race on the store opened once, the correction's
    // records counted on in memory: over a season with a race counted twice
    // every record stands after each race as the two steps apart leave it,
    // in every kind.
    void runOnOneStoreAsInTwoSteps_data()
    {
        QTest::addColumn<int>("soortkamp");
        QTest::addColumn<int>("nogetoond");
        QTest::newRow("pigeons") << int(Duifstandaard) << 1;
        QTest::newRow("members") << int(NpoUniverseel) << 1;
        QTest::newRow("members, one per 5 entered") << int(NpoUniverseel) << 996;
        QTest::newRow("Limburg") << int(AfdLimburg) << 1;
        QTest::newRow("most prizes") << int(MeestePrijzen) << 1;
        QTest::newRow("highest percentage") << int(HoogstePercentage) << 1;
    }
    void runOnOneStoreAsInTwoSteps()
    {
        QFETCH(int, soortkamp);
        QFETCH(int, nogetoond);
        Kampioenschap k = soort(soortkamp);
        k.aantalvluchten = 2;
        k.nogetoond = nogetoond;
        k.nogetekend = 1;
        k.uitgetekende = 3;
        Kampioenschap apart = k;
        apart.kampno = 6;
        const auto races = seizoen();
        KeyedFile f;
        for (const auto &[code, recs] : races) {
            Rekeninvoer in;
            in.poulebrieven = {{"20110042", 10}, {"20110050", 8}};
            QVERIFY(korrigeer(m_f, code, k, false).gelukt());
            QVERIFY(race(k, code, recs, in).gelukt());
            in.regels = apart;
            in.org = "A01";
            in.organisatienaam = "A01 Afdeling";
            in.wedvluchtcode = code;
            in.prijzen = viaPrijzenbestand(code, recs);
            const Raceteling t = telRace("A01", in);
            QVERIFY(t.correctie.gelukt() && t.geteld && t.uitkomst.gelukt());
            QCOMPARE(t.uitkomst.novlucht, t.correctie.novlucht);
            // Race by race: a race's prize counters are gone after the next.
            QVERIFY(openbestand(f, kampioenbestand("A01", 6)));
            QCOMPARE(alles(f), alles(m_f));
            QVERIFY(f.close());
        }
        QVERIFY(openbestand(f, kampioenbestand("A01", 6)));
        const QStringList eenmaal = alles(f);
        QVERIFY(f.close());
        // The store counted in one run has the layout of the one counted
        // step by step.
        const QStringList schema = qortest::keyedFileSchema(kampioenbestand("A01", 6));
        QVERIFY(KeyedFile::deleteFiles(kampioenbestand("A01", 6)));
        QCOMPARE(eenmaal, alles(m_f));
        QVERIFY(eenmaal.size() > 3);
        QVERIFY(m_f.close());
        QCOMPARE(schema, qortest::keyedFileSchema(kampioenbestand("A01", 5)));
        QVERIFY(openbestand(m_f, kampioenbestand("A01", 5)));
    }

    // A race is taken out and counted again in one transaction: when a
    // competitor cannot be read half way, the race leaves the store as it
    // was (its prize counters of the race before, its counted races).
    void failedRaceLeavesTheStoreAsItWas()
    {
        Kampioenschap k;
        k.kampno = 7;
        k.soortkamp = Duifstandaard;
        k.aantalvluchten = 75;
        Rekeninvoer in;
        in.regels = k;
        in.org = "A01";
        in.organisatienaam = "A01 Afdeling";
        in.wedvluchtcode = "A21";
        in.prijzen = {duif("20110042", 24, 3000001, 100), duif("20110050", 24, 3000002, 90)};
        QVERIFY(telRace("A01", in).uitkomst.gelukt());
        // The second competitor's record is no longer to be found.
        sqlite3 *db = nullptr;
        const QString bestand = KeyedFile::fileSet(kampioenbestand("A01", 7)).value(0);
        QVERIFY(sqlite3_open(QFile::encodeName(bestand).constData(), &db) == SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "DELETE FROM kstand WHERE cid=(SELECT max(cid) FROM kstand)", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        KeyedFile f;
        QVERIFY(openbestand(f, kampioenbestand("A01", 7)));
        const QStringList voor = alles(f);
        QVERIFY(f.close());
        QCOMPARE(voor.size(), 2);   // one competitor and the counted races
        QVERIFY(voor.first().contains("|A01|1|0|"));   // its prize of race A21 (CC, Prijs, Prijsget)

        in.wedvluchtcode = "A22";
        const Raceteling t = telRace("A01", in);
        QVERIFY(!t.uitkomst.gelukt());
        QVERIFY(openbestand(f, kampioenbestand("A01", 7)));
        QCOMPARE(alles(f), voor);
        QVERIFY(f.close());
    }

    // Championships counted side by side, each on its own store, end as
    // counted one after the other, race after race; a store that cannot be
    // opened is reported for its own championship and stops no other.
    void racesSideBySide()
    {
        const QList<int> soorten = {Duifstandaard, NpoUniverseel, AfdLimburg, MeestePrijzen, HoogstePercentage,
                                    Natour, Natour};
        const auto races = seizoen();
        QVERIFY(QDir().mkpath(kampioenbestand("A01", 99) + ".kfd"));   // in the way of championship 99's store
        std::atomic<bool> bezig = false;
        bool tegelijk = false;
        int hokvragen = 0;
        for (const auto &[code, recs] : races) {
            QList<Rekeninvoer> samen;
            for (qsizetype i = 0; i < soorten.size(); ++i) {
                Rekeninvoer in;
                in.regels = soort(soorten[i]);
                in.regels.aantalvluchten = 2;
                in.regels.nogetoond = 1;
                in.regels.uitgetekende = 3;
                in.org = "A01";
                in.organisatienaam = "A01 Afdeling";
                in.wedvluchtcode = code;
                in.prijzen = viaPrijzenbestand(code, recs);
                in.poulebrieven = {{"20110042", 10}, {"20110050", 8}};
                in.seizoensjaar = 2024;
                in.hokring = [&](qint32 ring) {
                    tegelijk = tegelijk || bezig.exchange(true);   // the register is read one ring at a time
                    ++hokvragen;
                    bezig = false;
                    return std::optional<Hokringstand>(Hokringstand{ring == 7});
                };
                in.regels.kampno = int(10 + i);
                const Raceteling een = telRace("A01", in);
                QVERIFY(een.correctie.gelukt() && een.geteld && een.uitkomst.gelukt());
                in.regels.kampno = int(30 + i);
                samen << in;
            }
            samen << samen.first();
            samen.last().regels.kampno = 99;
            int gemeld = 0;
            const QList<Raceteling> tellingen = telRaces("A01", samen, [&](int klaar, int alle) {
                QCOMPARE(alle, int(samen.size()));
                QVERIFY(klaar > gemeld);
                gemeld = klaar;
            });
            QCOMPARE(gemeld, int(samen.size()));
            QCOMPARE(tellingen.size(), samen.size());
            for (qsizetype i = 0; i + 1 < tellingen.size(); ++i)
                QVERIFY2(tellingen[i].correctie.gelukt() && tellingen[i].geteld && tellingen[i].uitkomst.gelukt(),
                         qPrintable(tellingen[i].correctie.melding + tellingen[i].uitkomst.melding));
            QVERIFY(!tellingen.last().geteld);
            QVERIFY(tellingen.last().correctie.melding.contains("99"));
        }
        QVERIFY(hokvragen > 0);
        QVERIFY(!tegelijk);
        for (int i = 0; i < soorten.size(); ++i) {
            KeyedFile een, samen;
            QVERIFY(openbestand(een, kampioenbestand("A01", 10 + i)) && openbestand(samen, kampioenbestand("A01", 30 + i)));
            const QStringList verwacht = alles(een);
            QVERIFY(verwacht.size() > 1);
            QCOMPARE(alles(samen), verwacht);
            QVERIFY(een.close() && samen.close());
        }
    }

    // A federation result file written by the results run's own writer and
    // taken back in counts as the prize file it came from; a line whose
    // check code does not hold is reported and not counted; a line without
    // a prize and a file of another kind are passed over; the points can be
    // recomputed from 1000 down by the prizes of the pigeons entered.
    void resultFileTakenBackIn()
    {
        QList<PrRecord> recs = {duif("20110042", 24, 3065271, 40), duif("20110042", 24, 7, 12.5f),
                                duif("20110077", 23, 55, 3)};
        const uitslag::UKop kop = uKop();
        const uitslag::TempPrijs t = uPrijs();
        QStringList regels{uitslag::uKopregel(kop)};
        for (int i = 0; i < recs.size(); ++i) {
            recs[i].Afstand = 250000;
            regels << uitslag::uPrijsregel(i + 1, true, t, recs[i], 0);
        }
        regels << uitslag::uPrijsregel(4, false, t, duif("20110099", 24, 9, 0), 0);
        const QString map = m_folder.file("transmit/A21");
        QVERIFY(QDir().mkpath(map));
        auto schrijf = [&](const QString &naam, const QByteArray &inhoud) {
            return qortest::writeAll(map + "/" + naam, inhoud);
        };
        QVERIFY(schrijf("UA214400.UDP", uitslag::uBestand(regels, "UA214400.UDP")));
        QString vals = uitslag::uPrijsregel(1, true, t, duif("20110088", 24, 11, 900), 0);
        vals.replace(13, 8, "20110089");   // another member after sealing
        QVERIFY(schrijf("UA214401.udp", uitslag::uBestand({uitslag::uKopregel(kop), vals}, "UA214401.UDP")));
        QVERIFY(schrijf("notities.txt", "501000011"));

        const Uinlezing u = uBestandenLezen(map, "A01", Uteling::Overnemen);
        QCOMPARE(u.bestanden, 2);
        QCOMPARE(u.afgekeurd, QStringList{"UA214401.udp, regel 2"});
        QCOMPARE(u.prijzen.size(), 3);
        QCOMPARE(u.prijzen[1].Lliefh, QStringLiteral("20110042"));
        QCOMPARE(u.prijzen[1].PrijsC, qint16(2));
        QCOMPARE(u.prijzen[1].Afstand, 250000);

        const Kampioenschap k = soort(Duifstandaard);
        QVERIFY(race(k, "A21", recs).gelukt());
        KeyedFile uit;
        QVERIFY(openbestand(uit, kampioenbestand("A01", 6)));
        Rekeninvoer in;
        in.regels = k;
        in.org = "A01";
        in.organisatienaam = "A01 Afdeling";
        in.wedvluchtcode = "A21";
        in.prijzen = u.prijzen;
        QVERIFY(Berekenen(in, uit).gelukt());
        QCOMPARE(uit.info(), m_f.info());
        for (const char *sleutel : {"4-3065271A01", "4-7A01", "3-55A01"}) {
            QCOMPARE(uit.get("Sleutel", KeyedFile::Exact, sleutel), 0);
            const Kamprecord a = uitBuffer(uit), b = record(sleutel);
            QCOMPARE(a.V, b.V);
            QCOMPARE(a.Kamppunt, b.Kamppunt);
            QCOMPARE(a.Aluring, b.Aluring);
            QCOMPARE(a.Lid, b.Lid);
        }
        QVERIFY(uit.close());

        const Uinlezing h = uBestandenLezen(map, "A01", Uteling::Herberekenen);
        QCOMPARE(h.prijzen[0].PuntenC, 1000.0f);   // 23 pigeons: 6 prizes
        QCOMPARE(h.prijzen[1].PuntenC, 833.333f);
        QCOMPARE(h.prijzen[2].PuntenC, 666.667f);
        QCOMPARE(h.prijzen[2].PuntenZ, 3.0f);
        QCOMPARE(uBestandenLezen(m_folder.file("transmit/A22"), "A01", Uteling::Overnemen).bestanden, 0);
    }

    // A federation result line with a number its field cannot hold (a ring
    // of ten digits, a prize number above 32767, a distance of "6e28", a
    // number beyond a double) is refused and listed, sealed as it is; the
    // sound lines are taken. A heading whose count of pigeons is no number of
    // pigeons refuses its file.
    void resultFileNumbersOutOfRange()
    {
        const uitslag::UKop kop = uKop();
        const uitslag::TempPrijs t = uPrijs();
        // Field positions as the file counts them (from 1), width, the text.
        const struct {
            int van, breed;
            const char *tekst, *veld;
        } fouten[] = {{32, 10, "9999999999", "ringnummer"}, {4, 5, "40000", "prijsnummer"}, {48, 7, "6e28   ", "afstand"},
                      {48, 7, "1e99999", "afstand"},      {72, 7, "1e99999", "punten"}};
        QStringList regels{uitslag::uKopregel(kop)};
        QStringList verwacht;
        for (const auto &f : fouten) {
            QString regel = uitslag::uPrijsregel(int(regels.size()), true, t, duif("20110042", 24, 7, 40), 0);
            regel.replace(f.van - 1, f.breed, QString::fromLatin1(f.tekst));
            qint16 fout = 0;
            udp::lijncontrolecode(regel, 0, fout);   // sealed again: only the range refuses it
            regels << regel;
            verwacht << QStringLiteral("UA214400.UDP, regel %1: %2 buiten bereik").arg(regels.size()).arg(f.veld);
        }
        regels << uitslag::uPrijsregel(4, true, t, duif("20110077", 23, 55, 3), 0);
        const QString map = m_folder.file("transmit/A23");
        QVERIFY(QDir().mkpath(map));
        auto schrijf = [&](const QString &naam, const QByteArray &inhoud) {
            return qortest::writeAll(map + "/" + naam, inhoud);
        };
        QVERIFY(schrijf("UA214400.UDP", uitslag::uBestand(regels, "UA214400.UDP")));
        QString slechteKop = uitslag::uKopregel(kop);
        slechteKop.replace(140, 5, "9e99 ");
        qint16 fout = 0;
        udp::lijncontrolecode(slechteKop, 0, fout);
        QVERIFY(schrijf("UA214401.UDP", uitslag::uBestand({slechteKop, regels.last()}, "UA214401.UDP")));
        slechteKop.replace(140, 5, "1e999");
        udp::lijncontrolecode(slechteKop, 0, fout);
        QVERIFY(schrijf("UA214402.UDP", uitslag::uBestand({slechteKop, regels.last()}, "UA214402.UDP")));

        const Uinlezing u = uBestandenLezen(map, "A01", Uteling::Herberekenen);
        verwacht << QStringLiteral("UA214401.UDP, regel 1: aantal duiven buiten bereik")
                 << QStringLiteral("UA214402.UDP, regel 1: aantal duiven buiten bereik");
        QCOMPARE(u.buitenBereik, verwacht);
        QVERIFY2(u.afgekeurd.isEmpty(), qPrintable(u.afgekeurd.join(";")));
        QCOMPARE(u.prijzen.size(), 1);
        QCOMPARE(u.prijzen[0].Lliefh, QStringLiteral("20110077"));
    }

    void compositeChangesNothing()
    {
        const Rekenuitkomst u = race(soort(Samengesteld), "A21", {duif("20110042", 24, 1, 40)});
        QCOMPARE(u.novlucht, 0);
        QCOMPARE(m_f.info(), 0);
        QCOMPARE(m_f.readDict(VluchtcodesNaam), QString());
    }

    // Derby and pigeon teams count registered pigeons only: a pigeon
    // registered with its year typed in any form scores, and so does one
    // stored before under a key of the year as typed.
    void registeredPigeonsCount_data()
    {
        QTest::addColumn<int>("soortkamp");
        QTest::addColumn<QString>("jaar");   // as typed in the register, or a key stored before
        QTest::addColumn<QString>("sleutel");
        QTest::newRow("derby, year 4") << int(Derby) << QStringLiteral("4") << QStringLiteral("4-0065271A01");
        for (const char *j : {"24", "2024"})
            QTest::newRow(qPrintable(QStringLiteral("derby, year %1").arg(j))) << int(Derby) << QString(j)
                                                                                << QStringLiteral("24-0065271A01");
        QTest::newRow("team of pigeons, year 24") << int(PloegDuiven) << QStringLiteral("24")
                                                  << QStringLiteral("24-0065271A01");
        for (const char *s : {"24-65271A01", "4-65271A01", "2024-65271A01", "4-0065271A01"})
            QTest::newRow(qPrintable(QStringLiteral("stored as %1").arg(s))) << int(Derby) << QString() << QString(s);
    }
    void registeredPigeonsCount()
    {
        QFETCH(int, soortkamp);
        QFETCH(QString, jaar);
        QFETCH(QString, sleutel);
        if (jaar.isEmpty()) {
            Kamprecord eerder;
            eerder.Sleutel = sleutel;
            eerder.Lid = "20110042";
            eerder.CC = "A01";
            QVERIFY(schrijven(m_f, eerder));
        } else if (soortkamp == Derby) {
            QVERIFY(derbyRegistreren(m_f, "A01", "20110042", jaar.toInt(), 65271, QString()).gelukt());
        } else {
            QVERIFY(ploegRegistreren(m_f, "A01", Ploegregel{6, "7", "20110042", jaar.toInt(), 65271}, true, QString())
                        .gelukt());
        }
        const int voor = m_f.info();
        const Rekenuitkomst u =
            race(soort(soortkamp), "A21", {duif("20110042", 24, 65271, 40), duif("20110042", 24, 65272, 30)});
        QVERIFY(u.gelukt());
        QCOMPARE(u.geteld, 1);
        QCOMPARE(m_f.info(), voor);   // the pigeon not registered is not added
        QCOMPARE(record(sleutel).V[0], Telduif + 40);
        QCOMPARE(record(sleutel).Score, qint16(1));
    }

    // A key of the year's last digit is shared by rings ten years apart: a
    // pigeon registered under it with its year scores for its own ring only.
    void olderKeyOfAnotherYearDoesNotCount()
    {
        Kamprecord eerder;
        eerder.Sleutel = "4-0065271A01";
        eerder.Lid = "20110042";
        eerder.CC = "A01";
        eerder.jaar = 14;
        QVERIFY(schrijven(m_f, eerder));
        const Rekenuitkomst u = race(soort(Derby), "A21", {duif("20110042", 24, 65271, 40)});
        QVERIFY(u.gelukt());
        QCOMPARE(u.geteld, 0);
        QCOMPARE(record("4-0065271A01").Score, qint16(0));
    }

    // The point source: zone points of old pigeons only.
    void pointSourceByAge()
    {
        Kampioenschap k = soort(Duifstandaard);
        k.wissel = 11;
        PrRecord oud = duif("20110042", 22, 1, 40);
        oud.Zone = "o";
        PrRecord jong = duif("20110042", 24, 2, 40);
        jong.Zone = "J";
        QCOMPARE(race(k, "A21", {oud, jong}).geteld, 1);
        QCOMPARE(record("2-1A01").V[0], 10000020.0);
        QVERIFY(!heeft("4-2A01"));
    }

    // Gold rings: the ring year as the prize file stores it (two digits)
    // and the ring number must lie in a series.
    void goldRings()
    {
        Rekeninvoer in;
        in.goudenReeksen = {{{24, 3000000}, {24, 3999999}}};
        const Rekenuitkomst u = race(soort(GoudenRingenDuif), "A21",
                                     {duif("20110042", 24, 3065271, 40), duif("20110042", 24, 4065271, 40),
                                      duif("20110042", 23, 3065271, 40)},
                                     in);
        QCOMPARE(u.geteld, 1);
        QVERIFY(heeft("4-3065271A01"));
        QCOMPARE(m_f.info(), 1);
    }

    // The series as the special-prize window keeps them are the ones the
    // calculation gets.
    void goldRingSeriesAsKept()
    {
        Grid ringen;
        ringen.setCols(5);
        ringen.setRows(2);
        ringen.setTextMatrix(1, 3, special::goudenRingsleutel("24", "3000000"));
        ringen.setTextMatrix(1, 4, special::goudenRingsleutel("24", "3999999"));
        QVERIFY(ringen.saveGrid(m_folder.file("QXringen.grd"), GridSave::WithLayout));
        const auto reeksen = goudenReeksen();
        QCOMPARE(reeksen.size(), 1);
        QVERIFY(inGoudenReeks(reeksen, 24, 3065271));
        QVERIFY(!inGoudenReeks(reeksen, 23, 3065271));
        QFile::remove(m_folder.file("QXringen.grd"));
    }

    // Natour: a pigeon of this year's rings counts (the two-digit year of
    // the prize file against the race's year); one of another year, or one
    // basketed from the loft list, does not; a ring not registered keeps its
    // points.
    void natourComparesTheStoredRingYear()
    {
        Rekeninvoer in;
        in.seizoensjaar = 2024;
        in.hokring = [](qint32 ring) -> std::optional<Hokringstand> {
            if (ring == 4)
                return std::nullopt;
            return Hokringstand{ring == 3};
        };
        const Rekenuitkomst u = race(soort(Natour), "A21",
                                     {duif("20110042", 24, 1, 40), duif("20110042", 23, 2, 40),
                                      duif("20110042", 24, 3, 40), duif("20110042", 22, 4, 40)},
                                     in);
        QCOMPARE(u.geteld, 2);
        QVERIFY(heeft("4-1A01"));
        QVERIFY(heeft("2-4A01"));
        QVERIFY(!heeft("3-2A01"));
        QVERIFY(!heeft("4-3A01"));
    }

    void mostPrizes()
    {
        race(soort(MeestePrijzen), "A21", {duif("20110042", 24, 1, 40), duif("20110042", 24, 2, 10)});
        const Kamprecord r = record("20110042A01");
        QCOMPARE(r.V[0], 20000002.0);
        QCOMPARE(r.Prijs, qint16(2));
        QCOMPARE(r.Kamppunt, kamppunt(2));
    }

    // Highest percentage over three races: 10, 12 and 8 entered, 3, 0 and
    // 4 prizes.
    void highestPercentage()
    {
        const Kampioenschap k = soort(HoogstePercentage);
        auto prijzen = [](int aantal, int ingezet) {
            QList<PrRecord> l;
            for (int i = 1; i <= aantal; ++i)
                l << duif("20110042", 24, i, 50, 0, i, ingezet);
            return l;
        };
        Rekeninvoer in;
        in.poulebrieven = {{"20110042", 10}};
        race(k, "A21", prijzen(3, 10), in);
        in.poulebrieven = {{"20110042", 12}};
        race(k, "A22", {}, in);
        in.poulebrieven = {{"20110042", 8}};
        race(k, "A25", prijzen(4, 8), in);
        const Kamprecord r = record("20110042A01");
        QCOMPARE(r.V[0], 10.00003);
        QCOMPARE(r.V[1], 12.0);
        QCOMPARE(r.Score, qint16(30));
        QCOMPARE(r.Prijs, qint16(7));
        QCOMPARE(r.Kamppunt, QStringLiteral("000000023.333333"));
    }

    // The member championships: what each of a member's prize pigeons
    // brings in one race under the count rules.
    void memberCounting_data()
    {
        QTest::addColumn<int>("soortkamp");
        QTest::addColumn<int>("nogetoond");
        QTest::addColumn<int>("deelgetoond");
        QTest::addColumn<int>("nogetekend");
        QTest::addColumn<int>("uitgetekende");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("aantald");
        QTest::addColumn<QList<int>>("getekend");   // per pigeon, in clocking order
        QTest::addColumn<int>("geteld");            // pigeons counted
        QTest::addColumn<double>("punten");         // their points together

        const QList<int> drie{0, 0, 0};
        QTest::newRow("first two count") << 2 << 2 << 0 << 0 << 0 << "A21" << 10 << drie << 2 << 200.0;
        QTest::newRow("divided by 2") << 2 << 3 << 2 << 0 << 0 << "A21" << 10 << drie << 3 << 150.0;
        QTest::newRow("top 10 of the sheet") << 2 << 1 << 10 << 0 << 0 << "A21" << 20 << QList<int>{12, 4, 0} << 1
                                             << 100.0;
        QTest::newRow("all prize pigeons, at least 8") << 2 << 995 << 0 << 0 << 0 << "B21" << 5 << drie << 3
                                                       << 300.0 / 8;
        QTest::newRow("all prize pigeons, short race") << 2 << 995 << 0 << 0 << 0 << "Z21" << 5 << drie << 3
                                                       << 300.0 / 5;
        QTest::newRow("designated 1 to 3, two of them") << 2 << 0 << 0 << 2 << 3 << "A21" << 10
                                                        << QList<int>{4, 1, 3, 2} << 2 << 200.0;
        QTest::newRow("one pigeon in both steps") << 2 << 1 << 0 << 1 << 1 << "A21" << 10 << QList<int>{1} << 2
                                                  << 200.0;
        QTest::newRow("Limburg: over the designated limit counts as not designated")
            << 8 << 1 << 0 << 1 << 5 << "A21" << 10 << QList<int>{1, 2} << 2 << 200.0;
        QTest::newRow("Pyreneeen: not designated first") << 16 << 1 << 0 << 1 << 5 << "A21" << 10
                                                         << QList<int>{1, 2} << 2 << 200.0;
    }
    void memberCounting()
    {
        QFETCH(int, soortkamp);
        QFETCH(int, nogetoond);
        QFETCH(int, deelgetoond);
        QFETCH(int, nogetekend);
        QFETCH(int, uitgetekende);
        QFETCH(QString, code);
        QFETCH(int, aantald);
        QFETCH(QList<int>, getekend);
        QFETCH(int, geteld);
        QFETCH(double, punten);
        Kampioenschap k = soort(soortkamp);
        k.nogetoond = nogetoond;
        k.deelgetoond = deelgetoond;
        k.nogetekend = nogetekend;
        k.uitgetekende = uitgetekende;
        QList<PrRecord> recs;
        for (int i = 0; i < getekend.size(); ++i)
            recs << duif("20110042", 24, i + 1, 100, getekend[i], i + 1, aantald);
        QVERIFY(race(k, code, recs).gelukt());
        const Kamprecord r = record("20110042A01");
        QCOMPARE(int(r.V[0] / Telduif), geteld);
        QVERIFY(qAbs(r.V[0] - geteld * Telduif - punten) < 1e-6);
        QCOMPARE(int(r.Score), geteld);
    }

    // The refined rule: 23 entered, one per 5: five pigeons count, all
    // divided by 4.6, the fifth with 0.6 of its points. Kind 9 with 23
    // entered: three count, divided by 2.3, the third with 0.3.
    void partialLastPigeon()
    {
        QList<PrRecord> recs;
        for (int i = 1; i <= 6; ++i)
            recs << duif("20110042", 24, i, 46, 0, i, 23);
        Kampioenschap k = soort(NpoUniverseel);
        k.nogetoond = 996;
        race(k, "A21", recs);
        Kamprecord r = record("20110042A01");
        QCOMPARE(int(r.V[0] / Telduif), 5);
        QVERIFY(qAbs(r.V[0] - 5 * Telduif - (4 * 10 + 6)) < 1e-6);

        cleanup();
        init();
        k.soortkamp = Variabel110;
        k.nogetoond = 1;
        for (PrRecord &p : recs)
            p.PuntenC = 23;
        race(k, "A21", recs);
        r = record("20110042A01");
        QCOMPARE(int(r.V[0] / Telduif), 3);
        QVERIFY(qAbs(r.V[0] - 3 * Telduif - (10 + 10 + 3)) < 1e-6);
    }

    // Teams of members count registered members only.
    void memberTeamsCountRegisteredMembersOnly()
    {
        Kamprecord lid;
        lid.Sleutel = "20110042A01";
        QVERIFY(schrijven(m_f, lid));
        Kampioenschap k = soort(PloegLeden);
        k.nogetoond = 1;
        const Rekenuitkomst u = race(k, "A21", {duif("20110042", 24, 1, 100), duif("20110099", 24, 2, 100)});
        QCOMPARE(u.geteld, 1);
        QVERIFY(!heeft("20110099A01"));
    }

    // A Ladies League race: both pigeons of one entry, designated or not,
    // land on the one record of the entry's key.
    void ladiesEntryIsOneCompetitor()
    {
        Kampioenschap k = soort(NpoUniverseel);
        k.nogetoond = 5;
        k.nogetekend = 5;
        k.uitgetekende = 5;
        Rekeninvoer in;
        in.ladiesvlucht = true;
        PrRecord a = duif("20110042", 24, 1, 100, 0, 1);
        PrRecord b = duif("20110042", 24, 2, 50, 1, 2);
        a.Naam = b.Naam = "Team Zonnestraal";
        PrRecord c = duif("20110042", 24, 3, 10, 0, 3);
        c.Naam = "Team Maan";
        race(k, "A21", {a, b, c}, in);
        QCOMPARE(m_f.info(), 2);
        const QString sleutel = ladiessleutel("20110042", "A01", values::padRight("Team Zonnestraal", 32));
        QVERIFY(sleutel.endsWith("A01"));
        QCOMPARE(sleutel.size(), 11);
        const Kamprecord r = record(sleutel);
        QCOMPARE(int(r.V[0] / Telduif), 3);   // a, and b in both steps
        QCOMPARE(r.Prijs, qint16(2));
        QCOMPARE(r.Prijsget, qint16(1));
        QVERIFY(!heeft("20110042A01"));
    }

    // A designated divisor of 0 in an old table divides by 1.
    void designatedDivisorZeroDividesByOne()
    {
        Kampioenschap k = soort(NpoUniverseel);
        k.nogetekend = 1;
        k.uitgetekende = 1;
        k.deelgetekend = 0;
        race(k, "A21", {duif("20110042", 24, 1, 100, 1)});
        QCOMPARE(record("20110042A01").V[0], Telduif + 100);
    }

    // The prize file is found by the results run's name; a missing one is
    // reported and not created.
    void missingPrizeFileIsReported()
    {
        Globals &g = globals();
        g.wedvluchtcode = "A21";
        g.wedvlucht = "Quievrain";
        const QString pad = prijzenbestandVanRace("A01");
        QCOMPARE(pad, prijzenbestand("A21-Quievrain", "A01"));
        QFile::remove(pad);
        const Invoerlezing l = rekeninvoer(soort(Duifstandaard), pad);
        QVERIFY(!l.gelukt);
        QVERIFY(l.melding.contains("A21-Quievrain-A01-pr.new"));
        QVERIFY(!QFileInfo::exists(pad));

        QVERIFY(prijzenbestandSchrijven("A21-Quievrain", "A01", {duif("20110042", 24, 1, 100)}));
        const Invoerlezing m = rekeninvoer(soort(Duifstandaard), pad);
        QVERIFY(m.gelukt);
        QCOMPARE(m.invoer.prijzen.size(), 1);
        QCOMPARE(m.invoer.wedvluchtcode, QStringLiteral("A21"));
    }

    // More than 75 races do not fit: nothing is counted and it is said.
    void seventySixthRaceIsRefused()
    {
        QString codes = "Vluchten@";
        for (int i = 1; i <= AantalVluchten; ++i)
            codes += QStringLiteral("B%1@").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(m_f.writeDict(VluchtcodesNaam, codes));
        const Rekenuitkomst u = race(soort(Duifstandaard), "C01", {duif("20110042", 24, 1, 100)});
        QVERIFY(!u.gelukt());
        QCOMPARE(m_f.info(), 0);
        QCOMPARE(m_f.readDict(VluchtcodesNaam), codes);
    }
};

QTEST_GUILESS_MAIN(TestKampioenberekenen)
#include "tst_kampioenberekenen.moc"
