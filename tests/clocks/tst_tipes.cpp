// Reading a Tipes clock on the simulated antenna and turning a race of it
// into basketing data (clock record, pool sheets, basketed pigeons, loft
// rings) and arrival data (clock record, clocked pigeons and their speeds).

#include "basketing/support_basketing.h"
#include "clocks/support_clocksim.h"
#include "clocks/support_tipesklok.h"
#include "clocks/frames.h"
#include "clocks/primitives.h"
#include "clocks/racestore.h"
#include "clocks/tipesrace.h"
#include "clocks/tipesread.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QtTest>

using namespace qor;
using namespace qor::clocks;
using namespace clocksim;

namespace {

// The first four characters are the number of club 1234 that init() sets up, and the eight
// together are the member number init() registers. The clock reader refuses a number of another
// length, which onbekendLid() tries with seven characters.
const QString Lid = QStringLiteral("12340001");

// Two races of 30 pigeons; race 2's pigeons carry other rings.
QList<TipesRecord> tweeVluchten()
{
    QList<TipesRecord> uit;
    for (int vlucht = 1; vlucht <= 2; ++vlucht)
        for (int i = 1; i <= 30; ++i) {
            TipesRecord r;
            r.vluchtnr = vlucht == 1 ? QStringLiteral("0001") : QStringLiteral("0002");
            r.vluchtnaam = vlucht == 1 ? QStringLiteral("A24BOURGES") : QStringLiteral("A25ORLEANS");
            // Race 1 gets rings 100001 to 100030 and race 2 gets 200001 to 200030, so a pigeon of
            // the wrong race in the store is recognised by its ring alone.
            r.ring = QString::number(vlucht * 100000 + i);
            // Race times 100 plus the pigeon's number, padded to four digits: pigeon 7 of race 1
            // gives 107, so the chip is 0A1B0107. inkorvenVanDeKlok() looks for exactly that
            // value.
            r.chip = QStringLiteral("0A1B%1").arg(vlucht * 100 + i, 4, 10, QLatin1Char('0'));
            r.volgnummer = i;
            r.vak = i;
            r.sexe = i % 2 ? QStringLiteral("M") : QStringLiteral("V");
            // Odd pigeons point at the second entry of the clock's device list and even ones at
            // the first, so a stored antenna number shows whether the index was followed.
            r.apparaat = i % 2;
            uit << r;
        }
    return uit;
}

// One read-out as a test sees it: the outcome together with the messages in the order they were
// given, because several tests judge the failure by its text.
struct Klokrit {
    TipesLeesuitkomst uit;
    QStringList meldingen;
};

// Runs a whole read-out against the simulated clock, with the port and connection living just for
// this call. The member check is replaced by the fixed answer in lidBekend, so the member table
// plays no part in whether the read-out goes on.
Klokrit lees(TipesApparaat &klok, int taak = 1, bool lidBekend = true)
{
    // The rig, the port and the connection are declared in the order they depend on each other.
    // C++ destroys them in reverse, so the connection goes before the port it was built on.
    Testopstelling opstelling(klok.pad());
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    Klokrit l;
    // The messages are collected by reference in the local result, so this callback must not be
    // used after lees() has returned.
    v.melder = [&l](const Melding &m) { l.meldingen << m.tekst; };
    TipesLeesopdracht o;
    o.taak = taak;
    o.verbindingMaken = [] { return true; };
    o.lidBekend = [lidBekend](const QString &) { return lidBekend; };
    l.uit = tipesUitlezen(v, o);
    return l;
}

// A Benzing basketing antenna: it polls, takes the command in its answer to
// the poll, and sends the clock's answer in frames, each to be acknowledged.
QByteArray peiling()
{
    // The length 6 has to be given: the poll contains a zero byte, and a construction from the
    // bare literal would stop there. The checksum is taken over these six bytes and then added
    // behind them.
    QByteArray p("lUP\x02\x00\x07", 6);
    return p + checksom8(p);
}
constexpr int kBevestiging = 6;    // the program's bare acknowledgement
constexpr int kCommandoframe = 8;  // the program's answer carrying a command

// One exchange: after the command, `antwoord` and EOT in frames of at most
// 100 bytes; then the antenna polls again.
void benzingAntwoord(ScriptApparaat &a, const QByteArray &antwoord)
{
    // EOT counts as part of the text that is cut up. An answer of 150 bytes becomes 151 and goes
    // out as frames of 100 and 51, and an empty answer still gives one frame holding just the EOT.
    const QByteArray tekst = antwoord + '\x04';
    // The first data frame follows the program's command frame; each later one follows a bare
    // acknowledgement. Hence the switch after the first turn of the loop.
    int na = kCommandoframe;
    for (qsizetype i = 0; i < tekst.size(); i += 100) {
        // The payload starts with a zero byte in front of the piece of text, so a full frame
        // carries 101 bytes. The length is spelled out here too, as a zero byte in a plain literal
        // would be lost.
        a.na(na, Adresframe{'l', 'U', 'D', QByteArray(1, '\0') + tekst.mid(i, 100)}.bytes());
        na = kBevestiging;
    }
    // The closing poll waits for the acknowledgement of the last data frame. It is what the
    // program answers with its next command, so several calls in a row script several exchanges.
    a.na(kBevestiging, peiling());
}

int telRecords(RecordStore &s)
{
    // A closed store gives -1 and an empty one 0. Comparing counts before and after a refused read
    // therefore also notices a store that was opened in between.
    return s.isOpen() ? s.recordCount() : -1;
}

// Five pigeons of race 0001, as their records stand.
QList<QByteArray> vijfRecords()
{
    // The records are returned as raw bytes, one per list entry, so that a test can damage a
    // single record or the separator between two. The rings run from 800001 to 800005; what is not
    // set here keeps the default of TipesRecord.
    QList<QByteArray> uit;
    for (int i = 1; i <= 5; ++i) {
        TipesRecord r;
        r.ring = QString::number(800000 + i);
        r.volgnummer = i;
        uit << r.tekst();
    }
    return uit;
}
QByteArray vijfPoulen()
{
    // Level 1 has 3 pigeons in its pool and level 2 has 2, both out of 5. That agrees with the
    // five records of vijfRecords(), which matters because a pool larger than the race is refused.
    return tipesPoulblok(QStringLiteral("0001"), QStringLiteral("A24BOURGES"),
                         {tipesNiveau(1, {3}, 5, 1, false), tipesNiveau(2, {2}, 5, 0, false)});
}
QByteArray ulzGestopt()
{
    // Set on 17 May 2024 at 19:30 and stopped on 18 May, when the clock read 18:00:04 against a
    // reference of 18:00:00. Three dates and times of 12 digits and a four-character code make 40
    // characters, the length the damage tests shorten and lengthen by one.
    return tipesUlz(QStringLiteral("170524"), QStringLiteral("193000"), QStringLiteral("180524"),
                    QStringLiteral("180004"), QStringLiteral("180524"), QStringLiteral("180000"));
}

} // namespace

