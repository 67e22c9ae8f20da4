#include "core/records.h"
#include "core/recordstore.h"
#include "core/sqlitedb.h"
#include "platform/faults.h"

#include "testsupport.h"

#include <QTest>

#include <sqlite3.h>

#include <array>

using qor::RecordStore;

namespace {

// A small store: 1 "Code" text 4 indexed, 2 "Nr" 16-bit, 3 "Naam" text 8
// indexed, 4 "Bedrag" double, 5 "Datum" date indexed.
const QString kLayout = QStringLiteral("X$*4%X$*8#XD");
const QStringList kNames = {"Pkey", "Code", "Nr", "Naam", "Bedrag", "Datum"};

bool makeStore(RecordStore &s, const QString &base)
{
    s.setLayout(kLayout);
    s.setFileName(base);
    if (!s.create())
        return false;
    for (int i = 0; i < kNames.size(); ++i)
        s.setFieldName(i, kNames.at(i));
    return true;
}

void add(RecordStore &s, const QString &code, int nr, const QString &naam = QString())
{
    s.addNew();
    s.setField("Code", code);
    s.setField("Nr", nr);
    s.setField("Naam", naam);
    QVERIFY(s.update());
}

// The "Nr" values met walking from the current record with `step` until EOF/BOF.
QList<int> walk(RecordStore &s, void (RecordStore::*step)(), bool backward = false)
{
    QList<int> out;
    while (backward ? !s.bof() : !s.eof()) {
        out << s.field("Nr").toInt();
        (s.*step)();
    }
    return out;
}

} // namespace

class TestRecordStore : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder m_folder;
    QString base(const QString &name) const { return m_folder.file(name); }

    // The records of the store at `b` as committed: what another process
    // (here: a plain connection) sees; -1 when it cannot be read.
    static int committedRecords(const QString &b)
    {
        sqlite3 *db = nullptr;
        int n = -1;
        if (sqlite3_open_v2(QFile::encodeName(b + ".ISD").constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            == SQLITE_OK) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT count(*) FROM rec", -1, &st, nullptr) == SQLITE_OK
                && sqlite3_step(st) == SQLITE_ROW)
                n = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return n;
    }

