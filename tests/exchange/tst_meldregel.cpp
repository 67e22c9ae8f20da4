// The arrival report line: written from a classified pigeon and read back
// field by field; the ring field and the report list's ring key; the line
// found only in a message's first 25 lines and cut at 255 characters; the
// report time when the line has none; the race test and the reply texts.

#include "exchange/meldregel.h"

#include <QTest>

using namespace qor;
using namespace qor::meldregel;

namespace {
// Every time in these tests falls in May 2025, so a test varies just day and clock. The "25" in
// the expected report times comes from here.
QDateTime dt(int d, int h, int m, int s)
{
    return QDateTime(QDate(2025, 5, d), QTime(h, m, s));
}

// The base report from which the line tests start. Member number and ring text carry stray blanks
// on purpose: the expected line has "12340001" and "4/1234567" without them, so trimming is tested
// along with the layout.
Melding melding()
{
    Melding m;
    m.npoLoscode = 471;
    m.lidnr = QStringLiteral(" 12340001 ");
    m.ringtekst = QStringLiteral(" R 4-1234567");
    m.aankomst = dt(17, 11, 2, 5);
    m.verzonden = dt(17, 11, 4, 0);
    m.station = QStringLiteral("2466");
    return m;
}
} // namespace

class TestMeldregel : public QObject {
    Q_OBJECT
private slots:
    // Round trip: the line that regel() writes is put behind "Subject: " and read by lees(), so
    // the reader has to find it inside a header and not just at the start of a line.
    void geschrevenEnGelezen()
    {
        const QString r = regel(melding());
        QCOMPARE(r, QStringLiteral("@Melden@471@12340001@4/1234567@17/05/2025 11:02:05@17/05/2025 11:04:00@   @   @2466@"
                                   "   @   @   @QOR@"));
        const auto g = lees({QStringLiteral("From: lid@example.org"), QStringLiteral("Subject: ") + r}, dt(17, 12, 0, 0));
        QVERIFY(g);
        QCOMPARE(g->soort, Gelezen::Melden);
        // The line has 14 "@" signs, so splitting gives 15 fields; the empty one after the last
        // "@" counts too.
        QCOMPARE(g->velden.size(), 15);
        QCOMPARE(g->veld(Veld::Lidnr), QStringLiteral("12340001"));
        QCOMPARE(g->ringkey, QStringLiteral("24-1234567"));
        QCOMPARE(tijdstip(g->veld(Veld::Aankomst)), dt(17, 11, 2, 5));
        // The report time comes from the line's own 11:04:00, not from the 12:00:00 handed to
        // lees() as the current time, and is rewritten from 17/05/2025 to the short form with a
        // two-digit year.
        QCOMPARE(g->meldtijd, QStringLiteral("17-05-25 11:04:00"));
        QCOMPARE(g->veld(Veld::Station), QStringLiteral("2466"));
        QVERIFY(vanWedvlucht(*g, 471, QStringLiteral("A25")));
        QVERIFY(!vanWedvlucht(*g, 472, QStringLiteral("A25")));
        QVERIFY(!vanWedvlucht(*g, 472, QString()));   // blank race codes are no match

        // The readable text writes the arrival with dashes, 17-05-2025, where the line itself uses
        // slashes. The name is trimmed here as well.
        const QString tekst = meldregel::tekst(QStringLiteral(" J. Jansen "), melding(), QStringLiteral("Orleans"));
        QCOMPARE(tekst, QStringLiteral("J. Jansen\r\nNPO-lidnr: 12340001\r\nLosplaats: Orleans\r\n\r\n"
                                       "Jaar / alu-ringnummer = 4/1234567 Aankomstdag / tijd = 17-05-2025 11:02:05"));
    }