// Qt Test runs the private slots as tests, calling init() and cleanup() around each of them and
// around each row of a data table. A slot ending in _data fills the table for the slot of the same
// name, so the two names must stay paired. inzet() and aankomst() are plain private functions,
// which keeps them from being run as tests.
class TestTipes : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recordEnLijst();
    void inkorvenVanDeKlok();
    void poullijstenPerVersie_data();
    void poullijstenPerVersie();
    void slaafklokGeeftAlleenKlok();
    void klokStoptHalverwege_data();
    void klokStoptHalverwege();
    void onbekendLid();
    void benzingAntenne();
    void benzingAntenneZwijgt();
    void aankomsten();
    void aankomstVoorLossingEnNietGestopt();
    void beschadigdAntwoordGeweigerd_data();
    void beschadigdAntwoordGeweigerd();
    void duivenVanAnderLidGenoemd();

private:
    TipesInzet inzet();
    TipesAankomst aankomst();
    // Owns the program folder of the running test. It is made anew in init() and dropped in
    // cleanup(), so files written by one test do not reach the next.
    std::unique_ptr<qortest::ProgramFolder> m_map;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};

// Builds the same starting point for each test. The folder comes first, then the shared state,
// race data and task tables are reset, and after that the records are filled in. A reset placed
// after the filling calls could undo them.
void TestTipes::init()
{
    m_map = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_map);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
    qortest::inkorfwedvlucht();
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::lid(Lid, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    // Two organisations give the pool sheet two rows for the member, which is why the basketing
    // tests look at rows 1 and 2.
    qortest::tweeOrganisaties();
    qortest::inkorftabellen();
}

void TestTipes::cleanup()
{
    // The dialogs are detached and the shared state is reset while the folder object still exists;
    // the folder goes last because the stores were set up with it.
    setDialogService(nullptr);
    resetShared();
    m_map.reset();
}

TipesInzet TestTipes::inzet()
{
    // The grid and the stores go in as the program's own objects, so the tests read the results
    // back through voorinput() and shared(), not from this job.
    const RaceData &rd = racedata();
    TipesInzet o{voorinput().flexpoul, rd.werk, rd.pooltabel.data(), shared().klok, shared().duif, shared().hok};
    o.station = QStringLiteral("1234");
    o.inkorflokaal = QStringLiteral("1234");
    o.wedvluchtcode = QStringLiteral("A24");
    o.wedvlucht = QStringLiteral("BOURGES");
    // Half an hour after the 19:30 basketing time in the records, on the same evening.
    o.nu = QDateTime(QDate(2024, 5, 17), QTime(20, 0));
    o.jaar = 2024;
    // The setting is read at the moment of this call. A test that wants "Aantal gezet" on must set
    // the global before it calls inzet(), as poullijstenPerVersie() does.
    o.aantalgezetauto = globals().aantalgezetauto;
    return o;
}

void TestTipes::recordEnLijst()
{
    // Race 1 basketed on two days, race 3, race 2, and the "9999" records
    // that are never a race: four rows in order.
    QList<TipesRecord> r(6);
    // Records left alone here keep basketing day 17. The two of race 0001 on that day share one
    // row, the one on day 18 gets its own, and with races 0002 and 0003 that makes four rows,
    // sorted by number and then by date.
    r[0].vluchtnr = QStringLiteral("0003");
    r[1].vluchtnr = QStringLiteral("0001");
    r[2].vluchtnr = QStringLiteral("0001");
    r[2].inkorfdag = 18;
    r[3].vluchtnr = QStringLiteral("0002");
    r[4].vluchtnr = QStringLiteral("9999");
    r[5].vluchtnr = QStringLiteral("0001");
    const TipesVluchtdata data = tipesVluchtdata(tipesVlucht(r) + '\x04');
    QVERIFY(!data.fout);
    const QList<TipesWedvlucht> lijst = tipesWedvluchten(data.duiven, 2024);
    QCOMPARE(lijst.size(), 4);
    QCOMPARE(lijst.at(0).nummer, QStringLiteral("0001"));
    QCOMPARE(lijst.at(0).inkorfdatum, QDate(2024, 5, 17));
    QCOMPARE(lijst.at(1).inkorfdatum, QDate(2024, 5, 18));
    QCOMPARE(lijst.at(2).nummer, QStringLiteral("0002"));
    QCOMPARE(lijst.at(3).nummer, QStringLiteral("0003"));

    // This record differs from the default in its race number alone, so the values below are the
    // defaults written out and read back. The race name keeps its padding: 10 letters and 4
    // spaces.
    const auto d = tipesDuifRecord(r[3].tekst()).record;
    QVERIFY(d);
    QCOMPARE(d->ring, QStringLiteral("1234567"));
    QCOMPARE(d->jaar, 23);
    QCOMPARE(d->vluchtnaam, QStringLiteral("A24BOURGES    "));

    // The flag is looked up by race number. A race that is not in the list gives 0, the same value
    // as a master clock, so a missing entry does not turn a clock into a slave.
    QCOMPARE(tipesMasterSlave("0001 0\t0002 1\x04", QStringLiteral("0002")), 1);
    QCOMPARE(tipesMasterSlave("0001 0\x04", QStringLiteral("0007")), 0);
    // The index counts from 0 and the type in front of the dash is dropped. An index past the end
    // of the list gives an empty text.
    QCOMPARE(tipesApparaatnummer({QStringLiteral("005-21004711")}, 0), QStringLiteral("21004711"));
    QVERIFY(tipesApparaatnummer({QStringLiteral("005-21004711")}, 1).isEmpty());
}

