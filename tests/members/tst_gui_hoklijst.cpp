// The loft list: the printed line of a pigeon, and the printed document with
// its pages (read back from the PDF).

#include "core/globals.h"
#include "members/hokringen.h"
#include "members/hoklijst.h"
#include "members/windows/hoklijstprinten.h"
#include "platform/grid.h"
#include "platform/windows/pageprinter.h"

#include "coresupport.h"

#include <QClipboard>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace qor;
using namespace qor::hokringen;

namespace {

// Blocks for at most 30 seconds and hands back standard output only. A program that cannot be
// started gives an empty string, so a missing PDF tool shows up as a failed comparison in the
// tests.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives -1 when pdfinfo printed no page count, a value that cannot equal an expected number of
// pages.
int pages(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pageText(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    // The same number as first and last page limits the text to that page, and "-" sends it to
    // standard output, where run() picks it up.
    return run("pdftotext", {"-layout", "-f", n, "-l", n, pdf, "-"});
}

// Row 0 is the heading, so pigeon i sits in row i with ring 7000000 + i: row 51 holds 7000051.
// Going back to one row first drops the pigeons of an earlier fill, and with aantal 0 only the
// heading row remains.
void vulTabel(Grid &g, int aantal)
{
    g.setRows(1);
    g.setCols(kKolommen);
    for (int i = 1; i <= aantal; ++i) {
        g.setRows(i + 1);
        g.setTextMatrix(i, kLand, "NL");
        g.setTextMatrix(i, kJaar, "24");
        g.setTextMatrix(i, kRing, QString::number(7000000 + i));
        g.setTextMatrix(i, kMV, "V");
        // Odd rows are vaccinated and even rows are not, so a page with two or more pigeons shows
        // both outcomes.
        g.setCellChecked(i, kVaccin, i % 2 ? CellCheck::Checked : CellCheck::Unchecked);
        g.setTextMatrix(i, kDatumVaccin, "14-03-2025");
    }
}

} // namespace

class TestGuiHoklijst : public QObject {
    Q_OBJECT

private slots:
    void line_data()
    {
        QTest::addColumn<QString>("land");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("vaccin");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("regel");
        // The year "5" and ring "1234" set in line() are expected padded with zeros, to 05 and
        // 0001234.
        const QString ring = "NL      05- 0001234     V     ";
        const QString ladies = QString(16, ' ') + "ANNA";
        QTest::newRow("vaccinated with chip") << "NL" << "A1B2C3D4" << true << "14-03-2025"
                                              << ring + "A1B2C3D4     TIPES              Ok  14-03-25" + ladies;
        // The 13 spaces stand for the 8 characters of a chip and the 5 after it; the 10 after Ok
        // stand for two spaces and a date such as 14-03-25.
        QTest::newRow("no chip: system at the same place")
            << "NL" << "" << true << "" << ring + "             TIPES              Ok          " + ladies;
        QTest::newRow("not vaccinated whatever the date")
            << "BE" << "" << false << "14-03-2025"
            << "BE      05- 0001234     V                  TIPES              Niet Ok     " + ladies;
        // NEDERLAND has nine characters in a column of eight, so it is not cut off and the rest of
        // the line moves one place to the right.
        QTest::newRow("long value printed whole")
            << "NEDERLAND" << "" << false << ""
            << "NEDERLAND05- 0001234     V                  TIPES              Niet Ok     " + ladies;
    }
    void line()
    {
        QFETCH(QString, land);
        QFETCH(QString, chip);
        QFETCH(bool, vaccin);
        QFETCH(QString, datum);
        QFETCH(QString, regel);
        hoklijst::Duif d;
        d.land = land;
        d.jaar = "5";
        d.ring = "1234";
        d.geslacht = " V";
        d.chip = chip;
        d.systeem = "TIPES";
        d.vaccin = vaccin;
        d.datum = datum;
        d.ladies = "ANNA";
        QCOMPARE(hoklijst::regel(d), regel);
    }

    void fiftyToAPage()
    {
        qortest::ProgramFolder folder;
        qortest::freshProgram(folder);
        globals().fontnaam = "Courier New";
        const QString pdf = folder.file("25630123-Hokringenlijst.pdf");
        // Must come before printing, as the pages are read back from this file.
        printer().setOutputPdf(pdf);
        Grid g;
        // One pigeon more than a page holds: 7000050 closes page 1, and 7000051 goes to page 2
        // with the total.
        vulTabel(g, 51);
        g.setRowHidden(51, true);   // hidden by a year selection: printed all the same
        QVERIFY(printHoklijst(g, " 25630123 ", "JANSEN"));
        // The document name is handed over; the windows keep their own title.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("25630123-Hokringenlijst.pdf"));
        QVERIFY(!QGuiApplication::applicationDisplayName().endsWith(".pdf"));
        QCOMPARE(pages(pdf), 2);
        const QString p1 = pageText(pdf, 1);
        const QString p2 = pageText(pdf, 2);
        QVERIFY(p1.contains("HOKRINGENLIJST van:25630123; JANSEN"));
        QVERIFY(p1.contains("24- 7000050"));
        QVERIFY(!p1.contains("24- 7000051"));
        QVERIFY(p2.contains("HOKRINGENLIJST van:25630123; JANSEN"));
        QVERIFY(p2.contains("24- 7000051"));
        QVERIFY(p2.contains("Aantal duiven in het hokringenbestand: 51"));
        QVERIFY(p1.contains("Niet Ok"));

        // A member without pigeons: only the closing lines.
        const QString leeg = folder.file("leeg.pdf");
        printer().setOutputPdf(leeg);
        // The heading is expected only above pigeons, so this single page carries just the total
        // of 0.
        vulTabel(g, 0);
        QVERIFY(printHoklijst(g, "10100456", "PIETERS"));
        QCOMPARE(pages(leeg), 1);
        const QString tekst = pageText(leeg, 1);
        QVERIFY(!tekst.contains("HOKRINGENLIJST"));
        QVERIFY(tekst.contains("Aantal duiven in het hokringenbestand: 0"));
    }
};

QTEST_MAIN(TestGuiHoklijst)
#include "tst_gui_hoklijst.moc"
