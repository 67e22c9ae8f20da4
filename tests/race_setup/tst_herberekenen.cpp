// The recalculation of a race: a fixture race whose stored arrivals and
// speeds already equal a fresh computation stays as it is, run after run
// (also an evening arrival of a two-day race whose correction crosses
// midnight); stale pigeons are recomputed; the clocks are repaired, and
// only what still cannot be recomputed is listed and left alone.

#include "coresupport.h"
#include "support_racestores.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/herberekenen.h"
#include "race_setup/racedata.h"

#include <QDir>
#include <QTest>

using namespace qor;

namespace {

const QDateTime kLossing(QDate(2024, 6, 1), QTime(9, 0));   // a Saturday

struct KlokVastlegging {
    QString lid;
    int nr;
    int type;
    QDateTime zet, stop, lezing;
    QString verloop;
};

void klok(const KlokVastlegging &k)
{
    RecordStore &s = shared().klok;
    s.addNew();
    s.setField(QStringLiteral("Lid"), k.lid);
    s.setField(QStringLiteral("SLEUTEL"), klokSleutel(k.lid, k.nr));
    s.setField(QStringLiteral("Type"), k.type);
    s.setField(QStringLiteral("ZETSLAG"), k.zet);
    s.setField(QStringLiteral("M_KLOK"), k.stop);
    s.setField(QStringLiteral("L_KLOK"), k.lezing);
    s.setField(QStringLiteral("VERLOOP"), k.verloop);
    QVERIFY(s.update());
}

void duif(const QString &lid, int ringnr, int kloknr, int vak, const QString &ct, int dag, const QDateTime &zuiv,
          double snelheid)
{
    RecordStore &s = shared().duif;
    s.addNew();
    s.setField(QStringLiteral("Lid"), lid);
    s.setField(QStringLiteral("Ringkey"), ringkey(2024, ringnr));
    s.setField(QStringLiteral("Kloknr-1"), kloknr);
    s.setField(QStringLiteral("Get(1)"), vak);
    s.setField(QStringLiteral("Const-tijd"), ct);
    s.setField(QStringLiteral("Dag"), dag);
    s.setField(QStringLiteral("Zuiv-tijd"), zuiv);
    s.setField(QStringLiteral("Snelheid"), snelheid);
    QVERIFY(s.update());
}

bool zoekduif(int ringnr)
{
    RecordStore &s = shared().duif;
    s.setIndex(QStringLiteral("Ringkey"));
    return s.seek(ringkey(2024, ringnr)) == 0;
}

struct Stand {
    QDateTime zuiv;
    double snelheid;
    double afstand;
    bool operator==(const Stand &o) const
    {
        return zuiv == o.zuiv && snelheid == o.snelheid && afstand == o.afstand;
    }
};

Stand stand(int ringnr)
{
    if (!zoekduif(ringnr))
        return {};
    const RecordStore &s = shared().duif;
    return {s.field(QStringLiteral("Zuiv-tijd")).toDateTime(), s.number(QStringLiteral("Snelheid")),
            s.number(QStringLiteral("Afstand"))};
}

} // namespace

class TestHerberekenen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void freshRaceStaysAsItIsRunAfterRun();
    void stalePigeonsAreRecomputed();
    void clocksAreRepairedAndOnlyTheRestIsListed();
    void afterACorrectedReleaseTimeEveryClockedPigeonFollowsOrNone();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestHerberekenen::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    globals().rekenmethode = 5;

    QVERIFY(qortest::maakLidStore(m_folder->path()));
    qortest::voegLidToe(QStringLiteral("12340001"), QStringLiteral("+515000.00"), QStringLiteral("+053000.00"));
    qortest::voegLidToe(QStringLiteral("12340002"), QStringLiteral("+520000.00"), QStringLiteral("+050000.00"));
    QVERIFY(createStore(shared().duif, m_folder->file(QStringLiteral("race_duiven")), DuifRecord()));
    QVERIFY(shared().duif.open());
    QVERIFY(createStore(shared().klok, m_folder->file(QStringLiteral("race_klokken")), KlokRecord()));
    QVERIFY(shared().klok.open());

    Grid &lossing = racedata().lossing;
    lossing.setRows(lossingrij::Rijen);
    lossing.setCols(2);
    lossing.setTextMatrix(lossingrij::Losdatum, 1, datumtekst(kLossing));
    lossing.setTextMatrix(lossingrij::Overnachtingen, 1, QStringLiteral("1"));
    lossing.setTextMatrix(lossingrij::GpsOost, 1, QStringLiteral("+043000.00"));
    lossing.setTextMatrix(lossingrij::GpsNoord, 1, QStringLiteral("+500000.00"));
    globals().losplaatslengte = QStringLiteral("+043000.00");
    globals().losplaatsbreedte = QStringLiteral("+500000.00");

    // An electronic clock 60 s slow at its stop on Monday morning.
    const QDateTime maandag(QDate(2024, 6, 3), QTime(10, 0));
    klok({QStringLiteral("12340001"), 1, 2, QDateTime(QDate(2024, 5, 31), QTime(20, 0)), maandag,
          maandag.addSecs(-60), QStringLiteral("-60")});
    // No deviation entered: the reading counts as the stop, whatever it says.
    const QDateTime zaterdag(QDate(2024, 6, 1), QTime(20, 0));
    klok({QStringLiteral("12340002"), 1, 1, QDateTime(QDate(2024, 5, 31), QTime(20, 0)), zaterdag,
          zaterdag.addSecs(30), QStringLiteral("0")});
    // Never stopped.
    const QDateTime nooit(QDate(2024, 6, 1), QTime(23, 59, 59));
    klok({QStringLiteral("12340002"), 2, 1, QDateTime(QDate(2024, 5, 31), QTime(20, 0)), nooit, nooit,
          QStringLiteral("0")});
}

