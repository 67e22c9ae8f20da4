// The Unikon coupling table: its records both ways, a table read from a
// simulated clock into the stores (and a time-out half-way that changes
// nothing), the send with every answer judged, and the printed table.

#include "clocks/coupling.h"
#include "clocks/frames.h"
#include "clocks/primitives.h"
#include "clocks/support_clocksim.h"
#include "clocks/unikon.h"
#include "clocks/unikonkoppeling.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/stores.h"
#include "platform/grid.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QtTest>

using namespace qor;
using namespace qor::clocks;
using clocksim::ScriptApparaat;

namespace {

const QString Jansen = QStringLiteral("12345678");
// These three master records serve both directions: koppeltabel() sends them as the clock's
// answers, the send tests pass them in as the program's data. Changing a length here also shifts
// the byte counts in zenden() and zendenGeweigerd().
const QByteArray S1 = unikon::s1("1234", "DE SNELLE VLEUGEL");
const QByteArray S2 = unikon::s2("1234", "DE SNELLE VLEUGEL");
const QByteArray S3 = unikon::s3(Jansen, "JANSEN", "+520312.40", "+055501.00");

// A table of three couplings as the clock sends it.
void koppeltabel(ScriptApparaat &klok, clocksim::Fout fout = clocksim::Fout::Geen, int welk = 0)
{
    // The clock answers a six-byte request with ACK (0x06), and after that one byte from the
    // program brings the next frame. Counted from 0, the ACK is answer 0, S1 to S3 are 1 to 3 and
    // the couplings 4 to 6; welk follows this count.
    klok.na(6, "\x06").na(1, commando(S1)).na(1, commando(S2)).na(1, commando(S3));
    // A two-letter country leaves eight digits for the ring, a one-letter country nine: NL 24
    // 08172635 against B 05 702418539. That keeps the records at 25 bytes, with sex and chip in
    // the same columns.
    for (const QByteArray &r : {QByteArray("ZNL2408172635W0A1B2C3D000"), QByteArray("ZB05702418539 0A1B2C3F000"),
                                QByteArray("ZD23000000077 00000000000")})
        klok.na(1, commando(r));
    klok.na(1, "\x04");
    if (fout != clocksim::Fout::Geen)
        klok.setFout(fout, welk);
}

// The melder lambdas capture nothing, so they need a global to write to. init() empties it, which
// lets a test check the exact number of messages it caused.
QList<Melding> g_meldingen;

} // namespace

class TestUnikonKoppeling : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;

    // Plays one complete read against the scripted clock. The locals are destroyed in reverse
    // order, so the connection goes before the port it was built on, and the port before the test
    // setup.
    Unikonkoppeltabel lees(ScriptApparaat &klok)
    {
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        v.melder = [](const Melding &m) { g_meldingen << m; };
        return unikonKoppeltabelLezen(v, 1, false, {});
    }
    // Looks a ring up by its year-ring key and gives one field as text. A missing record yields
    // "<geen>", so it can't pass for a record whose field is empty. The call moves the current
    // record of the shared hok store.
    QString veld(const QString &pkey, const char *naam)
    {
        RecordStore &hok = shared().hok;
        hok.setIndex(0);
        return hok.seek(pkey) == 0 ? hok.text(QLatin1String(naam)) : QStringLiteral("<geen>");
    }

