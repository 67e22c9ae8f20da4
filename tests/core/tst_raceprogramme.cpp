// The race programme: loading it at start-up (rows hidden, the code column,
// the EC-clock count) and saving it at shut-down.

#include "coresupport.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "platform/grid.h"

#include <QFile>
#include <functional>
#include <QTest>

using namespace qor;

// The tests share two things: the programme file at programma::bestand() and the grid
// shared().flexprog. Both are renewed around each test, so a file that a test reads is one that it
// wrote itself.
class TestRaceProgramme : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void missingFileKeepsTheDesign();
    void hidesEmptyAndOldRaces();
    void codeColumnHiddenWhenNamesCarryIt_data();
    void codeColumnHiddenWhenNamesCarryIt();
    void countsTheRacesForTheClocks();
    void savesUnlessARestartIsPending();
    void editorNumbersAnEmptyProgramme();
    void markingEveryRaceCountsThem();
    void editorRoundTripThroughTheGridFile();
    void raceNumbersAreUnique();
    void addingASiteMovesDownButStopsAtTheLastRow();
    void insertingIntoAFullProgrammeIsRefused();
    void cutAndPasteKeepsTheRowCount();
    void namesAreCompletedWithTheirCode_data();
    void namesAreCompletedWithTheirCode();
    void readingAProgrammeNamesWhatChanges();
    void raceNumbersAsTheColumnWritesThem();

private:
    // A saved programme of `gevuld` filled rows out of 150, race i in week
    // `week(i)` of 2024, written to the programme file.
    void bewaarProgramma(int gevuld, const std::function<int(int)> &week);
    // Held by pointer so that init can make a new folder for each test and cleanup can drop it; a
    // plain member would live as long as the whole test object.
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestRaceProgramme::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    // Shared data goes back to its start after the program has been pointed at the new folder, so
    // nothing loaded by the previous test is left in flexprog.
    resetShared();
}

void TestRaceProgramme::cleanup()
{
    // The reverse of init: shared data is let go while the folder it may refer to still exists.
    resetShared();
    m_folder.reset();
}

void TestRaceProgramme::bewaarProgramma(int gevuld, const std::function<int(int)> &week)
{
    Grid g;
    programma::ontwerp(g);
    // One row more than the number of races, since row 0 holds the headings. Rows above `gevuld`
    // stay empty but are saved too, as in a real programme.
    g.setRows(programma::MaxWedvluchten + 1);
    for (int i = 1; i <= gevuld; ++i) {
        // The Saturday of the ISO week.
        const QDate zaterdag = QDate(2024, 1, 6).addDays(7 * (week(i) - 1));
        g.setTextMatrix(i, programma::Datum, zaterdag.toString(QStringLiteral("dd/MM/yyyy")));
        g.setTextMatrix(i, programma::Vluchtcode, QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')));
        g.setTextMatrix(i, programma::NaamLosplaats, QStringLiteral("SITE %1").arg(i));
    }
    QVERIFY(g.saveGrid(programma::bestand(), GridSave::WithLayout));
}

void TestRaceProgramme::missingFileKeepsTheDesign()
{
    // init has just made a new folder, so there is no programme file. The load must still leave a
    // usable grid: all columns, the heading row alone, and a clock count of 0 in its heading.
    laadwedvluchtenprogramma(QDate(2024, 7, 24));
    const Grid &p = shared().flexprog;
    QCOMPARE(p.cols(), int(programma::Kolommen));
    QCOMPARE(p.rows(), 1);
    QCOMPARE(p.textMatrix(0, programma::NaamLosplaats), QStringLiteral("Naam losplaats"));
    QCOMPARE(p.textMatrix(0, programma::NaarECKlok), QStringLiteral("Naar EC-klok (0)"));
    QCOMPARE(p.row(), 0);
}

void TestRaceProgramme::hidesEmptyAndOldRaces()
{
    // 40 races, one a week from week 10 on; today lies in week 30.
    bewaarProgramma(40, [](int i) { return 9 + i; });
    // 24 July 2024 is in ISO week 30. Row 18 holds week 27, three weeks back, and is hidden; row
    // 19 holds week 28 and stays. So rows 19 to 40 are visible and rows 41 to 150 are hidden as
    // empty.
    laadwedvluchtenprogramma(QDate(2024, 7, 24));
    const Grid &p = shared().flexprog;
    // The current row must rest on the heading, not on a race that may be hidden.
    QCOMPARE(p.row(), 0);
    for (int i = 1; i <= 150; ++i) {
        const int week = 9 + i;
        bool verborgen = false;
        if (i > 40)
            verborgen = true;               // empty rows
        else if (i <= 19 && week <= 27)
            verborgen = true;               // three or more weeks back
        // The message names the row, because a bare failure inside the loop would not tell which
        // of the 150 differs.
        QVERIFY2(p.rowHidden(i) == verborgen, qPrintable(QStringLiteral("row %1").arg(i)));
    }
}

void TestRaceProgramme::codeColumnHiddenWhenNamesCarryIt_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<bool>("verborgen");
    // The blank after A01 is part of the code as stored, and the name has the same blank in that
    // place, so the name really begins with the whole code.
    QTest::newRow("name begins with the code") << "A01 " << "A01 BOURGES" << true;
    QTest::newRow("name without the code") << "A01 " << "BOURGES" << false;
    // A first row without a code (an empty programme) hides no column.
    QTest::newRow("no code") << "" << "BOURGES" << false;
    // Any text begins with an empty code, so a plain "begins with" test would hide the column here
    // and in the row above.
    QTest::newRow("empty row") << "" << "" << false;
}

