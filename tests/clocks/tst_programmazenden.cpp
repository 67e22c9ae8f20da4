// The race programme sent to each make of clock: the bytes each simulated
// clock receives, the rows each takes, and what is reported when the clock
// refuses a race, stops echoing or cannot hold a race number.

#include "clocks/frames.h"
#include "clocks/link.h"
#include "clocks/primitives.h"
#include "clocks/programmazenden.h"
#include "clocks/support_atis.h"
#include "clocks/support_clocksim.h"
#include "clocks/support_megasys.h"
#include "core/raceprogramme.h"
#include "platform/grid.h"

#include "testsupport.h"

#include <QtTest>

using namespace qor;
using namespace qor::clocks;
using clocksim::ScriptApparaat;
using clocksim::TipesApparaat;

namespace {

// A programme as the editor lays it out: 150 numbered rows, none marked.
struct Programma : Grid {
    Programma() { programma::editoropmaken(*this); }
    Programma &race(int r, const QString &nummer, const QString &code, const QString &naam, bool naarKlok = true,
                    const QString &noord = {}, const QString &oost = {}, const QString &datum = {})
    {
        setTextMatrix(r, programma::Vluchtnr, nummer);
        setTextMatrix(r, programma::Vluchtcode, code);
        setTextMatrix(r, programma::NaamLosplaats, naam);
        setTextMatrix(r, programma::GpsNoord, noord);
        setTextMatrix(r, programma::GpsOost, oost);
        setTextMatrix(r, programma::Datum, datum);
        setCellChecked(r, programma::NaarECKlok, naarKlok ? CellCheck::Checked : CellCheck::Unchecked);
        return *this;
    }
};

// A link to the simulated device, not yet open: each sender opens the port
// with its own settings. The messages it gives are kept.
struct Opstelling {
    explicit Opstelling(clocksim::Apparaat &apparaat)
        : test(apparaat.pad()), poort(maakSeriePoort()), v(*poort)
    {
        v.melder = [this](const Melding &m) { meldingen << m.tekst; };
    }
    clocksim::Testopstelling test;
    std::unique_ptr<Poort> poort;
    Verbinding v;
    QStringList meldingen;
};

Programmavragen zonderVragen(QStringList *status = nullptr)
{
    Programmavragen vr;
    vr.status = [status](const QString &t) {
        if (status)
            *status << t;
    };
    return vr;
}

QByteArray nullen(int n)
{
    return QByteArray(n, '\0');
}

QByteArray metCheck(QByteArray b)
{
    return b + checksom8(b);
}

} // namespace

class TestProgrammaZenden : public QObject {
    Q_OBJECT

private slots:
    // The records each make keeps per race, laid out by hand.
    void records()
    {
        QCOMPARE(programmarecord::tipes("A24", " LAON ", 3, 0), QByteArray("A24-LAON      ") + '\0' + "0003" + '\0' + "0000000");
        QCOMPARE(programmarecord::tauris(5, "A24", "LAON"), QByteArray(1, char(133)) + "A24-LAON        ");
        QCOMPARE(programmarecord::unikon(7, QDate(2025, 7, 5), "Laon", "1234", "A24"), QByteArray("I0070507Laon      1234A24"));
        QCOMPARE(programmarecord::unikon(7, QDate(), "Saint-Quentin", "", "A2"), QByteArray("I0070000Saint-Qu      A2 "));
        QCOMPARE(programmarecord::briconSlot(" Laon "), QByteArray("\x01Laon        ", 13) + '\0');
        QCOMPARE(programmarecord::briconSlot("L"), nullen(1));

        const QByteArray b = programmarecord::benzing(" A24 ", " LAON ");
        const QByteArray verwacht = QByteArray(8, ' ') + "A24 " + QByteArray("LAON").leftJustified(28, ' ')
            + "\x04\x04\x12" + "   " + QByteArray("LAON A24").leftJustified(32, ' ') + "+" + "    "
            + "\x2B\x2F\x04\x23\x02" + "    " + "\x70\x01\x01" + nullen(7) + "\x70\x01\x01" + nullen(30) + " ";
        QCOMPARE(b.size(), 136);
        QCOMPARE(b, verwacht);
        // A long name is cut at 28 in both places; a long code at three plus its blank.
        const QByteArray lang = programmarecord::benzing("ABCDE", QString(40, QLatin1Char('X')));
        QCOMPARE(lang.mid(8, 4), "ABCD");
        QCOMPARE(lang.mid(46, 32), QByteArray(28, 'X') + " ABC");
    }

