// Clocks and arrivals of one participant on real stores: the short time
// entries and their refusals, the arrival day, the clock deviation (also
// across midnight), clocks found by their own key after a sort and a
// removal, and the checks of the arrival entry with what they store.

#include "coresupport.h"
#include "support_basketing.h"

#include "basketing/arrivalcycle.h"
#include "basketing/arrivals.h"
#include "basketing/clocks.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"
#include "race_setup/racedata.h"

#include <QTest>

using namespace qor;

namespace {
// Member number whose first four digits are the station 1234 that deelnemer() passes along; the
// clock keys and the Lidget key start with it.
const QString Jansen = QStringLiteral("12340001");

// Day d of May 2024 at the given time. The 17th is a Friday, the 18th, the release day, a Saturday
// and the 19th a Sunday, which the day numbers in the tests rely on.
QDateTime dt(int d, int h, int m, int s)
{
    return QDateTime(QDate(2024, 5, d), QTime(h, m, s));
}
} // namespace

// Most entry tests follow one path: eenKlok() makes the clock, rij() appends a pigeon row, typ()
// puts text in a cell and hands it to m_invoer, and the test then reads the returned step, the
// collected messages, the grid and the store. Qt Test runs init() and cleanup() around each test
// function and each data row, so nothing carries over from one row to the next.
class TestArrivals : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void timeForms_data();
    void timeForms();
    void arrivalDay_data();
    void arrivalDay();
    void deviation_data();
    void deviation();
    void clocksKeepTheirOwnRecord();
    void arrivalStoredWithItsSpeed();
    void refusedEntriesStoreNothing();
    void equalTimesAskTheCompartment();
    void controlTime_data();
    void controlTime();
    void ringsTenYearsApartAreTwoPigeons();
    void counterCaption();

private:
    // Clock 1 of JANSEN: set 17-05 20:00:00, stopped 19-05 20:00:00, 12 s fast.
    void eenKlok();
    // Pigeon row `get` of the participant, typed year and ring.
    int rij(int get, const QString &jaar = QStringLiteral("24"), const QString &ring = QString());
    // Returns the step of the entry: gestopt when the text was refused, opgeslagen when the pigeon
    // was written, and kolom, which controlTime() compares with the column to go to or -1.
    Aankomststap typ(int r, int c, const QString &tekst);
    // The last value, 6, is his stake in pigeons: refusedEntriesStoreNothing() expects number 7 to
    // be refused as larger than it.
    Lichtdeelnemer deelnemer() const { return {QStringLiteral("1234"), Jansen, QStringLiteral("A01"), 6}; }

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::unique_ptr<Aankomstinvoer> m_invoer;
    // Messages the entry reported, in order. Tests clear the list before a step whose messages
    // they count or read from the front.
    QList<Aankomstmelding> m_meldingen;
    // One item for each time the compartment was asked, holding the number of equal pigeons passed
    // to the question.
    QList<int> m_vaakvragen;
    // Race data handed to each bewerkt() call. A test may change it before typing, as
    // controlTime() does with kontrole; init() takes it afresh.
    Lichtrace m_race;
};

void TestArrivals::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    qortest::inkorfwedvlucht(false);
    Globals &g = globals();
    g.taak = 2;
    // The release at 07:30 is the lower bound for arrivals: 07:15 on this day is refused in
    // refusedEntriesStoreNothing(), and so is 00:15 in controlTime().
    g.losdatum = dt(18, 7, 30, 0);   // Saturday
    g.overnachtingen = 1;
    g.losplaatsbreedte = QStringLiteral("+470500.00");
    g.losplaatslengte = QStringLiteral("+022400.00");
    g.Welke_snelheid = 1;
    qortest::lid(Jansen, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    taaktabellenopmaken(2);
    // Taken after the globals and the task tables are set up, so that the race under test is the
    // one described above.
    m_race = Lichtrace::huidig();
    m_meldingen.clear();
    m_vaakvragen.clear();
    // Built after the resets, on the tables and stores the test will use; cleanup() drops it
    // before those are reset again.
    m_invoer = std::make_unique<Aankomstinvoer>(prijzen(), shared().duif, shared().lid);
    m_invoer->setMelder([this](const Aankomstmelding &m) { m_meldingen << m; });
    // Answers with the list's size after appending, so the first question gets compartment 1 and
    // the second gets 2. equalTimesAskTheCompartment() counts on these numbers.
    m_invoer->setVaknummervraag([this](int gelijk) {
        m_vaakvragen << gelijk;
        return m_vaakvragen.size();
    });
}

