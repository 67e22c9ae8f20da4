// The special prize settings: derived cells of the prize and series tables,
// the zone and region edits of the member store, and the north/south
// division by distance.

#include "coresupport.h"
#include "support_racestores.h"

#include "core/globals.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "race_setup/distance.h"
#include "core/records.h"
#include "race_setup/special.h"

#include <QFile>
#include <QTest>

using namespace qor;
using special::Uitkomst;

// Exercises the special prize settings twice over: as plain grid and text functions, and as edits
// on a member store on disk. init gives every test its own program folder with a member store, and
// cleanup drops the shared state before that folder goes. The store tests add members through lid,
// run one edit from the special namespace, and read the result back through veld. The outcome code
// and the stored field are checked separately, so a refusal that still wrote something would show.
class TestSpecial : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void derivedCells();
    void zoneCodes_data();
    void zoneCodes();
    void zoneOfAClubOrADivision();
    void regionAndCooperationCodes();
    void northSouthDivision();

private:
    void lid(const QString &nr, const QString &noord, const QString &oost, const QString &afd = QString());
    QString veld(const QString &nr, const QString &naam);
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestSpecial::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    QVERIFY(qortest::maakLidStore(m_folder->path()));
}

// The shared state holds the stores of the folder, so it is reset first; the other order would
// remove the folder underneath them.
void TestSpecial::cleanup()
{
    resetShared();
    m_folder.reset();
}

// Adds a member and fills the fields the edits select on. The zone starts as "XX", a value none of
// the edits here writes, so a test can tell a zone that was left alone from one that was cleared.
void TestSpecial::lid(const QString &nr, const QString &noord, const QString &oost, const QString &afd)
{
    qortest::voegLidToe(nr, noord, oost, QStringLiteral("LID ") + nr);
    RecordStore &s = shared().lid;
    s.setIndex(1);
    // The seek makes the new member the current record; the setField calls and the update below
    // act on that record.
    QCOMPARE(s.seek(nr), 0);
    // The club number is the first four digits of the member number: "12340001" belongs to club
    // "1234".
    s.setField(QStringLiteral("NPO-vernr"), nr.left(4));
    s.setField(QStringLiteral("Afd"), afd);
    s.setField(QStringLiteral("Zone"), QStringLiteral("XX"));
    QVERIFY(s.update());
}

QString TestSpecial::veld(const QString &nr, const QString &naam)
{
    RecordStore &s = shared().lid;
    s.setIndex(1);
    return s.seek(nr) == 0 ? s.text(naam) : QStringLiteral("<none>");
}

void TestSpecial::derivedCells()
{
    Grid prijzen, ringen, gratis;
    special::opmaken(prijzen, ringen, gratis);
    prijzen.setRows(2);
    // The product follows the count as well as the amount, which is read
    // with its decimals, a comma as a point.
    prijzen.setTextMatrix(1, 0, QStringLiteral("3"));
    prijzen.setTextMatrix(1, 1, QStringLiteral("12.5"));
    special::prijsbewerkt(prijzen, 1, 1);
    QCOMPARE(prijzen.textMatrix(1, 2), QStringLiteral("37.5"));
    // Now the count is the edited cell, with the amount still 12.5: 2 x 12.5 = 25.
    prijzen.setTextMatrix(1, 0, QStringLiteral("2"));
    special::prijsbewerkt(prijzen, 1, 0);
    QCOMPARE(prijzen.textMatrix(1, 2), QStringLiteral("25"));
    prijzen.setTextMatrix(1, 0, QStringLiteral("3"));
    // 3 x 2,50 gives "7.5": the result is written with a point and without trailing zeros.
    prijzen.setTextMatrix(1, 1, QStringLiteral("2,50"));
    special::prijsbewerkt(prijzen, 1, 1);
    QCOMPARE(prijzen.textMatrix(1, 2), QStringLiteral("7.5"));

    ringen.setRows(2);
    ringen.setTextMatrix(1, 0, QStringLiteral("2023"));
    ringen.setTextMatrix(1, 1, QStringLiteral("45"));
    ringen.setTextMatrix(1, 2, QStringLiteral("1234"));
    special::seriebewerkt(ringen, 1, 1);
    special::seriebewerkt(ringen, 1, 2);
    // The key is the year's last two digits, a dash and the ring number filled with zeros to seven
    // digits: 2023 and 45 give "23-0000045".
    QCOMPARE(ringen.textMatrix(1, 3), QStringLiteral("23-0000045"));
    QCOMPARE(ringen.textMatrix(1, 4), QStringLiteral("23-0001234"));
    QVERIFY(ringen.colHidden(3) && ringen.colHidden(4));
    // Typed from its high end, the series is kept low to high; its keys
    // are the pigeon keys of its rings (a year "05" is 5, as a pigeon's).
    ringen.setTextMatrix(1, 0, QStringLiteral("05"));
    // The low end is entered above the high end, 1234506 against 1234501. The edit of column 2 has
    // to swap both cells, and the keys in columns 3 and 4 must follow the swapped order.
    ringen.setTextMatrix(1, 1, QStringLiteral("1234506"));
    ringen.setTextMatrix(1, 2, QStringLiteral("1234501"));
    special::seriebewerkt(ringen, 1, 2);
    QCOMPARE(ringen.textMatrix(1, 1), QStringLiteral("1234501"));
    QCOMPARE(ringen.textMatrix(1, 2), QStringLiteral("1234506"));
    QCOMPARE(ringen.textMatrix(1, 3), ringkey(QStringLiteral("05"), QStringLiteral("1234501")));
    QCOMPARE(ringen.textMatrix(1, 4), QStringLiteral("5-1234506"));
}

