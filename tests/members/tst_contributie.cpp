// Fee arithmetic and documents: the invoice text with its totals in cents,
// the year-totals rows and balance, the collective overview of the ticked
// members, and the spreadsheet read back by a reader of its own.

#include "members/contributie.h"
#include "platform/grid.h"

#include "coresupport.h"
#include "platform/support_xlsx.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <tuple>

using namespace qor;
using namespace qor::members::contributie;

namespace {

// Fee lines: row, count, price as typed, description.
void tarief(Grid &g, const QList<std::tuple<int, QString, QString, QString>> &regels)
{
    tariefInrichten(g);
    for (const auto &[r, aantal, prijs, omschrijving] : regels) {
        g.setTextMatrix(r, Aantal, aantal);
        g.setTextMatrix(r, Bedrag, prijs);
        g.setTextMatrix(r, Omschrijving, omschrijving);
        // The cells are set directly, without a window's edit path to work out the line total, so
        // each line is calculated here once its count and price are both in.
        regelBerekenen(g, r);
    }
}

// Five members in the year totals; `aangevinkt` lists the ticked rows.
void jaar(Grid &g, const QList<int> &aangevinkt)
{
    // The layout has two heading rows, so invoice i lands in row 2 + i. The numbers in
    // `aangevinkt` are these grid rows, not member numbers: {3, 5} ticks LID 1 and LID 3.
    jaartotaalInrichten(g);
    Grid t;
    for (int i = 0; i < 5; ++i) {
        // Member i is billed (20 + i).50 plus 2 x 1.25, which is 23.00 + i in all: 23.00 for LID
        // 0, 27.00 for LID 4. One price has a comma and the other a point, so both spellings are
        // read.
        tarief(t, {{1, "1", QString::number(20 + i) + ",50", ""}, {3, "2", "1.25", ""}});
        factuurToevoegen(g, t, QStringLiteral("2100100%1").arg(i), QStringLiteral("LID %1").arg(i));
    }
    for (int r : aangevinkt)
        g.setCellChecked(r, Aanvinken, CellCheck::Checked);
}

} // namespace

// Every test builds its own grids on the stack, so none depends on another or on their order. Only
// the spreadsheet test writes to disk.
class TestContributie : public QObject {
    Q_OBJECT
private slots:
    void invoiceText()
    {
        Grid g;
        tarief(g, {{1, "1", "27,50", "Seizoen 2025"}, {3, "3", "1.15", "chips"}, {9, "2", "0.335", ""}});
        g.setTextMatrix(kTotaalRij, Omschrijving, QStringLiteral("Te betalen"));
        regelBerekenen(g, kTotaalRij);
        // 27.50 + 3.45 + 0.67 (0.335 x 2 rounds once, on the line)
        QCOMPARE(totaalCenten(g), 3162);
        QCOMPARE(g.textMatrix(kTotaalRij, Totaal), QStringLiteral("31.62"));
        // Table cells drop trailing zeros (27.5), while the invoice text below pads the same
        // amount to two decimals (27.50).
        QCOMPARE(g.textMatrix(1, Totaal), QStringLiteral("27.5"));

        const QStringList f = factuur(g, "21001001", "DE SNELLE DUIF - JANSEN", QDate(2025, 3, 7));
        QCOMPARE(f.at(0), QStringLiteral("21001001  DE SNELLE DUIF - JANSEN"));
        QCOMPARE(f.at(3), QString(71, QLatin1Char('*')));
        // Every fee line is as wide as the rule of 71 asterisks; a price typed
        // with a decimal comma prints with a point.
        for (int i = 5; i <= 13; ++i)
            QCOMPARE(f.at(i).size(), 71);
        // Fee row r prints at index r + 4, so rows 1, 3 and 9 are found at 5, 7 and 13.
        QCOMPARE(f.at(5), QStringLiteral("Contributie                 1   X    27.50  Seizoen 2025          27.50"));
        QCOMPARE(f.at(7), QStringLiteral("Chipringen                  3   X     1.15  chips                  3.45"));
        // The printed price is rounded for display only. The line total comes from the typed 0.335
        // (x 2 = 0.67); the rounded 0.34 would have given 0.68.
        QCOMPARE(f.at(13), QStringLiteral("Diversen                    2   X     0.34                         0.67"));
        QCOMPARE(f.at(16), QStringLiteral("TOTAAL              Te betalen                                    31.62"));
        QCOMPARE(f.at(18), QStringLiteral("Printdatum: 07-03-2025"));
        QCOMPARE(f.size(), 23);

        tellingenWissen(g);
        QCOMPARE(totaalCenten(g), 0);
        QCOMPARE(g.textMatrix(1, Bedrag), QStringLiteral("27,50"));   // the tariff stays
    }

