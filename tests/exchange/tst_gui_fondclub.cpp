// The fond-club window of a race, used by keyboard and mouse: members typed
// into the list and looked up, the list saved only by "Klaar / OK", a
// station's race file chosen and read for the listed members, the list as a
// spreadsheet and back, and the participant list and labels in a PDF.

#include "core/globals.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/stores.h"
#include "exchange/fondclub.h"
#include "exchange/windows/fondclub.h"
#include "members/ledentabel.h"
#include "platform/grid.h"
#include "platform/xlsxlezen.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/racedata.h"

#include "basketing/support_poolsheets.h"
#include "exchange/support_fondclub.h"
#include "members/support_members.h"
#include "berichtensupport.h"
#include "coresupport.h"
#include "meldingsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace qor;
using namespace qor::members;

namespace {

QString lidnr(int i)
{
    return QStringLiteral("2563%1").arg(i, 4, 10, QLatin1Char('0'));
}

void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QAbstractButton *>(QString::fromLatin1(naam));
    QVERIFY2(b, naam);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types `tekst` into a cell of the list as the user does: F2, the text, Enter.
void typ(Fondclub &w, int rij, int kolom, const QString &tekst)
{
    auto *view = w.findChild<GridView *>(QStringLiteral("Flexfondclub"));
    QVERIFY(view);
    view->setFocus();
    view->setCurrentIndex(view->indexOf(rij, kolom));
    QTest::keyClick(view, Qt::Key_F2);
    QTest::qWait(0);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && view->isAncestorOf(editor));
    editor->selectAll();
    QTest::keyClicks(editor, tekst);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::qWait(0);   // the editor hands its text over once the event loop runs
}

QStringList rijen(const Grid &g, int tot)
{
    QStringList r;
    for (int i = 0; i <= tot; ++i) {
        QStringList cellen;
        for (int c = 0; c < g.cols(); ++c)
            cellen << g.textMatrix(i, c);
        r << cellen.join(QLatin1Char('|'));
    }
    return r;
}

} // namespace

