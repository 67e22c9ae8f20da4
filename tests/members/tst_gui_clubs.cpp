// The club window: edits written through, the club file exchange filling the
// table, the details print on paper (as PDF).

#include "core/globals.h"
#include "core/shared.h"
#include "members/clubbestand.h"
#include "members/verenigingentabel.h"
#include "members/windows/clubs.h"
#include "members/windows/verbestandkopieeren.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "support_members.h"
#include "berichtensupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qor;
using namespace qor::members;

namespace {

// A QVERIFY2 that fails in here returns from this helper only; the calling test is marked failed
// but runs on. The click is handled before the call returns, so answers to the messages it raises
// must be queued first.
void klik(QWidget *w, const char *naam)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY2(b, naam);
    b->click();
}

// Returns the text that pdftotext writes to standard output, with pages separated by form feeds.
// If the tool does not start, the result is empty and the checks on its content fail.
QString pdfTekst(const QString &pad)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pad, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each test gets its own program folder, stores and scripted dialogs from init, so clubs added in
// one test are not there in the next.
class TestGuiClubs : public QObject {
    Q_OBJECT
private:
    // Owned by the test class: made in init and deleted in cleanup.
    qortest::ProgramFolder *m_folder = nullptr;
    // Shared with the dialog service, so a test can queue answers and read the messages back while
    // the windows use the same object.
    std::shared_ptr<ScriptedDialogs> m_dialogs;

private slots:
    void init()
    {
        m_folder = new qortest::ProgramFolder;
        qortest::openStores(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
    }
    void cleanup()
    {
        setDialogService(nullptr);
        // The shared stores were opened in the program folder, so they are reset before the folder
        // is deleted.
        resetShared();
        delete m_folder;
    }

    void addEditImportAndClose()
    {
        Clubs clubs;
        clubs.laden();
        clubs.show();
        QVERIFY(QTest::qWaitForWindowActive(&clubs));
        // With an empty club store the table has its heading row only, so the first club added
        // becomes row 1.
        QCOMPARE(clubs.tabel().rows(), 1);
        QCOMPARE(globals().gegevensongewijzigd, -1);

        klik(&clubs, "Command1");
        // The record is in the store as soon as the button is clicked, before a club number has
        // been typed.
        QCOMPARE(shared().ver.recordCount(), 1);
        GridView *view = clubs.view();
        // Adding starts the edit of the club number.
        const QList<QLineEdit *> editors = view->viewport()->findChildren<QLineEdit *>();
        QCOMPARE(editors.size(), 1);
        QTest::keyClicks(editors.first(), "2466");
        QTest::keyClick(editors.first(), Qt::Key_Return);
        QTRY_COMPARE(clubs.tabel().textMatrix(1, Vernr), QStringLiteral("2466"));
        // Goes through the model as an edit would, so the write to the store runs too. The name is
        // typed in small letters and expected back in capitals.
        QVERIFY(view->gridModel()->setData(view->indexOf(1, NaamVereniging), "de postduif", Qt::EditRole));
        QCOMPARE(globals().herstartnodig, -1);
        QCOMPARE(globals().gegevensongewijzigd, 0);
        // seek searches the index chosen here. A result of 0 means found, and the field read after
        // it comes from that record.
        shared().ver.setIndex(QStringLiteral("Vernr"));
        QCOMPARE(shared().ver.seek("2466"), 0);
        QCOMPARE(shared().ver.text("Naam-vereniging").trimmed(), QStringLiteral("DE POSTDUIF"));
        // The row shows what was stored: a count of baskets as a number.
        QVERIFY(view->gridModel()->setData(view->indexOf(1, Manden), "04", Qt::EditRole));
        QCOMPARE(clubs.tabel().textMatrix(1, Manden), QStringLiteral("4"));
        // Editing the last column leaves the cursor there.
        clubs.tabel().setCurrent(1, VerReserve);
        QVERIFY(view->gridModel()->setData(view->indexOf(1, VerReserve), "x", Qt::EditRole));
        QCOMPARE(clubs.tabel().col(), int(VerReserve));

        // A club file of two clubs, one already known, fills the open table.
        const QString map = m_folder->file("uitwisseling");
        // Club 2466 exists and must be updated; 2573 is new and must be added. The comma in "DE
        // ZWALUW, EMMEN" is inside quotes and may not split the field.
        QVERIFY(qortest::writeAll(map + "/" + kClubBestand,
                                  "\"2466\",\"NIEUWE NAAM\",\"ASSEN\",\"\",\"\",\"\",\"\",\"\",\"\",4,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                  "\"2573\",\"DE ZWALUW, EMMEN\",\"EMMEN\",\"\",\"\",\"\",\"\",\"\",\"\",2,\"\",\"\",\"\",\"\",\"\",\"\"\r\n"));
        VerBestandKopieeren venster(&clubs.tabel(), &clubs);
        venster.setMap(map);
        venster.findChild<QRadioButton *>("Option4")->setChecked(true);
        // Queued before the click, because the message is raised and answered while the click is
        // being handled.
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&venster, "Command1");
        QVERIFY(m_dialogs->sawMessage("Er is geen bestand geselecteerd!"));
        auto *lijst = venster.findChild<QListWidget *>("File1");
        lijst->setCurrentRow(0);
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&venster, "Command1");
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("Verenigingen importeren is klaar.\n\nVerenigingen toegevoegd: 1\n"
                                "Verenigingen bijgewerkt: 1"));
        QCOMPARE(clubs.tabel().rows(), 3);
        // The new club is looked up by number, so the test does not depend on the row it was put
        // in.
        QCOMPARE(clubs.tabel().textMatrix(clubs.tabel().findRow("2573", Vernr), NaamVereniging),
                 QStringLiteral("DE ZWALUW, EMMEN"));
        QCOMPARE(clubs.tabel().textMatrix(1, NaamVereniging), QStringLiteral("NIEUWE NAAM"));

        // Export writes the club file into the chosen folder.
        const QString uit = m_folder->file("export");
        QDir().mkpath(uit);
        venster.setMap(uit);
        venster.findChild<QRadioButton *>("Option3")->setChecked(true);
        klik(&venster, "Command1");
        QVERIFY(qortest::readAll(uit + "/" + kClubBestand).contains("\"DE ZWALUW, EMMEN\""));

        // Refusing the backup must not stop the table file from being written.
        m_dialogs->messageAnswers << MsgResult::No;
        klik(&clubs, "Command5");
        QVERIFY(m_dialogs->sawMessage("Backup van de gegevens maken?"));
        QVERIFY(QFile::exists(m_folder->file("verenigingen.grd")));
    }

    // Baskets typed as a word are refused with a message, the cell put back
    // to what is stored and the entry waiting in it; a number then goes in.
    void basketsThatAreNoNumberAreRefused()
    {
        Clubs clubs;
        clubs.laden();
        clubs.show();
        QVERIFY(QTest::qWaitForWindowActive(&clubs));
        klik(&clubs, "Command1");
        GridView *view = clubs.view();
        QTRY_VERIFY(view->bezigMetBewerken());
        qortest::typen("2466");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(clubs.tabel().textMatrix(1, Vernr), QStringLiteral("2466"));
        // Enter also sends the cursor on to another cell. That step must be finished before the
        // mouse click, or it could move the cursor away from the cell clicked.
        QTRY_VERIFY(!view->stapOnderweg());
        // A cell outside the visible part has no place in the viewport to click, so it is scrolled
        // into view first.
        view->scrollTo(view->indexOf(1, Manden));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->indexOf(1, Manden)).center());
        QTRY_COMPARE(view->currentIndex(), view->indexOf(1, Manden));

        setDialogService(nullptr);
        QStringList titels;
        // With the scripted service off, a real message box blocks the key press that raises it.
        // The typist must therefore exist before "abc" is confirmed; it answers the box with
        // Enter.
        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        typist.gezien = [&](QDialog *box) { titels << box->windowTitle(); };
        qortest::typen("abc");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(typist.teksten.size(), 1);
        QVERIFY2(typist.teksten.first().startsWith("Manden: \"abc\" is geen nummer."), qPrintable(typist.teksten.first()));
        QVERIFY(titels.first().startsWith("Verenigingen"));
        QCOMPARE(clubs.tabel().textMatrix(1, Manden), QStringLiteral("0"));
        // The entry waits in the cell's editor for the user to correct.
        QTRY_VERIFY(view->bezigMetBewerken());
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && view->isAncestorOf(editor));
        QCOMPARE(editor->text(), QStringLiteral("abc"));
        // Typing replaces the waiting text instead of adding to it: the cell ends as 3, not abc3.
        qortest::typen("3");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(clubs.tabel().textMatrix(1, Manden), QStringLiteral("3"));
        setDialogService(m_dialogs);
        // Still one message, so the corrected entry was accepted without a second refusal.
        QCOMPARE(typist.teksten.size(), 1);
        shared().ver.setIndex(QStringLiteral("Vernr"));
        QCOMPARE(shared().ver.seek("2466"), 0);
        QCOMPARE(shared().ver.field(Manden).toInt(), 3);
    }

    void detailsPrintFiveBlocksAPage()
    {
        // Clubs 2401 to 2407 go straight into the store, before the window loads its table from
        // it. Seven is more than one page of five blocks holds.
        for (int i = 1; i <= 7; ++i) {
            RecordStore &ver = shared().ver;
            ver.addNew();
            ver.setField(Vernr, QStringLiteral("24%1").arg(i, 2, 10, QLatin1Char('0')));
            ver.setField(NaamVereniging, QStringLiteral("CLUB %1").arg(i));
            qortest::fixture(ver.update(), ver.lastError());
        }
        globals().fontnaam = QStringLiteral("Courier New");
        globals().Lettersize = 6;   // five blocks fit a page
        Clubs clubs;
        clubs.laden();
        clubs.show();
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(&clubs, "Command4");
        QVERIFY(m_dialogs->sawMessage("Er zijn geen verenigingen geselecteerd!"));
        const QString pdf = m_folder->file("output/Verenigingen printen.pdf");
        clubs.view()->selectAll();
        klik(&clubs, "Command4");
        const QString tekst = pdfTekst(pdf);
        QCOMPARE(tekst.count(QStringLiteral("NPO-NUMMER:")), 7);
        // Each page ends in a form feed, so the empty piece after the last one is skipped. Seven
        // blocks give five on the first page and leave two for what follows.
        const QStringList paginas = tekst.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY(paginas.size() >= 2);
        QCOMPARE(paginas.at(0).count(QStringLiteral("NPO-NUMMER:")), 5);
        QVERIFY(tekst.contains(QStringLiteral("PRINTDATUM/TIJD:")));

        // "Print tabel": number, name, place and bank account only.
        const QString tabelPdf = m_folder->file("output/Verenigingen.pdf");
        klik(&clubs, "Command6");
        const QString tabel = pdfTekst(tabelPdf);
        QVERIFY(tabel.contains(QStringLiteral("2407")));
        QVERIFY(tabel.contains(QStringLiteral("Bank/Gironr")));
        QVERIFY(!tabel.contains(QStringLiteral("Naam-lokaal")));
        // The print leaves this column out, yet it must be visible in the window again afterwards.
        QVERIFY(!clubs.tabel().colHidden(NaamLokaal));

        // A table print that does not get out is named; the columns come back.
        m_dialogs->messageAnswers << MsgResult::Ok;
        {
            // Printer writes fail only while this object lives, so the block keeps the fault to
            // this one click.
            faults::FailingWrites kapot(faults::Writer::Printer);
            klik(&clubs, "Command6");
        }
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("Het afdrukken is mislukt.")));
        QVERIFY(!clubs.tabel().colHidden(NaamLokaal));
        // cleanup does not touch the printer, so what it remembers of the output is dropped here.
        printer().forgetOutput();
    }
};

QTEST_MAIN(TestGuiClubs)
#include "tst_gui_clubs.moc"
