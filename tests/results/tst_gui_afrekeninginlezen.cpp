// The settlements ledger window, used by mouse and keyboard: a received
// settlement read into "uitbetalen.grd" once however often it is read (also
// while another race is open), the lines that add nothing, paid rows
// removed, and the ledger saved on every way out, never over a damaged file.

#include "basketing/uitbetalen.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/startup.h"
#include "members/ledentabel.h"
#include "platform/grid.h"
#include "platform/gridfile.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/mapkeuze.h"
#include "race_setup/racedata.h"
#include "results/afrekeninglezen.h"
#include "results/windows/afrekeninginlezen.h"

#include "basketing/support_poolsheets.h"
#include "members/support_members.h"
#include "coresupport.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace qor;
using namespace qor::members;

namespace {

// A member line of a settlement: number, name, the count columns, and the
// prize money right-aligned in characters 95-107.
QString lidregel(const QString &lidnr, const QString &naam, const QString &geld)
{
    return lidnr + QLatin1Char(' ') + naam.leftJustified(20) + QString(65, QLatin1Char(' '))
           + geld.rightJustified(13);
}

QByteArray afrekeningtekst(const QString &race)
{
    const QStringList r{
        QString(121, QLatin1Char('-')),
        QStringLiteral("NPO AFDELING 6, wedvlucht: ") + race + QStringLiteral(", gelost: za 18/mei/2024 08:15 uur, aantal duiven: 412 "),
        QStringLiteral("INKORFCENTRUM/VERENIGING: 2563 DE SNELLE, ASSEN").leftJustified(95)
            + QStringLiteral("NR. AFREKENING: 17*2563"),
        lidregel(QStringLiteral("25630001"), QStringLiteral("EEN"), QStringLiteral("12,50")),
        lidregel(QStringLiteral("25630002"), QStringLiteral("TWEE"), QStringLiteral("0,004")),
        lidregel(QStringLiteral("25630003"), QStringLiteral("DRIE"), QString()),
        lidregel(QStringLiteral("99990001"), QStringLiteral("ONBEKEND"), QStringLiteral("5,00")),
        lidregel(QStringLiteral("25630004"), QStringLiteral("VIER"), QStringLiteral("1.234,00")),
        QStringLiteral("TOTAAL").leftJustified(95) + QStringLiteral("1.246,50").rightJustified(13),
    };
    return (r.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

void klik(QWidget &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY2(b, naam);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Clicks the file in the window's file list, as the user picks it.
void kiesBestand(Afrekening &w, const QString &naam)
{
    QListWidget *lijst = w.keuze()->bestanden();
    const QList<QListWidgetItem *> items = lijst->findItems(naam, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(lijst->viewport(), Qt::LeftButton, {}, lijst->visualItemRect(items.first()).center());
    QCOMPARE(w.keuze()->gekozenBestand().section(QLatin1Char('/'), -1), naam);
}

// The ledger rows as "member|name|race|organisation|money|paid|key".
QStringList rijen(const Grid &g)
{
    QStringList r;
    for (int i = 1; i < g.rows(); ++i) {
        QStringList cellen;
        for (int c = 0; c < uitbetalen::Kolommen; ++c)
            cellen << g.textMatrix(i, c);
        r << cellen.join(QLatin1Char('|'));
    }
    return r;
}

QStringList opgeslagen()
{
    Grid g;
    if (!uitbetalen::laden(g))
        return {QStringLiteral("<unreadable>")};
    return rijen(g);
}

} // namespace

class TestGuiAfrekeningInlezen : public QObject {
    Q_OBJECT

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    RestartSeam m_seam;
    int m_herstarts = 0;
    QStringList m_geopend;

    void kiesRace(const QString &race)
    {
        Globals &g = globals();
        g.wedvlucht = race.leftJustified(30);
        g.wedvluchtnaam = race;
        g.wedvluchtcode = race.left(3);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<qortest::ProgramFolder>();
        qortest::openStores(*m_folder);
        m_dialogs = std::make_shared<ScriptedDialogs>();
        setDialogService(m_dialogs);
        m_seam = qortest::telHerstarts(m_herstarts);
        qortest::vangGeopend(m_geopend);
        resetRaceData();
        const int npo = qortest::organisatieRij(QStringLiteral("NPO AFDELING 6"), 1);
        racedata().werk.setCurrent(npo, 0);
        kiesRace(QStringLiteral("A24-BOURGES"));
        const QStringList namen{"EEN", "TWEE", "DRIE", "VIER"};
        for (int i = 1; i <= 4; ++i)
            qortest::addLid({{NPOlidnr, QStringLiteral("2563000%1").arg(i)}, {Naam, namen.at(i - 1)}});
        QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("transmit/afrekening-A24.txt")),
                                  afrekeningtekst(QStringLiteral("A24-BOURGES"))));
    }

    void cleanup()
    {
        desktop::resetSeam();
        restartSeam() = m_seam;
        setDialogService(nullptr);
        resetShared();
        resetRaceData();
        m_folder.reset();
    }

    // Member lines with prize money of a cent or more become rows; lines of
    // no member, with less than a cent or without money add nothing. Read again, and read while the
    // next race is open, the settlement adds nothing more: the key holds the
    // race the settlement names. Every reading is logged and saved.
    void aSettlementIsPaidOnce()
    {
        const QString bestand = m_folder->file(QStringLiteral("transmit/afrekening-A24.txt"));
        const QString sleutelvlucht = QStringLiteral("A24-BOURGES-17*2563");
        const QStringList verwacht{
            QStringLiteral("25630001|EEN|A24-BOURGES|NPO AFDELING 6|12,50||25630001-") + sleutelvlucht,
            QStringLiteral("25630004|VIER|A24-BOURGES|NPO AFDELING 6|1.234,00||25630004-") + sleutelvlucht,
        };
        for (const QString &race : {QStringLiteral("A24-BOURGES"), QStringLiteral("A24-BOURGES"),
                                    QStringLiteral("A25-ORLEANS")}) {
            kiesRace(race);
            Afrekening w;
            w.show();
            kiesBestand(w, QStringLiteral("afrekening-A24.txt"));
            m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
            klik(w, "Command3");
            QCOMPARE(m_dialogs->messages().mid(m_dialogs->messages().size() - 2),
                     (QStringList{QStringLiteral("Bestand inlezen is klaar!"),
                                  QStringLiteral("Gegevens zijn gewijzigd en worden opgeslagen op de harde schijf.\n\n"
                                                 "Programma wordt automatisch opnieuw opgestart.")}));
            QCOMPARE(opgeslagen(), verwacht);
            QCOMPARE(globals().taakgesloten, qint16(-1));
            QVERIFY(w.isVisible());
            klik(w, "Command2");
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(m_herstarts, 3);
        const QString log = QString::fromLatin1(qortest::readAll(afrekening::logpad()));
        QCOMPARE(log.count(QStringLiteral("\r\n")), 3);
        QVERIFY2(log.contains(QRegularExpression(QStringLiteral(
                     "^#\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d#,\"A24\",\"NPO AFDELING 6\",\"")
                                                   + QRegularExpression::escape(bestand) + QStringLiteral("\"\r\n"))),
                 qPrintable(log));
        QCOMPARE(m_geopend.size(), 3);
    }

    // A row of the ledger is paid out in the cents every money cell of the
    // program reads: a decimal comma or point, a half cent away from zero.
    void ledgerAmountsAreReadAsMoney_data()
    {
        QTest::addColumn<QString>("geld");
        QTest::addColumn<qint64>("centen");
        QTest::newRow("komma") << "12,50" << qint64(1250);
        QTest::newRow("punt") << " 7.5 " << qint64(750);
        QTest::newRow("halve cent") << "0,125" << qint64(13);
        QTest::newRow("duizendtallen") << "1.234,00" << qint64(123400);
        QTest::newRow("leeg") << "" << qint64(0);
    }
    void ledgerAmountsAreReadAsMoney()
    {
        QFETCH(QString, geld);
        QFETCH(qint64, centen);
        Grid ledger;
        ledger.setCols(uitbetalen::Kolommen);
        ledger.setRows(2);
        ledger.setFixedRows(1);
        ledger.setTextMatrix(1, uitbetalen::Lidnummer, QStringLiteral("25630001"));
        ledger.setTextMatrix(1, uitbetalen::Prijzengeld, geld);
        const QList<uitbetalen::Uitbetaling> betaald = uitbetalen::uitbetalen(ledger, QStringLiteral("25630001"),
                                                                             QStringLiteral("A24-18/05/24"));
        QCOMPARE(betaald.size(), 1);
        QCOMPARE(betaald.at(0).centen, centen);
    }

    // Without a chosen file the reading says so, and the ledger is still saved.
    void noFileChosen()
    {
        Afrekening w;
        w.show();
        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
        klik(w, "Command3");
        QCOMPARE(m_dialogs->shown.at(0).text, QStringLiteral("Er is geen bestand gekozen!"));
        QVERIFY(m_dialogs->shown.at(0).title.startsWith(QStringLiteral("Probleem met station ")));
        QVERIFY(QFile::exists(uitbetalen::bestand()));
        QVERIFY(opgeslagen().isEmpty());
    }

    // "Uitbetaald verwijderen" removes the rows with a paid mark and saves;
    // an amount typed in the ledger is saved as it is confirmed, and the
    // window closed with Escape restarts the program.
    void paidRowsGoAndEditsAreSaved()
    {
        Grid g;
        QVERIFY(uitbetalen::laden(g));
        g.setRows(4);
        for (int r = 1; r <= 3; ++r) {
            g.setTextMatrix(r, uitbetalen::Lidnummer, QStringLiteral("2563000%1").arg(r));
            g.setTextMatrix(r, uitbetalen::Prijzengeld, QStringLiteral("1,00"));
        }
        g.setTextMatrix(2, uitbetalen::Uitbetaald, QStringLiteral("A23-11/05/24"));
        QVERIFY(uitbetalen::bewaren(g));

        Afrekening w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        klik(w, "Command1");
        QCOMPARE(w.ledger().rows(), 3);
        QStringList nu = opgeslagen();
        QCOMPARE(nu.size(), 2);
        QVERIFY(nu.at(0).startsWith(QStringLiteral("25630001|")) && nu.at(1).startsWith(QStringLiteral("25630003|")));

        auto *view = w.findChild<GridView *>(QStringLiteral("Flexafrekening"));
        view->setFocus();
        view->setCurrentIndex(view->indexOf(2, uitbetalen::Prijzengeld));
        QTest::keyClick(view, Qt::Key_F2);
        QTest::qWait(0);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && view->isAncestorOf(editor));
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("7,25"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(0);   // the editor hands its text over once the event loop runs
        // Confirmed, it is on disk before the window closes (a stop keeps it),
        // as the amount it counts.
        nu = opgeslagen();
        QVERIFY2(nu.at(1).startsWith(QStringLiteral("25630003||||7.25|")), qPrintable(nu.at(1)));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(m_herstarts, 1);
        nu = opgeslagen();
        QVERIFY2(nu.at(1).startsWith(QStringLiteral("25630003||||7.25|")), qPrintable(nu.at(1)));
    }

    // A ledger that cannot be read is said to be damaged and never saved over.
    void damagedLedgerIsNotSavedOver()
    {
        const QByteArray kapot("dit is geen grid-bestand");
        QVERIFY(qortest::writeAll(uitbetalen::bestand(), kapot));
        m_dialogs->messageAnswers << MsgResult::Ok;
        Afrekening w;
        QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("kan niet worden gelezen")));
        w.show();
        kiesBestand(w, QStringLiteral("afrekening-A24.txt"));
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command3");
        QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("is niet opgeslagen")));
        klik(w, "Command2");
        QVERIFY(!w.isVisible());
        QCOMPARE(qortest::readAll(uitbetalen::bestand()), kapot);
    }
};

QTEST_MAIN(TestGuiAfrekeningInlezen)
#include "tst_gui_afrekeninginlezen.moc"
