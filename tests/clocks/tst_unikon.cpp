// The Unikon read-out against a simulated clock and antenna (the race block,
// a silent or damaged clock mid-block), the race list, the coupling of the
// clock's chip rings, and the two readers on a race in basketing and in
// arrivals.

#include "clocks/frames.h"
#include "clocks/primitives.h"
#include "clocks/support_clocksim.h"
#include "clocks/support_nachtfactor.h"
#include "clocks/support_uitlezing.h"
#include "clocks/support_unikon.h"
#include "clocks/unikon.h"
#include "clocks/unikonreaders.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QtTest>

using namespace qor;
using namespace qor::clocks;
namespace uk = qortest::unikon;
using clocksim::ScriptApparaat;

namespace {

const QString Jansen = QStringLiteral("12345678");

// The race block of a clock with two races, the second basketed on two days.
struct Raceblok {
    QList<QByteArray> records;
    Raceblok()
    {
        // Seven records in the order the clock sends them, each header followed by the pool list
        // and pigeons of its race. A pigeon's time reads hour, minute, second, day, month:
        // 1830001705 is 18:30:00 on 17 May. It carries no year, which is why the read-out is given
        // one. An empty {} is a pigeon not yet clocked.
        records << uk::kop(Jansen, 1, "BOURGES", "A24") << uk::poulelijst(1, 2, 1, {2})
                << uk::duif("NL2408172635", false, "0A1B2C3D", "1830001705", "1400001805", 1)
                << uk::duif("NL2408172636", true, "0A1B2C3E", "1831001705", {}, 2)
                << uk::kop(Jansen, 2, "ORLEANS", "B24") << uk::duif("B05702418539", false, "0A1B2C3F", "1900001605", {}, 1)
                << uk::duif("NL2308172637", false, "0A1B2C40", "0800001705", {}, 2);
    }
};

// Kept outside the class because onthoud is a plain function that serves both as the link's
// callback and as an argument to the readers. init() empties it, so each test counts only its own
// messages.
QList<Melding> g_meldingen;
void onthoud(const Melding &m)
{
    g_meldingen << m;
}

} // namespace

class TestUnikon : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;

    // The callback captures nothing, so it stays valid when the link is handed back by value. The
    // port must outlive the link made from it.
    Verbinding verbinding(Poort &p)
    {
        Verbinding v(p);
        v.melder = onthoud;
        return v;
    }