void TestHerberekenen::cleanup()
{
    resetShared();
    resetRaceData();
    m_folder.reset();
}

void TestHerberekenen::freshRaceStaysAsItIsRunAfterRun()
{
    // Sunday 23:59:50, just before midnight: the slow clock's correction puts
    // the corrected arrival on Monday.
    duif(QStringLiteral("12340001"), 1, 1, 1, QStringLiteral("235950"), 3, QDateTime(), 0);
    QVERIFY(zoekduif(1));
    globals().losdatum = kLossing;
    double afstand = 0;
    vl_afstand(QStringLiteral("12340001"), afstand);
    QVERIFY(afstand > 100000);
    QDateTime constatering(QDate(2024, 6, 2), QTime(23, 59, 50));
    const QDateTime maandag(QDate(2024, 6, 3), QTime(10, 0));
    QDateTime lezing = maandag.addSecs(-60);
    double uit = 0;
    const double snelheid = vliegtijd(QDateTime(QDate(2024, 5, 31), QTime(20, 0)), maandag, kLossing, constatering,
                                      lezing, afstand, uit, 1, 2);
    QCOMPARE(constatering.date(), QDate(2024, 6, 3));
    QVERIFY(snelheid > 0);
    QVERIFY(zoekduif(1));
    shared().duif.setField(QStringLiteral("Zuiv-tijd"), constatering);
    shared().duif.setField(QStringLiteral("Snelheid"), snelheid);
    shared().duif.setField(QStringLiteral("Afstand"), afstand);
    QVERIFY(shared().duif.update());
    const Stand voor = stand(1);

    for (int run = 0; run < 2; ++run) {
        const Herberekening h = herberekenen();
        QCOMPARE(h.berekend, 1);
        QVERIFY(h.nietberekend.isEmpty());
        QVERIFY2(stand(1) == voor, qPrintable(stand(1).zuiv.toString(Qt::ISODate)));
        QCOMPARE(shared().duif.number(QStringLiteral("Dag")), 3.0);
    }
}

