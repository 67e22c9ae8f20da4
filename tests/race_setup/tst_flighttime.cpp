// Flight time and speed: clock correction, night neutralisation per method,
// tie-break terms and the minimum-speed rule. Sun times with margin used below
// (NPO, 2024): 21-09 06:55/20:09, 22-09 06:57/20:07, 23-09 06:59/20:05;
// 21-06 and 22-06 04:50/22:34. ZLU: 21-09 20:42, 22-09 07:00; 21-06 23:00,
// 22-06 04:59. 28-03-2020 NPO sunset 20:38.

#include "coresupport.h"
#include "support_racestores.h"

#include "core/globals.h"
#include "core/shared.h"
#include "race_setup/flighttime.h"

#include <QTest>

#include <cmath>

using namespace qor;

namespace {

// Checks how a release, an arrival and three clock times become a speed: the clock deviation
// corrects the arrival, the nights are taken out as the calculation method prescribes, and
// distance over the counted seconds gives metres per second, less a small tie-break term. Most
// tests hand a RaceContext and a ClockedArrival straight to berekenVliegtijd and need no files.
// The last one calls vliegtijd, which takes the race from the globals and writes to the current
// pigeon record, so it needs a store first.
QDateTime dt(const char *text)
{
    const QDateTime v = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd HH:mm:ss");
    Q_ASSERT(v.isValid());
    return v;
}

// The seconds credited for a first night under methods 6 and 9 once six hours of it have passed;
// longer flying in that night adds nothing.
constexpr double Q = 4511.9634601808275;   // f(6) x 21600
constexpr double f2 = 0.37850412811874384; // f(2)
constexpr double uur = 3600;

} // namespace

class TestFlightTime : public QObject {
    Q_OBJECT

private slots:
    void nfoFactor();
    void vliegtijd_data();
    void vliegtijd();
    void minimumSpeedRule();
    void summerTimeDay2020_data();
    void summerTimeDay2020();
    void routineOfTheCurrentRace();
};

// The factor takes hours and falls as they grow: it is 1 at zero and 0.3785 at two, so two hours
// of night count as 0.3785 x 7200 = about 2725 seconds.
void TestFlightTime::nfoFactor()
{
    QCOMPARE(qor::nfoFactor(0), 1.0);
    QCOMPARE(qor::nfoFactor(2), f2);
    QCOMPARE(qor::nfoFactor(6) * 21600, Q);
    QCOMPARE(std::round(qor::nfoFactor(2) * 10000) / 10000, 0.3785);
}

