// The basketing statement's lines without printer or stores: the pigeon line
// (vaccination age, Ladies League, the remark of a race for new pigeons),
// which pools a sheet shows, the cost block, the balance lines, and the page
// break with its continuation heading.

#include "basketing/inkorfstaat.h"
#include "basketing/jaartotaal.h"
#include "platform/grid.h"

#include <QTest>

using namespace qor;
using namespace qor::inkorfstaat;

namespace {

// Fixed, so that ages and printed dates come out the same whatever day the test runs. It is a
// Saturday, and the release in gegevens() falls on the Sunday after it.
const QDate Vandaag(2026, 5, 16);

// One organisation's sheet, with amounts in cents. The numbers are chosen so that each cost line
// can be checked by hand: 70 freight, -100 for the extra member, 25 for the result list and 615
// for the pools, less 250 paid out, leave 360. Nearly every amount expected below rests on that
// 360, so a change here moves the statement, balance and ledger tests together.
Blad blad()
{
    Blad b;
    // The trailing blanks are deliberate: the "POULE-STAAT" and "KOSTEN" lines are expected
    // without them.
    b.organisatie = QStringLiteral("A01-NPO   ");
    b.systeem.poulenaam[1] = QStringLiteral("INLEG");
    b.systeem.poulenaam[2] = QStringLiteral("POULE 2");
    b.systeem.poulenaam[3] = QStringLiteral("kleine poule");   // lower case: shown only when played
    b.systeem.poulenaam[4] = QStringLiteral("!ACTIE");
    b.systeem.poulenaam[5] = QStringLiteral("Zesde");          // capital: shown with count 0
    b.systeem.inlegbedrag[1] = 50;
    b.systeem.inlegbedrag[2] = 100;
    // Added to the stake of the same pool, so pool 2 costs 105 a time and its 3 entries come to
    // 315.
    b.systeem.extrakosten[2] = 5;
    b.systeem.vracht = 10;
    b.systeem.uitslagkosten = 25;
    b.systeem.extralid = 100;
    b.telling.poul[1] = 6;
    b.telling.poul[2] = 3;
    // Pool 36 has neither a name nor a stake here. It is on the statement only because its count
    // is not 0, under a blank heading.
    b.telling.poul[36] = 1;
    b.telling.uitslag = 1;
    // Negative on purpose: the statement prints the count with its minus behind it ("1-") and the
    // amount with the minus in front ("-1.00").
    b.telling.extralid = -1;
    b.telling.uitbetaald = 250;
    b.tabelinleg = 6;
    // Must stay last, since it works from the counts and prices set above. A test that changes
    // those on the finished sheet keeps the old costs unless it calculates them again.
    b.kosten = berekenKosten(b.telling, b.systeem);
    return b;
}

// The participant and race around one blad(), with no pigeons and no prize money or earlier
// payment filled in. Each call builds a new value, so a test can change its copy without touching
// another test.
Gegevens gegevens()
{
    Gegevens g;
    g.nu = QDateTime(Vandaag, QTime(20, 15, 5));
    g.vandaag = Vandaag;
    g.wedvluchtcode = QStringLiteral("A24");
    g.wedvluchtnaam = QStringLiteral("BOURGES");
    g.losdatum = QDateTime(QDate(2026, 5, 17), QTime(7, 30));
    g.lidnr = QStringLiteral("12340001");
    g.naam = QStringLiteral("JANSEN");
    // The fraction tests the rounding: 612345.6 is printed as 612346 meter.
    g.afstand = 612345.6;
    g.stationNr = QStringLiteral("1234");
    g.stationNaam = QStringLiteral("DE DUIF ");
    g.stationPlaats = QStringLiteral("ASSEN ");
    g.inkorfleider = QStringLiteral("0592-123456");
    g.mededeling = QStringLiteral("Veel succes");
    g.bladen << blad();
    return g;
}

// Puts the lines of all pages in one list, so an index counts on across a page break. Tests of
// positions or of what a page begins with must use the pages themselves.
QStringList tekst(const QList<Pagina> &paginas)
{
    QStringList regels;
    for (const Pagina &p : paginas)
        for (const Regel &r : p)
            regels << r.tekst;
    return regels;
}

} // namespace

