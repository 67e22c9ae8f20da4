// The pool-sheet entry of the basketing window without its widgets: every
// pool kind's check with its message and correction, the amount due in
// whole cents, the rows and columns a new sheet gets, the numbered headers,
// the unknown-level check and what counts as an unstored sheet.

#include "coresupport.h"
#include "basketing/support_poolsheets.h"

#include "basketing/basketingcycle.h"
#include "basketing/poolentry.h"
#include "core/globals.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "basketing/poolsheet.h"
#include "race_setup/racedata.h"

#include <QTest>

using namespace qor;
namespace pe = qor::poulestaatinvoer;

namespace {
// init signs in this member at station 1234, and amountDueInCents expects both values back in the
// row's key, so the number must stay the same in both places.
const QString Lidnr = QStringLiteral("12340001");
}

// The tests work on the program's shared race data and entry tables rather than on objects of
// their own, so each relies on init and cleanup for a blank start. None may lean on rows another
// test has made.
class TestPoolEntry : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void kindChecks_data();
    void kindChecks();
    void amountDueInCents();
    void newSheetRowsAndColumns();
    void numberedHeadersFollowTheRow();
    void unknownLevelIsNamed();
    void unstoredSheets();

private:
    // Held by pointer so that each run gets a folder of its own and cleanup can choose the moment
    // it goes.
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

// Qt Test calls this before each test function and again before each data row, so every row of
// kindChecks builds its organisation and pools from nothing.
void TestPoolEntry::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    qortest::inkorven(QStringLiteral("1234"), Lidnr);
}

