// The Tipes coupling exchanges: the clock's payloads byte for byte, the
// recording of a coupling in the loft-ring store, the upload dialogue and its
// log, and the read-back of a clock without a member.

#include "clocks/coupling.h"
#include "clocks/legenda.h"
#include "clocks/programmazenden.h"
#include "clocks/support_clocksim.h"
#include "clocks/tipeskoppel.h"
#include "core/keyedfile.h"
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
using clocksim::TipesApparaat;

namespace {
// A link to the device with the port still closed: every dialogue opens it.
struct Opstelling {
    explicit Opstelling(clocksim::Apparaat &a) : test(a.pad()), poort(maakSeriePoort()), v(*poort)
    {
        // The callback captures this, so the set-up must not move once it is built. No port is
        // opened here, so messages about opening it come from the dialogue under test.
        v.melder = [this](const Melding &m) { meldingen << m.tekst; };
    }
    clocksim::Testopstelling test;
    std::unique_ptr<Poort> poort;
    Verbinding v;
    QStringList meldingen;
};

const QString Jansen = QStringLiteral("12345678");

// Fills a coupling grid from row 1 and column 1, leaving row 0 and column 0 without text. A row
// such as {"", "24", "2000000", "M", "NL", "0A1B2C3D"} thus puts the year in column 2, the ring in
// 3, the sex in 4, the country in 5 and the chip in 6.
void ringtabel(Grid &g, const QList<QStringList> &rijen)
{
    g.setCols(koppelkolom::Kolommen);
    g.setRows(1);
    for (const QStringList &r : rijen) {
        // The row count before growing is the index of the new row: with 1 row present, the first
        // ring lands in row 1.
        const int n = g.rows();
        g.setRows(n + 1);
        for (int c = 0; c < r.size(); ++c)
            g.setTextMatrix(n, c + 1, r[c]);
    }
}
} // namespace