void TestRaceProgramme::codeColumnHiddenWhenNamesCarryIt()
{
    QFETCH(QString, code);
    QFETCH(QString, naam);
    QFETCH(bool, verborgen);
    Grid g;
    programma::ontwerp(g);
    // Two race rows, of which row 2 stays empty: what row 1 holds decides whether the column is
    // hidden.
    g.setRows(3);
    g.setTextMatrix(1, programma::Datum, QStringLiteral("18/05/2024"));
    g.setTextMatrix(1, programma::Vluchtcode, code);
    g.setTextMatrix(1, programma::NaamLosplaats, naam);
    QVERIFY(g.saveGrid(programma::bestand(), GridSave::WithLayout));
    // The day of loading lies before the race of 18 May, so the age of the race plays no part in
    // this test.
    laadwedvluchtenprogramma(QDate(2024, 5, 1));
    QCOMPARE(shared().flexprog.colHidden(programma::Vluchtcode), verborgen);
}

void TestRaceProgramme::countsTheRacesForTheClocks()
{
    Grid g;
    programma::ontwerp(g);
    g.setRows(6);
    for (int r = 1; r <= 5; ++r) {
        g.setTextMatrix(r, programma::Datum, QStringLiteral("18/05/2024"));
        // Rows 1, 3 and 5 are ticked, rows 2 and 4 carry an explicit unticked state; the count in
        // the heading after loading must be 3.
        g.setCellChecked(r, programma::NaarECKlok, r % 2 ? CellCheck::Checked : CellCheck::Unchecked);
    }
    QVERIFY(g.saveGrid(programma::bestand(), GridSave::WithLayout));
    laadwedvluchtenprogramma(QDate(2024, 5, 1));
    QCOMPARE(shared().flexprog.textMatrix(0, programma::NaarECKlok), QStringLiteral("Naar EC-klok (3)"));
}

void TestRaceProgramme::savesUnlessARestartIsPending()
{
    Grid &p = shared().flexprog;
    programma::ontwerp(p);
    p.setRows(2);
    p.setTextMatrix(1, programma::NaamLosplaats, QStringLiteral("BOURGES"));

    // With -1 in herstartnodig the save is skipped but still reports success, so a caller cannot
    // tell from the result that nothing was written. This case runs first, since the missing file
    // proves the point only while no save has been done.
    globals().herstartnodig = -1;
    QVERIFY(bewaarwedvluchtenprogramma());
    QVERIFY(!QFile::exists(programma::bestand()));

    globals().herstartnodig = 0;
    QVERIFY(bewaarwedvluchtenprogramma());
    Grid terug;
    QVERIFY(terug.loadGrid(programma::bestand(), GridSave::WithLayout));
    QCOMPARE(terug.textMatrix(1, programma::NaamLosplaats), QStringLiteral("BOURGES"));
    // The choice list of the column belongs to the layout, so it comes back only because the file
    // is both written and read with its layout.
    QCOMPARE(terug.colComboList(programma::SoortUitslag), p.colComboList(programma::SoortUitslag));
}