    // Each row follows one ring through both steps: the classification text becomes the field in
    // the line, and that field becomes the key of the report list. The field keeps one digit of
    // the year, and the key puts a 2 before it, so 4 becomes 24.
    void ringen_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<QString>("veld");
        QTest::addColumn<QString>("key");
        QTest::newRow("key") << "R 4-1234567" << "4/1234567" << "24-1234567";
        // The classification's own form keeps its year.
        QTest::newRow("year and number") << "R 24 1234567" << "4/1234567" << "24-1234567";
        QTest::newRow("year 9") << "R 9-1234567" << "9/1234567" << "29-1234567";
        // The field leaves a short number as it is; the key pads it to seven digits, so 12345
        // becomes 0012345.
        QTest::newRow("five digits") << "R 4-12345" << "4/12345" << "24-0012345";
    }
    void ringen()
    {
        QFETCH(QString, tekst);
        QFETCH(QString, veld);
        QFETCH(QString, key);
        QCOMPARE(ringveld(tekst), veld);
        QCOMPARE(ringkey(veld), key);
    }

    // Another program's two-digit year is not moved into another decade.
    void tweeCijferigJaar()
    {
        QCOMPARE(ringkey(QStringLiteral("24-123456")), QStringLiteral("24-0123456"));
        // Of a four-digit year the last two digits stay, and a slash is read like a dash, so both
        // spellings end in the same key.
        QCOMPARE(ringkey(QStringLiteral("2024/123456")), QStringLiteral("24-0123456"));
    }

    void regelGevonden_data()
    {
        QTest::addColumn<QStringList>("bericht");
        QTest::addColumn<bool>("gevonden");
        QStringList kop;
        for (int i = 0; i < 24; ++i)
            kop << QStringLiteral("Header-%1: x").arg(i);
        const QString r = regel(melding());
        QTest::newRow("line 25") << (kop + QStringList{r}) << true;
        QTest::newRow("line 26") << (kop + QStringList{QStringLiteral("x"), r}) << false;
        QTest::newRow("other case") << QStringList{QString(r).replace(QLatin1String("@Melden@"), QLatin1String("@melden@"))}
                                    << false;
        QTest::newRow("tally") << QStringList{QString(r).replace(QLatin1String("@Melden@"), QLatin1String("@Turven@"))}
                               << true;
        // The text does contain "@Melden@", but the first field after the opening "@" is "x", and
        // that field decides the kind.
        QTest::newRow("kind field names neither") << QStringList{QStringLiteral("@x@Melden@471")} << false;
    }
    void regelGevonden()
    {
        QFETCH(QStringList, bericht);
        QFETCH(bool, gevonden);
        QCOMPARE(lees(bericht, dt(17, 12, 0, 0)).has_value(), gevonden);
    }

    void langeEnKorteRegel()
    {
        // Cut at 255 before the split: the padding of a long sender mark goes.
        const QString lang = regel(melding()) + QString(300, QLatin1Char('x'));
        const auto g = lees({lang}, dt(17, 12, 0, 0));
        QVERIFY(g);
        // The written line is 100 characters and ends in "@", so its last field is empty. With 300
        // characters added, the cut at 255 leaves 155 of them in that field, and 155 + 100 = 255.
        QCOMPARE(g->velden.last().size() + regel(melding()).size(), 255);

        // A line that ends after the arrival: reported now.
        const auto kort = lees({QStringLiteral("@Melden@471@12340001@4/1234567@17/05/2025 11:02:05")}, dt(17, 12, 30, 1));
        QVERIFY(kort);
        QCOMPARE(kort->veld(Veld::Gemeld), QString());
        QCOMPARE(kort->meldtijd, QStringLiteral("17-05-25 12:30:01"));

        // A tally line without an arrival and with "x" where the report time belongs. The
        // unreadable time falls back to the current one, and the ring key stays empty although the
        // ring field is filled.
        const auto turven = lees({QStringLiteral("@Turven@471@12340001@4/1234567@@x")}, dt(17, 12, 30, 1));
        QVERIFY(turven);
        QCOMPARE(turven->soort, Gelezen::Turven);
        QCOMPARE(turven->ringkey, QString());
        QCOMPARE(turven->meldtijd, QStringLiteral("17-05-25 12:30:01"));
    }

    void afwijzing()
    {
        const auto g = lees({regel(melding())}, dt(17, 12, 0, 0));
        QVERIFY(g);
        const QString onderwerp = afwijzingOnderwerp(*g, QStringLiteral("Orleans   "));
        QCOMPARE(onderwerp, QStringLiteral("(Melden mislukt!) Duif: 24-1234567 melden voor wedvlucht: Orleans mislukt."));
        // The flag picks the reason in the reply: false for a member who is not in the member
        // file, true for a member without coordinates there.
        QCOMPARE(afwijzingTekst(onderwerp, *g, false),
                 onderwerp + QStringLiteral("\r\n\r\n NPO-lidnr: 12340001 niet in het ledenbestand van de NPO!\r\n"
                                            "S.V.P. duif melden met het juiste NPO-lidnummer."));
        QVERIFY(afwijzingTekst(onderwerp, *g, true).contains(QStringLiteral(" Geen coordinaten in het ledenbestand van de NPO!")));
    }
};

QTEST_GUILESS_MAIN(TestMeldregel)
#include "tst_meldregel.moc"
