/*
 * Checks the record definitions and the keys built on them. Layout and field names are two
 * separate lists that have to agree by position, so they are compared with each other and with
 * stores that are created, closed and opened again. The key functions ringkey, klokSleutel and
 * leesRingkey are tried on their own first. The searches zoekDuif and zoekHokring then run against
 * small stores holding both today's and older key forms.
 */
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
        // Fields are numbered from 0, which is the Pkey, so the last field number is also the
        // number of fields after the Pkey.
        QTest::addColumn<int>("lastField");
        QTest::newRow("LidRecord") << "lid" << 38;
        QTest::newRow("VerenigingRecord") << "ver" << 16;
        QTest::newRow("HokringRecord") << "hok" << 13;
        QTest::newRow("PouleRecord") << "poule" << 62;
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
        // A name in the table that is not in the hash would give a null pointer here, so a new row
        // needs its entry above.
        const RecordDefinition &def = *defs.value(record);
        QCOMPARE(RecordStore::layoutFieldCount(def.layout), lastField);
        QCOMPARE(def.fieldNames.size(), lastField + 1);
        QCOMPARE(def.fieldNames.first(), QStringLiteral("Pkey"));
        QStringList names = def.fieldNames;
        // removeDuplicates changes the list and returns how many names it took out, hence the
        // copy. A name used twice would make a lookup by name ambiguous.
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
        // Thirteen characters for a field of twelve: the W is cut off without an error.
        s.setField("Ringkey", "4-0000007XYZW");   // text 12
        s.setField("Snelheid", 1234.567);        // double
        s.setField("Mandnr", 70000);             // 16-bit
        QCOMPARE(s.text("Ringkey"), QStringLiteral("4-0000007XYZ"));
        QCOMPARE(s.number("Snelheid"), 1234.567);
        // A value too large for the field stops at the highest 16-bit number; wrapping round would
        // have given 70000 - 65536 = 4464.
        QCOMPARE(s.field("Mandnr").toInt(), 32767);
        RecordStore p;
        QVERIFY(createStore(p, folder.file("poulen"), PouleRecord()));
        QCOMPARE(p.fieldNumber("Poul 9"), 10);
        QCOMPARE(p.fieldNumber("Poul A"), 11);
        // The letters follow the digits without a gap: A is 11, so Z is 11 + 25 = 36.
        QCOMPARE(p.fieldNumber("Poul Z"), 36);
        QCOMPARE(p.fieldNumber("orglok"), 53);
        RecordStore k;
        QVERIFY(createStore(k, folder.file("klokken"), KlokRecord()));
        QCOMPARE(k.fieldNumber("sleutel"), 3);
        qortest::fixture(k.close(), k.lastError());
        // The store is opened again so that the name of field 12 is tested on a reopened store,
        // not on the one just created.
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
            // The store must be closed before the page size is read from its file directly.
            qortest::fixture(s.close(), s.lastError());
            // A definition with page size 0 asks for nothing special and gets 4096.
            QCOMPARE(qortest::numberInFile(RecordStore::fileSet(pad).value(0), "PRAGMA page_size"),
                     st.def.pageSize > 0 ? st.def.pageSize : 4096);
            QVERIFY(openStore(s, pad, st.def));
            // fieldCount leaves out field 0, while the name list includes it.
            QCOMPARE(s.fieldCount() + 1, st.def.fieldNames.size());
            for (int i = 0; i < st.def.fieldNames.size(); ++i) {
                QCOMPARE(s.fieldName(i), st.def.fieldNames.at(i));
                // Both directions are needed: number to name shows the order, name to number shows
                // that the lookup ends at that same field.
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
        // Blanks are taken out inside the number as well as around the year.
        QTest::newRow("hok typed with blanks") << "hok" << " 05" << "1 234 567" << "5-1234567";
        // Seven digits is a least width, not a limit: the eighth digit is kept.
        QTest::newRow("hok long number") << "hok" << "24" << "12345678" << "24-12345678";
        QTest::newRow("hok ring 0") << "hok" << "24" << "0" << "24-0000000";
        QTest::newRow("hok typed with four digits") << "hok" << "2026" << "1234501" << "26-1234501";
        QTest::newRow("hok 1999") << "hok" << "1999" << "1234501" << "99-1234501";
        // The pigeon key is the loft-ring form, the year in two digits.
        QTest::newRow("ring 2024") << "ring" << "2024" << "7" << "24-0000007";
        QTest::newRow("ring 24") << "ring" << "24" << "1234567" << "24-1234567";
        QTest::newRow("ring 05") << "ring" << "05" << "123" << "5-0000123";
        // The last digit of the year is 6 for both 26 and 16; with two digits the keys differ.
        QTest::newRow("ring 26 ten years after 16") << "ring" << "26" << "1234501" << "26-1234501";
        QTest::newRow("ring 16") << "ring" << "16" << "1234501" << "16-1234501";
        QTest::newRow("clock 3") << "klok" << "09010123" << "3" << "0901012303";
        // Clock numbers start at 1, so 00 counts as the first clock and shares its key with "1".
        QTest::newRow("clock 00 is 1") << "klok" << "09010123" << "00" << "0901012301";
        QTest::newRow("clock 12") << "klok" << " 09010123 " << "12" << "0901012312";
    }
    void keys()
    {
        QFETCH(QString, kind);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        // Loft ring and pigeon go through the same function: the two kinds only name the rows.
        if (kind == QLatin1String("hok") || kind == QLatin1String("ring"))
            QCOMPARE(ringkey(a, b), expected);
        else
            QCOMPARE(klokSleutel(a, b), expected);
    }

    void numericKeysAgreeWithTyped()
    {
        QCOMPARE(ringkey(24, 7), ringkey("24", "7"));
        // 2024 and "24" meet because the year is reduced to its last two digits, and 7 and
        // "0000007" because the number is read before it is padded.
        QCOMPARE(ringkey(2024, 7), ringkey("24", "0000007"));
        QCOMPARE(ringkey("2026", "1234511"), ringkey(26, 1234511));
        QCOMPARE(klokSleutel("09010123", 0), klokSleutel("09010123", "1"));
    }

    // Keys are written digit by digit in the usual range: they must be what
    // the formatter writes ("#0000000") on both sides of that range.
    void numericKeysAsTheFormatterWritesThem()
    {
        // The ring numbers include the step from 15 to 16 digits and a negative one, and the years
        // include one that needs the absolute value: -3 is written as 3.
        for (const int jaar : {0, 5, 24, 2024, -3})
            for (const qint64 ring : {0LL, 7LL, 1234567LL, 12345678LL, 999999999999999LL, 1000000000000000LL, -5LL}) {
                // The conversion to double loses nothing here, as whole numbers up to 2^53, about
                // 9 times 10^15, are exact.
                const QString nummer = values::Format(double(ring), QStringLiteral("#0000000"));
                QCOMPARE(ringkey(jaar, ring), QString::number(std::abs(jaar) % 100) + u'-' + nummer);
            }
    }

    void ringkeysReadBack_data()
    {
        QTest::addColumn<QString>("sleutel");
        QTest::addColumn<bool>("gelezen");
        QTest::addColumn<int>("jaar");
        QTest::addColumn<qint64>("nummer");
        QTest::newRow("today's form") << "26-1234501" << true << 26 << 1234501LL;
        QTest::newRow("one-digit year") << "5-0000123" << true << 5 << 123LL;
        QTest::newRow("year with leading zero") << "05-0000123" << true << 5 << 123LL;
        QTest::newRow("long number") << "24-12345678" << true << 24 << 12345678LL;
        QTest::newRow("blanks around") << " 24-0000007 " << true << 24 << 7LL;
        // Only one or two digits are read as a year, so the form with a year of four digits is
        // refused here.
        QTest::newRow("four-digit year") << "2024-0000007" << false << 0 << 0LL;
        QTest::newRow("no dash") << "240000007" << false << 0 << 0LL;
        QTest::newRow("letters") << "2A-0000007" << false << 0 << 0LL;
        QTest::newRow("empty") << "" << false << 0 << 0LL;
    }
    void ringkeysReadBack()
    {
        QFETCH(QString, sleutel);
        QFETCH(bool, gelezen);
        QFETCH(int, jaar);
        QFETCH(qint64, nummer);
        int j = 0;
        qint64 n = 0;
        QCOMPARE(leesRingkey(sleutel, j, n), gelezen);
        // For a key that cannot be read, the year and number in the table are fillers, so they are
        // not compared.
        if (gelezen) {
            QCOMPARE(j, jaar);
            QCOMPARE(n, nummer);
        }
    }

    // A race store written when the key kept only the year's last digit is
    // still read: its pigeon is found under the older key, but a ring ten
    // years apart under that key is another pigeon, and lists print every
    // pigeon's key in today's form.
    void pigeonsFoundUnderEitherKeyFormNeverAnotherRing_data()
    {
        QTest::addColumn<int>("jaar");
        QTest::addColumn<qint64>("ring");
        QTest::addColumn<QString>("overslaan");   // Pkey of the row's own record
        QTest::addColumn<QString>("lid");         // the member of the record found; empty: none
        QTest::newRow("today's key") << 26 << 1234501LL << "" << "22010002";
        QTest::newRow("four-digit year") << 2026 << 1234501LL << "" << "22010002";
        QTest::newRow("older key, same ring") << 16 << 1234501LL << "" << "22010001";
        // Year 6 gives the key 6-1234501, which does exist, but its record says year 16. The year
        // in the record decides, so nothing is found.
        QTest::newRow("older key, ring ten years before") << 6 << 1234501LL << "" << "";
        QTest::newRow("older key of 05 reads as 5") << 5 << 777LL << "" << "22010003";
        QTest::newRow("older key of 15, not 05") << 15 << 777LL << "" << "";
        // With p26 passed over, the older key 6-1234501 is what remains, and that record is the
        // ring of 16, not of 26.
        QTest::newRow("the row's own record passed over") << 26 << 1234501LL << "p26" << "";
        QTest::newRow("another number") << 26 << 1234502LL << "" << "";
    }
    void pigeonsFoundUnderEitherKeyFormNeverAnotherRing()
    {
        QFETCH(int, jaar);
        QFETCH(qint64, ring);
        QFETCH(QString, overslaan);
        QFETCH(QString, lid);
        qortest::ProgramFolder folder;
        RecordStore duif;
        QVERIFY(createStore(duif, folder.file("duiven"), DuifRecord()));
        // Key and year are given separately, so that a record can be stored under a key that
        // today's code would not make for it.
        const auto opslaan = [&duif](const char *pkey, const char *sleutel, int j, const char *alu, const char *l) {
            duif.addNew();
            duif.setField(kPkeyVeld, QString::fromLatin1(pkey));
            duif.setField("Ringkey", QString::fromLatin1(sleutel));
            duif.setField("Jaar", j);
            duif.setField("Alu-ring", QString::fromLatin1(alu));
            duif.setField("Lid", QString::fromLatin1(l));
            QVERIFY2(duif.update(), qPrintable(duif.lastError()));
        };
        opslaan("p16", "6-1234501", 16, "1234501", "22010001");   // the older form
        opslaan("p26", "26-1234501", 26, "1234501", "22010002");  // today's
        opslaan("p05", "5-0000777", 5, "0000777", "22010003");    // both forms agree
        QCOMPARE(zoekDuif(duif, jaar, ring, overslaan), !lid.isEmpty());
        if (!lid.isEmpty()) {
            QCOMPARE(duif.text("Lid").trimmed(), lid);
            // The found record may be stored as 6-1234501; duifRingkey must still give 16-1234501.
            QCOMPARE(duifRingkey(duif), ringkey(jaar, ring));
        }
        // The search with typed text must agree with the numeric one. It comes last because the
        // checks above read the record that the first search made current.
        QCOMPARE(zoekDuif(duif, QString::number(jaar), QString::number(ring), overslaan), !lid.isEmpty());
    }

    // One key for the loft ring and the pigeon: a register written when the
    // loft-ring key kept the year as typed ("2026-1234501") is still read, the
    // ring found whatever form the year is given in; an older key counts only
    // for the ring its own record holds.
    void loftRingsFoundUnderEitherKeyForm_data()
    {
        QTest::addColumn<QString>("jaar");
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QString>("overslaan");   // the row's own key
        QTest::addColumn<QString>("lid");         // the member found; empty: none
        QTest::newRow("older key, year 26") << "26" << "1234501" << "" << "22010001";
        QTest::newRow("older key, year 2026") << "2026" << "1234501" << "" << "22010001";
        QTest::newRow("older key of the last century") << "98" << "7" << "" << "22010003";
        QTest::newRow("today's key, year 2025") << "2025" << "1234501" << "" << "22010002";
        QTest::newRow("today's key, year 25") << "25" << "1234501" << "" << "22010002";
        // The key 2024-1234501 is there, but its record holds year 14. That fits neither 2024 cut
        // to two characters nor 24, so the record is not taken for this ring.
        QTest::newRow("older key whose record is another ring") << "24" << "1234501" << "" << "";
        // What is passed over is named by the stored key, in its older form, not by the key that
        // ringkey gives for year 26.
        QTest::newRow("the row's own ring passed over") << "26" << "1234501" << "2026-1234501" << "";
        QTest::newRow("another number") << "26" << "1234502" << "" << "";
    }
    void loftRingsFoundUnderEitherKeyForm()
    {
        QFETCH(QString, jaar);
        QFETCH(QString, ring);
        QFETCH(QString, overslaan);
        QFETCH(QString, lid);
        qortest::ProgramFolder folder;
        RecordStore hok;
        QVERIFY(createStore(hok, folder.file("hokring"), HokringRecord()));
        const auto opslaan = [&hok](const char *pkey, const char *j, const char *nr, const char *l) {
            hok.addNew();
            hok.setField(kPkeyVeld, QString::fromLatin1(pkey));
            hok.setField("Jaar", QString::fromLatin1(j));
            hok.setField("Ringnummer", QString::fromLatin1(nr));
            hok.setField("Lid", QString::fromLatin1(l));
            QVERIFY2(hok.update(), qPrintable(hok.lastError()));
        };
        // The year field holds two characters: a year typed with four kept "20".
        opslaan("2026-1234501", "20", "1234501", "22010001");
        opslaan("25-1234501", "25", "1234501", "22010002");
        opslaan("1998-0000007", "19", "0000007", "22010003");
        opslaan("2024-1234501", "14", "1234501", "22010004");   // a key that is not its ring
        QVERIFY(zoekHokring(hok, "2026-1234501"));
        // The year field of this record reads 20, so the 26 has to come from the key. Reading the
        // field alone would give the wrong year.
        QCOMPARE(hokringJaar(hok), QStringLiteral("26"));
        QCOMPARE(zoekHokring(hok, jaar, ring, overslaan), !lid.isEmpty());
        if (!lid.isEmpty()) {
            QCOMPARE(hok.text("Lid").trimmed(), lid);
            // Searching with today's key must reach the same member, also when the record is
            // stored under the older one: 26-1234501 leads to 2026-1234501.
            QCOMPARE(zoekHokring(hok, ringkey(jaar, ring)), true);
            QCOMPARE(hok.text("Lid").trimmed(), lid);
        }
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
