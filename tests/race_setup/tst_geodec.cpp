// The coordinate conversion both ways, with the carries of rounded seconds.

#include "race_setup/geodec.h"

#include <QTest>

using namespace qor;

// Checks that one function converts both ways and picks the direction by the size of the number:
// below 1000 it is decimal degrees, above it degrees, minutes and seconds.
class TestGeodec : public QObject {
    Q_OBJECT
private slots:
    void conversions_data()
    {
        QTest::addColumn<QString>("invoer");
        QTest::addColumn<QString>("uitvoer");
        QTest::newRow("decimal comma to DMS") << "4,50430556" << "043015.50";
        QTest::newRow("DMS with comma to decimal") << "515530,12" << "51.92503333";
        QTest::newRow("negative DMS") << "-043015.5" << "-04.50430556";
        QTest::newRow("negative decimal") << "-4.50430556" << "-043015.50";
        // 4.1666666 is 4 09' 59.99976", which rounds to 60.00", so the minute goes up; in the next
        // row the degree follows.
        QTest::newRow("seconds carry into minutes") << "4.1666666" << "041000.00";
        QTest::newRow("minutes carry into degrees") << "4.999999" << "050000.00";
        QTest::newRow("zero") << "0" << "000000.00";
        QTest::newRow("exactly 1000 converts nothing") << "1000" << "";
    }
    void conversions()
    {
        QFETCH(QString, invoer);
        QFETCH(QString, uitvoer);
        QCOMPARE(geo_naar_dec(invoer), uitvoer);
    }
};

QTEST_GUILESS_MAIN(TestGeodec)
#include "tst_geodec.moc"
