#include "core/pagesetup.h"
#include "core/windows/printerinstellen.h"
#include "core/settings.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"

#include "coresupport.h"

#include <QProcess>
#include <QTest>

using namespace qor;

class TestPrinterinstellen : public QObject {
    Q_OBJECT

    qortest::ProgramFolder folder;
    QString pdf;

private slots:
    void init()
    {
        qortest::freshProgram(folder);
        pdf = folder.file(QStringLiteral("pagina.pdf"));
        printer().killDoc();
        printer().setOutputPdf(pdf);
        printer().setPaperSize(PagePrinter::kPaperA4);
        printer().setOrientation(PagePrinter::Portrait);
        printer().setFontBold(false);
    }

    // The arithmetic on measured values. Page heights are chosen as
    // 800 + r x text height, so r is exact and the halves really are halves.
    void berekenpagina_data()
    {
        QTest::addColumn<int>("orientatie");
        QTest::addColumn<double>("breedte");
        QTest::addColumn<double>("hoogte");
        QTest::addColumn<double>("tekstbreedte");
        QTest::addColumn<double>("teksthoogte");
        QTest::addColumn<int>("blok");
        QTest::addColumn<int>("kop");
        QTest::addColumn<int>("uitOrientatie");
        QTest::addColumn<double>("linkermarge");
        QTest::addColumn<double>("bovenmarge");
        QTest::addColumn<double>("regelhoogte");
        QTest::addColumn<double>("regels");

        // r - kopregels = 45 rounds to 40 (4.5 to even), 55 to 60.
        QTest::newRow("45 lines to 40") << 1 << 11906.0 << 10800.0 << 8000.0 << 200.0 << 1 << 5 << 1
                                        << 1953.0 << 400.0 << 10000.0 / 46 << 40.0;
        QTest::newRow("55 lines to 60") << 1 << 11906.0 << 12800.0 << 8000.0 << 200.0 << 1 << 5 << 1
                                        << 1953.0 << 400.0 << 12000.0 / 66 << 60.0;
        // Blocks of 10 with 5 heading lines and r = 60: 5 blocks of 10.
        QTest::newRow("blocks of 10") << 1 << 11906.0 << 12800.0 << 8000.0 << 200.0 << 10 << 5 << 1
                                      << 1953.0 << 400.0 << 12000.0 / 61 << 50.0;
        // Blocks of 5, 3 heading lines, r = 70: 11 blocks, 55 lines.
        QTest::newRow("blocks of 5") << 1 << 11906.0 << 14800.0 << 8000.0 << 200.0 << 5 << 3 << 1
                                     << 1953.0 << 400.0 << 14000.0 / 70 << 55.0;
        // Blocks of 20, r = 54: 3 blocks would be 60 lines, more than the 50 of
        // the tens rounding.
        QTest::newRow("blocks capped by tens") << 1 << 11906.0 << 11600.0 << 8000.0 << 200.0 << 20 << 0 << 1
                                               << 1953.0 << 400.0 << 10800.0 / 54 << 50.0;
        // A very small font: 200 lines stay 200, and a line height of at most
        // 150 becomes 175.
        QTest::newRow("200 lines") << 1 << 11906.0 << 41800.0 << 8000.0 << 200.0 << 0 << 5 << 1 << 1953.0
                                   << 400.0 << 41000.0 / 206 << 200.0;
        QTest::newRow("thin lines to 175") << 1 << 11906.0 << 11050.0 << 8000.0 << 50.0 << 0 << 5 << 1
                                           << 1953.0 << 400.0 << 175.0 << 200.0;
        // Few lines: at least 30 (the line height stays as computed).
        QTest::newRow("20 lines to 30") << 1 << 11906.0 << 5800.0 << 8000.0 << 200.0 << 1 << 5 << 1 << 1953.0
                                        << 400.0 << 5000.0 / 26 << 30.0;
        // A line wider than the portrait page turns the paper: the margin is
        // taken on the landscape width and r on the landscape height.
        QTest::newRow("landscape") << 1 << 11906.0 << 16838.0 << 13000.0 << 200.0 << 1 << 5 << 2 << 1919.0
                                   << 400.0 << (11906.0 - 800) / 56 << 50.0;
        // Exactly as wide as the page: portrait, the margin 0 becomes 100.
        QTest::newRow("exactly page wide") << 1 << 11906.0 << 16838.0 << 11906.0 << 200.0 << 1 << 5 << 1
                                           << 100.0 << 400.0 << (16838.0 - 800) / 86 << 80.0;
        QTest::newRow("margin at most 2000") << 1 << 11906.0 << 16838.0 << 4000.0 << 200.0 << 1 << 5 << 1
                                             << 2000.0 << 400.0 << (16838.0 - 800) / 86 << 80.0;
        // A printer that cannot tell its orientation: no turn, margins 400.
        QTest::newRow("orientation unknown") << 0 << 11906.0 << 16838.0 << 13000.0 << 200.0 << 1 << 5 << 0
                                             << 400.0 << 400.0 << (16838.0 - 800) / 86 << 80.0;
        // Nothing measured: no division by zero; r counts as 0.
        QTest::newRow("nothing measured") << 1 << 11906.0 << 16838.0 << 0.0 << 0.0 << 1 << 5 << 1 << 2000.0
                                          << 400.0 << 16038.0 / 6 << 30.0;
    }
    void berekenpagina()
    {
        QFETCH(int, orientatie);
        QFETCH(double, breedte);
        QFETCH(double, hoogte);
        QFETCH(double, tekstbreedte);
        QFETCH(double, teksthoogte);
        QFETCH(int, blok);
        QFETCH(int, kop);
        const Paginamaten maten = qor::berekenpagina({orientatie, breedte, hoogte, tekstbreedte, teksthoogte},
                                                      qint16(blok), qint16(kop));
        QTEST(maten.orientatie, "uitOrientatie");
        QTEST(maten.linkermarge, "linkermarge");
        QTEST(maten.bovenmarge, "bovenmarge");
        QTEST(maten.regelhoogte, "regelhoogte");
        QTEST(maten.regelsperpagina, "regels");
        QCOMPARE(maten.tekstbreedte, tekstbreedte);
    }