    // The Tipes clock gets the marked rows in table order with their
    // distances to the loft it reports; a site without coordinates gets 0.
    void tipes()
    {
        TipesApparaat klok;
        klok.setAntwoord(tipes::HokpositieLezen, "+005212345\t+051553012");
        Opstelling l(klok);
        Programma p;
        p.race(1, "0003", "A24", "LAON", true, "+493400.00", "+033700.00")
            .race(2, "0004", "A25", "NOYON", false)
            .race(3, "0005", "B26", "MELUN");
        QStringList status;
        Programmavragen vr = zonderVragen(&status);
        QStringList vragen;
        vr.okCancel = [&vragen](const QString &t, const QString &) {
            vragen << t;
            return true;
        };
        const Programmazending z = tipesprogrammaZenden(l.v, 1, false, p, vr);
        QCOMPARE(vragen, QStringList{"Kies op het bedieningsapparaat de optie <PC verbinding maken>"});
        QCOMPARE(int(z.soort), int(Programmazending::Verzonden));
        QCOMPARE(z.verzonden, 2);
        QCOMPARE(klok.payload(tipes::LosplaatsenWissen), QByteArray(1, '\x04'));
        const QByteArray lijst = klok.payload(tipes::ProgrammaZenden);
        QCOMPARE(lijst.size(), 2 * 28);
        QCOMPARE(lijst.mid(28), QByteArray("B26-MELUN     ") + '\0' + "0005" + '\0' + "0000000" + '\x04');
        QCOMPARE(lijst.left(20), QByteArray("A24-LAON      ") + '\0' + "0003" + '\0');
        // Laon lies some 280 km from a loft at 51 55' N, 5 21' E.
        const int afstand = lijst.mid(20, 7).toInt();
        QVERIFY2(afstand > 250000 && afstand < 310000, lijst.mid(20, 7));
        QCOMPARE(lijst.at(27), '\t');
        QCOMPARE(l.meldingen, QStringList{"Er zijn: 2 losplaatsen naar de klok verstuurd!!"});
        QCOMPARE(status.last(), "Klaar! Losplaatsen zijn verzonden!");
        QVERIFY(!l.poort->isOpen());
    }

    // No marked rows: the list is EOT alone and nothing is counted; 80
    // marked rows: the first 75 are sent.
    void tipesAantallen()
    {
        for (const int gemarkeerd : {0, 80}) {
            TipesApparaat klok;
            klok.setAntwoord(tipes::HokpositieLezen, "");
            Opstelling l(klok);
            Programma p;
            for (int r = 1; r <= gemarkeerd; ++r)
                p.race(r, QString::number(r), "A", QStringLiteral("SITE%1").arg(r));
            const Programmazending z = tipesprogrammaZenden(l.v, 1, false, p, zonderVragen());
            QCOMPARE(z.verzonden, std::min(gemarkeerd, 75));
            const QByteArray lijst = klok.payload(tipes::ProgrammaZenden);
            QCOMPARE(lijst.size(), gemarkeerd ? 75 * 28 : 1);
            QVERIFY(lijst.endsWith('\x04'));
            QCOMPARE(l.meldingen.last(), QStringLiteral("Er zijn: %1 losplaatsen naar de klok verstuurd!!").arg(z.verzonden));
        }
    }

    // A clock that refuses the list, or whose memory fills up half-way,
    // is reported and only the races it took whole are counted.
    void tipesGeweigerd()
    {
        Programma p;
        p.race(1, "1", "A24", "LAON").race(2, "2", "A25", "NOYON").race(3, "3", "A26", "MELUN");
        {
            TipesApparaat klok;
            klok.setAntwoord(tipes::HokpositieLezen, "");
            klok.weiger(tipes::ProgrammaZenden);
            Opstelling l(klok);
            const Programmazending z = tipesprogrammaZenden(l.v, 1, false, p, zonderVragen());
            QCOMPARE(int(z.soort), int(Programmazending::Geweigerd));
            QCOMPARE(z.verzonden, 0);
            QVERIFY(l.meldingen.contains("De klok heeft het wedvluchtenprogramma niet aangenomen. Probeer het nog eens."));
        }
        {
            TipesApparaat klok;
            klok.setAntwoord(tipes::HokpositieLezen, "");
            klok.setGeheugenVolNa(1 + 28 + 10);   // the erase's EOT, one race and part of the next
            Opstelling l(klok);
            const Programmazending z = tipesprogrammaZenden(l.v, 1, false, p, zonderVragen());
            QCOMPARE(int(z.soort), int(Programmazending::Geweigerd));
            QCOMPARE(z.verzonden, 1);
            QCOMPARE(z.geweigerd, (QStringList{"A25-NOYON", "A26-MELUN"}));
            QCOMPARE(l.meldingen.first(), QLatin1String(tekst::GeheugenVol));
            // One closing message: what the clock took and what it did not.
            QCOMPARE(l.meldingen.last(), "Er zijn: 1 losplaatsen naar de klok verstuurd!!\r\n\r\n"
                                         "De klok heeft deze wedvluchten niet aangenomen:\r\nA25-NOYON\r\nA26-MELUN");
        }
        {
            // No answer to the loft position: nothing is erased or sent.
            TipesApparaat klok;
            klok.setZonderEcho(true);
            Opstelling l(klok);
            const Programmazending z = tipesprogrammaZenden(l.v, 1, false, p, zonderVragen());
            QCOMPARE(int(z.soort), int(Programmazending::Mislukt));
            QCOMPARE(l.meldingen.last(), QLatin1String(tekst::TipesCommunicatie));
            QVERIFY(klok.payload(tipes::LosplaatsenWissen).isEmpty());
        }
    }