void TestHerberekenen::stalePigeonsAreRecomputed()
{
    // Clocked at 14:30 on the release day: 5.5 hours in the air, no correction.
    duif(QStringLiteral("12340002"), 2, 1, 2, QStringLiteral("143000"), 2, QDateTime(QDate(2024, 6, 1), QTime()), 0);
    // Not clocked: midnight of its stored day and no speed.
    duif(QStringLiteral("12340001"), 6, 1, 1, QStringLiteral("000000"), 2,
         QDateTime(QDate(2024, 6, 1), QTime(14, 0)), 5);

    QString status;
    const Herberekening h = herberekenen([&status](int, const QString &t) { status = t; });
    // The last line names the button the race set-up dialog shows.
    QVERIFY2(status.contains(QStringLiteral("Klik op Ok / Doorgaan om door te gaan.")), qPrintable(status));
    QCOMPARE(h.duiven, 2);
    QCOMPARE(h.berekend, 1);
    QVERIFY(h.nietberekend.isEmpty());

    const Stand s = stand(2);
    QVERIFY(s.afstand > 100000);
    QCOMPARE(s.zuiv, QDateTime(QDate(2024, 6, 1), QTime(14, 30)));
    // Metres per second whatever unit the lists show.
    QCOMPARE(s.snelheid, s.afstand / (5.5 * 3600) - 2e-9);
    QCOMPARE(stand(6).zuiv, QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
    QCOMPARE(stand(6).snelheid, 0.0);
    QVERIFY(stand(6).afstand > 100000);
}

QDateTime klokveld(const QString &sleutel, const char *veld)
{
    RecordStore &k = shared().klok;
    k.setIndex(QStringLiteral("SLEUTEL"));
    return k.seek(sleutel) == 0 ? k.field(QString::fromLatin1(veld)).toDateTime() : QDateTime();
}

// The clocks are repaired and their pigeons computed: a reading without a
// deviation becomes the stop, a clock never stopped gets the release day's
// first second and the last night's last second, a stop before the arrival
// moves to an hour after it, a one-day race's clock set after the release is
// set back a day, and a pigeon without its clock is computed with the
// default moments. Only what still cannot be computed is listed, and left
// exactly as it was: no new distance beside an old speed.
void TestHerberekenen::clocksAreRepairedAndOnlyTheRestIsListed()
{
    const QDateTime oud(QDate(2024, 6, 1), QTime(15, 0));
    duif(QStringLiteral("12340002"), 3, 2, 1, QStringLiteral("150000"), 2, oud, 12.34);   // clock never stopped
    duif(QStringLiteral("12340002"), 4, 5, 1, QStringLiteral("151000"), 2, oud, 11.0);    // no such clock
    duif(QStringLiteral("12340003"), 5, 1, 1, QStringLiteral("152000"), 2, oud, 10.0);    // unknown member
    // Stopped at 20:00 while the pigeon came at 21:00.
    duif(QStringLiteral("12340002"), 7, 1, 1, QStringLiteral("210000"), 2, oud, 9.0);
    // A clock without its set time: nothing to compute with.
    const QDateTime zaterdag(QDate(2024, 6, 1), QTime(20, 0));
    klok({QStringLiteral("12340002"), 3, 2, QDateTime(), zaterdag, zaterdag, QStringLiteral("0")});
    duif(QStringLiteral("12340002"), 8, 3, 1, QStringLiteral("153000"), 2, oud, 8.0);
    // Set at 10:00 on the release day, an hour after the release.
    klok({QStringLiteral("12340001"), 2, 2, QDateTime(QDate(2024, 6, 1), QTime(10, 0)), zaterdag, zaterdag,
          QStringLiteral("0")});
    duif(QStringLiteral("12340001"), 9, 2, 1, QStringLiteral("140000"), 2, oud, 7.0);

    const Herberekening h = herberekenen();
    const QString lijst = h.nietberekend.join(QLatin1Char('\n'));
    QVERIFY2(lijst.contains(QStringLiteral("lid 12340003: lid onbekend")), qPrintable(lijst));
    QVERIFY2(lijst.contains(QStringLiteral("klok 1234000203 zonder zet- of afslagtijd")), qPrintable(lijst));
    QCOMPARE(h.nietberekend.size(), 2);
    QCOMPARE(h.berekend, 4);
    for (int ring : {5, 8}) {
        QCOMPARE(stand(ring).afstand, 0.0);
        QCOMPARE(stand(ring).zuiv, oud);
    }
    QCOMPARE(stand(5).snelheid, 10.0);
    QCOMPARE(stand(8).snelheid, 8.0);

    // Never stopped: set at 00:00:01 of the release day, stopped at the end
    // of the day after the one night, reading = stop.
    QCOMPARE(klokveld(QStringLiteral("1234000202"), "ZETSLAG"), QDateTime(QDate(2024, 6, 1), QTime(0, 0, 1)));
    QCOMPARE(klokveld(QStringLiteral("1234000202"), "M_KLOK"), QDateTime(QDate(2024, 6, 2), QTime(23, 59, 59)));
    QCOMPARE(klokveld(QStringLiteral("1234000202"), "L_KLOK"), QDateTime(QDate(2024, 6, 2), QTime(23, 59, 59)));
    // Stopped before the arrival: the stop an hour after it; no deviation
    // entered, so the reading is the stop.
    QCOMPARE(klokveld(QStringLiteral("1234000201"), "M_KLOK"), QDateTime(QDate(2024, 6, 1), QTime(22, 0)));
    QCOMPARE(klokveld(QStringLiteral("1234000201"), "L_KLOK"), QDateTime(QDate(2024, 6, 1), QTime(22, 0)));
    // Set after the release of a one-day race: set back a day.
    QCOMPARE(klokveld(QStringLiteral("1234000102"), "ZETSLAG"), QDateTime(QDate(2024, 5, 31), QTime(10, 0)));
    QCOMPARE(klokveld(QStringLiteral("1234000102"), "M_KLOK"), zaterdag);

    // Every computed pigeon has its new distance and the speed of it: the
    // clocks without corrections give the flight time from the release.
    for (const auto &[ring, vlucht] : {std::pair{3, 6 * 3600}, std::pair{4, 6 * 3600 + 600}, std::pair{7, 12 * 3600},
                                      std::pair{9, 5 * 3600}}) {
        const Stand st = stand(ring);
        QVERIFY(st.afstand > 100000);
        QVERIFY2(std::abs(st.snelheid - st.afstand / vlucht) < 1e-6, qPrintable(QString::number(ring)));
    }
    // A second run finds the clocks repaired and changes nothing.
    const Stand voor = stand(7);
    const Herberekening nog = herberekenen();
    QCOMPARE(nog.berekend, 4);
    QVERIFY(stand(7) == voor);
}

// After a corrected release time every clocked pigeon follows it or none
// does: a loft a few metres from the release site (coordinates typed in
// another notation) is named with its distance, every speed stays as it was
// and the race stays marked until a run leaves no clocked pigeon behind.
void TestHerberekenen::afterACorrectedReleaseTimeEveryClockedPigeonFollowsOrNone()
{
    globals().wedvluchtnaam = QStringLiteral("V01-TEST");
    QVERIFY(QDir().mkpath(m_folder->path() + QStringLiteral("/vluchten")));
    const QDateTime oud(QDate(2024, 6, 1), QTime(14, 30));
    duif(QStringLiteral("12340002"), 2, 1, 2, QStringLiteral("143000"), 2, oud, 12.5);
    // One second of arc north of the release site: some 31 m.
    qortest::voegLidToe(QStringLiteral("12340005"), QStringLiteral("+500001.00"), QStringLiteral("+043000.00"));
    duif(QStringLiteral("12340005"), 3, 1, 1, QStringLiteral("143000"), 2, oud, 0.5);
    // A member removed after basketing: the distance stored for his pigeon holds.
    duif(QStringLiteral("12340009"), 4, 1, 1, QStringLiteral("143000"), 2, oud, 11.0);
    QVERIFY(zoekduif(4));
    shared().duif.setField(QStringLiteral("Afstand"), 198000.0);
    QVERIFY(shared().duif.update());

    QVERIFY(!lostijdZonderSnelheden());
    QVERIFY(lostijdGewijzigdMarkeren(kLossing.addSecs(-900)));
    QDateTime van;
    QVERIFY(lostijdZonderSnelheden(&van));
    QCOMPARE(van, kLossing.addSecs(-900));

    const Herberekening h = herberekenen({}, Herberekenwijze::AllesOfNiets);
    QVERIFY(!h.opgeslagen);
    QCOMPARE(h.berekend, 0);
    QCOMPARE(h.snelhedenGelaten, 1);
    QVERIFY2(h.nietberekend.join('|').contains(QStringLiteral("lid 12340005: afstand 31 m: controleer de coördinaten")),
             qPrintable(h.nietberekend.join('|')));
    QCOMPARE(stand(2).snelheid, 12.5);
    QVERIFY(lostijdZonderSnelheden());

    // As the button runs it: what can be recomputed is, the rest named; the
    // race stays marked while a clocked pigeon keeps its old speed.
    const Herberekening deels = herberekenen();
    QVERIFY(deels.opgeslagen);
    QCOMPARE(deels.berekend, 2);
    QVERIFY(stand(2).snelheid != 12.5);
    QVERIFY(lostijdZonderSnelheden());

    // The loft put right: every pigeon follows and the mark ends.
    shared().lid.setIndex(QStringLiteral("NPO-lidnr"));
    QCOMPARE(shared().lid.seek(QStringLiteral("12340005")), 0);
    shared().lid.setField(QStringLiteral("GPS-Noord"), QStringLiteral("+520000.00"));
    QVERIFY(shared().lid.update());
    const Herberekening heel = herberekenen({}, Herberekenwijze::AllesOfNiets);
    QVERIFY(heel.opgeslagen);
    QCOMPARE(heel.berekend, 3);
    QVERIFY(!lostijdZonderSnelheden());
    QCOMPARE(stand(4).afstand, 198000.0);
    QVERIFY(std::abs(stand(4).snelheid - 198000.0 / (5.5 * 3600)) < 1e-6);
}

QTEST_GUILESS_MAIN(TestHerberekenen)
#include "tst_herberekenen.moc"
