// The framed clock protocols: the frame codecs against their byte examples,
// and the dialogues of discovery, identification, the antenna's answer
// frames, the Tauris stream and the control-unit handshake against
// simulated devices.

#include "clocks/frames.h"
#include "clocks/primitives.h"
#include "clocks/support_linktest.h"

#include <QtTest>

using namespace qor::clocks;
using clocksim::Fout;
using clocksim::Linkopstelling;
using clocksim::ScriptApparaat;

namespace {
// Takes int so that bytes above 0x7F can stand in a braced list beside characters without a
// narrowing error; the cast keeps the low eight bits. A 0x00 is kept as data, which a plain string
// literal would end at.
QByteArray b(std::initializer_list<int> bytes)
{
    QByteArray a;
    for (int x : bytes)
        a += char(x);
    return a;
}
// Spells an expected frame without working out its check by hand. The same checksom8 may serve the
// codec under test, so rows with a literal check byte, such as 0xC8 in "tunnel EOT", are the ones
// that pin the sum itself.
QByteArray metCheck(const QByteArray &a)
{
    return a + checksom8(a);
}
} // namespace

// QTest runs each private slot as a test, and codecs_data feeds codecs through its name. Several
// slots share their name with the function they test, which hides it inside the class; hence the
// qor::clocks:: in front of those calls.
class TestFrames : public QObject {
    Q_OBJECT

private slots:
    void codecs_data();
    void codecs();
    void frameLezen();

    void zoekapparaat();
    void zoekapparaatStil();
    void zoekklok();
    void zoekklokVerkeerdeCheck();
    void leesframes();
    void antwoordframe();
    void taurisStilteEindigtAntwoord();
    void taurisZonderAntwoord();
    void bedienapparaat();
};

void TestFrames::codecs_data()
{
    // The check of the first row is 0x81 + 0x58 = 0xD9. Its top bit is set already, so it goes out
    // unchanged, and the high byte 0x00 goes out as 0x80.
    QTest::addColumn<QByteArray>("gebouwd");
    QTest::addColumn<QByteArray>("verwacht");
    QTest::newRow("unives X") << commando("X") << b({0x02, 0x81, 0x58, 0xD9, 0x80, 0x03});
    // 0x81 + 0x9E = 0x011F: the low byte 0x1F goes out as 0x9F, the high 0x01 as 0x81.
    QTest::newRow("unives low check raised") << commando(b({0x9E})) << b({0x02, 0x81, 0x9E, 0x9F, 0x81, 0x03});
    // A command of 200 bytes gives an empty array, not a shortened frame.
    QTest::newRow("unives too long") << commando(QByteArray(200, char(0xFF))) << QByteArray();
    QTest::newRow("unikon hello") << unikonAntenneHello() << metCheck(b({'l', '!', 0x80, 0x02, 0x81, 0x06}));
    QTest::newRow("benzing hello") << benzingAntenneHello() << metCheck(b({'l', 'U', 0x80, 0x02, 0x81, 0x11}));
    QTest::newRow("atis clock hello") << atisKlokHello('U') << metCheck(b({'l', 'U', 'D', 0x02, 0x00, 0x00}));
    QTest::newRow("tunnel EOT") << tunnelframe('l', 'U', 0x04) << b({'l', 'U', 0x80, 0x02, 0x81, 0x04, 0xC8});
    // The sum is 65 + 68 + 71 + 97 = 301; less 256 that leaves 45, the one byte sent as check.
    QTest::newRow("bricon status") << briconCommando('a') << QByteArray("ADGa") + char('A' + 'D' + 'G' + 'a' - 256);
    QTest::newRow("bricon with data") << briconCommando('r', "12") << metCheck("ADGr12");
    // 'S' is the exception among the bricon commands here: it goes out with no check byte.
    QTest::newRow("bricon S bare") << briconCommando('S') << QByteArray("ADGS");
    // The race goes out as the raw byte 7, not as the digit '7'; without a race, as in the next
    // row, no byte follows the command.
    QTest::newRow("tauris race 7") << taurisCommando('5', 7) << b({'>', '5', 7});
    QTest::newRow("tauris bare") << taurisCommando('V') << QByteArray(">V");
}

void TestFrames::codecs()
{
    QFETCH(QByteArray, gebouwd);
    QFETCH(QByteArray, verwacht);
    // Compared as spaced hex, so that a difference in a control byte can be read in the failure
    // text.
    QCOMPARE(gebouwd.toHex(' '), verwacht.toHex(' '));
}