    void yearTotalsRowAndBalance()
    {
        Grid t;
        tarief(t, {{1, "1", "25", ""}, {5, "1", "2.50", ""}});
        Grid j;
        jaartotaalInrichten(j);
        factuurToevoegen(j, t, "21001001", "JANSEN");
        QCOMPARE(j.rows(), 3);
        QCOMPARE(j.cellChecked(2, Aanvinken), CellCheck::Unchecked);
        QCOMPARE(j.textMatrix(2, EersteRegel), QStringLiteral("25"));
        QCOMPARE(j.textMatrix(2, EersteRegel + 4), QStringLiteral("2.5"));
        QCOMPARE(j.textMatrix(2, Factuur), QStringLiteral("27.5"));
        // A new row has an empty payment rather than a zero, and the balance then equals the whole
        // invoice.
        QCOMPARE(j.textMatrix(2, Betaald), QString());
        QCOMPARE(j.textMatrix(2, Saldo), QStringLiteral("27.5"));
        j.setTextMatrix(2, Betaald, QStringLiteral("20.00"));
        saldoBerekenen(j, 2);
        QCOMPARE(j.textMatrix(2, Saldo), QStringLiteral("7.5"));
        // An overpayment is kept as a negative balance, not cut off at zero: 27.50 - 30.10 =
        // -2.60. The decimal comma is accepted here as well.
        j.setTextMatrix(2, Betaald, QStringLiteral("30,10"));
        saldoBerekenen(j, 2);
        QCOMPARE(j.textMatrix(2, Saldo), QStringLiteral("-2.6"));
    }

    void overviewOfTickedMembersWithoutHiddenColumns()
    {
        Grid j;
        jaar(j, {3, 5});
        j.setColHidden(5, true);
        const Verzameloverzicht o = verzameloverzicht(j);
        QCOMPARE(o.kop2.count(QStringLiteral("ringen")), 3);
        QVERIFY(!o.kop1.contains(QStringLiteral("Chip-")));
        // 15 characters for the number, 20 for the name and 12 for each amount column. There are
        // twelve amount columns (nine fee lines, invoice, paid, balance), and the hidden one
        // leaves eleven.
        QCOMPARE(o.kop1.size(), 15 + 20 + 11 * 12);
        QCOMPARE(o.leden.size(), 2);
        QVERIFY(o.leden.at(0).startsWith(QStringLiteral("21001001       LID 1               ")));
        QVERIFY(o.leden.at(1).startsWith(QStringLiteral("21001003       LID 3               ")));
        // Contributie 21.50 + 23.50; the hidden chip-ring column is left out.
        QCOMPARE(o.totaal.mid(35, 12), QStringLiteral("     45.00 \u20ac"));
        QCOMPARE(o.totaal.mid(35 + 12, 12), QStringLiteral("      0.00 \u20ac"));
        QCOMPARE(o.totaal.size(), o.kop1.size());
        const QStringList regels = verzameloverzichtRegels(o, QDate(2025, 1, 2));
        QCOMPARE(regels.first(), QStringLiteral("Verzamel overzicht Contributie.  Printdatum: 02-01-2025"));
        QCOMPARE(regels.size(), 6 + 2 + 3);
    }

    void spreadsheetOfTickedMembers()
    {
        qortest::ProgramFolder pf;
        Grid j;
        jaar(j, {2, 4, 6});
        // Row 4 is LID 2, with an invoice of 25.00. No saldoBerekenen follows, so the 15 expected
        // in N5 does not lean on a call here that refreshes the balance cell.
        j.setTextMatrix(4, Betaald, QStringLiteral("10"));
        j.setColHidden(5, true);   // hidden on screen, exported all the same
        const QString pad = pf.file("output/jaartotaal-contributie.xlsx");
        QVERIFY(jaartotaalWerkmap(j, pad));
        const QJsonObject c = qortest::xlsxCellen(pad);
        QVERIFY2(!c.isEmpty(), "the spreadsheet could not be read");
        QCOMPARE(c.value("A1").toString(), QStringLiteral("NPO-"));
        QCOMPARE(c.value("A2").toString(), QStringLiteral("Lidnr."));
        QCOMPARE(c.value("D1").toString(), QStringLiteral("Contributie"));
        QCOMPARE(c.value("E2").toString(), QStringLiteral("ringen"));
        QVERIFY(!c.contains("A3"));
        // The ticked rows 2, 4 and 6 close up into sheet rows 4, 5 and 6. Sheet row 3 stays empty
        // below the headings.
        QCOMPARE(c.value("A4").toString(), QStringLiteral("21001000"));
        QCOMPARE(c.value("B5").toString(), QStringLiteral("LID 2"));
        QCOMPARE(c.value("A6").toString(), QStringLiteral("21001004"));
        QVERIFY(!c.contains("A7"));
        QCOMPARE(c.value("C4").toString().toDouble(), 20.5);
        QCOMPARE(c.value("E4").toString().toDouble(), 2.5);
        // The reader gives a formula cell as the formula, a bar and the stored result, here 25 -
        // 10 = 15.
        QCOMPARE(c.value("N5").toString(), QStringLiteral("=L5-M5|15"));
        // Two empty rows, then the bold totals over rows 4 to 7.
        QVERIFY(!c.contains("A7") && !c.contains("A8"));
        QCOMPARE(c.value("A9").toString(), QStringLiteral("TOTAAL"));
        const QStringList som = c.value("C9").toString().split('|');
        QCOMPARE(som.value(0), QStringLiteral("=SUM(C4:C7)"));
        // 20.50 + 22.50 + 24.50 for LID 0, 2 and 4. The range also takes in the empty row 7, which
        // adds nothing.
        QCOMPARE(som.value(1).toDouble(), 67.5);
        // The balances are 23 + 15 + 27, so the payment of 10 is taken off the total too.
        QCOMPARE(c.value("N9").toString().split('|').value(1).toDouble(), 65.0);
    }
};

QTEST_GUILESS_MAIN(TestContributie)
#include "tst_contributie.moc"