    // A race number the clock cannot hold stops the send before a byte goes out.
    void nummerPastNiet_data()
    {
        QTest::addColumn<QString>("systeem");
        QTest::addColumn<QString>("nummer");
        QTest::newRow("Tauris 128") << "Tauris" << "0128";
        QTest::newRow("Unikon 100") << "Unikon" << "0100";
        QTest::newRow("Tipes 10000") << "Tipes" << "10000";
        QTest::newRow("Tipes negatief") << "Tipes" << "-3";
        QTest::newRow("Tauris onleesbaar") << "Tauris" << "12a";
    }
    void nummerPastNiet()
    {
        QFETCH(QString, systeem);
        QFETCH(QString, nummer);
        ScriptApparaat klok;
        Opstelling l(klok);
        Programma p;
        p.race(1, "0001", "A24", "LAON").race(2, nummer, "A25", "NOYON");
        Programmazending z;
        if (systeem == "Tauris")
            z = taurisprogrammaZenden(l.v, 1, p, zonderVragen());
        else if (systeem == "Unikon")
            z = unikonprogrammaZenden(l.v, 1, p, "1234", zonderVragen());
        else
            z = tipesprogrammaZenden(l.v, 1, false, p, zonderVragen());
        QCOMPARE(int(z.soort), int(Programmazending::Mislukt));
        QCOMPARE(l.meldingen.size(), 1);
        QVERIFY(l.meldingen.first().contains(QStringLiteral("rij 2: \"%1\"").arg(nummer)));
        QCOMPARE(klok.ontvangen(), QByteArray());
    }

    // Benzing takes rows 1-80 with a name, by position; the race byte is the
    // row number. A race the clock refuses is reported and not counted.
    void benzing()
    {
        qortest::atis::AtisKlok klok('U');
        klok.weigerRace(7, 0x21);
        Opstelling l(klok);
        Programma p;
        p.race(3, "0001", "A24", "LAON", false).race(7, "0002", "A25", "NOYON", false).race(81, "0003", "A26", "MELUN");
        QStringList status;
        const Programmazending z = benzingprogrammaZenden(l.v, 1, p, zonderVragen(&status));
        QCOMPARE(z.verzonden, 1);
        QCOMPARE(z.geweigerd, QStringList{"NOYON"});
        const QMap<int, QByteArray> races = klok.races();
        QCOMPARE(races.keys(), QList<int>{3});
        QCOMPARE(races.value(3), programmarecord::benzing("A24", "LAON"));
        QVERIFY(status.contains("bezig met losplaats:  3     code: OK"));
        QVERIFY(status.contains("bezig met losplaats:  7     code: 0 21"));
        QCOMPARE(status.last(), "Losplaatsen zijn verzonden");
        // Request, block and end frame of race 3 as the clock received them.
        const QByteArray blok = metCheck(QByteArray("3U\x69\x8A", 4) + '\0' + '\x03' + programmarecord::benzing("A24", "LAON"));
        QVERIFY(klok.ontvangen().contains(metCheck(QByteArray("3UD\x02\x00\x69", 6)) + blok
                                          + metCheck(QByteArray("3U\x69\x02\x63\x00", 6))));
        QCOMPARE(l.meldingen, QStringList{"Er zijn: 1 losplaatsen naar de klok verstuurd!!\r\n\r\n"
                                          "De klok heeft deze wedvluchten niet aangenomen:\r\nNOYON"});
    }

