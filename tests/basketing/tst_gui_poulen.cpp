// The member pool sheet: filling from the sheet and the pool table, the
// checks of a typed count (message, correction, and the sheet keeping its
// count), the amount due on stepping and on closing, and F11/F12.

#include "coresupport.h"
#include "support_poolsheets.h"

#include "core/globals.h"
#include "core/shared.h"
#include "basketing/poolentry.h"
#include "basketing/poolsheet.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"
#include "basketing/windows/poulen.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

using namespace qor;

namespace {
const QString Lidnr = QStringLiteral("12340001");
}

class TestGuiPoulen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fillsTheSheet();
    void entryChecks_data();
    void entryChecks();
    void theStakeCoversThePigeonsBasketed();
    void pigeonExtrasFollowTheFirstEntry();
    void pigeonExtraAlikeInBothWindows();
    void stepsWrapAround();
    void lastPoolGoesBackToTheFirstRowShown();
    void freightOfTheLastPoolOnStepAndClose();
    void aRefusedCountGivesWayAsInTheSheetTable_data();
    void aRefusedCountGivesWayAsInTheSheetTable();
    void theLastRowWithoutANameShowsWhatTheSheetHolds();
    void enterOnAnUntypedCountGoesOn();
    void aClickOnTheXChoosesItAndTakesNoKey();

private:
    void typ(Poulen &w, int row, const QString &tekst);
    int m_npo = 0;
    int m_zonder = 0;
    int m_sheet1 = 0;
    int m_sheet2 = 0;
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};

void TestGuiPoulen::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
    qortest::inkorven(QStringLiteral("1234"), Lidnr);

    // Freight 10, result list 250; a second organisation without result fee.
    m_npo = qortest::organisatieRij(QStringLiteral("A01-NPO"), 1, 10, 0, 0, 250);
    qortest::pool(m_npo, 1, QStringLiteral("INLEG"), 1, 50);
    qortest::pool(m_npo, 2, QStringLiteral("LIEFHEBBER"), 10, 100);
    qortest::pool(m_npo, 3, QStringLiteral("SENSATIE"), 17, 20);
    qortest::pool(m_npo, 5, QStringLiteral("PER5"), 14, 30);
    qortest::pool(m_npo, 6, QStringLiteral("DUO"), 1, 30, 0, true);
    qortest::pool(m_npo, 36, QStringLiteral("NAINLEG"), 1, 40);
    m_zonder = qortest::organisatieRij(QStringLiteral("A02-KRING"), 2, 10);
    m_sheet1 = qortest::sheetRij(m_npo);
    m_sheet2 = qortest::sheetRij(m_zonder);
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(m_sheet1, poulestaat::Inleg, QStringLiteral("6"));
    fp.setCurrent(m_sheet1, poulestaat::Inleg);
}

