// Pool-system files: the default table, a save and load that keeps every
// cell, the sponsor amount and the group ticks, the save-name rule, the row
// commands and the limits of the pool kinds.

#include "coresupport.h"

#include "core/globals.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "race_setup/poolsystem.h"

#include <QTest>

using namespace qor;

// Tests the functions in poolsysteem on a grid of 47 rows: the heading, 36 pools in rows 1 to 36
// and the settings in rows 37 to 46. Most tests start from standaard, change some cells, and then
// save, load or edit rows and look at the cells again. The sponsor amount travels with its pool in
// a hidden column, so it is checked separately after a save, a removal and a paste. The remaining
// tests need no grid: they compare the limits per kind of pool with the check made on entry, and
// the short headings that poulkoppen makes from the pool names.
class TestPoolSystem : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaultSystem();
    void roundTripKeepsCellsAndSponsorAmount();
    void openingSetsThePointsRule();
    void saveNames_data();
    void saveNames();
    void removingARowKeepsTheSettings();
    void cutCopiesAndPasteWritesAPool();
    void numberThatDoesNotFitRefusesTheFile_data();
    void numberThatDoesNotFitRefusesTheFile();
    void kindLimits_data();
    void kindLimits();
    void checkAgreesWithCapping();
    void headingsTellThePoolsApart_data();
    void headingsTellThePoolsApart();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

// The tests that save write into this program folder, so a new one for each test keeps their files
// apart.
void TestPoolSystem::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
}

void TestPoolSystem::cleanup()
{
    m_folder.reset();
}

void TestPoolSystem::defaultSystem()
{
    Grid g;
    poolsysteem::standaard(g);
    QCOMPARE(g.rows(), 47);
    // The label runs one behind the row, so row 1 is pool 0. From row 11 on it is written with a
    // small letter and two blanks, and both spellings are fixed here.
    QCOMPARE(g.textMatrix(1, 0), QStringLiteral("Poule: 0"));
    QCOMPARE(g.textMatrix(10, 0), QStringLiteral("Poule: 9"));
    QCOMPARE(g.textMatrix(11, 0), QStringLiteral("poule:  10"));
    QCOMPARE(g.textMatrix(36, 0), QStringLiteral("poule:  35"));
    QCOMPARE(g.textMatrix(5, 4), QStringLiteral("100"));
    QCOMPARE(g.textMatrix(5, 5), QStringLiteral("1"));
    QCOMPARE(g.textMatrix(37, 0), QStringLiteral("Div"));
    QCOMPARE(g.textMatrix(37, 1), QStringLiteral("Poule niveau EC systeem:"));
    // The level in row 37, column 2 is 1 by default, which goes with the code A01 checked below.
    QCOMPARE(g.textMatrix(37, 2), QStringLiteral("1"));
    QCOMPARE(g.textMatrix(40, 2), QStringLiteral("250"));
    QCOMPARE(g.textMatrix(43, 2), QStringLiteral("4"));
    QCOMPARE(g.textMatrix(44, 2), QStringLiteral("1000"));
    QCOMPARE(g.textMatrix(46, 1), QStringLiteral("Bank/girorekening:"));
    QCOMPARE(poolsysteem::code(g), QStringLiteral("A01"));
    // section counts from 0, so part 22 is the 23rd kind in the list.
    QCOMPARE(poolsysteem::soortkeuzelijst().section(QLatin1Char('|'), 22, 22), QStringLiteral("#23;Gouden crack"));
    QVERIFY(poolsysteem::soortkeuzelijst().startsWith(
        QStringLiteral("#1;Standaard poule|#2;Aangewezen serie 2|#3;Aangewezen serie 3|#4;Aangewezen serie 4|")));
}

