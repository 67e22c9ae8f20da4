// The Megasys interface: on Linux every calling order ends with the plain
// "not available" message; behind a simulated clock the calling orders run
// in the library's order and stop at the first failure.

#include "clocks/megasys.h"
#include "clocks/support_megasys.h"

#include <QtTest>

using namespace qor::clocks;
using clocksim::NepMegasys;

// The calling orders are free functions that take the interface as an argument, so the same code
// runs on the real one and on NepMegasys. The fake notes each call with its argument in aanroepen,
// and the tests compare that list to check order and early stops.
class TestMegasys : public QObject {
    Q_OBJECT

private slots:
    void nietBeschikbaarOpLinux();
    void uitlezenInVolgorde();
    void koppelingLezen();
    void koppelingZenden();
    void programmaEnPoorttest();
};

void TestMegasys::nietBeschikbaarOpLinux()
{
    Megasys &m = Megasys::huidig();
    QVERIFY(!m.beschikbaar());
    // Every result that carries a message must carry this one unchanged, so the user reads the
    // same text whatever he tried.
    const QString niet = QLatin1String(MegasysNietBeschikbaar);
    QCOMPARE(megaUitlezen(m, 1, 3).melding, niet);
    QCOMPARE(megaKoppelingLezen(m, 1).melding, niet);
    const auto zenden = megaKoppelingZenden(m, 1, clocksim::megasysEigenaar("12340001", 0), {});
    QVERIFY(!zenden.ok);
    QCOMPARE(zenden.melding, niet);
    QVERIFY(!megaProgrammaZenden(m, 1, {{"A01-Quievrain", 1}}).ok);
    QVERIFY(!megaPoorttest(m, 1));
}

void TestMegasys::uitlezenInVolgorde()
{
    NepMegasys m;
    const QByteArray duif = clocksim::raceduifRecord(3, 24, "5032176", '0', {}, "1705183000", {}, 1);
    // No pool lists are given and the same pigeon is given twice: the reading still returns all 18
    // lists and keeps both pigeons.
    clocksim::vulRace(m, clocksim::raceRecord("12340001", "A24BOURGES"), {}, {duif, duif});
    const MegasysUitlezing u = megaUitlezen(m, 1, 3);
    QVERIFY(u.ok);
    QCOMPARE(u.poules.size(), 18);
    QCOMPARE(u.duiven.size(), 2);
    QCOMPARE(m.aanroepen.mid(0, 5), (QStringList{"openMegaConnection 1", "regOptionBase 1", "readMega 3",
                                                 "getMegaData", "getMegaPoulData 1"}));
    // The race's pigeons as a coupling read takes the clock's rings.
    QCOMPARE(m.aanroepen.mid(22), (QStringList{"getMegaStockOwnerData", "getMegaStockData 1", "getMegaStockData 2",
                                               "closeMegaConnection"}));

    NepMegasys kort;   // a record of the wrong length is a failure, not a half record
    kort.race = "short";
    const MegasysUitlezing k = megaUitlezen(kort, 1, 3);
    QVERIFY(!k.ok);
    QVERIFY(k.race.isEmpty());
    QVERIFY(!k.melding.isEmpty());
}

void TestMegasys::koppelingLezen()
{
    NepMegasys m;
    m.eigenaar = clocksim::megasysEigenaar("12340001", 2);
    // Only the length of these records is right, their content is one repeated character; the
    // coupling read hands them on without decoding them.
    m.duiven = {QByteArray(MegasysPigeonRecordLengte, '1'), QByteArray(MegasysPigeonRecordLengte, '2')};
    const MegasysKoppeling k = megaKoppelingLezen(m, 1);
    QVERIFY(k.ok);
    QCOMPARE(k.duiven.size(), 2);
    // Here regOptionBase comes first, while reading a race opens the connection first.
    QCOMPARE(m.aanroepen.first(), QStringLiteral("regOptionBase 1"));
    QVERIFY(m.aanroepen.contains("readMega 999"));

    // The count comes from the clock's own owner record, so it is checked before the first pigeon
    // is asked for.
    NepMegasys teVeel;   // a count the clock cannot hold drives no loop
    teVeel.eigenaar = clocksim::megasysEigenaar("12340001", 5000);
    const MegasysKoppeling t = megaKoppelingLezen(teVeel, 1);
    QVERIFY(!t.ok);
    QVERIFY(!teVeel.aanroepen.contains("getMegaStockData 1"));

    NepMegasys breekt;
    breekt.eigenaar = clocksim::megasysEigenaar("12340001", 2);
    // The count says two but one can be read. The pigeon already read is dropped as well, so a
    // caller never gets half a table.
    breekt.duiven = {QByteArray(MegasysPigeonRecordLengte, '1')};   // the second is missing
    const MegasysKoppeling b = megaKoppelingLezen(breekt, 1);
    QVERIFY(!b.ok);
    QVERIFY(b.duiven.isEmpty());
}

void TestMegasys::koppelingZenden()
{
    NepMegasys m;
    const QByteArray eigenaar = clocksim::megasysEigenaar("12340001", 1);
    QVERIFY(megaKoppelingZenden(m, 1, eigenaar, {QByteArray(MegasysPigeonRecordLengte, 'x')}).ok);
    QCOMPARE(m.gezondenEigenaar, eigenaar);
    QVERIFY(m.geschreven);

    NepMegasys weigert;
    // falen names the call at which the fake fails, here the write at the end of sending.
    weigert.falen = "writeMega";
    const Megasysuitkomst w = megaKoppelingZenden(weigert, 1, eigenaar, {});
    QVERIFY(!w.ok);
    QVERIFY(!w.melding.isEmpty());
}

void TestMegasys::programmaEnPoorttest()
{
    NepMegasys m;
    QVERIFY(megaProgrammaZenden(m, 1, {{"A01-Quievrain", 1}, {"A02-Noyon", 2}}).ok);
    // Two release places go in and three arrive: the sender adds the closing entry itself, so
    // callers must not pass it.
    QCOMPARE(m.losplaatsen, (QStringList{"A01-Quievrain", "A02-Noyon", "The very end"}));
    QVERIFY(megaPoorttest(m, 1));
    QVERIFY(!megaPoorttest(m, 2));
}

QTEST_GUILESS_MAIN(TestMegasys)
#include "tst_megasys.moc"
