// The Tauris read-out and coupling against a simulated clock: the race data
// taken apart, the dialogue ">V" / ">5" ending in the clock's silence, the
// basketing and arrival readers on a race in hand, the member's two clocks,
// and the coupling table read, stored, sent and printed.

#include "clocks/coupling.h"
#include "clocks/support_nachtfactor.h"
#include "clocks/support_tauris.h"
#include "clocks/tauris.h"
#include "clocks/tauriskoppeling.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "hokringsupport.h"
#include "clocks/support_uitlezing.h"
#include "testsupport.h"

#include <QtTest>

using namespace qor;
using namespace qor::clocks;
using clocksim::TaurisKlok;
using clocksim::TaurisTestduif;
using clocksim::TaurisTestpoule;

namespace {

// The builder gets club 1234 and member 42 as separate numbers; the decoder joins them to
// 12340042, with the member part padded to four digits.
const QString Jansen = QStringLiteral("12340042");
// The set time falls before the 18:30 basketing of testduif, on the same day. Tests that need
// another clock or another order pass their own set time to race().
const QDateTime Zet(QDate(2024, 5, 17), QTime(6, 30));
const QDateTime Mklok(QDate(2024, 5, 18), QTime(20, 30));
// Five seconds ahead of Mklok, so the arrival reader must show a deviation of 5. Equal times would
// let a missing deviation pass unnoticed.
const QDateTime Lklok(QDate(2024, 5, 18), QTime(20, 30, 5));

// Filled by the melder that verbinding() installs, and emptied in init(), so a test sees just the
// messages of its own dialogue.
QList<Melding> g_meldingen;

// Builds one pigeon as the clock would hold it: the ring record cut to its first 7 bytes, because
// chip and closing byte follow the ring in the 12-byte coupling record. Without geconstateerd the
// arrival keeps its default, which the readers take as not clocked. The times carry day and month
// but no year; the decoder is given 2024 for that.
TaurisTestduif testduif(const QString &ring, bool geconstateerd, int volgnr)
{
    TaurisTestduif d;
    d.ring = taurisringBytes("V", "24", "NL", ring, {}, true)->left(7);
    d.inkorf = clocksim::taurisTijd(17, 5, 18, 30, 0);
    if (geconstateerd)
        d.aankomst = clocksim::taurisTijd(18, 5, 14, 12, 30, true);
    d.volgnummer = volgnr;
    return d;
}

// Whole race data of member Jansen with fixed stop times, so a test varies only the race number,
// the pigeons, the pool lists and the set time. Lklok goes in before Mklok.
QByteArray race(int vluchtnr, const QList<TaurisTestduif> &duiven, const QList<TaurisTestpoule> &poules = {},
                const QDateTime &zet = Zet)
{
    return clocksim::taurisRace(1234, 42, "JANSEN", vluchtnr, zet, Lklok, Mklok, duiven, poules, 1);
}

// For data that must decode. No asked race or release is passed, so the checks against a release
// stay out of play. The assertion is gone in a build without asserts, so data that may be refused
// should go through taurisRaceData itself.
TaurisRaceData lees(const QByteArray &data)
{
    const auto d = taurisRaceData(data, 2024);
    Q_ASSERT(d);
    return *d;
}

// The connection is made on the caller's port, so the port has to outlive it. Messages land in
// g_meldingen instead of on a screen, where the tests can compare them.
Verbinding verbinding(Poort &p)
{
    Verbinding v(p);
    v.melder = [](const Melding &m) { g_meldingen << m; };
    return v;
}

} // namespace

// Each test runs against its own program folder and freshly reset shared stores, tables and clock.
// The readers write into those shared stores, and the tests look the results up there by key
// instead of trusting the returned counts alone.
class TestTauris : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;

    // The member, clock and pigeon stores the readers write to. They are the shared ones, so what
    // a reader stores can be read back through shared() afterwards.
    static Taurisopslag opslag()
    {
        SharedObjects &s = shared();
        return {s.lid, s.klok, s.duif};
    }

