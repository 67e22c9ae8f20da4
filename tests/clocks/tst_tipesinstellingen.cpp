// The Tipes antenna's settings: the PIN, the race release and the
// transponder cards, each confirmed by the antenna before it counts; and the
// print stream of a Tipes device turned into lines.

#include "clocks/support_clocksim.h"
#include "clocks/tipesinstellingen.h"
#include "clocks/tipesprint.h"

#include <QtTest>

using namespace qor::clocks;
using clocksim::ScriptApparaat;
using clocksim::TipesApparaat;

namespace {
// A link to the device with the port opened once.
struct Opstelling {
    explicit Opstelling(clocksim::Apparaat &a) : test(a.pad()), poort(maakSeriePoort()), v(*poort)
    {
        // This is set before the port opens, so a message from openantenne is collected as well.
        // The callback captures this, so the object has to stay where it was built.
        v.melder = [this](const Melding &m) { meldingen << m.tekst; };
        open = v.openantenne(1);
    }
    clocksim::Testopstelling test;
    // Members are built in the order they stand here and the constructor makes v from *poort, so
    // poort has to stay declared above v.
    std::unique_ptr<Poort> poort;
    Verbinding v;
    QStringList meldingen;
    bool open = false;
};
} // namespace

class TestTipesInstellingen : public QObject {
    Q_OBJECT

private slots:
    void pincodeGeldig_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("geldig");
        QTest::newRow("six digits") << "123456" << true;
        QTest::newRow("five") << "12345" << false;
        QTest::newRow("seven") << "1234567" << false;
        QTest::newRow("letters the antenna cannot take") << "abcdef" << false;
        // Six characters long, so a check on length alone would let this one through.
        QTest::newRow("blank inside") << "123 56" << false;
    }
    void pincodeGeldig()
    {
        QFETCH(QString, pin);
        QFETCH(bool, geldig);
        QCOMPARE(tipesPincodeGeldig(pin), geldig);
    }

    // Blanks around the number are dropped before it is judged: " 0001 " leaves four digits and
    // passes, " 12 " leaves two and fails, and five digits fail as well.
    void wedvluchtnummer()
    {
        QVERIFY(tipesWedvluchtnummerGeldig(" 0001 "));
        QVERIFY(!tipesWedvluchtnummerGeldig(" 12 "));
        QVERIFY(!tipesWedvluchtnummerGeldig("00001"));
    }

    void pincodeEnVrijgevenBevestigd()
    {
        TipesApparaat antenne;
        Opstelling o(antenne);
        QVERIFY(o.open);
        QVERIFY(tipesPincodeZenden(o.v, "654321"));
        // The six digits travel with a closing \x04. The release below does the same, after its
        // leading blank is dropped: " 0001" arrives as "0001\x04".
        QCOMPARE(antenne.payload(tipes::PincodeZenden), QByteArray("654321\x04"));
        QVERIFY(tipesWedvluchtVrijgeven(o.v, " 0001"));
        QCOMPARE(antenne.payload(tipes::WedvluchtVrijgeven), QByteArray("0001\x04"));
        QVERIFY(o.meldingen.isEmpty());
    }

    // No echo, or a full memory half-way: not reported as done.
    void nietBevestigd()
    {
        TipesApparaat uit;
        uit.setZonderEcho(true);
        Opstelling o(uit);
        QVERIFY(!tipesPincodeZenden(o.v, "654321"));
        QVERIFY(o.meldingen.contains(QLatin1String(tekst::TipesCommunicatie)));

        TipesApparaat vol;
        // The count is in payload bytes. The release is five bytes long, four digits and \x04, so
        // the memory fills up after two of them.
        vol.setGeheugenVolNa(2);
        Opstelling o2(vol);
        QVERIFY(!tipesWedvluchtVrijgeven(o2.v, "0001"));
        QVERIFY(o2.meldingen.contains(QLatin1String(tekst::GeheugenVol)));
    }

    // The antenna acknowledges the mode and answers for the first card only:
    // one card is registered, the others are not marked.
    void transponder()
    {
        ScriptApparaat antenne;
        // The device acknowledges after five bytes, the whole mode command, and sends K after the
        // next single byte. Nothing is scripted after that, so cards 2 and 3 stay without an
        // answer.
        antenne.na(5, "\x06").na(1, "K");
        Opstelling o(antenne);
        QList<int> gevraagd, geregistreerd;
        const int n = tipesTransponderRegistreren(
            o.v, [&](int k) { gevraagd << k; return true; }, [&](int k) { geregistreerd << k; });
        QCOMPARE(n, 1);
        QCOMPARE(gevraagd, (QList<int>{1, 2, 3}));
        QCOMPARE(geregistreerd, QList<int>{1});
        QTRY_COMPARE(antenne.ontvangen(), QByteArray("\x1b:\xfa\xcf\xa7@\x1b"));

        ScriptApparaat stil;
        Opstelling o2(stil);
        // -1 means the mode was never acknowledged, which a caller must keep apart from 0 cards.
        // The empty callbacks will do because no card is asked for.
        QCOMPARE(tipesTransponderRegistreren(o2.v, {}, {}), -1);
        QVERIFY(o2.meldingen.contains(QLatin1String(tekst::TipesCommunicatie)));
        // Only the five bytes of the mode command went out: without an acknowledgement there is
        // neither an @ nor a closing \x1b.
        QTRY_COMPARE(stil.ontvangen(), QByteArray("\x1b:\xfa\xcf\xa7"));
    }

    void printstroom()
    {
        // Nine bytes that touch each case: @ counts as xon, a carriage return ends a line even
        // without a line feed, the line feed after it adds no empty line, the tab stays out of the
        // text and \x0c ends the page.
        const QByteArray stroom("@AB\r\nC\t\r\x0c");
        Tipesprintstroom printer;
        QStringList regels;
        int xon = 0, paginas = 0;
        for (char c : stroom) {
            const auto s = printer.teken(c);
            xon += s.xon;
            paginas += s.pagina;
            if (s.regel)
                regels << s.tekst;
            QVERIFY(!s.scherm);
        }
        QCOMPARE(xon, 1);
        QCOMPARE(regels, (QStringList{"AB", "C"}));
        QCOMPARE(paginas, 1);

        Tipesprintstroom scherm(true);
        QStringList getoond;
        for (char c : stroom) {
            const auto s = scherm.teken(c);
            QVERIFY(!s.regel && !s.pagina);
            if (s.scherm)
                getoond << s.tekst;
        }
        // In screen mode each carriage return shows the whole buffer so far, not just the last
        // line. The form feed gives no page here and simply stays in the buffer.
        QCOMPARE(getoond, (QStringList{"AB\r", "AB\r\nC\r"}));
        QCOMPARE(scherm.buffer(), QStringLiteral("AB\r\nC\r\x0c"));
    }
};

QTEST_GUILESS_MAIN(TestTipesInstellingen)
#include "tst_tipesinstellingen.moc"