    void emptySampleLineOnThePrinter()
    {
        PagePrinter &p = printer();
        QString testregel;
        double lm = 0, bm = 0, tb = 0, rh = 0, rpp = 0;
        printerinstellen(QStringLiteral("DejaVu Sans"), 10, 9, lm, bm, tb, rh, rpp, 10, 4, testregel);
        QCOMPARE(testregel, QString(73, QLatin1Char('*')));
        QCOMPARE(p.fontName(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(p.fontSize(), 10.0);
        QCOMPARE(p.orientation(), int(PagePrinter::Portrait));
        QCOMPARE(tb, p.textWidth(testregel));
        const Paginamaten verwacht =
            qor::berekenpagina({1, 11906, 16838, p.textWidth(testregel), p.textHeight(testregel)}, 10, 4);
        QCOMPARE(lm, verwacht.linkermarge);
        QCOMPARE(bm, 400.0);
        QCOMPARE(rh, verwacht.regelhoogte);
        QCOMPARE(rpp, verwacht.regelsperpagina);
        QVERIFY(!p.documentOpen());  // nothing printed: no page started
    }

    void wideLineTurnsThePaperOnANewPage()
    {
        PagePrinter &p = printer();
        globals().Bold = true;
        p.setCurrentY(400);
        p.print(QStringLiteral("eerste lijst"));
        QString testregel(136, QLatin1Char('*'));
        double lm = 0, bm = 0, tb = 0, rh = 0, rpp = 0;
        printerinstellen(QStringLiteral("DejaVu Sans"), 10, 9, lm, bm, tb, rh, rpp, 5, 3, testregel);
        QCOMPARE(testregel.size(), 136);
        QVERIFY(p.fontBold());
        QCOMPARE(p.page(), 2);
        QCOMPARE(p.currentY(), 0.0);
        QVERIFY(tb > 11906);
        QCOMPARE(p.orientation(), int(PagePrinter::Landscape));
        QCOMPARE(lm, std::clamp((16838 - tb) / 2, 100.0, 2000.0));
        p.setCurrentX(lm);
        p.setCurrentY(bm);
        p.print(QStringLiteral("tweede lijst"));
        QVERIFY(p.endDoc());

        // The first page stayed portrait, the second is landscape.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "2", pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595\\S* x 84"))), qPrintable(out));
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+84\\S* x 595"))), qPrintable(out));
    }

    void lineWiderThanTheTurnedPaperPrintsSmaller()
    {
        // 197 characters at size 8 do not fit even a landscape page: the set-up
        // chooses the size at which the sample line fits inside the margins.
        PagePrinter &p = printer();
        QString testregel(197, QLatin1Char('W'));
        double lm = 0, bm = 0, tb = 0, rh = 0, rpp = 0;
        printerinstellen(QStringLiteral("Courier New"), 8, 9, lm, bm, tb, rh, rpp, 10, 4, testregel);
        QCOMPARE(p.orientation(), int(PagePrinter::Landscape));
        QVERIFY2(p.fontSize() < 8 && p.fontSize() >= 5, qPrintable(QString::number(p.fontSize())));
        QCOMPARE(tb, p.textWidth(testregel));
        QVERIFY(tb <= p.pageWidth() - 2 * PagePrinter::kRand);
        QVERIFY(lm >= PagePrinter::kRand);
        QCOMPARE(rh, qor::berekenpagina({1, p.pageWidth(), p.pageHeight(), tb, p.textHeight(testregel)}, 10, 4)
                         .regelhoogte);
    }

    void paperKindZeroKeepsThePaper()
    {
        PagePrinter &p = printer();
        p.setPaperSize(8);  // A3
        QString testregel = QStringLiteral("kort");
        double lm = 0, bm = 0, tb = 0, rh = 0, rpp = 0;
        printerinstellen(QStringLiteral("DejaVu Sans"), 12, 0, lm, bm, tb, rh, rpp, 10, 4, testregel);
        QCOMPARE(p.paperSize(), 8);
        QCOMPARE(lm, 2000.0);
        QCOMPARE(p.fontSize(), 12.0);
    }
    // "Printer kiezen" holds across the program's restarts: the choice is in
    // the settings file, taken at start-up; a choice that cannot be kept is
    // said and holds for the session.
    void printerChoiceKeptInTheSettings()
    {
        auto d = std::make_shared<ScriptedDialogs>();
        setDialogService(d);
        printer().forgetOutput();
        printerkeuzeKoppelen();
        QCOMPARE(printer().gekozenPrinter(), QString());
        d->printAnswers << true;
        d->printerAnswer = QStringLiteral("Kantoor");
        QVERIFY(dialogs().printSetup(nullptr, QStringLiteral("Kies de gewenste printer!")));
        QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Printer")), QStringLiteral("Kantoor"));

        printer().forgetOutput();   // the program ends; the next one starts
        printerkeuzeKoppelen();
        QCOMPARE(printer().gekozenPrinter(), QStringLiteral("Kantoor"));

        d->printAnswers << true;
        d->printerAnswer = QString();
        d->messageAnswers << MsgResult::Ok;
        {
            faults::FailingWrites kapot(faults::Writer::File);
            QVERIFY(dialogs().printSetup(nullptr, QStringLiteral("Kies de gewenste printer!")));
        }
        QCOMPARE(printer().gekozenPrinter(), QString());
        QCOMPARE(d->messages().size(), 1);
        QVERIFY(d->messages().at(0).startsWith(QStringLiteral("De printerkeuze is niet opgeslagen.")));
        QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Printer")), QStringLiteral("Kantoor"));
        printer().forgetOutput();
        setDialogService(nullptr);
    }
};

QTEST_MAIN(TestPrinterinstellen)
#include "tst_gui_printerinstellen.moc"
