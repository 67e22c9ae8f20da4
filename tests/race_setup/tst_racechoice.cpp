// Choosing a programme row as the current race: the race context it fills
// and the rows it refuses.

#include "coresupport.h"
#include "support_racesetup.h"

#include "core/globals.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "race_setup/racechoice.h"
#include "race_setup/releasesites.h"

#include <QTest>

using namespace qor;

// Runs wedvluchtbepalen() against a programme grid and a release-site table that each case fills
// itself. A case adds rows, puts the cursor of shared().flexprog on one of them, calls the
// function without arguments, and then compares its return value with what it left in globals().
// That state is process-wide, and Qt Test runs init() and cleanup() around each data row, so one
// case does not start from the race chosen by the one before.
class TestRaceChoice : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fillsTheRaceContext_data();
    void fillsTheRaceContext();
    void refusesRowsWithoutAKnownSite_data();
    void refusesRowsWithoutAKnownSite();
    void noRowChosen_data();
    void noRowChosen();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestRaceChoice::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    losplaats::ontladen();
}

// The site table is unloaded and the shared objects are reset while the program folder still
// exists; releasing the folder has to stay the last step.
void TestRaceChoice::cleanup()
{
    losplaats::ontladen();
    resetShared();
    m_folder.reset();
}

// The kind of race in soort selects at most one flag: kind 1 leaves all four at 0, and kinds 2 to
// 5 set the first to the fourth to -1 in the order of the vlaggen list.
void TestRaceChoice::fillsTheRaceContext_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<int>("soort");
    QTest::addColumn<QString>("wedvlucht");
    QTest::addColumn<QList<int>>("vlaggen");   // over, jaarlingen, jonge, onbevlogen

    QTest::newRow("standard") << "A24" << "  BOURGES  " << 1 << "BOURGES" << QList<int>{0, 0, 0, 0};
    // The name is 36 characters long and keeps its first 30, ending in "ZUI". The code "A24 extra"
    // is likewise cut to its first three characters.
    QTest::newRow("long name cut to 30")
        << "A24 extra" << "A24 SAINT-PIERRE-DES-CORPS ZUID-OOST" << 2 << "A24 SAINT-PIERRE-DES-CORPS ZUI"
        << QList<int>{-1, 0, 0, 0};
    QTest::newRow("yearlings") << "B07" << "MELUN" << 3 << "MELUN" << QList<int>{0, -1, 0, 0};
    QTest::newRow("young birds") << "C11" << "PERONNE" << 4 << "PERONNE" << QList<int>{0, 0, -1, 0};
    QTest::newRow("late young birds") << "D02" << "ARRAS" << 5 << "ARRAS" << QList<int>{0, 0, 0, -1};
}

void TestRaceChoice::fillsTheRaceContext()
{
    QFETCH(QString, code);
    QFETCH(QString, naam);
    QFETCH(int, soort);
    QFETCH(QString, wedvlucht);
    QFETCH(QList<int>, vlaggen);

    // This decoy comes first and its code 4711 begins with 471. A look-up by prefix would stop
    // here and give freight 99 and base distance 1 instead of 35 and 250000.
    qortest::losplaatsRij(QStringLiteral("ANDERE"), QStringLiteral("4711"), QStringLiteral("99"),
                          QStringLiteral("1"));
    qortest::losplaatsRij(naam.trimmed(), QStringLiteral("471"), QStringLiteral("35"), QStringLiteral("250000"));
    qortest::programmaRij(QDate(2024, 5, 18), QStringLiteral("X99"), QStringLiteral("OTHER"),
                          QStringLiteral("+500000.00"), QStringLiteral("+040000.00"), QStringLiteral("4711"));
    // The site code has blanks around it, yet the race must end up with the number 471 and the
    // text "471".
    const int r = qortest::programmaRij(QDate(2024, 5, 25), code, naam, QStringLiteral("+470449.10"),
                                        QStringLiteral("+022348.20"), QStringLiteral(" 471 "), soort);
    Globals &g = globals();
    // Starting at -1 makes the zeros expected later meaningful: they appear only if the function
    // clears the flags of the other kinds as well as setting its own.
    g.overduivenvlucht = g.jaarlingenvlucht = g.jongeduivenvlucht = g.onbevlogenvlucht = -1;
    g.concourklaar = -1;
    shared().flexprog.setCurrent(r, 0);

    QCOMPARE(wedvluchtbepalen(), Wedvluchtkeuze::Gekozen);
    QCOMPARE(g.programmarij, r);
    QCOMPARE(g.wedvluchtcode, code.left(3));
    QCOMPARE(g.bewaardecode, code.left(3));
    QCOMPARE(g.wedvlucht.size(), 30);
    QCOMPARE(g.wedvlucht.trimmed(), wedvlucht);
    // The comparison above trims both ends, so this check is the one that shows the leading blanks
    // of "  BOURGES  " were removed before the name was padded to 30.
    QVERIFY(g.wedvlucht.startsWith(wedvlucht));
    QCOMPARE(g.programmabreedte, QStringLiteral("+470449.10"));
    QCOMPARE(g.programmalengte, QStringLiteral("+022348.20"));
    QCOMPARE(g.losplaatsbreedte, QStringLiteral("+470449.10"));
    QCOMPARE(g.losplaatslengte, QStringLiteral("+022348.20"));
    QCOMPARE(g.npo_loscode, 471);
    QCOMPARE(g.losplaatscode, QStringLiteral("471"));
    // Base distance and freight come from the site row found by code, whereas the coordinates
    // above come from the programme row.
    QCOMPARE(g.basisafstand, 250000.0);
    QCOMPARE(g.vrachtcenten, 35.0);
    QCOMPARE((QList<int>{g.overduivenvlucht, g.jaarlingenvlucht, g.jongeduivenvlucht, g.onbevlogenvlucht}),
             vlaggen);
    QCOMPARE(g.concourklaar, 0);
    QCOMPARE(g.keuzeafgebroken, 0);
}

