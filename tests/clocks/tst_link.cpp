// The serial link: the check sums and conversions, and the send and receive
// steps against simulated devices on a pseudo-terminal.

#include "clocks/link.h"
#include "clocks/primitives.h"
#include "clocks/support_clocksim.h"

#include <QtTest>

using namespace qor::clocks;
using clocksim::Fout;

class TestLink : public QObject {
    Q_OBJECT

private slots:
    void checksom8_data();
    void checksom8();
    void conversies();
    void grondtal_data();
    void grondtal();
    void instellingen();

    void tipesLeescommando();
    void tipesZendcommando();
    void tipesGeheugenVol();
    void tipesZonderEcho();
    void stilteIsTimeoutNietEinde();
    void leestot();
    void leestoteotLaatNulWeg();
    void loskoppelenMiddenInAntwoord_data();
    void loskoppelenMiddenInAntwoord();
    void openenWeigertPoortNul();
    void eenMeldingPerOpdracht();
};

void TestLink::checksom8_data()
{
    QTest::addColumn<QByteArray>("tekst");
    QTest::addColumn<int>("som");
    QTest::newRow("ABC") << QByteArray("ABC") << 198;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("wraps") << QByteArray("\xFF\x02", 2) << 1;
}

void TestLink::checksom8()
{
    QFETCH(QByteArray, tekst);
    QFETCH(int, som);
    QCOMPARE(quint8(qor::clocks::checksom8(tekst)), quint8(som));
}

void TestLink::conversies()
{
    QCOMPARE(hexn(255, 4), QStringLiteral("00FF"));
    QCOMPARE(hexn(4096, 2), QStringLiteral("00"));
    QCOMPARE(hexn(0xAB, 2), QStringLiteral("AB"));

    std::vector<quint8> b(3, 0xEE);
    hex2bytes(QStringLiteral("0A1B"), b);
    QCOMPARE(b, (std::vector<quint8>{10, 27, 0xEE}));
    hex2bytes(QStringLiteral("zz5"), b);   // a bad pair gives 0, an odd last digit converts alone
    QCOMPARE(b, (std::vector<quint8>{0, 5, 0xEE}));
    std::vector<quint8> kort(1, 0);
    hex2bytes(QStringLiteral("0102"), kort);   // nothing beyond the array
    QCOMPARE(kort, std::vector<quint8>{1});
    std::vector<quint8> lang(1, 7);
    hex2bytes(QString(256, QLatin1Char('1')), lang);
    QCOMPARE(lang, std::vector<quint8>{7});

    QCOMPARE(bittest(-32768, 15), 1);
    QCOMPARE(bittest(5, 1), 0);
    QCOMPARE(bittest(5, 2), 1);
}

void TestLink::grondtal_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("van");
    QTest::addColumn<int>("naar");
    QTest::addColumn<QString>("uit");   // "-" for refused
    QTest::newRow("255 to hex") << "255" << 10 << 16 << "FF";
    QTest::newRow("zero") << "0" << 10 << 16 << "0";
    QTest::newRow("ff to decimal") << "ff" << 16 << 10 << "255";
    QTest::newRow("chip number") << "3735928559" << 10 << 16 << "DEADBEEF";
    QTest::newRow("digit too big for base") << "19" << 8 << 10 << "-";
    QTest::newRow("base 0") << "1" << 0 << 10 << "-";
    QTest::newRow("beyond 2^53") << "FFFFFFFFFFFFFFFF" << 16 << 10 << "-";
}

void TestLink::grondtal()
{
    QFETCH(QString, tekst);
    QFETCH(int, van);
    QFETCH(int, naar);
    QFETCH(QString, uit);
    QCOMPARE(qor::clocks::grondtal(tekst, van, naar).value_or(QStringLiteral("-")), uit);
}

void TestLink::instellingen()
{
    PoortInstelling p;
    QVERIFY(PoortInstelling::lees(QLatin1String(instelling::TipesControle), &p));
    QCOMPARE(p.baud, 19200);
    QCOMPARE(p.pariteit, 'O');
    QCOMPARE(p.stopbits, 2);
    QVERIFY(!PoortInstelling::lees(QStringLiteral("19200,X,8,1"), nullptr));
    QVERIFY(!PoortInstelling::lees(QStringLiteral("fast"), nullptr));
}

namespace {
struct Opstelling {
    explicit Opstelling(clocksim::Apparaat &apparaat) : test(apparaat.pad()), poort(maakSeriePoort()), v(*poort)
    {
        v.melder = [this](const Melding &m) { meldingen << m.tekst; };
        if (!v.openen(1, QLatin1String(instelling::Tipes)))
            qFatal("the pseudo-terminal does not open as a serial port");
    }
    clocksim::Testopstelling test;
    std::unique_ptr<Poort> poort;
    Verbinding v;
    QStringList meldingen;
};
} // namespace

