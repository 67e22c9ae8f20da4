// Reading a station's race file for the fond club: only the listed members'
// pool sheets and their designated pigeons, every clock; a second reading
// keeps the pool sheets; a line whose check code fails is not stored; the
// file's own year dates its clocks; refused files and a failing store
// change nothing.

#include "core/records.h"
#include "core/recordstore.h"
#include "exchange/fondclub.h"
#include "platform/faults.h"
#include "platform/values.h"

#include "exchange/support_fondclub.h"
#include "testsupport.h"
#include "exchange/support_storerij.h"

#include <QTemporaryDir>
#include <QTest>

using namespace qor;

namespace {

const QString kEen = QStringLiteral("25630001");
const QString kTwee = QStringLiteral("25630002");
const QString kDrie = QStringLiteral("25630003");   // not in the fond club
const QString kVier = QStringLiteral("25630004");   // listed without its leading digits

struct Stores {
    RecordStore vspoule, duif, klok, lid, hok;
    racefile::Bron bron() { return racefile::Bron{vspoule, duif, klok, lid, hok}; }
    QList<int> aantallen() const { return {vspoule.recordCount(), klok.recordCount(), duif.recordCount()}; }
};

using qortest::rij;

// The race of 18 May 2024: four members with pool sheets, two clocks (one
// numbered "00"), and pigeons of every member, one of them clocked.
QStringList raceregels()
{
    using namespace qortest::udp;
    return {
        kop(QStringLiteral("180524")),
        poule(QStringLiteral("2563"), kEen, 1, 3),
        poule(QStringLiteral("2563"), kTwee, 1, 0),
        poule(QStringLiteral("2563"), kDrie, 1, 2),
        poule(QStringLiteral("2563"), kVier, 1, 1),
        klok(kEen, 0, QStringLiteral("1805"), QStringLiteral("060000"), QStringLiteral("1805"),
             QStringLiteral("200000"), QStringLiteral("1805"), QStringLiteral("200000")),
        klok(kDrie, 1, QStringLiteral("1805"), QStringLiteral("060000"), QStringLiteral("1805"),
             QStringLiteral("200000"), QStringLiteral("1805"), QStringLiteral("200000")),
        duif(kEen, 24, 1234567, 1, QStringLiteral("1805"), QStringLiteral("123000"), 0),
        duif(kEen, 24, 1234568, 2),
        duif(kEen, 24, 1234569, 3),
        duif(kTwee, 23, 7654321, 1),
        duif(kDrie, 24, 1111111, 1),
        duif(kVier, 24, 2222222, 1),
    };
}

} // namespace

class TestFondclub : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_map;
    std::unique_ptr<Stores> m_s;

    QString bestand(const QByteArray &bytes)
    {
        const QString pad = m_map->filePath(QStringLiteral("D242563.UDP"));
        qortest::fixture(qortest::writeAll(pad, bytes), pad);
        return pad;
    }

    fondclub::Invoer invoer(const QString &pad, int aantal = fondclub::kAlleDuiven)
    {
        fondclub::Invoer in;
        in.bestand = pad;
        in.org = QStringLiteral("FON");
        in.organisatie = QStringLiteral("FONDCLUB NOORD");
        in.niveau = 3;
        in.aantal = aantal;
        in.leden = {kEen, kTwee, QStringLiteral("2563004")};
        in.race.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 15));
        in.afstand = [](const QString &) { return 500000.0; };
        return in;
    }

    QString duifRij(const QString &ringkey)
    {
        return rij(m_s->duif, QStringLiteral("Ringkey"), ringkey, {"Lid", "Get(1)", "Jaar", "Alu-ring", "Afd", "Lidget"});
    }