void TestTipes::inkorvenVanDeKlok()
{
    TipesApparaat klok;
    const QByteArray poul = tipesPoulblok(QStringLiteral("0001"), QStringLiteral("A24BOURGES"),
                                          {tipesNiveau(1, {7}, 30, 1, false), tipesNiveau(2, {4}, 30, 0, false)});
    tipesKlokInstellen(klok, Lid, tipesVlucht(tweeVluchten()), poul,
                       tipesUlz(QStringLiteral("170524"), QStringLiteral("193000"), QStringLiteral("180524"),
                                QStringLiteral("180004"), QStringLiteral("180524"), QStringLiteral("180000")));
    const Klokrit l = lees(klok);
    QVERIFY2(l.uit.soort == TipesLeesuitkomst::Klaar, qPrintable(l.meldingen.join(QLatin1Char('|'))));
    const TipesUitlezing &u = l.uit.uitlezing;
    QCOMPARE(u.npolidnr, Lid);
    QCOMPARE(u.versie, QStringLiteral("V3.10NL"));
    QCOMPARE(u.serienr, QStringLiteral("MC21004711"));
    QCOMPARE(u.apparaten.size(), 2);
    QCOMPARE(tipesWedvluchten(tipesVluchtdata(u.vlucht).duiven, 2024).size(), 2);

    const int duivenVoor = telRecords(shared().duif);
    // The race number, the number with the race code behind it, and the master/slave flag, here 0
    // for a master clock.
    TipesKeuze k{QStringLiteral("0001"), QStringLiteral("0001A24"), 0};
    const TipesRaceuitkomst uit = leesinzet(u, k, inzet());
    QVERIFY2(uit.ok, qPrintable(uit.fout));
    QCOMPARE(uit.aantal, 30);
    QCOMPARE(uit.opgeslagen, 30);
    QCOMPARE(telRecords(shared().duif), duivenVoor + 30);

    // A basketed pigeon as the pigeon store and the loft-ring store hold it.
    RecordStore &duif = shared().duif;
    // The index must be chosen before the seek, since the key is looked up in the current one. A
    // seek that returns 0 has found the record, and the field reads that follow depend on it.
    duif.setIndex(QStringLiteral("Ringkey"));
    // Pigeon 7 of race 1 has ring 100007 (1 x 100000 + 7), chip number 0107 and basket place 7. It
    // is odd, so its device index is 1 and its antenna is the second in the list, 00088123.
    QCOMPARE(duif.seek(ringkey(23, 100007)), 0);
    QCOMPARE(duif.text(QStringLiteral("Lid")).trimmed(), Lid);
    QCOMPARE(duif.text(QStringLiteral("Chipring")).trimmed(), QStringLiteral("0A1B0107"));
    QCOMPARE(duif.number(QStringLiteral("vak")), 7.0);
    QCOMPARE(duif.text(QStringLiteral("ESA")).trimmed(), QStringLiteral("00088123"));
    QCOMPARE(duif.field(QStringLiteral("Ingekorfd")).toDateTime(), QDateTime(QDate(2024, 5, 17), QTime(19, 30)));
    RecordStore &hok = shared().hok;
    hok.setIndex(0);
    QCOMPARE(hok.seek(ringkey(23, 100007)), 0);
    QCOMPARE(hok.text(QStringLiteral("Lid")).trimmed(), Lid);
    QCOMPARE(hok.text(QStringLiteral("Systeem")).trimmed(), QStringLiteral("Tipes-klok"));
    QCOMPARE(hok.number(QStringLiteral("Korf")), 1.0);
    // Race 2's pigeons are not this race's.
    QVERIFY(duif.seek(ringkey(23, 200007)) != 0);

    // The clock record under the member's first clock number.
    RecordStore &klokken = shared().klok;
    klokken.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(klokken.seek(klokSleutel(Lid, 1)), 0);
    QCOMPARE(klokken.text(QStringLiteral("Serienr")).trimmed(), QStringLiteral("MC21004711"));
    QCOMPARE(klokken.field(QStringLiteral("ZETSLAG")).toDateTime(), QDateTime(QDate(2024, 5, 17), QTime(19, 30)));

    // The pool sheet: with "Aantal gezet" off row 1 takes the number of
    // pigeons whatever the pool list said; the pools follow the list.
    const Grid &fp = voorinput().flexpoul;
    // Rows 1 and 2 belong to the two organisations and take levels 1 and 2 of the pool list, hence
    // 7 and 4 in the same pool column.
    QCOMPARE(fp.textMatrix(1, poulestaat::Inleg), QStringLiteral("30"));
    QCOMPARE(fp.textMatrix(1, poulestaat::Lid), Lid);
    QCOMPARE(fp.textMatrix(1, poulestaat::kolom(2)), QStringLiteral("7"));
    QCOMPARE(fp.textMatrix(2, poulestaat::kolom(2)), QStringLiteral("4"));
    QCOMPARE(fp.textMatrix(2, poulestaat::Inleg), QStringLiteral("30"));

    // Read again: the same clock (same serial number) keeps its number and
    // no pigeon is doubled.
    const TipesRaceuitkomst weer = leesinzet(u, k, inzet());
    QVERIFY(weer.ok);
    QCOMPARE(weer.klokrij, 1);
    QCOMPARE(telRecords(shared().duif), duivenVoor + 30);
}

