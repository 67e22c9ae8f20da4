// Sunrise and sunset with the neutralisation margins of the two rule families.

#include "coresupport.h"

#include "core/globals.h"
#include "race_setup/suntimes.h"

#include <QTest>

using namespace qor;

// Checks the sunrise and sunset times, margins included, against fixed clock times, and the choice
// between the NPO and ZLU rules. That choice hangs on the calculation method and the race name in
// the globals, so a test sets both before it calls anything. The position arguments are also
// outputs: the calculation replaces them with the reference position of the rule family.
class TestSunTimes : public QObject {
    Q_OBJECT

private slots:
    void init();

    void zonsopondergang_data();
    void zonsopondergang();
    void referencePositionAndRaceName();
    void familyRule_data();
    void familyRule();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestSunTimes::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
}

void TestSunTimes::zonsopondergang_data()
{
    // In the rows below modus 0 asks for sunrise and 1 for sunset; methods 5 to 7 follow the NPO
    // rules, 8 and 9 the ZLU rules.
    QTest::addColumn<int>("methode");
    QTest::addColumn<QString>("wedvlucht");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<int>("modus");
    QTest::addColumn<QString>("tijd");

    const QDate langsteDag(2024, 6, 21);
    QTest::newRow("NPO sunrise 21-06") << 5 << "BOURGES" << langsteDag << 0 << "04:50:00";
    QTest::newRow("NPO sunset 21-06") << 5 << "BOURGES" << langsteDag << 1 << "22:34:00";
    // 22:59:50 with the margin rounds up across the hour.
    QTest::newRow("ZLU sunset 21-06") << 8 << "BARCELONA" << langsteDag << 1 << "23:00:00";
    QTest::newRow("ZLU sunrise 21-06") << 9 << "BARCELONA" << langsteDag << 0 << "04:59:00";
    QTest::newRow("NPO sunrise 01-05") << 6 << "" << QDate(2024, 5, 1) << 0 << "05:39:00";
    QTest::newRow("NPO sunset 01-05") << 7 << "" << QDate(2024, 5, 1) << 1 << "21:36:00";
    QTest::newRow("NPO sunrise 30-09") << 5 << "" << QDate(2024, 9, 30) << 0 << "07:10:00";
    QTest::newRow("NPO sunset 30-09") << 5 << "" << QDate(2024, 9, 30) << 1 << "19:48:00";
    // Method 5, but the race name makes it a ZLU race.
    QTest::newRow("ZLU by name, sunset") << 5 << "  PAU ZLU  " << langsteDag << 1 << "23:00:00";
    QTest::newRow("ZLU by name, sunrise") << 5 << "PAU ZLU" << langsteDag << 0 << "04:59:00";
    // Margin time 05:45:31 goes to the next minute; 21:37:30 stays.
    QTest::newRow("31 seconds round up") << 8 << "" << QDate(2024, 5, 1) << 0 << "05:46:00";
    QTest::newRow("30 seconds stay") << 5 << "" << QDate(2024, 5, 2) << 1 << "21:37:00";
    // The day of the year counts 29 February in a leap year.
    QTest::newRow("leap year") << 5 << "" << QDate(2024, 9, 1) << 0 << "06:23:00";
    // 1 September is day 245 in 2024 and day 244 in 2025; that one day makes the two minutes
    // between these rows.
    QTest::newRow("common year") << 5 << "" << QDate(2025, 9, 1) << 0 << "06:21:00";
}

void TestSunTimes::zonsopondergang()
{
    QFETCH(int, methode);
    QFETCH(QString, wedvlucht);
    QFETCH(QDate, datum);
    QFETCH(int, modus);
    QFETCH(QString, tijd);

    globals().rekenmethode = methode;
    globals().wedvlucht = wedvlucht;
    double breedte = 51.9;
    double lengte = 5.7;
    QString uit;
    qor::zonsopondergang(breedte, lengte, datum, uit, modus);
    QCOMPARE(uit, tijd);
    // The variant in seconds must agree with the text after rounding to the minute: "04:50:00" is
    // 4 x 3600 + 50 x 60 = 17400.
    QCOMPARE(zonsopondergangSeconden(datum, modus),
             uit.left(2).toInt() * 3600 + uit.mid(3, 2).toInt() * 60);
}

void TestSunTimes::referencePositionAndRaceName()
{
    globals().rekenmethode = 5;
    globals().wedvlucht = "  ORLEANS ZLU                  ";
    globals().wedvluchtnaam = "ORL";
    // This position equals neither reference position, so the checks below fail if the call leaves
    // it alone.
    double breedte = 52.3;
    double lengte = 6.1;
    QString tijd;
    qor::zonsopondergang(breedte, lengte, QDate(2024, 6, 21), tijd, 1);
    QCOMPARE(breedte, 50.8);
    QCOMPARE(lengte, 4.35);
    // The short name "ORL" set above is replaced by the race name without its surrounding spaces.
    QCOMPARE(globals().wedvluchtnaam, QString("ORLEANS ZLU"));

    // The variables still hold the ZLU position here; without ZLU in the name the second call has
    // to overwrite them with the NPO one.
    globals().wedvlucht = "ORLEANS";
    qor::zonsopondergang(breedte, lengte, QDate(2024, 6, 21), tijd, 1);
    QCOMPARE(breedte, 52.0);
    QCOMPARE(lengte, 5.0);
}

void TestSunTimes::familyRule_data()
{
    QTest::addColumn<int>("methode");
    QTest::addColumn<QString>("wedvlucht");
    QTest::addColumn<bool>("zlu");
    QTest::newRow("5") << 5 << "ORLEANS" << false;
    QTest::newRow("7") << 7 << "ORLEANS" << false;
    QTest::newRow("8") << 8 << "ORLEANS" << true;
    QTest::newRow("9") << 9 << "ORLEANS" << true;
    // The name test is case-sensitive, and the row after it shows that ZLU need not be a separate
    // word.
    QTest::newRow("lower-case zlu is not ZLU") << 6 << "ORLEANS zlu" << false;
    QTest::newRow("ZLU in the name") << 6 << "NARBONNE-ZLU" << true;
}

void TestSunTimes::familyRule()
{
    QFETCH(int, methode);
    QFETCH(QString, wedvlucht);
    QFETCH(bool, zlu);
    globals().rekenmethode = methode;
    globals().wedvlucht = wedvlucht;
    QCOMPARE(regelfamilie() == Regelfamilie::ZLU, zlu);
}

QTEST_GUILESS_MAIN(TestSunTimes)
#include "tst_suntimes.moc"