void TestLink::tipesLeescommando()
{
    clocksim::TipesApparaat klok;
    klok.setAntwoord(tipes::NaamLezen, "J. Jansen\tBrugstraat 1");
    Opstelling o(klok);
    const Lezing l = tipesLezen(o.v, tipes::NaamLezen, true);
    QVERIFY(l.ok());
    QCOMPARE(l.tekst, QByteArray("J. Jansen\tBrugstraat 1\x04"));
    QCOMPARE(klok.ontvangen(), QByteArray(1, char(tipes::NaamLezen)));
    QVERIFY(o.meldingen.isEmpty());
}

void TestLink::tipesZendcommando()
{
    clocksim::TipesApparaat klok;
    Opstelling o(klok);
    const Lezing l = tipesZenden(o.v, tipes::PincodeZenden, "1234");
    QVERIFY(l.ok());
    QCOMPARE(l.tekst, QByteArray("1234\x04"));   // the echoes
    QTRY_COMPARE(klok.payload(tipes::PincodeZenden), QByteArray("1234\x04"));
}

void TestLink::tipesGeheugenVol()
{
    clocksim::TipesApparaat klok;
    klok.setGeheugenVolNa(2);
    Opstelling o(klok);
    const Lezing l = tipesZenden(o.v, tipes::KoppeltabelZenden, "ABCDEF");
    QCOMPARE(l.uitkomst, Uitkomst::Vol);
    QCOMPARE(l.tekst, QByteArray("AB"));
    QCOMPARE(o.meldingen, QStringList{QLatin1String(tekst::GeheugenVol)});
    // Three characters went out; the rest was not sent.
    QCOMPARE(klok.ontvangen(), QByteArray("\xA4" "ABC"));
}

void TestLink::tipesZonderEcho()
{
    clocksim::TipesApparaat klok;
    klok.setZonderEcho(true);
    Opstelling o(klok);
    o.v.timeoutsec = 5;
    QElapsedTimer echt;
    echt.start();
    const Lezing l = tipesLezen(o.v, tipes::VersieLezen);
    QCOMPARE(l.uitkomst, Uitkomst::Timeout);
    QVERIFY(echt.elapsed() < 3000);   // the fake clock skips the silence
    QVERIFY(o.test.klok().ms() > 5000);
    QVERIFY(o.test.klok().ms() <= 6000);
    QCOMPARE(o.v.timeoutteller, 1);
    QCOMPARE(o.meldingen, QStringList{QLatin1String(tekst::Timeout)});
}

void TestLink::stilteIsTimeoutNietEinde()
{
    // A silent device answers with a time-out, counted each time, never with
    // an end-of-answer character; three of them end nothing but the reads.
    clocksim::ScriptApparaat stil;
    Opstelling o(stil);
    for (int i = 1; i <= 3; ++i) {
        const Lezing l = o.v.leestoteot("AB");
        QCOMPARE(l.uitkomst, Uitkomst::Timeout);
        QCOMPARE(l.tekst, QByteArray("AB"));
        QCOMPARE(o.v.timeoutteller, i);
    }
    QCOMPARE(o.meldingen.size(), 3);
}

void TestLink::leestot()
{
    clocksim::ScriptApparaat apparaat;
    apparaat.na(1, "12345678XY").na(1, QByteArray("\x06", 1) + "Z");
    Opstelling o(apparaat);
    QVERIFY(o.v.zendcom("?"));
    const Lezing acht = o.v.leestot(8);
    QVERIFY(acht.ok());
    QCOMPARE(acht.tekst, QByteArray("12345678"));
    o.v.leesbuffer();
    QVERIFY(o.v.zendcom("?"));
    QTRY_VERIFY(o.v.poort().wachtend() >= 2);
    const Lezing ack = o.v.leestot(8);
    QCOMPARE(ack.tekst, QByteArray(1, 0x06));
}

void TestLink::leestoteotLaatNulWeg()
{
    clocksim::ScriptApparaat apparaat;
    apparaat.na(0, QByteArray("A\0B\x04", 4));
    Opstelling o(apparaat);
    const Lezing l = o.v.leestoteot();
    QVERIFY(l.ok());
    QCOMPARE(l.tekst, QByteArray("AB\x04"));
}

void TestLink::loskoppelenMiddenInAntwoord_data()
{
    QTest::addColumn<bool>("totStilte");
    QTest::newRow("a Tipes answer up to EOT") << false;
    QTest::newRow("an answer that ends in silence") << true;
}

