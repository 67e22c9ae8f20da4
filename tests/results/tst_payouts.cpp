/*
 * Checks the prize arithmetic in whole cents: rounding of percentages, payout of a pool step by
 * step, reservations and gold ring prizes. The pool tests build a Poulstand with pool() and feed
 * it prize numbers in rising order, because a call to betaalOfReserveer changes the state that the
 * next call works from. Most tests compare results with amounts worked out by hand; the last one
 * runs generated pools and checks only their limits.
 */
#include "results/payouts.h"

#include <QRandomGenerator>
#include <QTest>

namespace ub = qor::uitbetaling;
using ub::Merk;

// A pool of `pot` cents with payout steps in cents.
static ub::Poulstand pool(qint64 pot, std::initializer_list<qint64> stappen, int procent = 100, int reservering = 1)
{
    ub::Poulstand p;
    p.soort = 1;
    p.potStart = p.pot = pot;
    p.procent = procent;
    p.reservering = reservering;
    int n = 0;
    for (qint64 s : stappen) {
        // Steps count from 1: {4000, 3000} fills stap[1] and stap[2].
        p.stap[++n] = s;
        // A zero step keeps its place but does not raise the count by itself: {2000, 0, 500} gives
        // 3, {2000, 0} gives 1.
        if (s)
            p.aantalStappen = n;
    }
    return p;
}

class TestPayouts : public QObject {
    Q_OBJECT
private slots:
    void rounding_data()
    {
        // QFETCH finds a column by this name and exact type, hence the qint64 casts in the rows.
        QTest::addColumn<qint64>("centen");
        QTest::addColumn<qint64>("procent");
        QTest::addColumn<qint64>("uit");
        QTest::newRow("exact") << qint64(4000) << qint64(90) << qint64(3600);
        QTest::newRow("half up") << qint64(3333) << qint64(50) << qint64(1667);
        QTest::newRow("below half") << qint64(3333) << qint64(90) << qint64(3000);   // 2999.7
        // -1666.5 goes to -1667, the mirror of the positive case; rounding halves upwards would
        // give -1666.
        QTest::newRow("negative half away") << qint64(-3333) << qint64(50) << qint64(-1667);
    }
    void rounding()
    {
        QFETCH(qint64, centen);
        QFETCH(qint64, procent);
        QFETCH(qint64, uit);
        QCOMPARE(ub::procentVan(centen, procent), uit);
    }

    void stepsAndLastPrize()
    {
        // Pot 100.00, steps 40.00 and 30.00, 90 % paid out.
        ub::Poulstand p = pool(10000, {4000, 3000}, 90);
        Merk m;
        QCOMPARE(ub::betaalOfReserveer(p, 1, m), qint64(3600));
        // The whole step of 4000 leaves the pot, not just the 3600 paid out.
        QCOMPARE(p.pot, qint64(6000));
        QCOMPARE(ub::betaalOfReserveer(p, 2, m), qint64(2700));
        QCOMPARE(ub::betaalOfReserveer(p, 3, m), qint64(2700));   // pot 30.00 not above the step: last prize
        QCOMPARE(m, Merk::Laatste);
        // The rest is kept before the percentage: 3000, of which 2700 was paid.
        QCOMPARE(p.rest, qint64(3000));
        QCOMPARE(p.restPrijsnr, 3);
        QCOMPARE(ub::betaalOfReserveer(p, 4, m), qint64(0));
        QCOMPARE(p.teller[1], 1);
        // Still 1, though 2700 was paid twice: the last prize is not counted at a step.
        QCOMPARE(p.teller[2], 1);
    }

    void noStepsPaysNothingCountedAtStepOne()
    {
        ub::Poulstand p = pool(5000, {});
        Merk m;
        QCOMPARE(ub::betaalOfReserveer(p, 1, m), qint64(0));
        QCOMPARE(ub::betaalOfReserveer(p, 2, m), qint64(0));
        QCOMPARE(p.teller[1], 2);
        QCOMPARE(p.pot, qint64(5000));
    }

