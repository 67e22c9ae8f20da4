// The season ledger of basketing: bookings of three races checked against
// balances computed by hand, a balance that changes sign, payments typed in,
// the selection, the printed list with hidden columns, the totals per race
// and the workbook read back by a spreadsheet reader.

#include "coresupport.h"
#include "platform/support_xlsx.h"

#include "basketing/jaartotaal.h"
#include "platform/grid.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

using namespace qor;
namespace jt = qor::jaartotaal;

namespace {

// A booking: costs freight/stakes/paid-out-before in cents, paid out now.
jt::Boeking boeking(const QString &code, const QString &lidnr, qint64 vracht, qint64 gepould, qint64 uitbetaald,
                    qint64 nu = 0)
{
    // Each amount is in cents. The ledger shows them in euros, so 120 becomes 1.20.
    jt::Boeking b;
    b.wedvluchtcode = code;
    b.lidnr = lidnr;
    // The blanks around the name are deliberate. The first test expects "NAAM " plus the member
    // number in the grid, so a booking has to trim what it is given.
    b.naam = QStringLiteral("  NAAM ") + lidnr + QStringLiteral("  ");
    // Gives the count column a figure that follows from the freight: 120 gives 12 and 60 gives 6,
    // which add up to the 18 in the printed total line.
    b.gezet = vracht / 10;
    b.kosten.vracht = vracht;
    // Every booking carries this 0.25, so even one with all other amounts at zero has a balance.
    // The expected figures below include it.
    b.kosten.uitslag = 25;
    b.kosten.poules = gepould;
    b.kosten.uitbetaald = uitbetaald;
    // Kept apart from kosten.uitbetaald, but both lower the balance and both appear as prize
    // money: 10.00 comes from this field for A12-10010002, and 2.50 from the other for
    // A13-10010001.
    b.nuUitbetaald = nu;
    return b;
}

} // namespace

