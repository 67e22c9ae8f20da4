// The Bricon read-out against a simulated clock (PC mode, basketed races,
// the fancier record, the member's race data; a member the program does not
// know; a clock falling silent in the race data), and the two readers on a
// race in basketing and in arrivals.

#include "clocks/bricon.h"
#include "clocks/primitives.h"
#include "clocks/support_bricon.h"
#include "clocks/support_clocksim.h"
#include "clocks/support_nachtfactor.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/clock.h"
#include "race_setup/flighttime.h"
#include "race_setup/racedata.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QtTest>

using namespace qor;
using namespace qor::clocks;
using clocksim::ScriptApparaat;
using qortest::bricon::duifregel;
using qortest::bricon::klokregel;
using qortest::bricon::pouleregel;

namespace {

const QString Jansen = QStringLiteral("12345678");

// Exactly n bytes: shorter text is filled with spaces and longer text is cut off. The fields after
// it therefore keep their place in the record.
QByteArray veld(const QString &s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '), true).toLatin1();
}

// BriconFancierRecord as the clock answers "ADGl".
QByteArray lidrecord(const QString &lidnr)
{
    // Added as a char on purpose. A zero inside a text literal would end that text, and the
    // separator would disappear from the record.
    const char nul = '\0';
    QByteArray r = veld(lidnr, 8) + nul + veld("PIETERS", 20) + nul + veld("DORPSSTRAAT 1", 25) + nul + veld("1234AB", 6)
        + nul + veld("EDE", 20) + nul + "0602000 " + nul + "5203000 " + nul + "x";
    // Seven fields of 8, 20, 25, 6, 20, 8 and 8 bytes, each followed by a zero, plus the last
    // character: 95 + 7 + 1 = 103. The assertion works only in a build with assertions on.
    Q_ASSERT(r.size() == 103);
    return r;
}

// The header line with the race in 19 places, the given lines, and a closing line that starts with
// 9. Without that last line the data are unfinished, as in stilInDeWedvluchtgegevens.
QString racedata(const QString &vlucht, const QStringList &regels)
{
    return "H" + vlucht.leftJustified(19) + "\r\n" + regels.join("\r\n") + "\r\n9";
}

// The full dialogue in its fixed order: PC mode, basketed races, fancier record, race data. Each
// good answer starts with O. The tests for a refusal or a silent clock write their own script
// instead.
void briconklok(ScriptApparaat &klok, const QString &lidnr, const QString &data)
{
    klok.na(4, "O").na(5, "OG0").na(5, "O" + lidrecord(lidnr)).na(5, "O" + data.toLatin1());
}

QList<Melding> g_meldingen;

} // namespace