// The device is unplugged half-way through its answer: the link says so at
// once, as its own outcome, and its wait does not run on to the time-out.
void TestLink::loskoppelenMiddenInAntwoord()
{
    QFETCH(bool, totStilte);
    clocksim::TipesApparaat klok;
    klok.setAntwoord(tipes::LidnrLezen, "0123456789012345678901234567890123456789");
    klok.setFout(Fout::Loskoppelen);
    Opstelling o(klok);
    o.v.timeoutsec = 5;
    Lezing l;
    if (totStilte) {
        QVERIFY(o.v.zendcom(QByteArray(1, char(tipes::LidnrLezen))));
        l = o.v.leesTotStilte(3000);
    } else {
        l = tipesLezen(o.v, tipes::LidnrLezen);
    }
    QCOMPARE(l.uitkomst, Uitkomst::Verbroken);
    QVERIFY(!l.tekst.endsWith('\x04'));
    QCOMPARE(o.meldingen, QStringList{QString::fromLatin1(tekst::Verbroken)});
    QVERIFY2(o.test.klok().ms() < 1000, qPrintable(QString::number(o.test.klok().ms())));
    // What follows on the gone port ends the same way, said only once.
    QVERIFY(!o.v.zendcom("x"));
    QCOMPARE(o.v.leesteken().uitkomst, Uitkomst::Verbroken);
    QCOMPARE(o.meldingen.size(), 1);
}

void TestLink::openenWeigertPoortNul()
{
    clocksim::ScriptApparaat apparaat;
    Opstelling o(apparaat);
    QVERIFY(!o.v.openen(0, QLatin1String(instelling::Tipes)));
    QVERIFY(!o.v.poort().isOpen());
    QVERIFY(o.v.poortvrij(1));
}

// One command of a clock window, one message: a time-out is held until the
// step it broke names itself, the two go out as one box, and what fails
// after it says nothing more; a repeat that worked drops the time-out held,
// and a command that ends without naming its failure says the time-out
// under what the command did not do.
void TestLink::eenMeldingPerOpdracht()
{
    clocksim::ScriptApparaat stil;
    Opstelling o(stil);
    o.v.eenMelding = true;
    o.v.timeoutsec = 1;

    o.v.meld(QStringLiteral("Kies PC-verbinding"), {}, Melding::Icoon::Informatie);   // a prompt goes out at once
    QVERIFY(!o.v.leesteken().ok());
    QVERIFY(!o.v.leesteken().ok());   // the same cause is held once
    QCOMPARE(o.meldingen, QStringList{QStringLiteral("Kies PC-verbinding")});
    o.v.meld(QLatin1String(tekst::TipesCommunicatie));
    o.v.meld(QStringLiteral("Pincode is NIET gewijzigd!!"), {}, Melding::Icoon::Kritiek);
    QVERIFY(o.v.opdrachtKlaar(false, {QStringLiteral("Niet gelezen."), {}, Melding::Icoon::Kritiek}));
    QCOMPARE(o.meldingen.mid(1), QStringList{QLatin1String(tekst::TipesCommunicatie) + QStringLiteral("\r\n\r\n")
                                             + QLatin1String(tekst::Timeout)});
    QCOMPARE(o.v.timeoutteller, 2);

    // The next command starts afresh; a repeat that worked tells nothing.
    o.meldingen.clear();
    QVERIFY(!o.v.leesteken().ok());
    QVERIFY(!o.v.opdrachtKlaar(true, {QStringLiteral("Niet gelezen."), {}, Melding::Icoon::Kritiek}));
    QVERIFY(o.meldingen.isEmpty());

    // A failure no step named: what the command did not do, and why.
    QVERIFY(!o.v.leesteken().ok());
    QVERIFY(o.v.opdrachtKlaar(false, {QStringLiteral("Niet gelezen."), QStringLiteral("Lezen"), Melding::Icoon::Kritiek}));
    QCOMPARE(o.meldingen, QStringList{QStringLiteral("Niet gelezen.\r\n\r\n") + QLatin1String(tekst::Timeout)});

    // Without the mode every failure is shown as it happens.
    o.meldingen.clear();
    o.v.eenMelding = false;
    QVERIFY(!o.v.leesteken().ok());
    o.v.meld(QLatin1String(tekst::TipesCommunicatie));
    QCOMPARE(o.meldingen, (QStringList{QLatin1String(tekst::Timeout), QLatin1String(tekst::TipesCommunicatie)}));
}

QTEST_GUILESS_MAIN(TestLink)
#include "tst_link.moc"
