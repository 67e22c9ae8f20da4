// The fee windows driven as a user would: invoices for two members waiting on
// one page and read back from the PDF, the year totals they leave behind, an
// invoice of nothing, the tariff kept over "Klaar / OK" and its restart; the
// year-totals window with payments, row removal, the printed overview and
// both spreadsheet exports.

#include "core/globals.h"
#include "core/shared.h"
#include "core/startup.h"
#include "members/contributie.h"
#include "members/windows/contributie.h"
#include "platform/windows/desktop.h"
#include "platform/faults.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "coresupport.h"
#include "support_members.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using namespace qor;
using namespace qor::members;
using namespace qor::members::contributie;

namespace {

QString pdftekst(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void typ(GridView *view, int row, int col, const QString &text)
{
    QVERIFY(view->gridModel()->setData(view->indexOf(row, col), text, Qt::EditRole));
}

void klik(QWidget *w, const char *naam)
{
    auto *b = w->findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY2(b, naam);
    b->click();
}

} // namespace

class TestGuiContributie : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    Grid m_leden;
    RestartSeam m_restart;
    int m_herstarts = 0;
    QStringList m_geopend;

private slots:
    void init()
    {
        m_folder = new qortest::ProgramFolder;
        qortest::openStores(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        RecordStore &ver = shared().ver;
        ver.addNew();
        ver.setField(QStringLiteral("Vernr"), QStringLiteral("2100"));
        ver.setField(QStringLiteral("Naam-vereniging"), QStringLiteral("DE SNELLE DUIF"));
        qortest::fixture(ver.update(), ver.lastError());
        m_leden.setCols(3);
        m_leden.setRows(3);
        m_leden.setTextMatrix(1, 1, "21001001");
        m_leden.setTextMatrix(1, 2, "JANSEN ");
        m_leden.setTextMatrix(2, 1, "21001002");
        m_leden.setTextMatrix(2, 2, "PIETERS");
        m_leden.setCurrent(1, 1);
        m_restart = restartSeam();
        m_herstarts = 0;
        restartSeam().start = [](const QString &, const QStringList &) { return true; };
        restartSeam().quit = [this] { ++m_herstarts; };
        qortest::vangGeopend(m_geopend);
    }
    void cleanup()
    {
        printer().killDoc();
        restartSeam() = m_restart;
        desktop::resetSeam();
        setDialogService(nullptr);
        resetShared();
        delete m_folder;
    }

    void noMemberSelected()
    {
        m_leden.setCurrent(0, 1);
        m_dialogs->messageAnswers << MsgResult::Ok;
        FContributie w(&m_leden, &shared().ver);
        QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Er is nog geen lid geselecteerd!!")});
        QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("Lid selecteren"));
        QCOMPARE(w.findChild<QLineEdit *>("Text1")->text(), QString());
        QCOMPARE(w.tabel().textMatrix(kTotaalRij, Label), QStringLiteral("TOTAAL"));
    }