// Two kinds of test work together here. The first runs briconUitlezen against a scripted clock and
// looks at refusals and messages; the second gives the race data as text to briconlezen or
// briconprijzen and looks at the stores. inkorven does both in a row, so the text that is stored
// there came over the simulated line.
class TestBricon : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;

    // The set-up, port and connection exist only during this call. The member store goes along
    // because the read-out itself looks up the fancier, and adds him when he is unknown.
    BriconUitlezing lees(ScriptApparaat &klok)
    {
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        v.melder = [](const Melding &m) { g_meldingen << m; };
        return briconUitlezen(v, 1, shared().lid);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        g_meldingen.clear();
        // A fixed moment, the day after the races in these tests, so no result depends on the day
        // the tests are run.
        Clock::setInstance(std::make_shared<FixedClock>(QDateTime(QDate(2024, 5, 19), QTime(9, 0))));
        // Has to follow the resets above, which would otherwise wipe the race that is set up here.
        qortest::inkorfwedvlucht();
        qortest::tweeOrganisaties();
    }
    void cleanup()
    {
        // Takes the fixed clock away again, so it does not stay in force for code that runs after
        // this test.
        Clock::setInstance(nullptr);
        resetShared();
        resetRaceData();
        resetTaaktabellen();
        m_folder.reset();
    }

    // The text is ddMMhhmmss without a year: 1705063015 is 17 May, 06:30:15.
    void uurregel_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<int>("regel");
        QTest::addColumn<QDateTime>("moment");
        const QDate d(2024, 5, 17);
        QTest::newRow("gewoon") << "1705063015" << int(bricon::Uurregel::Zetten) << QDateTime(d, QTime(6, 30, 15));
        // For setting, hour 24 and hour 0 both become one second past midnight on the same date,
        // and the minutes are dropped: 24:12:00 becomes 00:00:01.
        QTest::newRow("zetten 24") << "1705241200" << int(bricon::Uurregel::Zetten) << QDateTime(d, QTime(0, 0, 1));
        QTest::newRow("zetten 00") << "1705001200" << int(bricon::Uurregel::Zetten) << QDateTime(d, QTime(0, 0, 1));
        // For stopping, hour 0 goes to the other end of the same day, 23:59:59. An arrival with
        // the same digits keeps its time, 00:05:10, as the next row shows.
        QTest::newRow("stoppen 00") << "1705000510" << int(bricon::Uurregel::Stoppen) << QDateTime(d, QTime(23, 59, 59));
        QTest::newRow("aankomst 00") << "1705000510" << int(bricon::Uurregel::Geen) << QDateTime(d, QTime(0, 5, 10));
        // All zeros is how a line says that there is no time; the result is an invalid QDateTime
        // and not some date in the year.
        QTest::newRow("geen datum") << "0000000000" << int(bricon::Uurregel::Geen) << QDateTime();
    }
    void uurregel()
    {
        QFETCH(QString, tekst);
        QFETCH(int, regel);
        QTEST(bricon::moment(tekst, 2024, bricon::Uurregel(regel)), "moment");
    }

    void onbekendLid()
    {
        ScriptApparaat klok;
        // The race data are in the script although they should not be fetched, so a read-out that
        // did go on would get an answer and be caught by the last check.
        briconklok(klok, "87654321", racedata("A24 BOURGES", {}));
        const BriconUitlezing u = lees(klok);
        QVERIFY(u.gestopt);
        QCOMPARE(g_meldingen.size(), 1);
        QVERIFY(g_meldingen[0].tekst.startsWith("deelnemmer met NPOnr.: 87654321 niet in het ledenbestand!!"));
        // The member is added from the clock; the race data is not asked.
        RecordStore &lid = shared().lid;
        lid.setIndex("NPO-lidnr");
        QCOMPARE(lid.seek("87654321"), 0);
        QCOMPARE(lid.text("Naam"), "PIETERS");
        QCOMPARE(lid.text("Postcode"), "1234AB");
        // Three letters of the name and three of the place: PIE from PIETERS and EDE.
        QCOMPARE(lid.text("Naam/plaats"), "PIEEDE");
        // The club number is the first half of the member number, 8765 from 87654321.
        QCOMPARE(lid.text("NPO-vernr"), "8765");
        QVERIFY(!klok.ontvangen().contains("ADGd"));
    }

    // Two answers that end the read-out early. The first refuses PC mode, the second reports that
    // there are no basketed races. Both stop with one message.
    void weigeringen_data()
    {
        QTest::addColumn<QByteArray>("antwoordS");
        QTest::addColumn<QByteArray>("antwoordA");
        QTest::addColumn<QString>("melding");
        QTest::newRow("geen PC-modus") << QByteArray("N") << QByteArray() << "Klok staat niet in de PC modus";
        QTest::newRow("geen vluchten") << QByteArray("O") << QByteArray("OO0") << "Er zijn geen wedvluchten ingemand!!";
    }
    void weigeringen()
    {
        QFETCH(QByteArray, antwoordS);
        QFETCH(QByteArray, antwoordA);
        ScriptApparaat klok;
        klok.na(4, antwoordS);
        // When PC mode is refused no second question is expected, so the script has no answer for
        // one.
        if (!antwoordA.isEmpty())
            klok.na(5, antwoordA);
        const BriconUitlezing u = lees(klok);
        QVERIFY(u.gestopt);
        QCOMPARE(g_meldingen.size(), 1);
        QTEST(g_meldingen[0].tekst, "melding");
    }

    // A character lost inside a pigeon line: the race data are refused whole
    // with the line named, and nothing is kept to store.
    void regelBuitenVorm()
    {
        qortest::lid(Jansen, "JANSEN", "1234");
        QString kapot = duifregel("24", "853173", "0000000000", "1705183100");
        // One character less makes everything after position 30 move up. A reader that cuts by
        // position would take wrong digits without noticing.
        kapot.remove(30, 1);
        const QString data = racedata("A24 BOURGES", {klokregel("1705063000", "1805203000", "1805203005"),
                                                      duifregel("24", "853172", "1805141230", "1705183000"), kapot});
        ScriptApparaat klok;
        briconklok(klok, Jansen, data);
        const BriconUitlezing u = lees(klok);
        QCOMPARE(int(u.uitkomst), int(Uitkomst::Fout));
        QVERIFY(u.data.isEmpty());
        QCOMPARE(g_meldingen.size(), 1);
        QVERIFY2(g_meldingen[0].tekst.contains("regel 4 (soort 4)"), qPrintable(g_meldingen[0].tekst));
        QCOMPARE(shared().duif.recordCount(), 0);
    }

    void stilInDeWedvluchtgegevens()
    {
        qortest::lid(Jansen, "JANSEN", "1234");
        ScriptApparaat klok;
        // The header and the start of the next line arrive, and then nothing more. The closing
        // line never comes, so the read-out has to end by its time limit.
        klok.na(4, "O").na(5, "OG0").na(5, "O" + lidrecord(Jansen)).na(5, "O" + QByteArray("HA24 BOURGES        \r\n3123"));
        const BriconUitlezing u = lees(klok);
        QCOMPARE(int(u.uitkomst), int(Uitkomst::Timeout));
        // What had been received is dropped, so a caller cannot take half a race for a whole one.
        QVERIFY(u.data.isEmpty());
        QCOMPARE(g_meldingen.size(), 1);
        QCOMPARE(g_meldingen[0].tekst, QString::fromLatin1(tekst::Timeout));
    }

    void inkorven()
    {
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::inkorftabellen();
        // The setting time has hour 24, so the special rule for midnight is also tested by way of
        // the stored record. The closing times are zeros, because the race is still being
        // basketed.
        const QString data = racedata(
            "A24 BOURGES", {klokregel("1705241500", "0000000000", "0000000000"), pouleregel(1, {9, 3, 5, 6}),
                            pouleregel(7, {9, 9}), duifregel("24", "853172", "0000000000", "1705183000"),
                            duifregel("14", "853172", "0000000000", "1705183100", "7 ", 2)});
        ScriptApparaat klok;
        briconklok(klok, Jansen, data);
        const BriconUitlezing u = lees(klok);
        QCOMPARE(int(u.uitkomst), int(Uitkomst::Ok));
        QVERIFY(!u.gestopt);
        QCOMPARE(u.vlucht(), "A24 BOURGES");
        QCOMPARE(u.lid.lidnr, Jansen);

        SharedObjects &s = shared();
        Inkorftabellen &t = voorinput();
        const Briconuitkomst b = briconlezen(u.data, Jansen, t, {s.lid, s.klok, s.duif});
        QVERIFY2(b.ok, qPrintable(b.fout));
        // Both pigeons count, though they carry the same ring number with different years.
        QCOMPARE(b.duiven, 2);
        // The 2014 ring is ten years before the 2024 ring: another pigeon,
        // stored under its own key beside it.
        QCOMPARE(b.opgeslagen, 2);
        QVERIFY(b.overgeslagenRingen.isEmpty());

        s.klok.setIndex("SLEUTEL");
        QCOMPARE(s.klok.seek(klokSleutel(Jansen, 1)), 0);
        // 1705241500 becomes one second past midnight on 17 May; the 15 minutes do not survive.
        QCOMPARE(s.klok.field("ZETSLAG").toDateTime(), QDateTime(QDate(2024, 5, 17), QTime(0, 0, 1)));
        QCOMPARE(s.klok.text("Systeem"), "Bricon");
        QCOMPARE(s.klok.text("Serienr"), "SER98765");
        s.lid.setIndex("NPO-lidnr");
        QCOMPARE(s.lid.seek(Jansen), 0);
        QCOMPARE(s.lid.text("EC-systeem"), "Bricon");

        // Level 1: the counts pair with the organisation's pools with a
        // stake ("0" the basic stake, "1" pool 2); the row of the sheet is
        // the organisation's own, and the pigeon count stands in it.
        int rij = -1;
        // rij keeps -1 when the organisation is not found, so the comparison below fails plainly
        // instead of reading a wrong row.
        for (int r = 1; r < t.flexpoul.rows(); ++r)
            if (t.flexpoul.textMatrix(r, poulestaat::Organisatie) == "A01-NPO")
                rij = r;
        QCOMPARE(rij, 1);
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::kolom(2)), "5");
        // This is the number of pigeons read, 2, and not one of the counts in the pool line.
        QCOMPARE(t.flexpoul.textMatrix(1, poulestaat::Inleg), "2");
        QCOMPARE(t.flexpoul.rows(), 2);   // level 7 has no organisation: no row

        // Both rings have the one key form; two ring years stay two pigeons.
        s.duif.setIndex("Ringkey");
        QCOMPARE(s.duif.seek(ringkey(24, 853172)), 0);
        // The clock gives 853172; the stored ring number is filled to seven digits.
        QCOMPARE(s.duif.text("Alu-ring"), "0853172");
        // Stored in two digits on basketing, whereas the arrival side keeps a single 7.
        QCOMPARE(s.duif.text("Ornik"), "07");
        QCOMPARE(s.duif.text("Kontrole"), "KONTR123");
        QCOMPARE(s.duif.field("Ingekorfd").toDateTime(), QDateTime(QDate(2024, 5, 17), QTime(18, 30)));
        QCOMPARE(s.duif.text("Afd"), "A01");
        QCOMPARE(s.duif.text("Jaar"), "24");
        // If the key left out the year, this pigeon would have overwritten the one from 2024.
        QCOMPARE(s.duif.seek(ringkey(14, 853172)), 0);
        QCOMPARE(s.duif.text("Jaar"), "14");
    }

    void aankomsten()
    {
        Globals &g = globals();
        g.taak = 2;
        g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 30));
        g.losplaatsbreedte = QStringLiteral("+470500.00");
        g.losplaatslengte = QStringLiteral("+022400.00");
        qortest::lid(Jansen, "JANSEN", "1234");
        // The first pigeon has an arrival, 18 May at 14:12:30; the second has zeros and was
        // therefore not clocked.
        const QString data = racedata(
            "A24 BOURGES", {klokregel("1705063000", "1805203000", "1805203005"),
                            duifregel("24", "853172", "1805141230", "1705183000"),
                            duifregel("24", "853173", "0000000000", "1705183100", "7 ", 2)});
        SharedObjects &s = shared();
        const Briconuitkomst b = briconprijzen(data, Jansen, {s.lid, s.klok, s.duif});
        QVERIFY2(b.ok, qPrintable(b.fout));
        // Both are stored, the pigeon without an arrival as well. The Atis arrivals differ in
        // this: there such a pigeon gets no record.
        QCOMPARE(b.opgeslagen, 2);

        s.klok.setIndex("SLEUTEL");
        QCOMPARE(s.klok.seek(klokSleutel(Jansen, 1)), 0);
        const QDateTime zet(QDate(2024, 5, 17), QTime(6, 30)), mk(QDate(2024, 5, 18), QTime(20, 30)),
            lk(QDate(2024, 5, 18), QTime(20, 30, 5));
        QCOMPARE(s.klok.field("M_KLOK").toDateTime(), mk);
        QCOMPARE(s.klok.field("L_KLOK").toDateTime(), lk);
        // The difference between the two closing times, 20:30:05 and 20:30:00, in seconds.
        QCOMPARE(s.klok.text("VERLOOP").trimmed(), "5");

        s.duif.setIndex("Ringkey");
        QCOMPARE(s.duif.seek(ringkey(24, 853172)), 0);
        const double afstand = s.duif.number("Afstand");
        QVERIFY(afstand > 100000);
        QDateTime aankomst(QDate(2024, 5, 18), QTime(14, 12, 30));
        // A copy, because lk is const and vliegtijd is given variables of its own.
        QDateTime eigen = lk;
        double uit = 0;
        // The same rule the reader uses, with the figures of this race, so the comparison shows
        // whether the reader passes on the right times and distance.
        const double snelheid = vliegtijd(zet, mk, g.losdatum, aankomst, eigen, afstand, uit, 2, 2);
        QVERIFY(snelheid > 0);
        QCOMPARE(s.duif.number("Snelheid"), snelheid);
        QCOMPARE(s.duif.text("Const-tijd"), "141230");
        QCOMPARE(s.duif.text("Ornik").trimmed(), "7");
        QCOMPARE(s.duif.seek(ringkey(24, 853173)), 0);
        // No arrival gives speed 0, but the distance is filled in all the same.
        QCOMPARE(s.duif.number("Snelheid"), 0.0);
        QVERIFY(s.duif.number("Afstand") > 100000);
    }

    // Each pigeon's night factor in its own record, whatever the order.
    void nachtfactorPerDuif()
    {
        qortest::nacht::middaglossing();
        globals().taak = 2;
        qortest::lid(Jansen, "JANSEN", "1234");
        // One arrival on the day of release at 16:00 and one the next morning at 10:00. The
        // closing times are therefore set a day later than in aankomsten.
        const QString data = racedata(
            "A24 BOURGES", {klokregel("1705063000", "1905203000", "1905203005"),
                            duifregel("24", "853172", "1805160000", "1705183000"),
                            duifregel("24", "853173", "1905100000", "1705183100", "7 ", 2)});
        SharedObjects &s = shared();
        const Briconuitkomst b = briconprijzen(data, Jansen, {s.lid, s.klok, s.duif});
        QVERIFY2(b.ok, qPrintable(b.fout));
        QCOMPARE(b.opgeslagen, 2);
        QCOMPARE(qortest::nacht::nachtfactor(s.duif, 24, 853172), "N");
        // The pigeon after the one with an N must have an empty factor, so the value may not
        // linger from one line to the next.
        QCOMPARE(qortest::nacht::nachtfactor(s.duif, 24, 853173), "");
    }
};

QTEST_GUILESS_MAIN(TestBricon)
#include "tst_bricon.moc"
