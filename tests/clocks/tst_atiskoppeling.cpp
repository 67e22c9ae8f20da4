// The Atis/Benzing coupling dialogues against a simulated clock: the ring,
// coupling, fancier and position records; coupling and removing one ring
// with a clock that refuses; reading the table into the stores (also with a
// byte lost half-way); sending and erasing it with a clock that refuses one
// ring.

#include "clocks/atis.h"
#include "clocks/atiskoppeling.h"
#include "clocks/support_atis.h"
#include "clocks/support_clocksim.h"
#include "core/records.h"
#include "core/shared.h"

#include "basketing/support_basketing.h"
#include "coresupport.h"
#include "testsupport.h"

#include <QtTest>

using namespace qor;
using namespace qor::clocks;
namespace sim = qortest::atis;

namespace {

// The records split this number: 1234 goes into the ring record, and 5678 stands apart in the
// fancier record.
const QString Jansen = QStringLiteral("12345678");

QList<Melding> g_meldingen;
void onthoud(const Melding &m)
{
    g_meldingen << m;
}

// Three pigeons that differ in country, year and chip. The leading digit is the country ('1' is
// NL, '9' is DK), and the sex '0' is read back as "V". The chip 00000000 of the last one means
// that no chip is coupled.
QList<QByteArray> tabel()
{
    return {sim::koppelrecord('1', 24, "1234", 8172635, '0', "0A1B2C3D"),
            sim::koppelrecord('9', 23, "1234", 1111111, '1', "0A1B2C3E"),
            sim::koppelrecord('1', 22, "1234", 2222222, '1', "00000000")};
}

// The position as the clock sends it: two coordinates of five bytes, then filling up to 74 bytes.
QByteArray positieframe()
{
    // A sign and four plain binary bytes: 0x34, 0x05, 0x1E, 0x07 are 52, 5, 30 and 7, so
    // +520530.07. The second one reads +060000.00. The length 10 is needed because the text
    // contains zero bytes.
    QByteArray p("+\x34\x05\x1E\x07+\x06\x00\x00\x00", 10);
    return p + QByteArray(64, '0');
}

} // namespace

