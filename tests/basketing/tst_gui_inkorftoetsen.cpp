// The basketing window by keyboard, with the real message boxes answered
// as a user answers them (Enter, Escape, a letter, a click): every refusal
// of the pool sheet and of the pigeon table leaves the window running and the
// cell as its rule says, open again; the race day's crash sequences; Escape
// asks first whether to close; a sheet never goes below the pigeons basketed
// with it, and a removed sheet takes them along; every row's pools carry its
// own organisation's names.

#include "basketing/koppelingen.h"
#include "berichtensupport.h"
#include "coresupport.h"
#include "support_basketing.h"
#include "basketing/support_poolsheets.h"

#include "basketing/inkorfstaat.h"
#include "basketing/pigeonentry.h"
#include "basketing/poolsheet.h"
#include "basketing/tasktables.h"
#include "basketing/windows/poulen.h"
#include "basketing/windows/voorinput.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "core/startup.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/kosten.h"
#include "race_setup/racedata.h"
#include "race_setup/raceopening.h"
#include "race_setup/taskstart.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <QTimer>

using namespace qor;
using qortest::Berichtentypist;

namespace {
const QString Jansen = QStringLiteral("12340001");
const QString Pieters = QStringLiteral("12340002");
} // namespace

class TestGuiInkorftoetsen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void poolSheetRefusalsByKeyboard_data();
    void poolSheetRefusalsByKeyboard();
    void raceDayFeeMarkByKeyboard();
    void pigeonTableRefusalsByKeyboard_data();
    void pigeonTableRefusalsByKeyboard();
    void ringCellTakesNoMoreThanItsKey();
    void searchNumbersOfTheRaceDay();
    void headingsFollowTheRow();
    void escapeAsksFirstWhetherToClose_data();
    void escapeAsksFirstWhetherToClose();
    void sheetKeepsItsPigeons();
    void stakeAboveThePigeonsIsAsked();
    void amountDueShowsOneWayAfterAPigeonIsStored();
    void stopLeavesNoPigeonWithoutItsSheet_data();
    void stopLeavesNoPigeonWithoutItsSheet();
    void keyOnACellNotTypedIsRefused();
    void clickOnAColumnTheRowHides();
    void enterOnTheLeagueNumberGoesOn();
    void memberPoolSheetGoesOnToThePigeons();
    void confirmedStakeNeverLandsOnAStoredPigeon();
    void ringTableNeverOverwritesAStoredPigeon_data();
    void ringTableNeverOverwritesAStoredPigeon();
    void sheetLetGoTakesItsTotal();
    void pigeonReadBackIsEditable();
    void ringOfAnotherPigeonRefused_data();
    void ringOfAnotherPigeonRefused();
    void cellShownIsTheCellTyped();
    void unmatchedSheetRefused();
    void sheetKeepsItsCentreAtACalculationStation();
    void clickOnAnotherMemberKeepsTheWorkInHand_data();
    void clickOnAnotherMemberKeepsTheWorkInHand();
    void memberReachedWithoutEnterShowsWhatIsStored();
    void paidOutTypedInEuros_data();
    void paidOutTypedInEuros();
    void paidIsNeverShownInTheSheetTable();
    void aConfirmedSheetSurvivesAStop_data();
    void aConfirmedSheetSurvivesAStop();
    void klaarNeeKeepsTheConfirmedParticipant();
    void tabGoesFromCountToCount();
    void afterNextParticipantKeysGoToTheMemberTable();
    void keyTypedAtOnceAfterAMoveLandsInTheCellShown_data();
    void keyTypedAtOnceAfterAMoveLandsInTheCellShown();
    void sheetTypedAtOnceAfterTheMembersEnter();
    void nextParticipantRefusedGivesTheTableBack();
    void everyColumnShownTakesTheKeyOrSaysWhy_data();
    void everyColumnShownTakesTheKeyOrSaysWhy();
    void memberNumberTypedIsShownAndRefusedOnce();
    void participantInHandAtAStopIsInHandAfterIt();
    void changeAfterTheStatementSurvivesAStop_data();
    void changeAfterTheStatementSurvivesAStop();
    void staleStatementOfAnotherParticipantAskedAtClosing();
    void escapeOnANewEmptyPigeonRowDropsIt();
    void firstKeyAfterTheSheetGoesToThePigeonRow_data();
    void firstKeyAfterTheSheetGoesToThePigeonRow();

private:
    Voorinput *openen();
    GridView *tabel(const char *naam) const;
    QPushButton *knop(const char *naam) const;
    void kies(const QString &lidnr);
    QLineEdit *editor(const char *naam) const;
    // Types into a cell as the user does: the first key on the cell opens
    // it, the rest goes into its editor, then `slot` closes it.
    void tik(const char *naam, int row, int col, const QString &tekst, int slot = Qt::Key_Return);
    // Counts typed and closed with Tab: the cell taken, nothing asked.
    void tikGoed(const char *naam, int row, int col, const QString &tekst);
    // Enter on the pool sheet: on to the pigeon table, its first row open.
    void naarDuiven();
    // A mouse click on a cell of table `naam`.
    void klik(const char *naam, int row, int col);
    // The year typed and Tab, then the ring and Enter, in pigeon row `row`.
    void ringTypen(int row, const QString &jaar, const QString &ring);
    // A pigeon typed in row `row`: its band, Tab, year 24, Tab, its ring, Tab.
    void duifTypen(int row, const QString &band, const QString &ring);
    // Space on the pool-sheet table, and `stappen` done in the member pool
    // sheet while it is open (modal); returns once it has closed.
    void poulenInvoeren(const std::function<void(GridView *)> &stappen);
    // The member's stored sheet of organisation `org`, when there is one: the store stands on it.
    bool blad(const QString &org, const QString &lidnr);
    int duifrecords() { return shared().duif.isOpen() ? shared().duif.recordCount() : -1; }

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::unique_ptr<Voorinput> m_venster;
    RestartSeam m_seam;
    int m_herstarts = 0;
    int m_afdrukken = 0;
};

void TestGuiInkorftoetsen::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    // The real message boxes; each test answers them through a typist.
    setDialogService(nullptr);
    m_seam = restartSeam();
    m_herstarts = 0;
    restartSeam().start = [this](const QString &, const QStringList &a) {
        m_herstarts += a == QStringList{QStringLiteral(" RESTART")};
        return true;
    };
    restartSeam().quit = [] {};
    m_afdrukken = 0;
    basketing::koppelingen().inkorfstaatprinter = [this](int, const QString &) {
        ++m_afdrukken;
        return true;
    };
    qortest::inkorfwedvlucht();
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::lid(Jansen, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    qortest::lid(Pieters, QStringLiteral("PIETERS"), QStringLiteral("1234"));
    qortest::tweeOrganisaties();
    racedata().aantalkopieen = QStringLiteral("1");
    qortest::inkorftabellen();
}

