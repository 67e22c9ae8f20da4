/*
 * Exercises the championship store end to end, with a program folder renewed before each test
 * function or data row. The store tests pass a Kamprecord through schrijven into a KeyedFile made
 * by openbestand, then read it back with uitBuffer from a fresh opening, so they see what reached
 * the disk rather than what a handle remembers. The rest tests functions that need no store: race
 * columns, season totals, text forms of totals, count rules and the proposed column. Where exact
 * digits matter, results are held against a second calculation, either a full sort or the general
 * pattern formatter.
 */
#include "championships/definitions.h"
#include "championships/kamplog.h"
#include "championships/store.h"
#include "core/keyedfile.h"
#include "core/storebatch.h"
#include "platform/values.h"

#include "coresupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <sqlite3.h>

using namespace qor;
using namespace qor::kampioen;

class TestKampioenstore : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder m_folder;

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so a
    // store made in one test is not found by the next. That is why tests can reuse the A01 prefix.
    void init() { qortest::freshProgram(m_folder); }

    // The first opening creates the store with its 89 fields at its own
    // name; a second opening finds it and keeps what was written.
    void createdOnceWithItsFields()
    {
        // Only the part before the dash reaches the file name, and the number is padded to two
        // digits: "A01-Afdeling" with 3 gives "A01-kampioenschap-03".
        const QString basis = kampioenbestand(QStringLiteral("A01-Afdeling"), 3);
        QCOMPARE(basis, m_folder.path() + "/kampioen/A01-kampioenschap-03");
        KeyedFile f;
        QVERIFY(openbestand(f, basis));
        const QStringList velden = f.fieldNames();
        QCOMPARE(velden.size(), 89);
        QCOMPARE(velden.first(), QStringLiteral("Sleutel"));
        // Thirteen fields precede the races, so race k stands at index 12 + k: V01 at 13, V75 at
        // 87, and Reserve closes the list at 88. In the record itself the same race is V[k - 1].
        QCOMPARE(velden.at(13), QStringLiteral("V01"));
        QCOMPARE(velden.at(87), QStringLiteral("V75"));
        QCOMPARE(velden.last(), QStringLiteral("Reserve"));
        QCOMPARE(f.recordSize(), 16384);
        Kamprecord r;
        r.Sleutel = "4-3065271A01";
        r.Aluring = "2024-1234567890";   // longer than the field: cut to 12
        r.V[2] = 20000012.5;
        QVERIFY(schrijven(f, r));
        QVERIFY(f.writeDict(VluchtcodesNaam, "Vluchten@A21@"));
        qortest::fixture(f.close(), f.lastError());

        QVERIFY(openbestand(f, basis));
        QCOMPARE(f.info(), 1);
        QCOMPARE(f.readDict(VluchtcodesNaam), QStringLiteral("Vluchten@A21@"));
        // The key was written with "A01" and is looked up with "a01": an exact lookup ignores
        // case. A result of 0 means found, and the record is then in the buffer that uitBuffer
        // reads.
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "4-3065271a01"), 0);
        const Kamprecord terug = uitBuffer(f);
        QCOMPARE(terug.V[2], 20000012.5);
        QCOMPARE(terug.Aluring.size(), 12);
    }

    // A store of the older layout (one wide keyed-file record per
    // competitor) is converted at its first opening: every field of every
    // record, the record keys, the storage order and the counted races
    // stay; a conversion that fails leaves the old file as it was.
    void olderLayoutConverted()
    {
        const QString basis = kampioenbestand("A01", 4);
        QVERIFY(QDir().mkpath(m_folder.file("kampioen")));
        // Builds the old layout by hand, since openbestand would create the current one. Names,
        // widths and order together form the layout being converted, so they must not follow later
        // changes to the current store.
        QList<KeyedFile::FieldDef> velden;
        for (const QString &naam : QStringList{"Sleutel", "Kamppunt", "Lid"})
            velden.append({naam, '$', naam == QLatin1String("Lid") ? 8 : 16, true});
        velden.append({"jaar", '%', 2, false});
        velden.append({"Alu-ring", '$', 12, true});
        for (const QString &naam : QStringList{"Score", "Duiven"})
            velden.append({naam, '%', 2, false});
        velden.append({"CC", '$', 4, true});
        for (const QString &naam : QStringList{"Prijs", "Prijsget"})
            velden.append({naam, '%', 2, false});
        velden.append({"Ver", '$', 4, true});
        velden.append({"Ploegnr", '$', 12, true});
        velden.append({"Afstand", '#', 8, false});
        for (int k = 1; k <= AantalVluchten; ++k)
            velden.append({vluchtveld(k), '#', 8, false});
        velden.append({"Reserve", '$', 25, false});
        QVERIFY(KeyedFile::create(basis, Recordgrootte, velden));
        QList<Kamprecord> oud;
        {
            // This handle lives in its own block and is closed before the file is opened directly
            // through SQLite below.
            KeyedFile f;
            QVERIFY(f.open(basis));
            // The keys are deliberately not in sorted order, so the later check on their sequence
            // can tell storage order from key order.
            for (const QString &sleutel : QStringList{"9-3000001A01", "20110042A01", "1-17A01"}) {
                Kamprecord r;
                r.Sleutel = sleutel;
                // The size of the list makes each record differ: totals 1234.5, 1235.5 and 1236.5,
                // scores 3, 4 and 5. Swapped records would therefore show up in the comparison.
                r.Kamppunt = kamppunt(1234.5 + oud.size());
                r.Lid = "20110042";
                r.jaar = 24;
                r.Aluring = "24-3000001";
                r.Score = qint16(3 + oud.size());
                r.CC = "A01";
                r.Prijs = 2;
                r.Prijsget = 1;
                r.Ploegnr = "7";
                r.Afstand = 12.5;
                // Fills the first and the last race column, so a shift by one at either end of the
                // 75 would be noticed.
                r.V[0] = 20001234.5;
                r.V[74] = 10000017.25;
                r.Reserve = "Liefhebber";
                QVERIFY(schrijven(f, r));
                oud << r;
            }
            QVERIFY(f.writeDict(VluchtcodesNaam, "Vluchten@A21@A22@"));
            QVERIFY(f.close());
        }
        const QString bestand = KeyedFile::fileSet(basis).value(0);

        // A conversion that fails: a field listed at a column the records lack.
        QByteArray voor;
        {
            sqlite3 *db = nullptr;
            QVERIFY(sqlite3_open(QFile::encodeName(bestand).constData(), &db) == SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "INSERT INTO kfields VALUES(500,'Reserve','$',25,0)", nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
            // Taken after the extra field row is in and the database is closed, so the comparison
            // after the failed opening covers that attempt alone.
            voor = qortest::readAll(bestand);
            KeyedFile f;
            QVERIFY(!openbestand(f, basis));
            QCOMPARE(qortest::readAll(bestand), voor);
            // Takes the extra field row out again; with it in place the opening below would fail
            // like the one before.
            QVERIFY(sqlite3_open(QFile::encodeName(bestand).constData(), &db) == SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, "DELETE FROM kfields WHERE no=500", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }

        KeyedFile f;
        QVERIFY(openbestand(f, basis));
        QCOMPARE(f.readDict(VluchtcodesNaam), QStringLiteral("Vluchten@A21@A22@"));
        QList<Kamprecord> nu;
        QStringList sleutels;
        // forEach loads each record into the buffer of f before the call, so uitBuffer must run
        // inside the callback to get the record belonging to pk.
        QVERIFY(f.forEach([&](const QString &pk) {
            sleutels << pk;
            nu << uitBuffer(f);
        }));
        QVERIFY(f.close());
        QCOMPARE(sleutels, (QStringList{"9-3000001A01", "20110042A01", "1-17A01"}));
        QCOMPARE(nu.size(), oud.size());
        // Comparing the packed form checks the fields of a record in one go, instead of naming
        // each of them here.
        for (int i = 0; i < oud.size(); ++i)
            QCOMPARE(Kamplog::inPakken(nu[i]), Kamplog::inPakken(oud[i]));
        QVERIFY(qortest::readAll(bestand) != voor);
    }

    // What a caller writes into the keyed file openbestand made reaches the
    // store with each commit: a record written, changed, deleted, a named
    // value, a batch of them. A write the store refuses fails, and so does
    // one over a competitor the store changed since the file was made.
    void writesReachTheStore()
    {
        const QString basis = kampioenbestand("A01", 5);
        // Reads through a second handle, so the answer shows what is in the store and not what f
        // holds. It lists "key=score" for each record in storage order, then the race list, which
        // is an empty string while none has been written.
        auto sleutels = [&] {
            KeyedFile g;
            QStringList l;
            if (!openbestand(g, basis))
                return QStringList{"(niet geopend)"};
            (void)g.forEach([&](const QString &pk) { l << pk + "=" + QString::number(uitBuffer(g).Score); });
            l << g.readDict(VluchtcodesNaam);
            (void)g.close();
            return l;
        };
        KeyedFile f;
        QVERIFY(openbestand(f, basis));
        Kamprecord r;
        r.Sleutel = "4-3065271A01";
        r.Score = 1;
        QVERIFY(schrijven(f, r));
        QCOMPARE(sleutels(), (QStringList{"4-3065271A01=1", ""}));
        {
            // Three writes in one batch: the first replaces the existing competitor, as its key is
            // unchanged; the second adds one, because only the key was altered and Score is still
            // 2; the third sets the named value.
            StoreBatch batch;
            r.Score = 2;
            QVERIFY(schrijven(f, r));
            r.Sleutel = "20110042A01";
            QVERIFY(schrijven(f, r));
            QVERIFY(f.writeDict(VluchtcodesNaam, "Vluchten@A21@"));
            QVERIFY(batch.commit());
        }
        QCOMPARE(sleutels(), (QStringList{"4-3065271A01=2", "20110042A01=2", "Vluchten@A21@"}));
        QVERIFY(f.remove("4-3065271A01"));
        QCOMPARE(sleutels(), (QStringList{"20110042A01=2", "Vluchten@A21@"}));

        // Changed elsewhere meanwhile: what the keyed file still holds of it
        // does not overwrite it.
        {
            // r still carries key 20110042A01, so g raises that competitor from 2 to 5 while f was
            // last in step with the store at 2.
            KeyedFile g;
            QVERIFY(openbestand(g, basis));
            r.Score = 5;
            QVERIFY(schrijven(g, r));
            QVERIFY(g.close());
        }
        r.Score = 6;
        // Refused because f last knew Score 2 and the store now has 5. The listing after it proves
        // that 6 was not written.
        QVERIFY(!schrijven(f, r));
        QCOMPARE(sleutels(), (QStringList{"20110042A01=5", "Vluchten@A21@"}));

        // The store is gone from under the open keyed file.
        QVERIFY(KeyedFile::deleteFiles(basis));
        r.Score = 3;
        // The write must fail rather than make the file anew; the last check of this test confirms
        // that nothing reappeared.
        QVERIFY(!schrijven(f, r));
        (void)f.close();
        QVERIFY(!KeyedFile::exists(basis));
    }

    // A store that cannot be made leaves nothing behind and a closed handle.
    void failedCreationLeavesNothing()
    {
        // A folder where the store's file should be.
        QVERIFY(QDir().mkpath(m_folder.file("kampioen/A01-kampioenschap-01.kfd")));
        KeyedFile f;
        QVERIFY(!openbestand(f, kampioenbestand("A01", 1)));
        QVERIFY(!f.isOpen());
        // On the closed handle a lookup answers 1, not found, instead of 0.
        QCOMPARE(f.get("Sleutel", KeyedFile::Exact, "x"), 1);
    }

    void raceColumns_data()
    {
        QTest::addColumn<QString>("voor");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("na");
        QTest::addColumn<int>("kolom");
        // The column is the 1-based place of the code after the "Vluchten" heading, and the first
        // race also creates that heading in an empty list.
        QTest::newRow("first race") << "" << "A21" << "Vluchten@A21@" << 1;
        QTest::newRow("third race appended") << "Vluchten@A21@A22@" << "A25" << "Vluchten@A21@A22@A25@" << 3;
        QTest::newRow("counted again keeps its column") << "Vluchten@A21@A22@A25@" << "A22"
                                                         << "Vluchten@A21@A22@A25@" << 2;
        // XXX keeps the place of the removed race, so A25 stays at column 3 and the values already
        // stored under V03 still belong to it. A22 therefore gets column 4 and not its former 2.
        QTest::newRow("removed race counted again is appended") << "Vluchten@A21@XXX@A25@" << "A22"
                                                                << "Vluchten@A21@XXX@A25@A22@" << 4;
        QTest::newRow("no race code changes nothing") << "Vluchten@A21@" << "  " << "Vluchten@A21@" << 0;
    }
    void raceColumns()
    {
        QFETCH(QString, voor);
        QFETCH(QString, code);
        QFETCH(QString, na);
        QFETCH(int, kolom);
        QString codes = voor;
        // vluchtkolom changes codes in place when it appends. The lookup two lines on uses that
        // changed list, so both must give the same column, or 0 for a blank code.
        QCOMPARE(vluchtkolom(codes, code), kolom);
        QCOMPARE(codes, na);
        QCOMPARE(bestaandeVluchtkolom(codes, code), kolom);
    }

    void seasonTotal_data()
    {
        QTest::addColumn<QList<double>>("waarden");
        QTest::addColumn<int>("maxv");
        QTest::addColumn<int>("telling");
        QTest::addColumn<double>("totaal");
        // Each value is a multiple of 10000000 plus points: 40, 0, 25 and 60. By points the best
        // three give 60 + 40 + 25 = 125; by score the whole values count, 20000060 + 10000040 +
        // 10000025 = 40000125.
        const QList<double> vier{10000040, 0, 10000025, 20000060};
        QTest::newRow("best three by points") << vier << 3 << 0 << 125.0;
        QTest::newRow("best three by score") << vier << 3 << 1 << 40000125.0;
        QTest::newRow("all races") << vier << 75 << 0 << 125.0;
        QTest::newRow("more than all") << vier << 99 << 0 << 125.0;
        QTest::newRow("no race") << vier << 0 << 0 << 0.0;
        QTest::newRow("other totalling") << vier << 3 << 2 << 0.0;
    }
    void seasonTotal()
    {
        QFETCH(QList<double>, waarden);
        QFETCH(int, maxv);
        QFETCH(int, telling);
        QFETCH(double, totaal);
        Kamprecord r;
        for (int i = 0; i < waarden.size(); ++i)
            r.V[size_t(i)] = waarden[i];
        QCOMPARE(nposom(r, maxv, telling), totaal);
    }

    // The total sums the best races largest first, as sorting all 75 values
    // does, to the last bit: records with few and many races, values that
    // are whole multiples of a counted pigeon, below 0, and every limit.
    void seasonTotalAsAFullSortGivesIt()
    {
        auto doorSorteren = [](const Kamprecord &r, int maxv, int telling) {
            if (maxv < 1)
                return 0.0;
            std::array<double, AantalVluchten> w{};
            for (int k = 0; k < AantalVluchten; ++k) {
                const double v = r.V[size_t(k)];
                // floor rounds down, so a value below 0 does not stay negative here: -5 becomes
                // Telduif - 5, which then ranks among the largest. nposom has to follow this for
                // telling 0.
                w[size_t(k)] = telling == 0 ? v - Telduif * std::floor(v / Telduif) : telling == 1 ? v : 0.0;
            }
            // A limit of 99 is brought back to 75; otherwise the middle iterator of partial_sort
            // would lie past the end of the array.
            const int n = std::min(maxv, AantalVluchten);
            std::partial_sort(w.begin(), w.begin() + n, w.end(), std::greater<double>());
            double som = 0;
            for (int k = 0; k < n; ++k)
                som += w[size_t(k)];
            return som;
        };
        // A fixed seed gives the same records on every run, so the record number in a failure
        // message can be reproduced.
        QRandomGenerator rnd(3737);
        for (int i = 0; i < 2000; ++i) {
            Kamprecord r;
            const int gevuld = rnd.bounded(0, AantalVluchten + 1);
            for (int j = 0; j < gevuld; ++j) {
                const int soort = rnd.bounded(5);
                // Dividing by 1 to 7 gives fractions that are rarely exact in binary, which makes
                // the sum sensitive to the order of adding.
                const double punten = rnd.generateDouble() * 1000.0 / (1 + rnd.bounded(7));
                // One in five values is a whole multiple, one lies just below 0 and one below
                // -Telduif; the other two are ordinary scores. A column drawn twice keeps the last
                // value, so fewer than gevuld may be filled.
                r.V[size_t(rnd.bounded(AantalVluchten))] = soort == 0 ? Telduif * rnd.bounded(1, 4)
                    : soort == 1                                     ? -punten
                    : soort == 2                                     ? -Telduif - punten
                                                                     : Telduif * rnd.bounded(1, 3) + punten;
            }
            for (const int maxv : {0, 1, 3, 10, gevuld, AantalVluchten - gevuld, 75, 99})
                for (const int telling : {0, 1, 2}) {
                    const double verwacht = doorSorteren(r, maxv, telling);
                    const double uitkomst = nposom(r, maxv, telling);
                    // Compares the bytes because QCOMPARE on doubles allows a small relative
                    // difference, which would hide a different order of adding.
                    QVERIFY2(std::memcmp(&verwacht, &uitkomst, sizeof(double)) == 0,
                             qPrintable(QStringLiteral("record %1, maxv %2, telling %3: %4 instead of %5")
                                            .arg(i).arg(maxv).arg(telling).arg(uitkomst, 0, 'g', 17)
                                            .arg(verwacht, 0, 'g', 17)));
                }
        }
    }

    // The text order of the total is its numeric order.
    void totalsSortAsText()
    {
        QCOMPARE(kamppunt(125), QStringLiteral("0000000000125.00"));
        QCOMPARE(kamppunt(40000125.5), QStringLiteral("0000040000125.50"));
        // Works because of the leading zeros: "0000000000099.99" sorts before "0000000000100.00",
        // whereas "99.99" would sort after "100.00".
        QVERIFY(kamppunt(99.99) < kamppunt(100));
        QCOMPARE(kamppuntPercentage(100.0 * 7 / 30), QStringLiteral("000000023.333333"));
    }

    // A total is written as the number pattern writes it, on the rounding
    // edges too: 15 significant digits, halves away from zero, a minus sign
    // only when something shows, a value wider than its places whole.
    void totalsAsThePatternWritesThem()
    {
        QList<double> waarden{0.0,      -0.0,       0.125,     0.005,      1.005,     2.675,      -2.675,
                              0.0049,   -0.004,     -0.005,    99.995,     999999.995, 10000000.125,
                              1e-300,   123456789012.345, 999999999999999.0, 1e15,   -1e15 - 2, 5e17,
                              20000060.0, 10000000.0 / 3, 100.0 * 7 / 30, 0.0000005, 0.00000049999};
        QRandomGenerator rnd(37);
        for (int i = 0; i < 3000; ++i) {
            const double schaal = std::pow(10.0, rnd.bounded(-8, 17));
            // Two kinds of value per round: one spread over many magnitudes, about a quarter of
            // them negative, and one in eighths. Odd eighths such as 0.125 and 0.375 are exact in
            // binary and lie precisely halfway between two hundredths.
            waarden << (rnd.generateDouble() - 0.25) * schaal << std::round(rnd.generateDouble() * 1e6) / 8.0;
        }
        waarden << std::numeric_limits<double>::quiet_NaN() << std::numeric_limits<double>::infinity();
        for (const double v : waarden) {
            // The general formatter with the same pattern is the reference, for NaN and infinity
            // as well.
            QCOMPARE(kamppunt(v), values::Format(v, QStringLiteral("0000000000000.00")));
            QCOMPARE(kamppuntPercentage(v), values::Format(v, QStringLiteral("000000000.000000")));
        }
    }

    void countRules_data()
    {
        QTest::addColumn<int>("regel");
        QTest::addColumn<int>("ingezet");
        QTest::addColumn<int>("uitkomst");
        QTest::newRow("plain number") << 3 << 23 << 3;
        // Rules 996 to 999 divide the entered pigeons and round up: 23 / 5 = 4.6 gives 5, 23 / 10
        // gives 3, 21 / 20 gives 2, while 15 / 15 stays 1. Numbers on either side, 3 and 1000,
        // come back unchanged.
        QTest::newRow("one per 5") << 996 << 23 << 5;
        QTest::newRow("one per 10") << 997 << 23 << 3;
        QTest::newRow("one per 15") << 998 << 15 << 1;
        QTest::newRow("one per 20") << 999 << 21 << 2;
        QTest::newRow("above the range") << 1000 << 23 << 1000;
    }
    void countRules()
    {
        QFETCH(int, regel);
        QFETCH(int, ingezet);
        QFETCH(int, uitkomst);
        // Both functions must apply the same rule, so each row is checked against the two of them.
        QCOMPARE(tellen2(regel, ingezet), uitkomst);
        QCOMPARE(DELER(regel, ingezet), uitkomst);
    }

    void designatedDivisorAsTyped()
    {
        QVERIFY(delerToegestaan("1"));
        // Spaces around the number are accepted, and so is a rule number such as 997. Below, zero,
        // negatives, a fraction under 1 and words are refused.
        QVERIFY(delerToegestaan(" 997 "));
        QVERIFY(!delerToegestaan("0"));
        QVERIFY(!delerToegestaan("-2"));
        QVERIFY(!delerToegestaan("0.5"));
        QVERIFY(!delerToegestaan("twee"));
    }

    // The race column proposed from the counted-races log.
    void raceColumnProposal()
    {
        // Builds a log line in its fixed layout: quoted, numbers right-aligned in six places, the
        // name filled out to twenty, the date as dd-MM-yy.
        auto regel = [](int nr, int kolom, const QString &naam, const QString &datum) {
            return QStringLiteral("\"%1|%2|%3|%4|Naam\"")
                .arg(nr, 6)
                .arg(kolom, 6)
                .arg(naam.leftJustified(20))
                .arg(datum);
        };
        const QStringList log{regel(7, 1, "Quievrain", "05-05-24"), regel(7, 2, "Pommeroeul", "12-05-24"),
                              regel(8, 1, "Pommeroeul", "12-05-24"), regel(7, 3, "Duffel", "19-05-24")};
        // Championship 7 already has this race on this date in column 2, so that column is
        // proposed again. An unknown race gets 4, after columns 1 to 3. Championship 8 has the
        // same race in column 1, and 9 has no lines, so it starts at 1.
        QCOMPARE(vluchtvoorstel(log, 7, "Pommeroeul", QDate(2024, 5, 12)), 2);
        QCOMPARE(vluchtvoorstel(log, 7, "Nergens", QDate(2024, 5, 12)), 4);
        QCOMPARE(vluchtvoorstel(log, 8, "Pommeroeul", QDate(2024, 5, 12)), 1);
        QCOMPARE(vluchtvoorstel(log, 9, "Pommeroeul", QDate(2024, 5, 12)), 1);
    }
};

// Runs the tests without a GUI application. The moc file has to be included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestKampioenstore)
#include "tst_kampioenstore.moc"
