// The Atis/Benzing read-out against a simulated clock (pigeon list, system
// data, pool lists; a byte lost in the middle of the list), the race list,
// and the basketing and arrival reads of a race read from that clock.

#include "clocks/atis.h"
#include "clocks/atisreaders.h"
#include "clocks/frames.h"
#include "clocks/support_atis.h"
#include "clocks/support_clocksim.h"
#include "clocks/support_nachtfactor.h"
#include "clocks/support_uitlezing.h"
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
namespace sim = qortest::atis;

namespace {

// The member number as one string. The simulated clock holds it as two numbers, 1234 and 5678, in
// its system record, and the reader has to join them to exactly this text.
const QString Jansen = QStringLiteral("12345678");
// The odd seconds matter: a reader that drops them would fail the comparisons with this moment.
const QDateTime Inkorf1(QDate(2024, 5, 17), QTime(18, 30, 5));
const QDateTime Inkorf2(QDate(2024, 5, 16), QTime(19, 0));

// File-wide because onthoud is a plain function and has no object to keep the messages in. init
// empties it, so a test can compare its size with an exact count.
QList<Melding> g_meldingen;
void onthoud(const Melding &m)
{
    g_meldingen << m;
}

// A clock of member 1234-5678 with two pigeons of race 1 (one clocked) and
// one of race 2; pigeon 3 of race 1 carries sequence number 0.
void vulKlok(sim::AtisKlok &klok)
{
    // The four records separate the cases a reader must tell apart: clocked (18 May, 14:12:30),
    // basketed only, numbered 0, and another race. The true in the second record marks a hen,
    // stored later as "V". The second pigeon is basketed 60 seconds after the first, so a moment
    // copied from its neighbour would show.
    klok.setDuiven({sim::duif(24, 8172635, false, 1, "0518141230", 1, "0A1B2C3D", Inkorf1, 2),
                    sim::duif(24, 8172636, true, 1, {}, 2, "0A1B2C3E", Inkorf1.addSecs(60)),
                    sim::duif(23, 1234567, false, 1, {}, 0, "0A1B2C3F", Inkorf1),
                    sim::duif(5, 702418, false, 2, {}, 1, "0A1B2C40", Inkorf2)});
    // The three times are the setting time and two closing times, each as yyMMddhhmmss. The
    // closing times lie five seconds apart, which is the VERLOOP of 5 that aankomsten expects.
    klok.setSysteem(sim::systeem("SER123", "JANSEN", 1234, 5678, "240517063000", "240518203005", "240518203000"));
}

} // namespace

// Each test fills an AtisKlok and reads it through lees, or through its own port for the pool
// lists. The tests of basketing and arrivals then copy the frames into an Atisvlucht and pass that
// to atislezen or atisprijzen, so the storing code works on frames that really came over the
// simulated line. QtTest calls init and cleanup around every test function and every data row.
class TestAtis : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;

    // Hands messages to onthoud, so a test can check both the text and the absence of a message.
    Verbinding verbinding(Poort &p)
    {
        Verbinding v(p);
        v.melder = onthoud;
        return v;
    }

    // Does one whole read-out and takes the line down again. Only the result outlives the call;
    // the clock belongs to the caller, who can still ask it which requests it received.
    AtisUitlezing lees(sim::AtisKlok &klok)
    {
        // The port factory takes no argument, so the path of the simulated clock reaches it
        // through this object. It has to exist before the port is made, and as the first local it
        // is also destroyed last, after the connection and the port.
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        AtisUitlezing u = atisUitlezen(v, 1, false);
        // On failure QVERIFY executes a bare return, which does not compile in a function that
        // returns a value. The lambda gives it a void function to leave. A port left open is
        // therefore recorded as a failure, while lees itself still goes on and returns u.
        [&] { QVERIFY(!poort->isOpen()); }();
        return u;
    }