// Each row gives the counted seconds T as a sum that can be followed by hand. The tie-break factor
// is 1e-9 as a rule, 1e-11 on the day after a first night counted by factor, and 0 where the flag
// "N" is expected.
void TestFlightTime::vliegtijd_data()
{
    QTest::addColumn<int>("methode");
    QTest::addColumn<QDateTime>("los");
    QTest::addColumn<QDateTime>("geklokt");
    QTest::addColumn<QDateTime>("zet");   // clock: null = no correction
    QTest::addColumn<QDateTime>("stop");
    QTest::addColumn<QDateTime>("klok");
    QTest::addColumn<int>("kloktype");
    QTest::addColumn<double>("afstand");
    QTest::addColumn<double>("T");        // counted seconds; 0 = no speed
    QTest::addColumn<double>("tiebreak"); // factor of vak
    QTest::addColumn<QString>("nfact");
    QTest::addColumn<QDateTime>("zuiver"); // corrected arrival

    // A null set time tells the test to fill in a clock without deviation.
    const QDateTime geen;

    // Clock correction (method 5, release 21-06 07:00, arrival 12:00).
    const QDateTime los = dt("2024-06-21 07:00:00");
    // Halfway through the clock period the share of the 48 s is 24. The tolerance there is 18 s,
    // so 6 s is excess; a fast clock is corrected by 24 - 6 = 18 s back.
    QTest::newRow("mechanical 48 s fast: tolerance kept")
        << 5 << los << dt("2024-06-21 12:00:00") << dt("2024-06-21 06:00:00")
        << dt("2024-06-21 18:00:00") << dt("2024-06-21 18:00:48") << 1 << 500000.0
        << 5 * uur - 18 << 1e-9 << "" << dt("2024-06-21 11:59:42");
    // The same share and excess as in the row above, but for a slow clock the excess is added on
    // top: 24 + 6 = 30 s later.
    QTest::newRow("mechanical 48 s slow: excess paid twice")
        << 5 << los << dt("2024-06-21 12:00:00") << dt("2024-06-21 06:00:00")
        << dt("2024-06-21 18:00:00") << dt("2024-06-21 17:59:12") << 1 << 500000.0
        << 5 * uur + 30 << 1e-9 << "" << dt("2024-06-21 12:00:30");
    // The share of 1 s stays within the tolerance, so there is no excess and it is corrected in
    // full.
    QTest::newRow("electronic 2 s fast in 24 h: full prorated")
        << 5 << los << dt("2024-06-21 12:00:00") << dt("2024-06-21 00:00:00")
        << dt("2024-06-22 00:00:00") << dt("2024-06-22 00:00:02") << 2 << 500000.0
        << 5 * uur - 1 << 1e-9 << "" << dt("2024-06-21 11:59:59");
    // Tolerance 1.5 s: c = -(24 - 23.25) = -0.75; the time rounds, F does not.
    QTest::newRow("electronic 48 s fast: unrounded in the flight time")
        << 5 << los << dt("2024-06-21 12:00:00") << dt("2024-06-21 06:00:00")
        << dt("2024-06-21 18:00:00") << dt("2024-06-21 18:00:48") << 2 << 500000.0
        << 5 * uur - 0.75 << 1e-9 << "" << dt("2024-06-21 11:59:59");
    // Share 24 plus excess 23.25 makes 47.25 s; the arrival time shows 47.
    QTest::newRow("electronic 48 s slow")
        << 5 << los << dt("2024-06-21 12:00:00") << dt("2024-06-21 06:00:00")
        << dt("2024-06-21 18:00:00") << dt("2024-06-21 17:59:12") << 2 << 500000.0
        << 5 * uur + 47.25 << 1e-9 << "" << dt("2024-06-21 12:00:47");
    // The share is 0.5 s. The flight time keeps it, while the arrival 12:00:00.5 rounds to the
    // even second, 12:00:00.
    QTest::newRow("half second rounds to even")
        << 5 << los << dt("2024-06-21 12:00:00") << dt("2024-06-21 06:00:00")
        << dt("2024-06-21 18:00:00") << dt("2024-06-21 17:59:59") << 1 << 500000.0
        << 5 * uur + 0.5 << 1e-9 << "" << dt("2024-06-21 12:00:00");
    // A clock period of zero length has nothing to prorate over, so the ten minutes of deviation
    // are ignored.
    QTest::newRow("stop reading equal to set time: no correction")
        << 5 << los << dt("2024-06-21 12:00:00") << dt("2024-06-21 06:00:00")
        << dt("2024-06-21 06:00:00") << dt("2024-06-21 06:10:00") << 1 << 500000.0
        << 5 * uur << 1e-9 << "" << dt("2024-06-21 12:00:00");

    // Same day.
    QTest::newRow("5: after sunset counts until sunset")
        << 5 << los << dt("2024-06-21 23:10:00") << geen << geen << geen << 1 << 700000.0
        << (22 * uur + 34 * 60) - 7 * uur << 1e-9 << "" << dt("2024-06-21 23:10:00");
    // From here four rows expect speed 0: arrivals that cannot belong to the release, and a
    // missing distance. The arrival time still comes back unchanged.
    QTest::newRow("5: arrival before the release date")
        << 5 << los << dt("2024-06-20 18:00:00") << geen << geen << geen << 1 << 700000.0
        << 0.0 << 0.0 << "" << dt("2024-06-20 18:00:00");
    QTest::newRow("5: corrupt arrival year gives no speed")
        << 5 << los << dt("2094-06-21 12:00:00") << geen << geen << geen << 1 << 700000.0
        << 0.0 << 0.0 << "" << dt("2094-06-21 12:00:00");
    QTest::newRow("5: arrival before the release time")
        << 5 << los << dt("2024-06-21 06:30:00") << geen << geen << geen << 1 << 700000.0
        << 0.0 << 0.0 << "" << dt("2024-06-21 06:30:00");
    QTest::newRow("5: no distance")
        << 5 << los << dt("2024-06-21 12:00:00") << geen << geen << geen << 1 << 0.0
        << 0.0 << 0.0 << "" << dt("2024-06-21 12:00:00");

    // NPO multi-day, release 21-09 07:00. N1 = 38880, N2 = 39120.
    const QDateTime sep = dt("2024-09-21 07:00:00");
    // The nights run from sunset to sunrise: 20:09 to 06:57 is 10 h 48 min, 20:07 to 06:59 is 10 h
    // 52 min.
    const double N1 = 38880, N2 = 39120;
    // The arrival moves up to 06:57 and the whole night comes off: 86220 - 38880 = 47340, the same
    // as stopping at sunset on the first day.
    QTest::newRow("5: night 1 counts as its sunrise")
        << 5 << sep << dt("2024-09-22 05:00:00") << geen << geen << geen << 1 << 700000.0
        << (23 * uur + 57 * 60) - N1 << 1e-9 << "" << dt("2024-09-22 05:00:00");
    QTest::newRow("5: next day in daylight")
        << 5 << sep << dt("2024-09-22 10:00:00") << geen << geen << geen << 1 << 700000.0
        << 27 * uur - N1 << 1e-9 << "" << dt("2024-09-22 10:00:00");
    // Before and after midnight must give the same time, so this row and the next share one T:
    // 172740 - 78000 = 94740, the two full days of daylight together.
    QTest::newRow("5: second night, before midnight")
        << 5 << sep << dt("2024-09-22 23:50:00") << geen << geen << geen << 1 << 700000.0
        << (47 * uur + 59 * 60) - N1 - N2 << 1e-9 << "" << dt("2024-09-22 23:50:00");
    QTest::newRow("5: second night, after midnight")
        << 5 << sep << dt("2024-09-23 00:10:00") << geen << geen << geen << 1 << 700000.0
        << (47 * uur + 59 * 60) - N1 - N2 << 1e-9 << "" << dt("2024-09-23 00:10:00");
    QTest::newRow("5: third day in daylight")
        << 5 << sep << dt("2024-09-23 10:00:00") << geen << geen << geen << 1 << 700000.0
        << 51 * uur - N1 - N2 << 1e-9 << "" << dt("2024-09-23 10:00:00");
    // The clock is 120 s slow over 96 hours, so 90 s after 72 hours. Only the flight time moves to
    // sunrise; the reported arrival keeps the corrected 00:11:30.
    QTest::newRow("5: corrected arrival kept inside a night")
        << 5 << sep << dt("2024-09-23 00:10:00") << dt("2024-09-20 00:10:00")
        << dt("2024-09-24 00:10:00") << dt("2024-09-24 00:08:00") << 1 << 700000.0
        << (47 * uur + 59 * 60) - N1 - N2 << 1e-9 << "" << dt("2024-09-23 00:11:30");

    // Method 6 (NPO, morning release) and 9 (ZLU): the first night by factor.
    QTest::newRow("6: two hours into the first night")
        << 6 << sep << dt("2024-09-21 22:09:00") << geen << geen << geen << 1 << 700000.0
        << 47340 + f2 * 7200 << 0.0 << "N" << dt("2024-09-21 22:09:00");
    QTest::newRow("6: before sunset")
        << 6 << sep << dt("2024-09-21 18:00:00") << geen << geen << geen << 1 << 700000.0
        << 11 * uur << 1e-9 << "" << dt("2024-09-21 18:00:00");
    // The night comes off except for its credit: 115200 - 38880 + 4512 = about 80832 s.
    QTest::newRow("6: next afternoon")
        << 6 << sep << dt("2024-09-22 15:00:00") << geen << geen << geen << 1 << 700000.0
        << 32 * uur - N1 + Q << 1e-11 << "" << dt("2024-09-22 15:00:00");
    // Only the first night earns a credit; the second comes off whole.
    QTest::newRow("6: next evening after sunset")
        << 6 << sep << dt("2024-09-22 21:00:00") << geen << geen << geen << 1 << 700000.0
        << (47 * uur + 59 * 60) - (N1 - Q) - N2 << 1e-11 << "" << dt("2024-09-22 21:00:00");
    QTest::newRow("6: third day")
        << 6 << sep << dt("2024-09-23 10:00:00") << geen << geen << geen << 1 << 700000.0
        << 51 * uur - (N1 - Q) - N2 << 1e-9 << "" << dt("2024-09-23 10:00:00");
    // Method 9 takes the ZLU sunset, 20:42, so the day part is 13 h 42 min = 49320 s. With the NPO
    // sunset the same arrival would be more than two hours into the night.
    QTest::newRow("9: two hours after sunset")
        << 9 << sep << dt("2024-09-21 22:42:00") << geen << geen << geen << 1 << 700000.0
        << 49320 + f2 * 7200 << 0.0 << "N" << dt("2024-09-21 22:42:00");
    // Seven hours into the night give the credit of six, Q, without any part of the seventh.
    QTest::newRow("9: seven hours after sunset")
        << 9 << sep << dt("2024-09-22 03:42:00") << geen << geen << geen << 1 << 700000.0
        << 49320 + Q << 0.0 << "N" << dt("2024-09-22 03:42:00");

    // Method 7, release 21-09 13:00: S0 - L = 25740, R1 - L = 64620.
    const QDateTime middag = dt("2024-09-21 13:00:00");
    // Up to the first sunrise method 7 scales the elapsed time by daylight over the whole span:
    // 14400 x 25740 / 64620 = about 5736 s, even though this arrival is in daylight.
    QTest::newRow("7: same afternoon")
        << 7 << middag << dt("2024-09-21 17:00:00") << geen << geen << geen << 1 << 300000.0
        << 4 * uur * 25740 / 64620 << 0.0 << "N" << dt("2024-09-21 17:00:00");
    // At sunrise itself the scaled time equals the full daylight, 25740 s.
    QTest::newRow("7: at sunrise")
        << 7 << middag << dt("2024-09-22 06:57:00") << geen << geen << geen << 1 << 300000.0
        << 25740.0 << 0.0 << "N" << dt("2024-09-22 06:57:00");
    // One second later the ordinary rule takes over: 64621 - 38880 = 25741, so the count runs on
    // without a jump, now with a tie-break term.
    QTest::newRow("7: just after sunrise")
        << 7 << middag << dt("2024-09-22 06:57:01") << geen << geen << geen << 1 << 300000.0
        << 25741.0 << 1e-9 << "" << dt("2024-09-22 06:57:01");
    QTest::newRow("7: second night, before midnight keeps its time")
        << 7 << middag << dt("2024-09-22 23:50:00") << dt("2024-09-20 00:10:00")
        << dt("2024-09-24 00:10:00") << dt("2024-09-24 00:08:00") << 1 << 300000.0
        << 73140.0 << 1e-9 << "" << dt("2024-09-22 23:51:30");
    // Here method 7 differs from method 5: after midnight the reported arrival becomes the sunrise
    // itself, 06:59:00, while the row before midnight keeps its corrected time. The counted
    // seconds are equal, 25740 + 47400 = 73140.
    QTest::newRow("7: second night, after midnight counts at sunrise")
        << 7 << middag << dt("2024-09-23 00:10:00") << dt("2024-09-20 00:10:00")
        << dt("2024-09-24 00:10:00") << dt("2024-09-24 00:08:00") << 1 << 300000.0
        << 73140.0 << 1e-9 << "" << dt("2024-09-23 06:59:00");
    QTest::newRow("7: third day in daylight")
        << 7 << middag << dt("2024-09-23 10:00:00") << geen << geen << geen << 1 << 300000.0
        << 45 * uur - N1 - N2 << 1e-9 << "" << dt("2024-09-23 10:00:00");

    // ZLU standard, two days: N1 = 23:00 -> 04:59 = 21540.
    QTest::newRow("8: next afternoon")
        << 8 << los << dt("2024-06-22 16:00:00") << geen << geen << geen << 1 << 900000.0
        << 33 * uur - 21540 << 1e-9 << "" << dt("2024-06-22 16:00:00");
}

