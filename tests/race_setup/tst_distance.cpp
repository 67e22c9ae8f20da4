// Coordinate texts, the ellipsoid distance and the loft distance of a member.

#include "coresupport.h"
#include "support_racestores.h"

#include "core/globals.h"
#include "core/shared.h"
#include "platform/values.h"
#include "race_setup/distance.h"

#include <QTest>

#include <cmath>

using namespace qor;

// Checks three steps that build on each other: a degree text becomes a decimal text, two decimal
// positions become metres, and a member number becomes the distance from the release site to that
// member's loft. The last step reads the site from the globals and the loft from the member store,
// so those tests fill both before they call vl_afstand. Qt runs init and cleanup around each data
// row, which gives every row its own folder and reset shared state.
class TestDistance : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void graden_data();
    void graden();

    void afstandberekenen_data();
    void afstandberekenen();
    void equalPositionsGiveZero_data();
    void equalPositionsGiveZero();

    void vlAfstandRoundsOnlyTheSite_data();
    void vlAfstandRoundsOnlyTheSite();
    void vlAfstandKnownDistance();
    void vlAfstandNoDistance_data();
    void vlAfstandNoDistance();
    void vlAfstandLeavesMemberCurrent();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestDistance::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
}

// The shared state goes back first, while the folder that holds the member store still exists; the
// folder is released after it.
void TestDistance::cleanup()
{
    resetShared();
    m_folder.reset();
}

void TestDistance::graden_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("uit");
    QTest::addColumn<QString>("genormaliseerd");

    QTest::newRow("decimal comma") << "515530,12" << "51.92503333" << "515530.12";
    QTest::newRow("plus sign and point") << "+515530.12" << "51.92503333" << "515530.12";
    // The decimal text keeps the minus and pads the degrees to two digits; the normalised text
    // drops the sign and the extra leading zero.
    QTest::newRow("west, one decimal") << "-0043015.5" << "-04.50430556" << "043015.50";
    QTest::newRow("zero latitude") << "+000000.00" << "00.00000000" << "000000.00";
    QTest::newRow("empty") << "" << "00.00000000" << "000000.00";
    QTest::newRow("not a number") << "noord" << "00.00000000" << "000000.00";
    QTest::newRow("blanks around") << "  520000  " << "52.00000000" << "520000.00";
    // The decimal value comes from the rounded seconds: 30.13/3600 ends in 3611, where 30.125/3600
    // would end in 3472.
    QTest::newRow("seconds rounded to hundredths") << "515530.125" << "51.92503611" << "515530.13";
    QTest::newRow("only the first comma") << "51,5530,12" << "00.01431944" << "000051.55";
}

// graden answers twice: it returns the decimal text and overwrites its argument with the
// normalised one, so the second comparison looks at tekst after the call. For 515530,12 the sum is
// 51 + 55/60 + 30.12/3600 = 51.92503333.
void TestDistance::graden()
{
    QFETCH(QString, tekst);
    QFETCH(QString, uit);
    QFETCH(QString, genormaliseerd);
    QCOMPARE(qor::graden(tekst), uit);
    QCOMPARE(tekst, genormaliseerd);
}

void TestDistance::afstandberekenen_data()
{
    QTest::addColumn<double>("lengte1");
    QTest::addColumn<double>("breedte1");
    QTest::addColumn<double>("lengte2");
    QTest::addColumn<double>("breedte2");
    QTest::addColumn<double>("meters");

    QTest::newRow("51N 4E to 52N 5E") << 4.0 << 51.0 << 5.0 << 52.0 << 131146.91011375337;
    QTest::newRow("swapped") << 5.0 << 52.0 << 4.0 << 51.0 << 131146.91011375337;
    QTest::newRow("west of Greenwich") << -4.50430556 << 51.0 << 5.0 << 52.0 << 668791.0885650073;
    // The 0.0 is a mark, not an expected distance: it sends this row to the range check in the
    // test.
    QTest::newRow("same meridian") << 5.0 << 51.0 << 5.0 << 52.0 << 0.0;
}

void TestDistance::afstandberekenen()
{
    QFETCH(double, lengte1);
    QFETCH(double, breedte1);
    QFETCH(double, lengte2);
    QFETCH(double, breedte2);
    QFETCH(double, meters);

    // Longitude goes before latitude in each pair; turned round, the call still compiles but
    // measures another stretch.
    const double d = qor::afstandberekenen(lengte1, breedte1, lengte2, breedte2);
    if (meters == 0) {
        // One degree of latitude on the ellipsoid, whatever the exact figure.
        QVERIFY(d > 110000 && d < 112000);
        return;
    }
    QCOMPARE(d, meters);
    QCOMPARE(values::roundHalfEven(d, 1), values::roundHalfEven(meters, 1));
}

void TestDistance::equalPositionsGiveZero_data()
{
    QTest::addColumn<double>("lengte");
    QTest::addColumn<double>("breedte");
    QTest::addColumn<double>("verschil"); // east, degrees
    // The closed form alone leaves 0.13 m here.
    QTest::newRow("round degrees") << 5.0 << 52.0 << 0.0;
    QTest::newRow("loft") << 5.75837778 << 51.92503333 << 0.0;
    // 1e-8 degrees apart the computed cosine comes out as 1.0000000000000002.
    QTest::newRow("cosine past one") << 3.11268921 << 48.10016695 << 1e-8;
    QTest::newRow("cosine past one 2") << 3.39296071 << 46.83586313 << 1e-8;
}