private slots:
    void init()
    {
        qortest::uitlezing::opzetten(m_folder);
        // Messages of the previous test or data row would otherwise be counted in this one.
        g_meldingen.clear();
    }
    void cleanup() { qortest::uitlezing::opruimen(m_folder); }

    void pakketbytes()
    {
        // Each half of the byte is one decimal digit: 0x24 is 36 as a number, but has to be read
        // as 2 and 4, so 24. 0x99 is the highest value in this notation.
        QCOMPARE(atis::binair(0x24), 24);
        QCOMPARE(atis::binair(0x99), 99);
        QCOMPARE(atis::binair(0x00), 0);
        // sim::duif delivers the contents alone; Adresframe puts the start, address and command
        // before them. The offsets used by the atis functions count from the start of the whole
        // frame, so inkorftijd must be given the framed bytes.
        const QByteArray f = Adresframe{'l', '!', 'L', sim::duif(24, 1, false, 1, {}, 1, "0", Inkorf1)}.bytes();
        QCOMPARE(f.size(), atis::FrameLengte);
        QCOMPARE(atis::inkorftijd(f), Inkorf1);
    }

    // Both the address and the clock type vary, because the address comes back in every frame and
    // the type decides how the races are listed.
    void uitlezen_data()
    {
        QTest::addColumn<char>("adres");
        QTest::addColumn<bool>("top");
        QTest::newRow("Benzing op !") << '!' << false;
        QTest::newRow("Atis Top op U") << 'U' << true;
    }
    void uitlezen()
    {
        QFETCH(char, adres);
        QFETCH(bool, top);
        // The simulated clock answers on this address. The read-out is not told the address or the
        // type, so it has to learn both from the clock.
        sim::AtisKlok klok(adres, top);
        vulKlok(klok);
        const AtisUitlezing u = lees(klok);
        QCOMPARE(int(u.uitkomst), int(Uitkomst::Ok));
        // A successful read is silent; a message here would mean that a retry or a warning reached
        // the user.
        QVERIFY(g_meldingen.isEmpty());
        QCOMPARE(u.atistype, top ? atis::TopType : atis::BenzingType);
        // All four pigeons are kept, those of race 2 and the one numbered 0 included. Choosing by
        // race happens later, in atislezen and atisprijzen.
        QCOMPARE(u.duiven.size(), 4);
        // The stored frames keep their header. The fourth byte is the length of the contents: 0x6A
        // is 106.
        QVERIFY(u.duiven[1].startsWith(QByteArray("l") + adres + "L\x6A"));
        QCOMPARE(atis::lidnummer(u.basisdata), Jansen);
        QCOMPARE(atis::serienummer(u.basisdata), "SER123");
        // 47 is the position of the setting time in the framed system record; the contents there
        // are 240517063000, so 17 May 2024 at 06:30.
        QCOMPARE(atis::systeemtijd(u.basisdata, 47, 2024), QDateTime(QDate(2024, 5, 17), QTime(6, 30)));
        // The order of the requests is fixed: the identification, the pigeon list, and the system
        // data last.
        QCOMPARE(klok.verzoeken(), "^LG");

        // One row per race (and basketing date on a Benzing clock), the
        // programme's code and release site beside it.
        Grid prog;
        // The programme has its race number in column 0, the code in column 2 and the release site
        // in column 3. Row 0 is not filled, and race 2 is left out on purpose to get the text for
        // an unknown race.
        prog.setCols(4);
        prog.setRows(2);
        prog.setTextMatrix(1, 0, "0001");
        prog.setTextMatrix(1, 2, "A24");
        prog.setTextMatrix(1, 3, "BOURGES");
        const QList<AtisVlucht> lijst = atisVluchten(u.duiven, u.atistype, prog);
        // Four pigeons over two races give two rows. The three of race 1 share one basketing date,
        // although one of them was basketed a minute later, so they do not split.
        QCOMPARE(lijst.size(), 2);
        QCOMPARE(lijst[0].nummer, "0001");
        QCOMPARE(lijst[1].nummer, "0002");
        // For a Top clock the programme is not consulted: the row has a fixed text and no date,
        // even though race 1 does stand in the programme.
        if (top) {
            QCOMPARE(lijst[0].tekst, "Atis Top klok");
            QVERIFY(!lijst[0].datum.isValid());
        } else {
            QCOMPARE(lijst[0].tekst, "A24 BOURGES");
            QCOMPARE(lijst[0].datum, Inkorf1.date());
            QCOMPARE(lijst[1].tekst, "Niet in wedvluchtenprogramma");
        }
    }

    // Every race the clock holds is listed, a sixth and seventh as well.
    void elkeVluchtInDeLijst()
    {
        // The frames run from race 7 down to race 1, so finding 0007 at the end shows that the
        // list is sorted by number and does not follow the order of the clock. Only the two race
        // digits at position 19 differ; the rest is filled with zeros.
        QList<QByteArray> frames;
        for (int nr = 7; nr >= 1; --nr) {
            QByteArray f(atis::FrameLengte, '0');
            f.replace(19, 2, QByteArray::number(nr).rightJustified(2, '0'));
            frames << f;
        }
        const QList<AtisVlucht> lijst = atisVluchten(frames, atis::TopType, Grid());
        QCOMPARE(lijst.size(), 7);
        QCOMPARE(lijst.last().nummer, "0007");
    }

    // A byte lost in the middle of the list is reported; nothing of the
    // list is kept, and no record after it is shifted.
    void byteKwijtMiddenInLijst_data()
    {
        // The fault travels as an int and is cast back in the test. The three rows stand for a
        // frame that is too short, one with a wrong check byte, and no answer.
        QTest::addColumn<int>("fout");
        QTest::newRow("byte kwijt") << int(clocksim::Fout::ByteKwijt);
        QTest::newRow("verkeerde controle") << int(clocksim::Fout::VerkeerdeCheck);
        QTest::newRow("stil") << int(clocksim::Fout::Stil);
    }
    void byteKwijtMiddenInLijst()
    {
        QFETCH(int, fout);
        sim::AtisKlok klok;
        vulKlok(klok);
        klok.setFout(clocksim::Fout(fout), 2);   // after the identification: the second pigeon
        const AtisUitlezing u = lees(klok);
        QVERIFY(u.uitkomst != Uitkomst::Ok);
        // The first pigeon did arrive intact, but a partial list must not look like a complete
        // one, so that pigeon is dropped too.
        QVERIFY(u.duiven.isEmpty() && u.basisdata.isEmpty());
        QCOMPARE(g_meldingen.size(), 1);
        // Which of the two messages appears depends on how the fault shows itself: as bytes that
        // never come or as a check that does not add up.
        QVERIFY(g_meldingen[0].tekst == QLatin1String(tekst::Timeout)
                || g_meldingen[0].tekst == QLatin1String(tekst::Controlefout));
    }

    // A pigeon frame whose check byte is right but whose ring number holds a
    // letter: the list is refused with the pigeon named, nothing kept.
    void duifBuitenVorm()
    {
        sim::AtisKlok klok;
        vulKlok(klok);
        QByteArray kapot = sim::duif(24, 8172636, true, 1, {}, 2, "0A1B2C3E", Inkorf1);
        // The contents start after four header bytes, so index 14 - 5 = 9 here is the fourteenth
        // byte of the frame, which lies in the ring number. The letter is set before the frame is
        // built, so the check byte is computed over it and matches.
        kapot[14 - 5] = 'x';
        // This replaces the list from vulKlok. The damaged pigeon is second, which is the number
        // the message must name.
        klok.setDuiven({sim::duif(24, 8172635, false, 1, "0518141230", 1, "0A1B2C3D", Inkorf1), kapot});
        const AtisUitlezing u = lees(klok);
        QCOMPARE(int(u.uitkomst), int(Uitkomst::Fout));
        QVERIFY(u.duiven.isEmpty() && u.basisdata.isEmpty());
        QCOMPARE(g_meldingen.size(), 1);
        QVERIFY2(g_meldingen[0].tekst.contains("duif 2: het ringnummer"), qPrintable(g_meldingen[0].tekst));
    }

    // An empty clock is a result of its own: geenDuiven is set and ok() is false, so a caller that
    // tests only ok() stores nothing.
    void geenDuiven()
    {
        sim::AtisKlok klok;
        klok.setSysteem(sim::systeem("SER123", "JANSEN", 1234, 5678, "240517063000", "240518203005", "240518203000"));
        const AtisUitlezing u = lees(klok);
        QVERIFY(u.geenDuiven && !u.ok());
        QCOMPARE(g_meldingen.size(), 1);
        QCOMPARE(g_meldingen[0].tekst, QLatin1String(tekst::AtisGeenDuiven));
        // With no pigeons the read-out stops after the list and does not ask for the system data.
        QCOMPARE(klok.verzoeken(), "^L");
    }

    void poulelijsten_data()
    {
        QTest::addColumn<bool>("top");
        QTest::addColumn<int>("vlucht");
        QTest::addColumn<QByteArray>("vraag");
        // The length is given because the text starts with a zero byte; without it the QByteArray
        // would be empty. On a Benzing clock the race number itself is the first byte, 3 for race
        // 3.
        QTest::newRow("Top, vlucht 2") << true << 2 << QByteArray("\0R", 2);
        QTest::newRow("Benzing, vlucht 3") << false << 3 << QByteArray("\x03\x60", 2);
    }
    void poulelijsten()
    {
        QFETCH(bool, top);
        QFETCH(int, vlucht);
        sim::AtisKlok klok('!', top);
        // The counts, then two figures that inkorven finds back in the pool sheet as Uitslag and
        // Inleg. Unequal values make a swapped field visible.
        const QByteArray niveau2 = sim::poulelijst({4, 0, 2}, 1, 7);
        klok.setPoulelijsten({sim::poulelijst({}, 0, 0), niveau2});
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v = verbinding(*poort);
        const AtisPoulelijsten p = atisPoulelijsten(v, 1, false, top ? atis::TopType : atis::BenzingType, vlucht);
        QCOMPARE(int(p.uitkomst), int(Uitkomst::Ok));
        // The result has one entry for every level, although the clock was given only two lists.
        // Level 2 therefore stands at index 1.
        QCOMPARE(p.lijsten.size(), atis::Niveaus);
        QCOMPARE(p.lijsten[1], niveau2);
        QTEST(klok.poulvraag(), "vraag");
        QVERIFY(!poort->isOpen());
    }

    // Basketing: the race read from the clock becomes the member's clock,
    // pigeons and pool sheet.
    void inkorven()
    {
        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::inkorftabellen();
        sim::AtisKlok klok;
        vulKlok(klok);
        Atisvlucht v;
        {
            const AtisUitlezing u = lees(klok);
            QVERIFY(u.ok());
            v.duiven = u.duiven;
            v.basisdata = u.basisdata;
            v.atistype = u.atistype;
        }
        // The race to store. Pigeons in the frames that belong to another race are passed over.
        v.atisnr = 1;
        // Level 1 has an empty list, level 2 has one pool with count 3, Uitslag 1 and Inleg 2.
        v.poulelijsten = {sim::poulelijst({}, 0, 0), sim::poulelijst({3}, 1, 2)};
        const QDateTime zet = atis::systeemtijd(v.basisdata, 47, 2024);
        SharedObjects &s = shared();
        Inkorftabellen &t = voorinput();
        const Atisuitkomst u = atislezen(v, zet, t, {s.lid, s.klok, s.duif}, onthoud);
        QVERIFY2(u.gelezen, qPrintable(u.fout));
        QCOMPARE(u.geteld, 3);       // the pigeon numbered 0 counts ...
        QCOMPARE(u.opgeslagen, 2);   // ... but is not stored, nor is race 2's
        QVERIFY(g_meldingen.isEmpty());

        s.lid.setIndex("NPO-lidnr");
        QCOMPARE(s.lid.seek(Jansen), 0);
        QCOMPARE(s.lid.text("EC-systeem"), "Atis/Benzing");
        QCOMPARE(s.lid.text("Serienummer"), "SER123");
        s.klok.setIndex("SLEUTEL");
        // The clock record is found by member and sequence number of the clock together.
        QCOMPARE(s.klok.seek(klokSleutel(Jansen, 1)), 0);
        QCOMPARE(s.klok.field("ZETSLAG").toDateTime(), zet);
        QCOMPARE(s.klok.text("Systeem"), "Atis");

        s.duif.setIndex("Ringkey");
        QCOMPARE(s.duif.seek(ringkey(24, 8172636)), 0);
        QCOMPARE(s.duif.text("Sexe"), "V");
        // The member number followed by the pigeon's sequence number in four digits: pigeon 2
        // gives 123456780002.
        QCOMPARE(s.duif.text("Lidget"), Jansen + "0002");
        QCOMPARE(s.duif.text("Chipring"), "0A1B2C3E");
        // Each pigeon keeps its own basketing moment.
        QCOMPARE(s.duif.field("Ingekorfd").toDateTime(), Inkorf1.addSecs(60));
        QCOMPARE(s.duif.text("EFA"), "BENZING");
        QCOMPARE(s.duif.text("CRC"), "AB");
        QCOMPARE(s.duif.seek(ringkey(24, 8172635)), 0);
        QCOMPARE(s.duif.text("Sexe"), "M");
        QCOMPARE(s.duif.field("Ingekorfd").toDateTime(), Inkorf1);
        // The pigeon numbered 0 and the one of race 2 must leave no record at all.
        QVERIFY(s.duif.seek(ringkey(23, 1234567)) != 0);
        QVERIFY(s.duif.seek(ringkey(5, 702418)) != 0);

        // Row 1 carries the counted pigeons; level 2's list its pool count.
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Inleg), "3");
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Uitslag), "0");
        QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::Inleg), "2");
        QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::Uitslag), "1");
        QCOMPARE(t.flexpoul.textMatrix(2, poulestaat::kolom(2)), "3");
    }

    // No clock is needed here: the frames are built by hand, and no member is added first. The
    // reader must refuse before it writes, so both stores stay empty.
    void inkorvenOnbekendLid()
    {
        qortest::inkorfwedvlucht();
        qortest::inkorftabellen();
        Atisvlucht v;
        v.atisnr = 1;
        v.basisdata = Adresframe{'l', '!', 'G', sim::systeem("SER1", "X", 1234, 5678, "240517063000", "", "")}.bytes();
        v.duiven = {Adresframe{'l', '!', 'L', sim::duif(24, 8172635, false, 1, {}, 1, "0A", Inkorf1)}.bytes()};
        SharedObjects &s = shared();
        const Atisuitkomst u = atislezen(v, Inkorf1, voorinput(), {s.lid, s.klok, s.duif}, onthoud);
        QVERIFY(!u.gelezen);
        QCOMPARE(g_meldingen.size(), 1);
        QCOMPARE(g_meldingen[0].tekst, QLatin1String(tekst::AtisOnbekendLid));
        QCOMPARE(s.duif.recordCount(), 0);
        QCOMPARE(s.klok.recordCount(), 0);
    }

    // Arrivals: the clock's times and the clocked pigeons with the speed
    // the flight-time rule gives them.
    void aankomsten()
    {
        qortest::inkorfwedvlucht(false);
        Globals &g = globals();
        // Task 2 is the arrival side; the tables are made up for the same task below.
        g.taak = 2;
        g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
        g.overnachtingen = 1;
        g.losplaatsbreedte = QStringLiteral("+470500.00");
        g.losplaatslengte = QStringLiteral("+022400.00");
        qortest::lid(Jansen, "JANSEN", "1234");
        taaktabellenopmaken(2);
        Lichttabellen &t = prijzen();
        sim::AtisKlok klok;
        vulKlok(klok);
        Atisvlucht v;
        {
            const AtisUitlezing u = lees(klok);
            QVERIFY(u.ok());
            v.duiven = u.duiven;
            v.basisdata = u.basisdata;
            v.atistype = u.atistype;
        }
        v.atisnr = 1;
        const QDateTime zet = atis::systeemtijd(v.basisdata, 47, 2024);
        // The three times follow each other at 47, 59 and 71, twelve digits apiece.
        const QDateTime eigen = atis::systeemtijd(v.basisdata, 59, 2024);
        const QDateTime stop = atis::systeemtijd(v.basisdata, 71, 2024);
        SharedObjects &s = shared();

        // Not a participant of this race: nothing, and no message.
        const Atisuitkomst niet = atisprijzen(v, zet, eigen, stop, t, {s.lid, s.klok, s.duif}, onthoud);
        QVERIFY(!niet.gelezen && niet.lid.isEmpty());
        QVERIFY(g_meldingen.isEmpty());
        QCOMPARE(s.klok.recordCount(), 0);

        // Being a participant is decided by a row in this sheet with the member number in column
        // 1. This row is the only difference between the refused call above and the accepted one
        // below.
        t.flexpoul.setRows(2);
        t.flexpoul.setTextMatrix(1, 0, "1234");
        t.flexpoul.setTextMatrix(1, 1, Jansen);
        const Atisuitkomst u = atisprijzen(v, zet, eigen, stop, t, {s.lid, s.klok, s.duif}, onthoud);
        QVERIFY2(u.gelezen, qPrintable(u.fout));
        QCOMPARE(u.opgeslagen, 1);

        s.klok.setIndex("SLEUTEL");
        QCOMPARE(s.klok.seek(klokSleutel(Jansen, 1)), 0);
        QCOMPARE(s.klok.field("M_KLOK").toDateTime(), stop);
        QCOMPARE(s.klok.field("L_KLOK").toDateTime(), eigen);
        // The clock's own time minus the stop time: 20:30:05 against 20:30:00 gives 5 seconds.
        QCOMPARE(s.klok.text("VERLOOP"), "5");
        QCOMPARE(s.klok.text("Serienr"), "SER123");

        s.duif.setIndex("Ringkey");
        QCOMPARE(s.duif.seek(ringkey(24, 8172635)), 0);
        const double afstand = s.duif.number("Afstand");
        QVERIFY(afstand > 100000);
        QDateTime aankomst(QDate(2024, 5, 18), QTime(14, 12, 30));
        // eigen is const and still needed for the second read, so vliegtijd gets a copy.
        QDateTime klokeigen = eigen;
        double uit = 0;
        // The expected speed comes from the rule itself, fed with the times and distance of this
        // race. The test thus guards what the reader passes on, not the formula.
        const double snelheid = vliegtijd(zet, stop, g.losdatum, aankomst, klokeigen, afstand, uit, 2, 2);
        QVERIFY(snelheid > 0);
        QCOMPARE(s.duif.number("Snelheid"), snelheid);
        // Only the time of day from 0518141230 is kept here, without the date.
        QCOMPARE(s.duif.text("Const-tijd"), "141230");
        QCOMPARE(s.duif.text("Ornik"), "2C");
        QCOMPARE(s.duif.text("vak"), "2");
        QVERIFY(s.duif.seek(ringkey(24, 8172636)) != 0);   // basketed, not clocked

        // A second read keeps the clock record and overwrites its times.
        QVERIFY(atisprijzen(v, zet, eigen, stop, t, {s.lid, s.klok, s.duif}, onthoud).gelezen);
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
        sim::AtisKlok klok;
        // The pigeons arrive on 18 May at 16:00 and on 19 May at 10:00. The closing times in the
        // system record lie on 19 May for that reason, after both arrivals.
        klok.setDuiven({sim::duif(24, 8172635, false, 1, "0518160000", 1, "0A1B2C3D", Inkorf1),
                        sim::duif(24, 8172636, true, 1, "0519100000", 2, "0A1B2C3E", Inkorf1)});
        klok.setSysteem(sim::systeem("SER123", "JANSEN", 1234, 5678, "240517063000", "240519203005", "240519203000"));
        Atisvlucht v;
        {
            const AtisUitlezing u = lees(klok);
            QVERIFY(u.ok());
            v.duiven = u.duiven;
            v.basisdata = u.basisdata;
            v.atistype = u.atistype;
        }
        v.atisnr = 1;
        SharedObjects &s = shared();
        const Atisuitkomst u = atisprijzen(v, atis::systeemtijd(v.basisdata, 47, 2024),
                                           atis::systeemtijd(v.basisdata, 59, 2024),
                                           atis::systeemtijd(v.basisdata, 71, 2024), t, {s.lid, s.klok, s.duif}, onthoud);
        QVERIFY2(u.gelezen, qPrintable(u.fout));
        QCOMPARE(u.opgeslagen, 2);
        QCOMPARE(qortest::nacht::nachtfactor(s.duif, 24, 8172635), "N");
        // An N here would mean that the factor of the first pigeon was carried over into the
        // record of the second.
        QCOMPARE(qortest::nacht::nachtfactor(s.duif, 24, 8172636), "");
    }
};

// Makes the main function with a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestAtis)
#include "tst_atis.moc"