void TestFlightTime::vliegtijd()
{
    QFETCH(int, methode);
    QFETCH(QDateTime, los);
    QFETCH(QDateTime, geklokt);
    QFETCH(QDateTime, zet);
    QFETCH(QDateTime, stop);
    QFETCH(QDateTime, klok);
    QFETCH(int, kloktype);
    QFETCH(double, afstand);
    QFETCH(double, T);
    QFETCH(double, tiebreak);
    QFETCH(QString, nfact);
    QFETCH(QDateTime, zuiver);

    RaceContext race;
    race.rekenmethode = methode;
    race.losdatum = los;
    // The rule family follows from the method and the race name; this name holds no "ZLU", so the
    // method decides.
    race.familie = regelfamilie(methode, QStringLiteral("TESTVLUCHT"));
    // With set, stop and reading all at the release time the clock shows no deviation, and the
    // period of zero length rules out a correction.
    if (zet.isNull()) {
        // A clock that needs no correction.
        zet = los;
        stop = los;
        klok = los;
    }
    const qint16 vak = 7;
    // The members are filled by position: set time, stop time, clocked arrival, clock reading,
    // distance, vak and clock type. The neighbouring times share a type, so a swap would compile.
    const FlightResult r = berekenVliegtijd(race, {zet, stop, geklokt, klok, afstand, vak, qint16(kloktype)});

    const double verwacht = T > 0 ? afstand / T - vak * tiebreak : 0.0;
    QCOMPARE(r.snelheid, verwacht);
    if (T > 0)
        QVERIFY(r.snelheid > 0);
    QCOMPARE(r.constatering, zuiver);
    QCOMPARE(r.NFact.trimmed(), nfact);
    QVERIFY(!r.minimumregel);
}