namespace {
// An editor table whose first `n` rows hold races "A01".."Ann".
void editortabel(Grid &g, int n)
{
    // This must come first: it sets the table to 151 rows and 9 columns, so the loop can write up
    // to row 150. With n = 0 the result is an empty programme whose rows are numbered all the
    // same.
    programma::editoropmaken(g);
    for (int r = 1; r <= n; ++r) {
        g.setTextMatrix(r, programma::Vluchtnr, QStringLiteral("%1").arg(r, 4, 10, QLatin1Char('0')));
        g.setTextMatrix(r, programma::Datum, QStringLiteral("18/05/2024"));
        g.setTextMatrix(r, programma::Vluchtcode, QStringLiteral("A%1").arg(r, 2, 10, QLatin1Char('0')));
        g.setTextMatrix(r, programma::NaamLosplaats, QStringLiteral("SITE %1").arg(r));
    }
}
} // namespace

// A double click on the column marks every race; the heading said
// "Naar EC-klok (1)" while both rows were ticked.
void TestRaceProgramme::markingEveryRaceCountsThem()
{
    Grid g;
    editortabel(g, 2);
    g.setCellChecked(1, programma::NaarECKlok, CellCheck::Checked);
    programma::ecklokkentellen(g);
    QCOMPARE(g.textMatrix(0, programma::NaarECKlok), QStringLiteral("Naar EC-klok (1)"));
    // No separate count follows this call, so allesnaarklok has to bring the heading up to date
    // itself. The expected 2 also shows that the 148 empty rows are not counted as races.
    programma::allesnaarklok(g);
    QCOMPARE(g.textMatrix(0, programma::NaarECKlok), QStringLiteral("Naar EC-klok (2)"));
}

void TestRaceProgramme::editorNumbersAnEmptyProgramme()
{
    Grid g;
    programma::editoropmaken(g);
    // The heading row plus 150 races. An empty programme is numbered by row, in four digits, so
    // the last row reads 0150.
    QCOMPARE(g.rows(), 151);
    QCOMPARE(g.cols(), 9);
    QCOMPARE(g.textMatrix(1, programma::Vluchtnr), QStringLiteral("0001"));
    QCOMPARE(g.textMatrix(150, programma::Vluchtnr), QStringLiteral("0150"));
    QCOMPARE(g.textMatrix(150, programma::SoortUitslag), QStringLiteral("1"));
    QCOMPARE(g.row(), 1);
    // A filled programme keeps its numbers.
    g.setTextMatrix(1, programma::NaamLosplaats, QStringLiteral("BOURGES"));
    g.setTextMatrix(2, programma::Vluchtnr, QStringLiteral("0077"));
    // Preparing the table a second time must not number it again: one name, in row 1, is enough to
    // make the programme a filled one, and the 0077 of the unnamed row 2 stays.
    programma::editoropmaken(g);
    QCOMPARE(g.textMatrix(2, programma::Vluchtnr), QStringLiteral("0077"));
}

void TestRaceProgramme::editorRoundTripThroughTheGridFile()
{
    Grid g;
    editortabel(g, 3);
    g.setCellChecked(2, programma::NaarECKlok, CellCheck::Checked);
    g.setTextMatrix(3, programma::SoortUitslag, QStringLiteral("4"));
    g.setTextMatrix(3, programma::Vluchtcode, QStringLiteral("Dummy"));
    QVERIFY(programma::editorbewaren(g));

    Grid terug;
    // Only the data is read here; the editor's own layout is put on afterwards by editoropmaken.
    // That call must keep what was read, which works because the programme is not empty.
    QVERIFY(terug.loadGrid(programma::bestand(), GridSave::DataOnly));
    programma::editoropmaken(terug);
    QCOMPARE(terug.rows(), 151);
    for (int r = 0; r < 151; ++r)
        for (int c = 0; c < programma::Kolommen; ++c)
            QCOMPARE(terug.textMatrix(r, c), g.textMatrix(r, c));
    QCOMPARE(terug.cellChecked(2, programma::NaarECKlok), CellCheck::Checked);
    // A tick left off must come back as Unchecked, a state of its own in the comparison, and not
    // merely as a cell that is not ticked.
    QCOMPARE(terug.cellChecked(1, programma::NaarECKlok), CellCheck::Unchecked);
    // The main window reads the same file with its layout.
    laadwedvluchtenprogramma(QDate(2024, 5, 1));
    QCOMPARE(shared().flexprog.textMatrix(3, programma::NaamLosplaats), QStringLiteral("SITE 3"));
    // The count is made while loading: only row 2 was ticked, hence 1.
    QCOMPARE(shared().flexprog.textMatrix(0, programma::NaarECKlok), QStringLiteral("Naar EC-klok (1)"));
}