void TestSpecial::zoneCodes_data()
{
    QTest::addColumn<QString>("invoer");
    QTest::addColumn<QString>("zone");
    // A zone code is two characters wide, in capitals and aligned right: "a" becomes " A", nothing
    // becomes two spaces, and the spaces around " am " are dropped.
    QTest::newRow("one letter") << "a" << " A";
    QTest::newRow("empty") << "" << "  ";
    QTest::newRow("two letters") << " am " << "AM";
}

void TestSpecial::zoneCodes()
{
    QFETCH(QString, invoer);
    QFETCH(QString, zone);
    QCOMPARE(special::zonecode(invoer), zone);
}

// The length of the number decides what is changed: four digits pick a club, three a division. The
// members are chosen so that the two cut across each other: 12340001 and 12340002 share a club,
// 12340001 and 56780001 a division.
void TestSpecial::zoneOfAClubOrADivision()
{
    lid(QStringLiteral("12340001"), QString(), QString(), QStringLiteral("123"));
    lid(QStringLiteral("12340002"), QString(), QString(), QStringLiteral("456"));
    lid(QStringLiteral("56780001"), QString(), QString(), QStringLiteral("123"));
    // Five digits are refused as a wrong number, while two digits count as nothing to do. After
    // both, the zone must still be the "XX" of lid.
    QCOMPARE(special::zonewijzigen(QStringLiteral("12345"), QStringLiteral("B")), Uitkomst::NummerFout);
    QCOMPARE(special::zonewijzigen(QStringLiteral("12"), QStringLiteral("B")), Uitkomst::Niets);
    QCOMPARE(veld(QStringLiteral("12340001"), QStringLiteral("Zone")), QStringLiteral("XX"));

    QCOMPARE(special::zonewijzigen(QStringLiteral("1234"), QStringLiteral("b")), Uitkomst::Klaar);
    QCOMPARE(veld(QStringLiteral("12340001"), QStringLiteral("Zone")), QStringLiteral(" B"));
    QCOMPARE(veld(QStringLiteral("12340002"), QStringLiteral("Zone")), QStringLiteral(" B"));
    QCOMPARE(veld(QStringLiteral("56780001"), QStringLiteral("Zone")), QStringLiteral("XX"));

    // Division 123 reaches into both clubs. Member 12340002 is in division 456 and keeps the " B"
    // of the club edit before.
    QCOMPARE(special::zonewijzigen(QStringLiteral("123"), QStringLiteral("AM")), Uitkomst::Klaar);
    QCOMPARE(veld(QStringLiteral("12340001"), QStringLiteral("Zone")), QStringLiteral("AM"));
    QCOMPARE(veld(QStringLiteral("12340002"), QStringLiteral("Zone")), QStringLiteral(" B"));
    QCOMPARE(veld(QStringLiteral("56780001"), QStringLiteral("Zone")), QStringLiteral("AM"));
}