class TestTipesKoppel : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        // The order counts: the new program folder is in place first, then the shared state is
        // reset, and only then are the base files opened, so the stores belong to this test's
        // folder.
        resetShared();
        openbasisbestanden();
    }
    void cleanup()
    {
        // The reverse of init: the shared stores are reset while the folder they were opened in
        // still exists.
        resetShared();
        m_folder.reset();
    }

    void koppelrecord_data()
    {
        QTest::addColumn<QString>("land");
        QTest::addColumn<QString>("jaar");
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QString>("sexe");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QByteArray>("record");
        // A record is 21 characters: country 2, year 2, ring 8, sex 1 and chip 8. The seven-digit
        // ring is filled up with a blank on the right, and the lower-case m is sent as M.
        QTest::newRow("seven digits get a blank") << "NL" << "24" << "1234567" << "m" << "0A1B2C3D"
                                                  << QByteArray("NL241234567 M0A1B2C3D");
        // A one-digit year gets a leading zero, so 5 becomes 05. The ring fills its eight places,
        // so no blank follows it.
        QTest::newRow("eight digits") << "NL" << "5" << "12345678" << "V" << "0A1B2C3D"
                                      << QByteArray("NL0512345678V0A1B2C3D");
        // Each field keeps its width: B is followed by a blank, the dash is dropped from the ring,
        // and a sex other than M or V leaves a blank. That is why two blanks stand before the
        // chip.
        QTest::newRow("one-letter country, no sex") << "B" << "23" << "-7654321" << "x" << "0A1B2C3D"
                                                    << QByteArray("B 237654321  0A1B2C3D");
        QTest::newRow("invalid chip sent as FFFFFFFF") << "NL" << "24" << "1234567" << "M" << "7A000001"
                                                       << QByteArray("NL241234567 MFFFFFFFF");
        QTest::newRow("erased chip not sent") << "NL" << "24" << "1234567" << "M" << "D0D0D0D0" << QByteArray();
        // An empty result stands for "no record", so a caller has to test for it before adding a
        // separator.
        QTest::newRow("short chip not sent") << "NL" << "24" << "1234567" << "M" << "0A1B" << QByteArray();
        QTest::newRow("no chip") << "NL" << "24" << "1234567" << "M" << "        " << QByteArray();
    }
    void koppelrecord()
    {
        QFETCH(QString, land);
        QFETCH(QString, jaar);
        QFETCH(QString, ring);
        QFETCH(QString, sexe);
        QFETCH(QString, chip);
        QFETCH(QByteArray, record);
        QCOMPARE(tipespayload::koppelrecord(land, jaar, ring, sexe, chip), record);
    }

    void payloads()
    {
        // The eight digits are filled up to eleven places, which with \x04 makes twelve bytes. The
        // name below is only trimmed and has no fixed width.
        QCOMPARE(tipespayload::lidnr(Jansen), QByteArray("12345678   \x04"));
        QCOMPARE(tipespayload::naam("  JANSEN, P. "), QByteArray("JANSEN, P.\x04"));
        const QByteArray adres = tipespayload::adres("Dorpsstraat 1", "1234 AB", "Een heel lange woonplaats", "0612345678");
        // Street 20, postcode 7, town 14 and telephone 15 characters: 56, plus three tabs and \x04
        // gives the 60 bytes checked next. The town is cut, the street and the telephone number
        // are filled with blanks.
        QCOMPARE(adres, QByteArray("Dorpsstraat 1       \t1234 AB\tEen heel lange\t0612345678     \x04"));
        QCOMPARE(adres.size(), 60);
        // The club number is the first four digits of the member number, followed by one blank.
        QCOMPARE(tipespayload::club(Jansen), QByteArray("1234 \x04"));
        // The decimal sign may be a comma or a point and is dropped. The sign stays in front and
        // the digits are filled to nine with zeros: +052123,45 becomes +005212345.
        QCOMPARE(tipespayload::positie("+052123,45", "+515530.12"), QByteArray("+005212345\t+051553012\x04"));
        // Fourteen characters of code, dash and name, a NUL, four digits of race number, a NUL and
        // seven digits of distance: 27 bytes. The NULs are joined on separately because a
        // QByteArray built from a plain C string stops at the first one.
        QCOMPARE(programmarecord::tipes("A24", " BOURGES ", 7, 712345.0),
                 QByteArray("A24-BOURGES   ") + '\0' + "0007" + '\0' + "0712345");

        Grid legenda;
        legenda.setCols(19);
        legenda.setRows(33);
        legenda.setTextMatrix(1, 2, "Aanwijzen");   // cut at four
        legenda.setTextMatrix(2, 2, "AB");
        const QByteArray rec = clocks::legenda::tipesRecord(legenda, 2);
        // Two digits for the number, 25 fields of a tab plus four characters, and \x04: 2 + 125 +
        // 1 = 128. A field without text in the grid falls back to P and its own number, as in P03
        // and P25.
        QCOMPARE(rec.size(), 128);
        QVERIFY(rec.startsWith("02\tAanw\tAB  \tP03 \t"));
        QVERIFY(rec.endsWith("\tP25 \x04"));

        // Rings in year and ring order; those without a chip left out.
        Grid t;
        ringtabel(t, {{"", "24", "2000000", "M", "NL", "0A1B2C3D"},
                                  {"", "22", "3000000", "V", "NL", "        "},
                                  {"", "22", "1000000", "V", "NL", "0A1B2C3E"},
                                  {"", "24", "123456789", "V", "NL", "0A1B2C3F"}});
        // Collects the rings that do not fit the eight places of a record. Such a ring is left out
        // of the list and reported here, so the caller can tell the user about it.
        QStringList passenNiet;
        QCOMPARE(tipespayload::koppellijst(t, &passenNiet),
                 QByteArray("NL221000000 V0A1B2C3E\tNL242000000 M0A1B2C3D\x04"));
        QCOMPARE(passenNiet, QStringList{"NL 24-123456789"});
        Grid zonder;
        ringtabel(zonder, {{"", "24", "1", "M", "NL", ""}});
        // With no chip in the whole table the result is empty, without even the closing \x04, so
        // it cannot be taken for a list to send. The second argument may be left out.
        QCOMPARE(tipespayload::koppellijst(zonder), QByteArray());
    }

    // The programme sends the marked races (at most 75) with their distance
    // to the loft; without a loft position every distance is 0.
    void programmalijst()
    {
        Grid p;
        p.setCols(9);
        p.setRows(82);
        // Rows 1 to 81 hold races and row 1 is not marked. That leaves 80 marked races, five more
        // than the limit, and makes A02 the first record.
        for (int r = 1; r < 82; ++r) {
            p.setTextMatrix(r, 0, QString::number(r));
            p.setTextMatrix(r, 2, QStringLiteral("A%1").arg(r, 2, 10, QLatin1Char('0')));
            p.setTextMatrix(r, 3, QStringLiteral("SITE"));
            p.setTextMatrix(r, 4, QStringLiteral("+470449.10"));
            p.setTextMatrix(r, 5, QStringLiteral("+022348.20"));
            p.setCellChecked(r, 8, r == 1 ? CellCheck::Unchecked : CellCheck::Checked);
        }
        const QByteArray lijst = tipespayload::programmalijst(p, QString(), QString());
        // The closing \x04 is taken off first; otherwise it would stay attached to the last record
        // after the split on tabs.
        const QList<QByteArray> records = lijst.chopped(1).split('\t');
        QCOMPARE(records.size(), 75);
        QCOMPARE(records.first(), QByteArray("A02-SITE      ") + '\0' + "0002" + '\0' + "0000000");
        QVERIFY(lijst.endsWith('\x04'));
        const QByteArray metAfstand = tipespayload::programmalijst(p, QStringLiteral("+052123,45"), QStringLiteral("+515530,12"));
        // The first 27 bytes are exactly the first record, and its last seven are the distance.
        // Zeros there would mean the loft position had not been used.
        QVERIFY(!metAfstand.left(27).endsWith("0000000"));
    }

    // A chip belongs to one ring: coupling it takes it from the ring that had it.
    void koppelingVastleggen()
    {
        qortest::lid(Jansen, "JANSEN", "1234");
        qortest::hokring("24", "1234567", Jansen);
        qortest::hokring("24", "7654321", "87654321");
        RecordStore &hok = shared().hok;
        // The chip first goes to a ring of another member, so the next call has to take it away
        // across members.
        QVERIFY(tipesKoppelingVastleggen(hok, ringkey("24", "7654321"), "0A1B2C3D").ok);
        QVERIFY(tipesKoppelingVastleggen(hok, ringkey("24", "1234567"), "0A1B2C3D").ok);
        hok.setIndex(QStringLiteral("Pkey"));
        QCOMPARE(hok.seek(ringkey("24", "1234567")), 0);
        QCOMPARE(hok.text("Chipring"), "0A1B2C3D");
        QCOMPARE(hok.text("Systeem"), "Tipes2015");
        QCOMPARE(hok.seek(ringkey("24", "7654321")), 0);
        // Only the chip is cleared; the ring that lost it keeps its record and can still be found.
        QVERIFY(hok.text("Chipring").trimmed().isEmpty());
        // A ring that is not in the store records nothing, and releases nothing.
        QVERIFY(!tipesKoppelingVastleggen(hok, ringkey("20", "1"), "0A1B2C3D").ok);
        QCOMPARE(hok.seek(ringkey("24", "1234567")), 0);
        QCOMPARE(hok.text("Chipring"), "0A1B2C3D");
    }

    void uploadEnLog()
    {
        TipesApparaat klok;
        klok.setAntwoord(tipes::VersieLezen, "V3.00NL");
        // The blanks around the answer test the trimming: the outcome must hold 00012345, which
        // later forms part of the log key.
        klok.setAntwoord(tipes::SerienummerLezen, "  00012345 ");
        klok.setAntwoord(tipes::UploaddatumLezen, "15-12-2026 06:00:00 extra");
        Opstelling l(klok);
        Tipesupload o;
        o.lidnr = Jansen;
        o.koppellijst = "NL241234567 M0A1B2C3D\x04";
        o.naam = "JANSEN";
        o.oost = "+052123,45";
        o.noord = "+515530,12";
        o.legenda = QList<QByteArray>{"01\tP01 \x04", "02\tP01 \x04"};
        QStringList vragen;
        o.vraagOkCancel = [&](const QString &t, const QString &) { vragen << t; return true; };
        // Only a question that starts with Poule gets a yes. That lets the legend go out while the
        // programme is held back.
        o.vraagJaNee = [&](const QString &t, const QString &) { vragen << t; return t.startsWith("Poule"); };
        const Tipesuploaduitkomst u = tipesKoppeltabelZenden(l.v, o);
        QCOMPARE(u.soort, Tipesuploaduitkomst::Klaar);
        QCOMPARE(u.serienr, "00012345");
        // The outcome keeps the first 18 characters of the clock's answer, so the text behind the
        // date falls away.
        QCOMPARE(u.datum, "15-12-2026 06:00:0");
        QVERIFY(u.geweigerd.isEmpty());
        QVERIFY2(l.meldingen.isEmpty(), qPrintable(l.meldingen.join('|')));
        QCOMPARE(vragen.size(), 3);
        QCOMPARE(klok.payload(tipes::LidnrZenden), tipespayload::lidnr(Jansen));
        QCOMPARE(klok.payload(tipes::KoppeltabelZenden), o.koppellijst);
        // The upload turns oost and noord into the same fixed form that tipespayload::positie
        // gives, east first. The club below is not set in the upload at all: it comes from the
        // member number.
        QCOMPARE(klok.payload(tipes::HokpositieZenden), QByteArray("+005212345\t+051553012\x04"));
        QCOMPARE(klok.payload(tipes::ClubZenden), QByteArray("1234 \x04"));
        // Two legend records were offered, and the second is what the simulated clock holds for
        // this command at the end.
        QCOMPARE(klok.payload(tipes::LegendaZenden), QByteArray("02\tP01 \x04"));
        QVERIFY(klok.payload(tipes::ProgrammaZenden).isEmpty());   // answered no

        // One record per member and clock; a new upload replaces its date.
        QVERIFY(tipesUploadLoggen(tipesUpdatePad(), Jansen, u.serienr, u.datum));
        QVERIFY(tipesUploadLoggen(tipesUpdatePad(), Jansen, u.serienr, "16-12-2026"));
        QVERIFY(tipesUploadLoggen(tipesUpdatePad(), Jansen, "00099999", "16-12-2026"));
        KeyedFile f;
        QVERIFY(f.open(tipesUpdatePad()));
        // Three uploads were logged, but the first two share member and clock, so two records
        // remain.
        QCOMPARE(f.info(), 2);
        // The key is the member number with the serial number straight behind it, here
        // 1234567800012345.
        QCOMPARE(f.get("NPO-lidnr", KeyedFile::Exact, Jansen + "00012345"), 0);
        (void)f.close();
    }

    // A clock that refuses the coupling table (races still stored) gets
    // nothing more; a clock that echoes nothing gets nothing at all.
    void uploadGeweigerd()
    {
        TipesApparaat klok;
        klok.setAntwoord(tipes::VersieLezen, "V3.00NL");
        klok.setAntwoord(tipes::SerienummerLezen, "00012345");
        // Twelve is the exact length of the member number payload: eight digits, three blanks and
        // \x04. The coupling table is the next thing sent and is refused.
        klok.setGeheugenVolNa(12);   // the member number fits, then the memory is full
        Opstelling l(klok);
        Tipesupload o;
        o.lidnr = Jansen;
        o.koppellijst = "NL241234567 M0A1B2C3D\x04";
        const Tipesuploaduitkomst u = tipesKoppeltabelZenden(l.v, o);
        QCOMPARE(u.soort, Tipesuploaduitkomst::Mislukt);
        QVERIFY(l.meldingen.contains(QLatin1String(tekst::GeheugenVol)));
        QVERIFY(klok.payload(tipes::NaamZenden).isEmpty());

        TipesApparaat uit;
        uit.setZonderEcho(true);
        Opstelling l2(uit);
        // The same upload is used again on a device that does not echo, so the difference in
        // outcome comes from the device and not from the data.
        QCOMPARE(tipesKoppeltabelZenden(l2.v, o).soort, Tipesuploaduitkomst::Mislukt);
        QVERIFY(l2.meldingen.contains(QLatin1String(tekst::TipesCommunicatie)));
        QVERIFY(uit.payload(tipes::LidnrZenden).isEmpty());
    }

    // A clock without a member number reads nothing more and makes no member.
    void terugLezenZonderLid()
    {
        TipesApparaat klok;
        klok.setAntwoord(tipes::LidnrLezen, "        ");
        // The clock does have a table ready. If the dialogue went on after the blank member
        // number, the outcome would not be empty.
        klok.setAntwoord(tipes::KoppeltabelLezen, "0A1B2C3DNL241234567 M");
        Opstelling l(klok);
        Tipesteruglezing o;
        bool gevraagd = false;
        // Notes whether the member was looked up. With eight blanks as the number the dialogue
        // must stop before this question.
        o.lidBekend = [&](const QString &) { gevraagd = true; return false; };
        const Tipesterugleesuitkomst u = tipesKoppeltabelTerugLezen(l.v, o);
        QCOMPARE(u.soort, Tipesterugleesuitkomst::Mislukt);
        QVERIFY(!gevraagd);
        QVERIFY(u.koppeltabel.isEmpty());
        QCOMPARE(l.meldingen, QStringList{QString::fromLatin1(tipestekst::GeenNaw)});
    }
};

QTEST_GUILESS_MAIN(TestTipesKoppel)
#include "tst_tipeskoppel.moc"