// The shared state is reset before the folder is released, because unstoredSheets makes its
// pool-sheet store under that folder's path.
void TestPoolEntry::cleanup()
{
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

// Each row is one edit of one count. The values must follow the order and types of the columns
// declared here, since kindChecks fetches them by name and type.
void TestPoolEntry::kindChecks_data()
{
    QTest::addColumn<int>("niveau");
    QTest::addColumn<int>("soort");      // kind of pool 2 (or of pool 36 / pool 1 where said)
    // Pool k stands in column 15 + k: 16 is the inleg itself, 17 is pool 2 and 51 is pool 36.
    QTest::addColumn<int>("kolom");      // the edited count column
    QTest::addColumn<QString>("inleg");  // pool 1's count
    QTest::addColumn<QString>("typed");
    // An empty message means the count is accepted; any other text must match to the letter,
    // double spaces included.
    QTest::addColumn<QString>("melding");
    QTest::addColumn<QString>("cel");    // the cell afterwards: the count the rule allows, or what it held

    const QString serie2 = QStringLiteral("Het aantal serie's * 2 is groter dan het aantal duiven op inleg!");
    const QString teveel = QStringLiteral("Het aantal poulen is groter dan het aantal duiven op inleg!");
    // A count equal to the inleg is still allowed; the next row goes one above it and is set back
    // to 6.
    QTest::newRow("standard within") << 1 << 1 << 17 << "6" << "6" << "" << "6";
    QTest::newRow("standard above") << 1 << 1 << 17 << "6" << "7"
                                    << "Het aantal duiven op deze poul is groter dan  toegestaan!" << "6";
    QTest::newRow("standard in pool 36 not limited") << 1 << 1 << 51 << "6" << "9" << "" << "9";
    // The limit is the whole number of series that fit: 4 x 2 = 8 is more than 7 pigeons, while 3
    // x 2 = 6 fits. The next two rows do the same with 3 and 4, where 7 pigeons leave 2 and 1.
    QTest::newRow("series 2 of 7 allows 3") << 1 << 2 << 17 << "7" << "4" << serie2 << "3";
    QTest::newRow("series 3") << 1 << 3 << 17 << "7" << "3"
                              << "Het aantal serie's * 3 is groter dan het aantal duiven op inleg!" << "2";
    QTest::newRow("series 4") << 1 << 4 << 17 << "7" << "2"
                              << "Het aantal serie's * 4 is groter dan het aantal duiven op inleg!" << "1";
    // These rules name no count: the cell keeps what it held.
    QTest::newRow("couple above inleg") << 1 << 8 << 17 << "4" << "5" << teveel << "";
    QTest::newRow("gold rings above inleg") << 1 << 13 << 17 << "4" << "5" << teveel << "";
    QTest::newRow("fanciers' bet once") << 1 << 10 << 17 << "4" << "2"
                                        << "Liefhebberswed max. 1X inleg voor alle duiven!" << "1";
    // A compulsory pool has one right value, so a count that is too low is refused as well and the
    // inleg of 6 takes its place.
    QTest::newRow("compulsory equals inleg") << 1 << 11 << 17 << "6" << "2"
                                             << "Verplichte poule!! aantal moet gelijk zijn aan inleg!" << "6";
    // Here the limit rounds up, unlike the series: 6 pigeons fill one five and begin a second, so
    // 2 is allowed and 3 is not. The row for one per 10 rounds 11 pigeons up to 2 in the same way.
    QTest::newRow("one per 5 of 6 allows 2") << 1 << 14 << 17 << "6" << "3"
                                             << "Het aantal inleg * 5 is groter dan het aantal duiven op inleg!" << "2";
    QTest::newRow("one per 10 of 11 allows 2") << 1 << 15 << 17 << "11" << "3"
                                               << "Het aantal inleg * 10 is groter dan het aantal duiven op inleg!"
                                               << "2";
    QTest::newRow("once for all pigeons") << 1 << 16 << 17 << "6" << "2"
                                          << "Max 1X inleg voor deze poule toegestaan!" << "1";
    QTest::newRow("sensation pool free") << 1 << 17 << 17 << "2" << "9" << "" << "9";
    // At level 1 this kind would refuse 9, since 9 x 2 = 18 is more than 7; at level 13 it stands.
    QTest::newRow("level 13 not checked") << 13 << 2 << 17 << "7" << "9" << "" << "9";
    // Without a check there is no message, yet the compulsory pool is still filled: the typed 2
    // becomes the inleg of 6.
    QTest::newRow("level 15 not checked") << 15 << 11 << 17 << "6" << "2" << "" << "6";
    // The inleg may hold a word instead of a number; it is accepted and put in capitals.
    QTest::newRow("list in inleg") << 1 << 1 << 16 << "lijst" << "lijst" << "" << "LIJST";
    // A count beyond any sheet is refused at every level, before it is used.
    const QString teGroot = QStringLiteral("Een aantal op de poulestaat is een getal van 0 tot 9999.");
    // Kind 17 has no limit of its own, so only the range check can refuse this count.
    QTest::newRow("count 1e30") << 1 << 17 << 17 << "2" << "1e30" << teGroot << "";
    // The first whole number above the range, at a level that skips the kind rules: the range
    // check does not depend on them.
    QTest::newRow("count 10000, level 13") << 13 << 2 << 17 << "7" << "10000" << teGroot << "";
    // This number is beyond a signed 64-bit integer, whose largest value is about 9.22e18. The
    // edited cell is the inleg, so it gets back the 6 it held.
    QTest::newRow("inleg 9.3e18") << 1 << 1 << 16 << "6" << "9300000000000000000" << teGroot << "6";
}

// Makes two edits in a row: first the inleg, which has to pass, then the count under test, whose
// message, resulting cell and amount are compared.
void TestPoolEntry::kindChecks()
{
    QFETCH(int, niveau);
    QFETCH(int, soort);
    QFETCH(int, kolom);
    QFETCH(QString, inleg);
    QFETCH(QString, typed);
    QFETCH(QString, melding);
    QFETCH(QString, cel);
    const int o = qortest::organisatieRij(QStringLiteral("A01-NPO"), niveau, 10);
    qortest::pool(o, 1, QStringLiteral("INLEG"), 1, 50);
    qortest::pool(o, 2, QStringLiteral("POULE"), soort, 100);
    // Pool 36 gets the same kind as pool 2, so the row that edits column 51 shows that the column,
    // not the kind, lifts the limit. Its price of 0 keeps it out of the amount.
    qortest::pool(o, 36, QStringLiteral("INVLIEG"), soort, 0);
    Inkorftabellen &t = voorinput();
    Grid &fp = t.flexpoul;
    const int s = qortest::sheetRij(o);
    fp.setTextMatrix(s, poulestaat::Inleg, inleg);
    QVERIFY(pe::bewerkt(t, s, poulestaat::Inleg).isEmpty());
    // Read after the inleg edit, which can itself rewrite cells (lijst becomes LIJST), and before
    // the typed text overwrites the cell. A rule that names no count puts this value back.
    const QString vorige = fp.textMatrix(s, kolom);
    fp.setTextMatrix(s, kolom, typed);
    QCOMPARE(pe::bewerkt(t, s, kolom, vorige), melding);
    QCOMPARE(fp.textMatrix(s, kolom), cel);
    // The row's amount is that of the counts it holds: a refused count never
    // counts, the count put in its place does.
    QCOMPARE(fp.textMatrix(s, poulestaat::TeBetalen), geld::getoond(poulestaatbedrag(fp, s, qortest::pools(o))));
    // A refusal does not cut the recomputation short: ExtraDuif must still have followed the
    // inleg.
    if (!melding.isEmpty() && kolom != poulestaat::Inleg)
        QCOMPARE(fp.textMatrix(s, poulestaat::ExtraDuif), inleg);
}

// One sheet with every fee and four pools is typed step by step, with two refusals on the way, and
// then its amount, key and total are checked.
void TestPoolEntry::amountDueInCents()
{
    // Fees: extra per member 10, extra per pigeon 3, result list 25, sheet 15, clock 20.
    const int o = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10, 3, 10, 25, 15, 20);
    qortest::pool(o, 1, QStringLiteral("INLEG"), 19, 50);       // "alleen op inleg"
    // Both prices count for each stake, so this pool costs 100 + 5 = 105 cents a time.
    qortest::pool(o, 2, QStringLiteral("DUIF"), 1, 100, 5);
    qortest::pool(o, 3, QStringLiteral("VERPLICHT"), 11, 7);
    // The last argument ties this pool to the one before it. Kind 17 sets no limit itself, so the
    // refusals below come from the tie and from pool 1's kind.
    qortest::pool(o, 4, QStringLiteral("GEBONDEN"), 17, 40, 0, true);
    Inkorftabellen &t = voorinput();
    Grid &fp = t.flexpoul;
    const int s = qortest::sheetRij(o);
    for (int c : {poulestaat::ExtraLid, poulestaat::Uitslag, poulestaat::Poulebrief, poulestaat::Klokken})
        fp.setTextMatrix(s, c, QStringLiteral("1"));
    fp.setTextMatrix(s, poulestaat::Inleg, QStringLiteral("8"));
    QVERIFY(pe::bewerkt(t, s, poulestaat::Inleg).isEmpty());
    fp.setTextMatrix(s, poulestaat::kolom(2), QStringLiteral("5"));
    QVERIFY(pe::bewerkt(t, s, poulestaat::kolom(2)).isEmpty());
    // Pool 4 follows pool 2's count (kind 19 in pool 1) and is tied to pool 3.
    fp.setTextMatrix(s, poulestaat::kolom(4), QStringLiteral("9"));
    QCOMPARE(pe::bewerkt(t, s, poulestaat::kolom(4)),
             QStringLiteral("Het aantal poulen is groter dan het aantal poulen in voorgaande poule!"));
    // Pool 3's count (8, compulsory: the Inleg) would go beyond pool 2's 5:
    // not put in its place, the cell keeps what it held.
    QCOMPARE(fp.textMatrix(s, poulestaat::kolom(4)), QStringLiteral("0"));
    // 6 passes the tie, as pool 3 holds 8, but not the limit of pool 2's 5, so the second message
    // appears. The 4 typed next is within both.
    fp.setTextMatrix(s, poulestaat::kolom(4), QStringLiteral("6"));
    QCOMPARE(pe::bewerkt(t, s, poulestaat::kolom(4)),
             QStringLiteral("Inleg mag niet groter zijn dan de inleg bij voorgaande poule!"));
    fp.setTextMatrix(s, poulestaat::kolom(4), QStringLiteral("4"));
    QVERIFY(pe::bewerkt(t, s, poulestaat::kolom(4)).isEmpty());

    // 10 + 8*3 + 8*10 + 25 + 15 + 20 + 8*50 + 5*105 + 8*7 + 4*40 = 1315 cents.
    QCOMPARE(fp.textMatrix(s, poulestaat::TeBetalen), QStringLiteral("13.15 €"));
    // Nobody typed this count: the compulsory pool took it from the inleg.
    QCOMPARE(fp.textMatrix(s, poulestaat::kolom(3)), QStringLiteral("8"));
    QCOMPARE(fp.textMatrix(s, poulestaat::ExtraDuif), QStringLiteral("8"));
    QCOMPARE(fp.textMatrix(s, poulestaat::Lokaal), QStringLiteral("1234"));
    QCOMPARE(fp.textMatrix(s, poulestaat::Lid), Lidnr);
    QCOMPARE(fp.textMatrix(s, poulestaat::Sleutel), QStringLiteral("A01") + QStringLiteral("1234") + Lidnr);

    // The total adds the rows' cents exactly.
    const int o2 = qortest::organisatieRij(QStringLiteral("A02-AFD"), 2, 5);
    const int s2 = qortest::sheetRij(o2);
    fp.setTextMatrix(s2, poulestaat::Inleg, QStringLiteral("3"));
    QVERIFY(pe::bewerkt(t, s2, poulestaat::Inleg).isEmpty());
    // The second sheet has no pools, only freight of 5 cents for 3 pigeons, so the sum is 1315 +
    // 15 = 1330 cents.
    QCOMPARE(pe::sombedrag(fp), qint64(1315 + 3 * 5));
    QCOMPARE(pe::totaaltekst(fp), QStringLiteral("Totaal: 13.30 €"));
    // The edit itself keeps this text up to date; the test never assigns it.
    QCOMPARE(t.totaaltekst, QStringLiteral("Totaal: 13.30 €"));

    // A row whose organisation is not in the race gets no check and no amount.
    const int vreemd = qortest::sheetRij(o2);
    // The row is made for a known organisation first and then renamed, so only the name fails to
    // match.
    fp.setTextMatrix(vreemd, poulestaat::Organisatie, QStringLiteral("ONBEKEND"));
    fp.setTextMatrix(vreemd, poulestaat::Inleg, QStringLiteral("5"));
    QVERIFY(pe::bewerkt(t, vreemd, poulestaat::Inleg).isEmpty());
    QVERIFY(fp.textMatrix(vreemd, poulestaat::TeBetalen).isEmpty());
}