void TestGuiInkorftoetsen::cleanup()
{
    m_venster.reset();
    basketing::koppelingen().inkorfstaatprinter = {};
    restartSeam() = m_seam;
    setDialogService(nullptr);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

Voorinput *TestGuiInkorftoetsen::openen()
{
    m_venster = std::make_unique<Voorinput>();
    m_venster->voorbereiden(taakvoorbereiden(1));
    m_venster->show();
    m_venster->activateWindow();
    if (!QTest::qWaitForWindowActive(m_venster.get()))
        qWarning("the basketing window did not become active");
    return m_venster.get();
}

GridView *TestGuiInkorftoetsen::tabel(const char *naam) const
{
    return m_venster->findChild<GridView *>(QString::fromLatin1(naam));
}

QPushButton *TestGuiInkorftoetsen::knop(const char *naam) const
{
    return m_venster->findChild<QPushButton *>(QString::fromLatin1(naam));
}

QLineEdit *TestGuiInkorftoetsen::editor(const char *naam) const
{
    auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return e && tabel(naam)->isAncestorOf(e) ? e : nullptr;
}

void TestGuiInkorftoetsen::kies(const QString &lidnr)
{
    GridView *lid = tabel("lid");
    lid->setFocus();
    QTRY_COMPARE(m_venster->actieveTabel(), lid);
    // The member table's focus step has run (it starts a new search).
    QTRY_COMPARE(m_venster->achtergrond(lid), m_venster->palette().color(QPalette::Window));
    QTest::keyClicks(lid, lidnr);
    QCOMPARE(m_venster->startzoeklid(), lidnr);
    QTest::keyClick(lid, Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexpoul"));
    QTRY_VERIFY(voorinput().flexpoul.rows() > 1);
}

void TestGuiInkorftoetsen::tik(const char *naam, int row, int col, const QString &tekst, int slot)
{
    GridView *v = tabel(naam);
    QTRY_VERIFY(v->heeftFocus());
    if (v->bezigMetBewerken())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    v->grid()->setCurrent(row, col);
    QCOMPARE(v->currentIndex(), v->indexOf(row, col));
    QTest::keyClick(v, tekst.at(0).toLatin1());
    QTRY_VERIFY(editor(naam));
    QTest::keyClicks(editor(naam), tekst.mid(1));
    QTest::keyClick(editor(naam), Qt::Key(slot));
}

void TestGuiInkorftoetsen::tikGoed(const char *naam, int row, int col, const QString &tekst)
{
    tik(naam, row, col, tekst, Qt::Key_Tab);
    QTRY_COMPARE(tabel(naam)->grid()->textMatrix(row, col), tekst);
}

void TestGuiInkorftoetsen::naarDuiven()
{
    GridView *p = tabel("flexpoul");
    if (p->bezigMetBewerken())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(p->heeftFocus() && !p->bezigMetBewerken());
    QTest::keyClick(p, Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexduif"));
    QTRY_VERIFY(voorinput().flexduif.editable());
}

void TestGuiInkorftoetsen::klik(const char *naam, int row, int col)
{
    GridView *v = tabel(naam);
    const QModelIndex i = v->indexOf(row, col);
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
}

void TestGuiInkorftoetsen::ringTypen(int row, const QString &jaar, const QString &ring)
{
    tik("flexduif", row, duifinvoer::Jaar, jaar, Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Ring);
    QTest::keyClicks(editor("flexduif"), ring);
    QTest::keyClick(editor("flexduif"), Qt::Key_Return);
}

void TestGuiInkorftoetsen::poulenInvoeren(const std::function<void(GridView *)> &stappen)
{
    GridView *p = tabel("flexpoul");
    QTRY_VERIFY(p->heeftFocus() && !p->bezigMetBewerken());
    QTest::qWait(10);
    bool gedaan = false;
    QTimer kijker;
    kijker.setInterval(5);
    connect(&kijker, &QTimer::timeout, this, [&] {
        auto *w = qobject_cast<Poulen *>(QApplication::activeModalWidget());
        if (!w || gedaan || !w->isVisible() || !w->view()->hasFocus())
            return;
        gedaan = true;
        stappen(w->view());
    });
    kijker.start();
    QTest::keyClick(p, Qt::Key_Space);
    QVERIFY(gedaan);
}

void TestGuiInkorftoetsen::duifTypen(int row, const QString &band, const QString &ring)
{
    tik("flexduif", row, duifinvoer::Band1, band, Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Jaar);
    QTest::keyClicks(editor("flexduif"), QStringLiteral("24"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Ring);
    QTest::keyClicks(editor("flexduif"), ring);
    QTest::keyClick(editor("flexduif"), Qt::Key_Tab);
}

bool TestGuiInkorftoetsen::blad(const QString &org, const QString &lidnr)
{
    RecordStore &vspoule = shared().vspoule;
    vspoule.setIndex(QStringLiteral("OrgLid"));
    return vspoule.seek(org + lidnr) == 0;
}

void TestGuiInkorftoetsen::poolSheetRefusalsByKeyboard_data()
{
    QTest::addColumn<int>("soort");        // the kind of A01's pool 2
    QTest::addColumn<int>("kolom");
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<QString>("melding");
    QTest::addColumn<QString>("daarna");   // the cell after the refusal: the count the rule allows, or what it held
    QTest::addColumn<int>("slot");         // the key that closed the cell
    QTest::addColumn<int>("antwoord");     // the key that answers the box; 0: a click on "OK"
    QTest::addColumn<int>("verder");       // the key then typed in the cell's editor opened again
    const int enter = Qt::Key_Return, tab = Qt::Key_Tab, esc = Qt::Key_Escape, o = Qt::Key_O;
    const int pool2 = poulestaat::kolom(2);
    // Inleg 7 is typed first; the pool then refuses against it. Pool 2
    // held nothing (a compulsory pool the Inleg's 7); the result-list fee
    // mark held its compulsory 1.
    QTest::newRow("fee mark") << 2 << int(poulestaat::Uitslag) << "4"
                              << "In deze kolom alleen 1 (wel betalen) of 0 (niet betalen) invullen." << "1" << enter
                              << enter << esc;
    QTest::newRow("count beyond the field")
        << 2 << int(poulestaat::Inleg) << "10000" << "Een aantal op de poulestaat is een getal van 0 tot 9999."
        << "7" << enter << esc << esc;
    QTest::newRow("standard pool") << 1 << pool2 << "8" << "Het aantal duiven op deze poul is groter dan  toegestaan!"
                                   << "7" << tab << 0 << enter;
    QTest::newRow("designated series of 2")
        << 2 << pool2 << "4" << "Het aantal serie's * 2 is groter dan het aantal duiven op inleg!" << "3" << enter << o << esc;
    QTest::newRow("designated series of 3")
        << 3 << pool2 << "3" << "Het aantal serie's * 3 is groter dan het aantal duiven op inleg!" << "2" << enter
        << enter << esc;
    QTest::newRow("undesignated pool")
        << 5 << pool2 << "8" << "Het aantal poulen is groter dan het aantal duiven op inleg!" << "" << enter << esc << esc;
    QTest::newRow("fancier's bet") << 10 << pool2 << "2" << "Liefhebberswed max. 1X inleg voor alle duiven!" << "1"
                                   << tab << enter << enter;
    QTest::newRow("compulsory pool") << 11 << pool2 << "3" << "Verplichte poule!! aantal moet gelijk zijn aan inleg!"
                                     << "7" << enter << 0 << enter;
    QTest::newRow("one stake per 5")
        << 14 << pool2 << "3" << "Het aantal inleg * 5 is groter dan het aantal duiven op inleg!" << "2" << enter << o << enter;
    QTest::newRow("one stake per 10")
        << 15 << pool2 << "2" << "Het aantal inleg * 10 is groter dan het aantal duiven op inleg!" << "1" << enter
        << enter << esc;
    QTest::newRow("once for all pigeons")
        << 16 << pool2 << "2" << "Max 1X inleg voor deze poule toegestaan!" << "1" << enter << esc << esc;
    // A letter is no count: it never passes as 0 beside a cell showing it.
    QTest::newRow("letter as a pool count") << 1 << pool2 << "x" << "Een aantal op de poulestaat is een getal van 0 tot 9999."
                                            << "" << enter << enter << esc;
    QTest::newRow("letter as the Inleg") << 2 << int(poulestaat::Inleg) << "x"
                                         << "Een aantal op de poulestaat is een getal van 0 tot 9999." << "7" << tab << 0 << enter;
    // Pool 2 tied to the stake before it (kind 8, a pair pool): its count.
    QTest::newRow("tied pool") << -8 << pool2 << "8"
                               << "Het aantal poulen is groter dan het aantal poulen in voorgaande poule!" << "7"
                               << enter << enter << enter;
}

// A count that breaks its rule, typed and closed by Enter or Tab, gives the
// rule's message in a real box; whichever way the box is answered, the
// window runs on, the key goes no further (no step to the pigeons), and the
// cell holds the count the rule allows in its place, or what it held where
// the rule names none: the refused count is neither shown nor stored. The
// row's amount, the total and the store follow what the cell holds, already
// while the message is up; the cell's editor opens again on it: Escape
// leaves it as it is, Enter takes it.
void TestGuiInkorftoetsen::poolSheetRefusalsByKeyboard()
{
    QFETCH(int, soort);
    QFETCH(int, kolom);
    QFETCH(QString, getypt);
    QFETCH(QString, melding);
    QFETCH(QString, daarna);
    QFETCH(int, slot);
    QFETCH(int, antwoord);
    QFETCH(int, verder);
    qortest::pool(1, 2, QStringLiteral("POULE 2"), std::abs(soort), 100, 0, soort < 0);
    Berichtentypist typist({antwoord ? Berichtentypist::toets(antwoord) : Berichtentypist::klik(QStringLiteral("OK"))});
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("7"));
    Grid &fp = voorinput().flexpoul;
    auto *totaal = m_venster->findChild<QLineEdit *>(QStringLiteral("Text1"));
    // 7 pigeons' stake and freight, the result list, and pool 2 (a
    // compulsory pool takes the Inleg).
    const qint64 poule2 = kolom != poulestaat::kolom(2) ? 0 : std::abs(soort) == 11 ? 7 : values::ValInt(daarna);
    const qint64 centen = 7 * 50 + 7 * 10 + 25 + poule2 * 100;
    // The stored sheet holds the count the cell holds, and its amount.
    const auto opgeslagen = [&] {
        QVERIFY(blad(QStringLiteral("A01"), Jansen));
        QCOMPARE(shared().vspoule.text(QStringLiteral("Inleg")), QStringLiteral("7"));
        QCOMPARE(shared().vspoule.field(pouleTelling(2)).toLongLong(), poule2);
        QCOMPARE(shared().vspoule.text(QStringLiteral("Bedrag")), bedragtekst(centen));
    };
    const auto getoond = [&] {
        QCOMPARE(fp.textMatrix(1, kolom), daarna);
        QCOMPARE(fp.textMatrix(1, poulestaat::TeBetalen), geld::getoond(centen));
        QCOMPARE(totaal->text(), QStringLiteral("Totaal: ") + geld::getoond(centen));
    };
    // Already while the message is up.
    typist.gezien = [&](QDialog *) {
        getoond();
        opgeslagen();
    };
    tik("flexpoul", 1, kolom, getypt, slot);
    QTRY_COMPARE(typist.teksten, QStringList{melding});
    QTRY_VERIFY(editor("flexpoul"));
    QCOMPARE(tabel("flexpoul")->currentIndex(), tabel("flexpoul")->indexOf(1, kolom));
    QCOMPARE(editor("flexpoul")->text(), daarna);
    getoond();
    opgeslagen();
    QCOMPARE(w->actieveTabel(), tabel("flexpoul"));
    QVERIFY(w->isVisible());

    // Escape leaves the cell as it is; Enter takes it, with no second
    // message, and goes on to the pigeons.
    QTest::keyClick(editor("flexpoul"), Qt::Key(verder));
    if (verder == Qt::Key_Return)
        QTRY_COMPARE(w->actieveTabel(), tabel("flexduif"));
    QTRY_VERIFY(!tabel("flexpoul")->bezigMetBewerken());
    getoond();
    opgeslagen();
    QCOMPARE(typist.teksten.size(), 1);
    // "Volgende deelnemer" stores the sheet as the row shows it.
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    opgeslagen();
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiInkorftoetsen::raceDayFeeMarkByKeyboard()
{
    Berichtentypist typist({Berichtentypist::toets(Qt::Key_Return)});
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    GridView *p = tabel("flexpoul");
    voorinput().flexpoul.setCurrent(1, poulestaat::Niveau);
    QTest::keyClick(p, Qt::Key_Right);
    QCOMPARE(voorinput().flexpoul.col(), int(poulestaat::Uitslag));
    QTest::keyClick(p, Qt::Key_4);
    QTRY_VERIFY(editor("flexpoul"));
    QTest::keyClick(editor("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(typist.teksten.size(), 1);
    QTRY_VERIFY(editor("flexpoul"));
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Uitslag), QStringLiteral("1"));
    editor("flexpoul")->selectAll();
    QTest::keyClick(editor("flexpoul"), Qt::Key_0);
    QTest::keyClick(editor("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(w->actieveTabel(), tabel("flexduif"));
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Uitslag), QStringLiteral("0"));
    QVERIFY(w->isVisible());
    QCOMPARE(typist.teksten.size(), 1);
}

void TestGuiInkorftoetsen::pigeonTableRefusalsByKeyboard_data()
{
    QTest::addColumn<int>("kolom");
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<QString>("melding");
    QTest::addColumn<int>("terug");        // the cell that is open again; -1: the ring table to choose in
    QTest::addColumn<int>("antwoord");
    const int enter = Qt::Key_Return;
    QTest::newRow("band of another pigeon")
        << int(duifinvoer::Band1) << "500" << "Duif met gummiband-nummer:  500 , reeds ingevoerd bij lidnr: " + Pieters
        << int(duifinvoer::Band1) << enter;
    QTest::newRow("band that is no number")
        << int(duifinvoer::Band1) << "12a" << "Gummiband-nummer:  12a is geen nummer van 0 tot 32767"
        << int(duifinvoer::Band1) << int(Qt::Key_Escape);
    QTest::newRow("search number not in the register")
        << int(duifinvoer::Jaar) << "999" << "Duif met zoeknr: 999 niet in hokringenbestand!!" << int(duifinvoer::Jaar)
        << 0;
    QTest::newRow("search number of two rings")
        << int(duifinvoer::Jaar) << "777" << "Ringnummer eindigend op: 777 komt vaker voor. Maak uw keuze!" << -1
        << int(Qt::Key_Return);
    QTest::newRow("ring without a year")
        << int(duifinvoer::Ring) << "1234501" << "jaartal vaste voetring moet uit twee posities bestaan!!"
        << int(duifinvoer::Jaar) << enter;
    QTest::newRow("ring 0") << int(duifinvoer::Ring) << "000" << "Ringnummer:  000 is geen ringnummer!"
                            << int(duifinvoer::Ring) << enter;
    QTest::newRow("ring from the loft rings longer than its key")
        << int(duifinvoer::Jaar) << "544"
        << "Ringnummer:  9500565544 is te lang: een ringnummer heeft ten hoogste 9 cijfers!" << int(duifinvoer::Ring)
        << enter;
    QTest::newRow("year of one figure")
        << int(duifinvoer::Jaar) << "4" << "jaartal vaste voetring moet uit twee posities bestaan!!"
        << int(duifinvoer::Jaar) << int(Qt::Key_O);
}

// Each refusal of the pigeon table in a real box: the window runs on and the
// refused cell is open again for the right value.
void TestGuiInkorftoetsen::pigeonTableRefusalsByKeyboard()
{
    QFETCH(int, kolom);
    QFETCH(QString, getypt);
    QFETCH(QString, melding);
    QFETCH(int, terug);
    QFETCH(int, antwoord);
    RecordStore &duif = shared().duif;
    duif.addNew();
    duif.setField(QStringLiteral("Lid"), Pieters);
    duif.setField(QStringLiteral("1e-band"), QStringLiteral("500"));
    QVERIFY(duif.update());
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234501"), Jansen);
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1111777"), Jansen);
    qortest::hokring(QStringLiteral("23"), QStringLiteral("2222777"), Jansen);
    qortest::hokring(QStringLiteral("24"), QStringLiteral("9500565544"), Jansen);
    Berichtentypist typist({antwoord ? Berichtentypist::toets(antwoord) : Berichtentypist::klik(QStringLiteral("OK"))});
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    tik("flexduif", 1, kolom, getypt);
    QTRY_COMPARE(typist.teksten, QStringList{melding});
    if (terug < 0) {
        // The user chooses the ring in the ring table and confirms with Enter.
        QTRY_COMPARE(w->actieveTabel(), tabel("flexhok"));
        QTRY_VERIFY(tabel("flexhok")->hasFocus());
        QTest::keyClick(tabel("flexhok"), Qt::Key_Return);
        QTRY_COMPARE(w->actieveTabel(), tabel("flexduif"));
        QTRY_COMPARE(voorinput().flexduif.textMatrix(1, duifinvoer::Ring).right(3), QStringLiteral("777"));
        QCOMPARE(typist.onverwacht, 0);
        return;
    }
    QTRY_VERIFY(editor("flexduif"));
    QCOMPARE(tabel("flexduif")->currentIndex(), tabel("flexduif")->indexOf(1, terug));
    QCOMPARE(duifrecords(), 1);
    QVERIFY(w->isVisible());
    QCOMPARE(typist.onverwacht, 0);
}

// The ring cell takes nine digits: a tenth key and a paste that does not
// fit are kept out with a word at the cell, never cut, and the ring typed is
// stored under its whole key.
void TestGuiInkorftoetsen::ringCellTakesNoMoreThanItsKey()
{
    Berichtentypist typist;
    openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    tik("flexduif", 1, duifinvoer::Jaar, QStringLiteral("24"), Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Ring);
    QLineEdit *ring = editor("flexduif");
    QToolTip::hideText();
    QTRY_VERIFY(QToolTip::text().isEmpty());
    QTest::keyClicks(ring, QStringLiteral("9500565544"));
    QCOMPARE(ring->text(), QStringLiteral("950056554"));
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Dit veld is vol: er kan niets meer bij."));
    QToolTip::hideText();
    QTRY_VERIFY(QToolTip::text().isEmpty());
    QGuiApplication::clipboard()->setText(QStringLiteral("1234567890"));
    ring->selectAll();
    QTest::keyClick(ring, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ring->text(), QStringLiteral("950056554"));
    QTRY_COMPARE(QToolTip::text(),
                 QStringLiteral("Wat u plakt past niet in dit veld: er kunnen ten hoogste 9 tekens in."));
    QTest::keyClick(ring, Qt::Key_Return);
    QTRY_COMPARE(duifrecords(), 1);
    shared().duif.moveFirst();
    QCOMPARE(shared().duif.text(QStringLiteral("Ringkey")).trimmed(), QStringLiteral("24-950056554"));
    QCOMPARE(shared().duif.text(QStringLiteral("Alu-ring")).trimmed(), QStringLiteral("950056554"));
    QCOMPARE(typist.onverwacht, 0);
}

// The race day's search-number sequence: a member playing only his second
// organisation, with a pigeon stored, clicks the pigeon table's year cell
// before any stake (the table says so and hands the keys to the sheet),
// clicks his second row's INLEG, types 3 Enter, then a pool and Enter, then
// clicks the year cell again and types 501 Enter: nothing crashes, every
// key lands in the cell the cursor shows, and the pigeon is taken from his
// loft rings by its search number.
void TestGuiInkorftoetsen::searchNumbersOfTheRaceDay()
{
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234501"), Jansen);
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234502"), Jansen);
    qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234509"), 1);
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    GridView *p = tabel("flexpoul");
    GridView *d = tabel("flexduif");
    auto klik = [](GridView *v, int rij, int kolom) {
        const QModelIndex i = v->indexOf(rij, kolom);
        v->scrollTo(i);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    };
    // No stake yet: the pigeon table says so and hands the keys to the sheet.
    typist.erbij(Berichtentypist::toets(Qt::Key_Return));
    klik(d, 1, duifinvoer::Jaar);
    QTRY_COMPARE(typist.teksten.value(0), QStringLiteral("Er is nog geen inleg ingevoerd!"));
    QTRY_COMPARE(w->actieveTabel(), p);
    QTRY_VERIFY(p->heeftFocus());
    QVERIFY(!d->bezigMetBewerken());

    klik(p, 2, poulestaat::Inleg);
    QTRY_COMPARE(w->achtergrond(p), w->palette().color(QPalette::Window));
    QTRY_COMPARE(voorinput().flexpoul.col(), int(poulestaat::Inleg));
    QCOMPARE(voorinput().flexpoul.row(), 2);
    QTest::keyClick(p, Qt::Key_3);
    QTRY_VERIFY(editor("flexpoul"));
    QTest::keyClick(editor("flexpoul"), Qt::Key_Return);
    // Enter goes on to the pigeons: his stake is in his second row.
    QTRY_COMPARE(w->actieveTabel(), d);
    QCOMPARE(voorinput().flexpoul.textMatrix(2, poulestaat::Inleg), QStringLiteral("3"));
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QString());
    klik(p, 2, poulestaat::kolom(2));
    QTRY_COMPARE(w->actieveTabel(), p);
    QTRY_COMPARE(w->achtergrond(p), w->palette().color(QPalette::Window));
    QTRY_COMPARE(voorinput().flexpoul.col(), poulestaat::kolom(2));
    QCOMPARE(voorinput().flexpoul.row(), 2);
    QTest::keyClick(p, Qt::Key_2);
    QTRY_VERIFY(editor("flexpoul"));
    QTest::keyClick(editor("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(w->actieveTabel(), d);
    QCOMPARE(voorinput().flexpoul.textMatrix(2, poulestaat::kolom(2)), QStringLiteral("2"));

    klik(d, 1, duifinvoer::Jaar);
    QTRY_COMPARE(voorinput().flexduif.col(), int(duifinvoer::Jaar));
    // The table's focus step has run, as it has before a user types.
    QTRY_COMPARE(w->achtergrond(d), w->palette().color(QPalette::Window));
    // Typed where the keyboard types: each key to the widget with the focus
    // (the first opens the cell clicked).
    qortest::typen(QStringLiteral("501"));
    QTRY_VERIFY(editor("flexduif"));
    QCOMPARE(editor("flexduif")->text(), QStringLiteral("501"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Return);
    QTRY_COMPARE(voorinput().flexduif.textMatrix(1, duifinvoer::Ring), QStringLiteral("1234501"));
    QCOMPARE(voorinput().flexpoul.textMatrix(2, poulestaat::Inleg), QStringLiteral("3"));
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QString());
    QCOMPARE(duifrecords(), 1);
    QVERIFY(w->isVisible());
    QCOMPARE(typist.teksten.size(), 1);
    QCOMPARE(typist.onverwacht, 0);
}

// Every row's pools carry its own organisation's names: the second
// organisation's pair pool is named over its count whenever its row is the
// one in hand, also when the sheet takes the focus back.
void TestGuiInkorftoetsen::headingsFollowTheRow()
{
    Berichtentypist typist;
    openen();
    kies(Jansen);
    GridView *p = tabel("flexpoul");
    const auto kop = [p](int kolom) { return p->model()->headerData(kolom, Qt::Horizontal).toString(); };
    QCOMPARE(kop(poulestaat::kolom(2)), QStringLiteral("POULE 2"));
    QTest::keyClick(p, Qt::Key_Down);
    QCOMPARE(voorinput().flexpoul.row(), 2);
    QCOMPARE(kop(poulestaat::kolom(2)), QStringLiteral("KOPPEL"));
    // Away and back: the row in hand keeps its names.
    knop("Command7")->setFocus();
    QTRY_COMPARE(m_venster->actieveTabel(), static_cast<GridView *>(nullptr));
    const QModelIndex cel = p->indexOf(2, poulestaat::kolom(2));
    QTest::mouseClick(p->viewport(), Qt::LeftButton, {}, p->visualRect(cel).center());
    QTRY_COMPARE(m_venster->actieveTabel(), p);
    QTest::qWait(0);
    QCOMPARE(voorinput().flexpoul.row(), 2);
    QCOMPARE(voorinput().flexpoul.col(), poulestaat::kolom(2));
    QCOMPARE(kop(poulestaat::kolom(2)), QStringLiteral("KOPPEL"));
    QTest::keyClick(p, Qt::Key_Up);
    QCOMPARE(kop(poulestaat::kolom(2)), QStringLiteral("POULE 2"));
    QCOMPARE(typist.teksten.size(), 0);
}

void TestGuiInkorftoetsen::escapeAsksFirstWhetherToClose_data()
{
    QTest::addColumn<QList<int>>("antwoorden");   // keys typed into the boxes, in turn
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("opgeslagen");
    QTest::addColumn<int>("afdrukken");
    QTest::newRow("a stray Escape and Enter: the window stays")
        << QList<int>{Qt::Key_Return} << true << false << 0;
    QTest::newRow("N: the window stays") << QList<int>{Qt::Key_N} << true << false << 0;
    QTest::newRow("J, then N: closed, without statement, his confirmed stake kept")
        << QList<int>{Qt::Key_J, Qt::Key_N} << false << true << 0;
    QTest::newRow("J, then J: stored with its statement, closed")
        << QList<int>{Qt::Key_J, Qt::Key_J} << false << true << 1;
    QTest::newRow("J, then Escape: the window stays, the participant in hand")
        << QList<int>{Qt::Key_J, Qt::Key_Escape} << true << false << 0;
}

// Escape with a participant half typed asks first whether to close the
// window ("Nee" the default), and only then what becomes of the participant;
// each answer does what it says.
void TestGuiInkorftoetsen::escapeAsksFirstWhetherToClose()
{
    QFETCH(QList<int>, antwoorden);
    QFETCH(bool, open);
    QFETCH(bool, opgeslagen);
    QFETCH(int, afdrukken);
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("3"));
    for (int a : antwoorden)
        typist.erbij(Berichtentypist::toets(a));
    knop("Command7")->setFocus();
    QTRY_VERIFY(knop("Command7")->hasFocus());
    QTest::keyClick(knop("Command7"), Qt::Key_Escape);
    QTRY_COMPARE(typist.openstaand(), 0);
    QCOMPARE(typist.teksten.value(0), QStringLiteral("Het venster sluiten? Het programma start daarna opnieuw."));
    if (antwoorden.size() > 1)
        QCOMPARE(typist.teksten.value(1), QStringLiteral("De inkorfstaat van lid ") + Jansen
                                              + QStringLiteral(" is nog niet afgedrukt.\n\nDeelnemer afsluiten en de "
                                                               "inkorfstaat afdrukken? "));
    QTRY_COMPARE(w->isVisible(), open);
    QCOMPARE(m_herstarts, open ? 0 : 1);
    QCOMPARE(m_afdrukken, afdrukken);
    QCOMPARE(typist.onverwacht, 0);
    QCOMPARE(typist.teksten.size(), antwoorden.size());
    if (open) {
        QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("3"));
        return;
    }
    RecordStore vspoule;
    QVERIFY(openStore(vspoule, racewinkelpad(QStringLiteral("_poulen")), PouleRecord()));
    vspoule.setIndex(QStringLiteral("Lid"));
    QCOMPARE(vspoule.seek(Jansen) == 0, opgeslagen);
}

// The amount due of a sheet and the window's total keep the form they had
// when the pigeon typed next is stored with the sheet ("8.20 €", never "8.2").
void TestGuiInkorftoetsen::amountDueShowsOneWayAfterAPigeonIsStored()
{
    openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("3"));
    const Grid &fp = voorinput().flexpoul;
    auto *totaal = m_venster->findChild<QLineEdit *>(QStringLiteral("Text1"));
    const QString bedrag = fp.textMatrix(1, poulestaat::TeBetalen);
    const QString totaaltekst = totaal->text();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d €$")).match(bedrag).hasMatch(), qPrintable(bedrag));
    QVERIFY2(totaaltekst.startsWith(QStringLiteral("Totaal: ")) && totaaltekst.endsWith(QStringLiteral(" €")),
             qPrintable(totaaltekst));
    naarDuiven();
    tik("flexduif", 1, duifinvoer::Band1, QStringLiteral("101"), Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif"));
    QTest::keyClicks(editor("flexduif"), QStringLiteral("24"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Ring);
    QTest::keyClicks(editor("flexduif"), QStringLiteral("1234551"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Tab);
    QTRY_COMPARE(duifrecords(), 1);
    QCOMPARE(fp.textMatrix(1, poulestaat::TeBetalen), bedrag);
    QCOMPARE(totaal->text(), totaaltekst);
    // The store keeps the amount as a plain number.
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(shared().vspoule.text(QStringLiteral("Bedrag")), bedragtekst(geld::centen(bedrag)));
}

// A pigeon never races without a sheet: the stake cannot go below the
// pigeons basketed (the count is refused and put back), and a removed sheet
// takes its pigeons along after the user agreed; "Nee" keeps both. A member
// with nothing entered gets no statement.
// A stake above the pigeons typed is put to the user at "Volgende
// deelnemer" ("Nee" the default, by Enter): the participant stays in hand
// with his sheet, nothing printed; "Ja" finishes him as typed.
void TestGuiInkorftoetsen::stakeAboveThePigeonsIsAsked()
{
    Berichtentypist typist({Berichtentypist::toets(Qt::Key_Return)});
    openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("3"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("1234551"));
    QTRY_COMPARE(duifrecords(), 1);

    knop("Command7")->click();
    QTRY_COMPARE(typist.teksten.size(), 1);
    QCOMPARE(typist.teksten.first(), QStringLiteral("De inleg is 3 duiven, maar er zijn 1 duiven ingekorfd.\n"
                                                    "Reiskosten en inleg worden over 3 duiven gerekend.\n\n"
                                                    "Toch doorgaan naar de volgende deelnemer?"));
    QCOMPARE(m_afdrukken, 0);
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("3"));
    QCOMPARE(voorinput().flexduif.rows(), 2);
    QCOMPARE(voorinput().lid.textMatrix(voorinput().lid.row(), 1), Jansen);

    typist.erbij(Berichtentypist::klik(QStringLiteral("Ja")));
    knop("Command7")->click();
    QTRY_COMPARE(m_afdrukken, 1);
    QCOMPARE(typist.teksten.size(), 2);
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(shared().vspoule.text(QStringLiteral("Inleg")).trimmed(), QStringLiteral("3"));
    QCOMPARE(voorinput().flexpoul.rows(), 1);
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiInkorftoetsen::sheetKeepsItsPigeons()
{
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    tik("flexduif", 1, duifinvoer::Band1, QStringLiteral("101"), Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif"));
    QTest::keyClicks(editor("flexduif"), QStringLiteral("24"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Ring);
    QTest::keyClicks(editor("flexduif"), QStringLiteral("1234551"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Tab);
    QTRY_COMPARE(duifrecords(), 1);

    // INLEG 0: refused, the stake and the amount as they were, also in
    // the editor that opens again.
    const QString bedrag = voorinput().flexpoul.textMatrix(1, poulestaat::TeBetalen);
    tabel("flexpoul")->setFocus();
    QTRY_COMPARE(w->actieveTabel(), tabel("flexpoul"));
    // The sheet's focus step runs before the user's next key, as it would.
    QTest::qWait(10);
    typist.erbij(Berichtentypist::toets(Qt::Key_Return));
    tik("flexpoul", 1, poulestaat::Inleg, QStringLiteral("0"));
    QTRY_COMPARE(typist.teksten.size(), 1);
    QCOMPARE(typist.teksten.first(), QStringLiteral("Er zijn al 1 duiven ingekorfd: de inleg kan niet lager zijn.\n"
                                                    "Verwijder eerst duiven met \"Duif verwijderen\"."));
    QTRY_VERIFY(editor("flexpoul"));
    QCOMPARE(tabel("flexpoul")->currentIndex(), tabel("flexpoul")->indexOf(1, poulestaat::Inleg));
    QCOMPARE(editor("flexpoul")->text(), QStringLiteral("2"));
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("2"));
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::TeBetalen), bedrag);
    QTest::keyClick(editor("flexpoul"), Qt::Key_Escape);

    // "Poulelijst verwijderen": asked, naming the pigeon; "Nee" keeps both.
    voorinput().flexpoul.setCurrent(1, poulestaat::Inleg);
    typist.erbij(Berichtentypist::toets(Qt::Key_Return));
    knop("Command5")->click();
    QTRY_COMPARE(typist.teksten.size(), 2);
    QCOMPARE(typist.teksten.at(1), QStringLiteral("Met deze poulestaat gaan ook de 1 ingekorfde duiven van lid %1 uit "
                                                  "de wedvlucht.\n\nPoulestaat en duiven verwijderen?")
                                       .arg(Jansen));
    QCOMPARE(duifrecords(), 1);
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("2"));
    // "Ja": the sheet and its pigeon go; no statement for nothing entered.
    voorinput().flexpoul.setCurrent(1, poulestaat::Inleg);
    typist.erbij(Berichtentypist::toets(Qt::Key_J));
    knop("Command5")->click();
    QTRY_COMPARE(typist.teksten.size(), 3);
    QTRY_COMPARE(duifrecords(), 0);
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    knop("Command7")->click();
    QCOMPARE(m_afdrukken, 0);
    QCOMPARE(typist.onverwacht, 0);
}

// A participant taken again with his pigeons stored: a stake confirmed
// goes on to a new row while it allows another pigeon; when it does not,
// Enter goes on to the pigeons all the same, on the last one's band, where
// the next key shows in its editor (Escape leaves the band stored). A year
// refused in a stored pigeon goes back at once: after Escape the cell shows
// the year stored.
void TestGuiInkorftoetsen::confirmedStakeNeverLandsOnAStoredPigeon()
{
    Berichtentypist typist({Berichtentypist::toets(Qt::Key_Return)});
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("1"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("1234551"));
    QTRY_COMPARE(duifrecords(), 1);
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    duifTypen(2, QStringLiteral("102"), QStringLiteral("1234552"));
    QTRY_COMPARE(duifrecords(), 2);
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));

    kies(Jansen);
    GridView *p = tabel("flexpoul");
    GridView *d = tabel("flexduif");
    QTRY_COMPARE(voorinput().flexduif.rows(), 3);
    // Every pigeon of the stake is in: Enter on it goes on to the last one.
    tik("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"), Qt::Key_Return);
    QTRY_COMPARE(w->actieveTabel(), d);
    QTRY_COMPARE(d->currentIndex(), d->indexOf(2, duifinvoer::Band1));
    QCOMPARE(voorinput().flexduif.rows(), 3);
    QTest::keyClick(d, Qt::Key_5);
    QTRY_VERIFY(editor("flexduif"));
    QCOMPARE(editor("flexduif")->text(), QStringLiteral("5"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Escape);
    QTRY_VERIFY(!editor("flexduif"));
    QCOMPARE(voorinput().flexduif.textMatrix(2, duifinvoer::Band1).trimmed(), QStringLiteral("102"));
    // One more: the new third row, its band current.
    klik("flexpoul", 1, poulestaat::Inleg);
    QTRY_COMPARE(w->actieveTabel(), p);
    tik("flexpoul", 1, poulestaat::Inleg, QStringLiteral("3"), Qt::Key_Return);
    QTRY_COMPARE(w->actieveTabel(), d);
    QTRY_COMPARE(d->currentIndex(), d->indexOf(3, duifinvoer::Band1));
    QCOMPARE(voorinput().flexduif.rows(), 4);
    QCOMPARE(voorinput().flexduif.textMatrix(2, duifinvoer::Band1).trimmed(), QStringLiteral("102"));
    QCOMPARE(typist.teksten, QStringList{});

    // The second pigeon's year typed as "2": refused, and after Escape the
    // cell shows the year stored.
    klik("flexduif", 2, duifinvoer::Jaar);
    tik("flexduif", 2, duifinvoer::Jaar, QStringLiteral("2"), Qt::Key_Return);
    QTRY_COMPARE(typist.teksten.size(), 1);
    QTRY_VERIFY(editor("flexduif"));
    QCOMPARE(voorinput().flexduif.textMatrix(2, duifinvoer::Jaar).trimmed(), QStringLiteral("24"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Escape);
    QTRY_VERIFY(!editor("flexduif"));
    QCOMPARE(voorinput().flexduif.textMatrix(2, duifinvoer::Jaar).trimmed(), QStringLiteral("24"));
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Ringkey"));
    QCOMPARE(duif.seek(QStringLiteral("24-1234552")), 0);
    QCOMPARE(duif.text(QStringLiteral("1e-band")).trimmed(), QStringLiteral("102"));
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiInkorftoetsen::stopLeavesNoPigeonWithoutItsSheet_data()
{
    QTest::addColumn<bool>("ladies");
    QTest::newRow("one stake") << false;
    QTest::newRow("Ladies League") << true;
}

// A stop in the middle of a participant (the window dropped without its
// close path, the stores read again from disk): every pigeon stored stands
// under a stored sheet that pays for it, the stake raised and the league's
// counts included; opened again, the window shows what is stored.
void TestGuiInkorftoetsen::stopLeavesNoPigeonWithoutItsSheet()
{
    QFETCH(bool, ladies);
    const QString ring1 = ladies ? QStringLiteral("7012351") : QStringLiteral("1234551");
    const QString ring2 = ladies ? QStringLiteral("7012352") : QStringLiteral("1234552");
    int league = -1;
    if (ladies) {
        league = qortest::organisatieRij(QStringLiteral("A12-LADIES LEAGUE"), 12, 0);
        qortest::pool(league, 1, QStringLiteral("INLEG"), 1, 100);
        qortest::hokring(QStringLiteral("24"), ring1, Jansen, QStringLiteral("ANNA"));
        qortest::hokring(QStringLiteral("24"), ring2, Jansen, QStringLiteral("EVA"));
    }
    Berichtentypist typist;
    Voorinput *w = openen();
    // A finished participant with one pigeon ...
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("1"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), ring1);
    QTRY_COMPARE(duifrecords(), 1);
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    // ... back again: his stake raised, one more pigeon, and the program stops.
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    QTRY_COMPARE(voorinput().flexduif.rows(), 3);
    duifTypen(2, QStringLiteral("102"), ring2);
    QTRY_COMPARE(duifrecords(), 2);
    m_venster.reset();

    RecordStore vspoule, duif;
    QVERIFY(openStore(vspoule, racewinkelpad(QStringLiteral("_poulen")), PouleRecord()));
    QVERIFY(openStore(duif, racewinkelpad(QStringLiteral("_duiven")), DuifRecord()));
    QMap<QString, qint64> inleg;
    for (vspoule.moveFirst(); !vspoule.eof(); vspoule.moveNext())
        if (vspoule.text(QStringLiteral("Lid")).trimmed() == Jansen)
            inleg[vspoule.text(QStringLiteral("Org")).left(3)] = vspoule.field(QStringLiteral("Inleg")).toLongLong();
    int duiven = 0;
    for (duif.moveFirst(); !duif.eof(); duif.moveNext())
        duiven += duif.text(QStringLiteral("Lid")).trimmed() == Jansen;
    QCOMPARE(duiven, 2);
    QCOMPARE(inleg.value(QStringLiteral("A01")), 2);
    if (ladies)
        QCOMPARE(inleg.value(QStringLiteral("A12")), 2);

    // The program again: the participant as stored.
    resetTaaktabellen();
    qortest::inkorftabellen();
    openen();
    kies(Jansen);
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("2"));
    if (ladies)
        QCOMPARE(voorinput().flexpoul.textMatrix(league, poulestaat::Inleg), QStringLiteral("2"));
    QCOMPARE(voorinput().flexduif.rows(), 3);
    QCOMPARE(typist.onverwacht, 0);
}

// The member's Enter leaves the cursor on the sheet row's INLEG, so the stake
// typed at once lands there. A key typed on a cell that takes no typing (the
// known level, the chip ring after a ring's Enter) opens no other cell: it is
// refused at the cell, and the stake and the ring stay as they were until
// typed in their own cells.
void TestGuiInkorftoetsen::keyOnACellNotTypedIsRefused()
{
    Berichtentypist typist;
    openen();
    kies(Jansen);
    GridView *p = tabel("flexpoul");
    QTRY_VERIFY(p->heeftFocus() && !p->bezigMetBewerken());
    QTest::qWait(10);
    QCOMPARE(p->currentIndex(), p->indexOf(1, poulestaat::Inleg));
    const QString inleg = voorinput().flexpoul.textMatrix(1, poulestaat::Inleg);
    p->setCurrentIndex(p->indexOf(1, poulestaat::Niveau));
    QToolTip::hideText();
    QTRY_VERIFY(QToolTip::text().isEmpty());
    QTest::keyClick(p, '2');
    QTest::qWait(20);
    QVERIFY(!editor("flexpoul"));
    QCOMPARE(p->currentIndex(), p->indexOf(1, poulestaat::Niveau));
    QTRY_COMPARE(QToolTip::text(), GridView::geenInvoerTekst());
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), inleg);
    // Back on INLEG, the stake typed is taken and Enter goes on to the pigeons.
    p->setCurrentIndex(p->indexOf(1, poulestaat::Inleg));
    QTest::keyClick(p, '2');
    QTRY_VERIFY(editor("flexpoul"));
    QTest::keyClick(editor("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("2"));
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexduif"));
    QTRY_VERIFY(voorinput().flexduif.editable());
    QCOMPARE(typist.teksten, QStringList{});

    tik("flexduif", 1, duifinvoer::Band1, QStringLiteral("101"));
    QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Jaar);
    QTest::keyClicks(editor("flexduif"), QStringLiteral("2026"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Ring);
    QTest::keyClicks(editor("flexduif"), QStringLiteral("1234501"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Return);
    QTRY_COMPARE(duifrecords(), 1);
    GridView *d = tabel("flexduif");
    QTRY_VERIFY(d->heeftFocus() && !d->bezigMetBewerken());
    QCOMPARE(d->currentIndex(), d->indexOf(1, duifinvoer::Chipring));
    QToolTip::hideText();
    QTRY_VERIFY(QToolTip::text().isEmpty());
    qortest::typen(QStringLiteral("1234502"));
    QTest::qWait(20);
    QVERIFY(!editor("flexduif"));
    QCOMPARE(d->currentIndex(), d->indexOf(1, duifinvoer::Chipring));
    QTRY_VERIFY2(QToolTip::text().startsWith(QStringLiteral("De chipring wordt niet getypt")), qPrintable(QToolTip::text()));
    QCOMPARE(voorinput().flexduif.textMatrix(1, duifinvoer::Ringkey), QStringLiteral("26-1234501"));
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Lid"));
    QCOMPARE(duif.seek(Jansen), 0);
    QCOMPARE(duif.text(QStringLiteral("Alu-ring")).trimmed(), QStringLiteral("1234501"));
    QCOMPARE(duifrecords(), 1);
    QCOMPARE(typist.onverwacht, 0);
}

// The second row's organisation charges no result list: the column
// clicked for it vanishes as the headers follow that row, and the cursor
// goes to the row's INLEG, where the key typed next shows.
void TestGuiInkorftoetsen::clickOnAColumnTheRowHides()
{
    Berichtentypist typist;
    openen();
    kies(Jansen);
    Grid &fp = voorinput().flexpoul;
    QVERIFY(!fp.colHidden(poulestaat::Uitslag));
    klik("flexpoul", 2, poulestaat::Uitslag);
    QTRY_COMPARE(fp.row(), 2);
    QVERIFY(fp.colHidden(poulestaat::Uitslag));
    QCOMPARE(fp.col(), int(poulestaat::Inleg));
    GridView *p = tabel("flexpoul");
    QTest::keyClick(p, '3');
    QTRY_VERIFY(editor("flexpoul"));
    QCOMPARE(p->currentIndex(), p->indexOf(2, poulestaat::Inleg));
    QTest::keyClick(editor("flexpoul"), Qt::Key_Tab);
    QTRY_COMPARE(fp.textMatrix(2, poulestaat::Inleg), QStringLiteral("3"));
    QCOMPARE(typist.onverwacht, 0);
}

// In a Ladies League race the league number is the last column typed:
// Enter on it goes on to the next pigeon as it does on the basket column,
// never into the lady's name, which comes from the loft-ring register and
// takes no typing.
void TestGuiInkorftoetsen::enterOnTheLeagueNumberGoesOn()
{
    const int league = qortest::organisatieRij(QStringLiteral("A12-LADIES LEAGUE"), 12, 0);
    qortest::pool(league, 1, QStringLiteral("INLEG"), 1, 100);
    qortest::hokring(QStringLiteral("24"), QStringLiteral("7012351"), Jansen, QStringLiteral("ANNA"));
    globals().ladiesvlucht = -1;
    Berichtentypist typist;
    openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("7012351"));
    QTRY_COMPARE(duifrecords(), 1);
    GridView *d = tabel("flexduif");
    Grid &fd = voorinput().flexduif;
    QVERIFY(!fd.colHidden(duifinvoer::LadiesNaam) && fd.colHidden(duifinvoer::Mandnr));
    QTRY_VERIFY(d->heeftFocus() && !d->bezigMetBewerken());
    fd.setCurrent(1, duifinvoer::GetLL);
    QTest::keyClick(d, Qt::Key_Return);
    QTRY_COMPARE(fd.row(), 2);
    QCOMPARE(fd.col(), int(duifinvoer::Band1));
    QCOMPARE(fd.textMatrix(1, duifinvoer::GetLL), QStringLiteral("1"));
    QCOMPARE(fd.textMatrix(1, duifinvoer::LadiesNaam).trimmed(), QStringLiteral("ANNA"));

    // The name cell: nothing typed there is shown as if it were stored.
    if (d->bezigMetBewerken())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    klik("flexduif", 1, duifinvoer::LadiesNaam);
    QTRY_COMPARE(fd.col(), int(duifinvoer::LadiesNaam));
    QToolTip::hideText();
    QTRY_VERIFY(QToolTip::text().isEmpty());
    QTest::keyClick(d, 'X');
    QVERIFY(!editor("flexduif"));
    // The key is refused where it was typed, with the reason.
    QTRY_VERIFY2(QToolTip::text().startsWith(QStringLiteral("De Ladies-L naam wordt niet getypt")),
                 qPrintable(QToolTip::text()));
    QCOMPARE(fd.textMatrix(1, duifinvoer::LadiesNaam).trimmed(), QStringLiteral("ANNA"));
    QCOMPARE(typist.onverwacht, 0);
}

// The member pool sheet, left with End, goes on as Enter in the pool-sheet
// table does: the pigeon table with its first row, where a ring taken from
// the ring table lands (nothing asked). A count the sheet refuses gives way
// as in the pool-sheet table: to the count its rule allows, which the sheet
// takes, or to what the cell held; its editor opens again on that.
void TestGuiInkorftoetsen::memberPoolSheetGoesOnToThePigeons()
{
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234551"), Jansen);
    Berichtentypist typist;
    openen();
    kies(Jansen);
    const Grid &fp = voorinput().flexpoul;
    poulenInvoeren([&](GridView *v) {
        typist.erbij(Berichtentypist::toets(Qt::Key_Return));
        // UITSLAG 0, INLEG 2, then 5 series of 2 for 2 pigeons.
        for (const char *tekst : {"0", "2", "5"}) {
            qortest::typen(QString::fromLatin1(tekst));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QTRY_COMPARE(typist.teksten.size(), 1);
        QCOMPARE(typist.teksten.first(), QStringLiteral("Het aantal serie's * 2 is groter dan het aantal duiven op inleg!"));
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QTRY_VERIFY((e = qobject_cast<QLineEdit *>(QApplication::focusWidget())) && v->isAncestorOf(e));
        QCOMPARE(e->text(), QStringLiteral("1"));
        QCOMPARE(v->grid()->textMatrix(2, 2), QStringLiteral("1"));
        QCOMPARE(fp.textMatrix(1, poulestaat::kolom(2)), QStringLiteral("1"));
        QTest::keyClick(e, Qt::Key_Escape);
        QTRY_VERIFY(v->hasFocus());
        QCOMPARE(v->grid()->textMatrix(2, 2), QStringLiteral("1"));
        // A letter is no count: refused the same way, never read as 0.
        typist.erbij(Berichtentypist::toets(Qt::Key_Return));
        qortest::typen(QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(typist.teksten.size(), 2);
        QCOMPARE(typist.teksten.last(), QStringLiteral("Een aantal op de poulestaat is een getal van 0 tot 9999."));
        QTRY_VERIFY((e = qobject_cast<QLineEdit *>(QApplication::focusWidget())) && v->isAncestorOf(e));
        QCOMPARE(e->text(), QStringLiteral("1"));
        QCOMPARE(v->grid()->textMatrix(2, 2), QStringLiteral("1"));
        QCOMPARE(fp.textMatrix(1, poulestaat::kolom(2)), QStringLiteral("1"));
        QTest::keyClick(e, Qt::Key_Escape);
        QTRY_VERIFY(v->hasFocus());
        QTest::keyClick(v, Qt::Key_End);
    });
    QCOMPARE(fp.textMatrix(1, poulestaat::Inleg), QStringLiteral("2"));
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexduif"));
    QCOMPARE(voorinput().flexduif.rows(), 2);

    klik("flexhok", 1, 2);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexhok"));
    QTest::keyClick(tabel("flexhok"), Qt::Key_Return);
    QTRY_COMPARE(duifrecords(), 1);
    QCOMPARE(voorinput().flexduif.textMatrix(1, duifinvoer::Ringkey), QStringLiteral("24-1234551"));
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(typist.teksten.size(), 2);
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiInkorftoetsen::ringTableNeverOverwritesAStoredPigeon_data()
{
    QTest::addColumn<int>("inleg");
    QTest::newRow("room on the stake: a pigeon added") << 3;
    QTest::newRow("stake full: refused") << 2;
}

// A participant with two stored pigeons opened again: the pigeon table's
// row stands on his first pigeon though nobody is editing it. A ring taken
// from the ring table then adds a pigeon, or is refused when his stake is
// full; his first pigeon keeps its ring either way.
void TestGuiInkorftoetsen::ringTableNeverOverwritesAStoredPigeon()
{
    QFETCH(int, inleg);
    for (const char *ring : {"1234551", "1234552", "1234553"})
        qortest::hokring(QStringLiteral("24"), QString::fromLatin1(ring), Jansen);
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QString::number(inleg));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("1234551"));
    QTRY_COMPARE(duifrecords(), 1);
    knop("Command3")->click();
    QTRY_COMPARE(voorinput().flexduif.rows(), 3);
    duifTypen(2, QStringLiteral("102"), QStringLiteral("1234552"));
    QTRY_COMPARE(duifrecords(), 2);
    // Room on the stake is a stake above the pigeons: finished as typed.
    if (inleg > 2)
        typist.erbij(Berichtentypist::klik(QStringLiteral("Ja")));
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    QTRY_COMPARE(typist.openstaand(), 0);
    typist.teksten.clear();

    kies(Jansen);
    const Grid &fd = voorinput().flexduif;
    QTRY_COMPARE(fd.rows(), 3);
    const Grid &hok = voorinput().Flexhok;
    int derde = -1;
    for (int r = 1; r < hok.rows() && derde < 0; ++r)
        for (int c = 0; c < hok.cols(); ++c)
            if (hok.textMatrix(r, c).trimmed() == QLatin1String("1234553"))
                derde = r;
    QVERIFY(derde >= 1);
    if (inleg == 2)
        typist.erbij(Berichtentypist::toets(Qt::Key_Return));
    klik("flexhok", derde, 2);
    QTRY_COMPARE(w->actieveTabel(), tabel("flexhok"));
    QTest::keyClick(tabel("flexhok"), Qt::Key_Return);
    QTRY_COMPARE(w->actieveTabel(), tabel("flexduif"));
    QTRY_COMPARE(typist.openstaand(), 0);
    QTRY_COMPARE(duifrecords(), inleg);

    QMap<QString, QString> opgeslagen;   // ring key -> pigeon number
    RecordStore &duif = shared().duif;
    for (duif.moveFirst(); !duif.eof(); duif.moveNext())
        opgeslagen.insert(duif.text(QStringLiteral("Ringkey")).trimmed(), duif.text(QStringLiteral("Get(1)")).trimmed());
    QCOMPARE(opgeslagen.value(QStringLiteral("24-1234551")), QStringLiteral("1"));
    QCOMPARE(opgeslagen.value(QStringLiteral("24-1234552")), QStringLiteral("2"));
    QCOMPARE(fd.textMatrix(1, duifinvoer::Ringkey), QStringLiteral("24-1234551"));
    if (inleg == 3) {
        QCOMPARE(opgeslagen.value(QStringLiteral("24-1234553")), QStringLiteral("3"));
        QCOMPARE(fd.textMatrix(3, duifinvoer::Ringkey), QStringLiteral("24-1234553"));
        QCOMPARE(typist.teksten, QStringList{});
    } else {
        QCOMPARE(fd.rows(), 3);
        QCOMPARE(typist.teksten, QStringList{QStringLiteral("Alle ingezette duiven zijn ingevoerd!")});
    }
    QCOMPARE(typist.onverwacht, 0);
}

// A sheet let go ("Nee" to storing it) takes its total off the screen too.
void TestGuiInkorftoetsen::sheetLetGoTakesItsTotal()
{
    Berichtentypist typist({Berichtentypist::toets(Qt::Key_N)});
    openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    auto *totaal = m_venster->findChild<QLineEdit *>(QStringLiteral("Text1"));
    QTRY_VERIFY(!totaal->text().isEmpty());
    klik("ver", 1, 0);
    QTRY_COMPARE(typist.openstaand(), 0);
    QTRY_COMPARE(voorinput().flexpoul.rows(), 1);
    QCOMPARE(totaal->text(), QString());
    QCOMPARE(typist.onverwacht, 0);
}

// A participant opened again reads his pigeons back from the store, where a
// band never typed is 0 for every pigeon of the race. Typing in such a row
// (the year again, Enter) stores it: no other pigeon's "band 0" refuses it;
// a ring refused there leaves the statement printing the stored pigeon.
void TestGuiInkorftoetsen::pigeonReadBackIsEditable()
{
    Berichtentypist typist;
    Voorinput *w = openen();
    const auto basket = [&](const QString &lidnr, const QString &band, const QString &ring) {
        kies(lidnr);
        tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
        naarDuiven();
        tik("flexduif", 1, duifinvoer::Band1, band, Qt::Key_Tab);
        QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Jaar);
        QTest::keyClicks(editor("flexduif"), QStringLiteral("24"));
        QTest::keyClick(editor("flexduif"), Qt::Key_Tab);
        QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Ring);
        QTest::keyClicks(editor("flexduif"), ring);
        QTest::keyClick(editor("flexduif"), Qt::Key_Return);
        typist.erbij(Berichtentypist::klik(QStringLiteral("Ja")));   // a stake of 2, one pigeon in
        knop("Command7")->click();
        QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    };
    basket(Jansen, QStringLiteral("101"), QStringLiteral("1234551"));
    basket(Pieters, QStringLiteral("201"), QStringLiteral("1234561"));
    QCOMPARE(duifrecords(), 2);
    typist.teksten.clear();

    kies(Pieters);
    naarDuiven();
    QTRY_COMPARE(voorinput().flexduif.textMatrix(1, duifinvoer::Ring), QStringLiteral("1234561"));
    // His stake allows a second pigeon: the cursor waits on its new row,
    // and the stored pigeon is typed where clicked.
    QCOMPARE(voorinput().flexduif.rows(), 3);
    QCOMPARE(tabel("flexduif")->currentIndex(), tabel("flexduif")->indexOf(2, duifinvoer::Band1));
    klik("flexduif", 1, duifinvoer::Jaar);
    tik("flexduif", 1, duifinvoer::Jaar, QStringLiteral("24"));
    QTRY_VERIFY(voorinput().flexduif.col() != duifinvoer::Jaar || !editor("flexduif"));
    QCOMPARE(typist.teksten, QStringList{});
    QCOMPARE(voorinput().flexduif.textMatrix(1, duifinvoer::Ringkey), QStringLiteral("24-1234561"));
    QCOMPARE(duifrecords(), 2);

    // Jansen's ring typed over it: refused, Enter, Escape. The statement of
    // "Volgende deelnemer" prints the pigeon as stored, not Jansen's ring
    // with Jansen's basketing time.
    QList<inkorfstaat::Duif> gedrukt;
    basketing::koppelingen().inkorfstaatprinter = [&gedrukt](int, const QString &) {
        Grid ledger;
        gedrukt = inkorfstaat::verzamelen(voorinput(), ledger).duiven;
        return true;
    };
    typist.erbij(Berichtentypist::toets(Qt::Key_Return));
    tik("flexduif", 1, duifinvoer::Ring, QStringLiteral("1234551"));
    QTRY_COMPARE(typist.teksten.size(), 1);
    QVERIFY(typist.teksten.first().startsWith(QStringLiteral("Duif met ringnummer: 24-1234551 reeds ingevoerd!!")));
    QTRY_VERIFY(editor("flexduif"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Escape);
    typist.erbij(Berichtentypist::klik(QStringLiteral("Ja")));
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    QCOMPARE(gedrukt.size(), 1);
    QCOMPARE(gedrukt.first().ringkey, QStringLiteral("24-1234561"));
    QCOMPARE(duifrecords(), 2);
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiInkorftoetsen::ringOfAnotherPigeonRefused_data()
{
    QTest::addColumn<int>("antwoord");   // 0: a click on "OK"
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("click") << 0;
}

// A ring another pigeon of the race already carries (here another member's)
// is refused, whichever way the message is answered: nothing is stored, not
// even when another cell of the row is typed afterwards; the ring is open
// again, and the right ring is stored.
void TestGuiInkorftoetsen::ringOfAnotherPigeonRefused()
{
    QFETCH(int, antwoord);
    qortest::duif(Pieters, QStringLiteral("24"), QStringLiteral("1234501"), 1);
    const auto a = [antwoord] {
        return antwoord ? Berichtentypist::toets(antwoord) : Berichtentypist::klik(QStringLiteral("OK"));
    };
    Berichtentypist typist({a()});
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    ringTypen(1, QStringLiteral("24"), QStringLiteral("1234501"));
    const QString melding = QStringLiteral("Duif met ringnummer: 24-1234501 reeds ingevoerd!!\n\nLidnr: ") + Pieters;
    QTRY_COMPARE(typist.teksten, QStringList{melding});
    QTRY_VERIFY(editor("flexduif"));
    QCOMPARE(tabel("flexduif")->currentIndex(), tabel("flexduif")->indexOf(1, duifinvoer::Ring));
    QCOMPARE(duifrecords(), 1);

    // The refused ring waits in the editor only: the cell shows what is
    // stored (nothing), so the row's band typed next stores nothing either.
    QCOMPARE(voorinput().flexduif.textMatrix(1, duifinvoer::Ring).trimmed(), QString());
    tik("flexduif", 1, duifinvoer::Band1, QStringLiteral("101"), Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Jaar);
    QCOMPARE(voorinput().flexduif.textMatrix(1, duifinvoer::Ring).trimmed(), QString());
    QCOMPARE(typist.teksten, QStringList{melding});
    QCOMPARE(duifrecords(), 1);

    // The right ring: the pigeon is stored, with its own key.
    QTest::keyClick(editor("flexduif"), Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif") && voorinput().flexduif.col() == duifinvoer::Ring);
    QTest::keyClicks(editor("flexduif"), QStringLiteral("1234502"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Return);
    QTRY_COMPARE(duifrecords(), 2);
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Ringkey"));
    QCOMPARE(duif.seek(QStringLiteral("24-1234501")), 0);
    QCOMPARE(duif.text(QStringLiteral("Lid")).trimmed(), Pieters);
    duif.moveNext();
    QVERIFY(duif.eof() || duif.text(QStringLiteral("Ringkey")).trimmed() != QLatin1String("24-1234501"));
    QCOMPARE(duif.seek(QStringLiteral("24-1234502")), 0);
    QCOMPARE(duif.text(QStringLiteral("Lid")).trimmed(), Jansen);
    QCOMPARE(duif.text(QStringLiteral("1e-band")).trimmed(), QStringLiteral("101"));
    QCOMPARE(typist.teksten.size(), 1);
    QVERIFY(w->isVisible());
    QCOMPARE(typist.onverwacht, 0);
}

// The cell shown chosen is the cell the keys go to. After a ring typed in
// full the cursor stands on the chip ring, and that is the cell shown, not
// the ring; Enter goes on to the next pigeon, shown there. A key typed on a
// pigeon's sequence number or on a row's organisation (no text to type) is
// refused there, and no other cell opens.
void TestGuiInkorftoetsen::cellShownIsTheCellTyped()
{
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("3"));
    naarDuiven();
    GridView *d = tabel("flexduif");
    const auto getoond = [](GridView *v) { return v->selectionModel()->selectedIndexes(); };
    ringTypen(1, QStringLiteral("24"), QStringLiteral("1234521"));
    QTRY_COMPARE(duifrecords(), 1);
    QTRY_COMPARE(d->currentIndex(), d->indexOf(1, duifinvoer::Chipring));
    QCOMPARE(getoond(d), QModelIndexList{d->indexOf(1, duifinvoer::Chipring)});
    QTest::keyClick(d, Qt::Key_Return);
    QTRY_COMPARE(voorinput().flexduif.row(), 2);
    QCOMPARE(d->currentIndex(), d->indexOf(2, duifinvoer::Band1));
    QCOMPARE(getoond(d), QModelIndexList{d->indexOf(2, duifinvoer::Band1)});
    QTest::keyClick(d, Qt::Key_1);
    QTRY_VERIFY(editor("flexduif"));
    QCOMPARE(editor("flexduif")->text(), QStringLiteral("1"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Escape);
    // The sequence number clicked: a key typed there is refused, and the
    // stored pigeon's first band stays as it was.
    const QString band = voorinput().flexduif.textMatrix(1, duifinvoer::Band1);
    klik("flexduif", 1, duifinvoer::Get1);
    QTRY_COMPARE(d->currentIndex(), d->indexOf(1, duifinvoer::Get1));
    QToolTip::hideText();
    QTRY_VERIFY(QToolTip::text().isEmpty());
    QTest::keyClick(d, Qt::Key_9);
    QTest::qWait(20);
    QVERIFY(!editor("flexduif"));
    QCOMPARE(getoond(d), QModelIndexList{d->indexOf(1, duifinvoer::Get1)});
    QTRY_VERIFY2(QToolTip::text().startsWith(QStringLiteral("Het volgnummer van de duif")), qPrintable(QToolTip::text()));
    QCOMPARE(voorinput().flexduif.textMatrix(1, duifinvoer::Band1), band);

    // The organisation cell of row 2, clicked: 7 is refused there, and the
    // row's INLEG is typed in its own cell.
    GridView *p = tabel("flexpoul");
    klik("flexpoul", 2, poulestaat::Organisatie);
    QTRY_COMPARE(w->actieveTabel(), p);
    QTRY_COMPARE(w->achtergrond(p), w->palette().color(QPalette::Window));
    QTRY_COMPARE(p->currentIndex(), p->indexOf(2, poulestaat::Organisatie));
    QToolTip::hideText();
    QTRY_VERIFY(QToolTip::text().isEmpty());
    QTest::keyClick(p, Qt::Key_7);
    QTest::qWait(20);
    QVERIFY(!editor("flexpoul"));
    QCOMPARE(getoond(p), QModelIndexList{p->indexOf(2, poulestaat::Organisatie)});
    QTRY_COMPARE(QToolTip::text(), GridView::geenInvoerTekst());
    QCOMPARE(voorinput().flexpoul.textMatrix(2, poulestaat::Inleg).trimmed().toInt(), 0);
    tik("flexpoul", 2, poulestaat::Inleg, QStringLiteral("3"), Qt::Key_Return);
    QTRY_COMPARE(voorinput().flexpoul.textMatrix(2, poulestaat::Inleg), QStringLiteral("3"));
    QCOMPARE(voorinput().flexpoul.textMatrix(2, poulestaat::Organisatie), QStringLiteral("A02-AFDELING"));

    // Both sheets are stored with the pigeon, the stake of 3 confirmed.
    typist.erbij(Berichtentypist::klik(QStringLiteral("Ja")));
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QVERIFY(blad(QStringLiteral("A02"), Jansen));
    QCOMPARE(shared().vspoule.text(QStringLiteral("Inleg")), QStringLiteral("3"));
    QCOMPARE(typist.teksten.size(), 1);
    QVERIFY(typist.teksten.first().startsWith(QStringLiteral("De inleg is 3 duiven")));
    QCOMPARE(typist.onverwacht, 0);
}

// A sheet that no longer names an organisation of the race is refused
// before anything is stored: "Volgende deelnemer" says so, the store keeps
// the counts confirmed before, and the participant stays in hand.
void TestGuiInkorftoetsen::unmatchedSheetRefused()
{
    Berichtentypist typist({Berichtentypist::toets(Qt::Key_Return)});
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    tikGoed("flexpoul", 2, poulestaat::Inleg, QStringLiteral("2"));
    const int opgeslagen = shared().vspoule.recordCount();
    voorinput().flexpoul.setTextMatrix(2, poulestaat::Organisatie, QStringLiteral("3"));
    voorinput().flexpoul.setTextMatrix(2, poulestaat::Niveau, QStringLiteral("9"));
    knop("Command7")->click();
    QTRY_COMPARE(typist.teksten.size(), 1);
    QCOMPARE(typist.teksten.first(), QStringLiteral("De poulestaat van lid %1 is niet opgeslagen.\n"
                                                    "De poulestaat in regel 2 (\"3\") hoort bij geen organisatie van "
                                                    "deze wedvlucht; verwijder die regel met \"Poulelijst "
                                                    "verwijderen\".")
                                         .arg(Jansen));
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(shared().vspoule.text(QStringLiteral("Inleg")), QStringLiteral("2"));
    QCOMPARE(shared().vspoule.recordCount(), opgeslagen);
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("2"));
    QCOMPARE(m_afdrukken, 0);
    QVERIFY(w->isVisible());
    QCOMPARE(typist.onverwacht, 0);
}

// At a calculation station whose club store lacks the race's centre (fed by
// a race file), a member's sheet opened and stored again unchanged keeps its
// centre, in every field that carries it: the station table shows the
// race's centre and stands on it.
void TestGuiInkorftoetsen::sheetKeepsItsCentreAtACalculationStation()
{
    Globals &g = globals();
    g.stationmodus = 99;
    g.Rekenaar = 99;
    g.inkorfcentrum = 0;
    RecordStore &vspoule = shared().vspoule;
    vspoule.addNew();
    vspoule.setField(QStringLiteral("Lid"), Jansen);
    vspoule.setField(QStringLiteral("Lokaal"), QStringLiteral("2201"));
    vspoule.setField(QStringLiteral("Org"), QStringLiteral("A01-NPO"));
    vspoule.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + Jansen);
    vspoule.setField(QStringLiteral("orglok"), QStringLiteral("A012201"));
    vspoule.setField(QStringLiteral("reserve"), QStringLiteral("A012201") + Jansen);
    vspoule.setField(QStringLiteral("niv"), QStringLiteral("1"));
    vspoule.setField(QStringLiteral("Inleg"), 4);
    QVERIFY(vspoule.update());
    qortest::inkorftabellen();
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("4"));
    const Grid &ver = voorinput().ver;
    QVERIFY(ver.row() >= 1);
    QCOMPARE(ver.textMatrix(ver.row(), 0).trimmed(), QStringLiteral("2201"));
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    QCOMPARE(vspoule.recordCount(), 1);
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(vspoule.text(QStringLiteral("Lokaal")).trimmed(), QStringLiteral("2201"));
    QCOMPARE(vspoule.text(QStringLiteral("orglok")).trimmed(), QStringLiteral("A012201"));
    QCOMPARE(vspoule.text(QStringLiteral("reserve")).trimmed(), QStringLiteral("A012201") + Jansen);
    QCOMPARE(typist.teksten.size(), 0);

    // His pigeons keep their centre unless he chooses another: the question
    // when the station table is clicked with his sheet in hand answers "Nee"
    // to a stray Enter.
    qortest::duif(Jansen, QStringLiteral("26"), QStringLiteral("1234501"), 1);
    kies(Jansen);
    typist.erbij(Berichtentypist::toets(Qt::Key_Return));
    klik("ver", 2, 0);   // the centre 2201, where his sheet stands
    QCOMPARE(voorinput().ver.textMatrix(2, 0).trimmed(), QStringLiteral("2201"));
    QTRY_COMPARE(typist.teksten.size(), 1);
    QCOMPARE(typist.teksten.first(), QStringLiteral("Wilt u het NPO-nummer van het inkorflokaal wijzigen?"));
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Lid"));
    QCOMPARE(duif.seek(Jansen), 0);
    QCOMPARE(duif.text(QStringLiteral("Ver")).trimmed(), QStringLiteral("1234"));
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiInkorftoetsen::clickOnAnotherMemberKeepsTheWorkInHand_data()
{
    QTest::addColumn<int>("antwoord");
    QTest::newRow("stored") << int(Qt::Key_J);
    QTest::newRow("let go") << int(Qt::Key_N);
    QTest::newRow("Escape: the click taken back") << int(Qt::Key_Escape);
}

// JANSEN's row clicked without Enter, his stake and two pigeons typed, then
// a click on PIETERS: the question is about JANSEN's work, and whatever the
// answer nothing of it lands under PIETERS (no sheet, no pigeon, no
// statement); the cursor then stands on the member clicked.
void TestGuiInkorftoetsen::clickOnAnotherMemberKeepsTheWorkInHand()
{
    QFETCH(int, antwoord);
    QStringList gedrukt;
    basketing::koppelingen().inkorfstaatprinter = [&gedrukt](int, const QString &waar) {
        gedrukt << waar;
        return true;
    };
    Berichtentypist typist({Berichtentypist::toets(antwoord)});
    Voorinput *w = openen();
    const auto rij = [](const QString &lidnr) {
        const Grid &leden = voorinput().lid;
        for (int r = 1; r < leden.rows(); ++r)
            if (leden.textMatrix(r, 1).trimmed() == lidnr)
                return r;
        return -1;
    };
    klik("lid", rij(Jansen), 1);
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    QTRY_COMPARE(voorinput().lid.row(), rij(Jansen));
    QTest::mouseClick(tabel("flexpoul")->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    QTRY_VERIFY(voorinput().flexpoul.rows() > 1);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("1234551"));
    QTRY_COMPARE(duifrecords(), 1);
    knop("Command3")->click();
    QTRY_COMPARE(voorinput().flexduif.rows(), 3);
    duifTypen(2, QStringLiteral("102"), QStringLiteral("1234552"));
    QTRY_COMPARE(duifrecords(), 2);

    klik("lid", rij(Pieters), 1);
    QTRY_COMPARE(typist.openstaand(), 0);
    QCOMPARE(typist.teksten.size(), 1);
    // His stake and pigeons were stored as confirmed: only his statement is missing.
    QCOMPARE(typist.teksten.first(), QStringLiteral("De inkorfstaat van lid ") + Jansen
                                         + QStringLiteral(" is nog niet afgedrukt.\n\nDeelnemer afsluiten en de "
                                                          "inkorfstaat afdrukken? "));
    if (antwoord == Qt::Key_Escape) {
        // Nothing let go and nothing moved: JANSEN stays in hand with his
        // stake and both stored pigeons, and "Volgende deelnemer" then
        // finishes him as before the click.
        QTest::qWait(50);
        QCOMPARE(voorinput().lid.row(), rij(Jansen));
        QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("2"));
        QCOMPARE(duifrecords(), 2);
        QCOMPARE(voorinput().flexduif.textMatrix(2, duifinvoer::Ring).trimmed(), QStringLiteral("1234552"));
        QVERIFY(gedrukt.isEmpty());
        knop("Command7")->click();
        QTRY_COMPARE(voorinput().flexpoul.rows(), 1);
        QCOMPARE(gedrukt.size(), 1);
    } else {
        QTRY_COMPARE(voorinput().lid.row(), rij(Pieters));
        QCOMPARE(voorinput().flexpoul.rows(), 1);
        // JANSEN's pigeons went with him: a key in a pigeon row left on
        // screen would store his pigeon as PIETERS's.
        QCOMPARE(voorinput().flexduif.rows(), 1);
        QCOMPARE(voorinput().Flexhok.rows(), 1);
    }
    QCOMPARE(typist.teksten.size(), 1);
    QCOMPARE(typist.onverwacht, 0);

    QVERIFY(!blad(QStringLiteral("A01"), Pieters));
    QMap<QString, int> duiven;
    RecordStore &duif = shared().duif;
    for (duif.moveFirst(); !duif.eof(); duif.moveNext())
        ++duiven[duif.text(QStringLiteral("Lid")).trimmed()];
    QCOMPARE(duiven.value(Pieters), 0);
    if (antwoord != Qt::Key_N) {
        QVERIFY(blad(QStringLiteral("A01"), Jansen));
        QCOMPARE(shared().vspoule.field(QStringLiteral("Inleg")).toLongLong(), 2);
        QCOMPARE(duiven.value(Jansen), 2);
        QCOMPARE(gedrukt.size(), 1);
        QVERIFY2(gedrukt.first().contains(Jansen), qPrintable(gedrukt.first()));
    } else {
        // Let go without his statement: what he confirmed stays stored.
        QVERIFY(blad(QStringLiteral("A01"), Jansen));
        QCOMPARE(shared().vspoule.field(QStringLiteral("Inleg")).toLongLong(), 2);
        QCOMPARE(duiven.value(Jansen), 2);
        QVERIFY(gedrukt.isEmpty());
    }
}

// The member table left by a click on the pool sheet, without Enter, while its cursor stands on a
// member with a stored sheet: the pool sheet shows that sheet and the pigeon
// table his pigeons, as his Enter shows them; no blank sheet in their place
// that "Volgende deelnemer" would store over them.
void TestGuiInkorftoetsen::memberReachedWithoutEnterShowsWhatIsStored()
{
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("1"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("1234551"));
    QTRY_COMPARE(duifrecords(), 1);
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    // The cursor went on to the next member: back up to him.
    QTest::keyClick(tabel("lid"), Qt::Key_Up);
    QCOMPARE(voorinput().lid.textMatrix(voorinput().lid.row(), 1).trimmed(), Jansen);

    QTest::mouseClick(tabel("flexpoul")->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    QTRY_COMPARE(w->actieveTabel(), tabel("flexpoul"));
    QTRY_VERIFY(voorinput().flexpoul.rows() > 1);
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("1"));
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Lid).trimmed(), Jansen);
    QCOMPARE(voorinput().flexduif.rows(), 2);
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(shared().vspoule.field(QStringLiteral("Inleg")).toLongLong(), 1);
    QCOMPARE(duifrecords(), 1);
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiInkorftoetsen::paidOutTypedInEuros_data()
{
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<qint64>("centen");   // -1: refused
    QTest::newRow("decimal comma") << "2,00" << qint64(200);
    QTest::newRow("whole euros") << "2" << qint64(200);
    QTest::newRow("thousands mark") << "1.250,00" << qint64(125000);
    QTest::newRow("no amount") << "abc" << qint64(-1);
}

// What was paid out is typed in euros the Dutch way: the cell shows the
// amount counted, the amount due drops by it, and the sheet store keeps its
// cents, which a reopened sheet shows again in euros. What is no amount is
// refused with the message and the cell keeps what it held.
void TestGuiInkorftoetsen::paidOutTypedInEuros()
{
    QFETCH(QString, getypt);
    QFETCH(qint64, centen);
    Berichtentypist typist({Berichtentypist::toets(Qt::Key_Return)});
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("7"));
    Grid &fp = voorinput().flexpoul;
    const QString gehouden = fp.textMatrix(1, poulestaat::Uitbetaald);
    const qint64 voor = geld::centen(fp.textMatrix(1, poulestaat::TeBetalen));
    QVERIFY(voor > 0);
    tik("flexpoul", 1, poulestaat::Uitbetaald, getypt, Qt::Key_Tab);
    if (centen < 0) {
        QTRY_COMPARE(typist.teksten.size(), 1);
        QVERIFY(typist.teksten.constFirst().contains(QStringLiteral("is geen bedrag")));
        QTRY_VERIFY(editor("flexpoul"));
        QTest::keyClick(editor("flexpoul"), Qt::Key_Escape);
        QTRY_VERIFY(!tabel("flexpoul")->bezigMetBewerken());
        QCOMPARE(fp.textMatrix(1, poulestaat::Uitbetaald), gehouden);
    } else {
        QTRY_COMPARE(fp.textMatrix(1, poulestaat::Uitbetaald), values::euroTekst(centen));
        QCOMPARE(typist.teksten, QStringList());
    }
    const qint64 uit = std::max<qint64>(centen, 0);
    QCOMPARE(geld::centen(fp.textMatrix(1, poulestaat::TeBetalen)), voor - uit);

    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(shared().vspoule.text(QStringLiteral("Uitbetaald")).trimmed(), QString::number(uit));
    QCOMPARE(values::centen(shared().vspoule.text(QStringLiteral("Bedrag"))), voor - uit);

    kies(Jansen);
    QCOMPARE(fp.textMatrix(1, poulestaat::Uitbetaald), values::euroTekst(uit));
    QCOMPARE(geld::centen(fp.textMatrix(1, poulestaat::TeBetalen)), voor - uit);
    QCOMPARE(typist.onverwacht, 0);
}

