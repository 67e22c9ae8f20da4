// The neutralisation-time windows: first opening computes, later openings
// load; closing saves; printing goes through the print dialog.

#include "coresupport.h"

#include "core/globals.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/windows/neutralisatie.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace qor;

namespace {

// Runs a command-line tool and returns what it wrote to standard output, waiting at most 30
// seconds. A tool that fails to start gives an empty string, so the contains() checks in
// printsToPdf fail on it.
QString pdfTekst(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Finds the button by its objectName. QVERIFY returns from this helper only: a missing button
// marks the test as failed, but the calling test runs on.
void klik(QWidget *venster, const char *knop)
{
    auto *b = venster->findChild<QPushButton *>(QString::fromLatin1(knop));
    QVERIFY(b);
    b->click();
}

} // namespace

// Each test starts with its own program folder and scripted dialogs. The window asks for the year,
// or loads the saved table, in its constructor, so answers must be queued in inputAnswers before a
// window is made.
class TestGuiNeutralisatie : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstOpeningComputesAndClosingSaves_data();
    void firstOpeningComputesAndClosingSaves();
    void savedTableIsLoaded();
    void aComputedYearSurvivesAStop();
    void cancelledYearLeavesEmptyTable();
    void invalidYearKeepsTable();
    void printsToPdf();
    void failedPrintIsSaid();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service, so a test can queue answers and read back what was shown
    // while the windows use the same object.
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};

void TestGuiNeutralisatie::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
}

// Qt Test also runs this after a failed test. The scripted service is taken out here, so it does
// not stay installed between tests.
void TestGuiNeutralisatie::cleanup()
{
    setDialogService(nullptr);
    m_folder.reset();
}

// One row per kind of race. In both, closing time lies a fixed time after sunset on 21 June: NPO
// 22:04 plus 30 minutes is 22:34, ZLU 22:00 plus 60 minutes is 23:00.
void TestGuiNeutralisatie::firstOpeningComputesAndClosingSaves_data()
{
    QTest::addColumn<int>("soort");
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("bestand");
    QTest::addColumn<QString>("sluiten");
    QTest::addColumn<QString>("zonOnder");
    QTest::addColumn<int>("methode");
    // The values must follow the order and types of the columns above; the enum travels as an int
    // and is cast back in the test.
    QTest::newRow("NPO") << int(NeutralisatieSoort::NPO) << "Neutralisatie_npo"
                         << " [ Neutralisatietijden NPO-wedvluchten] " << "NPO-neutralisatietijden.grd"
                         << "22:34" << "22:04" << 6;
    QTest::newRow("ZLU") << int(NeutralisatieSoort::ZLU) << "Neutralisatie_int"
                         << " [ Neutralisatietijden ZLU-wedvluchten] " << "ZLU-neutralisatietijden.grd"
                         << "23:00" << "22:00" << 8;
}

void TestGuiNeutralisatie::firstOpeningComputesAndClosingSaves()
{
    QFETCH(int, soort);
    QFETCH(QString, naam);
    QFETCH(QString, titel);
    QFETCH(QString, bestand);
    QFETCH(QString, sluiten);
    QFETCH(QString, zonOnder);
    QFETCH(int, methode);

    m_dialogs->inputAnswers << "2024";
    {
        Neutralisatie venster{NeutralisatieSoort(soort)};
        venster.show();
        QCOMPARE(venster.objectName(), naam);
        QCOMPARE(venster.windowTitle(), titel);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.at(0).kind, QString("input"));
        QCOMPARE(m_dialogs->shown.at(0).title, QString("Neutralisatietijden berekenen"));
        QCOMPARE(m_dialogs->shown.at(0).text,
                 QString("Enter het jaar waarvan u de neutralisatietijden wilt berekenen."));

        Grid &g = venster.neutralisatietijden();
        QCOMPARE(g.rows(), 155);
        QCOMPARE(g.textMatrix(52, 0), QString("21-06-2024"));
        // The cell keeps the date with dashes and shows it with slashes; the printed table has the
        // slashes too.
        QCOMPARE(g.displayText(52, 0), QString("21/06/2024"));
        QCOMPARE(g.textMatrix(52, 2), sluiten);
        QCOMPARE(g.textMatrix(52, 4), zonOnder);
        QCOMPARE(g.textMatrix(0, 3), QString("Zon op"));
        QCOMPARE(globals().rekenmethode, methode);
        // Computing sets this to -1; a cancelled year or a loaded table leaves it at 0.
        QCOMPARE(globals().herstartnodig, -1);
        // The file is still absent here, so its presence after the block comes from closing the
        // window.
        QVERIFY(!QFile::exists(m_folder->file(bestand)));
        klik(&venster, "cmdKlaar");
        QVERIFY(!venster.isVisible());
    }
    QVERIFY(QFile::exists(m_folder->file(bestand)));
}

void TestGuiNeutralisatie::savedTableIsLoaded()
{
    m_dialogs->inputAnswers << "2024";
    {
        Neutralisatie venster{NeutralisatieSoort::NPO};
        venster.show();
        venster.close();
    }
    // Values that computing would overwrite: NPO sets the method to 6 and the restart flag to -1.
    // Finding 5 and 0 afterwards shows that the second opening only loaded.
    globals().rekenmethode = 5;
    globals().herstartnodig = 0;
    m_dialogs->shown.clear();

    Neutralisatie venster{NeutralisatieSoort::NPO};
    QVERIFY(m_dialogs->shown.isEmpty());
    const Grid &g = venster.neutralisatietijden();
    QCOMPARE(g.rows(), 155);
    QCOMPARE(g.textMatrix(1, 1), QString("05:39"));
    QCOMPARE(g.textMatrix(153, 2), QString("19:48"));
    QCOMPARE(g.colWidth(0), 1600);
    QCOMPARE(g.colWidth(4), 1500);
    QCOMPARE(globals().rekenmethode, 5);
    QCOMPARE(globals().herstartnodig, 0);
}

