/*
 * Prints small documents through the shared printer() object and checks what came out, mostly by
 * reading the finished PDF back with the command line tools pdfinfo, pdftotext and pdffonts.
 * Positions go in as twips and come back from the tools as points, 20 twips to a point, so many
 * checks divide by 20. The printer, the document folder and the dialog service outlive a single
 * test: init() resets the printer, and the tests that replace the other two put them back
 * themselves. A document takes its destination first, then its text, and is finished by endDoc()
 * or dropped by killDoc().
 */
#include "platform/windows/dialogs.h"
#include "platform/windows/documentfolder.h"
#include "platform/windows/pageprinter.h"

#include "platform/faults.h"
#include "printsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace qor;

namespace {

// A tool that cannot start, runs past 30 seconds or exits with an error gives a text "<... failed:
// ...>" instead of its output. The callers' searches then find nothing in it, and a QVERIFY2 that
// prints the text shows what the tool complained of.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages count from 1. The same number for -f and -l limits the output to that one page, -layout
// keeps columns side by side, and the last "-" sends the text to standard output, where run()
// reads it.
QString pageText(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    return run(QStringLiteral("pdftotext"), {"-layout", "-f", n, "-l", n, pdf, "-"});
}

// "595.276 x 841.89" of page `page` (points).
QSizeF pageSize(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    const QString info = run(QStringLiteral("pdfinfo"), {"-f", n, "-l", n, pdf});
    // The number is padded with a varying count of blanks in "Page    1 size: 595.276 x 841.89
    // pts", hence the \s+. Without a match the size is QSizeF(), which is -1 by -1 and so matches
    // no paper.
    const auto m = QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+([\\d.]+) x ([\\d.]+)").arg(page)).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Where each word stands on a page, in points from the top left corner.
QMap<QString, QRectF> wordBoxes(const QString &pdf, int page)
{
    const QString n = QString::number(page);
    const QString html = run(QStringLiteral("pdftotext"), {"-bbox", "-f", n, "-l", n, pdf, "-"});
    QMap<QString, QRectF> boxes;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The word itself is the key, so a word that occurs twice on a page keeps only its last
        // box. Tests that measure a word must print it once per page.
        boxes.insert(m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                           QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return boxes;
}

// Gives -1 when pdfinfo fails or the file is not there, which equals no page count a test expects.
int pageCount(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Writes the four bars of a character as letters, so that a table row can be compared as text:
// "DADA" is a bar down, one up, one down, one up. A character kixBars() refuses gives an empty
// string.
QString kixPattern(QChar c)
{
    KixBar bars[4];
    if (!kixBars(c, bars))
        return {};
    QString s;
    for (const KixBar &b : bars)
        s += b.up ? (b.down ? 'F' : 'A') : (b.down ? 'D' : 'T');
    return s;
}

} // namespace

class TestPagePrinter : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Set by init() to the same path each time; tests that name their documents themselves write
    // elsewhere.
    QString pdf;

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one. The
    // document left open by a test that stopped halfway is dropped first: with a page still being
    // filled, the orientation set below would count only for the page after it.
    void init()
    {
        pdf = dir.filePath(QStringLiteral("lijst.pdf"));
        // The directory is shared by all tests, and several check that no file was written, so the
        // one of the previous test has to go.
        QFile::remove(pdf);
        printer().killDoc();
        printer().setOutputPdf(pdf);
        printer().setFontName(QStringLiteral("DejaVu Sans"));
        printer().setFontSize(10);
        printer().setFontBold(false);
        printer().setFontItalic(false);
        printer().setOrientation(PagePrinter::Portrait);
        printer().setPaperSize(PagePrinter::kPaperA4);
    }

    // Covers one document from start to end: two fonts on an upright page, then a turned page in
    // italics with a box on it.
    void twoPagesWithLandscapeAndFonts()
    {
        PagePrinter &p = printer();
        QVERIFY(!p.pageHasOutput());
        p.setCurrentX(1000);
        p.setCurrentY(1000);
        p.print(QStringLiteral("Eerste pagina staand"));
        QVERIFY(p.pageHasOutput());
        p.setFontBold(true);
        p.setFontSize(14);
        // print() ended the line and put the horizontal position back to 0, so it is set again;
        // the vertical position has already moved on to the next line.
        p.setCurrentX(1000);
        p.print(QStringLiteral("Vetgedrukte kop"));
        // Turning the paper while a page is being filled is for the next page.
        p.setOrientation(PagePrinter::Landscape);
        // Here the landscape setting takes effect. The new page counts as empty until something is
        // printed on it, and starts at height 0.
        p.newPage();
        QVERIFY(!p.pageHasOutput());
        QCOMPARE(p.page(), 2);
        QCOMPARE(p.currentY(), 0.0);
        p.setFontBold(false);
        p.setFontItalic(true);
        // This falls on the paper only if pageWidth() already gives the turned width: 16838 - 4000
        // = 12838 twips, beyond the 11906 of an upright page.
        p.setCurrentX(p.pageWidth() - 4000);
        p.setCurrentY(400);
        p.print(QStringLiteral("Tweede pagina liggend"));
        p.box(400, 400, 2000, 1000);
        QVERIFY(p.endDoc());
        QVERIFY(!p.documentOpen());
        QCOMPARE(p.page(), 1);

        QCOMPARE(pageCount(pdf), 2);
        // No partial file may stay behind next to the finished document.
        QVERIFY(!QFile::exists(pdf + QStringLiteral(".part")));
        const QString first = pageText(pdf, 1), second = pageText(pdf, 2);
        QVERIFY2(first.contains(QStringLiteral("Eerste pagina staand")), qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("Vetgedrukte kop")), qPrintable(first));
        QVERIFY2(!first.contains(QStringLiteral("Tweede")), qPrintable(first));
        QVERIFY2(second.contains(QStringLiteral("Tweede pagina liggend")), qPrintable(second));
        const QSizeF a4(595.276, 841.89);
        QVERIFY(qAbs(pageSize(pdf, 1).width() - a4.width()) < 1);
        QVERIFY(qAbs(pageSize(pdf, 1).height() - a4.height()) < 1);
        // The second page has the sides of A4 exchanged, the first has not: the orientation
        // belongs to the page, not to the whole file.
        QVERIFY(qAbs(pageSize(pdf, 2).width() - a4.height()) < 1);
        QVERIFY(qAbs(pageSize(pdf, 2).height() - a4.width()) < 1);
        const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
        // The bold face comes from the first page and the oblique one, the italic of DejaVu Sans,
        // from the second. Both must be in the one file.
        QVERIFY2(fonts.contains(QStringLiteral("DejaVuSans-Bold")), qPrintable(fonts));
        QVERIFY2(fonts.contains(QStringLiteral("Oblique")), qPrintable(fonts));
    }

    // The expected names are those of the font inside the PDF, so these rows need the DejaVu fonts
    // to be installed.
    void windowsFontsPrintInAnInstalledFontOfTheirKind_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("pdfFont");
        QTest::addColumn<bool>("monospaced");
        QTest::newRow("Letter Gothic") << "Letter Gothic" << "DejaVuSansMono" << true;
        QTest::newRow("Courier New") << "Courier New" << "DejaVuSansMono" << true;
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "DejaVuSans" << false;
    }
    void windowsFontsPrintInAnInstalledFontOfTheirKind()
    {
        // Lists are laid out in columns of a monospaced font; a missing font
        // must not fall back to a proportional one.
        QFETCH(QString, family);
        QFETCH(QString, pdfFont);
        QFETCH(bool, monospaced);
        PagePrinter &p = printer();
        p.setFontName(family);
        QCOMPARE(p.fontName(), family);   // the name as chosen stays
        // Eight narrow letters are as wide as eight broad ones only in a monospaced font.
        // Comparing with the flag checks both ways: the proportional row must give different
        // widths.
        QCOMPARE(p.textWidth(QStringLiteral("iiiiiiii")) == p.textWidth(QStringLiteral("MMMMMMMM")), monospaced);
        p.print(QStringLiteral("Kolom 12345678"));
        QVERIFY(p.endDoc());
        const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
        QStringList names;
        // pdffonts prints two heading lines first, which mid(2) skips. The name is the first
        // column, and an embedded subset carries a prefix before a "+", as in
        // "ABCDEF+DejaVuSansMono", of which only the last part is kept.
        for (const QString &line : fonts.split(QLatin1Char('\n')).mid(2))
            if (!line.isEmpty())
                names << line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('+'), -1);
        // The whole list is compared, so a second font slipping into the document fails the test
        // too.
        QCOMPARE(names, QStringList{pdfFont});
    }

    void everyDocumentItsOwnPdfWithNoDialog()
    {
        // Nothing chosen: no dialog asks where (the scripted service stops
        // the test on any); each document is its own file under its own name
        // in the program's "output", or in the folder the window names.
        printer().forgetOutput();   // not the file init() chose
        auto d = std::make_shared<ScriptedDialogs>();
        setDialogService(d);
        const QString programma = dir.filePath(QStringLiteral("programma"));
        setDocumentFolder(programma + QStringLiteral("/output"));
        const QStringList namen{"2563-ledenlijst.pdf", "2563-contributielijst.pdf", "2563-email-adressen.pdf",
                                "Verenigingen 2025/26"};
        PagePrinter &p = printer();
        for (const QString &naam : namen) {
            QVERIFY(afdrukbestemming(nullptr, naam));
            p.print(QStringLiteral("Inhoud van ") + naam);
            QVERIFY(afdrukresultaat(p.endDoc(), naam));
        }
        // The third argument names a folder of its own instead of the document folder. The result
        // is not passed to afdrukresultaat(), so this document adds no line to the outcomes
        // compared below.
        QVERIFY(afdrukbestemming(nullptr, QStringLiteral("DV01-22010001"), programma + QStringLiteral("/Inkorven")));
        p.print(QStringLiteral("Inkorfstaat"));
        QVERIFY(p.endDoc());
        // Put back before the checks on the files, because a failing check leaves the function at
        // once. The scripted service stays readable through d.
        setDocumentFolder(QString());
        setDialogService(nullptr);
        for (const QString &naam : namen) {
            const QString bestand = programma + QStringLiteral("/output/") + pdfBestandsnaam(naam);
            QVERIFY2(pageText(bestand, 1).contains(QStringLiteral("Inhoud van ") + naam), qPrintable(bestand));
        }
        // The slash in "2025/26" has become an underscore instead of making a subfolder
        // "Verenigingen 2025".
        QVERIFY(QFile::exists(programma + QStringLiteral("/output/Verenigingen 2025_26.pdf")));
        QVERIFY(pageText(programma + QStringLiteral("/Inkorven/DV01-22010001.pdf"), 1).contains("Inkorfstaat"));
        // Nothing asked; each print said the one line of the file it wrote.
        QStringList regels;
        for (const QString &naam : namen)
            regels << QStringLiteral("Geschreven: ")
                    + QDir::toNativeSeparators(programma + QStringLiteral("/output/") + pdfBestandsnaam(naam));
        QCOMPARE(d->uitkomsten(), regels);
        QVERIFY(d->messages().isEmpty());
    }

    // An empty expected name means that the name is refused. In the "separators" row the slash,
    // the backslash (doubled only for C++) and the colon each become one underscore.
    void documentNamesAsFileNames_data()
    {
        QTest::addColumn<QString>("naam");
        QTest::addColumn<QString>("bestand");
        QTest::newRow("pdf kept once") << "A25-Quievrain-uitslag.pdf" << "A25-Quievrain-uitslag.pdf";
        QTest::newRow("pdf added") << "Ledenlijst" << "Ledenlijst.pdf";
        QTest::newRow("separators") << "V01/A01\\x:y" << "V01_A01_x_y.pdf";
        QTest::newRow("out of the folder") << "../../etc/passwd" << "";
        QTest::newRow("dots only") << ".." << "";
        QTest::newRow("empty") << "  " << "";
    }

    void documentNamesAsFileNames()
    {
        QFETCH(QString, naam);
        QFETCH(QString, bestand);
        QCOMPARE(pdfBestandsnaam(naam), bestand);
    }

    // Each row prints two documents with the printer "Kantoor" chosen, and tells how many reach
    // paper, whether the PDFs stand, and which boxes appear.
    void chosenPrinterBesideThePdf_data()
    {
        QTest::addColumn<QStringList>("printers");    // installed
        QTest::addColumn<bool>("weigeren");
        QTest::addColumn<bool>("schijfVol");
        QTest::addColumn<bool>("gelukt");               // endDoc: the PDF stands
        QTest::addColumn<int>("jobs");                  // jobs on paper of the two documents
        QTest::addColumn<QStringList>("meldingen");     // fragments of the boxes, in order
        QTest::newRow("printer there") << QStringList{"Kantoor"} << false << false << true << 2 << QStringList{};
        // Gone: said once for the run, both PDFs written.
        QTest::newRow("printer gone") << QStringList{"Zolder"} << false << false << true << 0
                                      << QStringList{"\"Kantoor\" is niet (meer) beschikbaar"};
        // A refusal is told for each document, so the text is expected twice, unlike the missing
        // printer above, which is told once.
        QTest::newRow("printer refuses") << QStringList{"Kantoor"} << true << false << true << 0
                                         << QStringList{"niet aangenomen", "niet aangenomen"};
        // Nothing written: the paper goes out all the same, and the box says both.
        QTest::newRow("disk full") << QStringList{"Kantoor"} << false << true << false << 2
                                   << QStringList{"wel afgedrukt", "wel afgedrukt"};
    }

    void chosenPrinterBesideThePdf()
    {
        QFETCH(QStringList, printers);
        QFETCH(bool, weigeren);
        QFETCH(bool, schijfVol);
        QFETCH(bool, gelukt);
        QFETCH(int, jobs);
        QFETCH(QStringList, meldingen);
        printer().forgetOutput();   // not the file init() chose
        // Stands in for the installed printers during this row; the jobs it receives are PDF
        // files, which the test reads back below.
        qortest::TestPrintersGuard stelsel(printers, dir.path());
        stelsel.printers->weigeren = weigeren;
        auto d = std::make_shared<ScriptedDialogs>();
        // One answer for each box the row expects.
        for (int i = 0; i < meldingen.size(); ++i)
            d->messageAnswers << MsgResult::Ok;
        setDialogService(d);
        PagePrinter &p = printer();
        // Choosing succeeds even in the row where "Kantoor" is not installed; its absence comes
        // out only when a document is printed.
        QVERIFY(p.kiesPrinter(QStringLiteral("Kantoor")));
        // An optional, so that the failing writes can begin inside the condition and be ended by
        // reset() before the third document.
        std::optional<faults::FailingWrites> vol;
        if (schijfVol)
            vol.emplace(faults::Writer::Printer, 0);
        for (const QString &naam : {QStringLiteral("Eerste"), QStringLiteral("Tweede")}) {
            // Earlier rows wrote the same names in the same directory. Without this the "disk
            // full" row would find their files and take them for its own.
            QFile::remove(dir.filePath(naam + QStringLiteral(".pdf")));
            QVERIFY(afdrukbestemming(nullptr, naam, dir.path()));
            p.print(naam + QStringLiteral(" lijst"));
            // afdrukresultaat() returns what endDoc() reported, after showing the box that goes
            // with it. A refusing printer still counts as success here, since the PDF was written.
            QCOMPARE(afdrukresultaat(p.endDoc(), naam), gelukt);
            QCOMPARE(QFile::exists(dir.filePath(naam + QStringLiteral(".pdf"))), gelukt);
        }
        vol.reset();
        // Two documents give two jobs where the printer accepts them, also when the PDF failed,
        // and none where it is gone or refuses.
        QCOMPARE(stelsel.printers->jobs.size(), jobs);
        for (const QString &job : std::as_const(stelsel.printers->jobs))
            QVERIFY(pageText(job, 1).contains(QStringLiteral(" lijst")));
        const QStringList gezien = d->messages();
        QCOMPARE(gezien.size(), meldingen.size());
        for (int i = 0; i < meldingen.size(); ++i)
            QVERIFY2(gezien[i].contains(meldingen[i]), qPrintable(gezien[i]));
        if (schijfVol)
            QVERIFY(gezien[0].contains(QDir::toNativeSeparators(dir.filePath("Eerste.pdf"))));
        // The next job after a failure goes out as any other.
        stelsel.printers->weigeren = false;
        // The printer is there again and accepts. Whatever went wrong before, the choice of
        // "Kantoor" still holds: one job more, and no further box.
        stelsel.printers->namen = {QStringLiteral("Kantoor")};
        QVERIFY(afdrukbestemming(nullptr, QStringLiteral("Derde"), dir.path()));
        p.print(QStringLiteral("Derde lijst"));
        QVERIFY(afdrukresultaat(p.endDoc(), QStringLiteral("Derde")));
        QCOMPARE(stelsel.printers->jobs.size(), jobs + 1);
        QCOMPARE(d->messages().size(), meldingen.size());
        p.forgetOutput();
        setDialogService(nullptr);
    }

    void textLandsWherePlaced()
    {
        // Positions in twips are 1/20 point on the paper: the top left corner
        // of the text cell stands at the current position.
        PagePrinter &p = printer();
        p.setCurrentX(400);
        p.setCurrentY(400);
        // With false the line is not ended: the position moves right by the width of the text, and
        // "RECHTS" lands on the same line.
        p.print(QStringLiteral("LINKS"), false);
        QCOMPARE(p.currentX(), 400 + p.textWidth(QStringLiteral("LINKS")));
        p.setCurrentX(8000);
        p.print(QStringLiteral("RECHTS"));
        const double lineHeight = p.textHeight();
        p.print(QStringLiteral("ONDER"));
        QVERIFY(p.endDoc());
        const auto boxes = wordBoxes(pdf, 1);
        QVERIFY2(boxes.contains("LINKS") && boxes.contains("RECHTS") && boxes.contains("ONDER"),
                 qPrintable(QStringList(boxes.keys()).join(',')));
        // "ONDER" starts at the paper's edge: the page moves in to the margin
        // a printer prints from, every line alike.
        const double rand = PagePrinter::kRand / 20;
        // 400 twips are 20 points and 8000 twips are 400 points; the margin comes on top of both.
        QVERIFY(qAbs(boxes["LINKS"].left() - 20 - rand) < 2);
        QVERIFY(qAbs(boxes["RECHTS"].left() - 400 - rand) < 2);
        QVERIFY(qAbs(boxes["ONDER"].left() - rand) < 2);
        // Downwards the check is against 400 / 20 = 20 points, with no margin added and some room
        // for the space above the letters.
        QVERIFY(boxes["LINKS"].top() >= 20 - 1 && boxes["LINKS"].top() < 25);
        QVERIFY(qAbs(boxes["ONDER"].top() - boxes["LINKS"].top() - lineHeight / 20) < 1);
        QVERIFY(qAbs(boxes["LINKS"].width() - p.textWidth(QStringLiteral("LINKS")) / 20) < 1);
    }

    void positionAfterPrint()
    {
        PagePrinter &p = printer();
        const double h = p.textHeight();
        QVERIFY(h > 150 && h < 400);  // a 10 point line, about 240 twips
        p.setCurrentX(500);
        p.setCurrentY(1000);
        p.print(QStringLiteral("regel"));
        QCOMPARE(p.currentX(), 0.0);
        // A plain print() ends the line: back to 0 across, one line height down.
        QCOMPARE(p.currentY(), 1000 + h);
        // The carriage return and line feed count as one break. This text takes two lines, which
        // with the one before makes three.
        p.print(QStringLiteral("a\r\nb"));
        QCOMPARE(p.currentY(), 1000 + 3 * h);
        QCOMPARE(p.textHeight(QStringLiteral("a\nb")), 2 * h);
        // Dropping the document writes no file and puts the position back at the top.
        p.killDoc();
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(p.currentY(), 0.0);
    }

    void measuresFollowFont()
    {
        PagePrinter &p = printer();
        const double w = p.textWidth(QStringLiteral("WWWW"));
        QVERIFY(w > 0);
        // The two twips, and the five percent below, leave room for rounding in the font's
        // measures.
        QVERIFY(qAbs(p.textWidth(QStringLiteral("WWWWWWWW")) - 2 * w) < 2);
        p.setFontSize(20);
        QVERIFY(qAbs(p.textWidth(QStringLiteral("WWWW")) - 2 * w) < 0.05 * w);
        const double plain = p.textWidth(QStringLiteral("WWWW"));
        p.setFontBold(true);
        QVERIFY(p.textWidth(QStringLiteral("WWWW")) > plain);
    }

    void paperAndOrientation()
    {
        PagePrinter &p = printer();
        QCOMPARE(p.paperSize(), 9);
        // A4 is 210 by 297 mm; at 1440 twips to the inch of 25.4 mm that is 11905.5 by 16837.8,
        // rounded to whole twips.
        QCOMPARE(p.pageWidth(), 11906.0);
        QCOMPARE(p.pageHeight(), 16838.0);
        p.setOrientation(PagePrinter::Landscape);
        QCOMPARE(p.orientation(), int(PagePrinter::Landscape));
        QCOMPARE(p.pageWidth(), 16838.0);
        QCOMPARE(p.pageHeight(), 11906.0);
        p.setPaperSize(8);  // A3
        QCOMPARE(p.paperSize(), 8);
        // The landscape setting survives the change of paper: the short side of A3, 297 mm, is the
        // height, and the long side, 420 mm or 23811 twips, the width.
        QCOMPARE(p.pageHeight(), 16838.0);
        QCOMPARE(p.pageWidth(), 23811.0);
        p.setPaperSize(0);  // no paper kind: keeps the paper
        p.setPaperSize(PagePrinter::kPaperUser);
        QCOMPARE(p.paperSize(), 8);
        p.setOrientation(0);  // not an orientation
        QCOMPARE(p.orientation(), int(PagePrinter::Landscape));
    }

    void runningOffThePageStartsANewOne()
    {
        PagePrinter &p = printer();
        // Half a line is left on the page, so the text does not fit and goes whole to the top of
        // page 2. The position then stands one line down there.
        p.setCurrentY(p.pageHeight() - p.textHeight() / 2);
        p.print(QStringLiteral("naar de volgende bladzijde"));
        QCOMPARE(p.page(), 2);
        QCOMPARE(p.currentY(), p.textHeight());
        QVERIFY(p.endDoc());
        QCOMPARE(pageCount(pdf), 2);
        QVERIFY(pageText(pdf, 2).contains(QStringLiteral("naar de volgende bladzijde")));
    }

    void emptyAndCancelledDocuments()
    {
        PagePrinter &p = printer();
        // Ending a document without output is a success, not a failure, although no file appears.
        QVERIFY(p.endDoc());  // nothing printed: nothing written
        QVERIFY(!QFile::exists(pdf));
        // A cancelled document leaves an earlier file of the same name alone.
        p.setOutputPdf(pdf);
        p.print(QStringLiteral("eerste"));
        QVERIFY(p.endDoc());
        // A destination serves one document only, so it is set again for the second.
        p.setOutputPdf(pdf);
        p.print(QStringLiteral("tweede"));
        p.newPage();
        // Dropped while its second page is open: neither the new text nor a second page may show
        // up in the file that stood there.
        p.killDoc();
        QVERIFY(!p.documentOpen());
        QVERIFY(pageText(pdf, 1).contains(QStringLiteral("eerste")));
        QCOMPARE(pageCount(pdf), 1);
    }

    void aNameServesOneDocumentAndNoneIsRefused()
    {
        // A list printed without being named again must not replace the
        // list before it, nor go to a shared file: it is refused and said.
        printer().forgetOutput();   // not the file init() chose
        const QString programma = dir.filePath(QStringLiteral("naamloos"));
        setDocumentFolder(programma);
        auto d = std::make_shared<ScriptedDialogs>();
        // Exactly one box is expected, the one about the document without a name.
        d->messageAnswers << MsgResult::Ok;
        setDialogService(d);
        PagePrinter &p = printer();
        QVERIFY(afdrukbestemming(nullptr, QStringLiteral("V01-kontrolelijst")));
        p.print(QStringLiteral("alle deelnemers"));
        QVERIFY(afdrukresultaat(p.endDoc(), QStringLiteral("V01-kontrolelijst")));
        // endDoc() has used up both the name and the file, which is what leaves the next print
        // without a destination.
        QVERIFY(p.documentName().isEmpty());
        QVERIFY(p.pdfFile().isEmpty());
        p.print(QStringLiteral("een lid"));
        QVERIFY(!afdrukresultaat(p.endDoc(), p.documentName()));
        QVERIFY(p.laatsteAfdruk().naamloos);
        setDocumentFolder(QString());
        setDialogService(nullptr);
        // The refused document left nothing behind, not even under a name of the printer's own
        // making.
        QCOMPARE(QDir(programma).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"V01-kontrolelijst.pdf"});
        QVERIFY(pageText(programma + QStringLiteral("/V01-kontrolelijst.pdf"), 1).contains("alle deelnemers"));
        QCOMPARE(d->messages().size(), 1);
        QVERIFY(d->messages()[0].contains(QStringLiteral("geen naam")));
    }

    // At 8 points a monospaced character is about 4.8 points wide, so 130 of them need some 624
    // points where upright A4 has 595, and 197 need some 946 where landscape has 842. The 60
    // characters fit, but start at the very edge.
    void everyLineInsideThePrintableArea_data()
    {
        QTest::addColumn<int>("orientatie");
        QTest::addColumn<double>("links");
        QTest::addColumn<int>("tekens");
        QTest::addRow("staand, tegen de rand") << int(PagePrinter::Portrait) << 0.0 << 60;
        QTest::addRow("staand, regel breder dan het papier") << int(PagePrinter::Portrait) << 400.0 << 130;
        QTest::addRow("liggend, 197 tekens") << int(PagePrinter::Landscape) << 100.0 << 197;
    }

    void everyLineInsideThePrintableArea()
    {
        // A list whose lines are wider than the paper (or start at its edge)
        // prints every column inside the margins of every page, the last
        // characters included, at one size on all its pages.
        QFETCH(int, orientatie);
        QFETCH(double, links);
        QFETCH(int, tekens);
        PagePrinter &p = printer();
        p.setFontName(QStringLiteral("Courier New"));
        p.setFontSize(8);
        p.setOrientation(orientatie);
        for (int pagina = 0; pagina < 2; ++pagina) {
            if (pagina > 0)
                p.newPage();
            for (int regel = 0; regel < 3; ++regel) {
                QString tekst;
                for (int kolom = 0; tekst.size() < tekens - 8; ++kolom)
                    tekst += QStringLiteral("K%1-%2 ").arg(kolom, 2, 10, QLatin1Char('0')).arg(regel);
                // The marker stands at the end of the line, so that a cut-off line loses it. For
                // 60, the columns are cut at 52 characters and " SALDO0" adds 7, which makes 59.
                // Column and line number keep the full words apart for wordBoxes().
                tekst = tekst.left(tekens - 8) + QStringLiteral(" SALDO") + QString::number(regel);
                p.setCurrentX(links);
                p.setCurrentY(400 + regel * 200);
                p.print(tekst);
            }
        }
        QVERIFY(p.endDoc());
        for (int pagina = 1; pagina <= 2; ++pagina) {
            const QSizeF vel = pageSize(pdf, pagina);
            const auto boxes = wordBoxes(pdf, pagina);
            QVERIFY2(boxes.contains("SALDO0") && boxes.contains("SALDO2"), qPrintable(QStringList(boxes.keys()).join(',')));
            const double rand = PagePrinter::kRand / 20;
            for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
                // Half a point of room on both sides for rounding in the boxes.
                QVERIFY2(it->left() >= rand - 0.5 && it->right() <= vel.width() - rand + 0.5,
                         qPrintable(QStringLiteral("%1 %2-%3 op %4").arg(it.key()).arg(it->left()).arg(it->right())
                                        .arg(vel.width())));
            }
            // The same left side on both pages shows that they were brought inside the margins by
            // the same measure, not page by page.
            if (pagina == 2)
                QCOMPARE(boxes["SALDO0"].left(), wordBoxes(pdf, 1)["SALDO0"].left());
        }
    }

    void unwritableFileReportsFailure()
    {
        PagePrinter &p = printer();
        const QString blocker = dir.filePath(QStringLiteral("bestand"));
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The path runs through an ordinary file as if it were a folder, which cannot be created
        // whatever the rights of the user running the test.
        p.setOutputPdf(blocker + QStringLiteral("/onder/lijst.pdf"));
        p.print(QStringLiteral("tekst"));
        QVERIFY(!p.endDoc());
        // A failed document is closed all the same, so the next print starts a new one.
        QVERIFY(!p.documentOpen());
    }

    // Lower case gives the bars of the capital; a character without a code gives no bars, hence
    // the empty patterns.
    void kixTable_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("bars");  // A ascender, D descender, F full, T tracker
        QTest::newRow("0") << "0" << "TTFF";
        QTest::newRow("1") << "1" << "TDAF";
        QTest::newRow("3") << "3" << "DTAF";
        QTest::newRow("5") << "5" << "DDAA";
        QTest::newRow("A") << "A" << "DADA";
        QTest::newRow("lower a as A") << "a" << "DADA";
        QTest::newRow("H") << "H" << "DFAT";
        QTest::newRow("Z") << "Z" << "FFTT";
        QTest::newRow("blank") << " " << "";
        QTest::newRow("dash") << "-" << "";
    }
    void kixTable()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, bars);
        QCOMPARE(kixPattern(symbol.at(0)), bars);
    }

    void kixThroughItsFont()
    {
        PagePrinter &p = printer();
        QVERIFY(p.fonts().contains(PagePrinter::kKixFont));
        p.setFontName(PagePrinter::kKixFont);
        const double width = p.textWidth(QStringLiteral("1234AB12XA"));
        // Each character takes the same width, so the first 6 of these 10 take six tenths of it.
        QCOMPARE(p.textWidth(QStringLiteral("1234AB")), width * 6 / 10);
        p.setCurrentX(1000);
        p.setCurrentY(1000);
        p.print(QStringLiteral("1234AB12XA"), false);
        QCOMPARE(p.currentX(), 1000 + width);
        QVERIFY(p.pageHasOutput());
        p.setFontSize(20);
        // From 10 to 20 points the bars grow in proportion, exactly twice as wide.
        QCOMPARE(p.textWidth(QStringLiteral("1234AB12XA")), 2 * width);
        QVERIFY(p.endDoc());
        // Bars, not letters.
        QVERIFY(!pageText(pdf, 1).contains(QStringLiteral("1234")));
        QCOMPARE(pageCount(pdf), 1);
    }
};

QTEST_MAIN(TestPagePrinter)
#include "tst_gui_pageprinter.moc"