// Two organisations with different fees and pools show that a column appears as soon as one of
// them needs it, while cells are filled per organisation.
void TestPoolEntry::newSheetRowsAndColumns()
{
    const int o1 = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10, 0, 0, 25);
    qortest::pool(o1, 2, QStringLiteral("SPONSOR"), 12, 0);
    qortest::pool(o1, 36, QStringLiteral("INVLIEG"), 1, 0);
    racedata().uitslagverplicht[o1] = QStringLiteral("verplicht");
    const int o2 = qortest::organisatieRij(QStringLiteral("A02-AFD"), 2, 5, 0, 0, 0, 15);
    qortest::pool(o2, 3, QStringLiteral("DERDE"), 1, 30);
    Grid &fp = voorinput().flexpoul;

    // True tells that the rows were made: one per organisation below the header, hence 3 in all.
    QVERIFY(pe::focus(fp, 0));
    QCOMPARE(fp.rows(), 3);
    QCOMPARE(fp.textMatrix(2, poulestaat::Organisatie), QStringLiteral("A02-AFD"));
    QCOMPARE(fp.textMatrix(2, poulestaat::Niveau), QStringLiteral("2"));
    QCOMPARE(fp.textMatrix(1, poulestaat::Uitslag), QStringLiteral("1"));   // compulsory result list
    QCOMPARE(fp.textMatrix(2, poulestaat::Uitslag), QStringLiteral("0"));
    QCOMPARE(fp.textMatrix(2, poulestaat::Poulebrief), QStringLiteral("1"));
    QCOMPARE(fp.textMatrix(1, poulestaat::Status), QStringLiteral("0"));
    QCOMPARE(fp.textMatrix(0, poulestaat::kolom(2)), QStringLiteral("SPONSOR"));
    // Fee columns by the sums of the race; pools by their prices, sponsor
    // pools and a named pool 36 of the first organisation always.
    QVERIFY(fp.colHidden(poulestaat::ExtraLid));
    QVERIFY(!fp.colHidden(poulestaat::Uitslag));
    QVERIFY(!fp.colHidden(poulestaat::Poulebrief));
    // Neither organisation defines pool 1, yet its column stays visible.
    QVERIFY(!fp.colHidden(poulestaat::kolom(1)));
    QVERIFY(!fp.colHidden(poulestaat::kolom(2)));
    // Only the second organisation prices pool 3, and that is enough to show the column for both
    // rows.
    QVERIFY(!fp.colHidden(poulestaat::kolom(3)));
    QVERIFY(fp.colHidden(poulestaat::kolom(4)));
    QVERIFY(!fp.colHidden(poulestaat::LaatstePoule));
    QCOMPARE(fp.colWidth(poulestaat::LaatstePoule), 800);
    QVERIFY(!fp.colHidden(poulestaat::Uitbetaald));
    QVERIFY(fp.colHidden(poulestaat::Betaald));

    // A second focus keeps the rows; a calculation station hides "Uitbetaald".
    fp.setTextMatrix(1, poulestaat::Inleg, QStringLiteral("4"));
    QVERIFY(!pe::focus(fp, 99));
    QCOMPARE(fp.textMatrix(1, poulestaat::Inleg), QStringLiteral("4"));
    QVERIFY(fp.colHidden(poulestaat::Uitbetaald));
}