// Under this rule the speed field holds a negative time instead of a speed: the counted seconds
// plus the time for the distance short of the base distance, here 100500 - 100000 = 500 m. That
// gives -(37.5 + 118800 - 21540) = -97297.5. The ordinary speed moves to Rvitess, so code that
// reads snelheid must look at minimumregel first.
void TestFlightTime::minimumSpeedRule()
{
    // Only for methods above 19 with a base distance: ZLU sun times apply.
    RaceContext race;
    race.rekenmethode = 20;
    race.familie = Regelfamilie::ZLU;
    race.basisafstand = 100500;
    race.losdatum = dt("2024-06-21 07:00:00");
    const QDateTime los = race.losdatum;
    const ClockedArrival aankomst{los, los, dt("2024-06-22 16:00:00"), los, 100000.0, 3, 1};
    const FlightResult r = berekenVliegtijd(race, aankomst);

    // e = round(500 / 13.333..., 1) = 37.5; A = e + F - N1.
    QCOMPARE(r.snelheid, -(37.5 + 33 * uur - 21540));
    QVERIFY(r.minimumregel);
    QCOMPARE(r.Rvitess, 100000.0 / (33 * uur - 21540) - 3e-9);
    QCOMPARE(r.tijd800, 160037.5);

    // Without a base distance the speed stands.
    race.basisafstand = 0;
    QCOMPARE(berekenVliegtijd(race, aankomst).snelheid, 100000.0 / (33 * uur - 21540) - 3e-9);

    // The methods of the set-up dialog never apply it.
    race.basisafstand = 100500;
    race.rekenmethode = 8;
    QVERIFY(berekenVliegtijd(race, aankomst).snelheid > 0);
}

