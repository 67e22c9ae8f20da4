// The season-ledger window as the treasurer uses it: a payment typed into
// its cell survives the totals per race, and the window shows the whole
// ledger at once, opened maximised.

#include "coresupport.h"
#include "meldingsupport.h"

#include "basketing/jaartotaal.h"
#include "basketing/windows/jaartotaal.h"
#include "core/startup.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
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

    // "8.50" typed as V01's payment with Enter: it is in the ledger's file
    // while the window is still open, so a stop (the window dropped without
    // its closing, the file read anew) loses nothing confirmed.
    void aPaymentConfirmedIsOnDiskAtOnce()
    {
        auto *w = new JaartotaalVenster;
        betalingTypen(*w, QStringLiteral("8.50"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Grid bewaard;
        QVERIFY(jt::laden(bewaard));
        QCOMPARE(bewaard.valueMatrix(jt::KopRijen, jt::LidBetaald), 8.5);
        QCOMPARE(bewaard.textMatrix(jt::KopRijen, jt::Saldo), w->tabel().textMatrix(jt::KopRijen, jt::Saldo));
        delete w;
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
        d->messageAnswers << MsgResult::Ok;
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        d->inputAnswers << QStringLiteral("V77");
        d->messageAnswers << MsgResult::Ok;
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
        QCOMPARE(d->messages().last(), QStringLiteral("Er zijn geen gegevens voor \"V77\": er is niets afgedrukt."));
        d->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        d->inputAnswers << QStringLiteral("9999");
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command4")), Qt::LeftButton);
        QVERIFY(d->unexpected.isEmpty());
        setDialogService(nullptr);

        const QString lijst = m_folder->file("output/jaartotaal-inkorven-alle.pdf");
        const QString totalen = m_folder->file("output/jaartotaal-inkorven-totalen-per-wedvlucht-alle.pdf");
        QCOMPARE(QDir(m_folder->file("output")).entryList({"*.pdf"}, QDir::Files),
                 QStringList({QFileInfo(lijst).fileName(), QFileInfo(totalen).fileName()}));
        QVERIFY(d->messages().at(0).endsWith(QDir::toNativeSeparators(lijst)));
        for (const QString &pdf : {lijst, totalen}) {
            const QString tekst = qortest::pdfTekst(pdf);
            QVERIFY2(tekst.contains(QStringLiteral("Saldo")) && tekst.contains(QStringLiteral("ontvangt")),
                     qPrintable(tekst));
            QCOMPARE(qortest::buitenDrukgebied(pdf), QStringList());
        }
    }

    // "1,25" typed as V01's payment with Enter: the totals per race, their
    // saldo and the printed list read it as 1.25 as the row's saldo does.
    void aPaymentTypedWithACommaCountsToTheCent()
    {
        JaartotaalVenster w;
        betalingTypen(w, QStringLiteral("1,25"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Grid &g = *w.view()->grid();
        QTRY_COMPARE(g.textMatrix(jt::KopRijen, jt::LidBetaald), QStringLiteral("1,25"));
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