// Three digits, a division for the zone edit, are a wrong number here. The code has to be a letter
// R or S with two digits, and its length is tested apart from its letter.
void TestSpecial::regionAndCooperationCodes()
{
    lid(QStringLiteral("12340001"), QString(), QString());
    lid(QStringLiteral("56780001"), QString(), QString());
    QCOMPARE(special::rayonwijzigen(QStringLiteral("123"), QStringLiteral("R05")), Uitkomst::NummerFout);
    QCOMPARE(special::rayonwijzigen(QStringLiteral("1234"), QString()), Uitkomst::Niets);
    QCOMPARE(special::rayonwijzigen(QStringLiteral("1234"), QStringLiteral("R5")), Uitkomst::CodeLengte);
    QCOMPARE(special::rayonwijzigen(QStringLiteral("1234"), QStringLiteral("X05")), Uitkomst::CodeLetter);
    // The letter chooses the field: R07 goes to "Rayon" and S02 to "Ladies-L". The second edit
    // must therefore leave the R07 of the first in place.
    QCOMPARE(special::rayonwijzigen(QStringLiteral("1234"), QStringLiteral("r07")), Uitkomst::Klaar);
    QCOMPARE(special::rayonwijzigen(QStringLiteral("1234"), QStringLiteral("S02")), Uitkomst::Klaar);
    QCOMPARE(veld(QStringLiteral("12340001"), QStringLiteral("Rayon")), QStringLiteral("R07"));
    QCOMPARE(veld(QStringLiteral("12340001"), QStringLiteral("Ladies-L")), QStringLiteral("S02"));
    QCOMPARE(veld(QStringLiteral("56780001"), QStringLiteral("Rayon")), QString());
}

void TestSpecial::northSouthDivision()
{
    globals().losplaatsbreedte = QStringLiteral("+500000.00");
    globals().losplaatslengte = QStringLiteral("+043000.00");
    // One member far from the release point, one near it and one without a position, for whom no
    // distance can be worked out.
    lid(QStringLiteral("12340001"), QStringLiteral("+515000.00"), QStringLiteral("+053000.00"));
    lid(QStringLiteral("12340002"), QStringLiteral("+503000.00"), QStringLiteral("+043000.00"));
    lid(QStringLiteral("12340003"), QString(), QString());
    double grens = 0;
    // The border is the first member's own distance, computed by the program, so that the
    // comparison at the border is met exactly and not just nearly.
    vl_afstand(QStringLiteral("12340001"), grens);
    QVERIFY(grens > 150000);

    // A border of 0 makes no division: no file name comes back and the zones stay as they were.
    QCOMPARE(special::zoneindeling(0).bestand, QString());
    QCOMPARE(veld(QStringLiteral("12340003"), QStringLiteral("Zone")), QStringLiteral("XX"));

    QByteArray eerste;
    // The second pass starts from zones that are already divided and must give the same count,
    // zones and file, byte for byte.
    for (int run = 0; run < 2; ++run) {
        const special::Zoneindeling z = special::zoneindeling(grens);
        QCOMPARE(z.leden, 2);
        QVERIFY(z.bestand.endsWith(QStringLiteral("Zone-indeling.txt")));
        // Exactly at the border is north.
        QCOMPARE(veld(QStringLiteral("12340001"), QStringLiteral("Zone")), QStringLiteral("N"));
        QCOMPARE(veld(QStringLiteral("12340002"), QStringLiteral("Zone")), QStringLiteral("Z"));
        // The member without a position is not among the two counted, and the old "XX" is cleared.
        QCOMPARE(veld(QStringLiteral("12340003"), QStringLiteral("Zone")), QString());
        const QByteArray lijst = qortest::readAll(z.bestand);
        if (run == 0)
            eerste = lijst;
        QCOMPARE(lijst, eerste);
    }
    const QList<QByteArray> regels = eerste.split('\n');
    QVERIFY(regels.at(0).startsWith("12340001  LID 12340001"));
    QCOMPARE(regels.at(0).trimmed().right(1), QByteArray("N"));
    // Splitting at the line feed leaves the carriage return on the line, so the column widths, 70
    // together, come to 71 bytes.
    QCOMPARE(regels.at(0).size(), 10 + 22 + 24 + 10 + 4 + 1);   // and the CR
}

QTEST_GUILESS_MAIN(TestSpecial)
#include "tst_special.moc"