private slots:
    void init()
    {
        qortest::uitlezing::opzetten(m_folder);
        g_meldingen.clear();
    }
    void cleanup() { qortest::uitlezing::opruimen(m_folder); }

    void direct()
    {
        ScriptApparaat klok;
        // A command frame for "W" is six bytes long, so each step waits for one whole command
        // before it answers.
        klok.na(6, "\x15").na(6, "\x06");   // NAK once: the command is sent again
        // A record goes out after a single byte, the ACK for what came before. The first record
        // waits for the start ACK, the seventh for the ACK of the sixth, and the closing \x04 for
        // the ACK of the seventh.
        for (const QByteArray &r : Raceblok().records)
            klok.na(1, commando(r));
        klok.na(1, "\x04");
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        const UnikonUitlezing u = unikonUitlezen(v, 1, false, 2024);
        QCOMPARE(int(u.uitkomst), int(Uitkomst::Ok));
        QVERIFY(g_meldingen.isEmpty());
        QCOMPARE(u.blok.koppen.size(), 2);
        // The read-out puts the four-digit race number in front of each pool list and pigeon,
        // because the records themselves do not say which race they belong to. That number ties
        // them to their header later.
        QCOMPARE(u.blok.poulelijsten, QStringList{"0001" + QString::fromLatin1(uk::poulelijst(1, 2, 1, {2}))});
        QCOMPARE(u.blok.duiven.size(), 4);
        QVERIFY(u.blok.duiven[2].startsWith("0002B05702418539"));
        // "W" twice, then the start ACK and one ACK per record.
        QCOMPARE(klok.ontvangen(), commando("W") + commando("W") + QByteArray(1 + 7, '\x06'));

        // A race basketed on two days is listed once per day.
        const QList<UnikonVlucht> lijst = unikonVluchten(u.blok);
        // Two races give three entries: BOURGES once, and ORLEANS for its pigeons of 16 May at
        // 19:00 and 17 May at 08:00, the earlier day first.
        QCOMPARE(lijst.size(), 3);
        QCOMPARE(lijst[0].nummer, "0001");
        QCOMPARE(lijst[0].tekst, "A24 BOURGES");
        QCOMPARE(lijst[0].datum, "17-05-2024");
        QCOMPARE(lijst[1].datum, "16-05-2024");
        QCOMPARE(lijst[2].datum, "17-05-2024");

        // Choosing 2 gives both ORLEANS pigeons, although they were basketed on different days,
        // and leaves out the pool list, which belongs to the first race.
        const UnikonVluchtkeuze k = unikonKeuze(u.blok, 2);
        QCOMPARE(k.lidnr, Jansen);
        QVERIFY(k.afgedrukt());
        QCOMPARE(k.duiven.size(), 2);
        QVERIFY(k.poulelijsten.isEmpty());
        // Choice 0 finds no race and gives an empty selection, so callers should ask gevonden()
        // before using it.
        QVERIFY(!unikonKeuze(u.blok, 0).gevonden());
        QVERIFY(unikonKeuze(u.blok, 0).duiven.isEmpty());
    }

    void viaAntenne_data()
    {
        QTest::addColumn<char>("adres");
        QTest::newRow("Unikon-antenne") << '!';
        QTest::newRow("Benzing/Atis-antenne") << 'U';
    }
    void viaAntenne()
    {
        QFETCH(char, adres);
        ScriptApparaat antenne;
        // The hello is sent after zero bytes, so before the program has written anything. It
        // differs per antenna, and the frames that follow must carry the address that goes with
        // it.
        antenne.na(0, adres == '!' ? unikonAntenneHello() : benzingAntenneHello());
        // Frames to the antenna start with '3' and frames from it with 'l'. One such ACK frame is
        // seven bytes long, the number each step of the script waits for.
        const QByteArray ack = tunnelframe('3', adres, '\x06');
        // The antenna's own acknowledgement first, then the records.
        antenne.na(7, Adresframe{'l', adres, 0x80, QByteArray("\x81\x06", 2)}.bytes());
        // Kept in a variable because the number of records is needed again for the expected bytes.
        const Raceblok blok;
        for (const QByteArray &r : blok.records)
            antenne.na(7, Adresframe{'l', adres, 0x80, "\x81" + r}.bytes());
        antenne.na(7, tunnelframe('l', adres, '\x04'));
        clocksim::Testopstelling test(antenne.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        const UnikonUitlezing u = unikonUitlezen(v, 1, true, 2024);
        QCOMPARE(int(u.uitkomst), int(Uitkomst::Ok));
        QCOMPARE(u.blok.koppen.size(), 2);
        QCOMPARE(u.blok.duiven.size(), 4);
        // The command goes out once, followed by eight ACK frames: one for the antenna's own
        // acknowledgement and one for each of the seven records. The closing \x04 is not
        // acknowledged.
        QByteArray verwacht = tunnelframe('3', adres, 'W');
        for (int i = 0; i < blok.records.size() + 1; ++i)
            verwacht += ack;
        QCOMPARE(antenne.ontvangen(), verwacht);
    }

    // Whatever breaks off the race block, nothing of it is kept.
    void afgebrokenBlok_data()
    {
        QTest::addColumn<int>("fout");
        QTest::addColumn<QString>("melding");
        QTest::newRow("stil midden in het blok") << int(clocksim::Fout::Stil) << QString::fromLatin1(tekst::Timeout);
        QTest::newRow("verkeerde controle") << int(clocksim::Fout::VerkeerdeCheck) << QString::fromLatin1(tekst::Controlefout);
        // An empty text means the wording is not fixed for this case; the test still demands
        // exactly one message.
        QTest::newRow("byte kwijt") << int(clocksim::Fout::ByteKwijt) << QString();
    }
    void afgebrokenBlok()
    {
        // The fault travels through the table as an int and is cast back to clocksim::Fout when it
        // is set on the clock.
        QFETCH(int, fout);
        QFETCH(QString, melding);
        ScriptApparaat klok;
        klok.na(6, "\x06");
        for (const QByteArray &r : Raceblok().records)
            klok.na(1, commando(r), int(commando(r).size()) - 3);
        klok.na(1, "\x04");
        klok.setFout(clocksim::Fout(fout), 3);   // the second pigeon record
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        const UnikonUitlezing u = unikonUitlezen(v, 1, false, 2024);
        QVERIFY(u.uitkomst != Uitkomst::Ok);
        // Records ahead of the fault had already arrived whole, yet the block is empty: a caller
        // never sees half a race.
        QVERIFY(u.blok.koppen.isEmpty() && u.blok.duiven.isEmpty() && u.blok.vluchtregels.isEmpty());
        QCOMPARE(g_meldingen.size(), 1);
        if (!melding.isEmpty())
            QCOMPARE(g_meldingen[0].tekst, melding);
        // The port is closed on the way out of a failed read-out too, so a next attempt can open
        // it again.
        QVERIFY(!poort->isOpen());
    }

    // A record whose frame is whole but whose fields are out of form (a
    // letter in a pigeon's ring): the block is refused with the record named.
    void recordBuitenVorm()
    {
        ScriptApparaat klok;
        klok.na(6, "\x06");
        QList<QByteArray> records = Raceblok().records;
        // Index 3 is the second pigeon, and position 6 falls in its ring number: NL2408172636
        // becomes NL2408x72636. The change is made before commando() frames the record, so the
        // check over the frame is still right and only the content is at fault.
        records[3][6] = 'x';
        for (const QByteArray &r : records)
            klok.na(1, commando(r));
        klok.na(1, "\x04");
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        const UnikonUitlezing u = unikonUitlezen(v, 1, false, 2024);
        QCOMPARE(int(u.uitkomst), int(Uitkomst::Fout));
        QVERIFY(u.blok.koppen.isEmpty() && u.blok.duiven.isEmpty());
        QCOMPARE(g_meldingen.size(), 1);
        // The message counts records from 1, so index 3 is reported as record 4.
        QVERIFY2(g_meldingen[0].tekst.contains("record 4: de ring"), qPrintable(g_meldingen[0].tekst));
    }

    void klokZonderAntwoord()
    {
        ScriptApparaat klok;
        // Both answers are a NAK, where direct() gets an ACK on its second try.
        klok.na(6, "\x15").na(6, "\x15");
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        const UnikonUitlezing u = unikonUitlezen(v, 1, false, 2024);
        QCOMPARE(int(u.uitkomst), int(Uitkomst::Ok));
        // The outcome is Ok and no message is asked for, so a caller that looks only at uitkomst
        // would take this for a clock without races. geenAntwoord tells the two apart.
        QVERIFY(u.geenAntwoord);
        QVERIFY(unikonVluchten(u.blok).isEmpty());
    }

    void ringen_data()
    {
        QTest::addColumn<QString>("veld");
        QTest::addColumn<QString>("land");
        QTest::addColumn<int>("jaar");
        QTest::addColumn<QString>("ring");
        // A ring field is 12 characters: one letter, two digits of year and nine of ring, or two
        // letters, two digits of year and eight of ring.
        QTest::newRow("een letter") << "B05702418539" << "B" << 5 << "702418539";
        QTest::newRow("twee letters") << "NL2408172635" << "NL" << 24 << "8172635";
        // After the year stands 00000012, of which one leading zero is dropped and the other zeros
        // stay: 0000012. Turning the ring into a number and back would lose them.
        QTest::newRow("korte ring") << "NL2300000012" << "NL" << 23 << "0000012";
    }
    void ringen()
    {
        QFETCH(QString, veld);
        const unikon::Ring r = unikon::ring(QString::fromLatin1(uk::duif(veld, false, "0", "0", {}, 1)));
        // QTEST compares with the column of that name in the current row, so only veld has to be
        // fetched.
        QTEST(r.land, "land");
        QTEST(r.jaar, "jaar");
        QTEST(r.ring(), "ring");
    }

    // A sixth race in the clock can be chosen like the first.
    void elkeVluchtInDeLijst()
    {
        UnikonBlok b;
        // The lines are added from race 7 down to race 1, so the list has to sort them by number
        // and not keep the order in which they came.
        for (int i = 7; i >= 1; --i)
            b.vluchtregels += QStringLiteral("@%1 A0%2 R#17-05-2024").arg(i, 4, 10, QLatin1Char('0')).arg(i);
        const QList<UnikonVlucht> lijst = unikonVluchten(b);
        QCOMPARE(lijst.size(), 7);
        QCOMPARE(lijst.first().nummer, "0001");
        QCOMPARE(lijst.last().nummer, "0007");
    }

    void koppeltabel()
    {
        qortest::inkorfwedvlucht();
        // This ring already exists under another member, so the update has to change its owner.
        // The ring from Belgium in the clock's data has no record yet and must be added.
        qortest::hokring("24", "8172635", "87654321");
        RecordStore &hok = shared().hok;
        // The chip that comes with the clock's ring hangs on another ring.
        qortest::hokring("22", "1111111", "87654321");
        hok.setIndex(0);
        QCOMPARE(hok.seek("22-1111111"), 0);
        // Puts the chip of the clock's second pigeon on this ring, so that coupling it has to
        // release it here first.
        QVERIFY(hok.setField("Chipring", "0A1B2C3F") && hok.update());

        const QStringList duiven{QString::fromLatin1(uk::duif("NL2408172635", true, "0A1B2C3D", "1830001705", {}, 1)),
                                 QString::fromLatin1(uk::duif("B05702418539", false, "0A1B2C3F", "1830001705", {}, 2))};
        const Koppelbijwerking k = koppeltabel_bijwerken(hok, Jansen, duiven, false);
        QVERIFY2(k.ok, qPrintable(k.fout));
        // The count covers both the ring that was changed and the ring that was added.
        QCOMPARE(k.ringen, 2);
        // Looks the ring up afresh each time, because a read depends on the store's current
        // record. A missing record gives "<geen>", so it cannot pass for a field that is empty.
        auto veld = [&hok](const QString &pkey, const char *naam) {
            hok.setIndex(0);
            return hok.seek(pkey) == 0 ? hok.text(QLatin1String(naam)) : QStringLiteral("<geen>");
        };
        QCOMPARE(veld("24-8172635", "Lid"), Jansen);   // the clock's owner takes the ring
        QCOMPARE(veld("24-8172635", "M/V"), "V");
        QCOMPARE(veld("24-8172635", "Systeem"), "Unikon");
        // The member number followed by the last three digits of the ring: 8172635 gives 635.
        QCOMPARE(veld("24-8172635", "Sleutel"), Jansen + "635");
        // The key holds the year without a leading zero, so 5-702418539, while the field Jaar
        // keeps two digits, 05.
        QCOMPARE(veld("5-702418539", "Land"), "B");
        QCOMPARE(veld("5-702418539", "Jaar"), "05");
        QCOMPARE(veld("5-702418539", "Ringnummer"), "702418539");
        QCOMPARE(veld("5-702418539", "Chipring"), "0A1B2C3F");
        QCOMPARE(veld("5-702418539", "Korf"), "0");   // a race code beginning N leaves the basket mark
        QCOMPARE(veld("22-1111111", "Chipring"), "");
        // Releasing a chip also clears the system name, but the ring's record itself stays.
        QCOMPARE(veld("22-1111111", "Systeem"), "");

        // The same pigeons once more, now with the basket mark asked for: a ring that is already
        // coupled can be updated again, and its Korf goes from 0 to 1.
        QVERIFY(koppeltabel_bijwerken(hok, Jansen, duiven, true).ok);
        QCOMPARE(veld("5-702418539", "Korf"), "1");
    }

    // Basketing: member, clock, pool sheet and the basketed pigeons.
    void inkorven()
    {
        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::inkorftabellen();
        Inkorftabellen &t = voorinput();
        const QString kop = QString::fromLatin1(uk::kop(Jansen, 1, "BOURGES", "A24"));
        // The two lists carry different levels. The first, level 1, matches an organisation of the
        // race; the second, level 7, does not, and its counts must leave the table untouched.
        const QStringList lijsten{"0001" + QString::fromLatin1(uk::poulelijst(1, 2, 1, {4})),
                                  "0001" + QString::fromLatin1(uk::poulelijst(7, 9, 0, {9}))};
        // The first two differ in sex and in basketing time, so a value carried over from one
        // pigeon to the next would show. The third has only zeros as its time.
        const QStringList duiven{QString::fromLatin1(uk::duif("NL2408172635", false, "0A1B2C3D", "1830001705", {}, 1)),
                                 QString::fromLatin1(uk::duif("NL2408172636", true, "0A1B2C3E", "1931021705", {}, 2)),
                                 QString::fromLatin1(uk::duif("NL2408172637", true, "0A1B2C3F", "0000000000", {}, 3))};
        SharedObjects &s = shared();
        const Unikonuitkomst u = UNIKONlezen(Jansen, kop, lijsten, duiven, t, {s.lid, s.klok, s.duif}, onthoud);
        QVERIFY2(u.gelezen, qPrintable(u.fout));
        QCOMPARE(u.retc, 0);
        QCOMPARE(u.opgeslagen, 2);   // the pigeon without basketing time is not stored
        QVERIFY(g_meldingen.isEmpty());

        s.lid.setIndex("NPO-lidnr");
        QCOMPARE(s.lid.seek(Jansen), 0);
        QCOMPARE(s.lid.text("EC-systeem"), "Unikon");
        QCOMPARE(s.lid.text("Serienummer"), "SER12345");
        s.klok.setIndex("SLEUTEL");
        QCOMPARE(s.klok.seek(klokSleutel(Jansen, 1)), 0);
        // The clock's set moment is stored twice: here with its date, and in TIJD1 as six digits
        // of time, 063000.
        QCOMPARE(s.klok.field("ZETSLAG").toDateTime(), QDateTime(QDate(2024, 5, 17), QTime(6, 30)));
        QCOMPARE(s.klok.text("TIJD1"), "063000");

        // Row 1 (level 1): the basketed count, and the first count group on
        // the organisation's one active pool after the basic stake.
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Inleg), "2");
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::kolom(2)), "4");
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Lid), Jansen);
        QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::Inleg), "");   // level 7: no organisation

        // The pigeons carry the key every other entry gives them, and each
        // its own basketing moment.
        s.duif.setIndex("Ringkey");
        QCOMPARE(s.duif.seek(ringkey(24, 8172636)), 0);
        QCOMPARE(s.duif.text("Sexe"), "V");
        QCOMPARE(s.duif.text("Alu-ring"), "8172636");
        // The member number followed by the pigeon's own number in four digits, here 0002 for the
        // second pigeon.
        QCOMPARE(s.duif.text("Lidget"), Jansen + "0002");
        // 1931021705 split up: 19:31:02 on 17 May. The year is not in the field, so the reader has
        // to supply it.
        QCOMPARE(s.duif.field("Ingekorfd").toDateTime(), QDateTime(QDate(2024, 5, 17), QTime(19, 31, 2)));
        QCOMPARE(s.duif.text("EFA"), "UNIKON");
        QCOMPARE(s.duif.seek(ringkey(24, 8172635)), 0);
        QCOMPARE(s.duif.text("Sexe"), "M");
        QCOMPARE(s.duif.field("Ingekorfd").toDateTime(), QDateTime(QDate(2024, 5, 17), QTime(18, 30)));
        QVERIFY(s.duif.seek(ringkey(24, 8172637)) != 0);
    }

    void inkorvenOnbekendLid()
    {
        qortest::inkorfwedvlucht();
        qortest::inkorftabellen();
        // No member has been added in this test, so Jansen cannot be found and the reader has to
        // refuse the whole read.
        SharedObjects &s = shared();
        const QStringList duiven{QString::fromLatin1(uk::duif("NL2408172635", false, "0A1B2C3D", "1830001705", {}, 1))};
        const Unikonuitkomst u = UNIKONlezen(Jansen, QString::fromLatin1(uk::kop(Jansen, 1, "BOURGES", "A24")), {},
                                             duiven, voorinput(), {s.lid, s.klok, s.duif}, onthoud);
        QVERIFY(u.retc != 0 && !u.gelezen);
        QCOMPARE(g_meldingen.size(), 1);
        QCOMPARE(g_meldingen[0].tekst, tekst::unikonOnbekendLid(Jansen));
        // Neither pigeons nor a clock record are left behind when the member is unknown, so there
        // is nothing to undo after a refusal.
        QCOMPARE(s.duif.recordCount(), 0);
        QCOMPARE(s.klok.recordCount(), 0);
    }

    // Arrivals: the clock's times and the clocked pigeons with the speed
    // the flight-time rule gives for them.
    void aankomsten()
    {
        qortest::inkorfwedvlucht(false);
        Globals &g = globals();
        g.taak = 2;
        // Release at 07:30 on 18 May, the day after basketing. The first pigeon comes home that
        // same day at 14:12:30.
        g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
        g.overnachtingen = 1;
        g.losplaatsbreedte = QStringLiteral("+470500.00");
        g.losplaatslengte = QStringLiteral("+022400.00");
        qortest::lid(Jansen, "JANSEN", "1234");
        Lichttabellen &t = qortest::uitlezing::aankomsttabellen(Jansen);
        SharedObjects &s = shared();
        const QString kop = QString::fromLatin1(uk::kop(Jansen, 1, "BOURGES", "A24"));
        // Only the first pigeon has an arrival time; the second was basketed and not clocked, so
        // one pigeon is stored.
        const QStringList duiven{
            QString::fromLatin1(uk::duif("NL2408172635", false, "0A1B2C3D", "1830001705", "1412301805", 1, 2)),
            QString::fromLatin1(uk::duif("NL2408172636", true, "0A1B2C3E", "1831001705", {}, 2))};
        const Unikonprijzen p = unikonprijzen(Jansen, kop, duiven, false, t, {s.lid, s.klok, s.duif}, onthoud);
        QVERIFY2(p.uitkomst.gelezen, qPrintable(p.uitkomst.fout));
        QCOMPARE(p.lid, Jansen);
        QCOMPARE(p.uitkomst.opgeslagen, 1);

        s.klok.setIndex("SLEUTEL");
        QCOMPARE(s.klok.seek(klokSleutel(Jansen, 1)), 0);
        const QDateTime zet(QDate(2024, 5, 17), QTime(6, 30)), mk(QDate(2024, 5, 18), QTime(20, 30)),
            lk(QDate(2024, 5, 18), QTime(20, 30, 5));
        QCOMPARE(s.klok.field("M_KLOK").toDateTime(), mk);
        QCOMPARE(s.klok.field("L_KLOK").toDateTime(), lk);
        // The difference in seconds between the clock's own time and the master time: 20:30:05
        // against 20:30:00 gives 5.
        QCOMPARE(s.klok.text("VERLOOP"), "5");
        QCOMPARE(s.klok.text("Systeem"), "Unikon");
        QCOMPARE(s.klok.text("CRC"), "C7");

        s.duif.setIndex("Ringkey");
        QCOMPARE(s.duif.seek(ringkey(24, 8172635)), 0);
        // Read from the record just found, so the seek has to come first. The check on its size
        // shows that a distance was really worked out from the two positions.
        double afstand = s.duif.number("Afstand");
        QVERIFY(afstand > 100000);
        QDateTime aankomst(QDate(2024, 5, 18), QTime(14, 12, 30));
        QDateTime eigen = lk;
        double uit = 0;
        // The expected speed comes from vliegtijd itself, fed with the stored distance and the
        // clock's times. The test therefore shows that the reader hands over the right values, and
        // does not test the formula.
        const double snelheid = vliegtijd(zet, mk, g.losdatum, aankomst, eigen, afstand, uit, 2, 2);
        QVERIFY(snelheid > 0);
        QCOMPARE(s.duif.number("Snelheid"), snelheid);
        QCOMPARE(s.duif.field("Zuiv-tijd").toDateTime(), aankomst);
        // The time as the clock gave it, six digits without a date: 1412301805 leaves 141230.
        QCOMPARE(s.duif.text("Const-tijd"), "141230");
        QCOMPARE(s.duif.text("Ornik"), "07");
        QCOMPARE(s.duif.text("vak"), "2");
        QVERIFY(s.duif.seek(ringkey(24, 8172636)) != 0);   // basketed, not clocked

        // A second read updates the same clock record.
        const Unikonprijzen nog = unikonprijzen(Jansen, kop, duiven, false, t, {s.lid, s.klok, s.duif}, onthoud);
        QVERIFY(nog.uitkomst.gelezen);
        QCOMPARE(s.klok.recordCount(), 1);
    }

    // Each pigeon's night factor in its own record, whatever the order.
    void nachtfactorPerDuif()
    {
        qortest::inkorfwedvlucht(false);
        qortest::nacht::middaglossing();
        globals().taak = 2;
        qortest::lid(Jansen, "JANSEN", "1234");
        Lichttabellen &t = qortest::uitlezing::aankomsttabellen(Jansen);
        SharedObjects &s = shared();
        const QString kop = QString::fromLatin1(uk::kop(Jansen, 1, "BOURGES", "A24"));
        // The first pigeon arrives at 16:00 on 18 May, the second at 10:00 on 19 May. They need
        // different factors, so the two outcomes cannot both come from one value.
        const QStringList duiven{
            QString::fromLatin1(uk::duif("NL2408172635", false, "0A1B2C3D", "1830001705", "1600001805", 1, 2)),
            QString::fromLatin1(uk::duif("NL2408172636", false, "0A1B2C3E", "1831001705", "1000001905", 2, 3))};
        const Unikonprijzen p = unikonprijzen(Jansen, kop, duiven, false, t, {s.lid, s.klok, s.duif}, onthoud);
        QVERIFY2(p.uitkomst.gelezen, qPrintable(p.uitkomst.fout));
        QCOMPARE(p.uitkomst.opgeslagen, 2);
        QCOMPARE(qortest::nacht::nachtfactor(s.duif, 24, 8172635), "N");
        // Empty although the pigeon read before it got N, so the factor is not carried over from
        // one pigeon to the next.
        QCOMPARE(qortest::nacht::nachtfactor(s.duif, 24, 8172636), "");
    }

    void aankomstenKlokNietAfgeslagen_data()
    {
        QTest::addColumn<bool>("thuisafslag");
        QTest::newRow("lokaal") << false;
        QTest::newRow("thuis afgeslagen") << true;
    }
    void aankomstenKlokNietAfgeslagen()
    {
        QFETCH(bool, thuisafslag);
        qortest::inkorfwedvlucht(false);
        globals().overnachtingen = 1;
        qortest::lid(Jansen, "JANSEN", "1234");
        // The tables for task 2 are made up before prijzen() is asked for them, and the row for
        // the member is filled in afterwards.
        taaktabellenopmaken(2);
        Lichttabellen &t = prijzen();
        t.flexpoul.setRows(2);
        t.flexpoul.setTextMatrix(1, 1, Jansen);
        // Makes the member's row the current one, so the reader starts from a table with this
        // member selected.
        t.flexpoul.setCurrent(1, 1);
        SharedObjects &s = shared();
        // A home-stop header carries no times at all.
        const QString kop = thuisafslag ? QString::fromLatin1(uk::kop(Jansen, 1, "", "", "", "", "")).left(18)
                                        : QString::fromLatin1(uk::kop(Jansen, 1, "BOURGES", "A24", "170524063000",
                                                                      "000000000000", "000000000000"));
        // In the local case the set time 170524063000 reads as 17-05-24 at 06:30:00, day first,
        // unlike a pigeon's time. The two other times are zeros: the clock was never stopped. The
        // home case passes no member, yet its record must end up under Jansen.
        const Unikonprijzen p = unikonprijzen(thuisafslag ? QString() : Jansen, kop, {}, thuisafslag, t,
                                              {s.lid, s.klok, s.duif}, onthoud);
        if (thuisafslag) {
            QVERIFY(p.uitkomst.gelezen);
            s.klok.setIndex("SLEUTEL");
            QCOMPARE(s.klok.seek(klokSleutel(Jansen, 1)), 0);
            // Without times in the header the reader fills in wide limits: one second past
            // midnight on 18 May here, and one second before midnight on 19 May for M_KLOK. The
            // span covers the one night set above, and VERLOOP is 0 because there is nothing to
            // compare.
            QCOMPARE(s.klok.field("ZETSLAG").toDateTime(), QDateTime(QDate(2024, 5, 18), QTime(0, 0, 1)));
            QCOMPARE(s.klok.field("M_KLOK").toDateTime(), QDateTime(QDate(2024, 5, 19), QTime(23, 59, 59)));
            QCOMPARE(s.klok.text("VERLOOP"), "0");
        } else {
            // A clock read locally without stop times is refused with code 99 and one message, and
            // no clock record is written. The user can print the race data first and read the
            // clock again.
            QCOMPARE(p.uitkomst.retc, 99);
            QCOMPARE(g_meldingen.size(), 1);
            QVERIFY(g_meldingen[0].tekst.startsWith("Eerst de wedvlucht-gegevens printen,"));
            QCOMPARE(s.klok.recordCount(), 0);
        }
    }
};

// The tests need an event loop but no windows, so they run with a QCoreApplication. The moc file
// below is included here because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestUnikon)
#include "tst_unikon.moc"