// The organisations use different pools, so moving from one row to the other must change both
// which columns show and what their headers say.
void TestPoolEntry::numberedHeadersFollowTheRow()
{
    const int o1 = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10);
    const int o2 = qortest::organisatieRij(QStringLiteral("A02-AFD"), 2, 10);
    for (int k : {2, 3, 5})
        qortest::pool(o2, k, QStringLiteral("P%1").arg(k), 1, 10);
    qortest::pool(o1, 4, QStringLiteral("ANDERS"), 1, 10);
    Grid &fp = voorinput().flexpoul;
    pe::focus(fp, 0);

    pe::koppenVolgen(fp, 2, pe::Nummers, 600, false);
    QCOMPARE(fp.textMatrix(0, poulestaat::kolom(2)), QStringLiteral("R01"));
    QCOMPARE(fp.textMatrix(0, poulestaat::kolom(3)), QStringLiteral("R02"));
    // The numbers count the pools this organisation has, not the columns: pool 4 is skipped, so
    // pool 5 is the third.
    QCOMPARE(fp.textMatrix(0, poulestaat::kolom(5)), QStringLiteral("R03"));
    QVERIFY(fp.colHidden(poulestaat::kolom(4)));
    QCOMPARE(fp.colWidth(poulestaat::kolom(5)), 600);

    pe::koppenVolgen(fp, 1, pe::Poulenamen, 650, false);
    QCOMPARE(fp.textMatrix(0, poulestaat::kolom(4)), QStringLiteral("ANDERS"));
    // Going back to row 1 must also hide what row 2 had shown.
    QVERIFY(fp.colHidden(poulestaat::kolom(2)));
}