void TestPoolSystem::roundTripKeepsCellsAndSponsorAmount()
{
    Grid g;
    poolsysteem::standaard(g);
    // Formatting comes before the cells are filled. The hidden column, the kind list and the
    // widths checked after loading are part of what has to survive the save.
    poolsysteem::opmaken(g);
    g.setTextMatrix(1, 1, QStringLiteral("INLEG"));
    g.setTextMatrix(1, 2, QStringLiteral("45"));
    g.setTextMatrix(2, 1, QStringLiteral("SPONSOR"));
    g.setTextMatrix(2, 2, QStringLiteral("100"));
    g.setTextMatrix(2, 3, QStringLiteral("5"));
    g.setTextMatrix(2, 5, QStringLiteral("12"));
    // Column 5 holds the number of the kind and column 9 a payout step in cents. Both come back
    // further down as fields of the record.
    g.setTextMatrix(2, 9, QStringLiteral("2500"));
    g.setTextMatrix(3, 6, QStringLiteral("-1"));
    // The group is kept twice, as the text -1 and as the tick. The test sets both and finds both
    // again after loading.
    g.setCellChecked(3, 6, CellCheck::Checked);
    g.setTextMatrix(37, 2, QStringLiteral("12"));
    g.setTextMatrix(46, 2, QStringLiteral("NL12BANK0123456789"));
    // The amount belongs to row 2 but is kept outside the 14 columns compared below, so it needs
    // its own check.
    poolsysteem::setSponsorbedrag(g, 2, 7500);
    const QString pad = paths::join(globals().programmapad, QStringLiteral("A12-NPO.pro"));
    QVERIFY(poolsysteem::bewaren(g, pad));

    Grid metOpmaak;
    QVERIFY(metOpmaak.loadGrid(pad, GridSave::WithLayout));
    // Starts at row 0, so the headings have to survive as well.
    for (int r = 0; r < 47; ++r)
        for (int c = 0; c < 14; ++c)
            QCOMPARE(metOpmaak.textMatrix(r, c), g.textMatrix(r, c));
    QCOMPARE(poolsysteem::sponsorbedrag(metOpmaak, 2), 7500.0);
    QVERIFY(metOpmaak.colHidden(poolsysteem::SponsorKolom));
    QCOMPARE(metOpmaak.cellChecked(3, 6), CellCheck::Checked);
    QCOMPARE(metOpmaak.colComboList(5), poolsysteem::soortkeuzelijst());
    QCOMPARE(metOpmaak.colWidth(5), 2100);

    // The race set-up reads the data only and takes the money in cents.
    Grid data;
    // laden takes the bare name; the program folder and the .pro extension are not passed to it.
    QVERIFY(poolsysteem::laden(QStringLiteral("A12-NPO"), data));
    PouleSysteemRecord rec;
    // The last argument is true here, and the payout step of 2500 cents becomes 25.0. The stake of
    // 45 and the extra costs of 5 are taken over as they stand.
    poolsysteem::poulesOvernemen(rec, data, true);
    QCOMPARE(rec.inlegbedrag[1], 45);
    QCOMPARE(rec.inlegbedrag[2], 100);
    QCOMPARE(rec.extrakosten[2], 5);
    QCOMPARE(rec.soortpoule[2], qint16(12));
    QCOMPARE(rec.groep[3], qint16(-1));
    // Row 4 was not ticked, so its group is 0, against -1 for the ticked row 3.
    QCOMPARE(rec.groep[4], qint16(0));
    QCOMPARE(rec.bedragen[2][1].toDouble(), 25.0);
    // Names have a fixed width in the record: SPONSOR is followed by 13 blanks to make 20
    // characters.
    QCOMPARE(rec.poulenaam[2], QStringLiteral("SPONSOR").leftJustified(20));
    QCOMPARE(poolsysteem::sponsorbedrag(data, 2), 7500.0);
}

void TestPoolSystem::numberThatDoesNotFitRefusesTheFile_data()
{
    QTest::addColumn<int>("rij");
    QTest::addColumn<int>("kolom");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("geladen");
    // 3e9 is more than 2147483647, the largest signed 32-bit number. In the next row 40000 is more
    // than 32767, the largest for 16 bits.
    QTest::newRow("stake beyond 32 bits") << 2 << 2 << "3e9" << false;
    QTest::newRow("kind beyond 16 bits") << 2 << 5 << "40000" << false;
    QTest::newRow("payout step 1e300") << 2 << 9 << "1e300" << false;
    QTest::newRow("setting 1e20") << 40 << 2 << "1e20" << false;
    // The account number is a text and not an amount, so its 14 digits must not lead to a refusal.
    QTest::newRow("long account number") << 46 << 2 << "12345678901234" << true;
    QTest::newRow("ordinary stake") << 2 << 2 << "250" << true;
}