void TestTipes::poullijstenPerVersie_data()
{
    QTest::addColumn<QString>("versie");
    QTest::addColumn<bool>("oud");
    // The two rows stand on either side of the boundary: V3.00NL already uses the new layout of a
    // pool level, and V2.90NL still has the old one. The second column tells the helper which
    // layout to build.
    QTest::newRow("below V3.00NL") << QStringLiteral("V2.90NL") << true;
    QTest::newRow("V3.00NL itself") << QStringLiteral("V3.00NL") << false;
}

void TestTipes::poullijstenPerVersie()
{
    QFETCH(QString, versie);
    QFETCH(bool, oud);
    // This has to come before inzet(), which copies the setting into the job.
    globals().aantalgezetauto = true;
    TipesUitlezing u;
    u.npolidnr = Lid;
    u.versie = versie;
    u.serienr = QStringLiteral("MC1");
    // All six records are defaults and carry the same ring, so the 6 expected in the stake column
    // counts records and not different pigeons.
    QList<TipesRecord> r(6);
    u.vlucht = tipesVlucht(r) + '\x04';
    u.poul = tipesPoulblok(QStringLiteral("0001"), QStringLiteral("A24BOURGES"),
                           {tipesNiveau(1, {5}, 6, 1, oud)});
    const TipesRaceuitkomst uit = leesinzet(u, {QStringLiteral("0001"), QStringLiteral("0001A24"), 0}, inzet());
    QVERIFY(uit.ok);
    const Grid &fp = voorinput().flexpoul;
    QCOMPARE(fp.textMatrix(1, poulestaat::kolom(2)), QStringLiteral("5"));
    QCOMPARE(fp.textMatrix(1, poulestaat::Uitslag), QStringLiteral("0"));
    // "Aantal gezet" on: every organisation's sheet gets the pigeons.
    QCOMPARE(fp.textMatrix(1, poulestaat::Inleg), QStringLiteral("6"));
    QCOMPARE(fp.textMatrix(2, poulestaat::Inleg), QStringLiteral("6"));
}

void TestTipes::slaafklokGeeftAlleenKlok()
{
    TipesUitlezing u;
    u.npolidnr = Lid;
    u.serienr = QStringLiteral("MC2");
    u.vlucht = tipesVlucht(QList<TipesRecord>(4)) + '\x04';
    const int duivenVoor = telRecords(shared().duif);
    // The flag 1 makes this a slave clock. The race data hold four pigeons, yet the pigeon count
    // stays the same, one clock record is added and the pool sheet keeps just its heading row.
    const TipesRaceuitkomst uit = leesinzet(u, {QStringLiteral("0001"), QStringLiteral("0001A24"), 1}, inzet());
    QVERIFY(uit.ok);
    QCOMPARE(telRecords(shared().duif), duivenVoor);
    QCOMPARE(telRecords(shared().klok), 1);
    QCOMPARE(voorinput().flexpoul.rows(), 1);

    // A race the clock does not hold: the message, nothing written.
    const TipesRaceuitkomst geen = leesinzet(u, {QStringLiteral("0009"), QStringLiteral("0009A24"), 0}, inzet());
    QCOMPARE(geen.melding, QStringLiteral("Geen wedvluchtgegevens voor wedvlucht: 0009 in de klok."));
    QCOMPARE(telRecords(shared().klok), 1);
}

void TestTipes::klokStoptHalverwege_data()
{
    QTest::addColumn<int>("fout");
    // The fault goes through the table as a number and is turned back into a Fout by the test.
    QTest::newRow("silent during the race data") << int(Fout::Stil);
    QTest::newRow("unplugged during the race data") << int(Fout::Loskoppelen);
}

void TestTipes::klokStoptHalverwege()
{
    QFETCH(int, fout);
    TipesApparaat klok;
    tipesKlokInstellen(klok, Lid, tipesVlucht(tweeVluchten()));
    // Answers: 190, 188, 184, 179, 183, 195, then the race data.
    klok.setFout(Fout(fout), 6);
    // Taken before the read-out, because the check is that none of the three stores changes when
    // the clock drops out after it has already given its member number and other data.
    const int duiven = telRecords(shared().duif), klokken = telRecords(shared().klok), ringen = telRecords(shared().hok);
    const Klokrit l = lees(klok);
    QCOMPARE(l.uit.soort, TipesLeesuitkomst::Mislukt);
    QVERIFY(!l.meldingen.isEmpty());
    QVERIFY(l.uit.uitlezing.vlucht.isEmpty() || l.uit.soort != TipesLeesuitkomst::Klaar);
    QCOMPARE(telRecords(shared().duif), duiven);
    QCOMPARE(telRecords(shared().klok), klokken);
    QCOMPARE(telRecords(shared().hok), ringen);
}