// What was paid is kept in cents by the sheet store and never shown in the
// sheet table: not when a stored sheet is brought back by choosing the
// member, before the table has had the focus, nor after.
void TestGuiInkorftoetsen::paidIsNeverShownInTheSheetTable()
{
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("7"));
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    const QString betaald = shared().vspoule.text(QStringLiteral("Betaald")).trimmed();
    QVERIFY(values::ValInt(betaald) > 0);

    // The window opened anew, as the next basketing session starts.
    m_venster.reset();
    resetTaaktabellen();
    qortest::inkorftabellen();
    w = openen();
    kies(Jansen);
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Betaald).trimmed(), betaald);
    QVERIFY(tabel("flexpoul")->isColumnHidden(poulestaat::Betaald));
    QTest::mouseClick(tabel("flexpoul")->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    QTRY_COMPARE(w->actieveTabel(), tabel("flexpoul"));
    QVERIFY(tabel("flexpoul")->isColumnHidden(poulestaat::Betaald));
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiInkorftoetsen::aConfirmedSheetSurvivesAStop_data()
{
    QTest::addColumn<bool>("rekenaar");     // a calculation station, else a basketing centre
    QTest::addColumn<bool>("poulelijst");   // typed in the member sheet (Space ... End)
    for (bool rekenaar : {false, true})
        for (bool poulelijst : {false, true})
            QTest::addRow("%s, %s", rekenaar ? "calculation station" : "basketing centre",
                          poulelijst ? "member sheet and End" : "sheet table and Enter")
                << rekenaar << poulelijst;
}

// A count confirmed on the sheet is stored at once, before "Volgende
// deelnemer" and without a pigeon: the window dropped without its close
// path, the store read from disk has it, and the member chosen again shows it.
void TestGuiInkorftoetsen::aConfirmedSheetSurvivesAStop()
{
    QFETCH(bool, rekenaar);
    QFETCH(bool, poulelijst);
    if (rekenaar) {
        Globals &g = globals();
        g.stationmodus = 99;
        g.Rekenaar = 99;
        g.inkorfcentrum = 0;
    }
    Berichtentypist typist;
    openen();
    kies(Jansen);
    if (poulelijst) {
        poulenInvoeren([](GridView *v) {
            // Two result lists, INLEG 3: each in the store once confirmed,
            // while the sheet is still open; then End.
            qortest::typen(QStringLiteral("2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            qortest::typen(QStringLiteral("3"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(v->hasFocus() && !v->stapOnderweg());
            RecordStore opSchijf;
            QVERIFY(openStore(opSchijf, racewinkelpad(QStringLiteral("_poulen")), PouleRecord()));
            opSchijf.setIndex(QStringLiteral("OrgLid"));
            QCOMPARE(opSchijf.seek(QStringLiteral("A01") + Jansen), 0);
            QCOMPARE(opSchijf.field(QStringLiteral("Inleg")).toLongLong(), 3);
            QCOMPARE(opSchijf.field(QStringLiteral("Uitslag")).toLongLong(), 2);
            QTest::keyClick(v, Qt::Key_End);
        });
    } else {
        tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("3"));
    }
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("3"));
    QCOMPARE(typist.teksten, QStringList());
    QCOMPARE(m_afdrukken, 0);   // still in hand: no statement yet
    m_venster.reset();

    RecordStore vspoule;
    QVERIFY(openStore(vspoule, racewinkelpad(QStringLiteral("_poulen")), PouleRecord()));
    vspoule.setIndex(QStringLiteral("OrgLid"));
    QCOMPARE(vspoule.seek(QStringLiteral("A01") + Jansen), 0);
    QCOMPARE(vspoule.field(QStringLiteral("Inleg")).toLongLong(), 3);
    QCOMPARE(vspoule.field(QStringLiteral("Uitslag")).toLongLong(), poulelijst ? 2 : 1);

    resetTaaktabellen();
    qortest::inkorftabellen();
    openen();
    kies(Jansen);
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("3"));
}