void TestPoolSystem::numberThatDoesNotFitRefusesTheFile()
{
    QFETCH(int, rij);
    QFETCH(int, kolom);
    QFETCH(QString, tekst);
    QFETCH(bool, geladen);
    Grid g;
    poolsysteem::standaard(g);
    g.setTextMatrix(rij, kolom, tekst);
    // Saving accepts the odd number; it is loading that refuses it.
    QVERIFY(poolsysteem::bewaren(g, paths::join(globals().programmapad, QStringLiteral("A01-TEST.pro"))));
    Grid data;
    QString fout;
    QCOMPARE(poolsysteem::laden(QStringLiteral("A01-TEST"), data, &fout), geladen);
    // A refusal names the place of the cell, such as "rij 2, kolom 5:", and leaves the grid
    // without rows, so a half-read table cannot be used by mistake.
    if (!geladen) {
        QVERIFY2(fout.startsWith(QStringLiteral("rij %1, kolom %2:").arg(rij).arg(kolom)), qPrintable(fout));
        QCOMPARE(data.rows(), 0);
    }
}

// Opening a default table turns the 0 in row 44, column 5 into 21. A value of 22 is left alone, so
// formatting twice does not undo a choice.
void TestPoolSystem::openingSetsThePointsRule()
{
    Grid g;
    poolsysteem::standaard(g);
    QCOMPARE(g.textMatrix(44, 5), QStringLiteral("0"));
    poolsysteem::opmaken(g);
    QCOMPARE(g.textMatrix(44, 5), QStringLiteral("21"));
    g.setTextMatrix(44, 5, QStringLiteral("22"));
    poolsysteem::opmaken(g);
    QCOMPARE(g.textMatrix(44, 5), QStringLiteral("22"));
}

// Each row tests two separate steps: the name proposed from the current file and the code, and the
// file name made from the user's answer.
void TestPoolSystem::saveNames_data()
{
    QTest::addColumn<QString>("huidig");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("voorstel");
    QTest::addColumn<QString>("antwoord");
    QTest::addColumn<QString>("opslag");
    // The code is put in front when it is missing. The row after this one shows that it is not
    // added a second time.
    QTest::newRow("code put in front") << "NPO.pro" << "A01" << "A01-NPO" << "A01-NPO" << "A01-NPO.pro";
    QTest::newRow("code already there") << "A01-NPO.pro" << "A01" << "A01-NPO" << "A01-NPO" << "A01-NPO.pro";
    QTest::newRow("level 12") << "Samenspel.pro" << "A12" << "A12-Samenspel" << "A12-Samenspel"
                              << "A12-Samenspel.pro";
    // A blank inside the name becomes a hyphen, the part from the point on gives way to .pro, and
    // the small letters stay as typed.
    QTest::newRow("blanks, point and case") << "A01-NPO.pro" << "A01" << "A01-NPO" << "a01 npo.x" << "a01-npo.pro";
    // An answer with nothing left in it gives an empty file name, as does one that is just an
    // extension.
    QTest::newRow("only blanks") << "A01-NPO.pro" << "A01" << "A01-NPO" << "   " << "";
    QTest::newRow("only an extension") << "A01-NPO.pro" << "A01" << "A01-NPO" << ".pro" << "";
}

void TestPoolSystem::saveNames()
{
    QFETCH(QString, huidig);
    QFETCH(QString, code);
    QFETCH(QString, voorstel);
    QFETCH(QString, antwoord);
    QFETCH(QString, opslag);
    QCOMPARE(poolsysteem::voorgesteldeNaam(huidig, code), voorstel);
    QCOMPARE(poolsysteem::opslagnaam(antwoord), opslag);
}