class TestGuiFondclub : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    RestartSeam m_seam;
    int m_herstarts = 0;

    // A list file of the organisation with members in the rows given.
    void lijst(const QMap<int, QString> &leden)
    {
        Grid g;
        fondclub::inrichten(g);
        for (auto it = leden.begin(); it != leden.end(); ++it)
            g.setTextMatrix(it.key(), fondclub::Lidnummer, it.value());
        QVERIFY(g.saveGrid(fondclub::lijstpad(QStringLiteral("FON"))));
    }

    QString pdf(const QString &naam)
    {
        const QString pad = m_folder->file(naam);
        printer().setOutputPdf(pad);
        return pad;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::openStores(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        m_seam = qortest::telHerstarts(m_herstarts);
        Globals &g = globals();
        g.wedvlucht = QStringLiteral("A24-BOURGES                   ");
        g.wedvluchtnaam = QStringLiteral("A24-BOURGES");
        g.wedvluchtcode = QStringLiteral("A24");
        g.losdatum = QDateTime(QDate(2024, 5, 18), QTime(7, 15));
        racedata().werk.setCurrent(qortest::organisatieRij(QStringLiteral("FONDCLUB NOORD"), 3), 0);
        SharedObjects &s = shared();
        QVERIFY(QDir().mkpath(m_folder->file(QStringLiteral("vluchten"))));
        QVERIFY(createStore(s.vspoule, m_folder->file(QStringLiteral("vluchten/A24_poulen")), PouleRecord()));
        QVERIFY(createStore(s.duif, m_folder->file(QStringLiteral("vluchten/A24_duiven")), DuifRecord()));
        QVERIFY(createStore(s.klok, m_folder->file(QStringLiteral("vluchten/A24_klokken")), KlokRecord()));
        qortest::addLid({{NPOlidnr, lidnr(1)}, {Naam, "EEN"}, {Telefoon, "0592-123456"}, {GPSNoord, "+525900.00"},
                         {GPSOost, "+063300.00"}});
        qortest::addLid({{NPOlidnr, lidnr(2)}, {Naam, "TWEE"}, {GPSNoord, "+525900.00"}, {GPSOost, "+063300.00"}});
        qortest::addLid({{NPOlidnr, lidnr(3)}, {Naam, "DRIE"}});
    }

    void cleanup()
    {
        restartSeam() = m_seam;
        setDialogService(nullptr);
        printer().forgetOutput();
        resetShared();
        resetRaceData();
        m_folder.reset();
    }

    // A member number typed in the list brings the member's name and
    // telephone; an unknown number and a member without coordinates are
    // said; the list is saved by "Klaar / OK", which restarts the program,
    // and not by Escape (escapeAsksBeforeTheTypedListIsDropped).
    void membersAreTypedIntoTheList()
    {
        {
            Fondclub w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            typ(w, 1, 0, lidnr(1));
            // Every column in view: Enter in the number does not scroll
            // the table sideways under the user's next click.
            auto *view = w.findChild<GridView *>(QStringLiteral("Flexfondclub"));
            int breedte = 0;
            for (int c = 0; c < w.lijst().cols(); ++c)
                breedte += view->columnWidth(c);
            QVERIFY2(breedte <= view->viewport()->width(), qPrintable(QString::number(breedte)));
            QCOMPARE(view->horizontalScrollBar()->value(), 0);
            m_dialogs->messageAnswers << MsgResult::Ok;
            typ(w, 2, 0, QStringLiteral("99999999"));
            QCOMPARE(m_dialogs->messages(), QStringList{"NPO-lidnummer niet in het bestand!"});
            // Refused: the cell holds what it held; the number waits in its
            // editor, and Escape drops it.
            QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), QStringLiteral("99999999"));
            QVERIFY(w.lijst().textMatrix(2, 0).isEmpty());
            qortest::escape();
            m_dialogs->messageAnswers << MsgResult::Ok;
            typ(w, 3, 0, lidnr(3));
            QCOMPARE(m_dialogs->messages().last(), QStringLiteral("NPO-lidnummer zonder coordinaten!"));
            QCOMPARE(m_dialogs->shown.last().icon, MsgIcon::Critical);
            QCOMPARE(rijen(w.lijst(), 3), (QStringList{"NPO-lidnummer|Naam|Telnr.", "25630001|EEN|0592-123456",
                                                       "||", "25630003|DRIE|"}));
            klik(w, "Command2");
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(m_herstarts, 1);
        QCOMPARE(globals().taakgesloten, qint16(-1));
        QVERIFY(globals().wedvluchtcode.isEmpty());
        Grid bewaard;
        QVERIFY(bewaard.loadGrid(fondclub::lijstpad(QStringLiteral("FON"))));
        QCOMPARE(bewaard.rows(), fondclub::kRijen);
        openbasisbestanden();   // the restart closed them
        QCOMPARE(rijen(bewaard, 3).at(3), QStringLiteral("25630003|DRIE|"));

    }

    // Escape in an open cell cancels that edit only; Escape on a list
    // nobody changed closes at once and writes nothing. With a member typed
    // Escape asks, "Nee" the default: Enter keeps the window and the list,
    // "Ja" closes it without writing the file or restarting.
    void escapeAsksBeforeTheTypedListIsDropped()
    {
        setDialogService(nullptr);
        lijst({{1, lidnr(1)}});
        QFile f(fondclub::lijstpad(QStringLiteral("FON")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray voor = f.readAll();
        f.close();
        {
            Fondclub w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            auto *view = w.findChild<GridView *>(QStringLiteral("Flexfondclub"));
            view->setFocus();
            view->setCurrentIndex(view->indexOf(2, 0));
            qortest::typen(lidnr(2));
            QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            qortest::escape();
            QVERIFY(w.isVisible());
            QVERIFY(w.lijst().textMatrix(2, 0).isEmpty());
            qortest::Berichtentypist typist;
            qortest::escape();
            QVERIFY(!w.isVisible());
            QCOMPARE(typist.teksten, QStringList());
        }
        Fondclub w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typ(w, 2, 0, lidnr(2));
        QCOMPARE(w.lijst().textMatrix(2, 1), QStringLiteral("TWEE"));
        qortest::escapeVraagtEerst(w, [&w] { QCOMPARE(w.lijst().textMatrix(2, 0), lidnr(2)); });
        QCOMPARE(m_herstarts, 0);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), voor);
    }

    // A race file's long name is read whole in the file list.
    void theFileListShowsWholeNames()
    {
        using namespace qortest::udp;
        const QString naam = QStringLiteral("V01-QUIEVRAIN_A01-CLUB-2026.UDP");
        QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("transmit/") + naam),
                                  bestand({kop(QStringLiteral("180524"))})));
        Fondclub w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *bestanden = w.findChild<QListWidget *>(QStringLiteral("File1"));
        QCOMPARE(bestanden->count(), 1);
        QCOMPARE(bestanden->item(0)->text(), naam);
        const int nodig = bestanden->fontMetrics().horizontalAdvance(naam)
                          + 2 * (bestanden->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, bestanden) + 1);
        QVERIFY2(nodig <= bestanden->viewport()->width(),
                 qPrintable(QStringLiteral("%1 px for %2").arg(bestanden->viewport()->width()).arg(nodig)));
    }

    // The race file chosen in the file list with the keyboard is read for
    // the listed members up to the number typed; a line changed after it
    // was sealed is not read and the message says so. Without a chosen file
    // or with no number nothing is read.
    void aRaceFileIsReadForTheListedMembers()
    {
        lijst({{1, lidnr(1)}, {5, lidnr(2)}});
        using namespace qortest::udp;
        QStringList regels{kop(QStringLiteral("180524")), poule(QStringLiteral("2563"), lidnr(1), 1, 3),
                           poule(QStringLiteral("2563"), lidnr(2), 1, 1), poule(QStringLiteral("2563"), lidnr(3), 1, 1),
                           duif(lidnr(1), 24, 1000001, 1), duif(lidnr(1), 24, 1000002, 2),
                           duif(lidnr(1), 24, 1000003, 3), duif(lidnr(2), 24, 2000001, 1),
                           duif(lidnr(3), 24, 3000001, 1)};
        regels[7].replace(QStringLiteral("2000001"), QStringLiteral("2000009"));
        QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("transmit/D2563A24.UDP")), bestand(regels)));
        // Beside it a mailing's log and the federation result file: no race files.
        QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("transmit/UDP-mail.log")), "\"log\"\r\n"));
        QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("transmit/UA242563.UDP")),
                                  QByteArray("00005").leftJustified(157, '0') + "\r\n"
                                      + QByteArray("5011").leftJustified(92, '0') + "\r\n"));

        Fondclub w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command1");
        QCOMPARE(m_dialogs->messages().last(), QStringLiteral("Er is geen bestand gekozen!"));

        auto *bestanden = w.findChild<QListWidget *>(QStringLiteral("File1"));
        QCOMPARE(bestanden->count(), 1);
        QCOMPARE(bestanden->item(0)->text(), QStringLiteral("D2563A24.UDP"));
        bestanden->setFocus();
        QTest::keyClick(bestanden, Qt::Key_Home);
        QTest::keyClick(bestanden, Qt::Key_Return);
        auto *aantal = w.findChild<QLineEdit *>(QStringLiteral("Text1"));
        aantal->setFocus();
        aantal->selectAll();
        QTest::keyClicks(aantal, QStringLiteral("twee"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command1");
        QVERIFY(m_dialogs->messages().last().startsWith(QStringLiteral("Aantal te selecteren duiven")));
        QCOMPARE(shared().vspoule.recordCount(), 0);

        aantal->selectAll();
        QTest::keyClicks(aantal, QStringLiteral("2"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command1");
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("De wedvluchtgegevens zijn ingelezen.\n\n"
                                "1 regel(s) met een foute kontrolecode zijn niet ingelezen (regel 8)."));
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Duiven selecteren."));
        QCOMPARE(shared().vspoule.recordCount(), 2);
        QCOMPARE(shared().duif.recordCount(), 2);
        shared().duif.setIndex(QStringLiteral("Ringkey"));
        QCOMPARE(shared().duif.seek(QStringLiteral("24-1000003")), 1);
    }

    // A member's number typed over by one the member store does not know
    // (with the real message box): the list keeps the member, and neither
    // "Maak Excel bestand" nor "Klaar / OK" writes the refused number.
    void aRefusedMemberNumberIsNeverWritten()
    {
        setDialogService(nullptr);
        lijst({{1, lidnr(1)}});
        {
            Fondclub w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            auto melding = qortest::beantwoordMelding(&w);
            typ(w, 1, 0, QStringLiteral("25639999"));
            QTRY_VERIFY(melding->gezien);
            QCOMPARE(melding->tekst, QStringLiteral("NPO-lidnummer niet in het bestand!"));
            QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            QCOMPARE(w.lijst().textMatrix(1, 0), lidnr(1));
            // A click on a button drops the refused number waiting in its
            // cell; the command writes the list as it is stored.
            qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
            klik(w, "Command4");
            QTRY_COMPARE(typist.teksten.size(), 1);
            QVERIFY2(typist.teksten.first().startsWith(QStringLiteral("De lijst met 1 leden")),
                     qPrintable(typist.teksten.first()));
            QCOMPARE(w.lijst().textMatrix(1, 0), lidnr(1));
            klik(w, "Command2");
            QTRY_VERIFY(!w.isVisible());
        }
        Grid bewaard;
        QVERIFY(bewaard.loadGrid(fondclub::lijstpad(QStringLiteral("FON"))));
        QCOMPARE(bewaard.textMatrix(1, 0), lidnr(1));
        Grid excel;
        QVERIFY(leesXlsx(excel, m_folder->file(QStringLiteral("output/fondclub.xlsx"))));
        QCOMPARE(excel.textMatrix(1, 0), lidnr(1));
    }

    // "Maak Excel bestand" writes the list as a spreadsheet; "Lees Excel
    // bestand" reads every column of it back, telephone numbers included.
    // Each says which file and what it did.
    void theListAsASpreadsheetAndBack()
    {
        lijst({{1, lidnr(1)}, {2, lidnr(2)}, {4, QStringLiteral("02560001")}});
        Fondclub w;
        w.show();
        w.lijst().setTextMatrix(1, 1, QStringLiteral("EEN"));
        w.lijst().setTextMatrix(1, 2, QStringLiteral("0592-123456"));
        const QString xlsx = m_folder->file(QStringLiteral("output/fondclub.xlsx"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command4");
        QVERIFY(QFile::exists(xlsx));
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("De lijst met 3 leden is opgeslagen in het Excel-bestand:\n\n") + xlsx);
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Maak Excel bestand"));
        m_dialogs->shown.clear();

        // The row under the menu goes; the list keeps its size.
        w.lijst().setCurrent(2, 0);
        w.findChild<QAction *>(QStringLiteral("Mnu_fondclub_verwijderen"))->trigger();
        QCOMPARE(w.lijst().textMatrix(2, 0), QString());
        QCOMPARE(w.lijst().rows(), fondclub::kRijen);

        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command6");
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->messages().first().startsWith(
            QStringLiteral("De lijst is gelezen uit het Excel-bestand:\n\n") + xlsx + QStringLiteral("\n\n3 leden")));
        QCOMPARE(w.lijst().cols(), 3);
        QCOMPARE(w.lijst().rows(), fondclub::kRijen);
        QCOMPARE(rijen(w.lijst(), 4), (QStringList{"NPO-lidnummer|Naam|Telnr.", "25630001|EEN|0592-123456",
                                                   "25630002||", "||", "02560001||"}));
    }

    // The participant list prints the listed members found in the member
    // store, a new page after table row 70 whether or not all rows above it
    // were printed, and the count at the end; 17 labels on two columns fill
    // one sheet and start a second.
    void participantListAndLabels()
    {
        QMap<int, QString> leden;
        for (int i = 4; i <= 17; ++i)
            qortest::addLid({{NPOlidnr, lidnr(i)}, {Naam, QStringLiteral("LID%1").arg(i)}, {Adres, "Dorp 1"},
                             {Postcode, "9401AB"}, {Woonplaats, "ASSEN"}});
        for (int i = 1; i <= 16; ++i)
            leden.insert(i, lidnr(i));
        leden.insert(70, QStringLiteral("99999999"));   // not in the member store: still row 70
        leden.insert(75, lidnr(17));
        lijst(leden);

        Fondclub w;
        w.show();
        const QString deelnemers = pdf(QStringLiteral("deelnemers.pdf"));
        klik(w, "Command3");
        QVERIFY(m_dialogs->messages().isEmpty());
        const QStringList paginas = qortest::pdfTekst(deelnemers).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(paginas.size(), 2);
        QVERIFY(paginas.at(0).contains(QStringLiteral("Ledenlijst: FONDCLUB NOORD")));
        QVERIFY2(paginas.at(0).contains(QStringLiteral("25630001 ,EEN")), qPrintable(paginas.at(0)));
        QVERIFY(paginas.at(0).contains(QStringLiteral("0592-123456")));
        QVERIFY(!paginas.at(0).contains(QStringLiteral("99999999")));
        QVERIFY(paginas.at(1).contains(QStringLiteral("Ledenlijst: FONDCLUB NOORD")));
        QVERIFY(paginas.at(1).contains(QStringLiteral("LID17")));
        QVERIFY(paginas.at(1).contains(QStringLiteral("Aantal leden Fondclub: 17")));

        klik(w, "Option1");
        const QString labels = pdf(QStringLiteral("labels.pdf"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command5");
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("Totaal aantal labels afgedrukt: 17\n\nGeschreven: ") + QDir::toNativeSeparators(labels));
        const QStringList vellen = qortest::pdfTekst(labels).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(vellen.size(), 2);
        QCOMPARE(vellen.at(0).count(QStringLiteral("(2563)")), 16);
        QCOMPARE(vellen.at(1).count(QStringLiteral("(2563)")), 1);
        QVERIFY(vellen.at(1).contains(QStringLiteral("LID17")));
    }
};

QTEST_MAIN(TestGuiFondclub)
#include "tst_gui_fondclub.moc"