QTEST_MAIN(TestGuiInkorftoetsen)
#include "tst_gui_inkorftoetsen.moc"

// A participant whose stake, pigeons and pool count were all confirmed, then
// "Klaar / OK": the question is about his statement only, and "Nee" closes
// without it, the store on disk holding all he confirmed.
void TestGuiInkorftoetsen::klaarNeeKeepsTheConfirmedParticipant()
{
    Berichtentypist typist({Berichtentypist::toets(Qt::Key_N), Berichtentypist::toets(Qt::Key_N)});
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    duifTypen(1, QStringLiteral("401"), QStringLiteral("4234501"));
    QTRY_COMPARE(duifrecords(), 1);
    knop("Command3")->click();
    QTRY_COMPARE(voorinput().flexduif.rows(), 3);
    duifTypen(2, QStringLiteral("402"), QStringLiteral("4234502"));
    QTRY_COMPARE(duifrecords(), 2);
    klik("flexpoul", 1, poulestaat::kolom(2));
    QTRY_COMPARE(w->actieveTabel(), tabel("flexpoul"));
    QTRY_COMPARE(voorinput().flexpoul.col(), poulestaat::kolom(2));
    qortest::typen(QStringLiteral("1\r"));
    QTRY_COMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::kolom(2)), QStringLiteral("1"));

    knop("Command8")->click();
    QTRY_COMPARE(typist.openstaand(), 0);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(typist.teksten.value(0), QStringLiteral("De inkorfstaat van lid ") + Jansen
                                          + QStringLiteral(" is nog niet afgedrukt.\n\nDeelnemer afsluiten en de "
                                                           "inkorfstaat afdrukken? "));
    QCOMPARE(typist.onverwacht, 0);
    QCOMPARE(m_afdrukken, 0);
    m_venster.reset();
    resetShared();

    RecordStore vspoule, duif;
    QVERIFY(openStore(vspoule, racewinkelpad(QStringLiteral("_poulen")), PouleRecord()));
    vspoule.setIndex(QStringLiteral("OrgLid"));
    QCOMPARE(vspoule.seek(QStringLiteral("A01") + Jansen), 0);
    QCOMPARE(vspoule.field(QStringLiteral("Inleg")).toLongLong(), 2);
    QCOMPARE(vspoule.field(QStringLiteral("Poul 1")).toLongLong(), 1);   // pool 2
    QVERIFY(openStore(duif, racewinkelpad(QStringLiteral("_duiven")), DuifRecord()));
    QStringList ringen;
    for (duif.moveFirst(); !duif.eof(); duif.moveNext())
        if (duif.text(QStringLiteral("Lid")).trimmed() == Jansen)
            ringen << duif.text(QStringLiteral("Alu-ring")).trimmed();
    ringen.sort();
    QCOMPARE(ringen, (QStringList{QStringLiteral("4234501"), QStringLiteral("4234502")}));
}

