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
#include "platform/values.h"
#include "platform/windows/pageprinter.h"
#include "berichtensupport.h"
#include "coresupport.h"
#include "support_members.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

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

// The window shown and active, the cursor on cell (row, col) of `view` as a
// click puts it there, the focus in the table.
void naarCel(QDialog &w, GridView *view, int row, int col)
{
    if (!w.isVisible()) {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    view->setFocus();
    view->setCurrentIndex(view->indexOf(row, col));
}

// Keys typed at the focus, then Enter.
void typEnter(const QString &tekst)
{
    qortest::typen(tekst);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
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
        m_leden.setRowHidden(1, false);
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

    // No member row, or the cursor on a row the club filter hides: no member
    // is chosen, and none the user cannot see is taken.
    void noMemberSelected_data()
    {
        QTest::addColumn<bool>("verborgen");
        QTest::newRow("no row") << false;
        QTest::newRow("a hidden row") << true;
    }
    void noMemberSelected()
    {
        QFETCH(bool, verborgen);
        if (verborgen) {
            QVERIFY(m_leden.rows() > 1);
            m_leden.setCurrent(1, 1);
            m_leden.setRowHidden(1, true);
        } else {
            m_leden.setCurrent(0, 1);
        }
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
        // Booked at once, while the page waits.
        Grid jaar;
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), 3);

        // The next member is typed in; the window follows in the member table.
        w->findChild<QLineEdit *>("Text1")->setText("21001002");
        QCOMPARE(m_leden.row(), 2);
        QCOMPARE(w->kop(), QStringLiteral("DE SNELLE DUIF - PIETERS"));
        typ(view, 3, Aantal, "2");
        typ(view, 3, Bedrag, "1.15");
        klik(w, "Command2");

        // An invoice of nothing prints nothing and adds no row.
        klik(w, "Command2");

        // How many invoices a page holds follows the printer font's line
        // height: more invoices of the second member until the first page
        // is written (full, or without room for the next invoice).
        int facturen = 2;
        for (; m_dialogs->uitkomsten().isEmpty() && facturen < 8; ++facturen) {
            typ(view, 3, Aantal, "2");
            klik(w, "Command2");
        }
        // The page is written at once, and the line naming it said then;
        // every invoice is booked. "Klaar / OK" keeps the tariff and
        // restarts, naming only a page still waiting.
        QCOMPARE(m_dialogs->uitkomsten(), QStringList{QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(pdf)});
        const bool wacht = !melding->isHidden();
        if (wacht)
            m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command1");
        QCOMPARE(m_herstarts, 1);
        QCOMPARE(m_dialogs->messages().isEmpty(), !wacht);
        m_dialogs->shown.clear();
        delete w;
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), 2 + facturen);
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
        QCOMPARE(weer.tabel().textMatrix(1, Bedrag), QStringLiteral("27.50"));
        QCOMPARE(weer.tabel().textMatrix(1, Omschrijving), QStringLiteral("Seizoen"));
        QCOMPARE(weer.tabel().textMatrix(1, Aantal), QStringLiteral("0"));
        QVERIFY(m_dialogs->shown.isEmpty());

        // A second invoice of the first member is a page of its own, numbered:
        // the first stays as it was, and the year totals hold both.
        const QByteArray eerste = qortest::readAll(pdf);
        weer.findChild<QLineEdit *>("Text1")->setText("21001001");
        typ(weer.findChild<GridView *>("VScontributie"), 1, Aantal, "1");
        klik(&weer, "Command2");
        weer.done(QDialog::Accepted);
        const QString tweede = m_folder->file("output/21001001-Contributie-2.pdf");
        // (The club's name is not read again: the restart the test stands in
        // for would have opened the stores anew.)
        QVERIFY2(pdftekst(tweede).simplified().contains(QStringLiteral("21001001 - JANSEN")), qPrintable(pdftekst(tweede)));
        QCOMPARE(qortest::readAll(pdf), eerste);
        QCOMPARE(m_dialogs->uitkomsten(), QStringList{QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(tweede)});
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), 3 + facturen);
    }

    // A stop while invoices wait on the page loses neither the booking nor
    // the invoice: the window dropped without its close path and the page
    // gone with the process, the next opening prints the waiting page and
    // says so, once.
    void stopWhileAPageWaitsLosesNoInvoice()
    {
        auto *w = new FContributie(&m_leden, &shared().ver);
        auto *view = w->findChild<GridView *>("VScontributie");
        typ(view, 1, Aantal, "1");
        typ(view, 1, Bedrag, "27,50");
        klik(w, "Command2");
        QCOMPARE(w->findChild<QLabel *>("Text2")->text(), QStringLiteral("Er staan facturen in de printer wachtrij."));
        delete w;
        printer().killDoc();
        resetShared();
        qortest::openStores(*m_folder);

        const QString pdf = m_folder->file("output/21001001-Contributie.pdf");
        QVERIFY(!QFile::exists(pdf));
        Grid jaar;
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), 3);
        QCOMPARE(jaar.textMatrix(2, Factuur), QStringLiteral("27.5"));

        m_dialogs->messageAnswers << MsgResult::Ok;
        {
            FContributie weer(&m_leden, &shared().ver);
            QCOMPARE(m_dialogs->messages(),
                     QStringList{QStringLiteral("Er stonden nog facturen in de printer wachtrij (lidnummer 21001001). "
                                                "Ze zijn nu afgedrukt; in de jaartotalen waren ze al geboekt.")});
            QCOMPARE(weer.tabel().textMatrix(1, Aantal), QStringLiteral("0"));
        }
        const QString tekst = pdftekst(pdf).simplified();
        QVERIFY2(tekst.contains(QStringLiteral("21001001 DE SNELLE DUIF - JANSEN")), qPrintable(tekst));
        QVERIFY(tekst.contains(QStringLiteral("Contributie 1 X 27.50 27.50")));
        // Printed once: the next opening has nothing waiting, and books nothing twice.
        m_dialogs->shown.clear();
        FContributie derde(&m_leden, &shared().ver);
        QVERIFY(m_dialogs->messages().isEmpty());
        QVERIFY(!QFile::exists(m_folder->file("output/21001001-Contributie-2.pdf")));
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), 3);
    }

    // A page that could not be written keeps its invoices waiting, booked,
    // and says so; they go out with the next page of the same opening.
    void failedPageStaysWaitingAndBooked()
    {
        auto *w = new FContributie(&m_leden, &shared().ver);
        auto *view = w->findChild<GridView *>("VScontributie");
        typ(view, 1, Aantal, "1");
        typ(view, 1, Bedrag, "27,50");
        klik(w, "Command2");
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        {
            faults::FailingWrites vol(faults::Writer::Printer);
            w->done(QDialog::Rejected);
        }
        delete w;
        QCOMPARE(m_dialogs->messages().size(), 2);
        QVERIFY(m_dialogs->messages().at(0).startsWith(QStringLiteral("Het afdrukken is mislukt")));
        QVERIFY(m_dialogs->messages().at(1).startsWith(
            QStringLiteral("De facturen van lidnummer 21001001 zijn niet afgedrukt. Ze zijn wel in de jaartotalen geboekt")));
        Grid jaar;
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), 3);
        QVERIFY(!QFile::exists(m_folder->file("output/21001001-Contributie.pdf")));

        // The next opening tries again and fails again: still waiting.
        m_dialogs->shown.clear();
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        FContributie *weer = nullptr;
        {
            faults::FailingWrites vol(faults::Writer::Printer);
            weer = new FContributie(&m_leden, &shared().ver);
        }
        QCOMPARE(m_dialogs->messages().size(), 2);
        // A new invoice of that opening shares its page with the one waiting.
        weer->findChild<QLineEdit *>("Text1")->setText("21001002");
        typ(weer->findChild<GridView *>("VScontributie"), 3, Aantal, "2");
        typ(weer->findChild<GridView *>("VScontributie"), 3, Bedrag, "1.15");
        klik(weer, "Command2");
        weer->done(QDialog::Accepted);
        delete weer;
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), 4);
        const QString tekst = pdftekst(m_folder->file("output/21001001-Contributie.pdf")).simplified();
        QVERIFY2(tekst.contains(QStringLiteral("Contributie 1 X 27.50 27.50")), qPrintable(tekst));
        QVERIFY(tekst.contains(QStringLiteral("Chipringen 2 X 1.15 2.30")));
        QVERIFY(!QFile::exists(wachtrijbestand()));
    }

    // Enter goes on to the next cell that takes input: from a count to its
    // price (past the "X"), from a description to the next count (past the
    // line total). A key typed on the "X" opens no cell: it is refused there
    // with a word.
    void enterGoesOnToACellThatTakesInput()
    {
        FContributie w(&m_leden, &shared().ver);
        auto *view = w.findChild<GridView *>("VScontributie");
        naarCel(w, view, 1, Aantal);
        typEnter("1");
        QCOMPARE(view->currentIndex(), view->indexOf(1, Bedrag));
        typEnter("27,50");
        QCOMPARE(w.tabel().textMatrix(1, Bedrag), QStringLiteral("27.50"));
        QCOMPARE(w.tabel().textMatrix(kTotaalRij, Totaal), QStringLiteral("27.5"));
        QCOMPARE(view->currentIndex(), view->indexOf(1, Omschrijving));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex(), view->indexOf(2, Aantal));

        naarCel(w, view, 3, Maal);
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        QTest::keyClick(view, '5');
        QTest::qWait(20);
        QVERIFY(!view->bezigMetBewerken());
        QCOMPARE(view->currentIndex(), view->indexOf(3, Maal));
        QTRY_COMPARE(QToolTip::text(), GridView::geenInvoerTekst());
        QCOMPARE(w.tabel().textMatrix(3, Maal), QStringLiteral("X"));
        QCOMPARE(w.tabel().textMatrix(3, Bedrag), QString());
        // The total row takes its description only.
        naarCel(w, view, 9, Omschrijving);
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex(), view->indexOf(kTotaalRij, Omschrijving));
    }

    // A price typed as a secretary types it is read as he means it: the
    // cell shows what is counted, the line, the invoice and the tariff (on
    // disk as soon as it is confirmed) agree. What is no amount is refused
    // with a message and the cell keeps its price. -1: refused.
    void typedPrices_data()
    {
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<qint64>("centen");
        QTest::newRow("thousands and comma") << QStringLiteral("1.250,00") << qint64(125000);
        QTest::newRow("comma") << QStringLiteral("1250,00") << qint64(125000);
        QTest::newRow("one decimal") << QStringLiteral("12,5") << qint64(1250);
        QTest::newRow("point") << QStringLiteral("1250.00") << qint64(125000);
        QTest::newRow("whole") << QStringLiteral("1250") << qint64(125000);
        QTest::newRow("letters") << QStringLiteral("abc") << qint64(-1);
        QTest::newRow("three commas") << QStringLiteral("1,2,3") << qint64(-1);
    }
    void typedPrices()
    {
        QFETCH(QString, getypt);
        QFETCH(qint64, centen);
        setDialogService(nullptr);
        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        auto *w = new FContributie(&m_leden, &shared().ver);
        auto *view = w->findChild<GridView *>("VScontributie");
        constexpr int donateur = 7;
        naarCel(*w, view, donateur, Aantal);
        typEnter("2");
        typEnter(getypt);
        Grid &t = w->tabel();
        if (centen < 0) {
            QTRY_COMPARE(typist.teksten.size(), 1);
            QCOMPARE(typist.teksten.first(), QStringLiteral("\"%1\" is geen bedrag.\n\nTyp een bedrag in euro's, met "
                                                            "een komma voor de centen: bijvoorbeeld 12,50 of 1.250,00.")
                                                 .arg(getypt));
            QCOMPARE(t.textMatrix(donateur, Bedrag), QString());
            QCOMPARE(t.textMatrix(donateur, Totaal), QStringLiteral("0"));
            QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), getypt);
            delete w;
            return;
        }
        QCOMPARE(typist.teksten, QStringList());
        QCOMPARE(t.displayText(donateur, Bedrag), values::Format(double(centen) / 100.0, "#####0.00"));
        QCOMPARE(regelCenten(t, donateur), 2 * centen);
        const QString regel = factuur(t, "21001001", w->kop(), QDate(2026, 3, 1)).at(5 + donateur - 1);
        QCOMPARE(regel.simplified(), QStringLiteral("Donateur 2 X %1 %2")
                                         .arg(values::Format(double(centen) / 100.0, "###0.00"),
                                              values::Format(double(2 * centen) / 100.0, "#####0.00")));
        // A stop now: the price is in the tariff already.
        delete w;
        Grid weer;
        tariefLaden(weer);
        QCOMPARE(centen, values::centen(weer.textMatrix(donateur, Bedrag)));
    }

    // A count is a whole number of 0 or more: anything else is refused at
    // the cell with a message, the count before it stays on screen, on disk
    // and on the invoice; the entry waits in the cell for the correction.
    void typedCounts_data()
    {
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<int>("aantal");   // -1: refused
        QTest::newRow("whole") << QStringLiteral("4") << 4;
        QTest::newRow("zero") << QStringLiteral("0") << 0;
        QTest::newRow("letters") << QStringLiteral("abc") << -1;
        QTest::newRow("negative") << QStringLiteral("-2") << -1;
        QTest::newRow("fraction") << QStringLiteral("1,5") << -1;
        QTest::newRow("fraction with point") << QStringLiteral("1.5") << -1;
    }
    void typedCounts()
    {
        QFETCH(QString, getypt);
        QFETCH(int, aantal);
        setDialogService(nullptr);
        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        auto *w = new FContributie(&m_leden, &shared().ver);
        auto *view = w->findChild<GridView *>("VScontributie");
        constexpr int donateur = 7;
        naarCel(*w, view, donateur, Aantal);
        typEnter("3");
        typEnter("2,00");
        QCOMPARE(typist.teksten, QStringList());
        naarCel(*w, view, donateur, Aantal);
        typEnter(getypt);
        Grid &t = w->tabel();
        const int geldt = aantal < 0 ? 3 : aantal;
        if (aantal < 0) {
            QTRY_COMPARE(typist.teksten.size(), 1);
            QVERIFY2(typist.teksten.first().contains(QStringLiteral("is geen aantal")), qPrintable(typist.teksten.first()));
            QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), getypt);
        } else {
            QCOMPARE(typist.teksten, QStringList());
        }
        QCOMPARE(t.textMatrix(donateur, Aantal), QString::number(geldt));
        QCOMPARE(regelCenten(t, donateur), qint64(200 * geldt));
        QCOMPARE(totaalCenten(t), qint64(200 * geldt));
        const QString regel = factuur(t, "21001001", w->kop(), QDate(2026, 3, 1)).at(5 + donateur - 1);
        QCOMPARE(regel.simplified(), QStringLiteral("Donateur %1 X 2.00 %2.00").arg(geldt).arg(2 * geldt));
        delete w;
        Grid weer;
        tariefLaden(weer);
        QCOMPARE(weer.textMatrix(donateur, Aantal), QString::number(geldt));
    }

    // A number that is no member's says so where it is typed and on
    // "Factuur printen", and bills no one: no page, no booking; the counts
    // wait for the member typed next.
    void anUnknownNumberBillsNoOne()
    {
        auto *w = new FContributie(&m_leden, &shared().ver);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *nummer = w->findChild<QLineEdit *>("Text1");
        nummer->setFocus();
        nummer->selectAll();
        QTest::keyClicks(nummer, "25639999");
        QCOMPARE(w->kop(), QStringLiteral("Lidnummer 25639999 is niet in het ledenbestand"));
        auto *view = w->findChild<GridView *>("VScontributie");
        naarCel(*w, view, 3, Aantal);
        typEnter("2");
        typEnter("1,15");
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command2");
        QCOMPARE(m_dialogs->messages(),
                 QStringList{QStringLiteral("Lidnummer 25639999 is niet in het ledenbestand.\n\nEr is geen factuur "
                                            "gemaakt: typ het NPO-lidnummer van een lid.")});
        QCOMPARE(w->tabel().textMatrix(3, Aantal), QStringLiteral("2"));
        QVERIFY(!printer().documentOpen());
        // "Klaar / OK" keeps the counts not invoiced, stored, without a question.
        m_dialogs->shown.clear();
        klik(w, "Command1");
        QCOMPARE(m_dialogs->messages(), QStringList());
        delete w;
        Grid jaar;
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), kJaarKopRijen);
        QCOMPARE(QDir(m_folder->file("output")).entryList({"*.pdf"}), QStringList());

        // They are back at the next opening, with the number they were typed
        // for; the member typed next is the one billed.
        m_dialogs->messageAnswers << MsgResult::Ok;
        FContributie weer(&m_leden, &shared().ver);
        QVERIFY(m_dialogs->sawMessage("lidnummer 25639999 waren ingevoerd"));
        QCOMPARE(weer.tabel().textMatrix(3, Aantal), QStringLiteral("2"));
        weer.findChild<QLineEdit *>("Text1")->setText("21001002");
        QVERIFY2(weer.kop().endsWith(QStringLiteral(" - PIETERS")), qPrintable(weer.kop()));   // the restart closed the club store
        typ(weer.findChild<GridView *>("VScontributie"), 3, Aantal, "2");
        klik(&weer, "Command2");
        weer.done(QDialog::Accepted);
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), kJaarKopRijen + 1);
        QCOMPARE(jaar.textMatrix(kJaarKopRijen, Lidnr), QStringLiteral("21001002"));
    }

    // "Factuur printen" with nothing to pay: a number that is no member's
    // is named and the counts stay for the member typed next; a member with
    // nothing to pay is told no invoice was made. Neither prints or books.
    void nothingToPaySaysWhy()
    {
        auto *w = new FContributie(&m_leden, &shared().ver);
        auto *view = w->findChild<GridView *>("VScontributie");
        w->findChild<QLineEdit *>("Text1")->setText("25639999");
        typ(view, 3, Aantal, "2");   // Chipringen, no price yet
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command2");
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("Lidnummer 25639999 is niet in het ledenbestand.\n\nEr is geen factuur gemaakt: "
                                "typ het NPO-lidnummer van een lid."));
        QCOMPARE(w->tabel().textMatrix(3, Aantal), QStringLiteral("2"));

        w->findChild<QLineEdit *>("Text1")->setText("21001002");
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command2");
        QVERIFY2(m_dialogs->messages().last().contains(QStringLiteral("er is niets te betalen")),
                 qPrintable(m_dialogs->messages().last()));
        QCOMPARE(w->tabel().textMatrix(3, Aantal), QStringLiteral("0"));
        QVERIFY(!printer().documentOpen());
        w->done(QDialog::Accepted);
        delete w;
        Grid jaar;
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), kJaarKopRijen);
    }

    // A count confirmed with Enter is on disk with the member it was typed
    // for: after a stop (the window dropped without its close path) the fee
    // window opens on that member with the counts, says so, and invoices
    // him. Counts dropped after the question do not come back.
    void aCountIsStoredWhenConfirmed()
    {
        auto *w = new FContributie(&m_leden, &shared().ver);
        auto *view = w->findChild<GridView *>("VScontributie");
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *nummer = w->findChild<QLineEdit *>("Text1");
        nummer->setFocus();
        nummer->selectAll();
        QTest::keyClicks(nummer, "21001002");
        naarCel(*w, view, 3, Aantal);
        typEnter("2");
        typEnter("1,15");
        delete w;

        m_leden.setCurrent(1, 1);
        m_dialogs->messageAnswers << MsgResult::Ok;
        auto *weer = new FContributie(&m_leden, &shared().ver);
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY2(m_dialogs->messages().first().contains(QStringLiteral("lidnummer 21001002 waren ingevoerd")),
                 qPrintable(m_dialogs->messages().first()));
        QCOMPARE(weer->findChild<QLineEdit *>("Text1")->text(), QStringLiteral("21001002"));
        QCOMPARE(weer->kop(), QStringLiteral("DE SNELLE DUIF - PIETERS"));
        QCOMPARE(weer->tabel().textMatrix(3, Aantal), QStringLiteral("2"));
        QCOMPARE(weer->tabel().textMatrix(kTotaalRij, Totaal), QStringLiteral("2.3"));
        klik(weer, "Command2");
        weer->done(QDialog::Accepted);
        delete weer;
        Grid jaar;
        qortest::fixture(jaartotaalLaden(jaar), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(jaar.rows(), kJaarKopRijen + 1);
        QCOMPARE(jaar.textMatrix(kJaarKopRijen, Lidnr), QStringLiteral("21001002"));
        QCOMPARE(jaar.textMatrix(kJaarKopRijen, Factuur), QStringLiteral("2.3"));

        // Invoiced: nothing comes back.
        m_dialogs->shown.clear();
        auto *derde = new FContributie(&m_leden, &shared().ver);
        QCOMPARE(m_dialogs->messages().size(), 0);
        QCOMPARE(derde->tabel().textMatrix(3, Aantal), QStringLiteral("0"));
        derde->reject();
        delete derde;
        QCOMPARE(tariefLaden(jaar), QString());
        QCOMPARE(jaar.textMatrix(3, Aantal), QStringLiteral("0"));
        QCOMPARE(jaar.textMatrix(3, Bedrag), QStringLiteral("1.15"));
    }

    // Counts confirmed with Enter are stored with their member: a stop, and
    // then Escape on the reopened window, keep them (no question: nothing
    // typed is pending). The close box with a count still being typed asks,
    // names the cell, and "Nee" keeps the typing; "Ja" drops only that cell.
    void confirmedCountsOutliveEveryClose()
    {
        setDialogService(nullptr);
        const auto opgeslagen = [](int rij) {
            Grid t;
            const QString lid = tariefLaden(t);
            return lid + QLatin1Char('|') + t.textMatrix(rij, Aantal) + QLatin1Char('|')
                   + t.textMatrix(kTotaalRij, Totaal);
        };
        {
            auto *w = new FContributie(&m_leden, &shared().ver);
            auto *view = w->findChild<GridView *>("VScontributie");
            naarCel(*w, view, 1, Aantal);
            typEnter("1");
            typEnter("1.250,00");
            naarCel(*w, view, 7, Aantal);
            typEnter("2");
            typEnter("1250");
            delete w;   // the stop: no close path
        }
        QCOMPARE(opgeslagen(7), QStringLiteral("21001001|2|3750"));

        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        auto *w = new FContributie(&m_leden, &shared().ver);
        QCOMPARE(typist.teksten.size(), 1);
        QVERIFY(typist.teksten.first().contains(QStringLiteral("nog niet gefactureerd")));
        auto *view = w->findChild<GridView *>("VScontributie");
        naarCel(*w, view, 1, Aantal);
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(typist.teksten.size(), 1);
        delete w;
        QCOMPARE(opgeslagen(1), QStringLiteral("21001001|1|3750"));
        QCOMPARE(opgeslagen(7), QStringLiteral("21001001|2|3750"));

        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));   // the opening's notice
        w = new FContributie(&m_leden, &shared().ver);
        view = w->findChild<GridView *>("VScontributie");
        naarCel(*w, view, 9, Aantal);
        qortest::typen(QStringLiteral("3"));
        QTRY_VERIFY(view->bezigMetBewerken());
        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));   // "Nee", the default
        w->close();
        QTRY_COMPARE(typist.teksten.size(), 3);
        QVERIFY2(typist.teksten.last().startsWith(QStringLiteral("Wat in de cel is getypt")),
                 qPrintable(typist.teksten.last()));
        QVERIFY(w->isVisible());
        QTRY_VERIFY(view->bezigMetBewerken());
        const auto getypt = [view] {
            for (const QLineEdit *e : view->findChildren<QLineEdit *>())
                if (e->isVisible())
                    return e->text();
            return QStringLiteral("<geen editor>");
        };
        QCOMPARE(getypt(), QStringLiteral("3"));
        typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
        w->close();
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(typist.onverwacht, 0);
        delete w;
        QCOMPARE(opgeslagen(9), QStringLiteral("21001001|0|3750"));
        QCOMPARE(opgeslagen(7), QStringLiteral("21001001|2|3750"));
    }

    // A count whose store failed is the one work the close asks about:
    // "Nee" keeps the window, and "Ja" closes without storing it, as the
    // question says.
    void aCountThatFailedToStoreIsDroppedOnlyWhenAnswered()
    {
        auto *w = new FContributie(&m_leden, &shared().ver);
        auto *view = w->findChild<GridView *>("VScontributie");
        naarCel(*w, view, 1, Aantal);
        m_dialogs->messageAnswers << MsgResult::Ok;   // not stored
        {
            faults::FailingWrites vol(faults::Writer::File);
            typEnter("1");
        }
        QVERIFY(m_dialogs->sawMessage("is niet opgeslagen"));
        m_dialogs->messageAnswers << MsgResult::No;
        w->reject();
        QVERIFY(w->isVisible());
        QCOMPARE(m_dialogs->shown.last().standaard, MsgDefault::No);
        m_dialogs->messageAnswers << MsgResult::Yes;
        w->reject();
        QVERIFY(!w->isVisible());
        delete w;
        QVERIFY(m_dialogs->unexpected.isEmpty());
        Grid t;
        (void)tariefLaden(t);
        QCOMPARE(t.textMatrix(1, Aantal), QStringLiteral("0"));
    }

    // "Klaar / OK" that writes the waiting page names it and says that the
    // program restarts, before it does.
    void klaarSaysItRestarts()
    {
        auto *w = new FContributie(&m_leden, &shared().ver);
        typ(w->findChild<GridView *>("VScontributie"), 1, Aantal, "1");
        typ(w->findChild<GridView *>("VScontributie"), 1, Bedrag, "27,50");
        klik(w, "Command2");
        QCOMPARE(m_herstarts, 0);
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command1");
        QCOMPARE(m_herstarts, 1);
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("21001001-Contributie.pdf")));
        QVERIFY(m_dialogs->messages().first().endsWith(QStringLiteral("Het programma wordt nu opnieuw gestart.")));
        delete w;
    }

    // The member heading shows whole, on two lines where one is too short.
    void memberHeadingWhole()
    {
        FContributie w(&m_leden, &shared().ver);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *kop = w.findChild<QLabel *>("Label1");
        w.findChild<QLineEdit *>("Text1")->setText("25639999");
        QCOMPARE(kop->text(), QStringLiteral("Lidnummer 25639999 is niet in het ledenbestand"));
        const QFontMetrics fm(kop->font());
        const QRect vlak = kop->contentsRect();
        const QRect nodig = fm.boundingRect(QRect(0, 0, vlak.width(), 10000), Qt::TextWordWrap, kop->text());
        QVERIFY2(nodig.width() <= vlak.width() && nodig.height() <= vlak.height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4").arg(nodig.width()).arg(nodig.height())
                                .arg(vlak.width()).arg(vlak.height())));
    }

    // A payment typed in the year totals and confirmed with Enter is in the
    // file at once, read as the treasurer means it: the window dropped
    // without its close path (a stop) loses nothing. -1: refused.
    void aPaymentIsStoredWhenConfirmed_data()
    {
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<qint64>("centen");
        QTest::newRow("comma") << QStringLiteral("12,50") << qint64(1250);
        QTest::newRow("thousands") << QStringLiteral("1.000,00") << qint64(100000);
        QTest::newRow("letters") << QStringLiteral("abc") << qint64(-1);
    }
    void aPaymentIsStoredWhenConfirmed()
    {
        QFETCH(QString, getypt);
        QFETCH(qint64, centen);
        {
            Grid jaar, t;
            jaartotaalInrichten(jaar);
            tariefInrichten(t);
            t.setTextMatrix(1, Aantal, "1");
            t.setTextMatrix(1, Bedrag, "12.50");
            factuurToevoegen(jaar, t, "21001001", "BAKKER J");
            QVERIFY(jaartotaalBewaren(jaar));
        }
        setDialogService(nullptr);
        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        auto *w = new Contributiesom;
        naarCel(*w, w->view(), kJaarKopRijen, Betaald);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        typEnter(getypt);
        if (centen < 0) {
            QTRY_COMPARE(typist.teksten.size(), 1);
            QVERIFY(typist.teksten.first().contains(QStringLiteral("is geen bedrag")));
        } else {
            QCOMPARE(typist.teksten, QStringList());
        }
        delete w;
        Grid bewaard;
        qortest::fixture(jaartotaalLaden(bewaard), QStringLiteral("jaartotaalLaden"));
        const qint64 betaald = std::max<qint64>(centen, 0);
        QCOMPARE(values::centen(bewaard.textMatrix(kJaarKopRijen, Betaald)), betaald);
        QCOMPARE(values::centen(bewaard.textMatrix(kJaarKopRijen, Saldo)), 1250 - betaald);
        // Read back the way the lists read it: the print and the spreadsheet.
        bewaard.setCellChecked(kJaarKopRijen, Aanvinken, CellCheck::Checked);
        QVERIFY(verzameloverzicht(bewaard).totaal.contains(values::Format(double(betaald) / 100.0, "#####0.00 \u20ac")));
    }

    // In the year totals only the tick and the amount paid take input: Enter
    // on a payment passes the balance, and a digit typed next lands in the
    // cell reached or is refused there with a word, never lost without one.
    // A digit typed on the balance is refused, and no amount changes.
    void yearTotalsKeysPassTheBalance()
    {
        {
            Grid jaar, t;
            jaartotaalInrichten(jaar);
            tariefInrichten(t);
            t.setTextMatrix(1, Aantal, "1");
            t.setTextMatrix(1, Bedrag, "12.50");
            factuurToevoegen(jaar, t, "21001001", "BAKKER J");
            factuurToevoegen(jaar, t, "21001002", "DE BOER K");
            QVERIFY(jaartotaalBewaren(jaar));
        }
        Contributiesom w;
        GridView *view = w.view();
        const int eerste = kJaarKopRijen;
        const auto geweigerd = [view](const QModelIndex &cel) {
            QTest::qWait(20);
            QVERIFY(!view->bezigMetBewerken());
            QCOMPARE(view->currentIndex(), cel);
            QTRY_COMPARE(QToolTip::text(), GridView::geenInvoerTekst());
        };
        naarCel(w, view, eerste, Betaald);
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        typEnter("10");
        QTRY_VERIFY(!view->bezigMetBewerken());
        const QModelIndex volgende = view->currentIndex();
        QVERIFY(volgende.column() != Saldo);
        QVERIFY(volgende.flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        QTest::keyClick(view, '7');
        if (volgende.flags() & Qt::ItemIsEditable) {
            QTRY_VERIFY(view->bezigMetBewerken());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            geweigerd(volgende);
        }

        naarCel(w, view, eerste, Saldo);
        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY(view->currentIndex() != view->indexOf(eerste, Saldo));
        naarCel(w, view, eerste, Saldo);
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        QTest::keyClick(view, '5');
        geweigerd(view->indexOf(eerste, Saldo));
        Grid bewaard;
        qortest::fixture(jaartotaalLaden(bewaard), QStringLiteral("jaartotaalLaden"));
        QCOMPARE(values::centen(bewaard.textMatrix(eerste, Betaald)), 1000);
        QCOMPARE(values::centen(bewaard.textMatrix(eerste + 1, Betaald)), 0);
        QCOMPARE(values::centen(bewaard.textMatrix(eerste + 1, Saldo)), 1250);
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
        // An overview of no member ticked is no overview: nothing is written,
        // and the line says why.
        w.printLijst();
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(m_dialogs->uitkomsten(),
                 QStringList{QStringLiteral("jaartotaal-contributie.pdf is niet geschreven: er is geen lid aangevinkt "
                                            "(kolom \"Aanvinken\").")});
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
            QCOMPARE(values::centen(opSchijf.textMatrix(3, Betaald)), 2000);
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
        const QString tabel = m_folder->file("output/jaartotaal-contributie-tabel.xlsx");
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
        QCOMPARE(bewaard.textMatrix(3, Betaald), QStringLiteral("20.00"));
        QCOMPARE(bewaard.cellChecked(3, Aanvinken), CellCheck::Checked);
    }
};

QTEST_MAIN(TestGuiContributie)
#include "tst_gui_contributie.moc"