void TestGuiPoulen::cleanup()
{
    setDialogService(nullptr);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

void TestGuiPoulen::typ(Poulen &w, int row, const QString &tekst)
{
    GridView *v = w.view();
    QVERIFY(v->gridModel()->setData(v->indexOf(row, poulstaatkolom::Aantal), tekst, Qt::EditRole));
}

void TestGuiPoulen::fillsTheSheet()
{
    Poulen w;
    const Grid &g = w.lijst().poulstaat();
    QCOMPARE(w.windowTitle(), QStringLiteral("        [ A01-NPO ]  [ JANSEN ]"));
    QCOMPARE(g.rows(), 38);
    QVERIFY(!g.rowHidden(0));
    QCOMPARE(g.textMatrix(0, 1), QStringLiteral("UITSLAG"));
    QCOMPARE(g.textMatrix(0, 4), QStringLiteral("2.50 €"));
    QCOMPARE(g.textMatrix(1, 0), QStringLiteral("0"));
    QCOMPARE(g.textMatrix(1, 2), QStringLiteral("6"));
    QCOMPARE(g.textMatrix(1, 6), QStringLiteral("3.00 €"));
    QCOMPARE(g.textMatrix(5, 0), QStringLiteral("3"));   // numbered among the named pools
    QVERIFY(g.rowHidden(4));
    QVERIFY(!g.rowHidden(36));
    QCOMPARE(g.textMatrix(36, 4), QStringLiteral("0.10 €"));   // the freight on opening
    QCOMPARE(g.textMatrix(37, 1), QStringLiteral("Totaal gepould"));
    QCOMPARE(g.textMatrix(37, 6), QStringLiteral("3.00 €"));
    QCOMPARE(g.row(), 0);
    QCOMPARE(g.col(), 2);
    // Shown at its opening size, every column is in view: the amounts and
    // the total need no scrolling sideways.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *view = w.findChild<GridView *>(QStringLiteral("poulstaat"));
    int breedte = 0;
    for (int c = 0; c < g.cols(); ++c)
        if (!view->isColumnHidden(c))
            breedte += view->columnWidth(c);
    QVERIFY2(breedte <= view->viewport()->width(),
             qPrintable(QStringLiteral("%1 px for %2").arg(view->viewport()->width()).arg(breedte)));
    QVERIFY(!view->horizontalScrollBar()->isVisible());
}

void TestGuiPoulen::entryChecks_data()
{
    QTest::addColumn<int>("niveau");
    QTest::addColumn<QString>("inleg");
    QTest::addColumn<int>("rij");
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<QString>("melding");
    // The sheet's count afterwards, and what the cell shows: the count the
    // refusing rule allows, else what the sheet held.
    QTest::addColumn<QString>("sheet");

    QTest::newRow("fanciers' bet 3") << 1 << "6" << 2 << "3" << "Liefhebberswed max. 1X inleg voor alle duiven!"
                                     << "1";
    QTest::newRow("sensation pool at most the pigeons")
        << 1 << "6" << 3 << "9" << "Inleg mag niet groter zijn dan de inleg bij voorgaande poule!" << "";
    QTest::newRow("sensation pool accepted") << 1 << "6" << 3 << "4" << "" << "4";
    QTest::newRow("once per 5 without pigeons")
        << 1 << "" << 5 << "1" << "Inleg mag niet groter zijn dan de inleg bij voorgaande poule!" << "";
    QTest::newRow("grouped above the pool before")
        << 1 << "6" << 6 << "2" << "Het aantal poulen is groter dan het aantal poulen in voorgaande poule!" << "0";
    QTest::newRow("last pool takes any count") << 1 << "6" << 36 << "50" << "" << "50";
    QTest::newRow("level 14 accepts anything") << 14 << "6" << 2 << "3" << "" << "3";
}

void TestGuiPoulen::entryChecks()
{
    QFETCH(int, niveau);
    QFETCH(QString, inleg);
    QFETCH(int, rij);
    QFETCH(QString, getypt);
    QFETCH(QString, melding);
    QFETCH(QString, sheet);
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(m_sheet1, poulestaat::Inleg, inleg);
    fp.setTextMatrix(m_sheet1, poulestaat::Niveau, QString::number(niveau));

    // The saved option is the user's; the opposite value shows any write.
    globals().poulenniettesten = niveau != 14;
    Poulen w;
    if (!melding.isEmpty())
        m_dialogs->messageAnswers << MsgResult::Ok;
    typ(w, rij, getypt);
    QCOMPARE(m_dialogs->messages(), melding.isEmpty() ? QStringList() : QStringList{melding});
    const Grid &g = w.lijst().poulstaat();
    // The cell shows what the sheet holds.
    QCOMPARE(g.textMatrix(rij, poulstaatkolom::Aantal), sheet);
    QCOMPARE(fp.textMatrix(m_sheet1, poulestaat::kolom(rij)), sheet);
    QCOMPARE(globals().poulenniettesten, niveau != 14);
    if (melding.isEmpty()) {
        // Accepted: the amount, the total and the cursor to the next row.
        QVERIFY(g.textMatrix(rij, poulstaatkolom::Bedrag).endsWith(QStringLiteral("€ ")));
        QCOMPARE(g.row(), rij == 36 ? 0 : rij == 3 ? 5 : rij + 1);   // row 4 is hidden
    }
}

void TestGuiPoulen::pigeonExtrasFollowTheFirstEntry()
{
    Grid &fp = voorinput().flexpoul;
    QVERIFY(fp.textMatrix(m_sheet1, poulestaat::ExtraDuif).isEmpty());
    Poulen w;
    typ(w, 3, QStringLiteral("2"));
    QCOMPARE(fp.textMatrix(m_sheet1, poulestaat::ExtraDuif), QStringLiteral("6"));
    const Grid &g = w.lijst().poulstaat();
    QCOMPARE(g.textMatrix(3, 6), QStringLiteral("0.40 € "));
    QCOMPARE(g.textMatrix(37, 6), QStringLiteral("3.40 €"));
    QCOMPARE(g.row(), 5);   // row 4 is hidden
}

// The per-pigeon extra counts the pigeons entered, whichever window the
// stake was typed in: a new sheet row carries 1 for an organisation that
// charges it, and 3 pigeons pay it three times in either window.
void TestGuiPoulen::pigeonExtraAlikeInBothWindows()
{
    const int org = qortest::organisatieRij(QStringLiteral("A03-CLUB"), 3, 0, 5);
    qortest::pool(org, 1, QStringLiteral("INLEG"), 1, 50);
    const int s = qortest::sheetRij(org);
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(s, poulestaat::ExtraDuif, QStringLiteral("1"));
    {
        Poulen w;
        typ(w, 1, QStringLiteral("3"));
        w.done(QDialog::Accepted);
    }
    QCOMPARE(fp.textMatrix(s, poulestaat::ExtraDuif), QStringLiteral("3"));
    QCOMPARE(geld::centen(fp.textMatrix(s, poulestaat::TeBetalen)), 3 * 50 + 3 * 5);

    fp.setTextMatrix(s, poulestaat::ExtraDuif, QStringLiteral("1"));
    fp.setTextMatrix(s, poulestaat::TeBetalen, QString());
    fp.setTextMatrix(s, poulestaat::Inleg, QStringLiteral("3"));
    QCOMPARE(poulestaatinvoer::bewerkt(voorinput(), s, poulestaat::Inleg), QString());
    QCOMPARE(fp.textMatrix(s, poulestaat::ExtraDuif), QStringLiteral("3"));
    QCOMPARE(geld::centen(fp.textMatrix(s, poulestaat::TeBetalen)), 3 * 50 + 3 * 5);
}

void TestGuiPoulen::stepsWrapAround()
{
    Grid &fp = voorinput().flexpoul;
    fp.setCurrent(m_sheet2, poulestaat::Inleg);
    Poulen w;
    const Grid &g = w.lijst().poulstaat();
    // No result fee: row 0 hidden, the cursor starts in row 1.
    QVERIFY(g.rowHidden(0));
    QCOMPARE(g.row(), 1);
    QTest::keyClick(w.view(), Qt::Key_F12);
    QCOMPARE(fp.row(), m_sheet1);
    QVERIFY(!g.rowHidden(0));
    QCOMPARE(w.windowTitle(), QStringLiteral("        [ A01-NPO ]  [ JANSEN ]"));
    // Stepping computed the amount due of the sheet left behind.
    QCOMPARE(fp.textMatrix(m_sheet2, poulestaat::TeBetalen), QStringLiteral("0.00 €"));
    QTest::keyClick(w.view(), Qt::Key_F11);
    QCOMPARE(fp.row(), m_sheet2);
    QVERIFY(g.rowHidden(0));
    QTest::keyClick(w.view(), Qt::Key_F11);
    QCOMPARE(fp.row(), m_sheet1);
    // The first sheet: 6 pigeons at 50 and freight 10 on stepping.
    QTest::keyClick(w.view(), Qt::Key_F12);
    QCOMPARE(fp.textMatrix(m_sheet1, poulestaat::TeBetalen), QStringLiteral("3.60 €"));
    QCOMPARE(voorinput().totaaltekst, QStringLiteral("Totaal: 3.60 €"));
    QCOMPARE(fp.textMatrix(m_sheet1, poulestaat::Sleutel), QStringLiteral("1234") + Lidnr);
}

// After the last pool the cursor goes back to the top: to the result-list
// row where the organisation charges for it, else to the first pool, never
// to a hidden row, where the next key would go out of sight.
void TestGuiPoulen::lastPoolGoesBackToTheFirstRowShown()
{
    voorinput().flexpoul.setCurrent(m_sheet2, poulestaat::Inleg);
    Poulen w;
    const Grid &g = w.lijst().poulstaat();
    QVERIFY(g.rowHidden(0));
    typ(w, 36, QStringLiteral("2"));
    QCOMPARE(g.row(), 1);
}

void TestGuiPoulen::freightOfTheLastPoolOnStepAndClose()
{
    Grid &fp = voorinput().flexpoul;
    fp.setTextMatrix(m_sheet1, poulestaat::Inleg, QString());
    {
        Poulen w;
        typ(w, 36, QStringLiteral("3"));
        QTest::keyClick(w.view(), Qt::Key_F12);
        // Stepping charges what closing and the statements charge: the
        // freight of the last pool's pigeons too.
        QCOMPARE(fp.textMatrix(m_sheet1, poulestaat::TeBetalen), QStringLiteral("1.50 €"));
        fp.setTextMatrix(m_sheet1, poulestaat::TeBetalen, QString());
    }
    fp.setCurrent(m_sheet1, poulestaat::Inleg);
    Poulen w;
    w.show();
    QTest::keyClick(w.view(), Qt::Key_End);
    QVERIFY(!w.isVisible());
    QCOMPARE(fp.textMatrix(m_sheet1, poulestaat::TeBetalen), QStringLiteral("1.50 €"));
    // The basketing cursor moves on to the next sheet's pigeons.
    QCOMPARE(fp.row(), m_sheet2);
    QCOMPARE(fp.col(), poulestaat::Inleg);
}

namespace {
// The scripted answers, and what the cell showed while each message was up.
class KijkendeDialogs : public ScriptedDialogs {
public:
    std::function<void()> bijBericht;
    MsgResult message(QWidget *w, const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                      MsgDefault standaard) override
    {
        if (bijBericht)
            bijBericht();
        return ScriptedDialogs::message(w, text, title, icon, buttons, standaard);
    }
};
} // namespace

// Two pigeons of his are in the race: a stake lowered below them is
// refused, as on the basketing window's pool rows, and the sheet keeps the
// stake that pays for them.
void TestGuiPoulen::theStakeCoversThePigeonsBasketed()
{
    Grid &fd = voorinput().flexduif;
    InkorfDuivenTabel(fd);
    fd.setRows(3);
    fd.setTextMatrix(1, 0, QStringLiteral("0000000001"));
    fd.setTextMatrix(2, 0, QStringLiteral("0000000002"));
    Grid &fp = voorinput().flexpoul;
    Poulen w;
    const Grid &g = w.lijst().poulstaat();
    const QString melding = QStringLiteral("Er zijn al 2 duiven ingekorfd: de inleg kan niet lager zijn.\n"
                                           "Verwijder eerst duiven met \"Duif verwijderen\".");
    for (const QString &lager : {QStringLiteral("1"), QStringLiteral("0")}) {
        m_dialogs->messageAnswers << MsgResult::Ok;
        typ(w, 1, lager);
        QCOMPARE(m_dialogs->messages().value(m_dialogs->messages().size() - 1), melding);
        QCOMPARE(fp.textMatrix(m_sheet1, poulestaat::Inleg), QStringLiteral("6"));
        QCOMPARE(g.textMatrix(1, poulstaatkolom::Aantal), QStringLiteral("6"));
    }
    // As many as the pigeons basketed is taken.
    typ(w, 1, QStringLiteral("2"));
    QCOMPARE(m_dialogs->messages().size(), 2);
    QCOMPARE(fp.textMatrix(m_sheet1, poulestaat::Inleg), QStringLiteral("2"));
}

void TestGuiPoulen::aRefusedCountGivesWayAsInTheSheetTable_data()
{
    QTest::addColumn<int>("rij");
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<QString>("melding");
    QTest::addColumn<QString>("toegestaan");   // the count the rule puts in place; empty: the cell keeps its own
    QTest::newRow("fanciers' bet") << 2 << "3" << "Liefhebberswed max. 1X inleg voor alle duiven!" << "1";
    QTest::newRow("rule that names no count")
        << 3 << "9" << "Inleg mag niet groter zijn dan de inleg bij voorgaande poule!" << "";
    QTest::newRow("letter") << 2 << "x" << "Een aantal op de poulestaat is een getal van 0 tot 9999." << "";
}

// A count refused by keyboard gives way as in the basketing window's pool
// rows: the cell and the sheet take the count the rule allows, stored before
// the message is shown, or keep what they held; the editor opens again on
// that, never on the refused count, and Enter takes it without a second
// message.
void TestGuiPoulen::aRefusedCountGivesWayAsInTheSheetTable()
{
    QFETCH(int, rij);
    QFETCH(QString, getypt);
    QFETCH(QString, melding);
    QFETCH(QString, toegestaan);
    auto dialogs = std::make_shared<KijkendeDialogs>();
    dialogs->messageAnswers << MsgResult::Ok;
    setDialogService(dialogs);
    Grid &fp = voorinput().flexpoul;
    const int sheetkolom = poulestaat::kolom(rij);
    Poulen w;
    const Grid &g = w.lijst().poulstaat();
    const QString voor = g.textMatrix(rij, poulstaatkolom::Aantal);
    const QString sheetVoor = fp.textMatrix(m_sheet1, sheetkolom);
    const QString daarna = toegestaan.isEmpty() ? voor : toegestaan;
    QStringList gebeurd;
    w.setBevestigd([&] { gebeurd << QStringLiteral("bewaard ") + fp.textMatrix(m_sheet1, sheetkolom); });
    dialogs->bijBericht = [&] {
        gebeurd << QStringLiteral("bericht ") + g.textMatrix(rij, poulstaatkolom::Aantal) + QLatin1Char('/')
                       + fp.textMatrix(m_sheet1, sheetkolom);
    };
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    GridView *v = w.view();
    v->setFocus();
    w.lijst().poulstaat().setCurrent(rij, poulstaatkolom::Aantal);
    QTRY_VERIFY(v->heeftFocus());
    QTest::keyClick(v, getypt.at(0).toLatin1());
    QTRY_VERIFY(v->bezigMetBewerken());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(dialogs->messages(), QStringList{melding});
    const QString sheetNa = toegestaan.isEmpty() ? sheetVoor : toegestaan;
    QStringList verwacht;
    if (!toegestaan.isEmpty())
        verwacht << QStringLiteral("bewaard ") + toegestaan;
    verwacht << QStringLiteral("bericht ") + daarna + QLatin1Char('/') + sheetNa;
    QCOMPARE(gebeurd, verwacht);
    QTRY_VERIFY(v->bezigMetBewerken());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), daarna);
    QCOMPARE(v->currentIndex(), v->indexOf(rij, poulstaatkolom::Aantal));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!v->bezigMetBewerken());
    QTRY_VERIFY(!v->stapOnderweg());
    QCOMPARE(dialogs->messages().size(), 1);
    QCOMPARE(g.textMatrix(rij, poulstaatkolom::Aantal), daarna);
    QCOMPARE(fp.textMatrix(m_sheet1, sheetkolom).toInt(), daarna.toInt());
    setDialogService(m_dialogs);
}