void TestTipes::onbekendLid()
{
    TipesApparaat klok;
    tipesKlokInstellen(klok, QStringLiteral("99990001"), tipesVlucht(tweeVluchten()));
    // The false makes the member check say no, and the read-out then returns the member's details
    // from the clock instead of going on to the race data.
    const Klokrit l = lees(klok, 1, false);
    QCOMPARE(l.uit.soort, TipesLeesuitkomst::LidOnbekend);
    const TipesNieuwLid &n = l.uit.nieuwLid;
    QCOMPARE(n.naam, QStringLiteral("KLAASSEN"));
    QCOMPARE(n.adres.trimmed(), QStringLiteral("DORPSSTRAAT 1"));
    QCOMPARE(n.postcode, QStringLiteral("9401 AB"));
    QCOMPARE(n.woonplaats, QStringLiteral("ASSEN"));
    QCOMPARE(n.oost, QStringLiteral("+006333.00"));
    QCOMPARE(n.noord, QStringLiteral("+525959.00"));
    // The details are not stored by the read-out itself; the caller adds the member in this
    // separate step, after which the number can be found in the member table.
    QVERIFY(tipesLidToevoegen(shared().lid, n));
    shared().lid.setIndex(1);
    QCOMPARE(shared().lid.seek(QStringLiteral("99990001")), 0);
    // The name part of this field holds six letters, so KLAASSEN is found back as KLAASS.
    QCOMPARE(shared().lid.text(QStringLiteral("Naam/plaats")).trimmed(), QStringLiteral("KLAASS"));

    // A member number that is not 8 characters: no member data in the clock.
    TipesApparaat leeg;
    // Seven characters. The member check would say yes here, so it is the length that ends the
    // read-out.
    tipesKlokInstellen(leeg, QStringLiteral("1234567"), {});
    const Klokrit l2 = lees(leeg);
    QCOMPARE(l2.uit.soort, TipesLeesuitkomst::Mislukt);
    QCOMPARE(l2.meldingen, QStringList{QString::fromLatin1(tipestekst::GeenNaw)});

    // A clock that does not echo 190 twice: the antenna's message.
    TipesApparaat uit;
    uit.setZonderEcho(true);
    const Klokrit l3 = lees(uit);
    QCOMPARE(l3.uit.soort, TipesLeesuitkomst::Mislukt);
    QVERIFY2(l3.meldingen.contains(QString::fromLatin1(tekst::TipesCommunicatie)),
             qPrintable(l3.meldingen.join(QLatin1Char('|'))));
}

// Through a Benzing antenna at arrivals: the race data without the
// antenna's leading characters, the member, set and stop times, the serial
// number from its "M", the master/slave flags; no version, no device list.
void TestTipes::benzingAntenne()
{
    const QByteArray vlucht = tipesVlucht(tweeVluchten().mid(0, 2));
    ScriptApparaat antenne;
    // The antenna opens with a poll and polls again after the acknowledgement. The answers below
    // must stand in the order in which the program sends its commands: race data, member, set and
    // stop times, serial number, master/slave flags.
    antenne.hello(peiling()).na(kBevestiging, peiling());
    benzingAntwoord(antenne, QByteArray("\x02{") + vlucht);
    benzingAntwoord(antenne, "  " + Lid.toLatin1());
    benzingAntwoord(antenne, "180524193000180524193000180524193000C0DE");
    // The serial number starts at the M, so the two characters before it are dropped. It is cut at
    // ten characters: M12345678901 becomes M123456789.
    benzingAntwoord(antenne, "xxM12345678901");
    benzingAntwoord(antenne, "0001 0\t0002 0");
    Testopstelling opstelling(antenne.pad());
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    QStringList meldingen;
    v.melder = [&meldingen](const Melding &m) { meldingen << m.tekst; };
    TipesLeesopdracht o;
    o.apparaat = Tipesapparaat::Benzing;
    o.taak = 2;
    o.verbindingMaken = [] { return true; };
    // Compares with the exact number, so the read-out ends well here just when the two spaces in
    // front of the member number have been taken off.
    o.lidBekend = [](const QString &n) { return n == Lid; };
    const TipesLeesuitkomst uit = tipesUitlezen(v, o);
    QVERIFY2(meldingen.isEmpty(), qPrintable(meldingen.join(QLatin1Char('|'))));
    QCOMPARE(uit.soort, TipesLeesuitkomst::Klaar);
    const TipesUitlezing &u = uit.uitlezing;
    QCOMPARE(u.vlucht, vlucht + '\x04');
    QCOMPARE(u.npolidnr, Lid);
    QCOMPARE(u.ulz, QByteArray("180524193000180524193000180524193000C0DE\x04"));
    QCOMPARE(u.serienr, QStringLiteral("M123456789"));
    QCOMPARE(u.masterslave, QByteArray("0001 0\t0002 0\x04"));
    QVERIFY(u.versie.isEmpty() && u.apparaten.isEmpty() && u.poul.isEmpty());
    // The first two records both belong to race 0001, so they make a single row in the race list.
    QCOMPARE(tipesWedvluchten(tipesVluchtdata(u.vlucht).duiven, 2024).size(), 1);
}

// An antenna that stops answering after the race data: its time-out is said
// and nothing is kept.
void TestTipes::benzingAntenneZwijgt()
{
    ScriptApparaat antenne;
    // The script holds one answer, the race data. The next command gets no reply, so the member
    // check is never reached and needs no callback in the job.
    antenne.hello(peiling()).na(kBevestiging, peiling());
    benzingAntwoord(antenne, tipesVlucht(tweeVluchten().mid(0, 2)));
    Testopstelling opstelling(antenne.pad());
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    QStringList meldingen;
    v.melder = [&meldingen](const Melding &m) { meldingen << m.tekst; };
    TipesLeesopdracht o;
    o.apparaat = Tipesapparaat::Benzing;
    o.taak = 2;
    o.verbindingMaken = [] { return true; };
    const TipesLeesuitkomst uit = tipesUitlezen(v, o);
    QCOMPARE(uit.soort, TipesLeesuitkomst::Mislukt);
    QVERIFY(!meldingen.isEmpty());
    // The time-out may be reported more than once, but no other message may appear beside it.
    for (const QString &m : meldingen)
        QCOMPARE(m, QString::fromLatin1(tekst::Timeout));
}

TipesAankomst TestTipes::aankomst()
{
    // Arrivals work on the grids of the prize task, not on the pool sheet of the basketing task
    // that inzet() hands over.
    Lichttabellen &t = prijzen();
    TipesAankomst o{t.flexpoul, t.flexklok, shared().lid, shared().klok, shared().duif};
    o.wedvluchtcode = QStringLiteral("A24");
    o.wedvlucht = QStringLiteral("BOURGES");
    o.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
    o.overnachtingen = 1;
    o.afstand = 600000;
    // Deliberately far from the race: an arrival is given by day and month, and a year taken from
    // this date instead of from the release would not match the 2024 times the tests expect.
    o.nu = QDateTime(QDate(2026, 1, 2), QTime(9, 0));
    return o;
}