void TestPoolSystem::removingARowKeepsTheSettings()
{
    Grid g;
    poolsysteem::standaard(g);
    // Each pool gets the number of its row as a name, so after the removal it can be seen where a
    // row came from.
    for (int k = 1; k <= 36; ++k)
        g.setTextMatrix(k, 1, QStringLiteral("P%1").arg(k));
    // The amount is on row 6, just below the row to be removed, and must move up to row 5 together
    // with the name P6.
    poolsysteem::setSponsorbedrag(g, 6, 300);
    poolsysteem::regelVerwijderen(g, 5);
    // The count stays 47: a new pool fills place 36, so the settings keep their fixed row numbers
    // from 37 on.
    QCOMPARE(g.rows(), 47);
    QCOMPARE(g.textMatrix(5, 1), QStringLiteral("P6"));
    QCOMPARE(poolsysteem::sponsorbedrag(g, 5), 300.0);
    QCOMPARE(g.textMatrix(35, 1), QStringLiteral("P36"));
    // The labels name the places: they stay, and pool 36 is a new one.
    QCOMPARE(g.textMatrix(5, 0), QStringLiteral("Poule: 4"));
    QCOMPARE(g.textMatrix(35, 0), QStringLiteral("poule:  34"));
    QCOMPARE(g.textMatrix(36, 0), QStringLiteral("poule:  35"));
    QVERIFY(g.textMatrix(36, 1).isEmpty());
    // The new last pool is of kind 1, has no name and no sponsor amount, so nothing of the old row
    // 36 is left behind in it.
    QCOMPARE(g.textMatrix(36, 5), QStringLiteral("1"));
    QCOMPARE(poolsysteem::sponsorbedrag(g, 36), 0.0);
    QCOMPARE(g.textMatrix(37, 1), QStringLiteral("Poule niveau EC systeem:"));
    QCOMPARE(g.textMatrix(46, 1), QStringLiteral("Bank/girorekening:"));
    // Settings rows are no pool rows.
    poolsysteem::regelVerwijderen(g, 37);
    QCOMPARE(g.textMatrix(37, 1), QStringLiteral("Poule niveau EC systeem:"));
}

void TestPoolSystem::cutCopiesAndPasteWritesAPool()
{
    Grid g;
    poolsysteem::standaard(g);
    g.setTextMatrix(2, 1, QStringLiteral("DUO"));
    g.setTextMatrix(2, 13, QStringLiteral("50"));
    // The braces start the buffer with empty texts, which the first paste below relies on.
    poolsysteem::Rijbuffer buffer{};
    const QString label4 = g.textMatrix(4, 0), label7 = g.textMatrix(7, 0);
    QVERIFY(!label7.isEmpty() && label7 != g.textMatrix(2, 0));
    // Pasting from an unused buffer blanks the values of row 4 but leaves its label.
    poolsysteem::regelPlakken(g, 4, buffer);   // never filled: empty texts
    QCOMPARE(g.textMatrix(4, 0), label4);
    QVERIFY(g.textMatrix(4, 4).isEmpty());
    poolsysteem::setSponsorbedrag(g, 2, 250);
    poolsysteem::regelKnippen(g, 2, buffer);
    // Cutting copies: the row stays as it was.
    QCOMPARE(g.textMatrix(2, 0), QStringLiteral("Poule: 1"));
    QCOMPARE(g.textMatrix(2, 1), QStringLiteral("DUO"));
    QCOMPARE(g.textMatrix(2, 13), QStringLiteral("50"));
    QCOMPARE(poolsysteem::sponsorbedrag(g, 2), 250.0);
    // The sponsor amount of 250 goes along with the paste although it is not in a visible column.
    poolsysteem::regelPlakken(g, 7, buffer);
    // The values move; the row keeps its own label.
    QCOMPARE(g.textMatrix(7, 0), label7);
    // Starts at 1, because column 0 holds the label, which a paste must not replace.
    for (int c = 1; c < 14; ++c)
        QCOMPARE(g.textMatrix(7, c), buffer[c]);
    QCOMPARE(g.textMatrix(7, 1), QStringLiteral("DUO"));
    QCOMPARE(g.textMatrix(7, 13), QStringLiteral("50"));
    QCOMPARE(poolsysteem::sponsorbedrag(g, 7), 250.0);
    // Row 40 is a setting and not a pool, so the paste has to leave it alone.
    poolsysteem::regelPlakken(g, 40, buffer);
    QCOMPARE(g.textMatrix(40, 1), QStringLiteral("Kosten van de uitslag:"));
}

