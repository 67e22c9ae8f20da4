// The coupling exchange with a Bricon clock against a simulated clock: the
// chip answer of the antenna, the coupling table read into the stores (a new
// member, a ring taken over, a chip moved; a clock falling silent half-way),
// the table sent (the clock's limit, its refusals), the restore of a race's
// pigeons, and the printed table's pages.

#include "clocks/briconkoppeling.h"
#include "clocks/coupling.h"
#include "clocks/frames.h"
#include "clocks/support_clocksim.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/shared.h"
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
const QString Pieters = QStringLiteral("87654321");

// The result is exactly n bytes: a short text is filled up with spaces, a long one is cut. The
// offsets in the records below depend on that.
QByteArray veld(const QString &s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '), true).toLatin1();
}

// The member record as the clock answers "ADGl".
QByteArray lidrecord(const QString &lidnr)
{
    // A char and not the literal "\0": adding that literal would append an empty string, and every
    // later field would shift.
    const char nul = '\0';
    // Seven fields, each closed by a zero byte, and one last byte: 8+1, 20+1, 25+1, 6+1, 20+1,
    // 8+1, 8+1 and 1 make 103. The postcode thus starts at 56, the east coordinate at 84 and the
    // north at 93, the places records() checks in the record we send.
    QByteArray r = veld(lidnr, 8) + nul + veld("DE VRIES", 20) + nul + veld("KERKSTRAAT 2", 25) + nul
        + veld("6711AB", 6) + nul + veld("EDE", 20) + nul + "0602000 " + nul + "5203000 " + nul + "x";
    Q_ASSERT(r.size() == 103);
    return r;
}

// A count as the clock has it, two bytes with the high one first: 300 becomes 1 and 44, since 300
// = 1 * 256 + 44.
QByteArray telling(int n)
{
    return QByteArray(1, char(n / 256)) + char(n % 256);
}

// Leaves the store on the given index and on the record found. "<geen>" keeps a missing record
// apart from a field that is empty, which tabelLezen needs when it checks that a chip was taken
// off a ring that still exists.
QString veldVan(RecordStore &s, const QString &index, const QString &sleutel, const char *veldnaam)
{
    s.setIndex(index);
    return s.seek(sleutel) == 0 ? s.text(QLatin1String(veldnaam)).trimmed() : QStringLiteral("<geen>");
}

// Filled by the melder that verbinding() installs and emptied in init(), so the count in a test
// covers its own data row alone.
QList<Melding> g_meldingen;

} // namespace

// Each test scripts the clock's replies first, opens the link through verbinding(), runs one
// exchange, and then compares the bytes the clock received as well as the result.
class TestBriconKoppel : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;

    // The connection refers to this port and doesn't own it, so the port lives in the class and
    // outlasts the connection a test holds. A second call of verbinding() replaces the port: use
    // one connection at a time.
    std::unique_ptr<Poort> m_poort;
    std::unique_ptr<Verbinding> verbinding()
    {
        m_poort = maakSeriePoort();
        auto v = std::make_unique<Verbinding>(*m_poort);
        v->melder = [](const Melding &m) { g_meldingen << m; };
        return v;
    }

