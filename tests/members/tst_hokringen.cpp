// The loft-ring register's record logic: keys, ring completion, the one-time
// key conversion, the pigeon table and moving pigeons to another member.

#include "core/globals.h"
#include "core/shared.h"
#include "core/stores.h"
#include "members/hokringen.h"

#include "coresupport.h"
#include "hokringsupport.h"

#include <QTest>

using namespace qor;
using namespace qor::hokringen;

// Checks the loft-ring register from its key building up to its stored records. The tests of keys,
// ring completion and chips compare the result of a plain function with a table or a literal. The
// store tests put pigeons into shared().hok, run one operation and look the pigeon up again with
// zoekDuif, after which hok.text reads the fields of the record found. The table tests go from
// store to grid, and one goes back. They share the stores in shared(), so init must have opened
// those before a test touches them.
class TestHokringen : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // pigeons left by another. The folder has to be ready before openbasisbestanden is called.
    void init()
    {
        resetShared();
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        openbasisbestanden();
    }
    // The shared state is dropped while its folder still exists; the other way round, stores could
    // outlive the folder they were opened in.
    void cleanup()
    {
        resetShared();
        m_folder.reset();
    }

    // A key is the year without its leading zero, a hyphen and the ring padded with zeros to seven
    // places: "05" and "123" give "5-0000123".
    void pkey_data()
    {
        QTest::addColumn<QString>("jaar");
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QString>("key");
        QTest::newRow("leading zero dropped") << "05" << "123" << "5-0000123";
        QTest::newRow("year without zero") << "5" << "123" << "5-0000123";
        // Dropping the leading zero must leave one digit for the year 2000, or the key would start
        // with the hyphen.
        QTest::newRow("year 00") << "00" << "1234567" << "0-1234567";
        QTest::newRow("two digits") << "24" << "7012345" << "24-7012345";
        // Seven is the least width, not the greatest: the eight digits of 23456789 are not cut, as
        // that would let two pigeons share a key.
        QTest::newRow("long ring kept whole") << "24" << "23456789" << "24-23456789";
        QTest::newRow("short ring padded") << "24" << "1" << "24-0000001";
        QTest::newRow("four-digit year") << "2024" << "123" << "24-0000123";   // the year in its one form
        QTest::newRow("blanks ignored") << " 09 " << " 0001234 " << "9-0001234";
        QTest::newRow("ring with leading zeros") << "24" << "0000123" << "24-0000123";
    }
    void pkey()
    {
        QFETCH(QString, jaar);
        QFETCH(QString, ring);
        QFETCH(QString, key);
        QCOMPARE(ringkey(jaar, ring), key);
    }

    // The typed digits replace the end of the ring entered before. With 3456721 as the last ring,
    // 12345 keeps its first two digits, 34, and becomes 3412345.
    void ringCompletion_data()
    {
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<QString>("laatste");
        QTest::addColumn<QString>("ring");
        QTest::newRow("two digits") << "89" << "3456721" << "3456789";
        QTest::newRow("five digits") << "12345" << "3456721" << "3412345";
        // Completion would make 3123456 of this; six digits are taken as typed.
        QTest::newRow("six digits stand") << "123456" << "3456721" << "123456";
        QTest::newRow("nothing typed before") << "12345" << "" << "12345";
        // Both have two digits, so the last ring has nothing in front to lend.
        QTest::newRow("last ring not longer") << "89" << "12" << "89";
        QTest::newRow("empty stays empty") << "  " << "3456721" << "";
        QTest::newRow("trimmed") << " 89 " << " 3456721 " << "3456789";
    }
    void ringCompletion()
    {
        QFETCH(QString, getypt);
        QFETCH(QString, laatste);
        QFETCH(QString, ring);
        QCOMPARE(vulRingAan(getypt, laatste), ring);
    }

    // The key for sorting by member is the trimmed member number with the last three digits of the
    // ring behind it: 25630123 and 3456789 give 25630123789. Without a ring the member number
    // stands alone.
    void sleutelEnChip()
    {
        QCOMPARE(sleutel(" 25630123 ", "3456789"), QStringLiteral("25630123789"));
        QCOMPARE(sleutel("25630123", ""), QStringLiteral("25630123"));
        QVERIFY(!chipgeldig("7A0B1C2D"));
        // The lower-case code is refused just like the one in capitals above it.
        QVERIFY(!chipgeldig("7f000000"));
        QVERIFY(!chipgeldig("14000000"));
        QVERIFY(chipgeldig("A1B2C3D4"));
        QVERIFY(chipgeldig("FFFFFFFF"));
        // The count is set right in two places, which is why a blank stands before the 3.
        QCOMPARE(telKop("Vaccin: ", 3), QStringLiteral("Vaccin: ( 3)"));
    }

    // Without the marker every key is rebuilt once; a record whose new key
    // is taken is not deleted but handed back for the user to decide.
    void keyConversion()
    {
        RecordStore &hok = shared().hok;
        // The last argument is the key the record is stored under. Here it still has the leading
        // zero that ringkey drops.
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("05", "0000123", "25630123"), "05-0000123"));
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("24", "7012345", "25630123"), "24-07012345xx"));
        // Year 05 and ring 123 also come to 5-0000123, the key that the first pigeon gets, so this
        // record is the one handed back.
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("05", "123", "25630999"), "2005-0000123-oud"));
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("", "", ""), "0000000042"));
        // A year typed with four digits: the year field kept "20", the key the year.
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("20", "1234501", "25630123"), "2026-1234501"));
        const QStringList over = converteerSleutels(hok, "2563");
        QVERIFY(qortest::zoekDuif(hok, "26-1234501"));
        // The full year in the old key, 2026, corrects the field, which held "20".
        QCOMPARE(hok.text("Jaar"), QStringLiteral("26"));
        QVERIFY(qortest::zoekDuif(hok, "5-0000123"));
        QCOMPARE(hok.text("Lid"), QStringLiteral("25630123"));
        QVERIFY(qortest::zoekDuif(hok, "24-7012345"));
        QVERIFY(qortest::zoekDuif(hok, "0000000042"));   // no year: keeps its key
        // The marker is itself a record in the store, with the second argument of the conversion
        // in its Lid field.
        QVERIFY(qortest::zoekDuif(hok, QString::fromUtf16(kMarkerSleutel)));
        QCOMPARE(hok.text("Lid"), QStringLiteral("2563"));
        QCOMPARE(over, QStringList{"2005-0000123-oud"});
        // Five pigeons and the marker make six.
        QCOMPARE(hok.recordCount(), 6);   // nothing deleted behind the user's back
        // Deleting is a separate call that takes the list handed back, so a caller can ask first.
        // One record goes and five stay.
        QCOMPARE(verwijderSleutels(hok, over), 1);
        QCOMPARE(hok.recordCount(), 5);

        // With the marker there, the store stays as it is.
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("07", "1", "25630123"), "07-0000001"));
        // ringkey would make 7-0000001 of this one; the old key found below proves that no second
        // conversion ran.
        QVERIFY(converteerSleutels(hok, "2563").isEmpty());
        QVERIFY(qortest::zoekDuif(hok, "07-0000001"));
    }

    // maakDuivenTabel lays out the columns and must come first; laadDuiven then fills the rows for
    // one member and returns the counts. The third pigeon belongs to another member and would sort
    // to the top if it slipped in.
    void pigeonTableOfOneMember()
    {
        RecordStore &hok = shared().hok;
        qortest::Hokring a = qortest::duif("24", "7012345", "25630123");
        a.vaccin = true;
        a.datum = QDate(2025, 3, 14);
        a.ladies = "ANNA";
        a.chip = "A1B2C3D4";
        qortest::Hokring b = qortest::duif("24", "3456789", "25630123");
        b.chip = "7A0B1C2D";
        QVERIFY(qortest::voegDuifToe(hok, a));
        QVERIFY(qortest::voegDuifToe(hok, b));
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("24", "1111111", "25630999")));

        Grid g;
        maakDuivenTabel(g, hok, true);
        QCOMPARE(g.cols(), 17);
        QVERIFY(g.colHidden(kSysteem) && g.colHidden(kPkey) && g.colHidden(kSleutel) && g.colHidden(kLid));
        const Tellers t = laadDuiven(g, hok, "25630123");
        QCOMPARE(g.rows(), 3);
        QCOMPARE(g.textMatrix(1, kRing), QStringLiteral("3456789"));   // sorted on the ring
        // This column holds the last three digits of the ring, here of 7012345.
        QCOMPARE(g.textMatrix(2, kKey), QStringLiteral("345"));
        // The code starting with 7A fails chipgeldig, and its cell turns red.
        QCOMPARE(g.cellBackColor(1, kChip), QColor(255, 0, 0));
        QCOMPARE(g.cellChecked(1, kBewerken), CellCheck::Checked);
        QCOMPARE(g.cellChecked(2, kVaccin), CellCheck::Checked);
        QCOMPARE(g.textMatrix(2, kDatumVaccin), QStringLiteral("14-03-2025"));
        QCOMPARE(t.vaccin, 1);
        // A refused chip code still counts as a chip, so both pigeons are in.
        QCOMPARE(t.chip, 2);
        QCOMPARE(t.ladies, 1);
        QCOMPARE(g.textMatrix(0, kRing), QStringLiteral("Ringnummer: ( 2)"));
        QCOMPARE(g.textMatrix(0, kBewerken), QStringLiteral("Bewerken: ( 0)"));

        // A member without pigeons: only the heading row, every count 0.
        laadDuiven(g, hok, "99999999");
        // The same grid is loaded a second time, so the two rows of the first member must have
        // gone.
        QCOMPARE(g.rows(), 1);
        QCOMPARE(g.textMatrix(0, kVaccin), QStringLiteral("Vaccin: ( 0)"));
        QCOMPARE(g.textMatrix(0, kRing), QStringLiteral("Ringnummer: ( 0)"));
    }

    // The hidden kPkey cell remembers the key a row is stored under, while year and ring may
    // already have been changed. schrijfRijTerug needs both: the old key for the record, the new
    // one for its place.
    void writeRowBack()
    {
        RecordStore &hok = shared().hok;
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("24", "7012345", "25630123")));
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("24", "0000123", "25630123")));
        Grid g;
        maakDuivenTabel(g, hok, false);
        laadDuiven(g, hok, "25630123");
        // The table is sorted on the ring, not on the order of adding, so the row is searched for.
        const int r = g.findRow("7012345", kRing);
        // Changing the year gives the new key.
        g.setTextMatrix(r, kJaar, "23");
        g.setTextMatrix(r, kSysteem, "");
        QVERIFY(schrijfRijTerug(g, r, hok));
        QCOMPARE(g.textMatrix(r, kPkey), QStringLiteral("23-7012345"));
        // An emptied cell comes back as ten blanks.
        QCOMPARE(g.textMatrix(r, kSysteem), QString(10, ' '));
        QVERIFY(qortest::zoekDuif(hok, "23-7012345"));
        // The record has moved to its new key; a copy left under the old one would show the pigeon
        // twice.
        QVERIFY(!qortest::zoekDuif(hok, "24-7012345"));
        // A key another pigeon holds is refused, and the row keeps its record.
        g.setTextMatrix(r, kJaar, "24");
        // The ring is padded to 0000123, so the new key is 24-0000123, which the second pigeon
        // holds.
        g.setTextMatrix(r, kRing, "123");
        QVERIFY(!schrijfRijTerug(g, r, hok));
        QCOMPARE(g.textMatrix(r, kPkey), QStringLiteral("23-7012345"));
        QCOMPARE(hok.recordCount(), 2);
    }

    // The key is made of year and ring only, so pigeons keep it when their member number changes.
    // Lid and Sleutel do change, and the result is the number of pigeons rewritten.
    void memberNumberChange()
    {
        RecordStore &hok = shared().hok;
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("24", "7012345", "25630123")));
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("24", "7012346", "25630123")));
        QVERIFY(qortest::voegDuifToe(hok, qortest::duif("24", "7012347", "25630999")));
        QCOMPARE(lidnummerWijzigen(hok, "25630123", "10100456"), 2);
        QVERIFY(qortest::zoekDuif(hok, "24-7012346"));
        QCOMPARE(hok.text("Lid"), QStringLiteral("10100456"));
        // The new member number is followed by the last three digits of ring 7012346.
        QCOMPARE(hok.text("Sleutel"), QStringLiteral("10100456346"));
        QVERIFY(qortest::zoekDuif(hok, "24-7012347"));
        QCOMPARE(hok.text("Lid"), QStringLiteral("25630999"));
        // The same number as old and new rewrites each pigeon once.
        QCOMPARE(lidnummerWijzigen(hok, "10100456", "10100456"), 2);
    }
};

QTEST_GUILESS_MAIN(TestHokringen)
#include "tst_hokringen.moc"