// v is the count asked for, b the number of pigeons it is measured against, laatste tells whether
// it is the last pool row, and uit is the count that remains.
void TestPoolSystem::kindLimits_data()
{
    QTest::addColumn<int>("soort");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("laatste");
    QTest::addColumn<int>("uit");
    QTest::newRow("1 above") << 1 << 8 << 5 << false << 5;
    // The same numbers as in the row above, but in the last pool row the count of 8 is not lowered
    // to 5.
    QTest::newRow("1 last pool row") << 1 << 8 << 5 << true << 8;
    // A series takes two pigeons here, so 7 pigeons give 7 / 2 = 3 series, rounded down. Kinds 3
    // and 4 divide by three and four in the same way: 9 / 3 = 3 and 9 / 4 = 2.
    QTest::newRow("2 7 pigeons 5 series") << 2 << 5 << 7 << false << 3;
    QTest::newRow("3 exactly") << 3 << 3 << 9 << false << 3;
    QTest::newRow("4 above") << 4 << 3 << 9 << false << 2;
    QTest::newRow("5..13 above") << 9 << 6 << 4 << false << 4;
    QTest::newRow("10 at most one") << 10 << 3 << 8 << false << 1;
    // Kind 11 follows b in both directions: 0 is raised to 6, and in the next row 9 is lowered to
    // 6.
    QTest::newRow("11 takes b") << 11 << 0 << 6 << false << 6;
    QTest::newRow("11 lowered to b") << 11 << 9 << 6 << false << 6;
    QTest::newRow("14 11 pigeons 4") << 14 << 4 << 11 << false << 3;
    // Without any pigeons this kind still leaves a count of 1, not 0.
    QTest::newRow("14 no pigeons") << 14 << 4 << 0 << false << 1;
    QTest::newRow("15 21 pigeons") << 15 << 5 << 21 << false << 3;
    QTest::newRow("16 at most one") << 16 << 2 << 8 << false << 1;
    QTest::newRow("17 no limit") << 17 << 40 << 2 << false << 40;
    QTest::newRow("18 no limit") << 18 << 40 << 2 << false << 40;
    QTest::newRow("20 at most one") << 20 << 2 << 8 << false << 1;
    QTest::newRow("23 no limit") << 23 << 40 << 2 << false << 40;
}

void TestPoolSystem::kindLimits()
{
    QFETCH(int, soort);
    QFETCH(int, v);
    QFETCH(int, b);
    QFETCH(bool, laatste);
    QFETCH(int, uit);
    // begrenzen returns a qint64, and QCOMPARE wants the same type on both sides.
    QCOMPARE(poolsysteem::begrenzen(soort, v, b, laatste), qint64(uit));
}