    void invoicesShareAPageAndFillTheYearTotals()
    {
        // The page is the document of its first invoice, in "output".
        const QString pdf = m_folder->file("output/21001001-Contributie.pdf");
        auto *w = new FContributie(&m_leden, &shared().ver);
        auto *view = w->findChild<GridView *>("VScontributie");
        auto *melding = w->findChild<QLabel *>("Text2");
        QCOMPARE(w->kop(), QStringLiteral("DE SNELLE DUIF - JANSEN"));
        typ(view, 1, Aantal, "1");
        typ(view, 1, Bedrag, "27,50");
        typ(view, 1, Omschrijving, "Seizoen");
        QCOMPARE(w->tabel().textMatrix(kTotaalRij, Totaal), QStringLiteral("27.5"));
        klik(w, "Command2");
        QVERIFY(!melding->isHidden());
        QCOMPARE(melding->text(), QStringLiteral("Er staan facturen in de printer wachtrij."));
        // The document name is handed over; the windows keep their own title.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("21001001-Contributie.pdf"));
        QVERIFY(!QGuiApplication::applicationDisplayName().endsWith(".pdf"));
        QCOMPARE(w->tabel().textMatrix(1, Aantal), QStringLiteral("0"));
        QVERIFY(!QFile::exists(pdf));   // still waiting for the next invoice
        // Nothing is booked while the page waits: it is not written yet.
        Grid jaar;
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), 2);

        // The next member is typed in; the window follows in the member table.
        w->findChild<QLineEdit *>("Text1")->setText("21001002");
        QCOMPARE(m_leden.row(), 2);
        QCOMPARE(w->kop(), QStringLiteral("DE SNELLE DUIF - PIETERS"));
        typ(view, 3, Aantal, "2");
        typ(view, 3, Bedrag, "1.15");
        klik(w, "Command2");

        // An invoice of nothing prints nothing and adds no row.
        klik(w, "Command2");

        // The page is full after the second invoice: written, and both are
        // booked. "Klaar / OK" keeps the tariff and restarts.
        klik(w, "Command1");
        QCOMPARE(m_herstarts, 1);
        delete w;
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), 4);
        QCOMPARE(jaar.textMatrix(2, Lidnr), QStringLiteral("21001001"));
        QCOMPARE(jaar.textMatrix(2, Naam), QStringLiteral("JANSEN"));
        QCOMPARE(jaar.textMatrix(2, Factuur), QStringLiteral("27.5"));
        QCOMPARE(jaar.textMatrix(3, EersteRegel + 2), QStringLiteral("2.3"));
        QCOMPARE(jaar.textMatrix(3, Saldo), QStringLiteral("2.3"));
        // Both invoices on the first page.
        const QString tekst = pdftekst(pdf).split(QLatin1Char('\f')).first().simplified();
        QVERIFY2(tekst.contains(QStringLiteral("21001001 DE SNELLE DUIF - JANSEN")), qPrintable(tekst));
        QVERIFY(tekst.contains(QStringLiteral("21001002 DE SNELLE DUIF - PIETERS")));
        QVERIFY(tekst.contains(QStringLiteral("Contributie 1 X 27.50 Seizoen 27.50")));
        QVERIFY(tekst.contains(QStringLiteral("Chipringen 2 X 1.15 2.30")));

        FContributie weer(&m_leden, &shared().ver);
        QCOMPARE(weer.tabel().textMatrix(1, Bedrag), QStringLiteral("27,50"));
        QCOMPARE(weer.tabel().textMatrix(1, Omschrijving), QStringLiteral("Seizoen"));
        QCOMPARE(weer.tabel().textMatrix(1, Aantal), QStringLiteral("0"));
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // A page that could not be written books none of its invoices, and says
    // so; the next page is booked as usual.
    void invoiceBookedOnlyWhenItsPageWasWritten()
    {
        auto *w = new FContributie(&m_leden, &shared().ver);
        auto *view = w->findChild<GridView *>("VScontributie");
        typ(view, 1, Aantal, "1");
        typ(view, 1, Bedrag, "27,50");
        klik(w, "Command2");
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        {
            faults::FailingWrites vol(faults::Writer::Printer);
            klik(w, "Command1");
        }
        delete w;
        QCOMPARE(m_dialogs->messages().size(), 2);
        QVERIFY(m_dialogs->messages().at(0).startsWith(QStringLiteral("Het afdrukken is mislukt")));
        QVERIFY(m_dialogs->messages().at(1).contains(QStringLiteral("niet in de jaartotalen geboekt")));
        Grid jaar;
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), 2);
        QVERIFY(!QFile::exists(m_folder->file("output/21001001-Contributie.pdf")));

        FContributie weer(&m_leden, &shared().ver);
        typ(weer.findChild<GridView *>("VScontributie"), 1, Aantal, "1");
        klik(&weer, "Command2");
        weer.done(QDialog::Accepted);
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), 3);
        QCOMPARE(jaar.textMatrix(2, Factuur), QStringLiteral("27.5"));
    }

    // Column "Totaal" and the row "TOTAAL" stand inside the table, at the
    // design size and at a cramped one.
    void everyAmountVisible()
    {
        FContributie w(&m_leden, &shared().ver);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *view = w.findChild<GridView *>("VScontributie");
        for (const QSize maat : {w.size(), QSize(420, 300), QSize(1280, 1000), QSize(1366, 720)}) {
            w.resize(maat);
            QCoreApplication::processEvents();
            const QRect ruimte = view->viewport()->rect();
            QVERIFY2(ruimte.contains(view->visualRect(view->indexOf(kTotaalRij, Totaal))),
                     qPrintable(QStringLiteral("%1x%2").arg(maat.width()).arg(maat.height())));
            // The line labels are read whole (not at the cramped size).
            if (maat.width() < 598)
                continue;
            const QFontMetrics fm(view->font());
            for (int r = 1; r < kTotaalRij; ++r) {
                const QString label = w.findChild<GridView *>("VScontributie")->grid()->textMatrix(r, Label).trimmed();
                QVERIFY2(fm.horizontalAdvance(label) < view->columnWidth(Label),
                         qPrintable(QStringLiteral("%1 at %2x%3").arg(label).arg(maat.width()).arg(maat.height())));
            }
        }
    }

    void yearTotalsWindow()
    {
        {
            Grid jaar, t;
            jaartotaalInrichten(jaar);
            tariefInrichten(t);
            for (int i = 0; i < 3; ++i) {
                t.setTextMatrix(1, Aantal, "1");
                t.setTextMatrix(1, Bedrag, QString::number(20 + i) + ".50");
                factuurToevoegen(jaar, t, QStringLiteral("2100100%1").arg(i), QStringLiteral("LID %1").arg(i));
            }
            QVERIFY(jaartotaalBewaren(jaar));
        }
        const QString pdf = m_folder->file("output/jaartotaal-contributie.pdf");
        Contributiesom w;
        Grid &jaar = w.tabel();
        QCOMPARE(jaar.rows(), 5);
        jaar.setCurrent(3, Aanvinken);
        QVERIFY(w.view()->gridModel()->setData(w.view()->indexOf(3, Aanvinken), Qt::Checked, Qt::CheckStateRole));
        jaar.setCurrent(3, Betaald);
        typ(w.view(), 3, Betaald, "20");
        QCOMPARE(jaar.textMatrix(3, Saldo), QStringLiteral("1.5"));
        jaar.setCurrent(3, Naam);   // names are not typed in the year totals
        QVERIFY(!w.view()->gridModel()->setData(w.view()->indexOf(3, Naam), "X", Qt::EditRole));

        jaar.setCurrent(4, Lidnr);
        m_dialogs->messageAnswers << MsgResult::Yes;
        w.regelVerwijderen();
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral(" [ Regel verwijderen ] "));
        QCOMPARE(jaar.rows(), 4);
        {
            // The tick, the payment and the removal are on disk at once: a
            // stop before the window closes loses none of them.
            Grid opSchijf;
            qortest::fixture(jaartotaalLaden(opSchijf), QStringLiteral("jaartotaalLaden"));
            QCOMPARE(opSchijf.rows(), 4);
            QCOMPARE(opSchijf.textMatrix(3, Betaald), QStringLiteral("20"));
            QCOMPARE(opSchijf.cellChecked(3, Aanvinken), CellCheck::Checked);
        }

        w.printLijst();
        const QString tekst = pdftekst(pdf);
        QVERIFY2(tekst.contains(QStringLiteral("Verzamel overzicht Contributie.")), qPrintable(tekst));
        QVERIFY(tekst.contains(QStringLiteral("21001001")));
        QVERIFY(!tekst.contains(QStringLiteral("21001000")));
        QVERIFY(tekst.contains(QStringLiteral("21.50 \u20ac")));

        // No spreadsheet program: the table as it stands.
        m_dialogs->messageAnswers << MsgResult::No << MsgResult::Ok;
        w.maakExcel();
        const QString tabel = m_folder->file("output/jaartotaal.xlsx");
        QVERIFY(QFile::exists(tabel));
        QVERIFY(m_dialogs->messages().last().endsWith(tabel));
        // A spreadsheet program: the workbook with totals is opened in it.
        m_dialogs->messageAnswers << MsgResult::Yes;
        w.maakExcel();
        QCOMPARE(m_geopend, QStringList{m_folder->file("output/jaartotaal-contributie.xlsx")});
        QVERIFY(QFile::exists(m_geopend.first()));
        // None that opens it: one workbook, the full one, and one message
        // naming it; no second file.
        desktop::seam().open = [](const QUrl &) { return false; };
        QFile::remove(tabel);
        const int gezien = m_dialogs->shown.size();
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        w.maakExcel();
        QCOMPARE(m_dialogs->shown.size(), gezien + 2);
        QVERIFY(m_dialogs->shown.at(gezien + 1).text.contains(m_folder->file("output/jaartotaal-contributie.xlsx")));
        QVERIFY(m_dialogs->shown.at(gezien + 1).text.contains(QStringLiteral("geen programma")));
        QVERIFY(!QFile::exists(tabel));

        w.accept();
        Grid bewaard;
        qortest::fixture(jaartotaalLaden(bewaard), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(bewaard.rows(), 4);
        QCOMPARE(bewaard.textMatrix(3, Betaald), QStringLiteral("20"));
        QCOMPARE(bewaard.cellChecked(3, Aanvinken), CellCheck::Checked);
    }
};

QTEST_MAIN(TestGuiContributie)
#include "tst_gui_contributie.moc"