void TestDistance::equalPositionsGiveZero()
{
    QFETCH(double, lengte);
    QFETCH(double, breedte);
    QFETCH(double, verschil);
    // Only the longitude moves. At these latitudes 1e-8 degree is less than a millimetre, so zero
    // is the right answer there too.
    const double d = qor::afstandberekenen(lengte, breedte, lengte + verschil, breedte);
    // The arc cosine of a value just above 1 is NaN, so this shows that the cosine is limited or
    // the case caught beforehand.
    QVERIFY(!std::isnan(d));
    // QCOMPARE takes doubles relatively, so against 0.0 only an exact zero passes; a leftover of
    // 0.13 m fails.
    QCOMPARE(d, 0.0);
}

void TestDistance::vlAfstandRoundsOnlyTheSite_data()
{
    QTest::addColumn<QString>("siteOost");
    QTest::addColumn<QString>("siteNoord");
    QTest::addColumn<double>("lengte");   // the site as used, decimal degrees
    QTest::addColumn<double>("breedte");
    // 4 45' 30.16" is used as 4 45' 30.2".
    QTest::newRow("east") << "+044530.16" << "+513000.00" << 4.75838889 << 51.5;
    // Halves round away from zero: 15.55" west becomes 15.6"; 0.04" goes.
    QTest::newRow("west") << "-0043015.55" << "+513000.04" << -4.50433333 << 51.5;
}

// The site text is rounded to tenths of a second before use, the loft is not. In the east row the
// site becomes 4 + 45/60 + 30.2/3600 = 4.75838889, while the loft keeps its 30.16" as 5.75837778.
void TestDistance::vlAfstandRoundsOnlyTheSite()
{
    QFETCH(QString, siteOost);
    QFETCH(QString, siteNoord);
    QFETCH(double, lengte);
    QFETCH(double, breedte);
    QVERIFY(qortest::maakLidStore(m_folder->path()));
    qortest::voegLidToe("12340001", "+520600.00", "+054530.16");
    globals().losplaatslengte = siteOost;
    globals().losplaatsbreedte = siteNoord;

    double afstand = -1;
    LidPositie positie;
    vl_afstand("12340001", afstand, &positie);

    // The loft at 5 45' 30.16" as stored.
    QCOMPARE(positie.lidlengte, 5.75837778);
    QCOMPARE(positie.lidbreedte, 52.1);
    QCOMPARE(afstand, qor::afstandberekenen(lengte, breedte, 5.75837778, 52.1));
    // The fixed figure and the counter-check hang on the tag of the data row: renaming "east"
    // drops both without a failure. The counter-check shows that an unrounded site, 4.75837778,
    // would move the distance by more than half a metre.
    if (QByteArray(QTest::currentDataTag()) == "east") {
        QCOMPARE(afstand, 95994.57102607677);
        QVERIFY(std::fabs(afstand - qor::afstandberekenen(4.75837778, 51.5, 5.75837778, 52.1)) > 0.5);
    }
}

// The same two points as in the distance table, now as stored texts with a decimal comma and no
// sign, and without the optional position argument: 131146.91 rounds to 131146.9.
void TestDistance::vlAfstandKnownDistance()
{
    QVERIFY(qortest::maakLidStore(m_folder->path()));
    qortest::voegLidToe("12340002", "520000,00", "050000,00");
    globals().losplaatslengte = "+040000.00";
    globals().losplaatsbreedte = "+510000.00";

    double afstand = 0;
    vl_afstand("12340002", afstand);
    QCOMPARE(values::roundHalfEven(afstand, 1), 131146.9);
}

void TestDistance::vlAfstandNoDistance_data()
{
    QTest::addColumn<QString>("lidnr");
    QTest::newRow("member not in store") << "99999999";
    QTest::newRow("east coordinate empty") << "12340003";
    QTest::newRow("east coordinate zero") << "12340004";
    QTest::newRow("east coordinate not a number") << "12340005";
}

void TestDistance::vlAfstandNoDistance()
{
    QFETCH(QString, lidnr);
    QVERIFY(qortest::maakLidStore(m_folder->path()));
    qortest::voegLidToe("12340001", "+520000.00", "+050000.00");
    qortest::voegLidToe("12340003", "+520000.00", "");
    qortest::voegLidToe("12340004", "+520000.00", "+000000.00");
    qortest::voegLidToe("12340005", "+520000.00", "oost");
    globals().losplaatslengte = "+040000.00";
    globals().losplaatsbreedte = "+510000.00";
    // Another index is chosen first, so the last check proves that vl_afstand itself switches to
    // the member number, even when it finds no distance.
    shared().lid.setIndex("Pkey");

    // A value that cannot be right, so the zero afterwards must have been written by the call.
    double afstand = 12345;
    vl_afstand(lidnr, afstand);
    QCOMPARE(afstand, 0.0);
    QCOMPARE(shared().lid.index().toLower(), QString("npo-lidnr"));
}

// After the call the store stands on the member looked up, so a caller can read further fields of
// that record. Two members are on file, so the name shows that the right one was selected.
void TestDistance::vlAfstandLeavesMemberCurrent()
{
    QVERIFY(qortest::maakLidStore(m_folder->path()));
    qortest::voegLidToe("12340001", "+520000.00", "+050000.00", "JANSEN");
    qortest::voegLidToe("12340002", "+521000.00", "+051000.00", "PIETERS");
    globals().losplaatslengte = "+040000.00";
    globals().losplaatsbreedte = "+510000.00";

    double afstand = 0;
    LidPositie positie;
    vl_afstand("12340001", afstand, &positie);
    QCOMPARE(shared().lid.text("Naam"), QString("JANSEN"));
    QCOMPARE(positie.lidbreedte, 52.0);
    QCOMPARE(positie.lidlengte, 5.0);
}

QTEST_GUILESS_MAIN(TestDistance)
#include "tst_distance.moc"