private slots:
    void emptyStoreIsAtEofAtOnce()
    {
        RecordStore s;
        QVERIFY(makeStore(s, base("leeg")));
        QVERIFY(s.eof());
        QVERIFY(s.bof());
        QCOMPARE(s.recordCount(), 0);
        QCOMPARE(s.fieldCount(), 5);
        s.moveFirst();
        QVERIFY(s.eof());
        QVERIFY(!s.field("Code").isValid());
        QVERIFY(s.seek("X") != 0);
        qortest::fixture(s.close(), s.lastError());
        qortest::fixture(s.close(), s.lastError());   // closing twice is harmless
        QVERIFY(s.open());
        QVERIFY(s.eof());
    }

    void seekFindsFirstOfDuplicatesAndWalksThem()
    {
        RecordStore s;
        QVERIFY(makeStore(s, base("dup")));
        add(s, "B", 1);
        add(s, "A", 2);
        add(s, "B", 3);
        add(s, "C", 4);
        add(s, "B", 5);
        s.setIndex("Code");
        s.moveFirst();
        QCOMPARE(s.seek("B"), 0);
        QCOMPARE(s.field("Nr").toInt(), 1);
        QList<int> seen;
        while (!s.eof() && s.text("Code") == QLatin1String("B")) {
            seen << s.field("Nr").toInt();
            s.moveNext();
        }
        QCOMPARE(seen, (QList<int>{1, 3, 5}));
        QCOMPARE(s.text("Code"), QStringLiteral("C"));
        QVERIFY(s.seek("BB") != 0);
        QVERIFY(s.seek("") != 0);
        QVERIFY(s.seek("D") != 0);
        // Key longer than the field: cut to the width like the stored values.
        add(s, "WXYZ", 6);
        QCOMPARE(s.seek("WXYZ123"), 0);
        QCOMPARE(s.field("Nr").toInt(), 6);
    }

    void walksFollowTheCurrentIndex()
    {
        RecordStore s;
        QVERIFY(makeStore(s, base("walk")));
        add(s, "C", 1, "aap");
        add(s, "A", 2, "noot");
        add(s, "B", 3, "mies");
        add(s, "A", 4, "aap");
        s.setIndex("code");
        s.moveFirst();
        QCOMPARE(walk(s, &RecordStore::moveNext), (QList<int>{2, 4, 3, 1}));
        s.moveLast();
        QCOMPARE(walk(s, &RecordStore::movePrevious, true), (QList<int>{1, 3, 4, 2}));
        s.setIndex("Naam");
        s.moveFirst();
        QCOMPARE(walk(s, &RecordStore::moveNext), (QList<int>{1, 4, 3, 2}));
        s.setIndex(0);
        QCOMPARE(s.index(), QStringLiteral("Pkey"));
        s.moveFirst();
        QCOMPARE(walk(s, &RecordStore::moveNext), (QList<int>{1, 2, 3, 4}));
        // Past either end and back.
        s.movePrevious();
        QCOMPARE(s.field("Nr").toInt(), 4);
        s.moveFirst();
        s.movePrevious();
        QVERIFY(s.bof());
        s.moveNext();
        QCOMPARE(s.field("Nr").toInt(), 1);
        // Changing the field of the current index moves the record in the walk.
        s.setIndex("Code");
        QCOMPARE(s.seek("C"), 0);
        s.setField("Code", "0");
        QVERIFY(s.update());
        s.moveNext();
        QCOMPARE(s.field("Nr").toInt(), 2);
        QCOMPARE(s.recordCount(), 4);
    }

    void fieldsFirstReadInTheMiddleOfAWalk()
    {
        // Walks fetch only the fields the program reads; a field read for the
        // first time half-way must neither skip nor repeat records, also with
        // unsaved changes on the current record.
        RecordStore s;
        QVERIFY(makeStore(s, base("midwalk")));
        for (int i = 1; i <= 6; ++i)
            add(s, i % 2 ? "A" : "B", i, QStringLiteral("n%1").arg(i));
        for (auto step : {&RecordStore::moveNext, &RecordStore::findNext}) {
            qortest::fixture(s.close(), s.lastError());   // a fresh open knows no fields read yet
            QVERIFY(s.open());
            s.setIndex("Code");
            QVERIFY(s.setFilter("field(\"Code\")>=\"A\" and field(\"Code\")<=\"B\""));
            step == &RecordStore::findNext ? s.findFirst() : s.moveFirst();
            QList<int> seen;
            QStringList names;
            while (!s.eof()) {
                seen << s.field("Nr").toInt();
                if (seen.size() == 2) {
                    s.setField("Bedrag", 1.5);                 // unsaved change
                    names << s.text("Naam");                    // first read of Naam
                } else if (seen.size() >= 4) {
                    names << s.text("Naam");
                    QCOMPARE(s.field("Datum"), QVariant(QDateTime()));   // first read of Datum
                }
                (s.*step)();
            }
            QCOMPARE(seen, (QList<int>{1, 3, 5, 2, 4, 6}));
            QCOMPARE(names, (QStringList{"n3", "n2", "n4", "n6"}));
            QCOMPARE(s.seek("A"), 0);
            s.moveNext();
            QCOMPARE(s.number("Bedrag"), 1.5);   // written when the walk moved on
            s.setField("Bedrag", 0.0);
        }
    }

    void readAllGivesWhatAWalkGives()
    {
        // The one-pass reader meets the records in the walk's order and reads
        // each value as field() converts it, across field kinds too; pending
        // changes are written first, and the current record stays.
        RecordStore s;
        QVERIFY(makeStore(s, base("readall")));
        add(s, "C", 1, "12ab");
        add(s, "A", 2, "noot");
        add(s, "B", 3, QStringLiteral("m\u00e9s \u20ac"));
        add(s, "A", 4, "aap");
        QVERIFY(s.setField("Bedrag", 2.75));
        QVERIFY(s.setField("Datum", QDateTime(QDate(2026, 5, 9), QTime(14, 3, 27))));
        QVERIFY(s.update());
        s.setIndex("Code");
        QCOMPARE(s.seek("B"), 0);
        QVERIFY(s.setField("Nr", 30));   // not yet written
        const QStringList velden{"Nr", "Naam", "Bedrag", "Datum", "Geen", "Code", "Pkey"};
        QList<QStringList> gelezen;
        QVERIFY(s.readAll("Code", velden, [&](const RecordStore::Row &r) {
            QStringList rij;
            for (int k = 0; k < velden.size(); ++k)
                rij << r.text(k) << QString::number(r.integer(k)) << QString::number(r.number(k))
                    << r.dateTime(k).toString(Qt::ISODateWithMs);
            gelezen << rij;
        }));
        QCOMPARE(s.field("Nr").toInt(), 30);   // still the current record
        s.moveNext();
        QCOMPARE(s.field("Nr").toInt(), 1);

        QList<QStringList> gelopen;
        s.moveFirst();
        QCOMPARE(s.field("Nr").toInt(), 2);
        for (; !s.eof(); s.moveNext()) {
            QStringList rij;
            for (const QString &v : velden) {
                const QVariant w = s.field(v);
                rij << w.toString() << QString::number(w.toInt()) << QString::number(w.toDouble())
                    << w.toDateTime().toString(Qt::ISODateWithMs);
            }
            gelopen << rij;
        }
        QCOMPARE(gelezen.size(), 4);
        QCOMPARE(gelezen, gelopen);
        QCOMPARE(gelezen.at(2).at(0), QStringLiteral("30"));

        QVERIFY(!s.readAll("Geen", velden, [](const RecordStore::Row &) {}));
    }

    void filterRanges_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("on the index") << "Code"
                                      << "field(\"Code\")>=\"B\" and field(\"Code\")<=\"C\"" << QList<int>{2, 1, 4};
        QTest::newRow("other index order") << "Naam"
                                           << "field(\"code\")>=\"B\" and field(\"CODE\")<=\"C\"" << QList<int>{1, 2, 4};
        QTest::newRow("prefix range") << "Code"
                                      << "field(\"Naam\")>=\"m\" and field(\"Naam\")<=\"mzzz\"" << QList<int>{2, 1};
        QTest::newRow("numeric range") << "Pkey"
                                       << "field(\"Nr\")>=\"2\" and field(\"Nr\")<=\"4\"" << QList<int>{2, 3, 4};
        QTest::newRow("nothing inside") << "Code"
                                        << "field(\"Code\")>=\"X\" and field(\"Code\")<=\"Y\"" << QList<int>{};
        QTest::newRow("blanks and capitals") << "Code"
                                             << " Field( \"Code\" ) >= \"D\"  AND field(\"Code\")<=\"D\" " << QList<int>{5};
    }
    void filterRanges()
    {
        QFETCH(QString, index);
        QFETCH(QString, filter);
        QFETCH(QList<int>, expected);
        RecordStore s;
        QVERIFY(makeStore(s, base("filter")));
        add(s, "C", 1, "mies");
        add(s, "B", 2, "mus");
        add(s, "A", 3, "aap");
        add(s, "C", 4, "noot");
        add(s, "D", 5, "zee");
        s.setIndex(index);
        QVERIFY(s.setFilter(filter));
        s.findFirst();
        QCOMPARE(walk(s, &RecordStore::findNext), expected);
        QVERIFY(s.eof());
    }

    void badFilterIsRefused()
    {
        RecordStore s;
        QVERIFY(makeStore(s, base("badfilter")));
        QVERIFY(!s.setFilter("field(\"Onbekend\")>=\"1\" and field(\"Onbekend\")<=\"2\""));
        QVERIFY(!s.setFilter("field(\"Code\")>=\"1\" and field(\"Naam\")<=\"2\""));
        QVERIFY(!s.setFilter("Code = '1'; DROP TABLE rec"));
        QVERIFY(s.setFilter(""));
    }

    // New records written one after the other, empty fields among filled
    // ones in every kind of field, each keep their own values; so do records
    // written after a store was closed and opened again.
    void newRecordsKeepTheirOwnValues()
    {
        RecordStore s;
        QVERIFY(makeStore(s, base("newvalues")));
        struct Rij {
            QString code, naam;
            int nr;
            double bedrag;
        };
        const QList<Rij> rijen = {{"A", "Jansen", 5, 1.5}, {"", "", 0, 0}, {"", "", 0, 0}, {"B", "", 7, 0},
                                  {"", "Pieters", 0, 2.5}, {"C", "Smit", 9, 3.0}, {"", "", 0, 0}};
        const auto schrijf = [&s](const Rij &r) {
            s.addNew();
            s.setField("Code", r.code);
            s.setField("Naam", r.naam);
            s.setField("Nr", r.nr);
            s.setField("Bedrag", r.bedrag);
            QVERIFY(s.update());
        };
        for (const Rij &r : rijen)
            schrijf(r);
        QVERIFY(s.close());
        QVERIFY(s.open());
        for (const Rij &r : rijen)
            schrijf(r);
        s.setIndex(0);
        s.moveFirst();
        for (int k = 0; k < 2 * rijen.size(); ++k) {
            QVERIFY(!s.eof());
            const Rij &r = rijen.at(k % rijen.size());
            const QString gelezen = QStringLiteral("%1|%2|%3|%4").arg(s.text("Code"), s.text("Naam"),
                                                                        s.field("Nr").toString(),
                                                                        QString::number(s.number("Bedrag")));
            QCOMPARE(gelezen, QStringLiteral("%1|%2|%3|%4").arg(r.code, r.naam).arg(r.nr).arg(r.bedrag));
            s.moveNext();
        }
        QVERIFY(s.eof());
    }

    void fieldNamesWithoutCase()
    {
        RecordStore s;
        QVERIFY(makeStore(s, base("names")));
        s.addNew();
        s.setField("naam", "Jansen");
        s.setField("NAAM", "Pieters");
        QVERIFY(s.update());
        QCOMPARE(s.field("Naam").toString(), QStringLiteral("Pieters"));
        QCOMPARE(s.field(3).toString(), QStringLiteral("Pieters"));
        QCOMPARE(s.fieldNumber("bEDRAG"), 4);
        QCOMPARE(s.fieldNumber("pkey"), 0);
        QCOMPARE(s.fieldNumber("Onbekend"), -1);
        QVERIFY(!s.field("Onbekend").isValid());
        QCOMPARE(s.fieldName(2), QStringLiteral("Nr"));

        // Of two fields named alike the first is found, however spelled; a
        // renamed field is no longer found by its old name.
        s.setFieldName(5, "NAAM");
        s.setFieldName(2, "Aantal");
        for (const char *naam : {"NAAM", "Naam", "naam"})
            QCOMPARE(s.fieldNumber(naam), 3);
        QCOMPARE(s.fieldNumber("Nr"), -1);
        QCOMPARE(s.fieldNumber("AANTAL"), 2);
    }

    // A misspelt field name is an error, and the record it was meant for is
    // not written half: update() refuses it until it is dropped.
    void unknownFieldFailsAndRefusesTheRecord()
    {
        RecordStore s;
        QVERIFY(makeStore(s, base("unknown")));
        add(s, "A", 1);
        s.addNew();
        QVERIFY(s.setField("Code", "B"));
        QVERIFY(!s.setField("Bedrg", 12.5));
        QVERIFY(s.lastError().contains("Bedrg"));
        QVERIFY(!s.update());
        QVERIFY(s.lastError().contains("Bedrg"));
        s.cancelUpdate();
        QCOMPARE(s.recordCount(), 1);
        // A changed record is refused the same way; setting by number too.
        s.moveFirst();
        QVERIFY(s.setField("Nr", 7));
        QVERIFY(!s.setField(99, 1));
        QVERIFY(!s.update());
        s.cancelUpdate();
        QCOMPARE(s.field("Nr").toInt(), 1);
        QVERIFY(s.setField("Nr", 8));
        QVERIFY(s.update());
        // Without a current record nothing can be set.
        s.moveLast();
        s.moveNext();
        QVERIFY(s.eof());
        QVERIFY(!s.setField("Nr", 9));
        s.moveFirst();
        QCOMPARE(s.field("Nr").toInt(), 8);
    }

    // A check that refuses an entry drops it: the store is as it was, and the
    // record current before the entry is current again.
    void cancelledEntryLeavesTheStoreAsItWas()
    {
        RecordStore s;
        QVERIFY(makeStore(s, base("cancel")));
        add(s, "A", 1);
        add(s, "B", 2);
        s.setIndex("Code");
        QCOMPARE(s.seek("A"), 0);
        s.addNew();
        s.setField("Code", "C");
        s.setField("Nr", 3);
        s.cancelUpdate();
        QCOMPARE(s.field("Code").toString(), QStringLiteral("A"));
        s.moveNext();   // moving on writes nothing
        QCOMPARE(s.field("Code").toString(), QStringLiteral("B"));
        // Unwritten changes of the current record are dropped too.
        s.setField("Nr", 20);
        s.cancelUpdate();
        QCOMPARE(s.field("Nr").toInt(), 2);
        s.moveFirst();
        QCOMPARE(walk(s, &RecordStore::moveNext), QList<int>({1, 2}));
        qortest::fixture(s.close(), s.lastError());
        QVERIFY(s.open());
        QCOMPARE(s.recordCount(), 2);
    }

    void valuesAreStoredByFieldType_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("text cut to width") << "Naam" << QVariant("ABCDEFGHIJ") << QVariant("ABCDEFGH");
        QTest::newRow("text padding dropped") << "Code" << QVariant("12  ") << QVariant("12");
        QTest::newRow("text cut, then padding dropped") << "Naam" << QVariant("ABCDEFG  XY") << QVariant("ABCDEFG");
        QTest::newRow("leading blanks kept") << "Code" << QVariant(" 12") << QVariant(" 12");
        QTest::newRow("number into text") << "Naam" << QVariant(12.5) << QVariant("12.5");
        QTest::newRow("16-bit above range") << "Nr" << QVariant(40000) << QVariant(32767);
        QTest::newRow("16-bit below range") << "Nr" << QVariant(-40000) << QVariant(-32768);
        QTest::newRow("16-bit half to even") << "Nr" << QVariant(2.5) << QVariant(2);
        QTest::newRow("16-bit half to even up") << "Nr" << QVariant(3.5) << QVariant(4);
        QTest::newRow("16-bit from text") << "Nr" << QVariant("12abc") << QVariant(12);
        QTest::newRow("16-bit true") << "Nr" << QVariant(true) << QVariant(-1);
        QTest::newRow("double") << "Bedrag" << QVariant(1234.5678) << QVariant(1234.5678);
        QTest::newRow("double from text") << "Bedrag" << QVariant("17.25") << QVariant(17.25);
        const QDateTime dt(QDate(2026, 5, 9), QTime(14, 3, 27, 250));
        QTest::newRow("date-time") << "Datum" << QVariant(dt) << QVariant(dt);
        QTest::newRow("date only") << "Datum" << QVariant(QDate(2024, 2, 29))
                                   << QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
        QTest::newRow("day number") << "Datum" << QVariant(45000.5)
                                    << QVariant(QDateTime(QDate(2023, 3, 15), QTime(12, 0)));
        QTest::newRow("date text") << "Datum" << QVariant("09-05-2026 14:03")
                                   << QVariant(QDateTime(QDate(2026, 5, 9), QTime(14, 3)));
        QTest::newRow("no date") << "Datum" << QVariant() << QVariant(QDateTime());
    }
    void valuesAreStoredByFieldType()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QString b = base("types");
        {
            RecordStore s;
            QVERIFY(makeStore(s, b));
            s.addNew();
            s.setField(field, value);
            QCOMPARE(s.field(field), expected);   // readable before the write
            QVERIFY(s.update());
            QCOMPARE(s.field(field), expected);
        }
        RecordStore s;   // and after reopening
        s.setLayout(kLayout);
        s.setFileName(b);
        QVERIFY(s.open());
        QCOMPARE(s.field(field), expected);
    }

    // A stored record given the value it already holds (in any form the
    // field takes) is not written: no transaction is committed. A value
    // that differs is.
    void sameValueWritesNothing_data() { valuesAreStoredByFieldType_data(); }
    void sameValueWritesNothing()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        const QString ander = field == QLatin1String("Naam") ? QStringLiteral("Code") : QStringLiteral("Naam");
        RecordStore s;
        QVERIFY(makeStore(s, base("zelfde")));
        s.addNew();
        s.setField(field, value);
        s.setField(ander, "AB");
        QVERIFY(s.update());
        s.moveFirst();
        const quint64 voor = qor::sqlite::Database::committedWrites();
        s.setField(field, value);
        s.setField(ander, "AB");
        QVERIFY(s.update());
        QCOMPARE(qor::sqlite::Database::committedWrites(), voor);
        s.setField(field, value);
        s.setField(ander, "CD");
        QVERIFY(s.update());
        QVERIFY(qor::sqlite::Database::committedWrites() > voor);
        s.moveFirst();
        QCOMPARE(s.field(ander).toString(), QStringLiteral("CD"));
    }

    void dateAndNumberIndexes()
    {
        RecordStore s;
        QVERIFY(makeStore(s, base("dates")));
        const QDate day(2026, 4, 18);
        for (int i : {3, 1, 2}) {
            s.addNew();
            s.setField("Nr", i);
            s.setField("Datum", QDateTime(day, QTime(10, i)));
            QVERIFY(s.update());
        }
        s.setIndex("Datum");
        s.moveFirst();
        QCOMPARE(walk(s, &RecordStore::moveNext), (QList<int>{1, 2, 3}));
        QCOMPARE(s.seek("2026-04-18T10:02:00"), 0);
        QCOMPARE(s.field("Nr").toInt(), 2);
        s.setIndex("Nr");   // not indexed: still walks in its order
        QCOMPARE(s.seek("3"), 0);
        QCOMPARE(s.field("Nr").toInt(), 3);
    }

    void deleteThenMoveNextContinues()
    {
        RecordStore s;
        QVERIFY(makeStore(s, base("delete")));
        for (int i = 1; i <= 6; ++i)
            add(s, i % 2 ? "O" : "E", i);
        s.setIndex("Code");
        // Delete every "E" while walking the whole index.
        s.moveFirst();
        QList<int> kept;
        while (!s.eof()) {
            if (s.text("Code") == QLatin1String("E"))
                QVERIFY(s.deleteRecord());
            else
                kept << s.field("Nr").toInt();
            s.moveNext();
        }
        QCOMPARE(kept, (QList<int>{1, 3, 5}));
        QCOMPARE(s.recordCount(), 3);
        QVERIFY(!s.field("Nr").isValid());
        // Deleting the last record and stepping on ends the walk.
        s.moveLast();
        QVERIFY(s.deleteRecord());
        s.moveNext();
        QVERIFY(s.eof());
        // Deleting the current record in a backward walk continues before it.
        s.moveLast();
        QVERIFY(s.deleteRecord());
        s.movePrevious();
        QCOMPARE(s.field("Nr").toInt(), 1);
        QVERIFY(s.deleteAll());
        QCOMPARE(s.recordCount(), 0);
        QVERIFY(s.eof());
    }

    void pkeyIsFreshAndCanBeOverwritten()
    {
        const QString b = base("pkey");
        QStringList keys;
        {
            RecordStore s;
            QVERIFY(makeStore(s, b));
            for (int i = 0; i < 3; ++i) {
                s.addNew();
                keys << s.field("Pkey").toString();   // readable at once
                QVERIFY(!keys.last().isEmpty());
                QVERIFY(s.update());
            }
            s.addNew();
            s.setField("Pkey", "24-0000007");
            QVERIFY(s.update());
            // A second record with that key is refused.
            s.addNew();
            s.setField("Pkey", "24-0000007");
            QVERIFY(!s.update());
            QCOMPARE(s.recordCount(), 4);
        }
        RecordStore s;
        s.setFileName(b);
        s.setLayout(kLayout);
        QVERIFY(s.open());
        s.addNew();
        QVERIFY(!keys.contains(s.field(0).toString()));
        keys << s.field(0).toString();
        QVERIFY(s.update());
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 4);
        s.setIndex("Pkey");
        QCOMPARE(s.seek("24-0000007"), 0);
    }

    void reopenKeepsDataAndNames()
    {
        const QString b = base("reopen");
        {
            RecordStore s;
            QVERIFY(makeStore(s, b));
            add(s, "K1", 7, "Jansen");
            // Set directly, without update(): moving away writes it.
            s.setField("Bedrag", 2.25);
            s.moveFirst();
            s.addNew();
            s.setField("Code", "K2");
            // closing writes the pending new record too
        }
        RecordStore s;
        s.setLayout(kLayout);
        s.setFileName(b);
        QVERIFY(s.open());
        QCOMPARE(s.recordCount(), 2);
        QCOMPARE(s.fieldName(3), QStringLiteral("Naam"));
        s.setIndex("Code");
        QCOMPARE(s.seek("K1"), 0);
        QCOMPARE(s.text("Naam"), QStringLiteral("Jansen"));
        QCOMPARE(s.number("Bedrag"), 2.25);
        QCOMPARE(s.seek("K2"), 0);
    }

    // A member store made before its record gained "Midfond" gains the field
    // when opened: every member reads it as not registered, it can be set,
    // the records and indexes are as they were. A layout that does not begin
    // with the store's fields changes nothing.
    void anOlderStoreGainsTheFieldsAddedAtTheEnd()
    {
        const QString b = base("lid");
        const qor::RecordDefinition &lidRecord = qor::LidRecord();
        const QString oud = lidRecord.layout.chopped(1);   // without "Midfond"
        {
            RecordStore s;
            s.setLayout(oud);
            s.setFileName(b);
            QVERIFY(s.create());
            for (int i = 0; i < lidRecord.fieldNames.size() - 1; ++i)
                s.setFieldName(i, lidRecord.fieldNames.at(i));
            s.addNew();
            s.setField("NPO-lidnr", "24660001");
            s.setField("Fond", 1);
            QVERIFY(s.update());
            QCOMPARE(s.fieldNumber("Midfond"), -1);
            QVERIFY(!s.extendLayout(QStringLiteral("X$*9") + oud.mid(4) + u'%', lidRecord.fieldNames));
            QCOMPARE(s.fieldCount(), 37);
        }
        RecordStore s;
        QVERIFY(qor::openStore(s, b, lidRecord));
        QCOMPARE(s.fieldCount(), 38);
        QCOMPARE(s.fieldName(38), QStringLiteral("Midfond"));
        s.setIndex("NPO-lidnr");
        QCOMPARE(s.seek("24660001"), 0);
        QCOMPARE(s.number("Fond"), 1.0);
        QCOMPARE(s.number("Midfond"), 0.0);
        s.setField("Midfond", 1);
        QVERIFY(s.update());
        QVERIFY(s.close());
        QVERIFY(qor::openStore(s, b, lidRecord));
        QCOMPARE(s.layout(), lidRecord.layout);
        s.setIndex("NPO-lidnr");
        QCOMPARE(s.seek("24660001"), 0);
        QCOMPARE(s.number("Midfond"), 1.0);
    }

    void secondStoreSeesWritesOfTheFirst()
    {
        const QString b = base("twice");
        RecordStore a;
        QVERIFY(makeStore(a, b));
        add(a, "A", 1);
        add(a, "B", 2);
        a.setIndex("Code");
        a.moveFirst();   // a walk is running while the writes are committed
        RecordStore other;
        other.setFileName(b);
        QVERIFY(other.open());
        QCOMPARE(other.recordCount(), 2);
        a.moveNext();
        QCOMPARE(a.field("Nr").toInt(), 2);
        // Each sees what the other wrote, at once, and neither blocks the other.
        a.setField("Nr", 20);
        QVERIFY(a.update());
        other.setIndex("Code");
        QCOMPARE(other.seek("B"), 0);
        QCOMPARE(other.field("Nr").toInt(), 20);
        other.setField("Nr", 21);
        QVERIFY(other.update());
        add(other, "C", 3);
        QCOMPARE(a.recordCount(), 3);
        QCOMPARE(a.seek("B"), 0);
        QCOMPARE(a.field("Nr").toInt(), 21);
        a.setField("Nr", 22);
        QVERIFY(a.update());
        // A copy of the set holds every write, also those still gathered.
        QVERIFY(QFileInfo(b + ".ISD-wal").exists());
        qortest::fixture(RecordStore::copyFiles(b, base("twice-copy")), QStringLiteral("copyFiles"));   // settles all pending writes
        RecordStore copy;
        copy.setFileName(base("twice-copy"));
        QVERIFY(copy.open());
        copy.setIndex("Code");
        QCOMPARE(copy.seek("B"), 0);
        QCOMPARE(copy.field("Nr").toInt(), 22);
    }

    // A write outside a batch is committed before it returns: another process
    // (here: a plain connection) sees it at once, with no event loop running.
    // Inside a batch the writes are committed when the batch ends.
    void writesAreDurableAtOnceOutsideABatch()
    {
        const QString b = base("durable");
        RecordStore a;
        QVERIFY(makeStore(a, b));
        const auto committedCount = [&] { return committedRecords(b); };
        add(a, "A", 1);
        QCOMPARE(committedCount(), 1);
        a.moveFirst();
        a.setField("Nr", 5);
        QVERIFY(a.update());
        {
            qor::StoreBatch batch;
            add(a, "B", 2);
            {
                qor::StoreBatch inner;
                add(a, "C", 3);
                QVERIFY(inner.commit());   // an inner batch leaves the commit to the outer one
            }
            QCOMPARE(committedCount(), 1);
            QCOMPARE(a.recordCount(), 3);   // the store itself sees its own writes
            QVERIFY(batch.commit());
        }
        QCOMPARE(committedCount(), 3);
        a.moveFirst();
        QVERIFY(a.deleteRecord());
        QCOMPARE(committedCount(), 2);

        // Work that ends without commit() (an error, an early return) is
        // rolled back, and a dropped inner batch makes the outer one fail.
        {
            qor::StoreBatch batch;
            add(a, "D", 4);
        }
        QCOMPARE(committedCount(), 2);
        QCOMPARE(a.recordCount(), 2);
        a.setIndex("Code");
        QVERIFY(a.seek("D") != 0);
        {
            qor::StoreBatch batch;
            add(a, "E", 5);
            {
                qor::StoreBatch inner;
                add(a, "F", 6);
            }
            QVERIFY(!batch.commit());
            QVERIFY(!batch.error().isEmpty());
        }
        QCOMPARE(committedCount(), 2);
    }

    // Writes the disk refuses (the fault seam's store failing after N bytes)
    // are reported, and nothing of them is left in the store: not a single
    // record, not a batch, not what a close would still have written.
    void refusedWritesAreReportedAndLeaveNothing()
    {
        const QString b = base("refused");
        RecordStore a;
        QVERIFY(makeStore(a, b));
        add(a, "A", 1);
        {
            qor::faults::FailingWrites disk(qor::faults::Writer::Store);
            a.addNew();
            a.setField("Code", "B");
            QVERIFY(!a.update());
            QVERIFY(!a.lastError().isEmpty());
            a.moveFirst();
            QVERIFY(!a.deleteRecord());
        }
        QCOMPARE(a.recordCount(), 1);
        a.setIndex("Code");
        QVERIFY(a.seek("B") != 0);
        QCOMPARE(a.seek("A"), 0);   // the refused delete left the record

        // In a batch the writes are gathered in memory; the commit is where
        // the disk refuses them, after a few bytes of the log were written.
        {
            qor::StoreBatch batch;
            add(a, "C", 3);
            add(a, "D", 4);
            qor::faults::FailingWrites disk(qor::faults::Writer::Store, 100);
            QVERIFY(!batch.commit());
            QVERIFY(batch.error().contains(b));   // names the store
        }
        QCOMPARE(a.recordCount(), 1);
        QVERIFY(a.seek("C") != 0);

        // A record still pending when the store closes is written by close().
        a.setIndex("Code");
        QCOMPARE(a.seek("A"), 0);
        a.setField("Nr", 9);
        {
            qor::faults::FailingWrites disk(qor::faults::Writer::Store);
            QVERIFY(!a.close());
            QVERIFY(!a.lastError().isEmpty());
        }
        QVERIFY(a.open());
        a.setIndex("Code");
        QCOMPARE(a.seek("A"), 0);
        QCOMPARE(a.field("Nr").toInt(), 1);
        add(a, "E", 5);   // and the store works again
        QCOMPARE(a.recordCount(), 2);
    }

    // A batch over several stores commits them side by side: each holds its
    // writes afterwards, read by a fresh connection. When the disk refuses,
    // every store's writes are gone, the batch names a store, and the stores
    // take writes again.
    void aBatchOverSeveralStoresCommitsEachOrNone()
    {
        std::array<RecordStore, 4> st;
        for (size_t i = 0; i < st.size(); ++i)
            QVERIFY(makeStore(st[i], base(QStringLiteral("samen%1").arg(i))));
        const auto committed = [&] {
            QList<int> n;
            for (size_t i = 0; i < st.size(); ++i)
                n << committedRecords(base(QStringLiteral("samen%1").arg(i)));
            return n;
        };
        {
            qor::StoreBatch batch;
            for (size_t i = 0; i < st.size(); ++i)
                for (int k = 0; k <= int(i); ++k)
                    add(st[i], QStringLiteral("K%1").arg(k), k);
            QVERIFY(batch.commit());
        }
        QCOMPARE(committed(), (QList<int>{1, 2, 3, 4}));
        {
            qor::StoreBatch batch;
            for (RecordStore &s : st)
                add(s, QStringLiteral("X"), 9);
            qor::faults::FailingWrites disk(qor::faults::Writer::Store);
            QVERIFY(!batch.commit());
            QVERIFY2(batch.error().contains(base(QStringLiteral("samen"))), qPrintable(batch.error()));
        }
        QCOMPARE(committed(), (QList<int>{1, 2, 3, 4}));
        for (RecordStore &s : st) {
            QCOMPARE(s.recordCount(), committed().at(int(&s - st.data())));
            add(s, QStringLiteral("Y"), 10);
        }
        QCOMPARE(committed(), (QList<int>{2, 3, 4, 5}));
    }

    // Bulk loading an empty store: meanwhile its records are read in every
    // order; committed, with endBulk() or without, it has the indexes it had;
    // a dropped batch or a refused commit leaves it as it was.
    void bulkLoadKeepsTheIndexes()
    {
        const QString b = base("bulk");
        RecordStore a;
        QVERIFY(makeStore(a, b));
        const auto committed = [&] {
            QString out;
            sqlite3 *db = nullptr;
            if (sqlite3_open_v2(QFile::encodeName(b + ".ISD").constData(), &db, SQLITE_OPEN_READONLY, nullptr)
                == SQLITE_OK) {
                sqlite3_stmt *st = nullptr;
                if (sqlite3_prepare_v2(db,
                                       "SELECT (SELECT count(*) FROM rec) || ':' || group_concat(sql, ';') FROM "
                                       "(SELECT sql FROM sqlite_master WHERE type='index' ORDER BY name)",
                                       -1, &st, nullptr)
                        == SQLITE_OK
                    && sqlite3_step(st) == SQLITE_ROW)
                    out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                sqlite3_finalize(st);
            }
            sqlite3_close(db);
            return out;
        };
        const QString leeg = committed();
        QVERIFY(leeg.contains(QStringLiteral("ix3")));
        enum Einde { Opnieuw, Vergeten, Afgebroken, Geweigerd };
        for (Einde einde : {Afgebroken, Geweigerd, Vergeten, Opnieuw}) {
            QVERIFY(a.deleteAll());
            a.setWholeBatch(true);
            {
                qor::StoreBatch batch;
                a.setIndex("Code");
                a.beginBulk();
                for (int i = 0; i < 5; ++i)
                    add(a, QStringLiteral("C%1").arg(i), i, QStringLiteral("N%1").arg(4 - i));
                a.setIndex("Naam");
                a.moveFirst();
                QCOMPARE(walk(a, &RecordStore::moveNext), (QList<int>{4, 3, 2, 1, 0}));
                QCOMPARE(a.seek("N1"), 0);
                QCOMPARE(a.field("Nr").toInt(), 3);
                if (einde == Opnieuw)
                    QVERIFY(a.endBulk());
                if (einde == Geweigerd) {
                    qor::faults::FailingWrites disk(qor::faults::Writer::Store, 100);
                    QVERIFY(!batch.commit());
                } else if (einde != Afgebroken) {
                    QVERIFY(batch.commit());
                }
            }
            a.setWholeBatch(false);
            const bool gevuld = einde == Opnieuw || einde == Vergeten;
            QCOMPARE(committed(), gevuld ? QString(leeg).replace(0, 1, QStringLiteral("5")) : leeg);
            a.setIndex("Naam");
            QCOMPARE(a.seek("N1"), gevuld ? 0 : 1);
        }
    }

    void fileSetIsHandledAsAWhole()
    {
        const QString b = base("set/verenigingen");
        QDir().mkpath(base("set"));
        {
            RecordStore s;
            QVERIFY(makeStore(s, b));
            add(s, "0901", 12);
        }
        const QStringList set = RecordStore::fileSet(b);
        QCOMPARE(set.size(), 5);
        for (const QString &f : set)
            QVERIFY2(QFileInfo::exists(f), qPrintable(f));
        QCOMPARE(QDir(base("set")).entryList(QDir::Files).size(), 5);   // nothing else left behind
        QVERIFY(RecordStore::exists(b));

        QVERIFY(RecordStore::copyFiles(b, base("set/kopie")));
        QVERIFY(RecordStore::removeFiles(b));
        for (const QString &f : set)
            QVERIFY(!QFileInfo::exists(f));
        QVERIFY(!RecordStore::exists(b));

        // A set written with other letter case is found all the same.
        for (const QString &f : RecordStore::fileSet(base("set/kopie"))) {
            const QString lower = f.left(f.size() - 3) + f.right(3).toLower();
            QVERIFY(f == lower || QFile::rename(f, lower));
        }
        QVERIFY(RecordStore::exists(base("set/kopie")));
        RecordStore s;
        s.setFileName(base("set/kopie"));
        s.setLayout(kLayout);
        QVERIFY(s.open());
        s.setIndex("Code");
        QCOMPARE(s.seek("0901"), 0);
        QCOMPARE(s.field("Nr").toInt(), 12);
    }

    // A store is built under a temporary name and renamed into place with its
    // field names: a kill leaves either no store or a whole one, and what an
    // earlier kill left under the temporary name is no hindrance.
    void storeIsCreatedWhole()
    {
        QDir().mkpath(base("heel"));
        const QString b = base("heel/leden");
        QVERIFY(qortest::writeAll(b + "~nieuw.ISD", "half gebouwd"));
        RecordStore s;
        QVERIFY(qor::createStore(s, b, {kLayout, kNames}));
        QVERIFY(s.isOpen());
        QCOMPARE(s.fileName(), b);
        add(s, "0901", 1);
        QVERIFY(s.close());
        QCOMPARE(QDir(base("heel")).entryList(QDir::Files).size(), 5);
        QVERIFY(!RecordStore::exists(b + "~nieuw"));
        RecordStore terug;
        terug.setFileName(b);
        QVERIFY(terug.open());
        QCOMPARE(terug.fieldName(3), QStringLiteral("Naam"));
        QCOMPARE(terug.recordCount(), 1);
    }

    // What the file itself says is checked before it is used: field names
    // with numbers outside the layout are not read, and a key counter at
    // its end refuses new records instead of wrapping.
    void hostileMetaDataIsBounded()
    {
        const QString b = base("vijandig");
        {
            RecordStore s;
            QVERIFY(makeStore(s, b));
            add(s, "0901", 1);
        }
        auto zet = [&](const char *sql) {
            sqlite3 *db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(b + ".ISD").constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        };
        zet("INSERT OR REPLACE INTO meta(key,value) VALUES('name.-1','Min'),('name.100000000','Groot'),"
            "('name.1e3','Exp'),('nextkey',9999999999)");
        RecordStore s;
        s.setFileName(b);
        QVERIFY(s.open());
        QCOMPARE(s.fieldCount(), 5);
        QCOMPARE(s.fieldName(1), QStringLiteral("Code"));
        QCOMPARE(s.fieldNumber("Groot"), -1);
        // The last fresh key is given, then none.
        s.addNew();
        QCOMPARE(s.field("Pkey").toString(), QStringLiteral("9999999999"));
        s.setField("Code", "0902");
        QVERIFY(s.update());
        s.addNew();
        s.setField("Code", "0903");
        QVERIFY(!s.update());
        QVERIFY(s.lastError().contains("key"));
        s.cancelUpdate();
        QVERIFY(s.close());
        zet("INSERT OR REPLACE INTO meta(key,value) VALUES('nextkey',9223372036854775807)");
        QVERIFY(s.open());
        s.addNew();
        QVERIFY(!s.update());
        s.cancelUpdate();
        QCOMPARE(s.recordCount(), 2);
    }

    void failuresLeaveTheStoreClosed()
    {
        RecordStore s;
        s.setLayout(kLayout);
        s.setFileName(base("nergens/niet"));
        QVERIFY(!s.create());   // folder does not exist
        QVERIFY(!s.isOpen());
        QVERIFY(!s.open());
        QVERIFY(s.eof());
        s.moveNext();
        s.addNew();
        QVERIFY(!s.update());
        QVERIFY(!s.field(1).isValid());
        RecordStore bad;
        bad.setLayout("X$*4?");
        bad.setFileName(base("badlayout"));
        QVERIFY(!bad.create());
        QCOMPARE(RecordStore::layoutFieldCount("X$*4%%$*2XD#"), 6);
        QCOMPARE(RecordStore::layoutFieldCount("$4"), -1);
        // A file that is no store is refused.
        QVERIFY(qortest::writeAll(base("rommel.ISD"), "dit is geen database"));
        RecordStore junk;
        junk.setFileName(base("rommel"));
        QVERIFY(!junk.open());
        QVERIFY(!junk.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_recordstore.moc"