void TestTipes::aankomsten()
{
    Globals &g = globals();
    // The expected speed further down is worked out with the current race context, so release time
    // and nights here must equal those in aankomst(). Change one and the other has to follow.
    g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
    g.rekenmethode = 5;
    g.overnachtingen = 1;
    Grid &fp = prijzen().flexpoul;
    fp.setCols(3);
    // The heading and one row. Columns 0 and 1 hold the club and the member, so the sheet already
    // knows the member when his arrivals are read.
    fp.setRows(2);
    fp.setTextMatrix(1, 0, QStringLiteral("1234"));
    fp.setTextMatrix(1, 1, Lid);

    QList<TipesRecord> r(3);
    for (int i = 0; i < 3; ++i) {
        r[i].status = QStringLiteral("!");
        r[i].aankomstdag = 18;
        r[i].aankomstmaand = 5;
        r[i].ring = QString::number(500 + i);
        r[i].vak = i;
    }
    r[0].aankomsttijd = QStringLiteral("123000");
    r[1].aankomsttijd = QStringLiteral("130000");
    // The same pigeon as the first, clocked later: the faster arrival stays.
    r[2].ring = r[0].ring;
    r[2].aankomsttijd = QStringLiteral("140000");
    // Marks the slower of the two arrivals. The stored pigeon is expected to have 01 here; 05
    // would mean that the later record had replaced the earlier one.
    r[2].ornik = QStringLiteral("5 ");
    TipesUitlezing u;
    u.npolidnr = Lid;
    u.serienr = QStringLiteral("MC3");
    u.vlucht = tipesVlucht(r) + '\x04';
    // Set Friday 17-05 19:30; the clock read 18:00:04 when the reference
    // was 18:00:00 on Saturday.
    u.ulz = tipesUlz(QStringLiteral("170524"), QStringLiteral("193000"), QStringLiteral("180524"),
                     QStringLiteral("180004"), QStringLiteral("180524"), QStringLiteral("180000"));

    const TipesRaceuitkomst uit = leesprijsduif(u, {QStringLiteral("0001"), QStringLiteral("0001A24"), 0}, aankomst());
    QVERIFY2(uit.ok, qPrintable(uit.fout));
    QCOMPARE(uit.opgeslagen, 2);

    RecordStore &klok = shared().klok;
    klok.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(klok.seek(klokSleutel(Lid, 1)), 0);
    // The clock's reading minus the reference: 18:00:04 less 18:00:00 is 4 seconds.
    QCOMPARE(klok.text(QStringLiteral("VERLOOP")).trimmed(), QStringLiteral("4"));
    QCOMPARE(klok.text(QStringLiteral("CRC")).trimmed(), QStringLiteral("C0DE"));

    // The speed is the race arithmetic's, in metres per second.
    RaceContext race = RaceContext::huidig();
    ClockedArrival a;
    // The same figures as in the clock data above, entered by hand: mklok is the reference time
    // and lklok what the clock showed. From 07:30 to 12:30 is 18000 seconds, so 600000 metres come
    // to about 33.3 metres per second before any clock correction.
    a.zetslag = QDateTime(QDate(2024, 5, 17), QTime(19, 30));
    a.mklok = QDateTime(QDate(2024, 5, 18), QTime(18, 0));
    a.lklok = QDateTime(QDate(2024, 5, 18), QTime(18, 0, 4));
    a.constatering = QDateTime(QDate(2024, 5, 18), QTime(12, 30));
    a.afstand = 600000;
    a.vak = 0;
    a.kloktype = 2;
    const FlightResult verwacht = berekenVliegtijd(race, a);
    // Without this check a calculation that gave 0 on both sides would pass the comparison below.
    QVERIFY(verwacht.snelheid > 0);
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Ringkey"));
    QCOMPARE(duif.seek(ringkey(23, 500)), 0);
    QCOMPARE(duif.number(QStringLiteral("Snelheid")), verwacht.snelheid);
    QCOMPARE(duif.text(QStringLiteral("Const-tijd")).trimmed(), QStringLiteral("123000"));
    QCOMPARE(duif.text(QStringLiteral("Ornik")).trimmed(), QStringLiteral("01"));
    QCOMPARE(duif.number(QStringLiteral("Kloknr-1")), 1.0);
}

void TestTipes::aankomstVoorLossingEnNietGestopt()
{
    Grid &fp = prijzen().flexpoul;
    fp.setCols(3);
    fp.setRows(2);
    fp.setTextMatrix(1, 0, QStringLiteral("1234"));
    fp.setTextMatrix(1, 1, Lid);
    QList<TipesRecord> r(2);
    // Both pigeons are clocked at 12:00, one on the 17th and one on the 18th. With the release on
    // the 18th at 07:30 the first is refused and the second stored, and the read as a whole still
    // succeeds.
    for (TipesRecord &x : r) {
        x.status = QStringLiteral("#");
        x.aankomsttijd = QStringLiteral("120000");
        x.aankomstmaand = 5;
    }
    r[0].aankomstdag = 17;   // the day before the release
    r[0].ring = QStringLiteral("701");
    r[1].aankomstdag = 18;
    r[1].ring = QStringLiteral("702");
    r[1].ornik = QStringLiteral("5 ");
    TipesUitlezing u;
    u.npolidnr = Lid;
    u.serienr = QStringLiteral("MC4");
    u.vlucht = tipesVlucht(r) + '\x04';
    // Not stopped: set 00:00:01 on the release day, stopped 23:59:59 after
    // the nights, no deviation.
    const TipesRaceuitkomst uit = leesprijsduif(u, {QStringLiteral("0001"), QStringLiteral("0001A24"), 0}, aankomst());
    QVERIFY(uit.ok);
    QCOMPARE(uit.opgeslagen, 1);
    QCOMPARE(uit.geweigerd, 1);
    RecordStore &klok = shared().klok;
    klok.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(klok.seek(klokSleutel(Lid, 1)), 0);
    QCOMPARE(klok.field(QStringLiteral("ZETSLAG")).toDateTime(), QDateTime(QDate(2024, 5, 18), QTime(0, 0, 1)));
    // The release day plus one night gives 19 May, at the last second of the day.
    QCOMPARE(klok.field(QStringLiteral("M_KLOK")).toDateTime(), QDateTime(QDate(2024, 5, 19), QTime(23, 59, 59)));
    QCOMPARE(klok.text(QStringLiteral("VERLOOP")).trimmed(), QStringLiteral("0"));
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Ringkey"));
    QVERIFY(duif.seek(ringkey(23, 701)) != 0);
    QCOMPARE(duif.seek(ringkey(23, 702)), 0);
    // The value "5 " from the record is stored as two digits with a leading zero.
    QCOMPARE(duif.text(QStringLiteral("Ornik")).trimmed(), QStringLiteral("05"));

    // A clock stopped before the release: the message, nothing stored.
    u.ulz = tipesUlz(QStringLiteral("170524"), QStringLiteral("193000"), QStringLiteral("180524"),
                     QStringLiteral("060000"), QStringLiteral("180524"), QStringLiteral("060000"));
    // A new serial number matters here: a known clock keeps its number, so a wrongly written
    // record under MC4 would not raise the count, while one for MC5 would.
    u.serienr = QStringLiteral("MC5");
    const int klokken = telRecords(klok);
    const TipesRaceuitkomst vroeg = leesprijsduif(u, {QStringLiteral("0001"), QStringLiteral("0001A24"), 0}, aankomst());
    QCOMPARE(vroeg.melding, QStringLiteral("Controleer de losdatum/tijd etc.!"));
    QCOMPARE(telRecords(klok), klokken);
}