// A table computed for the year answered is on disk at once: a stop (the
// window dropped without its close path) keeps it.
void TestGuiNeutralisatie::aComputedYearSurvivesAStop()
{
    // The first opening takes 2024. The second loads that table without asking, so 2025 is left
    // for the button.
    m_dialogs->inputAnswers << "2024" << "2025";
    {
        Neutralisatie venster{NeutralisatieSoort::NPO};
        venster.show();
        venster.close();
    }
    {
        Neutralisatie venster{NeutralisatieSoort::NPO};
        venster.show();
        klik(&venster, "cmdBereken");
        QCOMPARE(venster.neutralisatietijden().textMatrix(1, 0).right(4), QString("2025"));
        // Runs the event loop, so that work the click left queued is done before the window is
        // destroyed without close().
        QTest::qWait(20);
    }
    // Read into a separate grid, so the check rests on the file alone.
    Grid g;
    QVERIFY(g.loadGrid(neutralisatieBestand(NeutralisatieSoort::NPO), GridSave::WithLayout));
    QCOMPARE(g.textMatrix(1, 0).right(4), QString("2025"));
}

void TestGuiNeutralisatie::cancelledYearLeavesEmptyTable()
{
    // "\x01" stands for Cancel in the scripted dialogs; there is one for each of the two openings.
    m_dialogs->inputAnswers << QStringLiteral("\x01") << QStringLiteral("\x01");
    {
        Neutralisatie venster{NeutralisatieSoort::ZLU};
        QCOMPARE(venster.neutralisatietijden().rows(), 155);
        QCOMPARE(venster.neutralisatietijden().textMatrix(1, 0), QString());
        QCOMPARE(venster.neutralisatietijden().textMatrix(0, 0), QString("Datum"));
        QCOMPARE(globals().herstartnodig, 0);
        venster.reject();
    }
    // Nothing was computed or typed: nothing is written, and the next
    // opening asks for the year again.
    QVERIFY(!QFile::exists(neutralisatieBestand(NeutralisatieSoort::ZLU)));
    Neutralisatie opnieuw{NeutralisatieSoort::ZLU};
    QCOMPARE(opnieuw.neutralisatietijden().rows(), 155);
    QCOMPARE(m_dialogs->shown.size(), 2);
}

void TestGuiNeutralisatie::invalidYearKeepsTable()
{
    m_dialogs->inputAnswers << "2024" << "abcd";
    Neutralisatie venster{NeutralisatieSoort::NPO};
    // Set after the constructor, which has computed 2024 and stored method 6. A 5 that survives
    // shows that "abcd" started no computation.
    globals().rekenmethode = 5;
    klik(&venster, "cmdBereken");
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(venster.neutralisatietijden().textMatrix(52, 0), QString("21-06-2024"));
    QCOMPARE(venster.neutralisatietijden().rows(), 155);
    QCOMPARE(globals().rekenmethode, 5);
}

void TestGuiNeutralisatie::printsToPdf()
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    if (pdftotext.isEmpty() || pdfinfo.isEmpty())
        QSKIP("poppler-utils not installed");

    m_dialogs->inputAnswers << "2024";
    Neutralisatie venster{NeutralisatieSoort::ZLU};
    // No dialog: the table is its own document in the program's "output".
    const QString pdf = m_folder->file("output/ZLU-Neutralisatietijden.pdf");
    klik(&venster, "cmdPrinten");
    QVERIFY(m_dialogs->unexpected.isEmpty());
    QVERIFY(QFile::exists(pdf));
    // The final "-" sends the text to standard output, where pdfTekst reads it.
    const QString tekst = pdfTekst(pdftotext, {"-raw", pdf, "-"});
    QVERIFY2(tekst.contains("Zon onder"), qPrintable(tekst.left(300)));
    QVERIFY(tekst.contains("21/06/2024"));
    QVERIFY(pdfTekst(pdfinfo, {pdf}).contains("ZLU-Neutralisatietijden"));
    // Clears the printer's output target, so that it does not carry over to a later print.
    printer().forgetOutput();
}

void TestGuiNeutralisatie::failedPrintIsSaid()
{
    m_dialogs->inputAnswers << "2024";
    Neutralisatie venster{NeutralisatieSoort::NPO};
    m_dialogs->messageAnswers << MsgResult::Ok;
    {
        // Printer writes fail only while this object lives; the block ends it before the checks.
        faults::FailingWrites vol(faults::Writer::Printer);
        klik(&venster, "cmdPrinten");
    }
    // A failed print leaves no file under the final name, and the single message names that file.
    QVERIFY(!QFile::exists(m_folder->file("output/NPO-Neutralisatietijden.pdf")));
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().at(0).contains(QStringLiteral("NPO-Neutralisatietijden.pdf")));
}

// Supplies main() with a QApplication, which the widgets need. The moc include must follow because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestGuiNeutralisatie)
#include "tst_gui_neutralisatie.moc"