// Runs against the order of init(): the entry object goes before the tables and stores it was
// built on, and the folder goes last, once the shared state has been reset.
void TestArrivals::cleanup()
{
    m_invoer.reset();
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

// Must run before an arrival is typed, since the entry checks the arrival against the clock's stop
// and takes the deviation from it. A failed check in here leaves this helper only, not the calling
// test, though Qt Test still records the failure.
void TestArrivals::eenKlok()
{
    Grid &k = prijzen().flexklok;
    // Row 1 is expected because row 0 is the heading and the table has no clock yet.
    const int r = klokAanmaken(k, shared().klok, QStringLiteral("1234"), Jansen, dt(17, 20, 0, 0), dt(19, 20, 0, 0));
    QCOMPARE(r, 1);
    // "12" is a deviation in seconds, so the clock's own reading at the stop becomes 20:00:12.
    const Klokverloop v = verloopInvoeren(QStringLiteral("12"), dt(19, 20, 0, 0));
    k.setTextMatrix(r, klokkolom::Verloop, QString::number(v.seconden));
    k.setTextMatrix(r, klokkolom::Lklok, kloktijdtekst(v.lklok));
    // klokAanmaken() has already stored the clock without a deviation; the two cells set above
    // reach its record through this second save.
    QVERIFY(klokOpslaan(k, shared().klok, r));
}

// Fills the cells directly, so bewerkt() does not see them: nothing is checked, nothing is stored,
// and the entry does not learn a last typed year. Without a ring the number makes one: get 2 gives
// 1234502.
int TestArrivals::rij(int get, const QString &jaar, const QString &ring)
{
    Grid &g = prijzen().flexduif;
    g.setRows(g.rows() + 1);
    // The new row is the last one. In a table with just its heading, pigeon n therefore lands in
    // row n, which equalTimesAskTheCompartment() uses.
    const int r = g.rows() - 1;
    g.setTextMatrix(r, duifkolom::Get, QString::number(get));
    g.setTextMatrix(r, duifkolom::Jaar, jaar);
    g.setTextMatrix(r, duifkolom::Ring, ring.isEmpty() ? QStringLiteral("12345%1").arg(get, 2, 10, QLatin1Char('0')) : ring);
    return r;
}

// The text goes into the cell first, because bewerkt() gets the row and column but not the text. A
// refused text can thus stay in the table, and a test that goes on has to put the old value back.
Aankomststap TestArrivals::typ(int r, int c, const QString &tekst)
{
    prijzen().flexduif.setTextMatrix(r, c, tekst);
    return m_invoer->bewerkt(r, c, deelnemer(), m_race);
}

// A short entry replaces the tail of the last time and keeps its front: 3617 on 143502 keeps hour
// 14 and gives 143617. The completed time must also exist: 6517 would give 146517, with minute 65,
// and is refused.
void TestArrivals::timeForms_data()
{
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<QString>("lasttime");
    QTest::addColumn<QString>("verwacht");   // empty: refused
    QTest::newRow("seconds") << "17" << "143502" << "143517";
    QTest::newRow("minutes and seconds") << "3617" << "143502" << "143617";
    QTest::newRow("whole time") << "091500" << "143502" << "091500";
    QTest::newRow("blanks around") << " 17 " << "143502" << "143517";
    QTest::newRow("five digits") << "36170" << "143502" << "";
    QTest::newRow("one digit") << "7" << "143502" << "";
    QTest::newRow("three digits") << "617" << "143502" << "";
    QTest::newRow("letters") << "1a" << "143502" << "";
    QTest::newRow("no such minute") << "6517" << "143502" << "";
    QTest::newRow("no such hour") << "251500" << "143502" << "";
    // Without a last time the missing hours and minutes count as zero.
    QTest::newRow("nothing typed before") << "17" << "" << "000017";
}

void TestArrivals::timeForms()
{
    QFETCH(QString, getypt);
    QFETCH(QString, lasttime);
    QFETCH(QString, verwacht);
    const std::optional<QString> uit = tijdAanvullen(getypt, lasttime);
    // A refusal comes back as an empty optional and is turned into empty text here, to match the
    // empty expectation in the table.
    QCOMPARE(uit.value_or(QString()), verwacht);
}

// Day numbers run from 1 for Friday through 2 for Saturday and 3 for Sunday to 7 for Thursday. The
// date is the first such day on or after the release, so Friday after a Saturday release is six
// days later, the 24th, and not the day before.
void TestArrivals::arrivalDay_data()
{
    QTest::addColumn<QDate>("los");
    QTest::addColumn<int>("dag");
    QTest::addColumn<QDate>("verwacht");
    const QDate zaterdag(2024, 5, 18);
    QTest::newRow("release day") << zaterdag << 2 << zaterdag;
    QTest::newRow("next day") << zaterdag << 3 << zaterdag.addDays(1);
    QTest::newRow("Friday after a Saturday release") << zaterdag << 1 << zaterdag.addDays(6);
    // 0 stands for no day filled in and falls back on the release date.
    QTest::newRow("no day") << zaterdag << 0 << zaterdag;
    QTest::newRow("Friday release, Thursday") << QDate(2024, 5, 17) << 7 << QDate(2024, 5, 23);
}

void TestArrivals::arrivalDay()
{
    QFETCH(QDate, los);
    QFETCH(int, dag);
    QFETCH(QDate, verwacht);
    QCOMPARE(dagdatum(los, dag), verwacht);
}

// Six digits are read as the time the clock showed, a shorter number as the deviation itself in
// seconds. Positive means fast: lklok is mklok plus the deviation.
void TestArrivals::deviation_data()
{
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<QDateTime>("mklok");
    QTest::addColumn<QDateTime>("lklok");   // invalid: nothing computed
    QTest::addColumn<qint64>("seconden");
    QTest::newRow("slow") << "-12" << dt(19, 18, 0, 0) << dt(19, 17, 59, 48) << qint64(-12);
    QTest::newRow("fast") << "12" << dt(19, 18, 0, 0) << dt(19, 18, 0, 12) << qint64(12);
    QTest::newRow("own reading") << "180015" << dt(19, 18, 0, 0) << dt(19, 18, 0, 15) << qint64(15);
    // The reading belongs to the day nearest the stop. 00:00:05 against 23:59:50 is 15 seconds
    // fast on the next day; taken on the same day it would be almost a full day slow.
    QTest::newRow("reading past midnight") << "000005" << dt(19, 23, 59, 50) << dt(20, 0, 0, 5) << qint64(15);
    QTest::newRow("stop just after midnight") << "235955" << dt(20, 0, 0, 10) << dt(19, 23, 59, 55) << qint64(-15);
    // More than six characters compute nothing and give no message, just as empty input does.
    QTest::newRow("seven characters") << "1800150" << dt(19, 18, 0, 0) << QDateTime() << qint64(0);
    QTest::newRow("empty") << "" << dt(19, 18, 0, 0) << QDateTime() << qint64(0);
    // Beyond a day, or no whole number: refused with the field's message.
    QTest::newRow("9e99 seconds") << "9e99" << dt(19, 18, 0, 0) << QDateTime() << qint64(0);
    QTest::newRow("more than a day") << "86401" << dt(19, 18, 0, 0) << QDateTime() << qint64(0);
    // A full day of 86400 seconds is still accepted; one second more is refused in the row above.
    QTest::newRow("a day fast") << "86400" << dt(19, 18, 0, 0) << dt(20, 18, 0, 0) << qint64(86400);
    QTest::newRow("letters") << "12a" << dt(19, 18, 0, 0) << QDateTime() << qint64(0);
}

void TestArrivals::deviation()
{
    QFETCH(QString, getypt);
    QFETCH(QDateTime, mklok);
    QFETCH(QDateTime, lklok);
    QFETCH(qint64, seconden);
    const Klokverloop v = verloopInvoeren(getypt, mklok);
    QCOMPARE(v.berekend, lklok.isValid());
    // A message is due just when the input was refused as a deviation. Empty input and input of
    // over six characters also compute nothing, but stay silent.
    QCOMPARE(v.fout.isEmpty(), lklok.isValid() || getypt.isEmpty() || getypt.size() > 6);
    QCOMPARE(v.lklok, lklok);
    QCOMPARE(v.seconden, seconden);
}

// After a sort or a removal a clock's row no longer equals its number. The test checks that saving
// and removing go by the key in the row, so that one clock's edit cannot land in another's record.
void TestArrivals::clocksKeepTheirOwnRecord()
{
    RecordStore &klok = shared().klok;
    Grid &k = prijzen().flexklok;
    // Three clocks set out of the order of their numbers.
    klokAanmaken(k, klok, QStringLiteral("1234"), Jansen, dt(17, 21, 0, 0), dt(19, 20, 0, 0));
    klokAanmaken(k, klok, QStringLiteral("1234"), Jansen, dt(17, 19, 0, 0), dt(19, 20, 5, 0));
    klokAanmaken(k, klok, QStringLiteral("1234"), Jansen, dt(17, 20, 0, 0), dt(19, 20, 10, 0));
    // The key is the member number followed by the clock number in two digits: 12340001 and 03.
    QCOMPARE(k.textMatrix(3, klokkolom::Sleutel), QStringLiteral("1234000103"));

    // Loaded again they stand by set time: clock 2, 3, 1.
    QCOMPARE(klokkenLaden(k, klok, Jansen), 3);
    // The set times were 21:00 for clock 1, 19:00 for clock 2 and 20:00 for clock 3, so rows 1 to
    // 3 now hold clocks 2, 3 and 1.
    QCOMPARE(k.textMatrix(1, klokkolom::Kloknr), QStringLiteral("2"));
    QCOMPARE(k.textMatrix(3, klokkolom::Kloknr), QStringLiteral("1"));
    QCOMPARE(klokrij(k, 1), 3);

    // An edit of row 1 lands in clock 2's record, not clock 1's.
    k.setTextMatrix(1, klokkolom::Verloop, QStringLiteral("7"));
    QVERIFY(klokOpslaan(k, klok, 1));
    // seek() works on the chosen index and returns 0 when the key is found. The seeks further down
    // do not choose it again, so they count on the clock functions leaving the store on this
    // index.
    klok.setIndex(QStringLiteral("SLEUTEL"));
    QCOMPARE(klok.seek(klokSleutel(Jansen, 2)), 0);
    QCOMPARE(klok.text(QStringLiteral("VERLOOP")), QStringLiteral("7"));
    QCOMPARE(klok.seek(klokSleutel(Jansen, 1)), 0);
    QCOMPARE(klok.text(QStringLiteral("VERLOOP")), QStringLiteral("0"));

    // Removing row 1 removes clock 2 only.
    QVERIFY(klokVerwijderen(k, klok, 1));
    // The heading and two clocks are left: clock 3 moves up to row 1 and clock 1 to row 2.
    QCOMPARE(k.rows(), 3);
    QCOMPARE(klok.recordCount(), 2);
    QVERIFY(klok.seek(klokSleutel(Jansen, 2)) != 0);
    QCOMPARE(klok.seek(klokSleutel(Jansen, 1)), 0);
    QCOMPARE(klok.seek(klokSleutel(Jansen, 3)), 0);

    // Row 2 (clock 1) still writes its own record after the shift.
    k.setTextMatrix(2, klokkolom::Verloop, QStringLiteral("-3"));
    QVERIFY(klokOpslaan(k, klok, 2));
    QCOMPARE(klok.seek(klokSleutel(Jansen, 1)), 0);
    QCOMPARE(klok.text(QStringLiteral("VERLOOP")), QStringLiteral("-3"));
    // Clock 3 stayed at 0, so the edit did not reach the neighbouring row's record.
    QCOMPARE(klok.seek(klokSleutel(Jansen, 3)), 0);
    QCOMPARE(klok.text(QStringLiteral("VERLOOP")), QStringLiteral("0"));

    // A new clock takes the highest number + 1, never a number in use.
    const int r = klokAanmaken(k, klok, QStringLiteral("1234"), Jansen, dt(17, 22, 0, 0), dt(19, 20, 0, 0));
    // Clocks 1 and 3 remain, so counting them and adding one would give 3 again, a key already in
    // use. The highest number plus one gives 4.
    QCOMPARE(k.textMatrix(r, klokkolom::Kloknr), QStringLiteral("4"));
    QCOMPARE(klok.recordCount(), 3);
    QCOMPARE(klok.seek(klokSleutel(Jansen, 4)), 0);
    QCOMPARE(klok.text(QStringLiteral("Type")), QStringLiteral("2"));
    QCOMPARE(klok.text(QStringLiteral("Invoer")), QStringLiteral("1"));
    // With no deviation entered yet, the clock's own reading equals the stop time.
    QCOMPARE(klok.field(QStringLiteral("L_KLOK")).toDateTime(), dt(19, 20, 0, 0));
}

// Types one pigeon as a user would, works out the expected flight separately with
// berekenVliegtijd(), and compares the record and the table with it. Typing the time again must
// change that record, not add one.
void TestArrivals::arrivalStoredWithItsSpeed()
{
    eenKlok();
    // Short rings are completed from this last ring: typing 07 keeps 12345 and replaces the last
    // two digits, giving 1234507.
    globals().laatstering = QStringLiteral("1234500");
    const int r = rij(1, QStringLiteral("24"), QStringLiteral("7"));
    QVERIFY(!typ(r, duifkolom::Ring, QStringLiteral("07")).gestopt);
    QCOMPARE(prijzen().flexduif.textMatrix(r, duifkolom::Ring), QStringLiteral("1234507"));
    typ(r, duifkolom::Dag, QStringLiteral("3"));   // Sunday, the day after the release
    // 10:15:30 on Sunday lies after the release and before the clock's stop at 20:00, so the
    // checks pass and the pigeon is stored.
    const Aankomststap stap = typ(r, duifkolom::Consttijd, QStringLiteral("101530"));
    QVERIFY(stap.opgeslagen);
    QVERIFY(m_meldingen.isEmpty());

    double afstand = 0;
    vl_afstand(Jansen, afstand);
    QVERIFY(afstand > 500000);
    // Expected values come from the clock of eenKlok(): set, stop, arrival, and the clock's
    // reading 20:00:12 at the stop. If that clock changes, these times must change with it.
    const FlightResult f = berekenVliegtijd(m_race.race, ClockedArrival{dt(17, 20, 0, 0), dt(19, 20, 0, 0),
                                                                       dt(19, 10, 15, 30), dt(19, 20, 0, 12),
                                                                       afstand, 0, 2});
    QVERIFY(f.snelheid > 0);
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Ringkey"));
    // The ring key is the two-digit year, a dash and the full ring, so the completed ring has to
    // be in the record and not the 07 that was typed.
    QCOMPARE(duif.seek(QStringLiteral("24-1234507")), 0);
    QCOMPARE(duif.text(QStringLiteral("Lid")), Jansen);
    QCOMPARE(duif.text(QStringLiteral("Ver")), QStringLiteral("1234"));
    QCOMPARE(duif.text(QStringLiteral("Afd")), QStringLiteral("A01"));
    QCOMPARE(duif.text(QStringLiteral("Zone")), QStringLiteral("B"));
    QCOMPARE(duif.text(QStringLiteral("Const-tijd")), QStringLiteral("101530"));
    QCOMPARE(duif.text(QStringLiteral("Kloknr-1")), QStringLiteral("1"));
    QCOMPARE(duif.text(QStringLiteral("Dag")), QStringLiteral("3"));
    // Lidget joins the member number and the pigeon's number padded to four digits.
    QCOMPARE(duif.text(QStringLiteral("Lidget")), Jansen + QStringLiteral("0001"));
    QCOMPARE(duif.number(QStringLiteral("Afstand")), afstand);
    // The corrected time may differ by less than a second, while the speed below has to match
    // exactly.
    QVERIFY(qAbs(duif.field(QStringLiteral("Zuiv-tijd")).toDateTime().msecsTo(f.constatering)) < 1000);
    // Stored in metres per second, shown in metres per minute.
    QCOMPARE(duif.number(QStringLiteral("Snelheid")), f.snelheid);
    QCOMPARE(values::Val(prijzen().flexduif.textMatrix(r, duifkolom::Snelheid)), f.snelheid * 60);
    // The row keeps the record's primary key. Later edits use it to find the record, even when the
    // ring or the time has changed.
    QCOMPARE(prijzen().flexduif.textMatrix(r, duifkolom::Pkey), duif.field(0).toString());

    // Edited again, the same record is rewritten.
    typ(r, duifkolom::Consttijd, QStringLiteral("20"));
    // 20 on the last time 101530 gives 101520, and the count stays at one because the row already
    // had its key.
    QCOMPARE(duif.recordCount(), 1);
    duif.setIndex(0);
    QCOMPARE(duif.seek(prijzen().flexduif.textMatrix(r, duifkolom::Pkey)), 0);
    QCOMPARE(duif.text(QStringLiteral("Const-tijd")), QStringLiteral("101520"));
}

// Pigeon one is stored and pigeon two is only a row, so the count of one record shows whether a
// refused entry got through. The steps after the loop build on each other and on the entry's
// memory of the last typed year, so their order matters.
void TestArrivals::refusedEntriesStoreNothing()
{
    eenKlok();
    const int eerste = rij(1);
    typ(eerste, duifkolom::Dag, QStringLiteral("3"));
    QVERIFY(typ(eerste, duifkolom::Consttijd, QStringLiteral("101530")).opgeslagen);
    const int tweede = rij(2);
    typ(tweede, duifkolom::Dag, QStringLiteral("3"));

    // One refused edit: the cell, the text typed into it and the message expected.
    struct Geval {
        int r, c;
        QString tekst;
        QString melding;
    };
    // The cases depend on the setup: number 1 and ring 1234501 belong to the stored pigeon, 7
    // exceeds the stake of 6, and 20:15:30 lies after the clock's stop.
    const QList<Geval> gevallen{
        {tweede, duifkolom::Consttijd, QStringLiteral("10153"),
         QStringLiteral("Constatage tijd moet precies 2, 4, of 6 posities lang zijn!!!")},
        {tweede, duifkolom::Consttijd, QStringLiteral("201530"),   // after the stop of 20:00:00
         QStringLiteral("Constatage tijd moet voor afslag klok liggen!!")},
        {tweede, duifkolom::Get, QStringLiteral("1"), QStringLiteral("Getekende: 1 reeds ingevoerd!!")},
        {tweede, duifkolom::Get, QStringLiteral("7"), QStringLiteral("Getekende groter dan het aantal duiven op inleg!!")},
        {tweede, duifkolom::Ring, QStringLiteral("1234501"), QStringLiteral("Duif met ringnummer: 24-1234501 reeds ingevoerd!!")},
        // A ring its key cannot hold, typed on the stored pigeon (it would be
        // stored again under a cut key) or on the next one.
        {eerste, duifkolom::Ring, QStringLiteral("9500565544"),
         QStringLiteral("Ringnummer:  9500565544 is te lang: een ringnummer heeft ten hoogste 9 cijfers!")},
        {tweede, duifkolom::Ring, QStringLiteral("12345678901"),
         QStringLiteral("Ringnummer:  12345678901 is te lang: een ringnummer heeft ten hoogste 9 cijfers!")},
        // The first pigeon's ring emptied: its record would keep a key that
        // names no ring it shows.
        {eerste, duifkolom::Ring, QStringLiteral(" "), QStringLiteral("Een opgeslagen duif houdt haar ringnummer!!")},
        // Its year emptied with no year typed before: the same.
        {eerste, duifkolom::Jaar, QStringLiteral(" "), QStringLiteral("Jaartal vaste voetring moet uit twee posities bestaan!!")},
    };
    for (const Geval &g : gevallen) {
        m_meldingen.clear();
        const Aankomststap stap = typ(g.r, g.c, g.tekst);
        QVERIFY2(stap.gestopt && !stap.opgeslagen, qPrintable(g.melding));
        // Exactly one message for each case: the entry must stop at the first failed check and not
        // report a second one.
        QCOMPARE(m_meldingen.size(), 1);
        QCOMPARE(m_meldingen.first().tekst, g.melding);
        QCOMPARE(shared().duif.recordCount(), 1);
        // The refused texts are still in the table, so the cells are put back before the next
        // case; otherwise that case could meet an earlier one's error. Setting them directly also
        // avoids teaching the entry a last typed year, which the third pigeon needs to be still
        // missing.
        prijzen().flexduif.setTextMatrix(tweede, duifkolom::Get, QStringLiteral("2"));
        prijzen().flexduif.setTextMatrix(tweede, duifkolom::Klok, QStringLiteral("1"));
        prijzen().flexduif.setTextMatrix(tweede, duifkolom::Ring, QStringLiteral("1234502"));
        prijzen().flexduif.setTextMatrix(eerste, duifkolom::Ring, QStringLiteral("1234501"));
        prijzen().flexduif.setTextMatrix(eerste, duifkolom::Jaar, QStringLiteral("24"));
    }
    // The count alone would not show a changed record, so the first pigeon is read back: its ring
    // and year must be the ones stored before the refused edits.
    shared().duif.setIndex(0);
    QCOMPARE(shared().duif.seek(prijzen().flexduif.textMatrix(eerste, duifkolom::Pkey)), 0);
    QCOMPARE(shared().duif.text(QStringLiteral("Alu-ring")), QStringLiteral("1234501"));
    QCOMPARE(shared().duif.text(QStringLiteral("Jaar")).trimmed(), QStringLiteral("24"));
    // The day of the release before the release time.
    m_meldingen.clear();
    typ(tweede, duifkolom::Dag, QStringLiteral("2"));
    // 07:15 lies a quarter of an hour before the release at 07:30.
    QVERIFY(typ(tweede, duifkolom::Consttijd, QStringLiteral("071500")).gestopt);
    QCOMPARE(m_meldingen.value(0).tekst, QStringLiteral("Constatage tijd moet na lostijd liggen!!"));

    // With two clocks the clock number counts, and must be one of his.
    klokAanmaken(prijzen().flexklok, shared().klok, QStringLiteral("1234"), Jansen, dt(17, 20, 0, 0), dt(19, 20, 0, 0));
    m_meldingen.clear();
    // The clocks are now numbered 1 and 2, so 3 names none of them.
    QVERIFY(typ(tweede, duifkolom::Klok, QStringLiteral("3")).gestopt);
    QCOMPARE(m_meldingen.value(0).tekst, QStringLiteral("Nummer van de klok bestaat niet!!"));
    QCOMPARE(m_meldingen.value(0).titel, QStringLiteral("Nummer klok invoeren."));
    QVERIFY(!typ(tweede, duifkolom::Klok, QStringLiteral("2")).gestopt);

    // Its own number and ring are no duplicates of the row itself.
    m_meldingen.clear();
    // The duplicate checks have to skip the row's own record; otherwise confirming an unchanged
    // cell would be refused.
    QVERIFY(!typ(eerste, duifkolom::Get, QStringLiteral("1")).gestopt);
    QVERIFY(!typ(eerste, duifkolom::Ring, QStringLiteral("1234501")).gestopt);
    QVERIFY(m_meldingen.isEmpty());

    // A ring typed where the year was passed by takes the last year typed;
    // with none typed before it is refused, and no pigeon is stored without
    // a year.
    const int derde = rij(3, QString());
    const int voor = shared().duif.recordCount();
    QVERIFY(typ(derde, duifkolom::Ring, QStringLiteral("1234503")).gestopt);
    QCOMPARE(m_meldingen.value(0).tekst, QStringLiteral("Jaartal vaste voetring moet uit twee posities bestaan!!"));
    QCOMPARE(shared().duif.recordCount(), voor);
    // Typed through the entry, so 25 is remembered as the last year. The next line empties the
    // cell directly, and the ring typed after it has to bring 25 back.
    typ(derde, duifkolom::Jaar, QStringLiteral("25"));
    prijzen().flexduif.setTextMatrix(derde, duifkolom::Jaar, QString());
    QVERIFY(!typ(derde, duifkolom::Ring, QStringLiteral("1234503")).gestopt);
    QCOMPARE(prijzen().flexduif.textMatrix(derde, duifkolom::Jaar), QStringLiteral("25"));
    QCOMPARE(prijzen().flexduif.textMatrix(derde, duifkolom::Ringkey), QStringLiteral("25-1234503"));
}

// Three pigeons get the same arrival on the same clock. The first has no equal and is stored
// without a question; the later ones each ask for a compartment.
void TestArrivals::equalTimesAskTheCompartment()
{
    eenKlok();
    for (int get = 1; get <= 3; ++get) {
        const int r = rij(get);
        typ(r, duifkolom::Dag, QStringLiteral("3"));
        typ(r, duifkolom::Consttijd, QStringLiteral("101530"));
    }
    // The number passed on includes the pigeon being entered: 2 for the second pigeon and 3 for
    // the third.
    QCOMPARE(m_vaakvragen, (QList<int>{2, 3}));
    QCOMPARE(prijzen().flexduif.textMatrix(3, duifkolom::Vak), QStringLiteral("2"));
    RecordStore &duif = shared().duif;
    duif.setIndex(0);
    QCOMPARE(duif.seek(prijzen().flexduif.textMatrix(3, duifkolom::Pkey)), 0);
    QCOMPARE(duif.text(QStringLiteral("vak")), QStringLiteral("2"));
    // The compartment breaks the tie: the higher number is the slower.
    const double derde = duif.number(QStringLiteral("Snelheid"));
    QCOMPARE(duif.seek(prijzen().flexduif.textMatrix(2, duifkolom::Pkey)), 0);
    // Row 2 got compartment 1 and row 3 compartment 2, from the answers set up in init(), so row 2
    // must come out faster although their times are equal.
    QVERIFY(duif.number(QStringLiteral("Snelheid")) > derde);
}

// The control time may differ from the arrival by up to 300 seconds either way. Beyond that a
// message follows and the control time replaces the arrival: 10:20:31 is 301 seconds after
// 10:15:30, so both fields end as 102031.
void TestArrivals::controlTime_data()
{
    QTest::addColumn<QString>("dag");
    QTest::addColumn<QString>("constatage");
    QTest::addColumn<QString>("kontrole");
    QTest::addColumn<QString>("aankomst");             // the stored arrival afterwards
    QTest::addColumn<QString>("opgeslagenKontrole");   // the stored control time afterwards
    QTest::addColumn<int>("meldingen");
    QTest::newRow("300 seconds after") << "3" << "101530" << "102030" << "101530" << "102030" << 0;
    QTest::newRow("301 seconds after") << "3" << "101530" << "102031" << "102031" << "102031" << 1;
    QTest::newRow("300 seconds before") << "3" << "101530" << "101030" << "101530" << "101030" << 0;
    QTest::newRow("15 minutes before") << "3" << "101530" << "100030" << "100030" << "100030" << 1;
    // Both times carry the same day number, so the difference has to be taken across midnight:
    // 23:58:30 to 00:01:30 is 180 seconds, within the margin.
    QTest::newRow("3 minutes after, across midnight") << "2" << "235830" << "000130" << "235830" << "000130" << 0;
    // The control time put in as the arrival lies before the release of
    // that day: refused as well, the stored pigeon keeps its arrival.
    QTest::newRow("20 minutes after, across midnight") << "2" << "235500" << "001500" << "235500" << "" << 2;
}

void TestArrivals::controlTime()
{
    QFETCH(QString, dag);
    QFETCH(QString, constatage);
    QFETCH(QString, kontrole);
    QFETCH(QString, aankomst);
    QFETCH(QString, opgeslagenKontrole);
    QFETCH(int, meldingen);
    // Set before the first typ() call, as each call passes m_race along.
    m_race.kontrole = true;
    eenKlok();
    const int r = rij(1);
    typ(r, duifkolom::Dag, dag);
    QVERIFY(typ(r, duifkolom::Consttijd, constatage).opgeslagen);
    const Aankomststap stap = typ(r, duifkolom::Kontrtijd, kontrole);
    // One message still ends in a stored record, with the arrival replaced. Two mean the
    // replacement was refused as well: 00:15 on Saturday lies before the release at 07:30.
    QCOMPARE(stap.opgeslagen, meldingen < 2);
    // After a message the step points to the arrival column; -1 means no particular column is
    // asked for.
    QCOMPARE(stap.kolom, meldingen > 0 ? int(duifkolom::Consttijd) : -1);
    QCOMPARE(m_meldingen.size(), meldingen);
    if (meldingen > 0)
        QCOMPARE(m_meldingen.first().titel, QStringLiteral("Tijd kontrole-gummiband buiten toegestane marge!"));
    RecordStore &duif = shared().duif;
    duif.setIndex(0);
    QCOMPARE(duif.seek(prijzen().flexduif.textMatrix(r, duifkolom::Pkey)), 0);
    QCOMPARE(duif.text(QStringLiteral("Const-tijd")), aankomst);
    QCOMPARE(duif.text(QStringLiteral("Kontr-tijd")).trimmed(), opgeslagenKontrole);

    // Any other length, the empty text included, is refused.
    m_meldingen.clear();
    QVERIFY(typ(r, duifkolom::Kontrtijd, QString()).gestopt);
    QCOMPARE(m_meldingen.value(0).tekst, QStringLiteral("Kontrole tijd moet precies 2, 4, of 6 posities lang zijn!!!"));
}

// A ring ten years apart from a stored pigeon's is another pigeon under its
// own key: both are stored, each with its own time; the same ring typed again
// is refused as entered already, also when it was stored under the older key
// of the year's last digit.
void TestArrivals::ringsTenYearsApartAreTwoPigeons()
{
    eenKlok();
    const int eerste = rij(1, QStringLiteral("14"), QStringLiteral("1234501"));
    typ(eerste, duifkolom::Dag, QStringLiteral("3"));
    QVERIFY(typ(eerste, duifkolom::Consttijd, QStringLiteral("101530")).opgeslagen);
    // Stored as a store of the earlier key form holds it.
    RecordStore &duif = shared().duif;
    duif.setIndex(0);
    QCOMPARE(duif.seek(prijzen().flexduif.textMatrix(eerste, duifkolom::Pkey)), 0);
    QCOMPARE(duif.text(QStringLiteral("Ringkey")), QStringLiteral("14-1234501"));
    // Puts the record under the older key with only the last digit of the year. 14 and 24 both end
    // in 4, so this key alone cannot tell the two pigeons apart.
    duif.setField(QStringLiteral("Ringkey"), QStringLiteral("4-1234501"));
    QVERIFY(duif.update());

    const int tweede = rij(2, QStringLiteral("24"), QStringLiteral("1234501"));
    m_meldingen.clear();
    // The older key also fits year 24, so the check must look at the record's own year before it
    // calls the ring a duplicate.
    QVERIFY(!typ(tweede, duifkolom::Ring, QStringLiteral("1234501")).gestopt);
    typ(tweede, duifkolom::Dag, QStringLiteral("3"));
    QVERIFY(typ(tweede, duifkolom::Consttijd, QStringLiteral("102000")).opgeslagen);
    QVERIFY(m_meldingen.isEmpty());
    QCOMPARE(duif.recordCount(), 2);
    // A successful zoekDuif() leaves the store on the record found, and the texts below are read
    // from it. The arrival times show which of the two pigeons it is.
    QVERIFY(zoekDuif(duif, 24, 1234501));
    QCOMPARE(duif.text(QStringLiteral("Ringkey")), QStringLiteral("24-1234501"));
    QCOMPARE(duif.text(QStringLiteral("Const-tijd")), QStringLiteral("102000"));
    QVERIFY(zoekDuif(duif, 14, 1234501));
    QCOMPARE(duif.text(QStringLiteral("Const-tijd")), QStringLiteral("101530"));

    // The ring of ten years before typed once more: found under its older key.
    const int derde = rij(3, QStringLiteral("14"), QStringLiteral("1234501"));
    QVERIFY(typ(derde, duifkolom::Ring, QStringLiteral("1234501")).gestopt);
    QCOMPARE(m_meldingen.size(), 1);
    QCOMPARE(m_meldingen.first().tekst, QStringLiteral("Duif met ringnummer: 14-1234501 reeds ingevoerd!!"));
    QCOMPARE(duif.recordCount(), 2);
}

void TestArrivals::counterCaption()
{
    // 123 of 400 is 30.75 percent, shown rounded to one decimal as 30.8.
    QCOMPARE(tellercaption(QStringLiteral("BOURGES"), 123, 400, QStringLiteral("1234"), 7),
             QStringLiteral("BOURGES.          Totaal ingevoerd:  123 duiven = 30.8%.             "
                            "Ingevoerd inzetlokaal 1234:  7 duiven."));
    // Nothing basketed: no share.
    QVERIFY(tellercaption(QStringLiteral("BOURGES"), 5, 0, QStringLiteral("1234"), 5).contains(QStringLiteral(" 5 duiven = 0%.")));

    // What the caption counts: the pigeons with an arrival, each once (a ring
    // read in twice, by a clock and a file, is one pigeon; a record without
    // an arrival is none), over each participant's largest stake.
    RecordStore &duif = shared().duif;
    // Five records give three pigeons: ring 24-1234501 counts once, 24-1234502 has no arrival,
    // 24-1234503 counts, and so does the record with an arrival but no ring.
    const struct {
        const char *ver, *ring, *tijd;
    } duiven[] = {{"1234", "24-1234501", "121500"}, {"1234", "24-1234501", "121500"}, {"1234", "24-1234502", ""},
                  {"1111", "24-1234503", "122000"}, {"1111", "", "122500"}};
    for (const auto &d : duiven) {
        duif.addNew();
        duif.setField(QStringLiteral("Ver"), QString::fromLatin1(d.ver));
        duif.setField(QStringLiteral("Ringkey"), QString::fromLatin1(d.ring));
        duif.setField(QStringLiteral("Const-tijd"), QString::fromLatin1(d.tijd));
        QVERIFY(duif.update());
    }
    const Geklokt geklokt = geklokteDuiven(duif, QStringLiteral("1234"));
    QCOMPARE(geklokt.totaal, 3);
    // Station 1234 has just 24-1234501 left: its second record is the same pigeon and its other
    // ring has no arrival.
    QCOMPARE(geklokt.centrum, 1);
    RecordStore &vspoule = shared().vspoule;
    // Member 12340001 has stakes of 6 and 4 with two organisations and counts for the larger; with
    // the 3 of 12340002 that makes 9, not 13.
    for (const auto &[lid, org, inleg] : {std::tuple{"12340001", "A01", 6}, std::tuple{"12340001", "A02", 4},
                                          std::tuple{"12340002", "A01", 3}}) {
        vspoule.addNew();
        vspoule.setField(QStringLiteral("Lid"), QString::fromLatin1(lid));
        vspoule.setField(QStringLiteral("Org"), QString::fromLatin1(org));
        vspoule.setField(QStringLiteral("Inleg"), inleg);
        QVERIFY(vspoule.update());
    }
    QCOMPARE(ingekorfdeDuiven(vspoule), qint64(9));
}

// Runs on QCoreApplication, without a window system, so nothing in these tests may need a GUI
// application.
QTEST_GUILESS_MAIN(TestArrivals)
#include "tst_arrivals.moc"