private slots:
    // QtTest runs this before each data row too, so the rows of one test don't see each other's
    // stores or messages.
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        g_meldingen.clear();
        qortest::inkorfwedvlucht();
    }
    // The reverse order of init(): the shared state goes first, then the folder.
    void cleanup()
    {
        resetShared();
        m_folder.reset();
    }

    void chipantwoord_data()
    {
        // The lengths are written out because the answers hold zero bytes; without them the array
        // would end at the first one.
        QTest::addColumn<QByteArray>("ontvangen");
        QTest::addColumn<QString>("chip");
        // Six bytes of heading, four of chip and two closing bytes make 12. The CA form in the
        // next row has one byte more, 59, between heading and chip.
        QTest::newRow("kort") << QByteArray("\x6C\x21\xCB\x02\x00\x00\x0A\x1B\x2C\x3D\x01\x02", 12) << "0A1B2C3D";
        QTest::newRow("lang") << QByteArray("\x6C\x21\xCA\x02\x00\x00\x59\x20\xA0\xB0\xFF\x01\x02", 13) << "20A0B0FF";
        QTest::newRow("ruis ervoor") << QByteArray("zz\x6C\x21\xCB\x02\x00\x00\x0A\x1B\x2C\x3D\x01\x02", 14)
                                     << "0A1B2C3D";
        // One closing byte is still to come. The chip is already there, but the answer doesn't
        // count until it is whole.
        QTest::newRow("nog niet heel") << QByteArray("\x6C\x21\xCB\x02\x00\x00\x0A\x1B\x2C\x3D\x01", 11) << "";
        QTest::newRow("niet aan het eind") << QByteArray("\x6C\x21\xCB\x02\x00\x00\x0A\x1B\x2C\x3D\x01\x02x", 13)
                                           << "";
    }
    void chipantwoord()
    {
        QFETCH(QByteArray, ontvangen);
        QFETCH(QString, chip);
        // No answer and an empty chip compare alike here, so the rows with "" expect that nothing
        // was found.
        QCOMPARE(bricon::chipantwoord(ontvangen).value_or(QString()), chip);
    }

    // The records both ways: a chip goes as its four bytes unchanged, and
    // the sex keeps its meaning in every direction.
    void records()
    {
        // Twenty bytes: country 2, year 2, ring 10 with leading zeros, sex 1, chip 4 and a zero.
        // Ring 8172635 becomes 0008172635, and the sex stands at offset 14.
        const QByteArray r = bricon::koppelrecord("NL", "24", "8172635", "V", "20A0B0FF");
        QCOMPARE(r, QByteArray("NL240008172635V\x20\xA0\xB0\xFF\x00", 20));
        const bricon::Koppeling k = bricon::koppeling(r);
        QCOMPARE(k.land, "NL");
        QCOMPARE(k.jaar, 24);
        QCOMPARE(k.ring, 8172635);
        QCOMPARE(k.sexe, "V");
        QCOMPARE(k.chip, "20A0B0FF");
        // Short values are filled up on the left, the country with a space and the year and ring
        // with zeros: "B", "3" and "12" give " B", "03" and "0000000012".
        QCOMPARE(bricon::koppelrecord("B", "3", "12", "M", "00000001").left(15), QByteArray(" B030000000012M"));
        QCOMPARE(bricon::koppeling(QByteArray("NL240008172635F\x00\x00\x00\x01\x00", 20)).sexe, "M");

        qortest::lid(Jansen, "JANSEN", "1234", "+520312.40", "+060145.10");
        RecordStore &lid = shared().lid;
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        QCOMPARE(lid.seek(Jansen), 0);
        // With its space the postcode has seven characters, one more than the field sent to the
        // clock, so the space has to go or the last letter would be lost.
        QVERIFY(lid.setField(QStringLiteral("Postcode"), QStringLiteral("6711 AB")) && lid.update());
        // lidrecord() takes the record the store stands on, so the member is sought again after
        // the update.
        QCOMPARE(lid.seek(Jansen), 0);
        const QByteArray l = bricon::lidrecord(lid);
        QCOMPARE(l.size(), 102);
        QCOMPARE(l.mid(0, 8), Jansen.toLatin1());
        QCOMPARE(l.mid(56, 6), QByteArray("6711AB"));   // the whole postcode
        // East goes before north. The sign and the point drop out and one decimal stays:
        // +060145.10 becomes 0601451, and +520312.40 becomes 5203124.
        QCOMPARE(l.mid(84, 8), QByteArray("0601451 "));
        QCOMPARE(l.mid(93, 8), QByteArray("5203124 "));
    }

    void tabelLezen()
    {
        qortest::lid(Pieters, "PIETERS", "1234");
        qortest::hokring("22", "1111111", Pieters);   // read back for the clock's member: taken over
        qortest::hokring("21", "2222222", Pieters);   // holds the chip the clock gives another ring
        RecordStore &hok = shared().hok;
        // ringkey() makes a key for this index, so it has to be chosen before the seek.
        hok.setIndex(0);
        QCOMPARE(hok.seek(ringkey(21, 2222222)), 0);
        QVERIFY(hok.setField(QStringLiteral("Chipring"), QStringLiteral("0A1B2C3D")) && hok.update());

        ScriptApparaat klok;
        // The clock answers once it has received the given number of bytes. A command without data
        // is five long: four for its name and one to close it.
        klok.na(5, "O" + lidrecord(Jansen))
            .na(5, "O" + telling(2) + bricon::koppelrecord("NL", "24", "8172635", "V", "0A1B2C3D")
                       + bricon::koppelrecord("NL", "22", "1111111", "M", "11223344") + "x");
        clocksim::Testopstelling test(klok.pad());
        auto v = verbinding();
        const Briconkoppeltabel t = briconKoppeltabelLezen(*v, 1, {});
        QCOMPARE(int(t.uitkomst), int(Uitkomst::Ok));
        QCOMPARE(t.records.size(), 2);
        QCOMPARE(klok.ontvangen(), briconCommando('l') + briconCommando('r'));

        // Reading and storing are separate steps: the stores are touched after the whole table is
        // in.
        const Briconkoppelopslag o = briconKoppelingenOpslaan(shared().lid, hok, t);
        QVERIFY2(o.ok, qPrintable(o.fout));
        QCOMPARE(o.lidnr, Jansen);
        QVERIFY(o.lidToegevoegd);
        QCOMPARE(o.ringen, 2);
        RecordStore &lid = shared().lid;
        QCOMPARE(veldVan(lid, "NPO-lidnr", Jansen, "Naam"), "DE VRIES");
        // The last digit of the clock's coordinate is a decimal and falls away, and so do leading
        // zeros: 5203000 is stored as 520300 and 0602000 as 60200.
        QCOMPARE(veldVan(lid, "NPO-lidnr", Jansen, "GPS-Noord"), "520300");
        QCOMPARE(veldVan(lid, "NPO-lidnr", Jansen, "GPS-Oost"), "60200");
        const QString nieuw = ringkey(24, 8172635), over = ringkey(22, 1111111), oud = ringkey(21, 2222222);
        QCOMPARE(veldVan(hok, "Pkey", nieuw, "Chipring"), "0A1B2C3D");
        QCOMPARE(veldVan(hok, "Pkey", nieuw, "Systeem"), "Bricon");
        QCOMPARE(veldVan(hok, "Pkey", nieuw, "M/V"), "V");
        // The member number followed by the last three digits of the ring, 8172635 giving 635.
        QCOMPARE(veldVan(hok, "Pkey", nieuw, "Sleutel"), Jansen + "635");
        QCOMPARE(veldVan(hok, "Pkey", over, "Lid"), Jansen);
        QCOMPARE(veldVan(hok, "Pkey", over, "Chipring"), "11223344");
        QCOMPARE(veldVan(hok, "Pkey", oud, "Chipring"), "");   // the chip moved
        QCOMPARE(veldVan(hok, "Pkey", oud, "Lid"), Pieters);
    }

    // The count promises two records, so the answer should be 1 + 2 + 40 + 1 = 44 bytes long; it
    // stops after 23. The member record did arrive whole, yet it is dropped as well.
    void stilMiddenInTabel()
    {
        ScriptApparaat klok;
        klok.na(5, "O" + lidrecord(Jansen))
            .na(5, "O" + telling(2) + bricon::koppelrecord("NL", "24", "8172635", "V", "0A1B2C3D"));
        clocksim::Testopstelling test(klok.pad());
        auto v = verbinding();
        const Briconkoppeltabel t = briconKoppeltabelLezen(*v, 1, {});
        QCOMPARE(int(t.uitkomst), int(Uitkomst::Timeout));
        QVERIFY(t.lidrecord.isEmpty() && t.records.isEmpty());   // nothing half kept
    }

    // The first row has more rings than the clock takes. The second stays under the limit but
    // needs both bytes of the count.
    void zenden_data()
    {
        QTest::addColumn<int>("ringen");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("verwacht");
        QTest::newRow("boven de grens van de klok") << 23 << 20 << 20;
        QTest::newRow("300 records") << 300 << 400 << 300;
    }
    void zenden()
    {
        QFETCH(int, ringen);
        QFETCH(int, maximum);
        QFETCH(int, verwacht);
        qortest::lid(Jansen, "JANSEN", "1234");
        RecordStore &lid = shared().lid;
        lid.setIndex(QStringLiteral("NPO-lidnr"));
        QCOMPARE(lid.seek(Jansen), 0);
        const QByteArray stam = bricon::lidrecord(lid);
        QList<QByteArray> records;
        // Ring and chip both follow from i, so a record that is left out, doubled or out of order
        // shows up in the comparison.
        for (int i = 0; i < ringen; ++i)
            records << bricon::koppelrecord("NL", "24", QString::number(1000000 + i), "", QString::number(i, 16));
        // The limit is read from four digits after the first 30 bytes, here "0020" or "0400".
        const QByteArray systeem = QByteArray(30, ' ') + QByteArray::number(maximum).rightJustified(4, '0') + "      ";
        // Command name 4, count 2, 20 for each record, three zeros and the closing byte: 410 for
        // 20 records and 6010 for 300.
        const int rLengte = 4 + 2 + 20 * verwacht + 3 + 1;
        ScriptApparaat klok;
        // Four commands in a fixed order: a, b, L with the member, R with the table. The 107 is 4
        // + 102 + 1, the member record within its command.
        klok.na(5, "OO0").na(5, "O" + systeem).na(107, "OO").na(rLengte, "OO");
        clocksim::Testopstelling test(klok.pad());
        auto v = verbinding();
        int verzonden = 0;
        // Cutting the table at the clock's limit still gives Ok; the caller learns from verzonden
        // how many records went.
        QCOMPARE(int(briconKoppeltabelZenden(*v, 1, stam, records, {}, &verzonden)), int(Uitkomst::Ok));
        QCOMPARE(verzonden, verwacht);
        QByteArray data = telling(verwacht);
        for (int i = 0; i < verwacht; ++i)
            data += records[i];
        data += QByteArray(3, '\0');
        QCOMPARE(klok.ontvangen(), briconCommando('a') + briconCommando('b') + briconCommando('L', stam)
                                       + briconCommando('R', data));
    }

    // The clock's refusals stop the send before the table goes; nothing is
    // reported as sent.
    void zendenGeweigerd_data()
    {
        // An empty antwoordL means that the exchange ends at the first answer. The second byte of
        // that answer decides: OO0 lets the send go on, OG0 stops it.
        QTest::addColumn<QByteArray>("antwoordA");
        QTest::addColumn<QByteArray>("antwoordL");
        QTest::addColumn<QString>("melding");
        QTest::newRow("nog wedvluchtgegevens") << QByteArray("OG0") << QByteArray()
                                               << "Er zijn nog wedvluchgegevens in de terminal!!";
        QTest::newRow("lid niet aangenomen") << QByteArray("OO0") << QByteArray("N?")
                                             << "De klok nam de gegevens van de liefhebber niet aan; de koppeltabel is "
                                                "niet verzonden.";
    }
    void zendenGeweigerd()
    {
        QFETCH(QByteArray, antwoordA);
        QFETCH(QByteArray, antwoordL);
        QFETCH(QString, melding);
        ScriptApparaat klok;
        klok.na(5, antwoordA);
        if (!antwoordL.isEmpty())
            klok.na(5, "O" + QByteArray(30, ' ') + "0020      ").na(107, antwoordL);
        clocksim::Testopstelling test(klok.pad());
        auto v = verbinding();
        const QByteArray stam(102, ' ');
        // Starts at -1, so that the 0 checked below must have been written by the send itself.
        int verzonden = -1;
        QCOMPARE(int(briconKoppeltabelZenden(*v, 1, stam, {bricon::koppelrecord("NL", "24", "1", "", "01")}, {},
                                             &verzonden)),
                 int(Uitkomst::Fout));
        QCOMPARE(verzonden, 0);
        QVERIFY(!klok.ontvangen().contains("ADGR"));
        QCOMPARE(g_meldingen.size(), 1);
        QCOMPARE(g_meldingen[0].tekst, melding);
    }

    // Each restore command carries its own pigeon with its sex; a clock
    // without the race stops the walk.
    void herstellen()
    {
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::duif(Jansen, "24", "8172635", 1);
        qortest::duif(Jansen, "24", "8172636", 2);
        qortest::duif(Jansen, "24", "8172637", 3);
        RecordStore &duif = shared().duif;
        duif.setIndex(QStringLiteral("Lid"));
        QCOMPARE(duif.seek(Jansen), 0);
        QVERIFY(duif.setField(QStringLiteral("Sexe"), QStringLiteral("M")) && duif.update());
        QList<QByteArray> verwacht;
        // Choosing the index and seeking again puts the store back on the member's first pigeon,
        // so the expected commands are built from the start of the walk.
        duif.setIndex(QStringLiteral("Lid"));
        QCOMPARE(duif.seek(Jansen), 0);
        for (; !duif.eof() && duif.text("Lid").trimmed() == Jansen; duif.moveNext())
            verwacht << briconCommando('I', bricon::herstelrecord(duif));
        QCOMPARE(verwacht.size(), 3);
        // Four bytes of command name, then offset 14 in the record, the same place the sex has in
        // a coupling record.
        QCOMPARE(verwacht[0].at(4 + 14), 'M');

        ScriptApparaat klok;
        // The first pigeon is accepted and the second is answered with R. The third command must
        // then stay unsent, which the comparison of the received bytes shows.
        klok.na(int(verwacht[0].size()), "OO").na(int(verwacht[1].size()), "R");
        clocksim::Testopstelling test(klok.pad());
        auto v = verbinding();
        QStringList status;
        QCOMPARE(int(briconKlokHerstellen(*v, 1, duif, Jansen, [&status](const QString &s) { status << s; })),
                 int(Uitkomst::Fout));
        QCOMPARE(klok.ontvangen(), verwacht[0] + verwacht[1]);
        QCOMPARE(status.last(), "De wedvlucht is niet aangemaakt!");
    }

    void printPaginas()
    {
        Grid h;
        h.setCols(koppelkolom::Kolommen);
        // Row 0 is the heading, so 121 rows hold 120 rings.
        h.setRows(121);
        for (int r = 1; r <= 120; ++r) {
            h.setTextMatrix(r, koppelkolom::Jaar, "24");
            h.setTextMatrix(r, koppelkolom::Ring, QString::number(r));
            h.setTextMatrix(r, koppelkolom::Land, "NL");
        }
        const QList<QStringList> p = briconKoppelprint(h, Jansen, "JANSEN", QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
        QCOMPARE(p.size(), 3);
        // Each page opens with five heading lines. The 120 rings are spread as 54, 55 and 11, and
        // the last page has one closing line more.
        QCOMPARE(p[0].size(), 5 + 54);
        QCOMPARE(p[1].size(), 5 + 55);
        QCOMPARE(p[2].size(), 5 + 11 + 1);
        QCOMPARE(p[0][0], "KOPPELTABEL van: 12345678; JANSEN");
        QVERIFY2(p[0][5].startsWith("NL      24- 0000001     "), qPrintable(p[0][5]));
        QCOMPARE(p[2].last(), QString(53, '='));
    }
};

QTEST_GUILESS_MAIN(TestBriconKoppel)
#include "tst_briconkoppel.moc"