    void benzingTop()
    {
        qortest::atis::AtisKlok klok('!', true);
        Opstelling l(klok);
        Programma p;
        p.race(1, "0001", "A24", "LAON");
        const Programmazending z = benzingprogrammaZenden(l.v, 1, p, zonderVragen());
        QCOMPARE(z.verzonden, 0);
        QCOMPARE(l.meldingen, QStringList{"Dit is geen Benzing M1 klok!"});
        QVERIFY(klok.races().isEmpty());
    }

    // A Bricon terminal with 60 slots and a programme of 70 names: slots
    // 1-50 carry rows 1-50, slots 51-60 a single 0x00 each.
    void bricon()
    {
        Programma p;
        for (int r = 1; r <= 70; ++r)
            p.race(r, QString::number(r), "A", QStringLiteral("LOS%1").arg(r), false);
        QByteArray vakken;
        for (int i = 1; i <= 50; ++i)
            vakken += '\x01' + QStringLiteral("LOS%1").arg(i).toLatin1().leftJustified(12, ' ') + '\0';
        vakken += nullen(10);
        const QByteArray systeem = QByteArray(35, 'x') + "060" + "yy";
        ScriptApparaat klok;
        klok.na(5, "OX0").na(5, "O" + systeem).na(4 + int(vakken.size()) + 1, "OK");
        Opstelling l(klok);
        const Programmazending z = briconprogrammaZenden(l.v, 1, p, zonderVragen());
        QCOMPARE(int(z.soort), int(Programmazending::Verzonden));
        QCOMPARE(z.verzonden, 50);
        QCOMPARE(klok.ontvangen(), metCheck("ADGa") + metCheck("ADGb") + metCheck("ADGV" + vakken));
        QCOMPARE(l.meldingen, QStringList{"Wedvluchten programma is verstuurd!!"});
    }

    // Races still in the terminal stop the send; a terminal that does not
    // end with "O" is reported as a failed send.
    void briconWeigert()
    {
        Programma p;
        p.race(1, "1", "A", "LAON");
        {
            ScriptApparaat klok;
            klok.na(5, "OGx");
            Opstelling l(klok);
            const Programmazending z = briconprogrammaZenden(l.v, 1, p, zonderVragen());
            QCOMPARE(int(z.soort), int(Programmazending::Geweigerd));
            QCOMPARE(l.meldingen, QStringList{"Er zijn nog wedvluchgegevens in de terminal!!"});
            QCOMPARE(klok.ontvangen(), metCheck("ADGa"));
        }
        {
            ScriptApparaat klok;
            klok.na(5, "OX0").na(5, "O" + QByteArray(35, 'x') + "001yy").na(4 + 14 + 1, "F");
            Opstelling l(klok);
            const Programmazending z = briconprogrammaZenden(l.v, 1, p, zonderVragen());
            QCOMPARE(z.verzonden, 0);
            QCOMPARE(z.geweigerd, QStringList{"LAON"});
            QCOMPARE(l.meldingen, QStringList{"Versturen wedvluchten programma is mislukt!"});
        }
    }

    // Tauris: ">7", the marked rows (at most 50) as records, ">".
    void tauris()
    {
        Programma p;
        for (int r = 1; r <= 52; ++r)
            p.race(r, QString::number(r), "A24", QStringLiteral("S%1").arg(r));
        p.race(2, "0002", "A24", "LAON", false);
        ScriptApparaat klok;
        Opstelling l(klok);
        QStringList vragen;
        Programmavragen vr = zonderVragen();
        vr.okCancel = [&vragen](const QString &t, const QString &) {
            vragen << t;
            return true;
        };
        const Programmazending z = taurisprogrammaZenden(l.v, 1, p, vr);
        QCOMPARE(vragen, QStringList{"Kies op het bedieningsapparaat de optie < 3=verb->PC >"});
        QCOMPARE(z.verzonden, 50);
        QTRY_COMPARE(klok.ontvangen().size(), 2 + 50 * 17 + 1);
        const QByteArray b = klok.ontvangen();
        QVERIFY(b.startsWith(">7" + QByteArray(1, char(129)) + "A24-S1          " + char(131) + "A24-S3          "));
        QVERIFY(b.endsWith(QByteArray(1, char(128 + 51)) + "A24-S51         >"));
        // The clock confirms nothing, and the message does not pretend it did.
        QCOMPARE(l.meldingen, QStringList{"Er zijn: 50 losplaatsen naar de klok gezonden.\r\n\r\nDe Tauris-klok "
                                          "bevestigt de ontvangst niet: kijk op de klok of het wedvluchtenprogramma "
                                          "is aangekomen."});

        // Cancel: nothing is sent.
        ScriptApparaat stil;
        Opstelling l2(stil);
        vr.okCancel = [](const QString &, const QString &) { return false; };
        QCOMPARE(int(taurisprogrammaZenden(l2.v, 1, p, vr).soort), int(Programmazending::Geannuleerd));
        QCOMPARE(stil.ontvangen(), QByteArray());
    }