// Counts typed one after the other on the sheet row, each closed with Enter,
// land each in its own pool, passing over a pool the row does not show;
// Enter on the last count goes on to the pigeons as Enter on the stake does.
// Tab goes from count to count, past a pool this organisation does not
// play; Enter after the last one goes on to the pigeons, as from INLEG.
void TestGuiInkorftoetsen::tabGoesFromCountToCount()
{
    qortest::pool(1, 3, QStringLiteral("POULE 3"), 2, 100);
    qortest::pool(1, 5, QStringLiteral("POULE 5"), 2, 100);   // pool 4 has no stake: not shown
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    const Grid &fp = voorinput().flexpoul;
    QVERIFY(fp.colHidden(poulestaat::kolom(4)));
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("3"));
    // Tab from the stake: the first pool count is open.
    QTRY_COMPARE(fp.col(), poulestaat::kolom(2));
    for (const char *k = "1\t1\t1\r"; *k; ++k) {
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(),
                        *k == '\r' ? Qt::Key_Return : *k == '\t' ? Qt::Key_Tab : Qt::Key(*k));
    }
    QTRY_COMPARE(w->actieveTabel(), tabel("flexduif"));
    QCOMPARE(fp.textMatrix(1, poulestaat::kolom(2)), QStringLiteral("1"));
    QCOMPARE(fp.textMatrix(1, poulestaat::kolom(3)), QStringLiteral("1"));
    QCOMPARE(fp.textMatrix(1, poulestaat::kolom(5)), QStringLiteral("1"));
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(shared().vspoule.field(QStringLiteral("Poul 2")).toLongLong(), 1);   // pool 3
    QCOMPARE(shared().vspoule.field(QStringLiteral("Poul 4")).toLongLong(), 1);   // pool 5
    QCOMPARE(typist.teksten, QStringList{});
}