private slots:
    // QtTest runs this before each test function and each data row. The folder has to exist before
    // freshProgram() fills it, and the stores are opened last, on top of the reset shared state.
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        g_meldingen.clear();
        openbasisbestanden();
    }
    // The reverse of init(): the shared state is reset while its folder still exists, and only
    // then is the folder removed.
    void cleanup()
    {
        resetShared();
        m_folder.reset();
    }

    // Checks the fixed layout of the master records. The club number is padded to five digits and
    // the name to twenty places. In S3 the member number is split into 1234 and 5678, each padded
    // to five, and the coordinates lose sign and point and keep one decimal: +520312.40 becomes
    // 5203124.
    void stamgegevens()
    {
        QCOMPARE(S1, QByteArray("S101234     DE SNELLE VLEUGEL   00"));
        QCOMPARE(S2.size(), 37);
        QCOMPARE(S3, QByteArray("S30123405678JANSEN              52031240555010"));
    }

    // Rows for koppelrecords(). They show that V is written as W and M as a space, that an empty
    // country becomes two spaces, and that an empty or unacceptable chip is written as zeros.
    void koppelrecords_data()
    {
        QTest::addColumn<QString>("land");
        QTest::addColumn<QString>("jaar");
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QString>("sexe");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("NL") << "NL" << "24" << "1234" << "V" << "0A1B2C3D" << QByteArray("ZNL2400001234W0A1B2C3D000");
        QTest::newRow("een letter") << "B" << "05" << "702418539" << "M" << "" << QByteArray("ZB05702418539 00000000000");
        QTest::newRow("ongeldige chip") << "NL" << "24" << "1234" << "" << "7A000001"
                                        << QByteArray("ZNL2400001234 00000000000");
        QTest::newRow("geen land") << "" << "23" << "77" << "" << "0A1B2C40" << QByteArray("Z  2300000077 0A1B2C40000");
        // Nine digits don't fit the eight places left beside a two-letter country, so the expected
        // result is an empty record, not a shortened ring.
        QTest::newRow("past niet") << "NL" << "24" << "123456789" << "" << "" << QByteArray();
    }
    void koppelrecords()
    {
        QFETCH(QString, land);
        QFETCH(QString, jaar);
        QFETCH(QString, ring);
        QFETCH(QString, sexe);
        QFETCH(QString, chip);
        QTEST(unikon::koppelrecord(land, jaar, ring, sexe, chip), "record");
    }

    void tabelLezenEnOpslaan()
    {
        // Jansen's old ring loses its chip; another member's ring gives up
        // the chip the clock couples now.
        qortest::hokring("22", "1111111", Jansen);
        qortest::hokring("21", "2222222", "87654321");
        RecordStore &hok = shared().hok;
        hok.setIndex(0);
        QCOMPARE(hok.seek("22-1111111"), 0);
        // seek() must come first, as update() writes the record it found. This ring is absent from
        // the clock's table, so storing the table has to clear its chip.
        QVERIFY(hok.setField("Chipring", "0BBBBBBB") && hok.setField("Systeem", "Unikon") && hok.update());
        QCOMPARE(hok.seek("21-2222222"), 0);
        // The same chip as in the first coupling of the table. Storing must take it from this
        // ring, so that one chip never points at two pigeons.
        QVERIFY(hok.setField("Chipring", "0A1B2C3D") && hok.update());

        ScriptApparaat klok;
        koppeltabel(klok);
        const Unikonkoppeltabel t = lees(klok);
        QCOMPARE(int(t.uitkomst), int(Uitkomst::Ok));
        QVERIFY(g_meldingen.isEmpty());
        QCOMPARE(t.s3, QString::fromLatin1(S3));
        QCOMPARE(t.records.size(), 3);

        // Reading only fills t; this is the step that changes the stores. The member isn't in lid
        // yet, hence lidToegevoegd, and the name and coordinates checked below come out of S3.
        const Unikonkoppelopslag o = unikonKoppelingenOpslaan(shared().lid, hok, t);
        QVERIFY2(o.ok, qPrintable(o.fout));
        QCOMPARE(o.lidnr, Jansen);
        QVERIFY(o.lidToegevoegd);
        RecordStore &lid = shared().lid;
        lid.setIndex("NPO-lidnr");
        QCOMPARE(lid.seek(Jansen), 0);
        QCOMPARE(lid.text("Naam"), "JANSEN");
        QCOMPARE(lid.text("GPS-Noord"), "520312.4");

        QCOMPARE(veld("24-8172635", "Chipring"), "0A1B2C3D");
        QCOMPARE(veld("24-8172635", "M/V"), "V");
        QCOMPARE(veld("24-8172635", "Systeem"), "Unikon");
        // The clock's year 05 is stored as 5, and the nine-digit ring keeps its full length in the
        // key.
        QCOMPARE(veld("5-702418539", "Land"), "B");
        QCOMPARE(veld("23-0000077", "Land"), "D");
        // "DE" is no two-letter country of the clock: read as D.
        QCOMPARE(unikon::koppeling("ZDE2300000077 00000000000").land, "D");
        QCOMPARE(veld("23-0000077", "Chipring").trimmed(), "");
        QCOMPARE(veld("22-1111111", "Chipring").trimmed(), "");
        QCOMPARE(veld("21-2222222", "Chipring").trimmed(), "");
        // The ring loses its chip but stays with its owner.
        QCOMPARE(veld("21-2222222", "Lid"), "87654321");
    }

    void timeoutHalverwege()
    {
        qortest::hokring("22", "1111111", Jansen);
        RecordStore &hok = shared().hok;
        hok.setIndex(0);
        QCOMPARE(hok.seek("22-1111111"), 0);
        QVERIFY(hok.setField("Chipring", "0BBBBBBB") && hok.setField("Systeem", "Unikon") && hok.update());

        ScriptApparaat klok;
        // Answer 5 is the second coupling, so S1 to S3 and one coupling have already arrived when
        // the clock falls silent.
        koppeltabel(klok, clocksim::Fout::Stil, 5);   // the second coupling never comes
        const Unikonkoppeltabel t = lees(klok);
        QCOMPARE(int(t.uitkomst), int(Uitkomst::Timeout));
        // Although S3 and a coupling were received, neither is handed back: a time-out empties the
        // whole result.
        QVERIFY(t.records.isEmpty() && t.s3.isEmpty());
        QCOMPARE(g_meldingen.size(), 1);
        // The caller stores nothing of a table that did not arrive whole.
        QCOMPARE(veld("22-1111111", "Chipring"), "0BBBBBBB");
    }

    void zenden()
    {
        ScriptApparaat klok;
        const QList<QByteArray> records{unikon::koppelrecord("NL", "24", "8172635", "V", "0A1B2C3D")};
        // Each count is the record length plus five bytes of framing: 1 + 5 for the request, 34 +
        // 5 for S1, 37 + 5 for S2, 46 + 5 for S3 and 25 + 5 for the coupling. S3 has two entries
        // because the NAK (0x15) makes the program send it again.
        klok.na(6, "\x06").na(39, "\x06").na(42, "\x06").na(51, "\x15").na(51, "\x06").na(30, "\x06");
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        v.melder = [](const Melding &m) { g_meldingen << m; };
        QStringList status;
        const Uitkomst u = unikonKoppeltabelZenden(v, 1, false, {S1, S2, S3}, records,
                                                   [&status](const QString &s) { status << s; });
        QCOMPARE(int(u), int(Uitkomst::Ok));
        QVERIFY(g_meldingen.isEmpty());
        // S3 was refused once (NAK) and sent again.
        QCOMPARE(klok.ontvangen(), commando("R") + commando(S1) + commando(S2) + commando(S3) + commando(S3)
                                       + commando(records[0]));
        QCOMPARE(status.last(), "Gegevens van duifnr:  1 zijn verstuurd!");
    }

    // One refusal is retried, as zenden() shows; a second refusal of the same record ends the send
    // with Fout and a single message. S2 must then never reach the clock.
    void zendenGeweigerd()
    {
        ScriptApparaat klok;
        klok.na(6, "\x06").na(39, "\x15").na(39, "\x15");
        clocksim::Testopstelling test(klok.pad());
        auto poort = maakSeriePoort();
        Verbinding v(*poort);
        v.melder = [](const Melding &m) { g_meldingen << m; };
        QStringList status;
        const Uitkomst u = unikonKoppeltabelZenden(v, 1, false, {S1, S2, S3}, {},
                                                   [&status](const QString &s) { status << s; });
        QCOMPARE(int(u), int(Uitkomst::Fout));
        QCOMPARE(g_meldingen.size(), 1);
        QVERIFY(g_meldingen[0].tekst.startsWith("Stamgegevens S1 is door de klok niet aangenomen"));
        QVERIFY(!status.contains("Stamgegevens S1 zijn verstuurd!"));
        QVERIFY(!klok.ontvangen().contains(commando(S2)));
    }

    void printen()
    {
        Grid t;
        t.setCols(koppelkolom::Kolommen);
        // Row 0 is the grid's heading row, so the couplings start at row 1.
        t.setRows(1);
        for (int i = 0; i < 47; ++i) {
            const int r = t.rows();
            t.setRows(r + 1);
            t.setTextMatrix(r, koppelkolom::Land, "NL");
            t.setTextMatrix(r, koppelkolom::Jaar, "24");
            t.setTextMatrix(r, koppelkolom::Ring, QString::number(1000 + i));
            t.setTextMatrix(r, koppelkolom::Sexe, "V");
            // Odd values of i get a chip. Of the 45 Unikon rows (i = 0 to 44) that makes 22; i =
            // 45 and 46 belong to another system and must not be counted or printed.
            t.setTextMatrix(r, koppelkolom::Chipring, i % 2 ? "0A1B2C3D" : "");
            t.setTextMatrix(r, koppelkolom::Systeem, i < 45 ? "Unikon" : "Tipes2015");
        }
        const Koppelprint p = unikonKoppelprint(t, Jansen, "JANSEN", QDateTime(QDate(2024, 5, 1), QTime(10, 0)), 40);
        QCOMPARE(p.paginas.size(), 2);
        QCOMPARE(p.aantal, 45);
        QCOMPARE(p.gekoppeld, 22);
        QCOMPARE(p.paginas[0][0], "KOPPELTABEL van: 12345678; JANSEN");
        QCOMPARE(p.paginas[0][4], "NL      24- 0001000     V     " + QString(8, ' ') + "     Unikon            ");
        // Four heading lines, the 5 couplings left after 40 on the first page, and three closing
        // lines that end in the totals.
        QCOMPARE(p.paginas[1].size(), 4 + 5 + 3);
        QCOMPARE(p.paginas[1].last(), "aantal duiven gekoppeld:  22");

        // A member with no Unikon coupling still gets the heading: whose
        // table it is and when it was printed.
        t.setRows(2);
        // Shrinking the grid leaves one row from the loop above; changing its system leaves
        // nothing to print.
        t.setTextMatrix(1, koppelkolom::Systeem, "Tipes2015");
        const Koppelprint leeg = unikonKoppelprint(t, Jansen, "JANSEN", QDateTime(QDate(2024, 5, 1), QTime(10, 0)), 40);
        QCOMPARE(leeg.paginas.size(), 1);
        QCOMPARE(leeg.paginas[0][0], "KOPPELTABEL van: 12345678; JANSEN");
        QCOMPARE(leeg.paginas[0][1], "Printdatum/tijd: 01-05-2024 10:00:00");
        QCOMPARE(leeg.paginas[0].mid(5), QStringList({"aantal duiven  in  klok:  0", "aantal duiven gekoppeld:  0"}));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestUnikonKoppeling)
#include "tst_unikonkoppeling.moc"