// On 28 March 2020 the times of an electronic clock are moved one hour on: 10:00 becomes 11:00
// and, from a release at 07:00, the flight takes four hours. A mechanical clock keeps its three
// hours, and the day after nothing is moved.
void TestFlightTime::summerTimeDay2020_data()
{
    QTest::addColumn<int>("kloktype");
    QTest::addColumn<QString>("datum");
    QTest::addColumn<double>("T");
    QTest::addColumn<int>("verschoven");
    QTest::newRow("electronic on 28 March") << 2 << "2020-03-28" << 4 * uur << 3600;
    QTest::newRow("mechanical on 28 March") << 1 << "2020-03-28" << 3 * uur << 0;
    QTest::newRow("electronic on 29 March") << 2 << "2020-03-29" << 27 * uur - 0 << 0;
}

void TestFlightTime::summerTimeDay2020()
{
    QFETCH(int, kloktype);
    QFETCH(QString, datum);
    QFETCH(double, T);
    QFETCH(int, verschoven);

    RaceContext race;
    race.losdatum = dt("2020-03-28 07:00:00");
    const QDateTime geklokt = QDateTime::fromString(datum + " 10:00:00", "yyyy-MM-dd HH:mm:ss");
    // A clock set and stopped at the same moment: no correction.
    const QDateTime zet = dt("2020-03-27 18:00:00");
    // The vak is 0, so the tie-break term falls away and the speed is exactly distance over T.
    const FlightResult r = berekenVliegtijd(race, {zet, zet, geklokt, zet, 400000.0, 0, qint16(kloktype)});
    QCOMPARE(r.constatering, geklokt.addSecs(verschoven));
    // The clock reading moves along with the arrival, so the two stay on one time scale.
    QCOMPARE(r.lklok, zet.addSecs(verschoven));
    // T is compared for 28 March alone; the next day the test asks only for a positive speed.
    if (datum == "2020-03-28")
        QCOMPARE(r.snelheid, 400000.0 / T);
    else
        QVERIFY(r.snelheid > 0);
}

