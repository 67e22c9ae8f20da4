// The season-ledger window as the treasurer uses it: a payment typed into
// its cell survives the totals per race, and the window shows the whole
// ledger at once, opened maximised.

#include "berichtensupport.h"
#include "coresupport.h"
#include "meldingsupport.h"

#include "basketing/jaartotaal.h"
#include "basketing/windows/jaartotaal.h"
#include "core/startup.h"
#include "platform/faults.h"
#include "platform/grid.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/values.h"
#include "platform/windows/tekstviewer.h"
#include "platform/windows/gridview.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qor;
namespace jt = qor::jaartotaal;

class TestGuiJaartotaal : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    RestartSeam m_seam;
    int m_herstarts = 0;

    static jt::Boeking boeking(const QString &code, const QString &lidnr)
    {
        jt::Boeking b;
        b.wedvluchtcode = code;
        b.lidnr = lidnr;
        b.naam = QStringLiteral("JANSEN");
        b.gezet = 4;
        b.kosten.vracht = 120;
        b.kosten.poules = 730;
        return b;
    }

    // The window shown, the payment typed into V01's "Lid betaald" cell
    // (the cell opens as the cursor reaches it).
    static void betalingTypen(JaartotaalVenster &w, const QString &tekst)
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        GridView *view = w.view();
        view->setFocus();
        view->setCurrentIndex(view->indexOf(jt::KopRijen, jt::LidBetaald));
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), tekst);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::freshProgram(*m_folder);
        setDialogService(nullptr);
        m_seam = qortest::telHerstarts(m_herstarts);
        QVERIFY(jt::boekenInBestand(boeking(QStringLiteral("V01"), QStringLiteral("22010001"))));
        QVERIFY(jt::boekenInBestand(boeking(QStringLiteral("V02"), QStringLiteral("22010001"))));
    }
    void cleanup()
    {
        restartSeam() = m_seam;
        m_folder.reset();
    }

    // "8.50" typed as V01's payment, then "Totalen per wedvlucht", "Nee" and
    // "Klaar / OK": the payment is in the ledger file (it was dropped once).
    void aTypedPaymentIsKeptThroughTheTotals()
    {
        JaartotaalVenster w;
        betalingTypen(w, QStringLiteral("8.50"));

        const auto vraag = qortest::beantwoordMelding(this, Qt::Key_Return, QStringLiteral("Nee"));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command4")), Qt::LeftButton);
        QTRY_VERIFY(vraag->gezien);
        QVERIFY(vraag->tekst.startsWith(QStringLiteral("wilt u dit overzicht printen?")));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

        Grid bewaard;
        QVERIFY(jt::laden(bewaard));
        QCOMPARE(bewaard.textMatrix(jt::KopRijen, jt::Sleutel), QStringLiteral("V01-22010001"));
        QCOMPARE(bewaard.valueMatrix(jt::KopRijen, jt::LidBetaald), 8.5);
        // The saldo of the row took the payment; the totals never reached the file.
        QCOMPARE(jt::saldo(bewaard, jt::KopRijen), jt::saldo(bewaard, jt::KopRijen + 1) - 850);
        QCOMPARE(bewaard.rows(), jt::KopRijen + 2);
    }

    // A payment confirmed with Enter is in the ledger file at once, read as
    // the treasurer means it: the window dropped without its close path (as a
    // stop drops it) loses nothing. What is no amount is refused with a
    // message and put back; the file keeps what it held. -1: refused.
    void aPaymentIsStoredWhenConfirmed_data()
    {
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<qint64>("centen");
        QTest::newRow("comma") << QStringLiteral("1,05") << qint64(105);
        QTest::newRow("thousands") << QStringLiteral("1.000,00") << qint64(100000);
        QTest::newRow("letters") << QStringLiteral("abc") << qint64(-1);
        QTest::newRow("a thousand or one") << QStringLiteral("1.000") << qint64(-1);
    }
    void aPaymentIsStoredWhenConfirmed()
    {
        QFETCH(QString, getypt);
        QFETCH(qint64, centen);
        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        auto *w = new JaartotaalVenster;
        betalingTypen(*w, getypt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Grid &g = *w->view()->grid();
        if (centen < 0) {
            QTRY_COMPARE(typist.teksten.size(), 1);
            QVERIFY2(typist.teksten.first().startsWith(QStringLiteral("\"") + getypt + QStringLiteral("\"")),
                     qPrintable(typist.teksten.first()));
            QCOMPARE(g.textMatrix(jt::KopRijen, jt::LidBetaald), QString());
            // The entry waits in the cell's editor for the user to correct.
            QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), getypt);
        } else {
            QCOMPARE(g.displayText(jt::KopRijen, jt::LidBetaald), values::Format(double(centen) / 100.0, "####0.00"));
            QCOMPARE(typist.teksten, QStringList());
        }
        delete w;

        Grid bewaard;
        QVERIFY(jt::laden(bewaard));
        QCOMPARE(values::centen(bewaard.textMatrix(jt::KopRijen, jt::LidBetaald)), std::max<qint64>(centen, 0));
        QCOMPARE(values::centen(bewaard.textMatrix(jt::KopRijen, jt::Saldo)), 850 - std::max<qint64>(centen, 0));
    }

    // Stored as confirmed, Escape has nothing to ask; a payment whose save
    // failed was said, and Escape asks before it drops it ("Nee" keeps the
    // window).
    void escapeAsksOnlyAboutWhatIsNotStored()
    {
        {
            qortest::Berichtentypist typist;
            JaartotaalVenster w;
            betalingTypen(w, QStringLiteral("2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            qortest::escape();
            QVERIFY(!w.isVisible());
            QCOMPARE(typist.teksten, QStringList());
        }
        const QByteArray voor = qortest::readAll(jt::bestand());
        JaartotaalVenster w;
        betalingTypen(w, QStringLiteral("3"));
        {
            qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
            faults::FailingWrites vol(faults::Writer::File);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(typist.teksten.size(), 1);
            QVERIFY(typist.teksten.first().contains(QStringLiteral("kan niet worden geschreven")));
        }
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.view()->setFocus();
        QTRY_VERIFY(QApplication::focusWidget());
        qortest::escapeVraagtEerst(w);
        QCOMPARE(qortest::readAll(jt::bestand()), voor);
    }

    // "Print lijst" and "Totalen per wedvlucht" -> Ja are two documents, each
    // named after its selection, with every column ("Saldo" the last) inside
    // the page; a selection that finds nothing prints nothing and says so.
    void eachPrintItsOwnFileAndASelectionOfNothingNone()
    {
        auto d = std::make_shared<ScriptedDialogs>();
        setDialogService(d);
        JaartotaalVenster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        d->inputAnswers << QStringLiteral("9999");
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        d->inputAnswers << QStringLiteral("V77");
        d->messageAnswers << MsgResult::Ok;
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        QCOMPARE(d->messages().last(), QStringLiteral("Er zijn geen gegevens voor \"V77\": er is niets afgedrukt."));
        d->messageAnswers << MsgResult::Yes;
        d->inputAnswers << QStringLiteral("9999");
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command4")), Qt::LeftButton);
        // "Print lijst" while the table shows the totals prints those, under
        // their name: the list of the ledger stays as it was.
        const QString lijst = m_folder->file("output/jaartotaal-inkorven-alle.pdf");
        const QByteArray eerst = qortest::readAll(lijst);
        d->inputAnswers << QStringLiteral("9999");
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        QVERIFY(d->unexpected.isEmpty());
        setDialogService(nullptr);

        const QString totalen = m_folder->file("output/jaartotaal-inkorven-totalen-per-wedvlucht-alle.pdf");
        QCOMPARE(QDir(m_folder->file("output")).entryList({"*.pdf"}, QDir::Files),
                 QStringList({QFileInfo(lijst).fileName(), QFileInfo(totalen).fileName()}));
        QCOMPARE(qortest::readAll(lijst), eerst);
        // Each print says the file it wrote, the second of the totals as replacing its first print.
        QCOMPARE(d->uitkomsten(),
                 (QStringList{QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(lijst),
                              QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(totalen),
                              QStringLiteral("Opnieuw geschreven (de vorige afdruk is vervangen): ")
                                  + QDir::toNativeSeparators(totalen)}));
        for (const QString &pdf : {lijst, totalen}) {
            const QString tekst = qortest::pdfTekst(pdf);
            QVERIFY2(tekst.contains(QStringLiteral("Saldo")) && tekst.contains(QStringLiteral("ontvangt")),
                     qPrintable(tekst));
            QCOMPARE(qortest::buitenDrukgebied(pdf), QStringList());
        }
    }

    // "Maak Excel bestand": the workbook of the selection is written, opened
    // and named; when no program opens it, the message names the file that
    // was written instead of saying that Excel is missing, and no second
    // table is written beside it.
    void theWorkbookIsNamed()
    {
        auto d = std::make_shared<ScriptedDialogs>();
        setDialogService(d);
        QStringList geopend;
        qortest::vangGeopend(geopend);
        JaartotaalVenster w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QString werkmap = m_folder->file("output/jaartotaal-inkorven-alle.xlsx");
        d->messageAnswers << MsgResult::Yes;
        d->inputAnswers << QStringLiteral("9999");
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
        QCOMPARE(geopend, QStringList{werkmap});
        QCOMPARE(d->uitkomsten(), QStringList{QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(werkmap)});

        desktop::seam().open = [](const QUrl &) { return false; };
        d->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        d->inputAnswers << QStringLiteral("9999");
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
        QVERIFY2(d->messages().last().startsWith(QStringLiteral("Opnieuw geschreven (de vorige afdruk is vervangen): ")
                                                 + QDir::toNativeSeparators(werkmap)),
                 qPrintable(d->messages().last()));
        QVERIFY(d->messages().last().contains(QStringLiteral("geen programma")));
        QVERIFY(!d->sawMessage(QStringLiteral("Excel niet geinstalleerd")));
        QCOMPARE(QDir(m_folder->file("output")).entryList({"*.xlsx"}, QDir::Files),
                 QStringList{QFileInfo(werkmap).fileName()});
        QVERIFY(d->unexpected.isEmpty());
        w.done(QDialog::Rejected);
        desktop::resetSeam();
        tekstviewer::seam() = nullptr;
        setDialogService(nullptr);
    }

    // "1,25" typed as V01's payment with Enter: the totals per race, their
    // saldo and the printed list read it as 1.25 as the row's saldo does.
    void aPaymentTypedWithACommaCountsToTheCent()
    {
        JaartotaalVenster w;
        betalingTypen(w, QStringLiteral("1,25"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Grid &g = *w.view()->grid();
        QTRY_COMPARE(g.textMatrix(jt::KopRijen, jt::LidBetaald), QStringLiteral("1.25"));
        QCOMPARE(jt::saldo(g, jt::KopRijen), 850 - 125);

        const QStringList lijst = jt::lijstregels(g, QDateTime(QDate(2026, 12, 17), QTime(8, 0)));
        QVERIFY2(lijst.at(6).contains(QStringLiteral("1.25 \u20ac")), qPrintable(lijst.at(6)));
        QVERIFY2(lijst.last().contains(QStringLiteral("1.25 \u20ac")), qPrintable(lijst.last()));

        const auto vraag = qortest::beantwoordMelding(this, Qt::Key_Return, QStringLiteral("Nee"));
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command4")), Qt::LeftButton);
        QTRY_VERIFY(vraag->gezien);
        int totaal = -1;
        for (int r = jt::KopRijen; r < g.rows(); ++r)
            if (g.isSubtotal(r) && g.textMatrix(r, jt::Sleutel).endsWith(QStringLiteral("V01")))
                totaal = r;
        QVERIFY(totaal > 0);
        QCOMPARE(g.valueMatrix(totaal, jt::LidBetaald), 1.25);
        QCOMPARE(g.displayText(totaal, jt::LidBetaald), QStringLiteral("1.25"));
        // The totals line adds up: Saldo = costs - paid.
        QCOMPARE(g.valueMatrix(totaal, jt::Saldo), 8.5 - 1.25);
        w.done(QDialog::Rejected);
    }

    // Opened from the menu it is maximised; at the width of a 1366 screen
    // every column, the member's number and name included, is on screen.
    void opensMaximisedWithEveryColumnOnScreen()
    {
        bool gemaximaliseerd = false;
        QTimer::singleShot(0, this, [&] {
            if (auto *w = qobject_cast<JaartotaalVenster *>(QApplication::activeModalWidget())) {
                gemaximaliseerd = w->windowState() & Qt::WindowMaximized;
                w->reject();
            }
        });
        openJaartotaal(nullptr);
        QVERIFY(gemaximaliseerd);

        JaartotaalVenster w;
        w.setWindowState(Qt::WindowNoState);
        w.resize(1366, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QHeaderView *kop = w.view()->horizontalHeader();
        const int ruimte = w.view()->viewport()->width();
        for (int c : {int(jt::LidBetaald), int(jt::LidOntvangt), int(jt::Saldo), int(jt::Lidnummer), int(jt::Naam)})
            QVERIFY2(kop->sectionViewportPosition(c) + kop->sectionSize(c) <= ruimte,
                     qPrintable(QStringLiteral("kolom %1 tot %2 van %3").arg(c)
                                    .arg(kop->sectionViewportPosition(c) + kop->sectionSize(c)).arg(ruimte)));
        w.reject();
    }
};

QTEST_MAIN(TestGuiJaartotaal)
#include "tst_gui_jaartotaal.moc"