void TestFrames::frameLezen()
{
    const QByteArray f = Adresframe{'l', '!', 'D', b({0x00, 'A', 'B'})}.bytes();
    const auto p = leesAdresframe(f + "rest");
    QVERIFY(p);
    // The length must count the frame alone and not the "rest" behind it, so that a reader can cut
    // one frame off its buffer and keep what follows.
    QCOMPARE(p->lengte, f.size());
    QVERIFY(p->checkGoed);
    QCOMPARE(p->frame.data, b({0x00, 'A', 'B'}));
    QVERIFY(!leesAdresframe(f.left(f.size() - 1)));   // incomplete
    QByteArray kapot = f;
    // Index 5 is the 'A': three head bytes, one length byte and the 0x00 come before it. Changing
    // it leaves the length whole but the sum wrong, so a frame does come back, with checkGoed
    // false, unlike the incomplete one above.
    kapot[5] = 'C';
    QVERIFY(!leesAdresframe(kapot)->checkGoed);
}

void TestFrames::zoekapparaat()
{
    ScriptApparaat antenne;
    // The setting passed below is Unikon, yet the device announces itself with the Benzing hello.
    // The search must accept it and take the address 'U' from that hello, not the '!' of the
    // Unikon one; both frames are then built with 'U'.
    antenne.hello(benzingAntenneHello());
    Linkopstelling o(antenne);
    const Apparaatzoek z = qor::clocks::zoekapparaat(o.v, 1, QLatin1String(instelling::Unikon));
    QCOMPARE(z.uitkomst, Uitkomst::Ok);
    QCOMPARE(z.adres, 'U');
    QCOMPARE(z.frame1, tunnelframe('3', 'U', 0x06));
    QCOMPARE(z.frame2, tunnelframe('l', 'U', 0x04));
    // After a successful search the port stays open, while a search that times out closes it.
    QVERIFY(o.v.poort().isOpen());
}

void TestFrames::zoekapparaatStil()
{
    ScriptApparaat stil;
    Linkopstelling o(stil);
    const Apparaatzoek z = qor::clocks::zoekapparaat(o.v, 1, QLatin1String(instelling::Unikon));
    QCOMPARE(z.uitkomst, Uitkomst::Timeout);
    QCOMPARE(o.meldingen, QStringList{QLatin1String(tekst::Timeout)});
    QCOMPARE(o.v.timeoutteller, 0);   // the own loops do not count
    QVERIFY(!o.v.poort().isOpen());
}

void TestFrames::zoekklok()
{
    ScriptApparaat klok;
    const QByteArray verzoek = metCheck(b({'3', '!', 'D', 0x02, 0x00, '^'}));
    // The clock sends its hello unasked and answers once the 7 bytes of the request are in. Its
    // '!' address must return in both frames the program sends, and the model "M3" is cut out of
    // "TOP-M3 V2.1".
    klok.hello(atisKlokHello('!')).na(verzoek.size(), Adresframe{'l', '!', '^', "\x01TOP-M3 V2.1"}.bytes());
    Linkopstelling o(klok, instelling::Atis);
    const Klokidentificatie k = qor::clocks::zoekklok(o.v, 1, 0);
    QCOMPARE(k.uitkomst, Uitkomst::Ok);
    QCOMPARE(k.type, -99);
    QCOMPARE(k.model, QStringLiteral("M3"));
    // The closing frame needs no answer, so it may still be under way when zoekklok returns; the
    // comparison is therefore retried.
    QTRY_COMPARE(klok.ontvangen(), verzoek + metCheck(b({'3', '!', '^', 0x02, 0x00, 0x00})));
    QVERIFY(!o.v.poort().isOpen());
}

void TestFrames::zoekklokVerkeerdeCheck()
{
    ScriptApparaat klok;
    klok.hello(atisKlokHello('U')).na(7, Adresframe{'l', 'U', '^', "\x01M1"}.bytes());
    // The dialogue is otherwise a good one, so the damaged check alone must lead to Fout, with one
    // message and neither type nor model filled in.
    klok.setFout(Fout::VerkeerdeCheck);
    Linkopstelling o(klok, instelling::Atis);
    const Klokidentificatie k = qor::clocks::zoekklok(o.v, 1, 0);
    QCOMPARE(k.uitkomst, Uitkomst::Fout);
    QCOMPARE(k.type, 0);
    QVERIFY(k.model.isEmpty());
    QCOMPARE(o.meldingen, QStringList{QLatin1String(tekst::Controlefout)});
}

