#include "core/records.h"
#include "platform/values.h"

#include "coresupport.h"
#include "testsupport.h"

#include <QTest>

#include <cstdlib>

using namespace qor;

class TestRecords : public QObject {
    Q_OBJECT
private slots:
    void layoutsMatchTheirNames_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("lastField");
        QTest::newRow("LidRecord") << "lid" << 38;
        QTest::newRow("VerenigingRecord") << "ver" << 16;
        QTest::newRow("HokringRecord") << "hok" << 13;
        QTest::newRow("PouleRecord") << "poule" << 60;
        QTest::newRow("DuifRecord") << "duif" << 41;
        QTest::newRow("KlokRecord") << "klok" << 18;
    }
    void layoutsMatchTheirNames()
    {
        QFETCH(QString, record);
        QFETCH(int, lastField);
        const QHash<QString, const RecordDefinition *> defs{
            {"lid", &LidRecord()},     {"ver", &VerenigingRecord()}, {"hok", &HokringRecord()},
            {"poule", &PouleRecord()}, {"duif", &DuifRecord()},      {"klok", &KlokRecord()}};
        const RecordDefinition &def = *defs.value(record);
        QCOMPARE(RecordStore::layoutFieldCount(def.layout), lastField);
        QCOMPARE(def.fieldNames.size(), lastField + 1);
        QCOMPARE(def.fieldNames.first(), QStringLiteral("Pkey"));
        QStringList names = def.fieldNames;
        QCOMPARE(names.removeDuplicates(), 0);
    }

    void fieldsWhereTheProgramLooksForThem()
    {
        // Spot checks of the tables: a wrong position here corrupts every store.
        qortest::ProgramFolder folder;
        RecordStore s;
        QVERIFY(createStore(s, folder.file("duiven"), DuifRecord()));
        QCOMPARE(s.fieldNumber("Ringkey"), 18);
        QCOMPARE(s.fieldNumber("Zuiv-tijd"), 14);
        QCOMPARE(s.fieldNumber("Ladies-L naam"), 40);
        s.addNew();
        s.setField("Ringkey", "4-0000007XYZW");   // text 12
        s.setField("Snelheid", 1234.567);        // double
        s.setField("Mandnr", 70000);             // 16-bit
        QCOMPARE(s.text("Ringkey"), QStringLiteral("4-0000007XYZ"));
        QCOMPARE(s.number("Snelheid"), 1234.567);
        QCOMPARE(s.field("Mandnr").toInt(), 32767);
        RecordStore p;
        QVERIFY(createStore(p, folder.file("poulen"), PouleRecord()));
        QCOMPARE(p.fieldNumber("Poul 9"), 10);
        QCOMPARE(p.fieldNumber("Poul A"), 11);
        QCOMPARE(p.fieldNumber("Poul Z"), 36);
        QCOMPARE(p.fieldNumber("orglok"), 53);
        RecordStore k;
        QVERIFY(createStore(k, folder.file("klokken"), KlokRecord()));
        QCOMPARE(k.fieldNumber("sleutel"), 3);
        qortest::fixture(k.close(), k.lastError());
        QVERIFY(openStore(k, folder.file("klokken"), KlokRecord()));
        QCOMPARE(k.fieldName(12), QStringLiteral("L_KLOK"));
    }

    void fieldNumbersByNameMatchTheStore()
    {
        // Code reads fields by numbers taken from the name lists at compile
        // time, and by name at run time; both must reach the same field of
        // the store as it is written and opened again, in pages of the size
        // its definition asks.
        qortest::ProgramFolder folder;
        const struct {
            const char *bestand;
            const RecordDefinition &def;
        } stores[] = {
            {"lid", LidRecord()},     {"ver", VerenigingRecord()}, {"hok", HokringRecord()},
            {"poule", PouleRecord()}, {"duif", DuifRecord()},      {"klok", KlokRecord()},
        };
        for (const auto &st : stores) {
            RecordStore s;
            const QString pad = folder.file(QString::fromLatin1(st.bestand));
            QVERIFY(createStore(s, pad, st.def));
            qortest::fixture(s.close(), s.lastError());
            QCOMPARE(qortest::numberInFile(RecordStore::fileSet(pad).value(0), "PRAGMA page_size"),
                     st.def.pageSize > 0 ? st.def.pageSize : 4096);
            QVERIFY(openStore(s, pad, st.def));
            QCOMPARE(s.fieldCount() + 1, st.def.fieldNames.size());
            for (int i = 0; i < st.def.fieldNames.size(); ++i) {
                QCOMPARE(s.fieldName(i), st.def.fieldNames.at(i));
                QCOMPARE(s.fieldNumber(st.def.fieldNames.at(i)), i);
            }
        }
        // The pool counts run from the basic stake to the last pool.
        static_assert(pouleTelling(1) == pouleveld("Inleg") && pouleTelling(kPouleTellingen) == pouleveld("Poul Z"));
    }

    void keys_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hok 24/7") << "hok" << "24" << "7" << "24-0000007";
        QTest::newRow("hok leading zero") << "hok" << "05" << "123" << "5-0000123";
        QTest::newRow("hok typed with blanks") << "hok" << " 05" << "1 234 567" << "5-1234567";
        QTest::newRow("hok long number") << "hok" << "24" << "12345678" << "24-12345678";
        QTest::newRow("hok ring 0") << "hok" << "24" << "0" << "24-0000000";
        QTest::newRow("ring 2024") << "ring" << "2024" << "7" << "4-0000007";
        QTest::newRow("ring 24") << "ring" << "24" << "1234567" << "4-1234567";
        QTest::newRow("ring 05") << "ring" << "05" << "123" << "5-0000123";
        QTest::newRow("clock 3") << "klok" << "09010123" << "3" << "0901012303";
        QTest::newRow("clock 00 is 1") << "klok" << "09010123" << "00" << "0901012301";
        QTest::newRow("clock 12") << "klok" << " 09010123 " << "12" << "0901012312";
    }
    void keys()
    {
        QFETCH(QString, kind);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        if (kind == QLatin1String("hok"))
            QCOMPARE(hokringPkey(a, b), expected);
        else if (kind == QLatin1String("ring"))
            QCOMPARE(ringkey(a, b), expected);
        else
            QCOMPARE(klokSleutel(a, b), expected);
    }

    void numericKeysAgreeWithTyped()
    {
        QCOMPARE(hokringPkey(24, 7), hokringPkey("24", "7"));
        QCOMPARE(ringkey(2024, 7), ringkey("24", "0000007"));
        QCOMPARE(klokSleutel("09010123", 0), klokSleutel("09010123", "1"));
    }

    // Keys are written digit by digit in the usual range: they must be what
    // the formatter writes ("#0000000") on both sides of that range.
    void numericKeysAsTheFormatterWritesThem()
    {
        for (const int jaar : {0, 5, 24, 2024, -3})
            for (const qint64 ring : {0LL, 7LL, 1234567LL, 12345678LL, 999999999999999LL, 1000000000000000LL, -5LL}) {
                const QString nummer = values::Format(double(ring), QStringLiteral("#0000000"));
                QCOMPARE(hokringPkey(jaar, ring), QString::number(jaar) + u'-' + nummer);
                QCOMPARE(ringkey(jaar, ring), QString::number(std::abs(jaar) % 10) + u'-' + nummer);
            }
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
