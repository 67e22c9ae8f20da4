// A unit of two stores (one in the program folder, one in "vluchten") killed
// in a child process, and what the kill left damaged, cut, moved or left
// behind: every store is put back whole, or none is and the user is told
// which file the next step needs.

#include "core/records.h"
#include "core/recordstore.h"
#include "core/storebatch.h"
#include "core/storeunit.h"

#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace qor;

namespace {

// The two stores of the unit, below `map`.
QString lidBasis(const QString &map)
{
    return map + QStringLiteral("/lid");
}
QString raceBasis(const QString &map)
{
    return map + QStringLiteral("/vluchten/race_duiven");
}

bool voegToe(RecordStore &s, int van, int aantal)
{
    for (int i = van; i < van + aantal; ++i) {
        s.addNew();
        if (!s.setField(QStringLiteral("NPO-lidnr"), QString::number(24660000 + i))
            || !s.setField(QStringLiteral("Naam"), QStringLiteral("Liefhebber %1 met een naam die ruimte vraagt").arg(i))
            || !s.update())
            return false;
    }
    return true;
}

// The child: adds three members to each store in one unit, killed at `stap`.
int kind(const QString &map, const QByteArray &stap)
{
    StoreUnit::setTestHook([stap](const char *s) {
        if (stap == s)
            ::raise(SIGKILL);
    });
    RecordStore lid, race;
    if (!openStore(lid, lidBasis(map), LidRecord()) || !openStore(race, raceBasis(map), LidRecord()))
        return 2;
    StoreUnit unit({&lid, &race});
    if (!unit.begin())
        return 3;
    StoreBatch batch;
    if (!voegToe(lid, 1000, 3) || !voegToe(race, 1000, 3))
        return 4;
    return unit.commit(batch) ? 0 : 5;
}

// The number of records of both stores as an opening finds them (an opening
// puts back what a kill left under way).
QList<int> aantallen(const QString &map, bool raceEerst = true)
{
    RecordStore lid, race;
    if (raceEerst && !openStore(race, raceBasis(map), LidRecord()))
        return {};
    if (!openStore(lid, lidBasis(map), LidRecord()))
        return {};
    if (!raceEerst && !openStore(race, raceBasis(map), LidRecord()))
        return {};
    return {lid.recordCount(), race.recordCount()};
}

QStringList eenheidsbestanden(const QString &map)
{
    QStringList uit;
    for (const QString &m : {map, map + QStringLiteral("/vluchten")})
        for (const QString &f : QDir(m).entryList({QStringLiteral("*-eenheid*")}, QDir::Files))
            uit << f;
    uit.sort();
    return uit;
}

} // namespace

class TestStoreUnit : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_map;

    QString map() const { return m_map->path(); }
    QString lidData() const { return map() + QStringLiteral("/lid.ISD"); }
    QString raceData() const { return map() + QStringLiteral("/vluchten/race_duiven.ISD"); }

    // A member store of 300 members (more than eight pages) and an empty race
    // store; the child adds to both and is killed at `stap`.
    void gedood(const QByteArray &stap)
    {
        m_map = std::make_unique<qortest::ProgramFolder>();
        QVERIFY(QDir().mkpath(map() + QStringLiteral("/vluchten")));
        {
            RecordStore lid, race;
            QVERIFY(createStore(lid, lidBasis(map()), LidRecord()));
            QVERIFY(createStore(race, raceBasis(map()), LidRecord()));
            StoreBatch batch;
            QVERIFY(voegToe(lid, 0, 300));
            QVERIFY(batch.commit());
            QVERIFY(lid.close() && race.close());
        }
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--kind"), map(), QString::fromLatin1(stap)});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        (void)StoreUnit::takeRecovered();
        (void)StoreUnit::takeUnrecovered();
    }

