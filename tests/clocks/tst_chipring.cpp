// The chip-ring block with its CRC-8, and the antenna's read, write and
// chip-code exchanges against a simulated Tipes antenna.

#include "clocks/chipring.h"
#include "clocks/support_linktest.h"

#include <QtTest>

using namespace qor::clocks;
using clocksim::Fout;
using clocksim::Linkopstelling;
using clocksim::TipesApparaat;

namespace {
// Eight bytes in hexadecimal. The first ten bits, 0000011111, are the country 31; the next 34 hold
// the number, 9D1257 in hexadecimal being 10293847. The last byte, 9C, is the check.
const QByteArray blok31 = "07C009D12570009C";   // country 31, number 10293847
}

class TestChipring : public QObject {
    Q_OBJECT

private slots:
    void blokEnCrc();
    void chipcodeopmaak_data();
    void chipcodeopmaak();

    void lezen_data();
    void lezen();
    void tweedePogingRedtHetLezen();
    void schrijven();
    void schrijvenGeweigerd();
    void schrijvenNietTeControleren();
    void wachtenOpRingHeeftAnnuleren();
    void antenneZonderEchoIsTimeout();
};

void TestChipring::blokEnCrc()
{
    const auto b = chipblok(31, 10293847);
    QVERIFY(b);
    QCOMPARE(chipblokHex(*b), QString::fromLatin1(blok31));
    // The check is worked out with its own byte at zero and stored inverted: 63 here, and its
    // inverse 9C in the block. Turning that byte back must bring the CRC over all eight bytes to
    // zero.
    Chipblok zonderCheck = *b;
    zonderCheck[7] = 0;
    QCOMPARE(crc8chip(zonderCheck), quint8(0x63));
    Chipblok teruggedraaid = *b;
    teruggedraaid[7] = quint8(~teruggedraaid[7]);
    QCOMPARE(crc8chip(teruggedraaid), quint8(0));   // a sound block leaves no remainder
    // Three digits for the country and ten for the number, both with leading zeros.
    QCOMPARE(chipblokTekst(*b), QStringLiteral("0310010293847"));
    // The first values that no longer fit: the country has ten bits, so 1023 is the highest, and
    // the number has 34.
    QVERIFY(!chipblok(1024, 1));
    QVERIFY(!chipblok(31, qint64(1) << 34));
}

// Country 031 drops out together with the leading zeros of the number, and two spaces follow.
// Country 049 is split as 987/65 43.210; another country stays in front, set apart by a space.
void TestChipring::chipcodeopmaak_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("opmaak");
    QTest::newRow("dutch member") << "0310010293847" << "10293847  ";
    QTest::newRow("049") << "0499876543210" << "987/65 43.210";
    QTest::newRow("other country") << "0320010293847" << "032 0010293847";
    QTest::newRow("empty") << "" << "";
}

void TestChipring::chipcodeopmaak()
{
    QFETCH(QString, code);
    QFETCH(QString, opmaak);
    // The full name is needed, because inside the class the test of the same name hides the
    // function.
    QCOMPARE(qor::clocks::chipcodeopmaak(code), opmaak);
}

// An empty ring and a wrong check byte still hand back the raw sixteen characters. A protected
// ring or an unreadable block gives no code at all.
void TestChipring::lezen_data()
{
    QTest::addColumn<QByteArray>("blok");
    QTest::addColumn<bool>("beschermd");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    QTest::newRow("written") << blok31 << false << int(Chipstatus::Gelezen) << "0310010293847";
    QTest::newRow("empty ring, check not tested") << QByteArray(16, '0') << false << int(Chipstatus::Leeg)
                                                  << "0000000000000000";
    QTest::newRow("wrong check byte") << QByteArray("07C009D12570009D") << false << int(Chipstatus::CrcFout)
                                      << "07C009D12570009D";
    QTest::newRow("protected") << blok31 << true << int(Chipstatus::Beschermd) << "";
    QTest::newRow("not hexadecimal") << QByteArray("07C009D12570009Z") << false << int(Chipstatus::Onvolledig)
                                     << "";
}

void TestChipring::lezen()
{
    QFETCH(QByteArray, blok);
    QFETCH(bool, beschermd);
    QFETCH(int, status);
    QFETCH(QString, code);
    TipesApparaat antenne;
    antenne.setRing("0A1B2C3D", blok, beschermd);
    Linkopstelling o(antenne);
    const Chipringlezing r = leeschipring(o.v);
    QCOMPARE(int(r.status), status);
    QCOMPARE(r.code, code);
    QVERIFY(o.meldingen.isEmpty());   // the caller shows the status
    QCOMPARE(o.v.timeoutsec, 3);
}