void TestTipes::beschadigdAntwoordGeweigerd_data()
{
    // Each row names the command whose answer is damaged, the answer itself or a simulator fault,
    // and the two pieces of text the message must contain: the place and the reason.
    QTest::addColumn<int>("commando");
    QTest::addColumn<QByteArray>("antwoord");   // empty: the simulator's fault below
    QTest::addColumn<int>("simfout");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("reden");
    const QList<QByteArray> r = vijfRecords();
    // Puts one damaged record in the place of a good one. The place counts from 1, as the messages
    // do, and the list is copied so that the next row starts from whole records.
    auto vlucht = [&r](int welk, const QByteArray &record) {
        QList<QByteArray> v = r;
        v[welk - 1] = record;
        return v.join('\t');
    };
    const int geen = int(Fout::Geen);
    const int vd = tipes::WedvluchtdataLezen, zs = tipes::ZetStoptijdenLezen, pl = tipes::PoulelijstenLezen,
              ap = tipes::ApparatenLezen;
    QTest::newRow("race data: a record one byte short")
        << vd << vlucht(5, QByteArray(r[4]).remove(20, 1)) << geen << "record 5" << "75 tekens in plaats van 76";
    QTest::newRow("race data: a record one byte long")
        << vd << vlucht(3, QByteArray(r[2]).insert(20, '7')) << geen << "record 3" << "77 tekens";
    // Without the TAB the first two records run together: 76 + 76 = 152 characters, reported
    // against record 1.
    QTest::newRow("race data: the TAB between two records lost")
        << vd << (r[0] + r[1] + '\t' + r[2] + '\t' + r[3] + '\t' + r[4]) << geen << "record 1" << "152 tekens";
    // Six bytes replaced by six, so the length stays 76 and it is the content of the basketing
    // time, at offset 23, that must be refused.
    QTest::newRow("race data: a garbled record")
        << vd << vlucht(4, QByteArray(r[3]).replace(23, 6, "\x91\xB7\x9C\x81\xA6\x8B")) << geen << "record 4"
        << "inkorftijd";
    // 31 February: four proper digits for day and month, so a check for digits alone would let it
    // through.
    QTest::newRow("race data: a basketing date that does not exist")
        << vd << vlucht(2, QByteArray(r[1]).replace(29, 4, "3102")) << geen << "record 2" << "inkorfdatum";
    QTest::newRow("race data: the device loses a byte") << vd << QByteArray() << int(Fout::ByteKwijt) << "record 3"
                                                        << "75 tekens";
    QTest::newRow("set and stop times: 39 characters")
        << zs << ulzGestopt().chopped(1) << geen << "record 1" << "39 tekens";
    QTest::newRow("set and stop times: 41 characters") << zs << ulzGestopt() + "0" << geen << "record 1" << "41 tekens";
    // Offset 6 is where the set time begins, behind the six digits of the set date. The length
    // stays 40.
    QTest::newRow("set and stop times: garbled")
        << zs << QByteArray(ulzGestopt()).replace(6, 2, "\xA5\x9F") << geen << "record 1" << "zettijd";
    // The last two bytes are taken off here and put back by poulen(), so each row below edits the
    // digits of the level and leaves its ending whole.
    const QByteArray niveau = tipesNiveau(1, {3}, 5, 1, false).chopped(2);
    auto poulen = [](const QByteArray &n1) {
        return tipesPoulblok(QStringLiteral("0001"), QStringLiteral("A24BOURGES"),
                             {n1 + "\x01\x01", tipesNiveau(2, {2}, 5, 0, false)});
    };
    QTest::newRow("pool lists: a level that lost a digit")
        << pl << poulen(QByteArray(niveau).remove(10, 1)) << geen << "blok 1 (wedvlucht 0001), niveau 1"
        << "104 tekens in plaats van 105";
    QTest::newRow("pool lists: a level with a digit too many")
        << pl << poulen(QByteArray(niveau).insert(10, '0')) << geen << "niveau 1" << "106 tekens";
    QTest::newRow("pool lists: a garbled level")
        << pl << poulen(QByteArray(niveau).replace(3, 3, "0?3")) << geen << "niveau 1" << "poul";
    // Offset 3 holds the three digits of the first pool. They become 30 in a race of 5 pigeons:
    // well formed, but impossible beside the other number.
    QTest::newRow("pool lists: more pigeons in a pool than the race has")
        << pl << poulen(QByteArray(niveau).replace(3, 3, "030")) << geen << "niveau 1" << "aantal duiven (5)";
    // An entry is three digits, a dash and eight digits, 12 characters in all. This one has lost
    // its last digit.
    QTest::newRow("device list: a short entry")
        << ap << QByteArray("005-21004711\t001-2100123") << geen << "record 2" << "11 tekens";
    QTest::newRow("device list: a long entry")
        << ap << QByteArray("005-210047110\t001-00088123") << geen << "record 1" << "13 tekens";
    // The literal is split because a hexadecimal escape takes every hex digit that follows, and
    // the 1 would become part of it. The entry keeps its 12 characters, so the refusal is about
    // the type.
    QTest::newRow("device list: a garbled entry")
        << ap << QByteArray("005-21004711\t0\x8F" "1-00088123") << geen << "record 2" << "type";
}