private slots:
    void initTestCase() { faults::routeStoresThroughSeam(); }

    void init()
    {
        m_map = std::make_unique<QTemporaryDir>();
        m_s = std::make_unique<Stores>();
        const struct {
            RecordStore &store;
            const char *naam;
            const RecordDefinition &def;
        } winkels[] = {{m_s->vspoule, "race_poulen", PouleRecord()}, {m_s->duif, "race_duiven", DuifRecord()},
                       {m_s->klok, "race_klokken", KlokRecord()},   {m_s->lid, "lid", LidRecord()},
                       {m_s->hok, "hokringen", HokringRecord()}};
        for (const auto &w : winkels)
            QVERIFY(createStore(w.store, m_map->filePath(QString::fromLatin1(w.naam)), w.def));
        for (const QString &nr : {kEen, kTwee, kDrie, kVier}) {
            m_s->lid.addNew();
            QVERIFY(m_s->lid.setField(QStringLiteral("NPO-lidnr"), nr));
            QVERIFY(m_s->lid.setField(QStringLiteral("Zone"), QStringLiteral("N")));
            QVERIFY(m_s->lid.update());
        }
    }
    void cleanup()
    {
        m_s.reset();
        m_map.reset();
    }

    // Pool sheets of the listed members only (a number without its eight
    // digits never matches); every clock of the file; the pigeons of the
    // members with a sheet up to the designated number, under the one pigeon
    // key; a sheet without a count takes the number to select unless all
    // pigeons are taken; the clocked pigeon's speed in metres per second.
    void listedMembersAndDesignatedPigeons_data()
    {
        QTest::addColumn<int>("aantal");
        QTest::addColumn<QString>("inlegTwee");
        QTest::addColumn<QStringList>("ringen");
        QTest::newRow("all pigeons") << 999 << "0" << QStringList{"24-1234567", "24-1234568", "24-1234569", "23-7654321"};
        QTest::newRow("two designated") << 2 << "2" << QStringList{"24-1234567", "24-1234568", "23-7654321"};
    }
    void listedMembersAndDesignatedPigeons()
    {
        QFETCH(int, aantal);
        QFETCH(QString, inlegTwee);
        QFETCH(QStringList, ringen);
        const fondclub::Uitkomst u =
            fondclub::inlezen(m_s->bron(), invoer(bestand(qortest::udp::bestand(raceregels())), aantal));
        QCOMPARE(u.soort, fondclub::Uitkomst::Gelezen);
        QCOMPARE(u.foutregels, 0);
        QCOMPARE(m_s->aantallen(), (QList<int>{2, 2, int(ringen.size())}));

        const QStringList velden{"Pkey", "Lokaal", "Org", "Lid", "orgver", "niv", "Uitslag", "Afd", "Inleg"};
        QCOMPARE(rij(m_s->vspoule, QStringLiteral("OrgLid"), QStringLiteral("FON") + kEen, velden),
                 QStringLiteral("FON256325630001|2563|FON|25630001|FON2563|3|1|FON|3"));
        QCOMPARE(rij(m_s->vspoule, QStringLiteral("OrgLid"), QStringLiteral("FON") + kTwee, {"Inleg"}), inlegTwee);
        for (const QString &nr : {kDrie, kVier})
            QCOMPARE(rij(m_s->vspoule, QStringLiteral("OrgLid"), QStringLiteral("FON") + nr, {"Lid"}),
                     QStringLiteral("<ontbreekt>"));

        QCOMPARE(rij(m_s->klok, QStringLiteral("SLEUTEL"), klokSleutel(kEen, 1),
                     {"Lid", "Kloknr", "ZETSLAG", "M_KLOK", "L_KLOK", "VERLOOP", "Type"}),
                 QStringLiteral("25630001|1|18-05-24 06:00:00|18-05-24 20:00:00|18-05-24 20:00:00|0|2"));
        QVERIFY(rij(m_s->klok, QStringLiteral("SLEUTEL"), klokSleutel(kDrie, 1), {"Lid"}) == kDrie);

        for (const QString &r : ringen)
            QVERIFY2(duifRij(r) != QStringLiteral("<ontbreekt>"), qPrintable(r));
        QCOMPARE(duifRij(QStringLiteral("24-1234568")), QStringLiteral("25630001|2|24|1234568|FON|256300010002"));
        QCOMPARE(duifRij(QStringLiteral("24-1111111")), QStringLiteral("<ontbreekt>"));
        // 500 km in 5 h 15 min.
        QCOMPARE(rij(m_s->duif, QStringLiteral("Ringkey"), QStringLiteral("24-1234567"),
                     {"Kloknr-1", "vak", "Zone", "Zuiv-tijd"}),
                 QStringLiteral("1|1|N|18-05-24 12:30:00"));
        QVERIFY(qAbs(m_s->duif.field(QStringLiteral("Snelheid")).toDouble() - 500000.0 / 18900.0) < 1e-3);
    }

    // A second reading, with the list emptied and two pigeons to select:
    // the pool sheets stay as the first reading made them, clocks and the
    // designated pigeons are overwritten, the third pigeon stays.
    void aSecondReadingKeepsThePoolSheets()
    {
        const QString pad = bestand(qortest::udp::bestand(raceregels()));
        QVERIFY(fondclub::inlezen(m_s->bron(), invoer(pad)).gelukt());
        fondclub::Invoer tweede = invoer(pad, 2);
        tweede.leden.clear();
        const fondclub::Uitkomst u = fondclub::inlezen(m_s->bron(), tweede);
        QVERIFY(u.gelukt());
        QCOMPARE(u.poulestaten, 0);
        QCOMPARE(u.klokken, 2);
        QCOMPARE(u.duiven, 3);
        QCOMPARE(m_s->aantallen(), (QList<int>{2, 2, 4}));
        QCOMPARE(rij(m_s->vspoule, QStringLiteral("OrgLid"), QStringLiteral("FON") + kTwee, {"Inleg"}),
                 QStringLiteral("0"));
    }

    // The basketing file read after the clocked one: its line of the
    // clocked pigeon carries no clocking and erases nothing.
    void aLineWithoutAClockingKeepsTheArrival()
    {
        QVERIFY(fondclub::inlezen(m_s->bron(), invoer(bestand(qortest::udp::bestand(raceregels())))).gelukt());
        const QStringList velden{"Const-tijd", "Zuiv-tijd", "Snelheid", "Kloknr-1"};
        const QString aankomst = rij(m_s->duif, QStringLiteral("Ringkey"), QStringLiteral("24-1234567"), velden);
        QVERIFY2(aankomst.startsWith(QStringLiteral("123000|18-05-24 12:30:00|")), qPrintable(aankomst));
        QStringList zonder = raceregels();
        zonder.replace(zonder.indexOf(qortest::udp::duif(kEen, 24, 1234567, 1, QStringLiteral("1805"),
                                                          QStringLiteral("123000"), 0)),
                       qortest::udp::duif(kEen, 24, 1234567, 1));
        QVERIFY(fondclub::inlezen(m_s->bron(), invoer(bestand(qortest::udp::bestand(zonder)))).gelukt());
        QCOMPARE(rij(m_s->duif, QStringLiteral("Ringkey"), QStringLiteral("24-1234567"), velden), aankomst);
    }

    // A line changed after it was sealed is not stored and is counted; the
    // rest of the file is read.
    void tamperedLinesAreNotStored()
    {
        QStringList regels = raceregels();
        regels[7].replace(QStringLiteral("1234567"), QStringLiteral("1234560"));   // the clocked pigeon
        regels[6].replace(15, 2, QStringLiteral("02"));                           // the clock of kDrie
        const fondclub::Uitkomst u = fondclub::inlezen(m_s->bron(), invoer(bestand(qortest::udp::bestand(regels))));
        QVERIFY(u.gelukt());
        QCOMPARE(u.foutregels, 2);
        QCOMPARE(u.foutregelnummers, (QList<int>{7, 8}));
        QCOMPARE(m_s->aantallen(), (QList<int>{2, 1, 3}));
        QCOMPARE(duifRij(QStringLiteral("24-1234560")), QStringLiteral("<ontbreekt>"));
        QCOMPARE(duifRij(QStringLiteral("24-1234567")), QStringLiteral("<ontbreekt>"));
    }

    // A race of 30 December clocked on 2 January, read in whatever year:
    // its dates carry the file's year and the next.
    void datesCarryTheFilesYear()
    {
        using namespace qortest::udp;
        const QStringList regels{
            kop(QStringLiteral("301223")), poule(QStringLiteral("2563"), kEen, 1, 1),
            klok(kEen, 1, QStringLiteral("2912"), QStringLiteral("180000"), QStringLiteral("0201"),
                 QStringLiteral("240000"), QStringLiteral("0201"), QStringLiteral("235950")),
            duif(kEen, 23, 4444444, 1, QStringLiteral("0101"), QStringLiteral("101500"))};
        QVERIFY(fondclub::inlezen(m_s->bron(), invoer(bestand(qortest::udp::bestand(regels)))).gelukt());
        QCOMPARE(rij(m_s->klok, QStringLiteral("SLEUTEL"), klokSleutel(kEen, 1), {"ZETSLAG", "M_KLOK", "L_KLOK", "VERLOOP"}),
                 QStringLiteral("29-12-23 18:00:00|02-01-24 23:59:59|02-01-24 23:59:50|-9"));
        QCOMPARE(rij(m_s->duif, QStringLiteral("Ringkey"), QStringLiteral("23-4444444"), {"Dag"}),
                 QString::number(values::weekdayFromFriday(QDate(2024, 1, 1))));
    }

    // Files that are not read change nothing.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("soort");
        QStringList geenKop = raceregels();
        geenKop.removeFirst();
        QStringList kapotteKop = raceregels();
        kapotteKop[0].replace(5, 6, QStringLiteral("190524"));
        QTest::newRow("empty file") << QByteArray() << int(fondclub::Uitkomst::Leeg);
        QTest::newRow("no header first") << qortest::udp::bestand(geenKop) << int(fondclub::Uitkomst::OnjuisteVersie);
        QTest::newRow("header changed") << qortest::udp::bestand(kapotteKop) << int(fondclub::Uitkomst::Beschadigd);
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, soort);
        QCOMPARE(int(fondclub::inlezen(m_s->bron(), invoer(bestand(bytes))).soort), soort);
        QCOMPARE(int(fondclub::inlezen(m_s->bron(), invoer(QString())).soort), int(fondclub::Uitkomst::GeenBestand));
        QCOMPARE(m_s->aantallen(), (QList<int>{0, 0, 0}));
    }

    // A store that fails half-way stores nothing of the file.
    void aFailedStoreStoresNothing()
    {
        const QString pad = bestand(qortest::udp::bestand(raceregels()));
        {
            faults::FailingWrites f(faults::Writer::Store, 2000);
            const fondclub::Uitkomst u = fondclub::inlezen(m_s->bron(), invoer(pad));
            QCOMPARE(u.soort, fondclub::Uitkomst::Mislukt);
            QVERIFY(!u.fout.isEmpty());
        }
        QCOMPARE(m_s->aantallen(), (QList<int>{0, 0, 0}));
    }
};

QTEST_GUILESS_MAIN(TestFondclub)
#include "tst_fondclub.moc"