// Here the connection lives as long as the test, because some dialogues follow each other on the
// same clock. klok() builds the chain of simulated clock, set-up, port and connection; a test
// prepares the clock through the returned reference, runs a dialogue on m_v, and then looks at
// what the clock holds.
class TestAtisKoppeling : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // These four depend on each other in the order of declaration: the set-up uses the clock's
    // path, the port is made under the set-up, and the connection uses the port.
    std::unique_ptr<sim::AtisKlok> m_klok;
    std::unique_ptr<clocksim::Testopstelling> m_test;
    std::unique_ptr<Poort> m_poort;
    std::unique_ptr<Verbinding> m_v;

    // The reference points into m_klok and holds until cleanup. A test that never calls this has
    // no m_v to work with.
    sim::AtisKlok &klok(char adres = '!', bool top = false)
    {
        m_klok = std::make_unique<sim::AtisKlok>(adres, top);
        m_test = std::make_unique<clocksim::Testopstelling>(m_klok->pad());
        m_poort = maakSeriePoort();
        m_v = std::make_unique<Verbinding>(*m_poort);
        m_v->melder = onthoud;
        return *m_klok;
    }

    // Reads one field of a loft ring by year and number. The text <geen> keeps a missing record
    // apart from an empty field, which matters where a test expects an empty chip on a ring that
    // must still exist. The call moves the shared store to another index and record.
    QString veld(const QString &pkey, const char *naam)
    {
        RecordStore &hok = shared().hok;
        hok.setIndex(QStringLiteral("Pkey"));
        return hok.seek(pkey) == 0 ? hok.text(QLatin1String(naam)) : QStringLiteral("<geen>");
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        resetShared();
        // Comes after resetShared, so the race is set up on fresh stores.
        qortest::inkorfwedvlucht();
        g_meldingen.clear();
    }
    void cleanup()
    {
        // Taken down in the reverse order of building, so nothing outlives the object it uses. The
        // program folder goes last, after the stores have been reset.
        m_v.reset();
        m_poort.reset();
        m_test.reset();
        m_klok.reset();
        resetShared();
        m_folder.reset();
    }

    // An empty country counts as NL, and a country without a code gives a space, so the caller can
    // recognise it.
    void landcijfers_data()
    {
        QTest::addColumn<QString>("land");
        QTest::addColumn<char>("cijfer");
        QTest::newRow("NL") << "NL" << '1';
        QTest::newRow("leeg is NL") << "" << '1';
        QTest::newRow("DK") << "DK" << '9';
        QTest::newRow("DE") << "DE" << '0';
        QTest::newRow("GB") << "GB" << 'G';
        QTest::newRow("PL onbekend") << "PL" << ' ';
    }
    void landcijfers()
    {
        QFETCH(QString, land);
        QFETCH(char, cijfer);
        QCOMPARE(atis::landcijfer(land), cijfer);
        // The way back cannot return every input: an empty country became '1' and would come back
        // as NL, and the space stands for no country at all.
        if (cijfer != ' ' && !land.isEmpty() && land != "DE")
            QCOMPARE(atis::landVanCijfer(cijfer), land);
    }

    void records()
    {
        const atis::Ring r{"NL", "2024", "8172635", "V", ""};
        // In parts: country 1, year 24, club 1234, ring 8172635, sex 0, and four colons as
        // filling. The year 2024 is shortened to its last two digits.
        QCOMPARE(atis::ringrecord(r, Jansen, false), QByteArray("12412348172635" "0::::"));
        // Short values are filled with zeros on the left: year 5 becomes 05 and ring 12 becomes
        // 0000012. The place of the sex holds a colon here.
        QCOMPARE(atis::ringrecord({"B", "5", "12", "x", ""}, Jansen, true), QByteArray("20512340000012:::::"));
        const QByteArray k = atis::koppelrecord(r, Jansen);
        QCOMPARE(k.size(), 106);
        QCOMPARE(k.mid(82, 8), QByteArray("00000000"));   // no chip
        QCOMPARE(k.mid(90, 4), QByteArray("::::"));
        const QByteArray l = atis::liefhebberrecord("EEN HEEL LANGE NAAM VAN EEN LIEFHEBBER", Jansen);
        QCOMPARE(l.size(), 102);
        // The name field is 25 characters wide, so a longer name is cut off and cannot push the
        // next fields out of place.
        QCOMPARE(l.mid(6, 25), QByteArray("EEN HEEL LANGE NAAM VAN E"));
        // The two halves of the member number have their own widths, filled with zeros: 1234 in
        // five places and 5678 in six.
        QCOMPARE(l.mid(31, 5), QByteArray("01234"));
        QCOMPARE(l.mid(78, 6), QByteArray("005678"));
        // Degrees below 10 written with one digit are read all the same.
        const QByteArray p = atis::positierecord("+520530.07", "+60000.00");
        QCOMPARE(p.size(), 74);
        // +60000.00 gives the same bytes as +060000.00, so the degrees are split off from the
        // right and not at a fixed position.
        QCOMPARE(p.left(10), positieframe().left(10));
        QCOMPARE(atis::coordinaat(p.left(5)), "+520530.07");
    }

    void koppelen()
    {
        sim::AtisKlok &k = klok('U');
        // Status 0 means that the clock accepts the coupling; the second value is the chip it then
        // reports.
        k.setKoppeling(0, "0A1B2C3D");
        const QByteArray rec = atis::ringrecord({"NL", "24", "8172635", "M", ""}, Jansen, false);
        const Atiskoppeling c = atisKoppelen(*m_v, {}, rec);
        QCOMPARE(int(c.uitkomst), int(Uitkomst::Ok));
        QCOMPARE(int(c.status), 0);
        QCOMPARE(c.chip, "0A1B2C3D");
        QCOMPARE(k.koppeltabel().size(), 1);
        // Every frame of the dialogue carries the clock's address.
        const QByteArray ontvangen = k.ontvangen();
        // Walks from frame to frame: the byte at index 3 is the length of the contents, and five
        // more bytes surround them. A frame with 106 bytes of contents thus takes 111. The cast to
        // quint8 is needed because char can be signed, and a length above 127 would then make the
        // step wrong.
        for (qsizetype i = 0; i < ontvangen.size(); i += quint8(ontvangen.at(i + 3)) + 5)
            QCOMPARE(ontvangen.at(i + 1), 'U');
        QVERIFY(!m_poort->isOpen());
    }

    void koppelenGeweigerd_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("melding");
        QTest::newRow("geen chip") << 0x67 << "Geen chipring gevonden!";
        QTest::newRow("ander lid") << 0x62 << "Chipring is niet van JANSEN";
        QTest::newRow("onbekend") << 0x33 << "Onbekende fout opgetreden!";
    }
    void koppelenGeweigerd()
    {
        QFETCH(int, status);
        QFETCH(QString, melding);
        sim::AtisKlok &k = klok();
        k.setKoppeling(quint8(status), {});
        const Atiskoppeling c = atisKoppelen(*m_v, {}, atis::ringrecord({"NL", "24", "1", "M", ""}, Jansen, false));
        // A refusal by the clock is a completed dialogue, so the outcome is Ok. Whether the ring
        // was coupled can be seen only from the status.
        QCOMPARE(int(c.uitkomst), int(Uitkomst::Ok));
        QCOMPARE(int(c.status), status);
        QCOMPARE(atis::koppelmelding(c.status, "JANSEN"), melding);
        QVERIFY(k.koppeltabel().isEmpty());
    }

    // With status 0x61 the clock sends along the record that already holds the ring. Its year,
    // ring and chip are taken from it so the user can be told which coupling stands in the way.
    void ringAlGekoppeld()
    {
        sim::AtisKlok &k = klok();
        k.setKoppeling(0x61, {}, sim::koppelrecord('1', 24, "1234", 8172635, '1', "0A1B2C3D"));
        const Atiskoppeling c = atisKoppelen(*m_v, {}, atis::ringrecord({"NL", "24", "8172635", "M", ""}, Jansen, false));
        QCOMPARE(int(c.status), 0x61);
        QCOMPARE(c.genoemdJaar, "24");
        QCOMPARE(c.genoemdRing, "8172635");
        QCOMPARE(c.genoemdChip, "0A1B2C3D");
    }

    // No ring over the antenna: the wait ends by its bound, with its message.
    void geenRingOverDeAntenne()
    {
        sim::AtisKlok &k = klok();
        k.setFout(clocksim::Fout::Stil, 1);   // the answer to the ring record
        const Atiskoppeling c = atisKoppelen(*m_v, {}, atis::ringrecord({"NL", "24", "1", "M", ""}, Jansen, false));
        QCOMPARE(int(c.uitkomst), int(Uitkomst::Timeout));
        QCOMPARE(g_meldingen.size(), 1);
        // Silence at this point has a message of its own instead of the general one for a timeout,
        // because here it means that no ring was held over the antenna.
        QCOMPARE(g_meldingen[0].tekst, QLatin1String(tekst::AtisGeenRing));
        QVERIFY(!m_poort->isOpen());
    }

    void verwijderen()
    {
        sim::AtisKlok &k = klok();
        k.setKoppeltabel(tabel());
        // The simulated clock answers the removal of this ring with the status for a basketed
        // pigeon and keeps the ring in its table.
        k.weiger("1111111", atis::Ingekorfd);
        const Atisverwijdering basket =
            atisVerwijderen(*m_v, {}, atis::ringrecord({"DK", "23", "1111111", "", ""}, Jansen, true));
        QCOMPARE(int(basket.status), int(atis::Ingekorfd));
        QVERIFY(!basket.verwijderd());
        // A refused removal leaves the table whole. The next removal goes over the same connection
        // and must not be troubled by the refusal.
        QCOMPARE(k.koppeltabel().size(), 3);
        const Atisverwijdering weg =
            atisVerwijderen(*m_v, {}, atis::ringrecord({"NL", "24", "8172635", "", ""}, Jansen, true));
        QVERIFY(weg.verwijderd());
        QCOMPARE(k.koppeltabel().size(), 2);
    }

    void tabelLezen()
    {
        // Ring 22-2222222 is known already, as another member's.
        qortest::hokring("22", "2222222", "87654321");
        sim::AtisKlok &k = klok();
        k.setKoppeltabel(tabel());
        // Club 4321 and number 1 become member 43210001: the second half is filled up to four
        // digits.
        k.setSysteem(sim::systeem("SER123", "NIEUWE LIEFHEBBER", 4321, 1, "", "", ""));
        k.setPositie(positieframe());
        const Atistabel t = atisTabelLezen(*m_v, {});
        QCOMPARE(int(t.uitkomst), int(Uitkomst::Ok));
        QCOMPARE(t.records.size(), 3);
        QCOMPARE(t.lidnr(), "43210001");
        // After the identification come the table, the system data and the position, each asked
        // once.
        QCOMPARE(k.verzoeken(), "^MGj");

        const Atistabelopslag o = atisTabelOpslaan(shared().lid, shared().hok, t);
        QVERIFY2(o.ok, qPrintable(o.fout));
        // The owner of the clock was not in the member file, so storing the table adds him with
        // the name and position from the clock.
        QVERIFY(o.lidToegevoegd);
        RecordStore &lid = shared().lid;
        lid.setIndex("NPO-lidnr");
        QCOMPARE(lid.seek("43210001"), 0);
        QCOMPARE(lid.text("Naam"), "NIEUWE LIEFHEBBER");
        QCOMPARE(lid.text("GPS-Noord"), "+520530.07");
        QCOMPARE(lid.text("GPS-Oost"), "+060000.00");
        QCOMPARE(veld("24-8172635", "Land"), "NL");
        QCOMPARE(veld("24-8172635", "M/V"), "V");
        QCOMPARE(veld("24-8172635", "Chipring"), "0A1B2C3D");
        QCOMPARE(veld("24-8172635", "Systeem"), "Atis");
        // The key is the member number followed by the last three digits of the ring: 43210001 and
        // 635 from 8172635.
        QCOMPARE(veld("24-8172635", "Sleutel"), "43210001635");
        QCOMPARE(veld("23-1111111", "Land"), "DK");
        QCOMPARE(veld("22-2222222", "Lid"), "43210001");   // the clock's owner takes the ring
    }

    void tabelLezenByteKwijt()
    {
        qortest::hokring("24", "8172635", Jansen);
        sim::AtisKlok &k = klok();
        k.setKoppeltabel(tabel());
        k.setSysteem(sim::systeem("SER123", "JANSEN", 1234, 5678, "", "", ""));
        k.setPositie(positieframe());
        k.setFout(clocksim::Fout::ByteKwijt, 2);   // after the identification: the second table frame
        const Atistabel t = atisTabelLezen(*m_v, {});
        // Only the absence of Ok is required, since a lost byte can end as a timeout or as a check
        // error. The records read before it are dropped as well, and the port is closed all the
        // same.
        QVERIFY(t.uitkomst != Uitkomst::Ok);
        QVERIFY(t.records.isEmpty());
        QCOMPARE(g_meldingen.size(), 1);
        QVERIFY(!m_poort->isOpen());
    }

    void zendenMetGeweigerdeRing()
    {
        sim::AtisKlok &k = klok();
        // An old ring from 2020 is in the clock beforehand, so the test can see that sending
        // replaces the table and does not add to it.
        k.setKoppeltabel({sim::koppelrecord('1', 20, "1234", 1, '1', "00000000")});
        k.weiger("1111111", 0x60);
        const QList<QByteArray> records = tabel();
        const QByteArray naw = atis::liefhebberrecord("JANSEN", Jansen);
        const QByteArray positie = atis::positierecord("+520530.07", "+060000.00");
        // The false asks for the whole table; with true, as in zendenAlleenNaw, only the fancier
        // and position records go out.
        const Atiszending z = atisTabelZenden(*m_v, {}, records, false, naw, positie);
        QCOMPARE(int(z.uitkomst), int(Uitkomst::Ok));
        // The dialogue ran to its end, so the outcome is Ok, but gelukt() is false as soon as one
        // ring was refused. The refused ring is named, and the ring after it is still sent.
        QVERIFY(!z.gelukt());
        QCOMPARE(z.geweigerd, QStringList{"1111111"});
        // The old table is gone; the clock holds what it took.
        QCOMPARE(k.koppeltabel(), (QList<QByteArray>{records[0], records[2]}));
        QCOMPARE(k.naw(), naw);
        QCOMPARE(k.positie(), positie);
        // P and N concern the table and come before the fancier (H) and the position (k).
        QCOMPARE(k.verzoeken(), "PNHk");
    }

    // The table passed in is ignored, and the requests for it are not made. An empty position is
    // sent too.
    void zendenAlleenNaw()
    {
        sim::AtisKlok &k = klok('!', true);
        const Atiszending z = atisTabelZenden(*m_v, {}, tabel(), true, atis::liefhebberrecord("JANSEN", Jansen),
                                              atis::positierecord("", ""));
        QVERIFY(z.gelukt());
        QCOMPARE(k.verzoeken(), "Hk");
        QVERIFY(k.koppeltabel().isEmpty());
    }

    // The erase clears here only the chips the clock erased.
    void wissenMetIngekorfdeDuif()
    {
        // All three rings are stored here under 2024, while the table holds them under 24, 23 and
        // 22. The clearing below goes by member and ring number, so that difference has no
        // influence.
        for (const char *ring : {"8172635", "1111111", "2222222"})
            qortest::hokring("24", ring, Jansen);
        RecordStore &hok = shared().hok;
        hok.setIndex("Pkey");
        for (const char *pkey : {"24-8172635", "24-1111111", "24-2222222"}) {
            QCOMPARE(hok.seek(pkey), 0);
            // The three steps are chained, so a field that cannot be set also prevents the update
            // and fails the check.
            QVERIFY(hok.setField("Chipring", "0A0A0A0A") && hok.setField("Systeem", "Atis") && hok.update());
        }
        sim::AtisKlok &k = klok();
        k.setKoppeltabel(tabel());
        k.weiger("1111111", atis::Ingekorfd);
        const Atiswissing w = atisTabelWissen(*m_v, {}, atis::liefhebberrecord("JANSEN", Jansen),
                                              atis::positierecord("+520530.07", "+060000.00"));
        QCOMPARE(int(w.uitkomst), int(Uitkomst::Ok));
        // Ring numbers without the year, split by what the clock answered. The basketed ring stays
        // in the clock and is reported apart.
        QCOMPARE(w.gewist, (QStringList{"8172635", "2222222"}));
        QCOMPARE(w.ingekorfd, QStringList{"1111111"});
        QCOMPARE(k.koppeltabel().size(), 1);
        QVERIFY(!k.naw().isEmpty());

        QString fout;
        // Gets only the rings that the clock confirmed. Clearing all the member's chips would lose
        // the one of the basketed pigeon, which is still coupled in the clock.
        QVERIFY2(atisChipsWissen(hok, Jansen, w.gewist, &fout), qPrintable(fout));
        QCOMPARE(veld("24-8172635", "Chipring"), "");
        QCOMPARE(veld("24-2222222", "Chipring"), "");
        QCOMPARE(veld("24-1111111", "Chipring"), "0A0A0A0A");
    }
};

QTEST_GUILESS_MAIN(TestAtisKoppeling)
#include "tst_atiskoppeling.moc"