private slots:
    void cleanup() { m_map.reset(); }

    // Killed after both stores committed and before the unit was done: the
    // next opening of either store puts both back, also when the program
    // folder was renamed in between (the unit's files name the stores
    // relative to it).
    void aKilledUnitIsPutBackWhole_data()
    {
        QTest::addColumn<bool>("verplaatst");
        QTest::addColumn<bool>("raceEerst");
        QTest::newRow("opened by its race store") << false << true;
        QTest::newRow("opened by its member store") << false << false;
        QTest::newRow("program folder renamed") << true << true;
    }
    void aKilledUnitIsPutBackWhole()
    {
        QFETCH(bool, verplaatst);
        QFETCH(bool, raceEerst);
        gedood("gecommit");
        QString waar = map();
        if (verplaatst) {
            waar = map() + QStringLiteral("-verplaatst");
            QVERIFY(QDir().rename(map(), waar));
        }
        const QList<int> n = aantallen(waar, raceEerst);
        const QStringList over = eenheidsbestanden(waar);
        if (verplaatst)
            QVERIFY(QDir().rename(waar, map()));
        QCOMPARE(n, (QList<int>{300, 0}));
        QCOMPARE(over, QStringList());
        const QStringList gemeld = StoreUnit::takeRecovered();
        QCOMPARE(gemeld.size(), 1);
        QVERIFY(gemeld.first().contains(QStringLiteral("lid.ISD")) && gemeld.first().contains(QStringLiteral("race_duiven.ISD")));
        QVERIFY(StoreUnit::takeUnrecovered().isEmpty());
    }

    // What a kill left, damaged afterwards: no store is replaced while one
    // copy is missing or unsound, or the mark or list cannot be read whole.
    // Both stores stay as the kill left them, so do the unit's files, and
    // the message names the file the next step needs.
    void aDamagedUnitReplacesNothing_data()
    {
        QTest::addColumn<QString>("bestand");   // relative to the program folder
        QTest::addColumn<QString>("schade");
        QTest::newRow("copy that is no store") << "lid.ISD-eenheid.db" << "rommel";
        QTest::newRow("copy cut to eight pages") << "lid.ISD-eenheid.db" << "afgebroken";
        QTest::newRow("second copy missing") << "vluchten/race_duiven.ISD-eenheid.db" << "weg";
        QTest::newRow("list cut after its first line") << "lid.ISD-eenheid.lijst" << "afgebroken";
        QTest::newRow("list naming a file outside") << "lid.ISD-eenheid.lijst" << "buiten";
    }
    void aDamagedUnitReplacesNothing()
    {
        QFETCH(QString, bestand);
        QFETCH(QString, schade);
        gedood("gecommit");
        const QString pad = map() + QLatin1Char('/') + bestand;
        QVERIFY(QFileInfo::exists(pad));
        QFile f(pad);
        if (schade == QLatin1String("weg")) {
            QVERIFY(f.remove());
        } else if (schade == QLatin1String("afgebroken") && bestand.endsWith(QLatin1String(".db"))) {
            const QByteArray kop = qortest::readAll(pad).left(100);
            const int pagina = (uchar(kop.at(16)) << 8) | uchar(kop.at(17));
            QVERIFY(f.size() > 8 * pagina);
            QVERIFY(f.resize(8 * pagina));
        } else if (schade == QLatin1String("afgebroken")) {
            QVERIFY(qortest::writeAll(pad, qortest::readAll(pad).split('\n').first() + '\n'));
        } else {
            QVERIFY(qortest::writeAll(pad, schade == QLatin1String("rommel")
                                               ? QByteArray(9000, 'x')
                                               : QByteArray("lid.ISD\n../elders/race_duiven.ISD\neinde 2\n")));
        }
        const QStringList voor = eenheidsbestanden(map());

        QCOMPARE(aantallen(map()), (QList<int>{303, 3}));
        QCOMPARE(eenheidsbestanden(map()), voor);
        QVERIFY(StoreUnit::takeRecovered().isEmpty());
        const QStringList gemeld = StoreUnit::takeUnrecovered();
        QCOMPARE(gemeld.size(), 1);
        QVERIFY2(gemeld.first().contains(QFileInfo(bestand).fileName()), qPrintable(gemeld.first()));
        QVERIFY(gemeld.first().contains(QStringLiteral("niets teruggezet")));
    }

    // A mark that cannot be read whole is not taken as a unit done: its
    // store stays as it is and keeps its copy, and the user learns which
    // mark. The other store's sound mark then puts back the unit whole.
    void aDamagedMarkIsNotTakenAsDone_data()
    {
        QTest::addColumn<QByteArray>("merk");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("without its list") << QByteArray("lid.ISD\n");
        QTest::newRow("of another store") << QByteArray("hok.ISD\nlid.ISD-eenheid.lijst\n");
        QTest::newRow("a full path, as before") << QByteArray("/elders/lid.ISD\n/elders/lid.ISD-eenheid.lijst\n");
    }
    void aDamagedMarkIsNotTakenAsDone()
    {
        QFETCH(QByteArray, merk);
        gedood("gecommit");
        QVERIFY(qortest::writeAll(lidData() + QStringLiteral("-eenheid"), merk));
        const QString gemeld = StoreUnit::recover(lidData());
        QVERIFY2(gemeld.contains(QStringLiteral("lid.ISD-eenheid ")) && gemeld.contains(QStringLiteral("niets teruggezet")),
                 qPrintable(gemeld));
        {
            RecordStore lid;
            QVERIFY(openStore(lid, lidBasis(map()), LidRecord()));
            QCOMPARE(lid.recordCount(), 303);
        }
        QVERIFY(QFileInfo::exists(lidData() + QStringLiteral("-eenheid.db")));
        QVERIFY(StoreUnit::takeRecovered().isEmpty());

        QCOMPARE(aantallen(map()), (QList<int>{300, 0}));
        QCOMPARE(eenheidsbestanden(map()), QStringList());
        QCOMPARE(StoreUnit::takeRecovered().size(), 1);
        QVERIFY(StoreUnit::takeUnrecovered().isEmpty());   // put back whole after all: no longer news
    }

    // Killed after the copies were made and before any was marked: nothing
    // was written yet, and the start-up removes the copies that no mark
    // names (they may be as large as the stores).
    void copiesWithoutAMarkAreRemovedAtStartUp()
    {
        gedood("gekopieerd");
        QCOMPARE(eenheidsbestanden(map()), (QStringList{"lid.ISD-eenheid.db", "race_duiven.ISD-eenheid.db"}));
        StoreUnit::startup({map(), map() + QStringLiteral("/vluchten")});
        QCOMPARE(eenheidsbestanden(map()), QStringList());
        QCOMPARE(aantallen(map()), (QList<int>{300, 0}));
        QVERIFY(StoreUnit::takeRecovered().isEmpty());
        QVERIFY(StoreUnit::takeUnrecovered().isEmpty());
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--kind") == 0)
        return kind(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]));
    TestStoreUnit tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_storeunit.moc"
