// The race programme: loading it at start-up (rows hidden, the code column,
// the EC-clock count) and saving it at shut-down.

#include "coresupport.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "platform/grid.h"

#include <QFile>
#include <functional>
#include <QtTest>

using namespace qor;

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

private:
    // A saved programme of `gevuld` filled rows out of 150, race i in week
    // `week(i)` of 2024, written to the programme file.
    void bewaarProgramma(int gevuld, const std::function<int(int)> &week);
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestRaceProgramme::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
}

void TestRaceProgramme::cleanup()
{
    resetShared();
    m_folder.reset();
}

void TestRaceProgramme::bewaarProgramma(int gevuld, const std::function<int(int)> &week)
{
    Grid g;
    programma::ontwerp(g);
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
    laadwedvluchtenprogramma(QDate(2024, 7, 24));
    const Grid &p = shared().flexprog;
    QCOMPARE(p.row(), 0);
    for (int i = 1; i <= 150; ++i) {
        const int week = 9 + i;
        bool verborgen = false;
        if (i > 40)
            verborgen = true;               // empty rows
        else if (i <= 19 && week <= 27)
            verborgen = true;               // three or more weeks back
        QVERIFY2(p.rowHidden(i) == verborgen, qPrintable(QStringLiteral("row %1").arg(i)));
    }
}

void TestRaceProgramme::codeColumnHiddenWhenNamesCarryIt_data()
{
    QTest::addColumn<QString>("naam");
    QTest::addColumn<bool>("verborgen");
    QTest::newRow("name begins with the code") << "A01 BOURGES" << true;
    QTest::newRow("name without the code") << "BOURGES" << false;
}

void TestRaceProgramme::codeColumnHiddenWhenNamesCarryIt()
{
    QFETCH(QString, naam);
    QFETCH(bool, verborgen);
    Grid g;
    programma::ontwerp(g);
    g.setRows(3);
    g.setTextMatrix(1, programma::Datum, QStringLiteral("18/05/2024"));
    g.setTextMatrix(1, programma::Vluchtcode, QStringLiteral("A01 "));
    g.setTextMatrix(1, programma::NaamLosplaats, naam);
    QVERIFY(g.saveGrid(programma::bestand(), GridSave::WithLayout));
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

    globals().herstartnodig = -1;
    QVERIFY(bewaarwedvluchtenprogramma());
    QVERIFY(!QFile::exists(programma::bestand()));

    globals().herstartnodig = 0;
    QVERIFY(bewaarwedvluchtenprogramma());
    Grid terug;
    QVERIFY(terug.loadGrid(programma::bestand(), GridSave::WithLayout));
    QCOMPARE(terug.textMatrix(1, programma::NaamLosplaats), QStringLiteral("BOURGES"));
    QCOMPARE(terug.colComboList(programma::SoortUitslag), p.colComboList(programma::SoortUitslag));
}

QTEST_GUILESS_MAIN(TestRaceProgramme)
#include "tst_raceprogramme.moc"