void TestFrames::leesframes()
{
    ScriptApparaat antenne;
    const QByteArray ack = metCheck(b({'3', 'U', 'b', 0x01, 0x00}));
    // The port is open before the antenna speaks unasked: opening it empties
    // what arrived before.
    Linkopstelling o(antenne);
    // Each next frame waits for the 6 bytes of an acknowledgement, so a reader that skips one gets
    // no further.
    antenne.na(0, Adresframe{'l', 'U', 'D', b({0x00, 'A', 'B'})}.bytes())
        .na(ack.size(), Adresframe{'l', 'U', 'D', b({0x00, 'C', 'D'})}.bytes())
        .na(ack.size(), tunnelframe('l', 'U', 0x04));
    const Lezing l = qor::clocks::leesframes(o.v, 35);
    QVERIFY(l.ok());
    // The leading 0x00 of each data frame is dropped, and of the closing frame only the 0x04
    // stays. That frame is acknowledged too, which makes three.
    QCOMPARE(l.tekst, QByteArray("ABCD\x04"));
    QTRY_COMPARE(antenne.ontvangen(), ack + ack + ack);
}

void TestFrames::antwoordframe()
{
    ScriptApparaat antenne;
    Linkopstelling o(antenne);
    QCOMPARE(qor::clocks::antwoordframe(o.v, char(0xB0), 0), Uitkomst::Ok);
    // That nothing was sent cannot be polled for; the wait gives a wrongly sent byte time to
    // arrive.
    QTest::qWait(30);
    QVERIFY(antenne.ontvangen().isEmpty());

    ScriptApparaat peilend;
    Linkopstelling p(peilend);
    peilend.na(0, metCheck(b({'l', 'U', 'P', 0x02, 0x00, 0x07})));
    QCOMPARE(qor::clocks::antwoordframe(p.v, char(0xB0), -99), Uitkomst::Ok);
    // The answer repeats address, 'P', 0x00 and 0x07 from the poll and adds 0xB0, so the length
    // byte grows from 2 to 3.
    QTRY_COMPARE(peilend.ontvangen(), metCheck(b({'3', 'U', 'P', 0x03, 0x00, 0x07, 0xB0})));
}

void TestFrames::taurisStilteEindigtAntwoord()
{
    ScriptApparaat klok;
    QByteArray data;
    // The values run 0, 7, 14 and wrap past 255: i = 37 gives 259, stored as 3. Zero and high
    // bytes must come through unchanged, for the stream carries no length or end mark.
    for (int i = 0; i < 55; ++i)
        data += char(i * 7);
    klok.na(3, ">" + data);
    Linkopstelling o(klok, instelling::Tauris);
    const Lezing l = taurisLezen(o.v, taurisCommando('5', 3));
    QVERIFY(l.ok());
    QCOMPARE(l.tekst, data);
    QVERIFY(o.meldingen.isEmpty());
    // No retry is needed here: the clock answered only after all three bytes had come in.
    QCOMPARE(klok.ontvangen(), b({'>', '5', 3}));
}

void TestFrames::taurisZonderAntwoord()
{
    ScriptApparaat klok;
    // An answer that lacks the leading ">" is an error, to be told apart from the silence below,
    // which is a time-out with a message.
    klok.na(2, "X");   // no ">"
    Linkopstelling o(klok, instelling::Tauris);
    QCOMPARE(taurisLezen(o.v, taurisCommando('V')).uitkomst, Uitkomst::Fout);

    ScriptApparaat stil;
    Linkopstelling s(stil, instelling::Tauris);
    QCOMPARE(taurisLezen(s.v, taurisCommando('V')).uitkomst, Uitkomst::Timeout);
    QCOMPARE(s.meldingen, QStringList{QLatin1String(tekst::Timeout)});
}

void TestFrames::bedienapparaat()
{
    ScriptApparaat unit;
    // The unit opens with 0x8D and sends 0x8C after the 6 bytes of the first reply; each reply
    // starts with the byte it answers and ends with 0x84.
    unit.hello(b({0x8D})).na(6, b({0x8C}));
    Linkopstelling o(unit);
    QCOMPARE(bedienapparaatverbinden(o.v), Uitkomst::Ok);
    // The literals are split because a hex escape runs on over hex digits: "\x8D1100" would be
    // read as one character.
    QTRY_COMPARE(unit.ontvangen(), QByteArray("\x8D" "1100\x84" "\x8C" "00K\x84"));

    ScriptApparaat stil;
    Linkopstelling s(stil);
    QCOMPARE(bedienapparaatverbinden(s.v), Uitkomst::Timeout);
    // The test's own clock must have passed 45000 ms before the connection is given up.
    QVERIFY(s.test.klok().ms() > 45000);
    QCOMPARE(s.meldingen, QStringList{QLatin1String(tekst::Bedienapparaat)});
}

QTEST_GUILESS_MAIN(TestFrames)
#include "tst_frames.moc"