    void reservations()
    {
        Merk m;
        // "Eenmaal": the first prize pigeon reserves step 1, the second is paid at step 2.
        ub::Poulstand een = pool(5000, {2000, 1000}, 100, 2);
        QCOMPARE(ub::betaalOfReserveer(een, 1, m), qint64(0));
        QCOMPARE(m, Merk::Gereserveerd);
        QCOMPARE(ub::betaalOfReserveer(een, 2, m), qint64(1000));
        // The reservation took 2000 and prize 2 added nothing to it.
        QCOMPARE(een.gereserveerd, qint64(2000));
        // "Meermaals": two reservations, then the rest of 10.00 (90 %) as last prize.
        ub::Poulstand meer = pool(5000, {2000}, 90, 3);
        QCOMPARE(ub::betaalOfReserveer(meer, 1, m), qint64(0));
        QCOMPARE(ub::betaalOfReserveer(meer, 2, m), qint64(0));
        QCOMPARE(ub::betaalOfReserveer(meer, 3, m), qint64(900));
        QCOMPARE(m, Merk::Laatste);
        QCOMPARE(meer.reserveringen, 2);
        QCOMPARE(meer.teller[1], 2);
    }

    // Rings compare as year and number: 24-999 lies between 24-100 and
    // 24-1000 (as text it would not).
    void goldRings()
    {
        ub::GoudenRingen g;
        ub::Ring van, tot, buiten, ring;
        QVERIFY(ub::leesRing("24-0000100", van));
        QVERIFY(ub::leesRing("24-1000", tot));
        g.reeksen = {{van, tot}};
        // Pairs are number of prizes and amount, written out to one entry per prize.
        g.prijzen = ub::goudenPrijzen({{2, 5000}, {1, 2500}});
        QCOMPARE(g.prijzen, (QList<qint64>{5000, 5000, 2500}));
        bool gegeven = false, laatste = false;
        QVERIFY(ub::leesRing("23 999", buiten));
        QCOMPARE(ub::goudenRing(g, buiten, 1, gegeven, laatste), qint64(0));
        QVERIFY(!gegeven);
        QVERIFY(ub::leesRing("24 999", ring));
        // Each call takes the next amount from the list, whatever the prize number; the third one
        // uses it up and sets laatste.
        QCOMPARE(ub::goudenRing(g, ring, 2, gegeven, laatste), qint64(5000));
        QCOMPARE(ub::goudenRing(g, ring, 3, gegeven, laatste), qint64(5000));
        QVERIFY(!laatste);
        QCOMPARE(ub::goudenRing(g, ring, 4, gegeven, laatste), qint64(2500));
        QVERIFY(laatste);
        QCOMPARE(ub::goudenRing(g, ring, 5, gegeven, laatste), qint64(0));
        QCOMPARE(g.gegeven.size(), 3);
        QVERIFY(!ub::leesRing("x-12", ring));
    }

    // Whatever the steps, percentages and reservations, a pool never pays
    // out (with what it reserves) more than its pot.
    void payoutsNeverExceedThePot()
    {
        // A fixed seed, so the index in a failure message leads back to the same pool.
        QRandomGenerator rnd(20260101);
        for (int i = 0; i < 2000; ++i) {
            const qint64 pot = rnd.bounded(0, 200000);
            // The upper bounds are exclusive: 0 to 149 %, reservation modes 1 to 3. Steps may be
            // zero or larger than the pot.
            ub::Poulstand p = pool(pot, {rnd.bounded(0, 50000), rnd.bounded(0, 30000), rnd.bounded(0, 5000)},
                                   rnd.bounded(0, 150), 1 + rnd.bounded(3));
            Merk m;
            for (int n = 1; n <= 60; ++n)
                ub::betaalOfReserveer(p, n, m);
            // Compared with the local pot, since p.pot shrinks along the way.
            QVERIFY2(p.uitbetaald + p.gereserveerd <= pot, qPrintable(QString::number(i)));
            QVERIFY(p.pot >= 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestPayouts)
#include "tst_payouts.moc"