void TestRaceProgramme::raceNumbersAreUnique()
{
    Grid g;
    editortabel(g, 3);
    g.setTextMatrix(1, programma::Vluchtnr, QStringLiteral("0012"));
    g.setTextMatrix(3, programma::Vluchtnr, QStringLiteral("12"));
    // Numbers are compared by value, so 12 clashes with 0012. The row being checked, here row 3,
    // loses its number and gets 0000; the row that had it first is left alone.
    QVERIFY(programma::dubbelvluchtnummer(g, 3));
    QCOMPARE(g.textMatrix(3, programma::Vluchtnr), QStringLiteral("0000"));
    QCOMPARE(g.textMatrix(1, programma::Vluchtnr), QStringLiteral("0012"));
    // Every row of an empty programme got its number; 160 is free.
    g.setTextMatrix(3, programma::Vluchtnr, QStringLiteral("160"));
    QVERIFY(!programma::dubbelvluchtnummer(g, 3));
    // A free number is left as typed: this check does not pad 160 to 0160.
    QCOMPARE(g.textMatrix(3, programma::Vluchtnr), QStringLiteral("160"));
}

void TestRaceProgramme::addingASiteMovesDownButStopsAtTheLastRow()
{
    Grid flexlos;
    // Eleven columns, because the site code is taken from column 10. The name comes from column 1
    // and the two GPS values from columns 5 and 6.
    flexlos.setCols(11);
    flexlos.setRows(2);
    flexlos.setTextMatrix(1, 1, QStringLiteral("CHIMAY"));
    flexlos.setTextMatrix(1, 5, QStringLiteral("+500300.00"));
    flexlos.setTextMatrix(1, 6, QStringLiteral("+042000.00"));
    flexlos.setTextMatrix(1, 10, QStringLiteral("1234"));
    Grid g;
    editortabel(g, 0);
    g.setTextMatrix(7, programma::Datum, QStringLiteral("01/06/2024"));
    // The result is the row for the next site, so that several sites can be added one after
    // another: 7 gives 8. At row 150 it gives 150 again, and the table does not grow.
    QCOMPARE(programma::losplaatstoevoegen(g, 7, flexlos, 1), 8);
    // The name is filled out with blanks to 30 characters, so code that compares names must trim
    // them or expect the blanks.
    QCOMPARE(g.textMatrix(7, programma::NaamLosplaats), QStringLiteral("CHIMAY").leftJustified(30));
    QCOMPARE(g.textMatrix(7, programma::GpsNoord), QStringLiteral("+500300.00"));
    QCOMPARE(g.textMatrix(7, programma::GpsOost), QStringLiteral("+042000.00"));
    QCOMPARE(g.textMatrix(7, programma::LosplCode), QStringLiteral("1234"));
    // Adding a site leaves the date that was already in the row, but does set the tick for the
    // clock.
    QCOMPARE(g.textMatrix(7, programma::Datum), QStringLiteral("01/06/2024"));
    QCOMPARE(g.cellChecked(7, programma::NaarECKlok), CellCheck::Checked);
    QCOMPARE(programma::losplaatstoevoegen(g, 150, flexlos, 1), 150);
    QCOMPARE(g.textMatrix(150, programma::NaamLosplaats).trimmed(), QStringLiteral("CHIMAY"));
}

void TestRaceProgramme::insertingIntoAFullProgrammeIsRefused()
{
    Grid g;
    editortabel(g, 150);
    // An insert pushes the last row out of the table, so it is refused while that row holds a
    // race. Nothing may have moved by then, as rows 10 and 150 show.
    QVERIFY(!programma::rijinvoegen(g, 10));
    QCOMPARE(g.rows(), 151);
    QCOMPARE(g.textMatrix(150, programma::NaamLosplaats), QStringLiteral("SITE 150"));
    QCOMPARE(g.textMatrix(10, programma::NaamLosplaats), QStringLiteral("SITE 10"));

    // With room at the end the rows from 10 move down one place.
    programma::rijverwijderen(g, 150);
    QVERIFY(programma::rijinvoegen(g, 10));
    QCOMPARE(g.rows(), 151);
    QVERIFY(g.textMatrix(10, programma::NaamLosplaats).isEmpty());
    QCOMPARE(g.textMatrix(11, programma::NaamLosplaats), QStringLiteral("SITE 10"));
    // The row freed at the end is used up by the insert: SITE 149 has taken the last place and the
    // table still has 151 rows.
    QCOMPARE(g.textMatrix(150, programma::NaamLosplaats), QStringLiteral("SITE 149"));
}