    // Unikon: the station asked, the erase frame (repeated once after a
    // NAK), one frame per race; a race answered NAK is refused.
    void unikon()
    {
        Programma p;
        p.race(1, "0007", " A24 ", "Laon", true, {}, {}, "05/07/2025")
            .race(2, "0008", "A25", "NOYON", true, {}, {}, "12/07/2025")
            .race(3, "0009", "A26", "AB");   // too short a name: not sent
        const QByteArray wis = commando("IC0");
        const QByteArray eerste = commando("I0070507Laon      1234A24");
        const QByteArray tweede = commando("I0081207NOYON     1234A25");
        ScriptApparaat klok;
        klok.na(int(wis.size()), "\x15").na(int(wis.size()), "\x06").na(int(eerste.size()), "\x06").na(int(tweede.size()), "\x15");
        Opstelling l(klok);
        Programmavragen vr = zonderVragen();
        QString gevraagd;
        vr.invoer = [&gevraagd](const QString &, const QString &, QString &antwoord) {
            gevraagd = antwoord;
            antwoord = QStringLiteral(" 12345 ");
            return true;
        };
        const Programmazending z = unikonprogrammaZenden(l.v, 1, p, "98765", vr);
        QCOMPARE(gevraagd, "9876");
        QCOMPARE(klok.ontvangen(), wis + wis + eerste + tweede);
        QCOMPARE(z.verzonden, 1);
        QCOMPARE(z.geweigerd, QStringList{"NOYON"});
        QCOMPARE(l.meldingen, QStringList{"Er zijn: 1 losplaatsen naar de klok verstuurd!!\r\n\r\n"
                                          "De klok heeft deze wedvluchten niet aangenomen:\r\nNOYON"});
    }

    // Megasys: the marked rows with a race number (at most 75), then the
    // closing entry; a refused race ends the send with the connection closed.
    void megasys()
    {
        Programma p;
        for (int r = 1; r <= 80; ++r)
            p.race(r, QString::number(r), "A", QStringLiteral("S%1").arg(r));
        p.race(1, "0000", "A", "ZONDER NUMMER");
        QStringList meldingen;
        auto melder = [&meldingen](const Melding &m) { meldingen << m.tekst; };
        {
            clocksim::NepMegasys m;
            const Programmazending z = megaprogrammaZenden(m, 1, p, zonderVragen(), melder);
            QCOMPARE(z.verzonden, 74);
            QCOMPARE(m.losplaatsen.size(), 75);
            QCOMPARE(m.losplaatsen.first(), "A-S2");
            QCOMPARE(m.losplaatsen.last(), "The very end");
            QCOMPARE(m.aanroepen.last(), "closeMegaConnection");
            QCOMPARE(meldingen, QStringList{"Er zijn: 74 losplaatsen naar de klok verstuurd!!"});
        }
        meldingen.clear();
        {
            clocksim::NepMegasys m;
            m.weigerWedvlucht = 4;
            const Programmazending z = megaprogrammaZenden(m, 1, p, zonderVragen(), melder);
            QCOMPARE(int(z.soort), int(Programmazending::Geweigerd));
            QCOMPARE(z.verzonden, 2);
            QCOMPARE(m.aanroepen.last(), "closeMegaConnection");
            QCOMPARE(meldingen, QStringList{"Verzenden van het wedvluchtenprogramma is mislukt!\r\n\r\n"
                                            "Er zijn: 2 losplaatsen naar de klok verstuurd!!"});
        }
        meldingen.clear();
        {
            clocksim::NepMegasys m;
            m.poortMetKlok = 2;
            QCOMPARE(int(megaprogrammaZenden(m, 1, p, zonderVragen(), melder).soort), int(Programmazending::Mislukt));
            QCOMPARE(meldingen, QStringList{"communicatiepoort kan niet worden geopend!"});
        }
    }
};

QTEST_GUILESS_MAIN(TestProgrammaZenden)
#include "tst_programmazenden.moc"