// After "Volgende deelnemer" the keys go where the window shows them: the
// member table has the focus with the next member current, no button holds
// Enter, and the next number typed with Enter opens that member.
void TestGuiInkorftoetsen::afterNextParticipantKeysGoToTheMemberTable()
{
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("1"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("1234551"));
    QTRY_COMPARE(duifrecords(), 1);
    QTest::mouseClick(knop("Command7"), Qt::LeftButton);
    GridView *lid = tabel("lid");
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(lid));
    QTRY_COMPARE(w->actieveTabel(), lid);
    QTest::qWait(50);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(lid));
    const Grid &leden = voorinput().lid;
    QVERIFY(leden.row() >= 1);
    QCOMPARE(leden.textMatrix(leden.row(), 1).trimmed(), Pieters);
    QCOMPARE(lid->currentIndex(), lid->indexOf(leden.row(), leden.col()));
    QVERIFY(lid->viewport()->rect().intersects(lid->visualRect(lid->currentIndex())));
    for (const char *wis : {"Command5", "Command2"})
        QVERIFY2(!knop(wis)->isDefault(), wis);

    // Enter at once takes the member shown; back, and his number typed takes him too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(w->actieveTabel(), tabel("flexpoul"));
    QCOMPARE(leden.textMatrix(leden.row(), 1).trimmed(), Pieters);
    kies(Jansen);
    QCOMPARE(leden.textMatrix(leden.row(), 1).trimmed(), Jansen);
    QCOMPARE(typist.teksten, QStringList{});
}