void TestPoolEntry::unknownLevelIsNamed()
{
    qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10);
    qortest::organisatieRij(QStringLiteral("A02-AFD"), 2, 10);
    Grid &fp = voorinput().flexpoul;
    pe::focus(fp, 0);
    // 0 is the header row, which is never a sheet, so it can stand for no unknown level found.
    QCOMPARE(pe::onbekendNiveau(fp), 0);
    fp.setTextMatrix(2, poulestaat::Niveau, QStringLiteral("7"));
    QCOMPARE(pe::onbekendNiveau(fp), 2);
    QCOMPARE(pe::onbekendNiveauMelding(2),
             QStringLiteral("Onbekend  EC niveau in regel:  2\r\n Voer het juiste niveau in regel:  2"));
}

// Follows one sheet from blank to typed, stored, changed and cleared. The answer comes from
// comparing cells with the stored record.
void TestPoolEntry::unstoredSheets()
{
    // init makes no pool-sheet store, so this test has to make it before using vspoule.
    QVERIFY(qortest::maakPouleStore(m_folder->path()));
    RecordStore &vspoule = shared().vspoule;
    const int o = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10);
    qortest::pool(o, 2, QStringLiteral("POULE"), 1, 10);
    Inkorftabellen &t = voorinput();
    Grid &fp = t.flexpoul;

    pe::focus(fp, 0);
    QVERIFY(!poulestaatOnopgeslagen(fp, vspoule));          // a new sheet with nothing typed
    fp.setTextMatrix(1, poulestaat::Inleg, QStringLiteral("5"));
    QVERIFY(poulestaatOnopgeslagen(fp, vspoule));           // typed, no member yet
    // The edit fills in the member and key cells, so the sheet can now be looked up, but the store
    // holds no record for it yet.
    pe::bewerkt(t, 1, poulestaat::Inleg);
    QVERIFY(poulestaatOnopgeslagen(fp, vspoule));           // typed, no record

    qortest::fixture(poulebriefbijwerken(Lidnr), QStringLiteral("poulebriefbijwerken"));
    QCOMPARE(vspoule.recordCount(), 1);
    QVERIFY(!poulestaatOnopgeslagen(fp, vspoule));          // stored as shown

    fp.setTextMatrix(1, poulestaat::kolom(2), QStringLiteral("3"));
    QVERIFY(poulestaatOnopgeslagen(fp, vspoule));           // a stored sheet changed
    // Putting the old count back makes the sheet stored again, so having been edited is not
    // remembered as a change.
    fp.setTextMatrix(1, poulestaat::kolom(2), QStringLiteral("0"));
    QVERIFY(!poulestaatOnopgeslagen(fp, vspoule));
    // With no counts left the row looks like a new sheet, but the record still holds an inleg of
    // 5.
    fp.setTextMatrix(1, poulestaat::Inleg, QStringLiteral("0"));
    QVERIFY(poulestaatOnopgeslagen(fp, vspoule));           // cleared counts are a change too
}

// Runs without a GUI application, which suffices because the checks work on the grid's data and no
// widget is made.
QTEST_GUILESS_MAIN(TestPoolEntry)
#include "tst_poolentry.moc"