// The routine the windows call takes the race from the program-wide values and
// writes its findings into the current pigeon record.
void TestFlightTime::routineOfTheCurrentRace()
{
    qortest::ProgramFolder folder;
    qortest::freshProgram(folder);
    resetShared();
    QVERIFY(qortest::maakDuifStore(folder.path()));

    // A race name with "ZLU" takes the ZLU sun times: sunset 21-06 23:00 with margin.
    globals().rekenmethode = 6;
    globals().wedvlucht = QStringLiteral("BARCELONA ZLU");
    const QDateTime los = dt("2024-06-21 07:00:00");
    QDateTime zet = los, stop = los, klok = los;
    QDateTime constatering = dt("2024-06-21 23:30:00");
    // The 99 and the "X" below are there to be overwritten: the checks then prove that the routine
    // sets both the output argument and the flag in the record.
    double uit = 99;
    shared().duif.setField("NFact", "X");
    const double v = qor::vliegtijd(zet, stop, los, constatering, klok, 800000.0, uit, 4, 1);
    const double dag = 16 * uur;
    QCOMPARE(v, 800000.0 / (dag + qor::nfoFactor(0.5) * 0.5 * uur));
    QCOMPARE(shared().duif.text("NFact"), QStringLiteral("N"));
    QCOMPARE(constatering, dt("2024-06-21 23:30:00"));
    QCOMPARE(uit, 0.0);

    // Under the minimum-speed rule it also writes Rvitess and tijd800.
    globals().rekenmethode = 20;
    globals().basisafstand = 100500;
    // The arrival is passed by reference and may come back corrected, so it is set afresh for the
    // second call.
    constatering = dt("2024-06-22 16:00:00");
    QCOMPARE(qor::vliegtijd(zet, stop, los, constatering, klok, 100000.0, uit, 3, 1),
             -(37.5 + 33 * uur - 21540));
    QCOMPARE(shared().duif.number("Rvitess"), 100000.0 / (33 * uur - 21540) - 3e-9);
    QCOMPARE(shared().duif.number("tijd800"), 160037.5);
    resetShared();
}

QTEST_GUILESS_MAIN(TestFlightTime)
#include "tst_flighttime.moc"