class TestJaartotaal : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and once per data row, so no ledger file
    // carries over from one case to the next. The folder must exist before freshProgram, which
    // receives it by reference.
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
    }
    void cleanup() { m_folder.reset(); }

    // Three races of two members, booked through the ledger file, with the
    // payments the treasurer typed in between.
    void threeRacesAgainstHandComputedBalances()
    {
        QVERIFY(jt::boekenInBestand(boeking("A12", "10010001", 120, 500, 0)));       // owes 1.20+0.25+5.00 = 6.45
        QVERIFY(jt::boekenInBestand(boeking("A12", "10010002", 60, 0, 0, 1000)));     // 0.85 - 10.00 = -9.15
        {
            // The grid lives only in this block, so the final check has to load the ledger from
            // the file again and cannot pass on values left in memory.
            Grid g;
            QVERIFY(jt::laden(g));
            // Bookings start at grid row 2, below two heading rows, so rows 2 and 3 are the two
            // A12 bookings in the order they were made.
            g.setTextMatrix(2, jt::LidBetaald, QStringLiteral("6.45"));      // member 1 paid
            g.setTextMatrix(3, jt::LidOntvangt, QStringLiteral("9.15"));     // member 2 was paid
            // Brings the balance in line with the typed payments: 6.45 - 6.45 = 0.00 for member 1
            // and -9.15 + 9.15 = 0.00 for member 2.
            jt::saldoBijwerken(g, 2);
            jt::saldoBijwerken(g, 3);
            // The payments exist only in this grid until it is saved. The next boekenInBestand
            // takes no grid and works on the file, so saving must come first.
            QVERIFY(jt::bewaren(g));
        }
        QVERIFY(jt::boekenInBestand(boeking("A13", "10010001", 100, 300, 250)));     // 1.00+0.25+3.00-2.50 = 1.75
        QVERIFY(jt::boekenInBestand(boeking("A14", "10010002", 40, 1000, 0)));       // 0.40+0.25+10.00 = 10.65
        // A reprint of race A12 for member 1 books the same row again; the
        // payment typed in stays and enters the saldo.
        QVERIFY(jt::boekenInBestand(boeking("A12", "10010001", 120, 500, 0)));

        Grid g;
        QVERIFY(jt::laden(g));
        // Five bookings were made after the start but four rows are expected, because the repeated
        // key A12-10010001 must update its row and not add a second one.
        QCOMPARE(g.rows(), jt::KopRijen + 4);
        const struct {
            const char *sleutel, *door, *aan, *saldo, *prijzen;
        } verwacht[] = {
            {"A12-10010001", "6.45", "", "0.00", "0.00"},
            {"A12-10010002", "", "-9.15", "0.00", "10.00"},
            {"A13-10010001", "1.75", "", "1.75", "2.50"},
            {"A14-10010002", "10.65", "", "10.65", "0.00"},
        };
        qint64 seizoen = 0;
        for (int i = 0; i < 4; ++i) {
            const int r = jt::KopRijen + i;
            QCOMPARE(g.textMatrix(r, jt::Sleutel), QString::fromLatin1(verwacht[i].sleutel));
            QCOMPARE(g.textMatrix(r, jt::DoorLid), QString::fromLatin1(verwacht[i].door));
            QCOMPARE(g.textMatrix(r, jt::AanLid), QString::fromLatin1(verwacht[i].aan));
            QCOMPARE(g.textMatrix(r, jt::Saldo), QString::fromLatin1(verwacht[i].saldo));
            QCOMPARE(g.textMatrix(r, jt::Prijzengeld), QString::fromLatin1(verwacht[i].prijzen));
            QCOMPARE(g.textMatrix(r, jt::Naam), QStringLiteral("NAAM ") + g.textMatrix(r, jt::Lidnummer));
            // saldo returns cents, so the sum stays exact: 0 + 0 + 175 + 1065 = 1240.
            seizoen += jt::saldo(g, r);
        }
        QCOMPARE(seizoen, 1240);   // what the two members still owe over the season
        QCOMPARE(g.textMatrix(0, jt::Saldo), QStringLiteral("   Saldo"));
        QCOMPARE(g.textMatrix(1, jt::AanLid), QStringLiteral("betalen"));
    }

    // "Lid betaald" is the treasurer's: a booking leaves it empty, so the
    // saldo shows what is owed, and a payment he typed stays through a
    // reprint and enters the new saldo.
    void paymentsAreTypedByTheTreasurerOnly()
    {
        Grid g;
        jt::inrichten(g);
        const jt::Boeking b = boeking("A12", "10010001", 120, 500, 0);   // 6.45 due
        // boeken returns the grid row it used. The test keeps it to show that a second booking
        // with the same key lands on the same row.
        const int r = jt::boeken(g, b);
        QCOMPARE(g.textMatrix(r, jt::LidBetaald), QString());
        QCOMPARE(g.textMatrix(r, jt::Saldo), QStringLiteral("6.45"));
        // Typed with a decimal comma on purpose. The text must stay as typed while the balance
        // still reads it as a number: 6.45 - 7.00 = -0.55.
        g.setTextMatrix(r, jt::LidBetaald, QStringLiteral("7,00"));
        QCOMPARE(jt::boeken(g, b), r);
        QCOMPARE(g.textMatrix(r, jt::LidBetaald), QStringLiteral("7,00"));
        QCOMPARE(g.textMatrix(r, jt::Saldo), QStringLiteral("-0.55"));
    }

    // A balance stands in one of two columns, positive or zero under DoorLid and negative under
    // AanLid. A rebooking that flips the sign must empty the column it leaves, or the row would
    // show two balances at once.
    void signChangeClearsTheOtherColumn()
    {
        Grid g;
        jt::inrichten(g);
        // Costs of 0.25 less 5.00 paid out now give -4.75, an amount due to the member.
        const int r = jt::boeken(g, boeking("A12", "10010001", 0, 0, 0, 500));
        QCOMPARE(g.textMatrix(r, jt::AanLid), QStringLiteral("-4.75"));
        // The stakes rise to 10.00, so 10.00 + 0.25 - 5.00 = 5.25 and the balance moves to the
        // other column of the same row.
        QCOMPARE(jt::boeken(g, boeking("A12", "10010001", 0, 1000, 0, 500)), r);
        QCOMPARE(g.textMatrix(r, jt::DoorLid), QStringLiteral("5.25"));
        QCOMPARE(g.textMatrix(r, jt::AanLid), QString());
        QCOMPARE(jt::saldo(g, r), 525);
        // A balance of exactly nothing is owed by the member.
        jt::boeken(g, boeking("A12", "10010001", 0, 475, 0, 500));
        // 4.75 + 0.25 - 5.00 is exactly zero. It must print as 0.00 in DoorLid and not leave both
        // columns empty.
        QCOMPARE(g.textMatrix(r, jt::DoorLid), QStringLiteral("0.00"));
        QCOMPARE(g.textMatrix(r, jt::AanLid), QString());
    }

    void selection_data()
    {
        QTest::addColumn<QString>("antwoord");
        // The expected values are grid row numbers. The three bookings in selection() take rows 2,
        // 3 and 4, so changing their order there changes every list here.
        QTest::addColumn<QList<int>>("rijen");
        QTest::newRow("discipline letter, any case") << "a" << QList<int>{2, 3};
        QTest::newRow("race code") << "A13" << QList<int>{3};
        QTest::newRow("all") << "9999" << QList<int>{2, 3, 4};
        QTest::newRow("member number") << "00120002" << QList<int>{4};
        // "A1" is the start of two race codes, so this row guards against a selection that matches
        // on prefixes.
        QTest::newRow("other length selects nothing") << "A1" << QList<int>{};
    }
    void selection()
    {
        QFETCH(QString, antwoord);
        QFETCH(QList<int>, rijen);
        Grid g;
        jt::inrichten(g);
        jt::boeken(g, boeking("A12", "00120001", 0, 0, 0));
        jt::boeken(g, boeking("A13", "00120001", 0, 0, 0));
        jt::boeken(g, boeking("J01", "00120002", 0, 0, 0));
        QList<int> gekozen;
        for (int r = jt::KopRijen; r < g.rows(); ++r)
            if (jt::geselecteerd(g, r, antwoord))
                gekozen << r;
        QCOMPARE(gekozen, rijen);
        // geldigeSelectie sees the answer but not the grid. The comparison holds because every
        // valid answer in the table matches at least one booking; a new row with a valid answer
        // that matches none would fail here.
        QCOMPARE(jt::geldigeSelectie(antwoord), !rijen.isEmpty());
    }

    void printedListLeavesHiddenColumnsOut()
    {
        Grid g;
        jt::inrichten(g);
        jt::boeken(g, boeking("A12", "10010001", 120, 500, 0));
        jt::boeken(g, boeking("A12", "10010002", 60, 0, 0, 1000));
        // Hides columns 3 to 7, which leaves nine of the fourteen columns after the name.
        for (int c = jt::KostenDuif; c <= jt::KostenKlokken; ++c)
            g.setColHidden(c, true);
        const QStringList regels = jt::lijstregels(g, QDateTime(QDate(2026, 5, 2), QTime(9, 30)));
        QCOMPARE(regels.size(), 11);
        QCOMPARE(regels.at(0), QStringLiteral("Verzamel overzicht inkorven.  Printdatum: 02-05-2026 09:30:00"));
        // Key and name, then columns 1, 2 and 8 to 14.
        QCOMPARE(regels.at(2).size(), 15 + 20 + 9 * 11);
        QVERIFY(regels.at(2).startsWith(QStringLiteral("Wedvluchtcode  Naam                      Gezet     Vracht")));
        // The heading takes two lines, and a hidden column must disappear from both of them, or
        // the second would shift against the first.
        QVERIFY(!regels.at(3).contains(QStringLiteral("per duif")));
        QCOMPARE(regels.at(6), QStringLiteral("A12-10010001   NAAM 10010001                12     1.20 \u20ac     5.00 \u20ac     0.00 \u20ac     6.45 \u20ac     0.00 \u20ac     0.00 \u20ac     0.00 \u20ac     6.45 \u20ac"));
        // The totals add the booking lines column by column: freight 1.20 + 0.60 = 1.80, and
        // balance 6.45 - 9.15 = -2.70.
        QCOMPARE(regels.last(), QStringLiteral("TOTAAL                                      18     1.80 \u20ac     5.00 \u20ac    10.00 \u20ac     6.45 \u20ac    -9.15 \u20ac     0.00 \u20ac     0.00 \u20ac    -2.70 \u20ac"));
    }

    // Every printed amount ends where its heading ends, also a typed payment
    // of four digits, a negative saldo and the totals.
    void printedAmountsStandUnderTheirHeadings()
    {
        Grid g;
        jt::inrichten(g);
        jt::boeken(g, boeking("A12", "10010001", 120, 500, 0));
        const int r = jt::boeken(g, boeking("A12", "10010002", 60, 0, 0, 1000));
        // Here the point groups thousands and the comma marks decimals, so this must be read as
        // 1250.00. The balance then becomes -9.15 - 1250.00 = -1259.15.
        g.setTextMatrix(r, jt::LidBetaald, QStringLiteral("1.250,00"));
        jt::saldoBijwerken(g, r);
        const QStringList regels = jt::lijstregels(g, QDateTime(QDate(2026, 5, 2), QTime(9, 30)));
        const QString kop = regels.at(2);
        QCOMPARE(kop.size(), 15 + 20 + 14 * 11);
        for (const QString &regel : {regels.at(6), regels.at(7), regels.last()}) {
            QCOMPARE(regel.size(), kop.size());
            for (int k = 0; k < 14; ++k) {
                // Columns are 11 characters wide after 35 characters of key and name. For k = 0
                // the column runs from 35 to 45, for k = 1 from 46 to 56.
                const int eind = 15 + 20 + 11 * k + 10;   // the column's last character
                // The last character must be filled and the first blank, so neighbouring amounts
                // never touch. "-1259.15 €" is 10 characters long and just fits.
                QVERIFY2(!regel.at(eind).isSpace() && regel.at(eind - 10).isSpace(), qPrintable(regel));
                // A heading may end on either of its two lines, so one filled character at that
                // position is enough.
                QVERIFY2(!kop.at(eind).isSpace() || !regels.at(3).at(eind).isSpace(), qPrintable(kop));
            }
        }
        QVERIFY(regels.at(7).contains(QStringLiteral("  1250.00 \u20ac     0.00 \u20ac -1259.15 \u20ac")));
    }

    void totalsPerRace()
    {
        Grid g;
        jt::inrichten(g);
        jt::boeken(g, boeking("A12", "10010001", 120, 500, 0));
        jt::boeken(g, boeking("B01", "10010002", 40, 0, 0));
        // Race A12 is booked again after B01, so its total must gather rows that were not booked
        // one after the other.
        jt::boeken(g, boeking("A12", "10010002", 60, 0, 0, 1000));
        jt::totalenPerWedvlucht(g);
        QList<int> totalen;
        // After totalenPerWedvlucht only the total rows are visible, so collecting the rows that
        // are not hidden finds them without knowing their positions.
        for (int r = jt::KopRijen; r < g.rows(); ++r)
            if (!g.rowHidden(r))
                totalen << r;
        QCOMPARE(totalen.size(), 2);
        QCOMPARE(g.textMatrix(totalen.at(0), jt::Sleutel), QStringLiteral("Totaal A12"));
        // valueMatrix yields a floating-point number, so 1.20 + 0.60 is compared within a small
        // tolerance.
        QVERIFY(qAbs(g.valueMatrix(totalen.at(0), jt::Vracht) - 1.8) < 1e-9);
        QVERIFY(qAbs(g.valueMatrix(totalen.at(0), jt::Saldo) + 2.7) < 1e-9);
        QCOMPARE(g.textMatrix(totalen.at(1), jt::Sleutel), QStringLiteral("Totaal B01"));
        // Applies the selection to the total rows, again without regard to case: "b" keeps B01 and
        // hides A12.
        jt::totalenSelecteren(g, QStringLiteral("b"));
        QVERIFY(g.rowHidden(totalen.at(0)));
        QVERIFY(!g.rowHidden(totalen.at(1)));
    }

    void workbookReadBack()
    {
        Grid g;
        jt::inrichten(g);
        jt::boeken(g, boeking("A12", "00120001", 120, 500, 0));
        jt::boeken(g, boeking("A12", "00120002", 60, 0, 0, 1000));
        jt::boeken(g, boeking("B01", "00120002", 40, 0, 0));
        // No saldoBijwerken follows. The balance total of 6.45 expected below is 6.45 + (-9.15 +
        // 9.15), so the workbook must count this payment itself.
        g.setTextMatrix(3, jt::LidOntvangt, QStringLiteral("9.15"));
        const QString pad = m_folder->file(QStringLiteral("output/jaartotaal-inkorven.xlsx"));
        QVERIFY(jt::werkmap(g, QStringLiteral("a12"), pad));
        const QJsonObject c = qortest::xlsxCellen(pad);
        QVERIFY2(!c.isEmpty(), "the spreadsheet could not be read");
        QCOMPARE(c.value("A1").toString(), QStringLiteral("Wedvluchtcode"));
        QCOMPARE(c.value("O1").toString(), QStringLiteral("   Saldo"));
        QCOMPARE(c.value("L2").toString(), QStringLiteral("betalen"));
        // Sheet row 3 stays empty between the two heading rows and the first booking in row 4.
        QVERIFY(!c.contains("A3"));
        QCOMPARE(c.value("A4").toString(), QStringLiteral("A12-00120001"));
        QCOMPARE(c.value("A5").toString(), QStringLiteral("A12-00120002"));
        QVERIFY(!c.contains("A6"));   // race B01 is not selected
        QCOMPARE(c.value("L5").toString().toDouble(), -9.15);
        QCOMPARE(c.value("N5").toString().toDouble(), 9.15);
        // The reader gives a formula cell as the formula, a bar and its stored result. K and L are
        // the two balance columns, M is paid by the member and N received by the member.
        QVERIFY(c.value("O5").toString().startsWith(QStringLiteral("=K5+L5-M5+N5|")));
        QCOMPARE(c.value("P4").toString().toDouble(), 120001.0);   // shown with its zeros by the format
        QCOMPARE(c.value("A8").toString(), QStringLiteral("TOTAAL"));
        // The range runs through row 6, the blank row below the last selected booking, and the
        // total itself stands in row 8.
        QVERIFY(c.value("C8").toString().startsWith(QStringLiteral("=sum(c4:c6)|")));
        QCOMPARE(c.value("O8").toString().section(u'|', 0, 0), QStringLiteral("=sum(o4:o6)"));
        // Checks the stored result behind the bar, which a reader that does not calculate formulas
        // would show.
        QCOMPARE(c.value("O8").toString().section(u'|', 1).toDouble(), 6.45);
    }

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

QTEST_GUILESS_MAIN(TestJaartotaal)
#include "tst_jaartotaal.moc"