void TestRaceProgramme::cutAndPasteKeepsTheRowCount()
{
    Grid g;
    editortabel(g, 5);
    g.setCellChecked(2, programma::NaarECKlok, CellCheck::Checked);
    // The copy must be taken before the row is deleted: deleting moves the rows below up, after
    // which row 2 is SITE 3.
    const programma::Rijbuffer buffer = programma::rijkopieren(g, 2);
    programma::rijverwijderen(g, 2);
    // A deleted row is made up for by another at the end, so the number of rows stays fixed.
    QCOMPARE(g.rows(), 151);
    QCOMPARE(g.textMatrix(2, programma::NaamLosplaats), QStringLiteral("SITE 3"));
    programma::rijplakken(g, 9, buffer);
    // The buffer carries the race number and the tick along with the texts, so the race keeps 0002
    // in row 9 until hernummeren gives the rows their place as number.
    QCOMPARE(g.textMatrix(9, programma::Vluchtnr), QStringLiteral("0002"));
    QCOMPARE(g.textMatrix(9, programma::NaamLosplaats), QStringLiteral("SITE 2"));
    QCOMPARE(g.cellChecked(9, programma::NaarECKlok), CellCheck::Checked);
    QCOMPARE(g.rows(), 151);
    programma::hernummeren(g);
    QCOMPARE(g.textMatrix(9, programma::Vluchtnr), QStringLiteral("0009"));
}

void TestRaceProgramme::namesAreCompletedWithTheirCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("verwacht");
    QTest::newRow("code and site") << "A24" << "Laon" << "A24-Laon";
    QTest::newRow("already complete") << "A24" << "A24-Laon" << "A24-Laon";
    QTest::newRow("no name") << "A24" << "" << "A24-";
    QTest::newRow("no code, no change") << "" << "Laon" << "Laon";
    // The name is 30 characters long already. With "A24-" in front, 26 letters fill the 30 places
    // and the digits 1234 fall off.
    QTest::newRow("cut at 30") << "A24" << "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234" << "A24-ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // A team race made by a split: its files carry this name.
    QTest::newRow("a race with files keeps its name") << "P01" << "V01-QUIEVRAIN-Ploegen" << "V01-QUIEVRAIN-Ploegen";
}

void TestRaceProgramme::namesAreCompletedWithTheirCode()
{
    QFETCH(QString, code);
    QFETCH(QString, naam);
    QFETCH(QString, verwacht);
    Grid g;
    programma::editoropmaken(g);
    g.setTextMatrix(1, programma::Vluchtcode, code);
    g.setTextMatrix(1, programma::NaamLosplaats, naam);
    // Cuts the table to the heading and one race, after editoropmaken has made it full size.
    g.setRows(2);
    // Stands in for the look on disk: it answers which race names already have files. Such a name
    // must not change, or the race would no longer find them.
    const programma::HeeftBestanden bestanden = [](const QString &naam) {
        return naam == QLatin1String("V01-QUIEVRAIN-Ploegen");
    };
    programma::namenaanvullen(g, bestanden);
    QCOMPARE(g.textMatrix(1, programma::NaamLosplaats).trimmed(), verwacht);
    // The second run must change nothing; without the check for a code already in front, A24-Laon
    // would become A24-A24-Laon.
    programma::namenaanvullen(g, bestanden);
    QCOMPARE(g.textMatrix(1, programma::NaamLosplaats).trimmed(), verwacht);
}