// The last row is shown even when its pool has no name, and a count typed
// there is kept in the sheet: opened again, the row shows it.
void TestGuiPoulen::theLastRowWithoutANameShowsWhatTheSheetHolds()
{
    Grid &fp = voorinput().flexpoul;
    fp.setCurrent(m_sheet2, poulestaat::Inleg);
    {
        Poulen w;
        QVERIFY(!w.lijst().poulstaat().rowHidden(36));
        QVERIFY(w.lijst().poulstaat().textMatrix(36, poulstaatkolom::Aantal).isEmpty());
        typ(w, 36, QStringLiteral("3"));
        QCOMPARE(fp.textMatrix(m_sheet2, poulestaat::kolom(36)).trimmed(), QStringLiteral("3"));
    }
    fp.setCurrent(m_sheet2, poulestaat::Inleg);
    Poulen w;
    const Grid &g = w.lijst().poulstaat();
    QVERIFY(!g.rowHidden(36));
    QCOMPARE(g.textMatrix(36, poulstaatkolom::Aantal), QStringLiteral("3"));
}


// The sheet opens on the result-list count. Enter there, typed on or not,
// goes on to the next pool's count: "Enter 3 Enter 1 Enter" puts 3 in INLEG
// and 1 in LIEFHEBBER, and leaves the result list as it was.
void TestGuiPoulen::enterOnAnUntypedCountGoesOn()
{
    Poulen w;
    const Grid &g = w.lijst().poulstaat();
    const QString uitslag = g.textMatrix(0, poulstaatkolom::Aantal);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    GridView *v = w.view();
    v->setFocus();
    QTRY_VERIFY(v->heeftFocus());
    QCOMPARE(g.row(), 0);
    for (const QChar toets : QStringLiteral("\r3\r1\r")) {
        if (toets == u'\r')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::keyClick(QApplication::focusWidget(), toets.toLatin1());
        QTRY_VERIFY(!v->stapOnderweg());
    }
    QCOMPARE(g.textMatrix(0, poulstaatkolom::Aantal), uitslag);
    QCOMPARE(g.textMatrix(1, poulstaatkolom::Aantal), QStringLiteral("3"));
    QCOMPARE(g.textMatrix(2, poulstaatkolom::Aantal), QStringLiteral("1"));
    QCOMPARE(voorinput().flexpoul.textMatrix(m_sheet1, poulestaat::Inleg), QStringLiteral("3"));
    QCOMPARE(g.row(), 3);
    QCOMPARE(g.col(), int(poulstaatkolom::Aantal));
    QVERIFY(!v->bezigMetBewerken());
}

// A click on a pool's "X" chooses that cell, not the count beside it: a
// digit typed next is refused there with a word and the count stays.
void TestGuiPoulen::aClickOnTheXChoosesItAndTakesNoKey()
{
    Poulen w;
    const Grid &g = w.lijst().poulstaat();
    const QString telling = g.textMatrix(1, poulstaatkolom::Aantal);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    GridView *v = w.view();
    const QModelIndex x = v->indexOf(1, poulstaatkolom::Maal);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(x).center());
    QTRY_VERIFY(v->heeftFocus());
    QCOMPARE(v->currentIndex(), x);
    QToolTip::hideText();
    QTRY_VERIFY(QToolTip::text().isEmpty());
    QTest::keyClick(v, '4');
    QTest::qWait(20);
    QVERIFY(!v->bezigMetBewerken());
    QCOMPARE(v->currentIndex(), x);
    QTRY_COMPARE(QToolTip::text(), GridView::geenInvoerTekst());
    QCOMPARE(g.textMatrix(1, poulstaatkolom::Aantal), telling);
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TestGuiPoulen)
#include "tst_gui_poulen.moc"