private slots:
    // Qt Test calls this before every test function, and for a data-driven test before every row,
    // so no row sees the records of the row before it.
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        g_meldingen.clear();
        // Today is fixed at the morning after the race, 19 May 2024, so no outcome depends on the
        // day the test is run.
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 19), QTime(9, 0))));
        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::inkorftabellen();
    }
    // Runs after a failed test as well. The folder goes last, when the shared objects and tables
    // that worked with it have been reset.
    void cleanup()
    {
        Clock::setInstance(nullptr);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        m_folder.reset();
    }

    // Decodes one race and compares the fields one by one. Some header bytes are overwritten by
    // hand first, so the decoder is held to byte positions and not just to what the simulator
    // happens to write.
    void raceData()
    {
        QByteArray data = race(3, {testduif("5032176", true, 7)});
        // Degrees, minutes, seconds and hundredths, a byte each: 51, 30, 12, 34 must come out as
        // the text +513012.34.
        data[24] = char(51);   // north 51, 30, 12, 34
        data[25] = char(30);
        data[26] = char(12);
        data[27] = char(34);
        // 133 - 128 = 5: the top bit is no part of the day. Month and time still come from Zet,
        // hence 5 May 6:30 below.
        data[33] = char(0x85);   // set day 133: day 5
        const TaurisRaceData d = lees(data);
        QCOMPARE(d.lidnr, Jansen);
        QCOMPARE(d.naam.trimmed(), "JANSEN");
        QCOMPARE(d.noord, "+513012.34");
        QCOMPARE(d.zetslag, QDateTime(QDate(2024, 5, 5), QTime(6, 30)));
        QCOMPARE(d.vluchtnr, 3);
        QCOMPARE(d.duiven.size(), 1);
        QCOMPARE(d.duiven[0].ring.ringnummer, "5032176");
        QCOMPARE(d.duiven[0].volgnummer, 7);
        QCOMPARE(d.crc, 42);

        // Four bytes hold the moment and its flags together. The word has no year, so moment()
        // must be told one.
        const TaurisTijdwoord w = taurisTijdwoord(QByteArray::fromHex("250E5E40"));
        QVERIFY(!w.vlagA && w.vlagB && w.geconstateerd());
        QCOMPARE(w.moment(2024), QDateTime(QDate(2024, 5, 5), QTime(14, 30, 0)));
        // High byte first: 1 * 256 + 4 = 260.
        QCOMPARE(taurisBeperkt16(1, 4), 260);
        QCOMPARE(taurisBeperkt16(3, 4), 4);   // a high byte above 2 counts as 0
    }

    // The race data carry no check byte: data out of form are refused whole,
    // with the record that broke named, and never shift into invented
    // pigeons.
    void raceDataVorm_data()
    {
        // Every row starts from data that are good or differ in one respect, so the record named
        // in the refusal can only come from that one change. The second column is the start of the
        // reason, not its whole text.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("record");
        TaurisTestpoule poule{3, 4, 0, 1, {4, 2}};
        const QByteArray goed = race(3, {testduif("5032176", true, 1), testduif("5032177", true, 2)}, {poule, poule});
        // The header takes 70 bytes and each pigeon 24, so pigeon 2 starts at byte 94.
        const int duif2 = 70 + 24;
        QByteArray kwijt = goed;
        // Everything behind the gap moves up one byte. Pigeon 1 is still whole, so the refusal has
        // to name pigeon 2.
        kwijt.remove(duif2 + 3, 1);   // a byte lost inside pigeon 2's ring
        QTest::newRow("byte kwijt in een duif") << kwijt << "duif 2";
        QByteArray erbij = goed;
        erbij.insert(duif2 + 12, '\x05');   // a byte gained before pigeon 2's basketing time
        QTest::newRow("byte erbij in een duif") << erbij << "duif 2";
        QByteArray poulekwijt = goed;
        // Behind the header and the two pigeons, 118 bytes in all, this removes a byte at offset
        // 129, among the pool lists. Both pigeons stay whole, so the fault must be laid on the
        // lists.
        poulekwijt.remove(70 + 2 * 24 + 1 + 10, 1);
        QTest::newRow("byte kwijt in een poulelijst") << poulekwijt << "de poulelijsten";
        // The header still counts two pigeons, but only 10 bytes of the second are left. The
        // shortage is found on the total, so the reason names the pigeons as a group and not
        // pigeon 2.
        QTest::newRow("korter dan de telling") << goed.left(70 + 24 + 10) << "de duiven";
        QTest::newRow("geen kop") << goed.left(40) << "de kop";
        TaurisTestduif lang = testduif("5032176", true, 1);
        lang.ring = QByteArray::fromHex("2900FF3FFF8000");   // a ring number of nine digits
        QTest::newRow("ringnummer te lang") << race(3, {lang}) << "duif 1";
        TaurisTestduif laat = testduif("5032176", false, 1);
        laat.inkorf = clocksim::taurisTijd(19, 12, 3, 0, 0);   // after the stop
        QTest::newRow("ingekorfd na het afslaan") << race(3, {laat}) << "duif 1";
        // 31 February fits in the bits of a time word but is no date.
        TaurisTestduif geenDag = testduif("5032176", false, 1);
        geenDag.aankomst = clocksim::taurisTijd(31, 2, 14, 0, 0, true);
        QTest::newRow("aankomst zonder datum") << race(3, {geenDag}) << "duif 1";
    }
    // Each row must be refused with a reason that opens with the broken record; on failure the
    // full reason is printed.
    void raceDataVorm()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, record);
        // As the window reads it: race 3 asked for, released the next morning.
        const auto d = taurisRaceData(data, 2024, {3, QDateTime(QDate(2024, 5, 18), QTime(7, 30))});
        QVERIFY(!d);
        QVERIFY2(d.reden().startsWith(record), qPrintable(d.reden()));
    }

    // Whether a clock is set before or after basketing is the club's choice:
    // clean answers of both kinds read whole. A basketing time the calendar
    // rules out for the race asked for is refused.
    void inkorftijd_data()
    {
        // The pigeon's arrival is 18 May 14:12:30 in every row and the release 18 May 7:30. Only
        // the set time, the basketing time and the race asked for change.
        QTest::addColumn<QDateTime>("zet");
        QTest::addColumn<QByteArray>("inkorf");
        QTest::addColumn<int>("gevraagd");   // the race number asked for
        QTest::addColumn<QString>("reden");  // empty: read whole
        // Later than the 19:05 basketing in the first row, while Zet is earlier than it. Both must
        // be read, so the set time may not serve as a lower limit for basketing.
        const QDateTime zetNa(QDate(2024, 5, 17), QTime(20, 15));
        QTest::newRow("gezet na het inkorven") << zetNa << clocksim::taurisTijd(17, 5, 19, 5, 0) << 3 << QString();
        QTest::newRow("gezet voor het inkorven") << Zet << clocksim::taurisTijd(17, 5, 19, 5, 0) << 3 << QString();
        QTest::newRow("ingekorfd na de lossing")
            << Zet << clocksim::taurisTijd(18, 5, 8, 0, 0) << 3 << "duif 1: ingekorfd na de lossing";
        // Race 0 means none was asked for, so no release is passed on. Basketing at 14:30 is also
        // after the release, which would otherwise be the reason given; here only the arrival at
        // 14:12:30 can refuse it.
        QTest::newRow("ingekorfd na de aankomst")
            << Zet << clocksim::taurisTijd(18, 5, 14, 30, 0) << 0 << "duif 1: ingekorfd na de aankomst";
        // 2 April lies 46 days before the release of 18 May, well past the limit of 10.
        QTest::newRow("weken voor de lossing")
            << Zet << clocksim::taurisTijd(2, 4, 19, 5, 0) << 3 << "duif 1: ingekorfd meer dan 10 dagen voor de lossing";
        // Data of another race than the one asked for are not held against
        // this race's release (the reader refuses them on their number).
        QTest::newRow("andere wedvlucht") << Zet << clocksim::taurisTijd(2, 4, 19, 5, 0) << 2 << QString();
    }
    // The whole reason is compared, not just its start. For the good rows it must be empty, and
    // only then is the result opened to count the pigeon.
    void inkorftijd()
    {
        QFETCH(QDateTime, zet);
        QFETCH(QByteArray, inkorf);
        QFETCH(int, gevraagd);
        QFETCH(QString, reden);
        TaurisTestduif d = testduif("5032176", true, 1);
        d.inkorf = inkorf;
        const QDateTime los(QDate(2024, 5, 18), QTime(7, 30));
        // The data are always of race 3; what changes is the race asked for. An invalid QDateTime
        // stands for no known release.
        const auto data = taurisRaceData(race(3, {d}, {}, zet), 2024, {gevraagd, gevraagd ? los : QDateTime()});
        QCOMPARE(data.reden(), reden);
        if (reden.isEmpty())
            QCOMPARE(data->duiven.size(), 1);
    }

    // One pigeon record through its checked decoder: short, long, garbled.
    void duifrecord_data()
    {
        // The good record is cut out of real race data, right after the 70-byte header, so it has
        // the form the race decoder meets. The bad rows each change that same record.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("goed");
        const QByteArray goed = race(3, {testduif("5032176", true, 1)}).mid(70, 24);
        QTest::newRow("goed") << goed << true;
        QTest::newRow("kort") << goed.left(23) << false;
        // One byte too many is refused too: the length must be exactly 24, not at least 24.
        QTest::newRow("lang") << goed + '\0' << false;
        QByteArray rommel = goed;
        // The basketing time starts at byte 12 of the record and byte 13 holds its hour. An hour
        // field of five bits can carry 31, which no clock time allows.
        rommel[13] = char(0x3F);   // hour 31
        QTest::newRow("rommel") << rommel << false;
    }
    // The outcome is tested first and the ring only when there is one, since reading an empty
    // result is not allowed.
    void duifrecord()
    {
        QFETCH(QByteArray, record);
        const auto d = taurisDuifrecord(record, 2024, Zet, Mklok);
        QTEST(bool(d), "goed");
        if (d)
            QCOMPARE(d->ring.ringnummer, "5032176");
    }

    void bin2getal_data()
    {
        // The text is read as eight bits from the left, the first one worth 128. A text that is
        // too short is filled up on the right: 11 gives 128 + 64 = 192, not 3. A character other
        // than a digit leaves its bit at 0.
        QTest::addColumn<QString>("bin");
        QTest::addColumn<int>("waarde");
        QTest::newRow("129") << "10000001" << 129;
        QTest::newRow("letter is 0") << "1x000000" << 128;
        QTest::newRow("kort") << "11" << 192;
    }
    void bin2getal()
    {
        QFETCH(QString, bin);
        QFETCH(int, waarde);
        QCOMPARE(clocks::bin2getal(bin), waarde);
    }

    // The good dialogue from end to end. The clock must have received the system request and then
    // the race request, with the race number as one raw byte behind it. The race data come back
    // byte for byte, undecoded, and the port is closed again afterwards.
    void uitlezen()
    {
        TaurisKlok klok;
        klok.systeem = clocksim::taurisSysteem("SN4711");
        klok.races[3] = race(3, {testduif("5032176", true, 1)});
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        const TaurisUitlezing u = taurisUitlezen(v, 1, 3);
        QCOMPARE(u.uitkomst, Uitkomst::Ok);
        QCOMPARE(u.serienummer, "SN4711");
        QCOMPARE(u.race, klok.races[3]);
        QCOMPARE(klok.ontvangen(), QByteArray(">V>5\x03"));
        QVERIFY(g_meldingen.isEmpty());
        QVERIFY(!poort->isOpen());
    }

    void uitlezenFouten_data()
    {
        // The last column is what the clock may have received by the time the read-out gives up. A
        // silent clock gets the system request and nothing more; a race number that cannot be sent
        // is refused before a single byte goes out.
        QTest::addColumn<int>("vluchtnr");
        QTest::addColumn<bool>("stil");
        QTest::addColumn<QString>("melding");
        QTest::addColumn<QByteArray>("gezonden");
        QTest::newRow("stille klok") << 3 << true << "fout bij het inlezen van de Systeemgegevens!" << QByteArray(">V");
        QTest::newRow("nummer 0") << 0 << false << "Wedvluchtnummer 0 kan niet" << QByteArray();
        // The number travels as one byte, which cannot hold 300.
        QTest::newRow("nummer 300") << 300 << false << "Wedvluchtnummer 300 kan niet" << QByteArray();
    }
    // A failed read-out must return no race data, not even a part, and must tell the user why.
    // Only the last message is compared, so earlier ones may precede it.
    void uitlezenFouten()
    {
        QFETCH(int, vluchtnr);
        QFETCH(bool, stil);
        QFETCH(QString, melding);
        QFETCH(QByteArray, gezonden);
        TaurisKlok klok;
        klok.stil = stil;
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        const TaurisUitlezing u = taurisUitlezen(v, 1, vluchtnr);
        QVERIFY(u.uitkomst != Uitkomst::Ok);
        QVERIFY(u.race.isEmpty());
        QVERIFY(!g_meldingen.isEmpty());
        QVERIFY2(g_meldingen.last().tekst.startsWith(melding), qPrintable(g_meldingen.last().tekst));
        QCOMPARE(klok.ontvangen(), gezonden);
    }

    // Basketing two pigeons with four pool lists, of which one is usable. It checks the grid row
    // that results and then the pigeon and clock records behind it.
    void inkorven()
    {
        // Row 0 is the heading, so the local number sits in row 1, which is made current. It has
        // to come back in the Lokaal column of the pool row.
        voorinput().ver.setRows(2);
        voorinput().ver.setTextMatrix(1, 0, "1234");
        voorinput().ver.setCurrent(1, 0);
        // Race number first, level fourth, then the counts. The first count of 12 is more than the
        // 2 pigeons basketed.
        TaurisTestpoule goed{3, 2, 1, 1, {12, 1}};
        TaurisTestpoule nul{3, 2, 0, 2, {}};           // no counts: no row
        TaurisTestpoule vreemd{3, 2, 0, 9, {4}};       // a level the race does not have
        TaurisTestpoule anders{4, 2, 0, 2, {3}};       // another race
        const TaurisRaceData d = lees(race(3, {testduif("5032176", false, 1), testduif("5032177", false, 2)},
                                           {goed, nul, vreemd, anders}));
        Inkorftabellen &t = voorinput();
        const Taurisuitkomst u = taurislezen(d, 3, t, opslag());
        QVERIFY2(u.ok, qPrintable(u.fout));
        QCOMPARE(u.opgeslagen, 2);
        // The heading and one organisation: the other three lists may not leave a row.
        QCOMPARE(t.flexpoul.rows(), 2);
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Organisatie), "A01-NPO");
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::kolom(2)), "2");   // 12 capped at the 2 basketed
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::kolom(3)), "1");
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Inleg), "2");
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Uitslag), "0");
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Lokaal), "1234");

        // The index has to be chosen before seek, which looks the key up in the current index. A
        // result of 0 means found.
        SharedObjects &s = shared();
        s.duif.setIndex("Ringkey");
        QCOMPARE(s.duif.seek(ringkey(24, 5032177)), 0);
        QCOMPARE(s.duif.text("Lid"), Jansen);
        QCOMPARE(s.duif.text("EFA").trimmed(), "TAURIS");
        QCOMPARE(s.duif.field("Ingekorfd").toDateTime(), QDateTime(QDate(2024, 5, 17), QTime(18, 30)));
        s.klok.setIndex("SLEUTEL");
        // Key number 1 is the member's first clock.
        QCOMPARE(s.klok.seek(klokSleutel(Jansen, 1)), 0);
        QCOMPARE(s.klok.text("Systeem").trimmed(), "Taurus");
        QCOMPARE(s.klok.field("ZETSLAG").toDateTime(), Zet);
    }

    // The clock lists level 2 before level 1: each list on its own
    // organisation's row.
    void poulelijstenInKlokvolgorde_data()
    {
        // Both rows use the same four pigeons and the same lists. With the setting off, the A01
        // stake is the 4 basketed; with it on, it is the 3 from the first count of its own list.
        QTest::addColumn<bool>("automatisch");
        QTest::addColumn<QString>("inleg1");   // A01: its list, or the basketed count
        QTest::newRow("aantal gezet uit") << false << "4";
        QTest::newRow("aantal gezet aan") << true << "3";
    }
    void poulelijstenInKlokvolgorde()
    {
        QFETCH(bool, automatisch);
        globals().aantalgezetauto = automatisch;
        const QList<TaurisTestduif> duiven{testduif("5032176", false, 1), testduif("5032177", false, 2),
                                           testduif("5032178", false, 3), testduif("5032179", false, 4)};
        // The level 2 list comes first with a count of 2, the level 1 list second with 3 and 1.
        // The numbers differ, so a list placed by its position instead of its level would show up
        // at once.
        const TaurisRaceData d = lees(race(3, duiven, {{3, 2, 0, 2, {2}}, {3, 3, 1, 1, {3, 1}}}));
        Inkorftabellen &t = voorinput();
        QVERIFY(taurislezen(d, 3, t, opslag()).ok);
        // Heading plus one row for each of the two organisations, in the order of the
        // organisations and not of the clock.
        QCOMPARE(t.flexpoul.rows(), 3);
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Organisatie), "A01-NPO");
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Niveau), "1");
        QTEST(t.flexpoul.textMatrix(1, poulestaat::Inleg), "inleg1");
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::kolom(2)), "3");
        QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::Organisatie), "A02-AFDELING");
        QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::Niveau), "2");
        QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::Inleg), "2");
        QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::kolom(2)), "2");
    }

    // With the setting on, an organisation gets its row even when the clock has no list for it.
    // Only level 1 has a list here, yet A02 must appear with a stake of 1, the number of pigeons
    // basketed.
    void inkorvenAantalGezetAuto()
    {
        globals().aantalgezetauto = true;
        const TaurisRaceData d = lees(race(3, {testduif("5032176", false, 1)}, {{3, 1, 0, 1, {1}}}));
        Inkorftabellen &t = voorinput();
        QVERIFY(taurislezen(d, 3, t, opslag()).ok);
        QCOMPARE(t.flexpoul.rows(), 3);
        QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::Organisatie), "A02-AFDELING");
        QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::Inleg), "1");
    }

    // The member's first clock, his second, the second read again, and a
    // third clock that must not overwrite the second.
    void tweeKlokken()
    {
        Inkorftabellen &t = voorinput();
        const QList<TaurisTestduif> duiven{testduif("5032176", false, 1)};
        // The same data twice: the second reading must find the clock it stored before and not
        // take up the member's second place.
        QVERIFY(taurislezen(lees(race(3, duiven)), 3, t, opslag()).ok);
        QVERIFY(taurislezen(lees(race(3, duiven)), 3, t, opslag()).ok);
        // Nothing but the set time differs between these clocks, so it is what tells one clock of
        // a member from another: 6:31 and 6:32 against 6:30.
        const QDateTime tweede = Zet.addSecs(60), derde = Zet.addSecs(120);
        QVERIFY(taurislezen(lees(race(3, duiven, {}, tweede)), 3, t, opslag()).ok);
        QVERIFY(taurislezen(lees(race(3, duiven, {}, tweede)), 3, t, opslag()).ok);
        RecordStore &klok = shared().klok;
        QCOMPARE(klok.recordCount(), 2);
        // Counted before the third clock is offered. That clock brings a pigeon not stored yet, so
        // a pigeon saved before the refusal would raise the count.
        const int duiven1 = shared().duif.recordCount();
        const Taurisuitkomst u = taurislezen(lees(race(3, {testduif("5032199", false, 1)}, {}, derde)), 3, t, opslag());
        QVERIFY(!u.ok);
        QVERIFY(u.fout.contains("al twee klokken"));
        QCOMPARE(klok.recordCount(), 2);
        klok.setIndex("SLEUTEL");
        // A refusal alone is not enough: the second place must still hold the set time of the
        // second clock.
        QCOMPARE(klok.seek(klokSleutel(Jansen, 2)), 0);
        QCOMPARE(klok.field("ZETSLAG").toDateTime(), tweede);
        QCOMPARE(shared().duif.recordCount(), duiven1);
    }

    void aankomsten_data()
    {
        // The data are of race 3 in both rows. Asked for race 4, the reader still stores the
        // clock's own times but leaves every pigeon out.
        QTest::addColumn<int>("gevraagd");
        QTest::addColumn<int>("duiven");
        QTest::newRow("deze wedvlucht") << 3 << 1;
        QTest::newRow("andere wedvlucht: alleen de klok") << 4 << 0;
    }
    // Reads the arrivals of a race in hand. Two pigeons are basketed but one is clocked, so at
    // most one is stored. The clock record, the member's serial number and the deviation must be
    // right in both rows; the pigeon itself is looked at only when one was stored.
    void aankomsten()
    {
        QFETCH(int, gevraagd);
        QFETCH(int, duiven);
        Globals &g = globals();
        g.taak = 2;
        // Release time and place feed the flight time and the distance, so they have to be in
        // place before taurisprijzen works out a speed.
        g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
        g.losplaatsbreedte = QStringLiteral("+470500.00");
        g.losplaatslengte = QStringLiteral("+022400.00");
        Lichttabellen &t = qortest::uitlezing::aankomsttabellen(Jansen);
        const TaurisRaceData d = lees(race(3, {testduif("5032176", true, 1), testduif("5032177", false, 2)}));
        const Taurisprijzen p = taurisprijzen(d, "SN4711", gevraagd, t, opslag());
        QVERIFY(p.gevonden);
        QVERIFY2(p.uitkomst.ok, qPrintable(p.uitkomst.fout));
        QCOMPARE(p.uitkomst.opgeslagen, duiven);
        QCOMPARE(t.flexklok.textMatrix(1, 11), "5");   // deviation lklok - mklok
        SharedObjects &s = shared();
        s.klok.setIndex("SLEUTEL");
        QCOMPARE(s.klok.seek(klokSleutel(Jansen, 1)), 0);
        QCOMPARE(s.klok.field("M_KLOK").toDateTime(), Mklok);
        QCOMPARE(s.klok.text("Systeem").trimmed(), "Taurus");
        s.lid.setIndex("NPO-lidnr");
        QCOMPARE(s.lid.seek(Jansen), 0);
        QCOMPARE(s.lid.text("Serienummer").trimmed(), "SN4711");
        QCOMPARE(s.duif.recordCount(), duiven);
        // The other race stored no pigeon, so there is no record left to look up.
        if (!duiven)
            return;
        s.duif.setIndex("Ringkey");
        QCOMPARE(s.duif.seek(ringkey(24, 5032176)), 0);
        // Plain copies, not constants, as they are handed to vliegtijd along with variables it
        // fills in.
        QDateTime aankomst(QDate(2024, 5, 18), QTime(14, 12, 30));
        QDateTime eigen = Lklok;
        double afstand = 0, uit = 0;
        vl_afstand(Jansen, afstand);
        // The expected speed comes from the program's own distance and flight time routines. This
        // checks that the reader passes them the right values, not that the formula itself is
        // right. The test for above 0 keeps two failed calculations from passing as equal.
        const double snelheid = vliegtijd(Zet, Mklok, g.losdatum, aankomst, eigen, afstand, uit, 0, 2);
        QVERIFY(snelheid > 0);
        QCOMPARE(s.duif.number("Snelheid"), snelheid);
        // The arrival of 14:12:30 is stored as six digits without separators.
        QCOMPARE(s.duif.text("Const-tijd").trimmed(), "141230");
        QCOMPARE(s.duif.text("Ornik").trimmed(), "7E");
        QCOMPARE(s.duif.text("CRC").trimmed(), "42");
    }

    // Each pigeon's night factor in its own record, whatever the order.
    void nachtfactorPerDuif()
    {
        qortest::nacht::middaglossing();
        globals().taak = 2;
        Lichttabellen &t = qortest::uitlezing::aankomsttabellen(Jansen);
        // Both are made without an arrival and then given their own: one on the afternoon of 18
        // May, one the next morning at 10:00. Just the first must get the factor, so a value left
        // over from it would show in the second record.
        TaurisTestduif middag = testduif("5032176", false, 1), ochtend = testduif("5032177", false, 2);
        middag.aankomst = clocksim::taurisTijd(18, 5, 16, 0, 0, true);
        ochtend.aankomst = clocksim::taurisTijd(19, 5, 10, 0, 0, true);
        const TaurisRaceData d = lees(race(3, {middag, ochtend}));
        const Taurisprijzen p = taurisprijzen(d, "SN4711", 3, t, opslag());
        QVERIFY2(p.uitkomst.ok, qPrintable(p.uitkomst.fout));
        QCOMPARE(p.uitkomst.opgeslagen, 2);
        QCOMPARE(qortest::nacht::nachtfactor(shared().duif, 24, 5032176), "N");
        QCOMPARE(qortest::nacht::nachtfactor(shared().duif, 24, 5032177), "");
    }

    // The arrival tables are not filled for Jansen here, as aankomsttabellen does elsewhere. The
    // reader must report the member as not found before storing anything, neither clock nor
    // pigeons.
    void aankomstenGeenDeelnemer()
    {
        const TaurisRaceData d = lees(race(3, {testduif("5032176", true, 1)}));
        const Taurisprijzen p = taurisprijzen(d, "SN4711", 3, prijzen(), opslag());
        QVERIFY(!p.gevonden);
        QCOMPARE(shared().klok.recordCount(), 0);
        QCOMPARE(shared().duif.recordCount(), 0);
    }

    // Reads a coupling table of two rings and stores it. One ring is new to the loft store; the
    // other is already there under another member and has to change hands, with its country
    // brought up to date.
    void koppeltabelLezenEnOpslaan()
    {
        RecordStore &hok = shared().hok;
        qortest::Hokring ander = qortest::duif("24", "5032177", "99990001");
        QVERIFY(qortest::voegDuifToe(hok, ander));
        TaurisKlok klok;
        // The head is club 04D2 (1234), member 007B (123) and the count 0002, which gives member
        // number 12340123. Each ring then takes 12 bytes: 7 for the ring, 4 for the chip and a
        // closing zero. The second is put together by hand to carry a chip code of its own.
        klok.koppeltabel = QByteArray::fromHex("04D2007B0002")
            + *taurisringBytes("V", "24", "NL", "5032176", "0A1B2C3D", true)
            + taurisringBytes("M", "24", "B", "5032177", {}, true)->left(7) + QByteArray::fromHex("1300000000") + '\0';
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        const TaurisKoppeltabel t = taurisKoppeltabelLezen(v, 1);
        QCOMPARE(t.uitkomst, Uitkomst::Ok);
        QCOMPARE(t.lidnr, "12340123");
        QCOMPARE(t.ringen.size(), 2);
        QCOMPARE(klok.ontvangen(), QByteArray(">3"));

        const TaurisKoppelopslag o = taurisKoppelingenOpslaan(hok, t.lidnr, t.ringen);
        QVERIFY2(o.ok, qPrintable(o.fout));
        // The lookups below go by ring key, so the store must be on its first index.
        hok.setIndex(0);
        QCOMPARE(hok.seek(ringkey(24, 5032176)), 0);
        QCOMPARE(hok.text("Chipring"), "0A1B2C3D");
        QCOMPARE(hok.text("Systeem").trimmed(), "Tauris");
        QCOMPARE(hok.seek(ringkey(24, 5032177)), 0);
        QCOMPARE(hok.text("Chipring").trimmed(), "");   // 13000000: no chip
        QCOMPARE(hok.text("Lid"), "12340123");          // taken over from the other member
        QCOMPARE(hok.text("Land").trimmed(), "B");
    }

    // A clock that stops in the middle of its table stores nothing.
    void koppeltabelOnvolledig()
    {
        TaurisKlok klok;
        // The head announces two rings and only one follows. That one is complete, yet it must not
        // be returned: storing half a table would pass for the member's whole coupling.
        klok.koppeltabel = QByteArray::fromHex("04D2007B0002")
            + *taurisringBytes("V", "24", "NL", "5032176", "0A1B2C3D", true);
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        const TaurisKoppeltabel t = taurisKoppeltabelLezen(v, 1);
        QCOMPARE(t.uitkomst, Uitkomst::Timeout);
        QVERIFY(t.ringen.isEmpty());
    }

    // Builds the upload from an empty grid and from one with three rings, checks it byte by byte,
    // and then sends it to the simulated clock.
    void koppelUpload()
    {
        Grid h;
        h.setCols(koppelkolom::Kolommen);
        h.setRows(1);
        // Adds one ring below the last row. The row must exist before its cells are filled, and
        // row 0 stays the heading.
        auto rij = [&h](const QString &jaar, const QString &ring, const QString &chip) {
            const int r = h.rows();
            h.setRows(r + 1);
            h.setTextMatrix(r, koppelkolom::Jaar, jaar);
            h.setTextMatrix(r, koppelkolom::Ring, ring);
            h.setTextMatrix(r, koppelkolom::Sexe, "V");
            h.setTextMatrix(r, koppelkolom::Land, "NL");
            h.setTextMatrix(r, koppelkolom::Chipring, chip);
        };
        // A Sunday in December, so that weekday, month and year all have telling values in the
        // closing block.
        const QDateTime zondag(QDate(2026, 12, 13), QTime(15, 30, 5));
        const QByteArray leeg = *taurisKoppelUpload("12340123", "JANSEN", "520512,34", "+060000.00", h, zondag);
        // Command and length take 4 bytes, the head 34 and the closing time block 9. Without rings
        // nothing stands between head and block.
        QCOMPARE(leeg.size(), 4 + 34 + 9);
        // The length 0x0022 is 34: it counts the head and the rings but not the time block. The
        // size is given to QByteArray because the text holds a zero byte, at which it would
        // otherwise stop.
        QCOMPARE(leeg.mid(0, 4), QByteArray(">1\x00\x22", 4));
        QCOMPARE(leeg.mid(4, 4), QByteArray::fromHex("04D2007B"));
        QCOMPARE(leeg.mid(28, 2), QByteArray(2, '\0'));
        // 52, 5, 12 and 34 from 520512,34: a decimal comma and a missing sign are accepted as
        // well.
        QCOMPARE(leeg.mid(30, 4), QByteArray("\x34\x05\x0c\x22", 4));
        // Between the two marks: day 13, month 12, year 26, weekday, 15:30:05. Sunday goes out as
        // 1, whereas Qt numbers it 7.
        QCOMPARE(leeg.right(9), QByteArray(">\x0d\x0c\x1a\x01\x0f\x1e\x05>", 9));

        rij("23", "5032176", "0A1B2C3D");
        rij("24", "5032177", "7A000001");   // an invalid chip goes out as 00000000
        rij("24", "5032178", "");
        QStringList passenNiet;
        const QByteArray u = *taurisKoppelUpload("12340123", "EEN NAAM VAN VIJFENTWINTIG", "+520512.34", "+060000.00",
                                                 h, zondag, &passenNiet);
        QVERIFY(passenNiet.isEmpty());
        // 34 for the head and 3 * 12 for the rings.
        QCOMPARE(u.mid(2, 2), QByteArray("\x00\x46", 2));   // 70
        // The name field is 20 bytes, so the longer name is cut off and cannot run into the ring
        // count behind it.
        QCOMPARE(u.mid(8, 20), QByteArray("EEN NAAM VAN VIJFENT"));
        QCOMPARE(u.mid(28, 2), QByteArray("\x00\x03", 2));
        // The rings start at 4 + 34 = 38; the chip of the first follows after 7 bytes, at 45.
        QCOMPARE(u.mid(38, 7), QByteArray::fromHex("B7240065907DB0"));
        QCOMPARE(u.mid(45, 5), QByteArray::fromHex("0A1B2C3D00"));
        // Second ring: 12 bytes on from the first and past its own 7 ring bytes. Its chip must be
        // all zeros.
        QCOMPARE(u.mid(38 + 12 + 7, 5), QByteArray(5, '\0'));

        TaurisKlok klok;
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        QCOMPARE(taurisKoppeltabelZenden(v, 1, u), Uitkomst::Ok);
        QCOMPARE(klok.uploads().size(), 1);
        // The clock keeps what follows command and length, so the time block must have arrived as
        // well.
        QCOMPARE(klok.uploads().first(), u.mid(4));
    }

    // Page breaks of the printed table: 120 rings below the heading row fall into 49, 50 and 21.
    // Every page opens with 5 head lines, and the last closes with one line more.
    void koppelprint()
    {
        Grid h;
        h.setCols(koppelkolom::Kolommen);
        h.setRows(121);
        for (int r = 1; r < h.rows(); ++r) {
            h.setTextMatrix(r, koppelkolom::Jaar, "24");
            h.setTextMatrix(r, koppelkolom::Ring, QString::number(5000000 + r));
        }
        const QList<QStringList> p = koppeltabelPrint(h, "12340123", "JANSEN", QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[0].size(), 5 + 49);
        QCOMPARE(p[1].size(), 5 + 50);
        QCOMPARE(p[2].size(), 5 + 21 + 1);
        // The first line below the head of page 2 is ring 50, right after the 49 of page 1: none
        // lost or printed twice at the break.
        QVERIFY(p[1][5].contains("24- 5000050"));
        QCOMPARE(p[0][0], "KOPPELTABEL van: 12340123; JANSEN");
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is declared in this source file itself.
QTEST_GUILESS_MAIN(TestTauris)
#include "tst_tauris.moc"