// The question before a programme file replaces the programme names every
// race that changes; a race with files keeps its name, also when the file
// cut it to 20 characters.
void TestRaceProgramme::readingAProgrammeNamesWhatChanges()
{
    // The four races of the current programme each show one outcome: 1 keeps its name, 2 is
    // renamed, 3 gets another number and 4 is absent from the new programme.
    Grid huidig;
    editortabel(huidig, 4);
    huidig.setTextMatrix(1, programma::Vluchtcode, QStringLiteral("P01"));
    huidig.setTextMatrix(1, programma::NaamLosplaats, QStringLiteral("V01-QUIEVRAIN-Ploegen"));
    Grid nieuw;
    editortabel(nieuw, 3);
    nieuw.setTextMatrix(1, programma::Vluchtcode, QStringLiteral("P01"));
    // The old name with "P01-" in front is 25 characters long; its first 20 are this text. It must
    // be recognised as the same race and not reported as a new name.
    nieuw.setTextMatrix(1, programma::NaamLosplaats, QStringLiteral("P01-V01-QUIEVRAIN-Pl"));
    nieuw.setTextMatrix(2, programma::NaamLosplaats, QStringLiteral("A02-SITE 2"));   // A02 has no files
    // Race A03 is still matched although its number differs, so the comparison cannot rest on the
    // number alone.
    nieuw.setTextMatrix(3, programma::Vluchtnr, QStringLiteral("0007"));
    const QStringList metBestanden{QStringLiteral("V01-QUIEVRAIN-Ploegen"), QStringLiteral("SITE 4")};
    const programma::Inleesverschil v = programma::inleesverschil(
        huidig, nieuw, [&](const QString &naam) { return metBestanden.contains(naam); });

    QCOMPARE(v.behouden, QStringList{"P01: V01-QUIEVRAIN-Ploegen (in het bestand: P01-V01-QUIEVRAIN-Pl)"});
    // The comparison also writes to the new programme: the kept name is put back there, so the
    // grid can then replace the current one as it is.
    QCOMPARE(nieuw.textMatrix(1, programma::NaamLosplaats), QStringLiteral("V01-QUIEVRAIN-Ploegen"));
    QCOMPARE(v.hernoemd, QStringList{"A02: SITE 2 wordt A02-SITE 2"});
    QCOMPARE(v.hernummerd, QStringList{"A03: 0003 wordt 0007"});
    QCOMPARE(v.vervallen, QStringList{"A04: SITE 4 (de gegevens blijven bewaard)"});
    QVERIFY(v.tekst().contains(QStringLiteral("andere naam")));

    // The same programme read back changes nothing.
    Grid zelfde;
    editortabel(zelfde, 4);
    Grid kopie;
    editortabel(kopie, 4);
    QVERIFY(programma::inleesverschil(zelfde, kopie, {}).leeg());
}

void TestRaceProgramme::raceNumbersAsTheColumnWritesThem()
{
    QCOMPARE(programma::vluchtnummer(QStringLiteral("3")), QStringLiteral("0003"));
    // Blanks go first, then a number is filled up to four digits. Longer numbers and text that is
    // no number come back unchanged.
    QCOMPARE(programma::vluchtnummer(QStringLiteral(" 12 ")), QStringLiteral("0012"));
    QCOMPARE(programma::vluchtnummer(QStringLiteral("0150")), QStringLiteral("0150"));
    QCOMPARE(programma::vluchtnummer(QStringLiteral("12345")), QStringLiteral("12345"));
    QCOMPARE(programma::vluchtnummer(QStringLiteral("1a")), QStringLiteral("1a"));

    Grid g;
    editortabel(g, 5);
    QVERIFY(programma::dubbelevluchtnummers(g).isEmpty());
    g.setTextMatrix(4, programma::Vluchtnr, QStringLiteral("2"));
    g.setTextMatrix(5, programma::Vluchtnr, QStringLiteral("0002"));
    // One line per number, not per pair: the 2 of row 4 and the 0002 of row 5 count as the same
    // number as row 2.
    QCOMPARE(programma::dubbelevluchtnummers(g), QStringList{"0002: rijen 2, 4, 5"});
    // Every row of an empty programme holds its number: the next free is 0151.
    QCOMPARE(programma::vrijvluchtnummer(g), QStringLiteral("0151"));
    // 9999 leaves no higher number of four digits, so the search falls back to the lowest one
    // free. That is 0001, since row 1 has just given it up.
    g.setTextMatrix(1, programma::Vluchtnr, QStringLiteral("9999"));
    QCOMPARE(programma::vrijvluchtnummer(g), QStringLiteral("0001"));
}

QTEST_GUILESS_MAIN(TestRaceProgramme)
#include "tst_raceprogramme.moc"