void TestChipring::tweedePogingRedtHetLezen()
{
    TipesApparaat antenne;
    antenne.setRing("0A1B2C3D", blok31);
    // The silence hits the first attempt alone. The second succeeds, and the failed one must not
    // stay behind in timeoutteller.
    antenne.setFout(Fout::Stil);
    Linkopstelling o(antenne);
    const Chipringlezing r = leeschipring(o.v);
    QCOMPARE(r.status, Chipstatus::Gelezen);
    QCOMPARE(o.v.timeoutteller, 0);

    TipesApparaat kapot;
    kapot.setRing("0A1B2C3D", blok31);
    // Both attempts lose a byte, so no retry is left and the read ends as incomplete, which is a
    // different status from no answer.
    kapot.setFout(Fout::ByteKwijt, 0);
    kapot.setFout(Fout::ByteKwijt, 1);
    Linkopstelling k(kapot);
    QCOMPARE(leeschipring(k.v).status, Chipstatus::Onvolledig);

    TipesApparaat leeg;   // no ring: no answer in either attempt
    Linkopstelling l(leeg);
    QCOMPARE(leeschipring(l.v).status, Chipstatus::GeenAntwoord);
}

void TestChipring::schrijven()
{
    TipesApparaat antenne;
    antenne.setRing("0A1B2C3D", QByteArray(16, '0'));
    Linkopstelling o(antenne);
    QVERIFY(schrijfchipring(o.v, 31, 10293847));
    QCOMPARE(antenne.blok(), blok31);
    // The literal is split after \x98, since the 1 would otherwise be read as part of the
    // hexadecimal escape. Just the start is compared, because the write is followed by a read to
    // check it.
    QVERIFY(antenne.ontvangen().startsWith(QByteArray("\x98" "1") + blok31 + "\x04"));
    QVERIFY(o.meldingen.isEmpty());
}

void TestChipring::schrijvenGeweigerd()
{
    TipesApparaat antenne;
    antenne.setRing("0A1B2C3D", QByteArray(16, '0'));
    antenne.setSchrijfstatus('1');   // asks again, three times over
    Linkopstelling o(antenne);
    QVERIFY(!schrijfchipring(o.v, 31, 10293847));
    QCOMPARE(o.meldingen, QStringList{QStringLiteral("Fout tijdens het beschrijven van de chipring!")});
    // Counted by the command byte: three attempts on the line, but one message for the user.
    QCOMPARE(antenne.ontvangen().count(char(tipes::ChipringSchrijven)), 3);
}

void TestChipring::schrijvenNietTeControleren()
{
    // The antenna takes the write but the ring reads back protected: the
    // write is reported as failed, never as done.
    TipesApparaat antenne;
    antenne.setRing("0A1B2C3D", QByteArray(16, '0'), true);
    Linkopstelling o(antenne);
    QVERIFY(!schrijfchipring(o.v, 31, 10293847));
    QCOMPARE(o.meldingen,
             QStringList{QStringLiteral("De weggeschreven informatie kan door een fout niet worden getest!")});
}

void TestChipring::wachtenOpRingHeeftAnnuleren()
{
    TipesApparaat antenne;   // echoes, but no ring on it
    Linkopstelling o(antenne);
    o.v.timeoutsec = 10;
    int peilingen = 0;
    // Gives up at the 13th poll. Cancelling is the user's own choice, so it neither raises a
    // message nor counts as a timeout.
    o.v.afbreken = [&] { return ++peilingen > 12; };
    const Lezing l = wachtOpChipcode(o.v);
    QCOMPARE(l.uitkomst, Uitkomst::Afgebroken);
    QCOMPARE(o.v.timeoutteller, 0);
    QVERIFY(o.meldingen.isEmpty());

    TipesApparaat metRing;
    metRing.setRing("0A1B2C3D", blok31);
    Linkopstelling r(metRing);
    const Lezing code = wachtOpChipcode(r.v);
    QVERIFY(code.ok());
    // The chip comes back as eight hexadecimal characters, not as four bytes.
    QCOMPARE(code.tekst, QByteArray("0A1B2C3D"));
}

void TestChipring::antenneZonderEchoIsTimeout()
{
    TipesApparaat antenne;
    // An antenna that echoes without a ring keeps the wait going; one that doesn't even echo ends
    // it with a timeout and a message.
    antenne.setZonderEcho(true);
    Linkopstelling o(antenne);
    QCOMPARE(wachtOpChipcode(o.v).uitkomst, Uitkomst::Timeout);
    QCOMPARE(o.meldingen, QStringList{QLatin1String(tekst::Timeout)});
}

QTEST_GUILESS_MAIN(TestChipring)
#include "tst_chipring.moc"