class TestInkorfstaat : public QObject {
    Q_OBJECT
private slots:
    // The expected lines are built from fixed-width pieces: a field without a value is filled with
    // blanks, which keeps the later columns in place. Counting those blanks is part of the test.
    void pigeonLine_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("dagen");     // vaccinated this many days ago (-1 not vaccinated)
        QTest::addColumn<int>("korf");
        QTest::addColumn<int>("getLL");
        QTest::addColumn<QString>("regel");
        const QString kop = QStringLiteral("   3    CHIP123     4-1234567    16/05 18:04:09");
        // The last day that still counts: 364 days before 16-05-2026 is 17-05-2025. The next row,
        // one day older, is already NOK.
        QTest::newRow("vaccinated 364 days ago") << "A24" << 364 << 1 << 0
            << kop + QStringLiteral("        ") + QString(22, u' ') + QStringLiteral("     OK   17-05-2025");
        QTest::newRow("vaccinated 365 days ago") << "A24" << 365 << 1 << 0
            << kop + QStringLiteral("        ") + QString(22, u' ') + QStringLiteral("     NOK   16-05-2025");
        // The name shows only through getLL: every row's pigeon carries MARIA, but with getLL 0
        // both the number and the name stay blank.
        QTest::newRow("ladies league") << "A24" << -1 << 1 << 2
            << kop + QStringLiteral("       2  MARIA               ") + QStringLiteral("           ");
        // The small "n" checks that the race code is recognised in either case. The remark needs
        // korf 0 as well, and begins after the line has been filled out to 100 characters; the
        // next row has korf 1 and gets none.
        QTest::newRow("new-pigeon race, basketed before") << "n12" << -1 << 0 << 0
            << (kop + QStringLiteral("        ") + QString(22, u' ') + QStringLiteral("           ")).leftJustified(100)
                   + QStringLiteral("Geen Natour duif");
        QTest::newRow("new-pigeon race, first time") << "N12" << -1 << 1 << 0
            << kop + QStringLiteral("        ") + QString(22, u' ') + QStringLiteral("           ");
    }
    void pigeonLine()
    {
        QFETCH(QString, code);
        QFETCH(int, dagen);
        QFETCH(int, korf);
        QFETCH(int, getLL);
        QFETCH(QString, regel);
        Duif d;
        d.get = 3;
        d.chipring = QStringLiteral("CHIP123");
        d.ringkey = QStringLiteral("4-1234567");
        d.gevonden = true;
        d.ingekorfd = QDateTime(Vandaag, QTime(18, 4, 9));
        d.getLL = getLL;
        d.ringGevonden = true;
        d.ladies = QStringLiteral("MARIA");
        d.vaccin = dagen >= 0 ? 1 : 0;
        // Without a vaccination (dagen -1) the date becomes Vandaag itself, a valid and recent
        // one. The blank column then expected shows that vaccin decides, not the date.
        d.datumVaccin = Vandaag.addDays(-qMax(dagen, 0));
        d.korf = korf;
        // Only the race code is filled in, as natour() is all this test takes from it.
        const Gegevens g = [&] { Gegevens x; x.wedvluchtcode = code; return x; }();
        QCOMPARE(duifregel(d, g.natour(), Vandaag), regel);
    }

    // With neither gevonden nor ringGevonden set, the number and ring key are still printed. The
    // chip ring becomes 11 blanks, and the line ends sooner than that of a pigeon with its
    // records.
    void pigeonWithoutRecords()
    {
        Duif d;
        d.get = 12;
        d.ringkey = QStringLiteral("4-0000007");
        QCOMPARE(duifregel(d, false, Vandaag),
                 QStringLiteral("  12") + QString(11, u' ') + QStringLiteral("     4-0000007") + QString(11, u' '));
    }

    // Pools whose names begin alike are told apart on the statement.
    void poolHeadingsTellThePoolsApart()
    {
        // Pool 3 now begins with a capital, so it is shown although its count is 0. Cut to three
        // letters, pools 2 and 3 would both read "POU"; they become "P2" and "P3", while names
        // that don't clash keep their letters.
        Gegevens g = gegevens();
        g.bladen.first().systeem.poulenaam[3] = QStringLiteral("POULE 3");
        const QStringList r = tekst(opmaken(g, Maten{1000, 200, 16000}));
        QCOMPARE(r.at(5), QStringLiteral("Poul   INL  P2  P3 !AC Zes    "));
    }

    void statementLines()
    {
        // The first line stands at 1000, each line takes 200 and the page ends at 16000.
        Maten m{1000, 200, 16000};
        const QStringList r = tekst(opmaken(gegevens(), m));
        QCOMPARE(r.at(0), QStringLiteral("INKORFSTAAT  : printdatum/tijd: 16/05/2026 20:15:05 uur"));
        QCOMPARE(r.at(1), QStringLiteral("WEDVLUCHT    : BOURGES, Losdatum: zo 17/05/2026 07:30:00 uur."));
        QCOMPARE(r.at(2), QStringLiteral("DEELNEMER    : 12340001, JANSEN, AFSTAND: 612346 meter"));
        QCOMPARE(r.at(3), QStringLiteral("INKORFCENTRUM: 1234 DE DUIF ASSEN  Tel. Inkorfleider: 0592-123456"));
        QCOMPARE(r.at(4), QStringLiteral("POULE-STAAT: A01-NPO"));
        // Pools 1, 2, 4 and 5 (names from "!" to "Z", count 0) and 36 (played)
        // are shown; pool 3 (lower case, not played) is not.
        QCOMPARE(r.at(5), QStringLiteral("Poul   INL POU !AC Zes    "));
        QCOMPARE(r.at(6), QStringLiteral("Inleg   50 105   0   0   0"));
        QCOMPARE(r.at(7), QString(26, u'*'));
        QCOMPARE(r.at(8), QStringLiteral("Aantal   6   3   0   0   1"));
        QVERIFY(r.at(9).startsWith(QStringLiteral(" Get.  Chipring")));
        QCOMPARE(r.at(10), QString(120, u'-'));
        QCOMPARE(r.at(11), QStringLiteral("ELECTRONISCH CONSTATEERSYSTEEM"));
        QCOMPARE(r.at(12), QString(120, u'-'));
        QCOMPARE(r.at(13), QStringLiteral("KOSTEN: A01-NPO"));
        QCOMPARE(r.at(14), QStringLiteral("Reiskosten                 :       7 X  0.10 = EUR    0.70"));
        // The 7 is 6 + 1, the counts of pools 1 and 36; the 3 entries in pool 2 are not added. At
        // 10 cents each this gives 0.70.
        QCOMPARE(r.at(15), QStringLiteral("Extra kosten per liefhebber:      1- X  1.00 = EUR   -1.00"));
        QCOMPARE(r.at(16), QStringLiteral("Kosten uitslaglijst        :       1 X  0.25 = EUR    0.25"));
        // 6 x 0.50 + 3 x 1.05 and the fly-in pigeon's stake of 0 = 6.15.
        QCOMPARE(r.at(17), QStringLiteral("Totaal gepould             :                          6.15"));
        // Printed without a sign but taken off: 0.70 - 1.00 + 0.25 + 6.15 - 2.50 = 3.60.
        QCOMPARE(r.at(18), QStringLiteral("Uitbetaald vorige wedvlucht:                          2.50"));
        QCOMPARE(r.at(19), QStringLiteral("Subtotaal:                                            3.60"));
        QCOMPARE(r.at(20), QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN                        3.60"));
        QCOMPARE(r.at(21), QStringLiteral("Veel succes"));
        QVERIFY(r.at(22).startsWith(QStringLiteral("HANDTEKENING DEELNEMER")));
        QCOMPARE(r.size(), 23);

        // The booking for the ledger must agree with the paper: 360 cents against the 3.60 printed
        // above.
        const jaartotaal::Boeking b = gegevens().boeking();
        QCOMPARE(b.gezet, 7);
        QCOMPARE(b.balans(), 360);
    }

    void prizeMoneyAndBalances_data()
    {
        QTest::addColumn<qint64>("nu");
        QTest::addColumn<QString>("regel");
        // The amounts need the qint64 cast, because QTest checks the type of each value against
        // its column and a plain int would not match. Here 360 - 360 leaves 0, which is worded as
        // still to pay, not to receive.
        QTest::newRow("exactly nothing to pay") << qint64(360)
            << QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN                        0.00");
        // 360 - 1610 = -1250: the wording changes to receiving and the minus sign stays.
        QTest::newRow("to receive") << qint64(1610)
            << QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN                    -12.50");
    }
    void prizeMoneyAndBalances()
    {
        QFETCH(qint64, nu);
        QFETCH(QString, regel);
        Gegevens g = gegevens();
        g.heeftPrijzengeld = true;
        g.nuUitbetaald = nu;
        g.prijzengeldregels << QStringLiteral("Uitbetaald: regel");
        const QStringList r = tekst(opmaken(g, Maten{1000, 200, 16000}));
        // The prize money lines come between the subtotal and the balance, so the one line added
        // here moves the balance from index 20 to 21.
        QCOMPARE(r.at(20), QStringLiteral("Uitbetaald: regel"));
        QCOMPARE(r.at(21), regel);
    }

    // The season ledger books the balance, the prize money paid out now set
    // against it; what the sheets record as paid at the table is not a
    // payment in the ledger: "Lid betaald" is left to the treasurer.
    void ledgerBooksTheBalanceNotTheSheetsPayment_data()
    {
        QTest::addColumn<qint64>("nu");
        QTest::addColumn<qint64>("saldo");
        QTest::newRow("paid at the table") << qint64(0) << qint64(360);
        QTest::newRow("prize money paid out now") << qint64(100) << qint64(260);
        QTest::newRow("more paid out than due") << qint64(1610) << qint64(-1250);
    }
    void ledgerBooksTheBalanceNotTheSheetsPayment()
    {
        QFETCH(qint64, nu);
        QFETCH(qint64, saldo);
        Gegevens g = gegevens();
        // Clears the payment on every sheet first, so that the one set below is the only one.
        for (Blad &b : g.bladen)
            b.telling.betaald = 0;
        for (Blad &b : g.bladen)
            if (b.inKostensectie()) {
                b.telling.betaald = 360;   // the amount due, recorded as paid
                break;
            }
        g.nuUitbetaald = nu;
        Grid seizoen;
        jaartotaal::inrichten(seizoen);
        // Returns the row booked, which both checks read.
        const int r = jaartotaal::boeken(seizoen, g.boeking());
        QCOMPARE(seizoen.textMatrix(r, jaartotaal::LidBetaald), QString());
        QCOMPARE(jaartotaal::saldo(seizoen, r), saldo);
    }

    // Paid on the sheets before this statement (as the settlement counts
    // it): named, and only the rest asked, or handed back.
    void paidBeforeIsNamedAndOnlyTheRestAsked_data()
    {
        // In each row the rest is 360 - reeds - (nu - al): only the part of the prize money not
        // paid out earlier is set off. For the reprint that is 360 - 360 - (100 - 100) = 0, for
        // the new payout 360 - 300 - 100 = -40.
        QTest::addColumn<qint64>("reeds");
        QTest::addColumn<qint64>("nu");   // prize money of the ledger paid out by this statement
        QTest::addColumn<qint64>("al");   // of which an earlier statement of this race paid out
        QTest::addColumn<QString>("betaald");
        QTest::addColumn<QString>("regel");
        QTest::newRow("part paid") << qint64(300) << qint64(0) << qint64(0) << QStringLiteral("    3.00")
            << QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN                        0.60");
        QTest::newRow("paid more than due") << qint64(460) << qint64(0) << qint64(0) << QStringLiteral("    4.60")
            << QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN                     -1.00");
        // The first statement paid 1.00 out and booked the whole 3.60 as
        // paid (2.60 in hand): printed again, the 1.00 is not set off twice.
        QTest::newRow("reprint after a payout") << qint64(360) << qint64(100) << qint64(100) << QStringLiteral("    3.60")
            << QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN                        0.00");
        QTest::newRow("payout new at this print") << qint64(300) << qint64(100) << qint64(0) << QStringLiteral("    3.00")
            << QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN                     -0.40");
    }
    void paidBeforeIsNamedAndOnlyTheRestAsked()
    {
        QFETCH(qint64, reeds);
        QFETCH(qint64, nu);
        QFETCH(qint64, al);
        QFETCH(QString, betaald);
        QFETCH(QString, regel);
        Gegevens g = gegevens();
        g.reedsBetaald = reeds;
        g.nuUitbetaald = nu;
        g.alUitbetaald = al;
        const QStringList r = tekst(opmaken(g, Maten{1000, 200, 16000}));
        // An earlier payment leaves the subtotal as it was; it gets its own line below and lowers
        // only the final balance.
        QCOMPARE(r.at(19), QStringLiteral("Subtotaal:                                            3.60"));
        QCOMPARE(r.at(20), QStringLiteral("REEDS BETAALD                                     ") + betaald);
        QCOMPARE(r.at(21), regel);
    }

    void pageBreakRepeatsTheHeading()
    {
        Gegevens g = gegevens();
        // Enough to force a second page: the limit checked below allows y up to 14800, which is 70
        // line places, while 11 heading lines and 60 pigeons already need 71.
        for (int i = 1; i <= 60; ++i) {
            Duif d;
            d.get = i;
            d.ringkey = QStringLiteral("4-%1").arg(i, 7, 10, QLatin1Char('0'));
            g.duiven << d;
        }
        const QList<Pagina> p = opmaken(g, Maten{1000, 200, 16000});
        QCOMPARE(p.size(), 2);
        // Nothing below seven lines from the bottom, and page two starts at
        // the top margin with the continuation heading.
        for (const Regel &r : p.first())
            QVERIFY(r.y + 7 * 200 <= 16000 + 200);
        QCOMPARE(p.at(1).first().y, 1000.0);
        QVERIFY(p.at(1).at(0).tekst.startsWith(QStringLiteral("VERVOLG INKORFSTAAT: printdatum/tijd: ")));
        QCOMPARE(p.at(1).at(2).tekst, QStringLiteral("DEELNEMER  : 12340001, JANSEN, AFSTAND: 612346 meter"));
        QCOMPARE(p.at(1).at(3).y - p.at(1).at(2).y, 400.0);   // after an empty line
        QVERIFY(p.at(1).at(3).tekst.startsWith(QStringLiteral(" Get.  Chipring")));
        QCOMPARE(p.at(1).at(4).tekst, QString(120, u'-'));
        // This line stood where the pigeons would be in statementLines(); once pigeons are listed
        // it must not appear on either page.
        QCOMPARE(tekst(p).count(QStringLiteral("ELECTRONISCH CONSTATEERSYSTEEM")), 0);

        // The same 60 pigeons, now left off the print, so the statement fits on one page again.
        g.duivennietprinten = true;
        QCOMPARE(opmaken(g, Maten{1000, 200, 16000}).size(), 1);
    }
};

// Runs on a QCoreApplication and so needs no display; a test here that creates a QWidget would
// abort the program.
QTEST_GUILESS_MAIN(TestInkorfstaat)
#include "tst_inkorfstaat.moc"
