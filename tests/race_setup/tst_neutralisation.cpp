// The season tables of neutralisation times.

#include "coresupport.h"

#include "core/globals.h"
#include "platform/grid.h"
#include "race_setup/neutralisation.h"

#include <QTest>

using namespace qor;

namespace {

// Checks the season table that neutralisatietijdenBerekenen fills for the kinds NPO and ZLU: 153
// days, from 1 May in row 1 to 30 September in row 153. One test compares chosen rows cell by
// cell, another checks the margins between the time columns over the whole season, using minuten
// to turn the texts into numbers. The calculation also changes globals, so the tests set those
// first and look at them afterwards, both for a good year and for one that is refused.
int minuten(const QString &hhmm)
{
    // Position 2 is the colon, so the minutes start at 3: "05:39" gives 5 * 60 + 39 = 339.
    return hhmm.left(2).toInt() * 60 + hhmm.mid(3, 2).toInt();
}

} // namespace

class TestNeutralisation : public QObject {
    Q_OBJECT

private slots:
    void init();

    void season_data();
    void season();
    void marginsOnEveryRow_data();
    void marginsOnEveryRow();
    void invalidYearChangesNothing();
    void files();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

// The tests count on a fresh start here: season ends with herstartnodig at -1, while
// invalidYearChangesNothing expects to find 0.
void TestNeutralisation::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
}

// The row number is the day of the season: 21 June is 31 days of May plus 21, so row 52. The last
// column is the rekenmethode expected afterwards.
void TestNeutralisation::season_data()
{
    QTest::addColumn<int>("soort");
    QTest::addColumn<QString>("wedvlucht");
    QTest::addColumn<int>("rij");
    QTest::addColumn<QStringList>("cellen");
    QTest::addColumn<int>("methode");

    const int npo = int(NeutralisatieSoort::NPO);
    const int zlu = int(NeutralisatieSoort::ZLU);
    // The margins can be read from the cells: 05:39 plus 30 minutes is 06:09, and 21:36 minus 30
    // minutes is 21:06.
    QTest::newRow("NPO 1 May") << npo << "" << 1
                               << QStringList{"01-05-2024", "05:39", "21:36", "06:09", "21:06"} << 6;
    QTest::newRow("NPO 21 June") << npo << "" << 52
                                 << QStringList{"21-06-2024", "04:50", "22:34", "05:20", "22:04"} << 6;
    QTest::newRow("NPO 30 September") << npo << "" << 153
                                      << QStringList{"30-09-2024", "07:10", "19:48", "07:40", "19:18"} << 6;
    // For ZLU the evening margin is a full hour, 23:00 to 22:00, while the morning keeps its half
    // hour.
    QTest::newRow("ZLU 21 June") << zlu << "" << 52
                                 << QStringList{"21-06-2024", "04:59", "23:00", "05:29", "22:00"} << 8;
    // A ZLU race name makes the NPO window compute ZLU times; it still
    // takes its own half hour off for the sunset.
    QTest::newRow("NPO window, ZLU race") << npo << "PAU ZLU" << 52
                                          << QStringList{"21-06-2024", "04:59", "23:00", "05:29", "22:30"} << 6;
}

void TestNeutralisation::season()
{
    QFETCH(int, soort);
    QFETCH(QString, wedvlucht);
    QFETCH(int, rij);
    QFETCH(QStringList, cellen);
    QFETCH(int, methode);

    globals().wedvlucht = wedvlucht;
    // The value 5 differs from both expected results, 6 and 8, so a calculation that left it alone
    // would be noticed.
    globals().rekenmethode = 5;
    Grid grid;
    grid.setRows(kNeutralisatieRijen);
    neutralisatieKoppen(grid);
    QVERIFY(neutralisatietijdenBerekenen(grid, NeutralisatieSoort(soort), "2024"));

    QCOMPARE(grid.rows(), kNeutralisatieRijen);
    QCOMPARE(grid.cols(), 5);
    for (int kolom = 0; kolom < 5; ++kolom)
        QCOMPARE(grid.textMatrix(rij, kolom), cellen.at(kolom));
    // Row 154 comes after 30 September and must stay blank.
    QCOMPARE(grid.textMatrix(154, 0), QString());
    QCOMPARE(globals().rekenmethode, methode);
    QCOMPARE(globals().herstartnodig, -1);
}

void TestNeutralisation::marginsOnEveryRow_data()
{
    QTest::addColumn<int>("soort");
    QTest::addColumn<int>("avond");
    QTest::newRow("NPO") << int(NeutralisatieSoort::NPO) << 30;
    QTest::newRow("ZLU") << int(NeutralisatieSoort::ZLU) << 60;
}

// Here the grid is not given its row count beforehand, unlike in season, so the calculation has to
// provide the rows itself.
void TestNeutralisation::marginsOnEveryRow()
{
    QFETCH(int, soort);
    QFETCH(int, avond);
    Grid grid;
    neutralisatieKoppen(grid);
    QVERIFY(neutralisatietijdenBerekenen(grid, NeutralisatieSoort(soort), "2025"));
    for (int rij = 1; rij <= 153; ++rij) {
        // Plain subtraction works because none of the times passes midnight. Column 3 lies after
        // column 1, and column 4 before column 2.
        QCOMPARE(minuten(grid.textMatrix(rij, 3)) - minuten(grid.textMatrix(rij, 1)), 30);
        QCOMPARE(minuten(grid.textMatrix(rij, 2)) - minuten(grid.textMatrix(rij, 4)), avond);
    }
    QCOMPARE(grid.textMatrix(0, 0), QString("Datum"));
    QCOMPARE(grid.textMatrix(0, 4), QString("Zon onder"));
    QCOMPARE(grid.colWidth(0), 1600);
    QCOMPARE(grid.colWidth(3), 1500);
}

void TestNeutralisation::invalidYearChangesNothing()
{
    globals().rekenmethode = 7;
    Grid grid;
    grid.setRows(kNeutralisatieRijen);
    neutralisatieKoppen(grid);
    // A recognisable time in the first day's row shows whether a refused year has already cleared
    // or overwritten part of the table.
    grid.setTextMatrix(1, 1, "05:00");
    QVERIFY(!neutralisatietijdenBerekenen(grid, NeutralisatieSoort::NPO, "twintig"));
    QCOMPARE(grid.textMatrix(1, 1), QString("05:00"));
    QCOMPARE(grid.rows(), kNeutralisatieRijen);
    // Neither the method nor the restart flag may move when the year is not a number, so the check
    // on the year has to come before the globals are set.
    QCOMPARE(globals().rekenmethode, 7);
    QCOMPARE(globals().herstartnodig, 0);
}

void TestNeutralisation::files()
{
    QCOMPARE(neutralisatieBestand(NeutralisatieSoort::NPO),
             m_folder->path() + "/NPO-neutralisatietijden.grd");
    QCOMPARE(neutralisatieBestand(NeutralisatieSoort::ZLU),
             m_folder->path() + "/ZLU-neutralisatietijden.grd");
}

QTEST_GUILESS_MAIN(TestNeutralisation)
#include "tst_neutralisation.moc"