// An answer with one record out of form ends the read-out with a message
// naming the command and the record; the readers refuse the same answer
// before they write anything.
void TestTipes::beschadigdAntwoordGeweigerd()
{
    QFETCH(int, commando);
    QFETCH(QByteArray, antwoord);
    QFETCH(int, simfout);
    QFETCH(QString, record);
    QFETCH(QString, reden);
    TipesApparaat klok;
    tipesKlokInstellen(klok, Lid, vijfRecords().join('\t'), vijfPoulen(), ulzGestopt());
    // An empty answer means that the simulator itself causes the damage, after six good answers,
    // in the race data.
    if (!antwoord.isEmpty())
        klok.setAntwoord(quint8(commando), antwoord);
    else
        klok.setFout(Fout(simfout), 6);   // answers: 190, 188, 184, 179, 183, 195, then 186
    const Klokrit l = lees(klok);
    QCOMPARE(l.uit.soort, TipesLeesuitkomst::Mislukt);
    QCOMPARE(l.meldingen.size(), 1);
    const QString melding = l.meldingen.constFirst();
    // The colon behind the place keeps "record 1" from also matching "record 10".
    QVERIFY2(melding.contains(QStringLiteral("opdracht %1").arg(commando)) && melding.contains(record + QLatin1Char(':'))
                 && melding.contains(reden),
             qPrintable(melding));
    QVERIFY(l.uit.uitlezing.vlucht.isEmpty());
    // With a simulator fault the damaged bytes are not at hand here, so there is nothing to give
    // to the readers.
    if (antwoord.isEmpty())
        return;

    // The same answer handed to the readers: nothing written.
    TipesUitlezing u;
    u.npolidnr = Lid;
    u.versie = QStringLiteral("V3.10NL");
    u.serienr = QStringLiteral("MC21004711");
    u.vlucht = vijfRecords().join('\t') + '\x04';
    u.poul = vijfPoulen() + '\x04';
    u.ulz = ulzGestopt() + '\x04';
    u.apparaten = QStringList{QStringLiteral("005-21004711"), QStringLiteral("001-00088123")};
    const TipesKeuze k{QStringLiteral("0001"), QStringLiteral("0001A24"), 0};
    // The undamaged set must pass first. Otherwise a refusal below could come from something other
    // than the one answer that is swapped in.
    QVERIFY(tipesControleren(u).melding.isEmpty());
    if (commando == tipes::WedvluchtdataLezen)
        u.vlucht = antwoord + '\x04';
    else if (commando == tipes::PoulelijstenLezen)
        u.poul = antwoord + '\x04';
    else if (commando == tipes::ZetStoptijdenLezen)
        u.ulz = antwoord + '\x04';
    else
        u.apparaten = QString::fromLatin1(antwoord).split(QLatin1Char('\t'));
    const int duiven = telRecords(shared().duif), klokken = telRecords(shared().klok), ringen = telRecords(shared().hok);
    const TipesRaceuitkomst bijInkorven = leesinzet(u, k, inzet());
    QCOMPARE(bijInkorven.melding, melding);
    QCOMPARE(bijInkorven.opgeslagen, 0);
    QCOMPARE(voorinput().flexpoul.rows(), 1);
    // The arrivals get a sheet with the member on it, so that a missing member cannot be the
    // reason why nothing is stored.
    Grid &fp = prijzen().flexpoul;
    fp.setCols(3);
    fp.setRows(2);
    fp.setTextMatrix(1, 0, QStringLiteral("1234"));
    fp.setTextMatrix(1, 1, Lid);
    const TipesRaceuitkomst bijAankomst = leesprijsduif(u, k, aankomst());
    QCOMPARE(bijAankomst.melding, melding);
    QCOMPARE(telRecords(shared().duif), duiven);
    QCOMPARE(telRecords(shared().klok), klokken);
    QCOMPARE(telRecords(shared().hok), ringen);
}

// A ring another member's pigeon holds is not taken, and the reader names it.
void TestTipes::duivenVanAnderLidGenoemd()
{
    // Takes the ring of the second record, 800002 written as seven digits, for another member
    // before the clock is read.
    Klokduif ander;
    ander.lid = QStringLiteral("12340002");
    ander.jaar = 23;
    ander.ring = QStringLiteral("0800002");
    QCOMPARE(duifopslaan(shared().duif, ander, QString()), Duifopslag::Toegevoegd);
    TipesUitlezing u;
    u.npolidnr = Lid;
    u.serienr = QStringLiteral("MC6");
    u.vlucht = vijfRecords().join('\t') + '\x04';
    const TipesRaceuitkomst uit = leesinzet(u, {QStringLiteral("0001"), QStringLiteral("0001A24"), 0}, inzet());
    QVERIFY2(uit.ok, qPrintable(uit.fout));
    // Five records less the one held by the other member. Skipping it does not make the read fail;
    // the ring is listed with its year in front.
    QCOMPARE(uit.opgeslagen, 4);
    QCOMPARE(uit.overgeslagen, QStringList{QStringLiteral("23-0800002")});
}

QTEST_GUILESS_MAIN(TestTipes)
#include "tst_tipes.moc"