// A count typed at once after a move goes into the cell the move made
// current, or is refused with its message: the move's own steps (the stake
// stored, the row's headings) never take the key that follows it. (Enter
// leaves the sheet for the pigeons: firstKeyAfterTheSheetGoesToThePigeonRow.)
void TestGuiInkorftoetsen::keyTypedAtOnceAfterAMoveLandsInTheCellShown_data()
{
    QTest::addColumn<int>("van");         // the pool-sheet column the move starts from
    QTest::addColumn<QString>("eerst");   // typed there first and confirmed by the move; empty: the cell only chosen
    QTest::addColumn<int>("toets");       // the move
    QTest::addColumn<int>("naar");        // the column the next count lands in
    QTest::addColumn<QString>("getypt");  // the count typed at once after the move, then Enter
    QTest::addColumn<QString>("melding"); // its refusal, if any
    const int inleg = poulestaat::Inleg, p2 = poulestaat::kolom(2), p3 = poulestaat::kolom(3);
    QTest::newRow("Tab from the stake") << inleg << "3" << int(Qt::Key_Tab) << p2 << "1" << QString();
    QTest::newRow("Tab from the stake, a count refused")
        << inleg << "3" << int(Qt::Key_Tab) << p2 << "2"
        << "Het aantal serie's * 2 is groter dan het aantal duiven op inleg!";
    QTest::newRow("Tab from a count") << p2 << "1" << int(Qt::Key_Tab) << p3 << "1" << QString();
    QTest::newRow("Shift+Tab from a count") << p3 << "1" << int(Qt::Key_Backtab) << p2 << "1" << QString();
    QTest::newRow("Right from the stake") << inleg << QString() << int(Qt::Key_Right) << p2 << "1" << QString();
    QTest::newRow("Left from a count") << p3 << QString() << int(Qt::Key_Left) << p2 << "1" << QString();
}

void TestGuiInkorftoetsen::keyTypedAtOnceAfterAMoveLandsInTheCellShown()
{
    QFETCH(int, van);
    QFETCH(QString, eerst);
    QFETCH(int, toets);
    QFETCH(int, naar);
    QFETCH(QString, getypt);
    QFETCH(QString, melding);
    qortest::pool(1, 3, QStringLiteral("POULE 3"), 2, 100);
    Berichtentypist typist;
    openen();
    kies(Jansen);
    const Grid &fp = voorinput().flexpoul;
    if (van != poulestaat::Inleg || eerst.isEmpty())
        tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("3"));
    // Typed as a fast secretary types: every key at once, no waiting.
    if (eerst.isEmpty()) {
        GridView *v = tabel("flexpoul");
        v->grid()->setCurrent(1, van);
        QTest::keyClick(v, Qt::Key(toets));
    } else {
        tik("flexpoul", 1, van, eerst, toets);
    }
    QTest::keyClick(QApplication::focusWidget(), getypt.at(0).toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    if (melding.isEmpty()) {
        QTRY_COMPARE(fp.textMatrix(1, naar), getypt);
        QCOMPARE(typist.teksten, QStringList{});
    } else {
        QTRY_COMPARE(typist.teksten, QStringList{melding});
        QCOMPARE(fp.textMatrix(1, naar), QStringLiteral("1"));   // the one series of 2 that 3 pigeons allow
    }
    if (!eerst.isEmpty())
        QCOMPARE(fp.textMatrix(1, van), eerst);
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(shared().vspoule.field(QStringLiteral("Inleg")).toLongLong(), 3);
}

// The member's number, Enter, and his sheet typed straight on (stake, Tab,
// a count, Enter on to the pigeons, a band): each key in its cell.
void TestGuiInkorftoetsen::sheetTypedAtOnceAfterTheMembersEnter()
{
    Berichtentypist typist;
    Voorinput *w = openen();
    GridView *lid = tabel("lid");
    lid->setFocus();
    QTRY_COMPARE(w->actieveTabel(), lid);
    QTRY_COMPARE(w->achtergrond(lid), w->palette().color(QPalette::Window));
    QTest::keyClicks(lid, Jansen);
    QTest::keyClick(lid, Qt::Key_Return);
    for (const char *k = "3\t1\r101\t"; *k; ++k)
        QTest::keyClick(QApplication::focusWidget(),
                        *k == '\r' ? Qt::Key_Return : *k == '\t' ? Qt::Key_Tab : Qt::Key(*k));
    const Grid &fp = voorinput().flexpoul;
    QTRY_COMPARE(fp.textMatrix(1, poulestaat::Inleg), QStringLiteral("3"));
    QCOMPARE(fp.textMatrix(1, poulestaat::kolom(2)), QStringLiteral("1"));
    QTRY_COMPARE(voorinput().flexduif.textMatrix(1, duifinvoer::Band1), QStringLiteral("101"));
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(shared().vspoule.field(QStringLiteral("Inleg")).toLongLong(), 3);
    QCOMPARE(shared().vspoule.field(QStringLiteral("Poul 1")).toLongLong(), 1);   // pool 2
    QCOMPARE(typist.teksten, QStringList{});
}

// "Volgende deelnemer" clicked with the stake above the pigeons typed, and
// "Nee" (the default) to its question: the participant stays in hand and so
// do the keys: the pigeon table has the focus again, and the next Enter is
// not a second click on the button.
void TestGuiInkorftoetsen::nextParticipantRefusedGivesTheTableBack()
{
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("1234551"));
    QTRY_COMPARE(duifrecords(), 1);
    QTest::mouseClick(knop("Command7"), Qt::LeftButton);
    QTRY_COMPARE(typist.teksten.size(), 1);
    QVERIFY2(typist.teksten.first().startsWith(QStringLiteral("De inleg is 2 duiven, maar er zijn 1 duiven ingekorfd.")),
             qPrintable(typist.teksten.first()));
    GridView *duiven = tabel("flexduif");
    QTRY_VERIFY(duiven->heeftFocus());
    QCOMPARE(w->actieveTabel(), duiven);
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(50);
    QCOMPARE(typist.teksten.size(), 1);
    QVERIFY(voorinput().flexpoul.rows() > 1);
}

// Tab from the last pool reaches the unnamed column after it: a count typed
// there opens no cell and says so at the cell; the sheet, its amount and the
// stored sheet keep the counts of the pools.
// Every column the sheet shows has a heading, and a key typed in any of its
// cells shows there or is refused at the cell with the reason: nothing is
// typed into a cell that never keeps it (the amount due, the status, the
// column after the last pool, which is not shown at all).
void TestGuiInkorftoetsen::everyColumnShownTakesTheKeyOrSaysWhy_data()
{
    QTest::addColumn<bool>("centrum");
    QTest::newRow("basketing centre") << true;
    QTest::newRow("club") << false;
}

void TestGuiInkorftoetsen::everyColumnShownTakesTheKeyOrSaysWhy()
{
    QFETCH(bool, centrum);
    if (!centrum) {
        globals().stationmodus = 99;
        globals().inkorfcentrum = 0;
    }
    Berichtentypist typist;
    openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("3"));
    GridView *v = tabel("flexpoul");
    Grid &fp = voorinput().flexpoul;
    QTRY_VERIFY(v->heeftFocus());
    if (v->bezigMetBewerken())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!v->bezigMetBewerken());
    QVERIFY(v->isColumnHidden(poulestaat::LaatstePoule + 1));
    const QString bedrag = fp.textMatrix(1, poulestaat::TeBetalen);
    QStringList getoond;
    for (int c = 0; c < fp.cols(); ++c) {
        if (v->isColumnHidden(c) || v->columnWidth(c) <= 0)
            continue;
        const QString kop = fp.textMatrix(0, c).trimmed();
        getoond << kop;
        QVERIFY2(!kop.isEmpty(), qPrintable(QStringLiteral("column %1 has no heading").arg(c)));
        const QString voor = fp.textMatrix(1, c);
        klik("flexpoul", 1, c);
        QTRY_COMPARE(v->currentIndex(), v->indexOf(1, c));
        QToolTip::hideText();
        QTRY_VERIFY(QToolTip::text().isEmpty());
        QTest::keyClick(v, Qt::Key_1);
        QTest::qWait(20);
        // Never kept: the row's own sum, the exchange file's mark, the name.
        const bool nooit = c == poulestaat::TeBetalen || c == poulestaat::Status || c == poulestaat::Organisatie;
        if (QLineEdit *e = editor("flexpoul")) {
            QVERIFY2(!nooit, qPrintable(kop));
            QVERIFY2(e->text().endsWith(QLatin1Char('1')), qPrintable(kop + QStringLiteral(": ") + e->text()));
            QTest::keyClick(e, Qt::Key_Escape);
            QTRY_VERIFY(!v->bezigMetBewerken());
        } else {
            QTRY_VERIFY2(QToolTip::text() == GridView::geenInvoerTekst(), qPrintable(kop));
        }
        QCOMPARE(fp.textMatrix(1, c), voor);
    }
    QVERIFY(getoond.contains(QStringLiteral("Status")));
    QCOMPARE(fp.textMatrix(1, poulestaat::TeBetalen), bedrag);
    QCOMPARE(typist.teksten, QStringList{});
    QCOMPARE(typist.onverwacht, 0);
}