void TestPoolSystem::checkAgreesWithCapping()
{
    // What the entry's check lets stand, the recomputation keeps; where the
    // check corrects a count, the recomputation caps it to the same count.
    for (int soort = poolsysteem::StandaardPoule; soort <= poolsysteem::GoudenCrack; ++soort) {
        for (const bool laatste : {false, true}) {
            // The ranges begin at 0 and let v run above b, so both the empty case and counts that
            // are too high are covered: 13 times 15 pairs for each kind and row position.
            for (qint64 b = 0; b <= 12; ++b) {
                for (qint64 v = 0; v <= 14; ++v) {
                    const poolsysteem::Poultoets t = poolsysteem::toetsen(soort, v, b, laatste);
                    const qint64 kap = poolsysteem::begrenzen(soort, v, b, laatste);
                    // The loops share the same few checks, so the message has to say which kind,
                    // count and number of pigeons failed.
                    const QByteArray waar = QByteArray::number(soort) + " v=" + QByteArray::number(v) + " b="
                        + QByteArray::number(b) + (laatste ? " last" : "");
                    // There are three outcomes. A count that is accepted must pass the cap
                    // unchanged, a corrected one must equal the cap, and one refused without a
                    // replacement must be above the cap.
                    if (!t.geweigerd())
                        QVERIFY2(kap == v, waar.constData());
                    else if (t.corrigeren)
                        QVERIFY2(kap == t.waarde, waar.constData());
                    else
                        QVERIFY2(kap < v, waar.constData());
                }
            }
        }
    }
    // Four series of three need 12 pigeons and there are 9, so the message must name the factor 3.
    QCOMPARE(poolsysteem::toetsen(poolsysteem::Aangewezen3, 4, 9, false).melding,
             QStringLiteral("Het aantal serie's * 3 is groter dan het aantal duiven op inleg!"));
    QCOMPARE(poolsysteem::toetsen(poolsysteem::InlegPer10, 3, 11, false).melding,
             QStringLiteral("Het aantal inleg * 10 is groter dan het aantal duiven op inleg!"));
}

void TestPoolSystem::headingsTellThePoolsApart_data()
{
    QTest::addColumn<QStringList>("namen");    // pools 1.. in order, all shown
    QTest::addColumn<int>("breedte");
    QTest::addColumn<QStringList>("koppen");
    // Cut to three letters these names already differ, so no number is needed.
    QTest::newRow("names apart keep their first letters")
        << QStringList{"INLEG", "DUO", "Zesde"} << 3 << QStringList{"INL", "DUO", "Zes"};
    // The three POULE names would all become POU, so they get their first letter and their own
    // number. INLEG is not in doubt and keeps its letters.
    QTest::newRow("numbered pools") << QStringList{"INLEG", "POULE 1", "POULE 2", "POULE 10"} << 3
                                    << QStringList{"INL", "P1", "P2", "P10"};
    // A width of 4 gives INLE, but the two pools would still both be POUL, so they get numbers as
    // well.
    QTest::newRow("numbered pools, four wide") << QStringList{"INLEG", "POULE 1", "POULE 2"} << 4
                                               << QStringList{"INLE", "P1", "P2"};
    // SERIE A and SERIE B both shorten to SER and have no number in the name, so their places in
    // the list, 2 and 3, are used.
    QTest::newRow("no number of their own: the pool's") << QStringList{"INLEG", "SERIE A", "SERIE B"} << 3
                                                         << QStringList{"INL", "2", "3"};
    // Here the letter and number do not help either, as both names give P1. The place in the list
    // is the last resort.
    QTest::newRow("same letter and number: the pool's") << QStringList{"POULE 1", "POULES 1"} << 3
                                                         << QStringList{"1", "2"};
}

// A statement's pool headings tell every pool shown from the others: the
// counts under "POU POU POU" could not be told apart.
void TestPoolSystem::headingsTellThePoolsApart()
{
    QFETCH(QStringList, namen);
    QFETCH(int, breedte);
    QFETCH(QStringList, koppen);
    PouleSysteemRecord ps;
    QList<int> getoond;
    for (int k = 1; k <= namen.size(); ++k) {
        // Pools count from 1 and the list of names from 0. The name is padded to 20 characters, as
        // it is in a record taken from a pool file.
        ps.poulenaam[size_t(k)] = namen.at(k - 1).leftJustified(20);
        getoond << k;
    }
    const auto uit = poulkoppen(ps, getoond, breedte);
    QStringList gekregen;
    // The headings are looked up by pool number, not by their order among the pools shown.
    for (int k : getoond)
        gekregen << uit[size_t(k)];
    QCOMPARE(gekregen, koppen);
}

QTEST_GUILESS_MAIN(TestPoolSystem)
#include "tst_poolsystem.moc"