void TestRaceChoice::refusesRowsWithoutAKnownSite_data()
{
    QTest::addColumn<QString>("losplcode");
    QTest::addColumn<int>("uitkomst");
    QTest::addColumn<int>("afgebroken");
    QTest::addColumn<double>("basisafstand");
    // The 11.0 is the value the test puts in beforehand: without a usable code the choice is
    // broken off (-1) and the old base distance stays as it was.
    QTest::newRow("empty code") << "" << int(Wedvluchtkeuze::GeenNpoCode) << -1 << 11.0;
    QTest::newRow("code 0") << "0" << int(Wedvluchtkeuze::GeenNpoCode) << -1 << 11.0;
    // Opened all the same, without the base distance of another site or race.
    QTest::newRow("prefix of another site's code") << "12" << int(Wedvluchtkeuze::OnbekendeCode) << 0 << 0.0;
    QTest::newRow("unknown code") << "999" << int(Wedvluchtkeuze::OnbekendeCode) << 0 << 0.0;
    // The programme wrote the site's "0123" as a number once.
    QTest::newRow("the code without its leading zero") << "123" << int(Wedvluchtkeuze::Gekozen) << 0 << 300000.0;
}

void TestRaceChoice::refusesRowsWithoutAKnownSite()
{
    QFETCH(QString, losplcode);
    QFETCH(int, uitkomst);
    QFETCH(int, afgebroken);
    QFETCH(double, basisafstand);
    qortest::losplaatsRij(QStringLiteral("NOYON"), QStringLiteral("0123"), QStringLiteral("40"),
                          QStringLiteral("300000"));
    const int r = qortest::programmaRij(QDate(2024, 6, 1), QStringLiteral("A30"), QStringLiteral("NOYON"),
                                        QStringLiteral("+493449.00"), QStringLiteral("+025959.00"), losplcode);
    // A leftover from an earlier race, so that "kept" (11), "cleared" (0) and "taken from the
    // site" (300000) can be told apart.
    globals().basisafstand = 11;
    globals().vrachtcenten = 12;
    shared().flexprog.setCurrent(r, 0);

    QCOMPARE(int(wedvluchtbepalen()), uitkomst);
    QCOMPARE(globals().keuzeafgebroken, afgebroken);
    QCOMPARE(globals().basisafstand, basisafstand);
}

// Without a chosen row the result is GeenRij in both station modes, but only mode -99 also marks
// the choice as broken off.
void TestRaceChoice::noRowChosen_data()
{
    QTest::addColumn<int>("stationmodus");
    QTest::addColumn<int>("afgebroken");
    QTest::newRow("basketing centre") << -99 << -1;
    QTest::newRow("calculation station") << 99 << 0;
}

void TestRaceChoice::noRowChosen()
{
    QFETCH(int, stationmodus);
    QFETCH(int, afgebroken);
    // The programme does hold a row, so the refusal below comes from the cursor standing on row 0
    // and not from an empty grid.
    qortest::programmaRij(QDate(2024, 6, 1), QStringLiteral("A30"), QStringLiteral("NOYON"), QString(), QString(),
                          QStringLiteral("123"));
    globals().stationmodus = qint16(stationmodus);
    shared().flexprog.setCurrent(0, 0);
    QCOMPARE(wedvluchtbepalen(), Wedvluchtkeuze::GeenRij);
    QCOMPARE(globals().programmarij, 0);
    QCOMPARE(globals().keuzeafgebroken, afgebroken);
}

// Supplies main() with a QCoreApplication and no GUI. The moc file has to be included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestRaceChoice)
#include "tst_racechoice.moc"