// A member number typed after "Volgende deelnemer" shows at the member table
// as it is typed; Enter on a number that is not 8 long gives its message once,
// and one Enter on it puts the user back in the member table.
void TestGuiInkorftoetsen::memberNumberTypedIsShownAndRefusedOnce()
{
    // The statement really written, with the line that says so.
    basketing::koppelingen().inkorfstaatprinter = {};
    Berichtentypist typist({Berichtentypist::toets(Qt::Key_Return)});
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("1"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("1234551"));
    QTRY_COMPARE(duifrecords(), 1);
    QTest::mouseClick(knop("Command7"), Qt::LeftButton);
    GridView *lid = tabel("lid");
    QTRY_COMPARE(w->actieveTabel(), lid);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(lid));
    QToolTip::hideText();
    QTRY_VERIFY(QToolTip::text().isEmpty());
    QTest::keyClick(lid, Qt::Key_4);
    QCOMPARE(w->startzoeklid(), QStringLiteral("4"));
    QTRY_VERIFY2(QToolTip::text().contains(QStringLiteral("4")), qPrintable(QToolTip::text()));
    QTest::keyClick(lid, Qt::Key_Return);
    QTRY_COMPARE(typist.openstaand(), 0);
    QTRY_COMPARE(w->actieveTabel(), lid);
    QTest::qWait(200);
    QCOMPARE(typist.teksten, QStringList{QStringLiteral("NPO-lidnummer moet exact 8 posities lang zijn!")});
    QCOMPARE(typist.onverwacht, 0);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(lid));
    QCOMPARE(voorinput().flexpoul.rows(), 1);
    QCOMPARE(voorinput().lid.textMatrix(voorinput().lid.row(), 1).trimmed(), Pieters);
    // The number typed again from its start takes the member.
    kies(Pieters);
    QCOMPARE(typist.onverwacht, 0);
}

// A participant stored while in hand and then stopped (no close path) is in
// hand again when reloaded: leaving him for another member asks for his
// statement, and "Ja" writes it. One finished before the stop is not asked.
void TestGuiInkorftoetsen::participantInHandAtAStopIsInHandAfterIt()
{
    Berichtentypist typist({Berichtentypist::toets(Qt::Key_J)});
    openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("1234551"));
    QTRY_COMPARE(duifrecords(), 1);
    m_venster.reset();
    QCOMPARE(typist.teksten, QStringList());

    resetTaaktabellen();
    qortest::inkorftabellen();
    Voorinput *w = openen();
    kies(Jansen);
    QTRY_COMPARE(voorinput().flexduif.rows(), 2);
    knop("Command3")->click();
    QTRY_COMPARE(voorinput().flexduif.rows(), 3);
    duifTypen(2, QStringLiteral("102"), QStringLiteral("1234552"));
    QTRY_COMPARE(duifrecords(), 2);
    const Grid &leden = voorinput().lid;
    int pieters = 1;
    while (pieters < leden.rows() && leden.textMatrix(pieters, 1).trimmed() != Pieters)
        ++pieters;
    klik("lid", pieters, 1);
    QTRY_COMPARE(typist.openstaand(), 0);
    QCOMPARE(typist.teksten, QStringList{QStringLiteral("De inkorfstaat van lid ") + Jansen
                                         + QStringLiteral(" is nog niet afgedrukt.\n\nDeelnemer afsluiten en de "
                                                          "inkorfstaat afdrukken? ")});
    QTRY_COMPARE(m_afdrukken, 1);
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));

    // Finished now: reloaded and left again, nothing is asked.
    kies(Jansen);
    klik("lid", pieters, 1);
    QTRY_COMPARE(leden.row(), pieters);
    QTest::qWait(50);
    QCOMPARE(typist.teksten.size(), 1);
    QCOMPARE(typist.onverwacht, 0);
}

void TestGuiInkorftoetsen::changeAfterTheStatementSurvivesAStop_data()
{
    QTest::addColumn<bool>("gewijzigd");
    QTest::addColumn<QString>("knopnaam");   // "Command7", "Command8", or Escape when empty
    QTest::addColumn<QList<int>>("antwoorden");
    QTest::addColumn<int>("vragen");          // of which the first is the statement's, unless 0
    QTest::newRow("changed: \"Volgende deelnemer\" prints") << true << "Command7" << QList<int>{} << 0;
    QTest::newRow("changed: \"Klaar / OK\" asks, Ja prints")
        << true << "Command8" << QList<int>{Qt::Key_J} << 1;
    QTest::newRow("changed: the close box asks, Ja prints")
        << true << QString() << QList<int>{Qt::Key_J, Qt::Key_J} << 2;
    QTest::newRow("unchanged: \"Volgende deelnemer\" prints nothing") << false << "Command7" << QList<int>{} << 0;
    QTest::newRow("unchanged: \"Klaar / OK\" asks nothing") << false << "Command8" << QList<int>{} << 0;
}

// A participant finished with his statement, then changed (stake raised, a
// pigeon added, both stored at once), and the program stops before his next
// statement. Opened again, the stores say his statement is out of date:
// "Volgende deelnemer" prints it, and "Klaar / OK" and the close box ask for
// it as they do in the run of the change. Unchanged, he is only looked at.
void TestGuiInkorftoetsen::changeAfterTheStatementSurvivesAStop()
{
    QFETCH(bool, gewijzigd);
    QFETCH(QString, knopnaam);
    QFETCH(QList<int>, antwoorden);
    QFETCH(int, vragen);
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("1"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("1234551"));
    QTRY_COMPARE(duifrecords(), 1);
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    QCOMPARE(m_afdrukken, 1);
    if (gewijzigd) {
        kies(Jansen);
        tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
        naarDuiven();
        QTRY_COMPARE(voorinput().flexduif.rows(), 3);
        duifTypen(2, QStringLiteral("102"), QStringLiteral("1234552"));
        QTRY_COMPARE(duifrecords(), 2);
    }
    m_venster.reset();   // the stop: no closing path

    resetTaaktabellen();
    qortest::inkorftabellen();
    w = openen();
    kies(Jansen);
    QTRY_COMPARE(voorinput().flexduif.rows(), gewijzigd ? 3 : 2);
    // "Ja" on the statement's question ends "Klaar / OK" there, with the
    // window open; without the question comes the backup question.
    if (knopnaam == QLatin1String("Command8") && vragen == 0)
        antwoorden << Qt::Key_N;
    for (int a : antwoorden)
        typist.erbij(Berichtentypist::toets(a));
    if (knopnaam.isEmpty()) {
        knop("Command7")->setFocus();
        QTRY_VERIFY(knop("Command7")->hasFocus());
        QTest::keyClick(knop("Command7"), Qt::Key_Escape);
    } else {
        knop(qPrintable(knopnaam))->click();
    }
    QTRY_COMPARE(typist.openstaand(), 0);
    QTest::qWait(50);
    QCOMPARE(typist.onverwacht, 0);
    const QString vraag = QStringLiteral("De inkorfstaat van lid ") + Jansen
                          + QStringLiteral(" is nog niet afgedrukt.\n\nDeelnemer afsluiten en de inkorfstaat afdrukken? ");
    QCOMPARE(typist.teksten.count(vraag), vragen > 0 ? 1 : 0);
    QTRY_COMPARE(m_afdrukken, gewijzigd ? 2 : 1);

    // Printed again, he is as his statement says: looked at once more,
    // nothing is asked nor printed.
    if (gewijzigd && knopnaam == QLatin1String("Command7")) {
        QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
        kies(Jansen);
        knop("Command7")->click();
        QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
        QTest::qWait(50);
        QCOMPARE(m_afdrukken, 2);
        QCOMPARE(typist.teksten.size(), 0);
    }
}

// After the stop, the changed participant is not taken up again: "Klaar /
// OK" still names him, whoever is in hand; "Nee" (the default, Enter) keeps
// the window with the cursor on him.
void TestGuiInkorftoetsen::staleStatementOfAnotherParticipantAskedAtClosing()
{
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("1"));
    naarDuiven();
    duifTypen(1, QStringLiteral("101"), QStringLiteral("1234551"));
    QTRY_COMPARE(duifrecords(), 1);
    knop("Command7")->click();
    QTRY_COMPARE(w->actieveTabel(), tabel("lid"));
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    naarDuiven();
    QTRY_COMPARE(voorinput().flexduif.rows(), 3);
    duifTypen(2, QStringLiteral("102"), QStringLiteral("1234552"));
    QTRY_COMPARE(duifrecords(), 2);
    m_venster.reset();   // the stop: no closing path

    resetTaaktabellen();
    qortest::inkorftabellen();
    w = openen();
    const QString vraag = QStringLiteral("De inkorfstaat van lid ") + Jansen
                          + QStringLiteral(" is nog niet afgedrukt: zijn gegevens zijn na de inkorfstaat gewijzigd.\n"
                                           "Sluit hem af met \"Volgende deelnemer\".\n\nToch afsluiten?");
    typist.erbij(Berichtentypist::toets(Qt::Key_Return));
    knop("Command8")->click();
    QTRY_COMPARE(typist.openstaand(), 0);
    QCOMPARE(typist.teksten, QStringList{vraag});
    QVERIFY(w->isVisible());
    const Grid &leden = voorinput().lid;
    QTRY_COMPARE(leden.textMatrix(leden.row(), 1).trimmed(), Jansen);
    QCOMPARE(m_afdrukken, 1);

    QCOMPARE(typist.onverwacht, 0);
}

// Escape on the new pigeon row Enter opened (only its band filled in ahead)
// drops that row without a word: a click on the stake then chooses the stake,
// and the counts typed there land on the sheet.
void TestGuiInkorftoetsen::escapeOnANewEmptyPigeonRowDropsIt()
{
    // His loft rings shown beside the pigeons, as on the race day.
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234551"), Jansen);
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234552"), Jansen);
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    tikGoed("flexpoul", 1, poulestaat::Inleg, QStringLiteral("3"));
    naarDuiven();
    const Grid &fd = voorinput().flexduif;
    tik("flexduif", 1, duifinvoer::Band1, QStringLiteral("101"), Qt::Key_Return);
    QTRY_VERIFY(editor("flexduif") && fd.col() == duifinvoer::Jaar);
    qortest::typen(QStringLiteral("24"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(editor("flexduif") && fd.col() == duifinvoer::Ring);
    qortest::typen(QStringLiteral("1234551"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(duifrecords(), 1);
    QTest::qWait(50);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(fd.rows(), 3);
    QTRY_COMPARE(fd.row(), 2);
    QCOMPARE(fd.textMatrix(2, duifinvoer::Band1).trimmed(), QStringLiteral("102"));
    QTest::qWait(50);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(300);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTRY_VERIFY(editor("flexduif"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!editor("flexduif"));
    QTest::qWait(50);
    klik("flexpoul", 1, poulestaat::Inleg);
    QTRY_COMPARE(w->actieveTabel(), tabel("flexpoul"));
    QTRY_COMPARE(voorinput().flexpoul.col(), poulestaat::Inleg);
    qortest::typen(QStringLiteral("5\r"));
    QTRY_COMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::Inleg), QStringLiteral("5"));
    QTRY_VERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(shared().vspoule.field(QStringLiteral("Inleg")).toLongLong(), 5);
    QCOMPARE(typist.teksten, QStringList());
    QCOMPARE(typist.onverwacht, 0);
    QCOMPARE(duifrecords(), 1);
}

// Enter from the pool sheet hands the keys to the pigeon row it shows as
// current: a band typed at once, before anything has settled, goes into
// that row's band cell, and nothing is left open in the sheet behind it.
void TestGuiInkorftoetsen::firstKeyAfterTheSheetGoesToThePigeonRow_data()
{
    QTest::addColumn<QString>("toetsen");   // typed at once on the sheet's INLEG: '\t' Tab, '\r' Enter
    QTest::addColumn<QString>("liefhebber");
    // INLEG, pools A and B, the fancier's bet last.
    // Enter means one thing in every column: on to the pigeons.
    QTest::newRow("Enter on the stake") << "5\r" << "";
    QTest::newRow("Enter on the first count") << "5\t4\r" << "";
    QTest::newRow("Enter on a count opened and not typed") << "5\t\r" << "";
    QTest::newRow("Enter on the last count") << "5\t4\t2\t1\r" << "1";
    QTest::newRow("Enter on a count not in edit") << "5\t4\t\x1b\r" << "";
}

void TestGuiInkorftoetsen::firstKeyAfterTheSheetGoesToThePigeonRow()
{
    QFETCH(QString, toetsen);
    QFETCH(QString, liefhebber);
    qortest::pool(1, 2, QStringLiteral("A"), 1, 100);
    qortest::pool(1, 3, QStringLiteral("B"), 1, 100);
    qortest::pool(1, 4, QStringLiteral("LIEFHEBBER"), 10, 100);
    Berichtentypist typist;
    Voorinput *w = openen();
    kies(Jansen);
    const Grid &fp = voorinput().flexpoul;
    QTRY_COMPARE(fp.col(), int(poulestaat::Inleg));
    for (const QChar k : toetsen + QStringLiteral("201\r")) {
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), k == QLatin1Char('\r')     ? Qt::Key_Return
                                                     : k == QLatin1Char('\t')   ? Qt::Key_Tab
                                                     : k == QLatin1Char('\x1b') ? Qt::Key_Escape
                                                                                 : Qt::Key(k.toLatin1()));
    }
    const Grid &fd = voorinput().flexduif;
    QTRY_COMPARE(fd.textMatrix(1, duifinvoer::Band1), QStringLiteral("201"));
    QCOMPARE(fd.rows(), 2);
    QCOMPARE(w->actieveTabel(), tabel("flexduif"));
    QVERIFY(tabel("flexduif")->heeftFocus());
    QVERIFY(!tabel("flexpoul")->bezigMetBewerken());
    QCOMPARE(fp.textMatrix(1, poulestaat::Inleg), QStringLiteral("5"));
    QCOMPARE(fp.textMatrix(1, poulestaat::kolom(4)), liefhebber);
    QCOMPARE(typist.teksten, QStringList{});
}
