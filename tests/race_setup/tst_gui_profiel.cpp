// The pool-system editor: choosing a file, the checks after an edit, the
// sponsor amount, saving under a name with the organisation code (and
// deleting the old file when asked), a new system, the row commands and the
// menu entry.

#include "championships/support_gridtypen.h"
#include "berichtensupport.h"
#include "coresupport.h"
#include "meldingsupport.h"

#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/windows/menucommands.h"
#include "platform/faults.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/poolsystem.h"
#include "race_setup/poolwarnings.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/poolwindows.h"
#include "race_setup/windows/profiel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <csignal>

using namespace qor;

class TestGuiProfiel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadEditAndSave();
    void enterOnASystemOpensItAndNothingElse();
    void savingUnderANewNameKeepsTheOldFileOnNo();
    void newSystemAndItsName();
    void unsafeNamesAreRefused();
    void closingWithoutANameSavesNothing();
    void escapeAsksBeforeDroppingANewSystem();
    void confirmedRowsSurviveAStop();
    void failedStoreIsSaidAndAskedAtClosing();
    void noAtClosingPutsBackEveryKindOfChange();
    void confirmedEditsSurviveAKill();
    void aNewSystemIsNotStoredOverAnotherByItsLevel();
    void aRefusedEntryLeavesTheSystemUnchanged();
    void rowCommands();
    void rowCommandsByKeyboard();
    void rowCommandsAskBeforeMovingPoolsOfABasketedRace();
    void menuEntryShowsTheDefaultSystem();
    void printsToPdf();
    void warnsAboutMoneyTheResultsWouldKeep();
    void payoutStepsShowAsTheirHintSays();
    void stakesAndCostsAreTypedInWholeCents_data();
    void stakesAndCostsAreTypedInWholeCents();
    void numbersTooLongForTheirFieldAreRefused_data();
    void numbersTooLongForTheirFieldAreRefused();
    void textsTakeNoMoreThanTheRaceKeeps_data();
    void textsTakeNoMoreThanTheRaceKeeps();

private:
    void bewerk(Profiel &p, int row, int col, const QString &tekst);
    QString bestand(const QString &naam) const { return paths::join(m_folder->path(), naam); }
    void kies(Profiel &p, const QString &naam);
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};

void TestGuiProfiel::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
    // A pool system written before the points rule had a default.
    Grid g;
    poolsysteem::standaard(g);
    g.setTextMatrix(1, 1, QStringLiteral("INLEG"));
    g.setTextMatrix(1, 2, QStringLiteral("50"));
    g.setTextMatrix(44, 5, QString());
    QVERIFY(g.saveGrid(bestand(QStringLiteral("NPO.pro")), GridSave::WithLayout));
}

void TestGuiProfiel::cleanup()
{
    setDialogService(nullptr);
    wismenucommandos();
    m_folder.reset();
}

// A finished edit by the user.
void TestGuiProfiel::bewerk(Profiel &p, int row, int col, const QString &tekst)
{
    GridView *v = p.view();
    QVERIFY(v->gridModel()->setData(v->indexOf(row, col), tekst, Qt::EditRole));
}

void TestGuiProfiel::kies(Profiel &p, const QString &naam)
{
    auto *lijst = p.findChild<QListWidget *>(QStringLiteral("File1"));
    const auto items = lijst->findItems(naam, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    emit lijst->itemClicked(items.first());
}

// The table names the unit of the payout steps and warns, as the user
// edits, about a pool whose stakes would never be paid out and about a
// series in a row the results never compute.
void TestGuiProfiel::warnsAboutMoneyTheResultsWouldKeep()
{
    Profiel p;
    p.show();
    kies(p, QStringLiteral("NPO.pro"));
    auto *label = p.findChild<QLabel *>(QStringLiteral("Label2"));
    QVERIFY(label->isVisible());
    QVERIFY(label->text().contains(QStringLiteral("\"Percentage\" het deel van de pot per prijs (0,10 = 10%)")));
    QVERIFY2(label->text().contains(QStringLiteral("Poule: 0 INLEG: neemt inleg maar heeft geen afgang")),
             qPrintable(label->text()));
    bewerk(p, 1, poolsysteem::KolAfgang1, QStringLiteral("2"));
    QVERIFY2(!label->text().contains(QStringLiteral("Let op")), qPrintable(label->text()));
    bewerk(p, 4, poolsysteem::KolSoort, QStringLiteral("2"));
    QVERIFY2(label->text().contains(QStringLiteral("Poule: 3: een serie in deze regel wordt door de uitslag niet")),
             qPrintable(label->text()));
    bewerk(p, 12, poolsysteem::KolSoort, QStringLiteral("2"));
    QCOMPARE(label->text().count(QStringLiteral("Let op")), 1);

    // A gold-ring pool is paid from its own prize table: a stake or a payout
    // step gives it a pot that no prize pays, so the results keep it.
    const QString goud = QStringLiteral(": gouden ringen met inleg of afgang");
    bewerk(p, 13, poolsysteem::KolSoort, QStringLiteral("13"));
    bewerk(p, 13, poolsysteem::KolInleg, QStringLiteral("100"));
    QVERIFY2(label->text().contains(goud), qPrintable(label->text()));
    bewerk(p, 13, poolsysteem::KolInleg, QString());
    bewerk(p, 13, poolsysteem::KolAfgang1, QStringLiteral("3,00"));
    QVERIFY2(label->text().contains(goud), qPrintable(label->text()));
    bewerk(p, 13, poolsysteem::KolAfgang1, QString());
    QVERIFY2(!label->text().contains(goud), qPrintable(label->text()));
}

// The payout steps show and take what the hint names (euros per prize, or
// the part of the pot: 0,10 = 10%), typed with a decimal comma; the file
// keeps its hundredths, so a file written before reads as it always did.
void TestGuiProfiel::payoutStepsShowAsTheirHintSays()
{
    Grid g;
    poolsysteem::standaard(g);
    g.setTextMatrix(1, poolsysteem::KolAfgang1, QStringLiteral("150"));
    g.setTextMatrix(2, poolsysteem::KolAfgang, QStringLiteral("2"));
    g.setTextMatrix(2, poolsysteem::KolAfgang1, QStringLiteral("12.5"));
    QVERIFY(g.saveGrid(bestand(QStringLiteral("A01-GELD.pro")), GridSave::WithLayout));
    Profiel p;
    p.show();
    kies(p, QStringLiteral("A01-GELD.pro"));
    Grid &f = p.flexprof();
    QCOMPARE(f.textMatrix(1, poolsysteem::KolAfgang1), QStringLiteral("1,50"));
    QCOMPARE(f.textMatrix(2, poolsysteem::KolAfgang1), QStringLiteral("0,125"));
    QCOMPARE(f.textMatrix(3, poolsysteem::KolAfgang1), QString());
    qortest::typeIn(p.view(), 3, poolsysteem::KolAfgang1, QStringLiteral("1,00"));
    qortest::typeIn(p.view(), 3, poolsysteem::KolAfgang1 + 1, QStringLiteral("0.5"));
    qortest::typeIn(p.view(), 4, poolsysteem::KolAfgang1, QStringLiteral("2"));
    QCOMPARE(f.textMatrix(3, poolsysteem::KolAfgang1), QStringLiteral("1,00"));
    QCOMPARE(f.textMatrix(3, poolsysteem::KolAfgang1 + 1), QStringLiteral("0,50"));
    QCOMPARE(f.textMatrix(4, poolsysteem::KolAfgang1), QStringLiteral("2,00"));
    // An amount with a thousands point is read as a treasurer means it.
    qortest::typeIn(p.view(), 4, poolsysteem::KolAfgang1 + 1, QStringLiteral("1.250,00"));
    QCOMPARE(f.textMatrix(4, poolsysteem::KolAfgang1 + 1), QStringLiteral("1250,00"));
    m_dialogs->inputAnswers = {QStringLiteral("A01-GELD")};
    p.klaar();
    Grid terug;
    QVERIFY(poolsysteem::laden(QStringLiteral("A01-GELD"), terug));
    QCOMPARE(terug.textMatrix(4, 10), QStringLiteral("125000"));
    const QStringList opgeslagen{terug.textMatrix(1, 9), terug.textMatrix(2, 9), terug.textMatrix(3, 9),
                                 terug.textMatrix(3, 10), terug.textMatrix(4, 9)};
    QCOMPARE(opgeslagen, (QStringList{"150", "12.5", "100", "50", "200"}));
    // What the race set-up takes from the file: euros, and the part of the pot.
    PouleSysteemRecord rec;
    poolsysteem::poulesOvernemen(rec, terug, true);
    QCOMPARE(rec.bedragen[3][1], Currency::fromDouble(1.0));
    QCOMPARE(rec.bedragen[2][1], Currency::fromDouble(0.125));
}

// Stakes and the organisation's costs are whole cents: "0,25" typed as a
// stake would be no stake at all, "2,50" as the result-list fee two cents,
// "1,00" one cent. Each such entry is refused with the unit named, and the
// cell keeps what it held; whole cents are taken as typed.
void TestGuiProfiel::stakesAndCostsAreTypedInWholeCents_data()
{
    QTest::addColumn<int>("rij");
    QTest::addColumn<int>("kolom");
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<bool>("geweigerd");
    const int inleg = poolsysteem::KolInleg, waarde = poolsysteem::Waarde;
    QTest::newRow("stake, decimal comma") << 2 << inleg << QStringLiteral("0,25") << true;
    QTest::newRow("stake, decimal point") << 2 << inleg << QStringLiteral("1.00") << true;
    QTest::newRow("stake, cents") << 2 << inleg << QStringLiteral("25") << false;
    QTest::newRow("extra cost, cents") << 2 << int(poolsysteem::KolExtraKosten) << QStringLiteral("5") << false;
    QTest::newRow("per pigeon, euros") << int(poolsysteem::ExtraDuif) << waarde << QStringLiteral("2,50") << true;
    QTest::newRow("per participant, thousands")
        << int(poolsysteem::ExtraLid) << waarde << QStringLiteral("1.250,00") << true;
    QTest::newRow("result list, euros with a point")
        << int(poolsysteem::Uitslag) << waarde << QStringLiteral("2.50") << true;
    QTest::newRow("result list, cents") << int(poolsysteem::Uitslag) << waarde << QStringLiteral("300") << false;
    QTest::newRow("pool sheet, words") << int(poolsysteem::PouleBrief) << waarde << QStringLiteral("abc") << true;
    QTest::newRow("clock, euros") << int(poolsysteem::KostenKlok) << waarde << QStringLiteral("0,50") << true;
    QTest::newRow("calculation fee, euros") << int(poolsysteem::Rekengeld) << waarde << QStringLiteral("0,02") << true;
    QTest::newRow("calculation fee, cents") << int(poolsysteem::Rekengeld) << waarde << QStringLiteral("2") << false;
}

void TestGuiProfiel::stakesAndCostsAreTypedInWholeCents()
{
    QFETCH(int, rij);
    QFETCH(int, kolom);
    QFETCH(QString, getypt);
    QFETCH(bool, geweigerd);
    Profiel p;
    p.show();
    kies(p, QStringLiteral("NPO.pro"));
    Grid &f = p.flexprof();
    const QString voor = f.textMatrix(rij, kolom);
    m_dialogs->messageAnswers = {MsgResult::Ok};
    qortest::typeIn(p.view(), rij, kolom, getypt);
    if (!geweigerd) {
        QCOMPARE(m_dialogs->messages(), QStringList());
        QCOMPARE(f.textMatrix(rij, kolom), getypt);
        if (rij <= AantalPoules) {
            PouleSysteemRecord rec;
            poolsysteem::poulesOvernemen(rec, f, true);
            QCOMPARE(kolom == poolsysteem::KolInleg ? rec.inlegbedrag[rij] : rec.extrakosten[rij], getypt.toInt());
        }
        return;
    }
    QTRY_COMPARE(m_dialogs->messages().size(), 1);
    QVERIFY2(m_dialogs->messages().first().contains(QStringLiteral("hele centen")),
             qPrintable(m_dialogs->messages().first()));
    QCOMPARE(f.textMatrix(rij, kolom), voor);
    // Whatever opens again for correction is dropped.
    QTest::qWait(50);
    if (QWidget *e = p.view()->indexWidget(p.view()->indexOf(rij, kolom)))
        QTest::keyClick(e, Qt::Key_Escape);
    QCOMPARE(f.textMatrix(rij, kolom), voor);
}

// A number the file's field cannot hold is refused as it is typed, the cell
// keeping what it held: saved, it would make the whole system unreadable.
// What fits is taken, and the saved system reads back.
void TestGuiProfiel::numbersTooLongForTheirFieldAreRefused_data()
{
    QTest::addColumn<int>("rij");
    QTest::addColumn<int>("kolom");
    QTest::addColumn<QString>("getypt");
    QTest::addColumn<bool>("geweigerd");
    QTest::newRow("percentage too long") << 2 << int(poolsysteem::KolUitbetalen) << QStringLiteral("41111") << true;
    QTest::newRow("percentage at its limit") << 2 << int(poolsysteem::KolUitbetalen) << QStringLiteral("32767") << false;
    QTest::newRow("stake too long") << 2 << int(poolsysteem::KolInleg) << QStringLiteral("2147483648") << true;
    QTest::newRow("payout step too long") << 3 << int(poolsysteem::KolAfgang1) << QStringLiteral("20000000000") << true;
    QTest::newRow("payout step") << 3 << int(poolsysteem::KolAfgang1) << QStringLiteral("2000") << false;
    QTest::newRow("setting too long") << int(poolsysteem::Niveau) << int(poolsysteem::Waarde)
                                      << QStringLiteral("9999999999") << true;
}

void TestGuiProfiel::numbersTooLongForTheirFieldAreRefused()
{
    QFETCH(int, rij);
    QFETCH(int, kolom);
    QFETCH(QString, getypt);
    QFETCH(bool, geweigerd);
    Profiel p;
    p.show();
    kies(p, QStringLiteral("NPO.pro"));
    Grid &f = p.flexprof();
    const QString voor = f.textMatrix(rij, kolom);
    m_dialogs->messageAnswers = {MsgResult::Ok};
    qortest::typeIn(p.view(), rij, kolom, getypt);
    if (geweigerd) {
        QTRY_COMPARE(m_dialogs->messages().size(), 1);
        QVERIFY2(m_dialogs->messages().first().contains(getypt), qPrintable(m_dialogs->messages().first()));
        QCOMPARE(f.textMatrix(rij, kolom), voor);
        QTest::qWait(50);
        if (QWidget *e = p.view()->indexWidget(p.view()->indexOf(rij, kolom)))
            QTest::keyClick(e, Qt::Key_Escape);
    } else {
        QCOMPARE(m_dialogs->messages(), QStringList());
    }
    m_dialogs->inputAnswers = {QStringLiteral("NPO")};
    p.klaar();
    Grid terug;
    QString fout;
    QVERIFY2(poolsysteem::laden(QStringLiteral("NPO"), terug, &fout), qPrintable(fout));
    if (!geweigerd)
        QVERIFY(terug.textMatrix(rij, kolom) != voor);
}

// A pool's name and the account number are kept in twenty characters by
// the race: the keys past them do not go in, and the saved system and what a
// race takes from it hold the text the screen showed.
void TestGuiProfiel::textsTakeNoMoreThanTheRaceKeeps_data()
{
    QTest::addColumn<int>("rij");
    QTest::addColumn<int>("kolom");
    QTest::addColumn<QString>("getypt");
    QTest::newRow("pool name") << 2 << 1 << QStringLiteral("SPONSORPOULE VOORJAAR 2026");
    QTest::newRow("account number") << int(poolsysteem::Bankrekening) << int(poolsysteem::Waarde)
                                    << QStringLiteral("NL91ABNA0417164300XYZW");
}

void TestGuiProfiel::textsTakeNoMoreThanTheRaceKeeps()
{
    QFETCH(int, rij);
    QFETCH(int, kolom);
    QFETCH(QString, getypt);
    const QString bewaard = getypt.left(poolsysteem::Tekstlengte);
    Profiel p;
    p.show();
    kies(p, QStringLiteral("NPO.pro"));
    qortest::typeIn(p.view(), rij, kolom, getypt);
    QCOMPARE(m_dialogs->messages(), QStringList());
    QTRY_COMPARE(p.flexprof().textMatrix(rij, kolom), bewaard);
    m_dialogs->inputAnswers = {QStringLiteral("NPO")};
    p.klaar();
    Grid terug;
    QString fout;
    QVERIFY2(poolsysteem::laden(QStringLiteral("NPO"), terug, &fout), qPrintable(fout));
    QCOMPARE(terug.textMatrix(rij, kolom), bewaard);
    if (rij <= AantalPoules) {
        PouleSysteemRecord rec;
        poolsysteem::poulesOvernemen(rec, terug, true);
        QCOMPARE(rec.poulenaam[size_t(rij)].trimmed(), bewaard);
    }
}

void TestGuiProfiel::loadEditAndSave()
{
    Profiel p;
    p.show();
    auto *lijst = p.findChild<QListWidget *>(QStringLiteral("File1"));
    QVERIFY(lijst->isVisible());
    QVERIFY(!p.view()->isVisible());
    kies(p, QStringLiteral("NPO.pro"));
    QVERIFY(!lijst->isVisible());
    QVERIFY(p.view()->isVisible());
    QCOMPARE(p.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("NPO.pro"));
    Grid &g = p.flexprof();
    QCOMPARE(g.textMatrix(0, 5), QStringLiteral("Soort poule/puntentelling"));
    QCOMPARE(g.textMatrix(1, 1), QStringLiteral("INLEG"));
    QCOMPARE(g.textMatrix(44, 5), QStringLiteral("21"));

    // A name in lower case is stored in capitals; the cursor moves on.
    bewerk(p, 2, 1, QStringLiteral("sponsor"));
    QCOMPARE(g.textMatrix(2, 1), QStringLiteral("SPONSOR"));
    QCOMPARE(g.col(), 2);
    QVERIFY(m_dialogs->shown.isEmpty());

    // A name that begins with "[" draws the message and stays.
    m_dialogs->messageAnswers = {MsgResult::Ok};
    bewerk(p, 3, 1, QStringLiteral("[x"));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.at(0).title, QStringLiteral("Naam van de poule"));
    QVERIFY(m_dialogs->shown.at(0).text.endsWith(QStringLiteral("\n\n!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ")));
    QCOMPARE(g.textMatrix(3, 1), QStringLiteral("[X"));

    // Kind 12 asks for the sponsor amount each time, read as every typed
    // amount ("7.500,00"); text is refused with a message and keeps the old one.
    m_dialogs->inputAnswers = {QStringLiteral("7.500,00"), QStringLiteral("geen")};
    bewerk(p, 2, 5, QStringLiteral("12"));
    QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Gratis prijzen / Sponsorprijzen"));
    QCOMPARE(poolsysteem::sponsorbedrag(g, 2), 7500.0);
    m_dialogs->messageAnswers = {MsgResult::Ok};
    bewerk(p, 2, 5, QStringLiteral("12"));
    QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Bedrag invoeren"));
    QVERIFY(m_dialogs->shown.last().text.startsWith(QStringLiteral("\"geen\" is geen bedrag.")));
    QCOMPARE(poolsysteem::sponsorbedrag(g, 2), 7500.0);

    // Level 0 is refused and becomes 1.
    const int voor = m_dialogs->shown.size();
    m_dialogs->messageAnswers = {MsgResult::Ok};
    bewerk(p, 37, 2, QStringLiteral("0"));
    QCOMPARE(m_dialogs->shown.size(), voor + 1);
    QCOMPARE(m_dialogs->shown.last().title, QStringLiteral(" [ Niveaunummer onjuist. ] "));
    QCOMPARE(g.textMatrix(37, 2), QStringLiteral("1"));

    // The labels of the settings rows cannot be edited; pool names can.
    p.view()->edit(p.view()->indexOf(40, 1));
    QVERIFY(p.view()->viewport()->findChildren<QLineEdit *>().isEmpty()
            || !p.view()->viewport()->findChild<QLineEdit *>()->isVisible());

    // Saved under the proposed name with the code; the old file is deleted.
    m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
    m_dialogs->messageAnswers = {MsgResult::Yes};
    p.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QCOMPARE(m_dialogs->shown.at(m_dialogs->shown.size() - 2).title, QStringLiteral("Poule profiel opslaan"));
    QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Wilt u het het bestand: NPO.pro verwijderen?"));
    QVERIFY(!QFile::exists(bestand(QStringLiteral("NPO.pro"))));
    QVERIFY(!p.isVisible());

    Grid terug;
    QVERIFY(terug.loadGrid(bestand(QStringLiteral("A01-NPO.pro")), GridSave::WithLayout));
    QCOMPARE(terug.textMatrix(2, 1), QStringLiteral("SPONSOR"));
    QCOMPARE(terug.textMatrix(2, 5), QStringLiteral("12"));
    QCOMPARE(terug.textMatrix(44, 5), QStringLiteral("21"));
    QCOMPARE(poolsysteem::sponsorbedrag(terug, 2), 7500.0);
}

// Enter on a system in the list opens it; it asked at once for a new system
// too, because the key went on to the button that took the focus.
void TestGuiProfiel::enterOnASystemOpensItAndNothingElse()
{
    Profiel p;
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    auto *lijst = p.findChild<QListWidget *>(QStringLiteral("File1"));
    lijst->setFocus();
    lijst->setCurrentItem(lijst->findItems(QStringLiteral("NPO.pro"), Qt::MatchExactly).first());
    QTest::keyClick(lijst, Qt::Key_Return);
    QCOMPARE(m_dialogs->shown.size(), 0);
    QVERIFY(p.view()->isVisible());
    QCOMPARE(p.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("NPO.pro"));
    QCOMPARE(p.flexprof().textMatrix(1, 1), QStringLiteral("INLEG"));
    QTRY_VERIFY(p.view()->hasFocus());
}

void TestGuiProfiel::savingUnderANewNameKeepsTheOldFileOnNo()
{
    Profiel p;
    p.show();
    kies(p, QStringLiteral("NPO.pro"));
    m_dialogs->inputAnswers = {QStringLiteral("a01 npo.x")};
    m_dialogs->messageAnswers = {MsgResult::No};
    p.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QVERIFY(QFile::exists(bestand(QStringLiteral("a01-npo.pro"))));
    QVERIFY(QFile::exists(bestand(QStringLiteral("NPO.pro"))));

    // Only the case differs: saved in place, no question, no second file.
    m_dialogs->shown.clear();
    Profiel q;
    q.show();
    kies(q, QStringLiteral("a01-npo.pro"));
    q.flexprof().setTextMatrix(1, 1, QStringLiteral("NIEUW"));
    m_dialogs->inputAnswers = {QStringLiteral("A01-NPO")};
    q.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("*.pro")}, QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("NPO.pro"), QStringLiteral("a01-npo.pro")}));
    Grid terug;
    QVERIFY(terug.loadGrid(bestand(QStringLiteral("a01-npo.pro"))));
    QCOMPARE(terug.textMatrix(1, 1), QStringLiteral("NIEUW"));

    // Cancelling the name keeps the window open.
    Profiel r;
    r.show();
    kies(r, QStringLiteral("NPO.pro"));
    m_dialogs->inputAnswers = {QStringLiteral("\x01")};
    r.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QVERIFY(r.isVisible());
}

void TestGuiProfiel::newSystemAndItsName()
{
    Profiel p;
    p.standaardSysteem();
    p.show();
    // Cancel: back to the file list.
    m_dialogs->inputAnswers = {QStringLiteral("\x01")};
    p.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QVERIFY(p.findChild<QListWidget *>(QStringLiteral("File1"))->isVisible());
    QVERIFY(p.huidigeNaam().isEmpty());

    m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};   // the default "Samenspel"
    p.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Nieuw poulesysteem invoeren"));
    QCOMPARE(p.huidigeNaam(), QStringLiteral("Samenspel.pro"));
    QCOMPARE(p.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Poulesysteem: Samenspel.pro"));
    QVERIFY(p.view()->isVisible());
    QCOMPARE(p.flexprof().textMatrix(37, 1), QStringLiteral("Poule niveau EC systeem:"));
    // Stored at once where the race set-up looks for it: under the name
    // "Klaar/stoppen" gives it, with the code of its level.
    QCOMPARE(poolsysteembestanden(), (QStringList{QStringLiteral("A01-Samenspel.pro"), QStringLiteral("NPO.pro")}));
    // Its level typed: it moves to the code of that level.
    bewerk(p, 37, 2, QStringLiteral("3"));
    QCOMPARE(poolsysteembestanden(), (QStringList{QStringLiteral("A03-Samenspel.pro"), QStringLiteral("NPO.pro")}));

    // Saved under another level: the file of the former code was the new
    // system's own and goes without a question, as no other old file is there.
    p.flexprof().setTextMatrix(37, 2, QStringLiteral("12"));
    m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
    const qsizetype gevraagd = m_dialogs->shown.size();
    p.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QCOMPARE(m_dialogs->shown.size(), gevraagd + 1);   // the name only
    QCOMPARE(m_dialogs->shown.last().kind, QStringLiteral("input"));
    QCOMPARE(poolsysteembestanden(), (QStringList{QStringLiteral("A12-Samenspel.pro"), QStringLiteral("NPO.pro")}));

    // A new system under the name of one in the folder would be stored over
    // it: refused, and that system is left alone.
    const QByteArray npo = qortest::readAll(bestand(QStringLiteral("NPO.pro")));
    Profiel q;
    q.show();
    m_dialogs->inputAnswers = {QStringLiteral("npo")};
    m_dialogs->messageAnswers = {MsgResult::Ok};
    q.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QVERIFY(m_dialogs->shown.last().text.startsWith(QStringLiteral("Er is al een poulesysteem NPO.pro.")));
    QVERIFY(q.huidigeNaam().isEmpty());
    QVERIFY(q.findChild<QListWidget *>(QStringLiteral("File1"))->isVisible());
    QCOMPARE(qortest::readAll(bestand(QStringLiteral("NPO.pro"))), npo);
}

void TestGuiProfiel::unsafeNamesAreRefused()
{
    Profiel p;
    p.standaardSysteem();
    p.show();
    m_dialogs->inputAnswers = {QStringLiteral("../buiten")};
    m_dialogs->messageAnswers = {MsgResult::Ok};
    p.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QVERIFY(p.huidigeNaam().isEmpty());
    QCOMPARE(m_dialogs->shown.last().icon, MsgIcon::Critical);

    kies(p, QStringLiteral("NPO.pro"));
    m_dialogs->inputAnswers = {QStringLiteral("A01/../../weg")};
    m_dialogs->messageAnswers = {MsgResult::Ok};
    p.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QVERIFY(p.isVisible());
    QCOMPARE(m_dialogs->shown.last().icon, MsgIcon::Critical);
    QVERIFY(QFile::exists(bestand(QStringLiteral("NPO.pro"))));
}

void TestGuiProfiel::closingWithoutANameSavesNothing()
{
    Profiel p;
    p.standaardSysteem();
    p.show();
    p.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    QVERIFY(!p.isVisible());
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(QDir(m_folder->path()).entryList({QStringLiteral("*.pro")}), QStringList{QStringLiteral("NPO.pro")});
}

// Escape after typing in a new system, as a user types it with real boxes:
// "Nieuw poulesysteem", CLUB, INLEG 25 in the first pool row, Escape. The
// question names the file the system would be saved as; Enter ("Annuleren",
// the default) and Escape on the question keep the editor with what was
// typed, "Nee" stores nothing, "Ja" stores it under its own name with the organisation code
// and asks no name, so that the keys typed after it ("50" Enter) make no file.
void TestGuiProfiel::escapeAsksBeforeDroppingANewSystem()
{
    setDialogService(nullptr);
    const auto systemen = [this] { return QDir(m_folder->path()).entryList({QStringLiteral("*.pro")}); };
    const auto nieuwMetInleg = [](Profiel &p, qortest::Berichtentypist &typist) {
        p.standaardSysteem();
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        typist.gezien = [](QDialog *box) {
            if (auto *veld = box->findChild<QLineEdit *>()) {
                veld->selectAll();
                QTest::keyClicks(veld, QStringLiteral("CLUB"));
            }
        };
        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
        QTest::mouseClick(p.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        typist.gezien = nullptr;
        QCOMPARE(p.huidigeNaam(), QStringLiteral("CLUB.pro"));
        QVERIFY(QTest::qWaitForWindowActive(&p));
        // The name given, the keys go on in the table's first field.
        GridView *v = p.view();
        QTRY_VERIFY(v->hasFocus());
        QCOMPARE(v->currentIndex(), v->indexOf(1, poolsysteem::KolNaam));
        qortest::typen(QStringLiteral("INLEG"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        qortest::typen(QStringLiteral("25"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(p.flexprof().textMatrix(1, poolsysteem::KolInleg), QStringLiteral("25"));
    };
    const auto strayKeys = [] {
        if (QWidget *w = QApplication::focusWidget()) {
            qortest::typen(QStringLiteral("50"));
            QTest::keyClick(w, Qt::Key_Return);
        }
        QTest::qWait(20);
    };

    {   // Enter on the question is "Annuleren": the window and the typed
        // system stay. "Nee" then stores nothing.
        qortest::Berichtentypist typist;
        Profiel p;
        nieuwMetInleg(p, typist);
        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
        qortest::escape();
        QCOMPARE(typist.teksten.size(), 2);
        QCOMPARE(typist.teksten.last(),
                 QStringLiteral("Het poulesysteem CLUB.pro is gewijzigd.\n\nNu opslaan als A01-CLUB.pro?\n\n"
                                "\"Nee\" zet het poulesysteem terug zoals het bij het openen was.\n"
                                "\"Annuleren\" blijft in het venster."));
        QVERIFY(p.isVisible());
        QCOMPARE(p.flexprof().textMatrix(1, poolsysteem::KolInleg), QStringLiteral("25"));
        QCOMPARE(systemen(), (QStringList{QStringLiteral("A01-CLUB.pro"), QStringLiteral("NPO.pro")}));

        typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Nee")));
        qortest::escape();
        QVERIFY(!p.isVisible());
        strayKeys();
        QCOMPARE(typist.onverwacht, 0);
        QCOMPARE(systemen(), QStringList{QStringLiteral("NPO.pro")});
    }
    {   // Escape on the question stays with the typed system; "Ja" then
        // stores it as A01-CLUB.pro without a name to type.
        qortest::Berichtentypist typist;
        Profiel p;
        nieuwMetInleg(p, typist);
        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Escape));
        qortest::escape();
        QCOMPARE(typist.teksten.size(), 2);
        QVERIFY(p.isVisible());
        QCOMPARE(p.flexprof().textMatrix(1, poolsysteem::KolNaam), QStringLiteral("INLEG"));
        // Stored as typed, under the name "Ja" gives it.
        QCOMPARE(systemen(), (QStringList{QStringLiteral("A01-CLUB.pro"), QStringLiteral("NPO.pro")}));

        typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
        qortest::escape();
        QVERIFY(!p.isVisible());
        strayKeys();
        QCOMPARE(typist.teksten.size(), 3);
        QCOMPARE(typist.onverwacht, 0);
        QCOMPARE(systemen(), (QStringList{QStringLiteral("A01-CLUB.pro"), QStringLiteral("NPO.pro")}));
        Grid opgeslagen;
        QVERIFY(opgeslagen.loadGrid(bestand(QStringLiteral("A01-CLUB.pro")), GridSave::WithLayout));
        QCOMPARE(opgeslagen.textMatrix(1, poolsysteem::KolNaam), QStringLiteral("INLEG"));
        QCOMPARE(opgeslagen.textMatrix(1, poolsysteem::KolInleg), QStringLiteral("25"));
    }
    {   // A system exists under the name the new one would be stored as:
        // the new one is refused before anything is written over.
        const QByteArray club = qortest::readAll(bestand(QStringLiteral("A01-CLUB.pro")));
        qortest::Berichtentypist typist;
        Profiel p;
        p.standaardSysteem();
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        typist.gezien = [](QDialog *box) {
            if (auto *veld = box->findChild<QLineEdit *>()) {
                veld->selectAll();
                QTest::keyClicks(veld, QStringLiteral("CLUB"));
            }
        };
        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
        QTest::mouseClick(p.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        QCOMPARE(typist.teksten.size(), 2);
        QVERIFY2(typist.teksten.last().startsWith(QStringLiteral("Er is al een poulesysteem A01-CLUB.pro.")),
                 qPrintable(typist.teksten.last()));
        QVERIFY(p.huidigeNaam().isEmpty());
        QCOMPARE(typist.onverwacht, 0);
        QCOMPARE(qortest::readAll(bestand(QStringLiteral("A01-CLUB.pro"))), club);
    }
    // An opened system changed and saved by "Ja": under the name with its
    // code, and the file it came from stays unless the user deletes it.
    {
        qortest::Berichtentypist typist;
        Profiel p;
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        kies(p, QStringLiteral("NPO.pro"));
        bewerk(p, 2, poolsysteem::KolNaam, QStringLiteral("p1"));
        typist.erbij(qortest::Berichtentypist::klik(QStringLiteral("Ja")));
        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));   // delete NPO.pro? Nee
        qortest::escape();
        QVERIFY(!p.isVisible());
        QCOMPARE(typist.teksten.size(), 2);
        QCOMPARE(typist.teksten.last(), QStringLiteral("Wilt u het het bestand: NPO.pro verwijderen?"));
        QCOMPARE(systemen(), (QStringList{QStringLiteral("A01-CLUB.pro"), QStringLiteral("A01-NPO.pro"),
                                          QStringLiteral("NPO.pro")}));
        Grid opgeslagen;
        QVERIFY(opgeslagen.loadGrid(bestand(QStringLiteral("A01-NPO.pro")), GridSave::WithLayout));
        QCOMPARE(opgeslagen.textMatrix(2, poolsysteem::KolNaam), QStringLiteral("P1"));
    }
}

// A new system typed as a user types it ("Nieuw poulesysteem", CLUB, INLEG
// 25 in the first pool row) is on disk as each entry is confirmed: the
// window dropped without its close path (a stop) leaves it with what was
// confirmed under the name "Klaar/stoppen" gives it (its organisation code
// first), where the race set-up finds it. Changed after that and closed with "Nee", the file is
// as it was at that opening.
void TestGuiProfiel::confirmedRowsSurviveAStop()
{
    setDialogService(nullptr);
    {
        qortest::Berichtentypist typist;
        Profiel p;
        p.standaardSysteem();
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        typist.gezien = [](QDialog *box) {
            if (auto *veld = box->findChild<QLineEdit *>()) {
                veld->selectAll();
                QTest::keyClicks(veld, QStringLiteral("CLUB"));
            }
        };
        typist.erbij(qortest::Berichtentypist::toets(Qt::Key_Return));
        QTest::mouseClick(p.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
        typist.gezien = nullptr;
        QVERIFY(QTest::qWaitForWindowActive(&p));
        // The named system itself, under the code of its level.
        QCOMPARE(poolsysteembestanden(), (QStringList{QStringLiteral("A01-CLUB.pro"), QStringLiteral("NPO.pro")}));
        // The name given, the keys go on in the table's first field.
        GridView *v = p.view();
        QTRY_VERIFY(v->hasFocus());
        QCOMPARE(v->currentIndex(), v->indexOf(1, poolsysteem::KolNaam));
        qortest::typen(QStringLiteral("INLEG"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        qortest::typen(QStringLiteral("25"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        qortest::typen(QStringLiteral("7"));   // extra costs, not confirmed
        QCOMPARE(typist.onverwacht, 0);
    }
    QCOMPARE(poolsysteembestanden(), (QStringList{QStringLiteral("A01-CLUB.pro"), QStringLiteral("NPO.pro")}));
    Grid opgeslagen;
    QVERIFY(opgeslagen.loadGrid(bestand(QStringLiteral("A01-CLUB.pro")), GridSave::WithLayout));
    QCOMPARE(opgeslagen.textMatrix(1, poolsysteem::KolNaam), QStringLiteral("INLEG"));
    QCOMPARE(opgeslagen.textMatrix(1, poolsysteem::KolInleg), QStringLiteral("25"));
    QVERIFY(opgeslagen.textMatrix(1, poolsysteem::KolExtraKosten).isEmpty());
    const QByteArray naStop = qortest::readAll(bestand(QStringLiteral("A01-CLUB.pro")));

    qortest::Berichtentypist typist({qortest::Berichtentypist::klik(QStringLiteral("Nee"))});
    Profiel p;
    p.show();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    kies(p, QStringLiteral("A01-CLUB.pro"));
    QCOMPARE(p.flexprof().textMatrix(1, poolsysteem::KolInleg), QStringLiteral("25"));
    bewerk(p, 2, poolsysteem::KolNaam, QStringLiteral("p1"));
    QVERIFY(qortest::readAll(bestand(QStringLiteral("A01-CLUB.pro"))) != naStop);
    qortest::escape();
    QVERIFY(!p.isVisible());
    QCOMPARE(typist.teksten.size(), 1);
    QCOMPARE(qortest::readAll(bestand(QStringLiteral("A01-CLUB.pro"))), naStop);
}

// Every kind of change stored at once (a row removed, a row pasted over
// another, a stake and a cost typed), then "Nee" at closing: the file is
// byte for byte as it was at opening.
void TestGuiProfiel::noAtClosingPutsBackEveryKindOfChange()
{
    const QByteArray voor = qortest::readAll(bestand(QStringLiteral("NPO.pro")));
    Profiel p;
    p.show();
    kies(p, QStringLiteral("NPO.pro"));
    Grid &g = p.flexprof();
    bewerk(p, 2, poolsysteem::KolNaam, QStringLiteral("TWEE"));
    g.setCurrent(1, poolsysteem::KolPoule);
    p.regelVerwijderen();
    QCOMPARE(g.textMatrix(1, poolsysteem::KolNaam), QStringLiteral("TWEE"));
    g.setCurrent(1, poolsysteem::KolPoule);
    p.regelKnippen();
    g.setCurrent(5, poolsysteem::KolPoule);
    p.regelPlakken();
    bewerk(p, 5, poolsysteem::KolInleg, QStringLiteral("75"));
    bewerk(p, poolsysteem::ExtraDuif, poolsysteem::Waarde, QStringLiteral("15"));
    bewerk(p, poolsysteem::KostenKlok, poolsysteem::Waarde, QStringLiteral("30"));
    Grid opgeslagen;
    QVERIFY(opgeslagen.loadGrid(bestand(QStringLiteral("NPO.pro")), GridSave::WithLayout));
    QCOMPARE(opgeslagen.textMatrix(5, poolsysteem::KolNaam), QStringLiteral("TWEE"));
    QCOMPARE(opgeslagen.textMatrix(5, poolsysteem::KolInleg), QStringLiteral("75"));
    QCOMPARE(opgeslagen.textMatrix(poolsysteem::KostenKlok, poolsysteem::Waarde), QStringLiteral("30"));

    m_dialogs->messageAnswers = {MsgResult::No};
    p.reject();
    QVERIFY(!p.isVisible());
    QVERIFY(m_dialogs->messages().last().startsWith(QStringLiteral("Het poulesysteem NPO.pro is gewijzigd.")));
    QCOMPARE(qortest::readAll(bestand(QStringLiteral("NPO.pro"))), voor);
    QCOMPARE(poolsysteembestanden(), QStringList{QStringLiteral("NPO.pro")});
}

// The program killed in the middle of work on a system: what was confirmed
// (a row removed, a stake and a cost typed with Enter) is in the file, which
// reads whole; the cell being typed is not. Opened again, the window shows
// exactly that.
void TestGuiProfiel::confirmedEditsSurviveAKill()
{
    {
        Grid g;
        QVERIFY(g.loadGrid(bestand(QStringLiteral("NPO.pro")), GridSave::WithLayout));
        for (int r = 2; r <= 36; ++r)
            g.setTextMatrix(r, poolsysteem::KolNaam, QStringLiteral("P%1").arg(r));
        QVERIFY(g.saveGrid(bestand(QStringLiteral("NPO.pro")), GridSave::WithLayout));
    }
    QProcess kind;
    kind.setProcessChannelMode(QProcess::ForwardedChannels);
    kind.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--kind"), m_folder->path(),
                                                         QStringLiteral("-platform"), QStringLiteral("offscreen")});
    QVERIFY(kind.waitForFinished(60000));
    QCOMPARE(kind.exitStatus(), QProcess::CrashExit);

    const auto bekijk = [](const Grid &g) {
        QCOMPARE(g.textMatrix(1, poolsysteem::KolNaam), QStringLiteral("P2"));   // row 1 removed
        QCOMPARE(g.textMatrix(1, poolsysteem::KolInleg), QStringLiteral("75"));
        QCOMPARE(g.textMatrix(2, poolsysteem::KolNaam), QStringLiteral("P3"));
        QVERIFY(g.textMatrix(2, poolsysteem::KolInleg).isEmpty());                  // typed, never confirmed
        QVERIFY(g.textMatrix(36, poolsysteem::KolNaam).isEmpty());
        QCOMPARE(g.textMatrix(poolsysteem::ExtraDuif, poolsysteem::Waarde), QStringLiteral("15"));
    };
    Grid opgeslagen;
    QVERIFY(opgeslagen.loadGrid(bestand(QStringLiteral("NPO.pro")), GridSave::WithLayout));
    bekijk(opgeslagen);
    QCOMPARE(poolsysteembestanden(), QStringList{QStringLiteral("NPO.pro")});
    Profiel p;
    p.show();
    kies(p, QStringLiteral("NPO.pro"));
    bekijk(p.flexprof());
}

// A new system whose level gives it the name of another system in the
// folder: the other system's file is left as it was (a stop keeps it), the
// new one stays under its former code and the user is told once; saving it
// at closing asks before the other is replaced.
void TestGuiProfiel::aNewSystemIsNotStoredOverAnotherByItsLevel()
{
    {
        Grid ander;
        poolsysteem::standaard(ander);
        ander.setTextMatrix(1, poolsysteem::KolNaam, QStringLiteral("ANDER"));
        ander.setTextMatrix(poolsysteem::Niveau, poolsysteem::Waarde, QStringLiteral("3"));
        QVERIFY(ander.saveGrid(bestand(QStringLiteral("A03-Samenspel.pro")), GridSave::WithLayout));
    }
    const QByteArray ander = qortest::readAll(bestand(QStringLiteral("A03-Samenspel.pro")));
    Profiel p;
    p.standaardSysteem();
    p.show();
    m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
    p.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    const QStringList drie{QStringLiteral("A01-Samenspel.pro"), QStringLiteral("A03-Samenspel.pro"),
                           QStringLiteral("NPO.pro")};
    QCOMPARE(poolsysteembestanden(), drie);
    m_dialogs->shown.clear();
    m_dialogs->messageAnswers = {MsgResult::Ok};
    bewerk(p, poolsysteem::Niveau, poolsysteem::Waarde, QStringLiteral("3"));
    bewerk(p, 1, poolsysteem::KolNaam, QStringLiteral("NIEUW"));
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY2(m_dialogs->messages().first().contains(QStringLiteral("A03-Samenspel.pro")), qPrintable(m_dialogs->messages().first()));
    QCOMPARE(poolsysteembestanden(), drie);
    QCOMPARE(qortest::readAll(bestand(QStringLiteral("A03-Samenspel.pro"))), ander);
    Grid eigen;
    QVERIFY(eigen.loadGrid(bestand(QStringLiteral("A01-Samenspel.pro")), GridSave::WithLayout));
    QCOMPARE(eigen.textMatrix(1, poolsysteem::KolNaam), QStringLiteral("NIEUW"));

    m_dialogs->messageAnswers = {MsgResult::Cancel};
    p.reject();
    QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("Het bestaande bestand A03-Samenspel.pro wordt dan vervangen")));
    QVERIFY(p.isVisible());
}

// An accepted change the disk does not take is said; the file stays as it
// was, the change stays in the window, and closing asks before dropping it.
void TestGuiProfiel::failedStoreIsSaidAndAskedAtClosing()
{
    const QByteArray voor = qortest::readAll(bestand(QStringLiteral("NPO.pro")));
    Profiel p;
    p.show();
    kies(p, QStringLiteral("NPO.pro"));
    {
        faults::FailingWrites vol(faults::Writer::File);
        m_dialogs->messageAnswers = {MsgResult::Ok};
        bewerk(p, 2, poolsysteem::KolNaam, QStringLiteral("p1"));
    }
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY2(m_dialogs->messages().first().contains(QStringLiteral("niet opgeslagen")),
             qPrintable(m_dialogs->messages().first()));
    QCOMPARE(qortest::readAll(bestand(QStringLiteral("NPO.pro"))), voor);
    QCOMPARE(p.flexprof().textMatrix(2, poolsysteem::KolNaam), QStringLiteral("P1"));
    m_dialogs->messageAnswers = {MsgResult::Cancel};
    p.reject();
    QVERIFY(p.isVisible());
    QVERIFY(m_dialogs->messages().last().startsWith(QStringLiteral("Het poulesysteem NPO.pro is gewijzigd.")));
}

// A refused entry changes nothing, as a user meets it with real boxes: a
// saved system opened by Enter, Right Right to the stake, "x" Enter, Enter on
// the refusal, Escape: the editor closes without a question and the file is
// left as it was. An accepted change still asks; "Nee" puts it back.
void TestGuiProfiel::aRefusedEntryLeavesTheSystemUnchanged()
{
    setDialogService(nullptr);
    const auto inhoud = [this] {
        QFile f(bestand(QStringLiteral("NPO.pro")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray opgeslagen = inhoud();
    QVERIFY(!opgeslagen.isEmpty());
    const auto openMetInleg = [](Profiel &p, const QString &getypt) {
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        auto *lijst = p.findChild<QListWidget *>(QStringLiteral("File1"));
        lijst->setFocus();
        lijst->setCurrentItem(lijst->findItems(QStringLiteral("NPO.pro"), Qt::MatchExactly).first());
        QTest::keyClick(lijst, Qt::Key_Return);
        QTRY_VERIFY(p.view()->hasFocus());
        p.flexprof().setCurrent(1, poolsysteem::KolPoule);
        QTest::keyClick(p.view(), Qt::Key_Right);
        QTest::keyClick(p.view(), Qt::Key_Right);
        QCOMPARE(p.flexprof().col(), int(poolsysteem::KolInleg));
        qortest::typen(getypt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(50);
    };

    {
        qortest::Berichtentypist typist({qortest::Berichtentypist::toets(Qt::Key_Return)});
        Profiel p;
        openMetInleg(p, QStringLiteral("x"));
        QCOMPARE(typist.teksten.size(), 1);
        QVERIFY(typist.teksten.first().contains(QStringLiteral("hele centen")));
        QCOMPARE(p.flexprof().textMatrix(1, poolsysteem::KolInleg), QStringLiteral("50"));
        // The refused entry waits in the cell for correction; the first
        // Escape drops it, the next leaves the window.
        qortest::escape();
        if (p.isVisible())
            qortest::escape();
        QVERIFY(!p.isVisible());
        QCOMPARE(typist.teksten.size(), 1);
        QCOMPARE(typist.onverwacht, 0);
    }
    QCOMPARE(inhoud(), opgeslagen);

    {
        qortest::Berichtentypist typist({qortest::Berichtentypist::klik(QStringLiteral("Nee"))});
        Profiel p;
        openMetInleg(p, QStringLiteral("12"));
        QCOMPARE(p.flexprof().textMatrix(1, poolsysteem::KolInleg), QStringLiteral("12"));
        QVERIFY(typist.teksten.isEmpty());
        qortest::escape();
        QCOMPARE(typist.teksten.size(), 1);
        QVERIFY(typist.teksten.first().startsWith(QStringLiteral("Het poulesysteem NPO.pro is gewijzigd.")));
        QVERIFY(!p.isVisible());
        QCOMPARE(typist.onverwacht, 0);
    }
    QCOMPARE(inhoud(), opgeslagen);
}

// The row commands as the user reaches them: a click on a row's label, then
// the command in the menu bar. Removing a row moves the pools below it up
// under the labels of their new places, so a warning names the right pool,
// and pool 36 becomes an empty pool with its label and defaults, also in the
// file saved. Cutting takes the pool out of its row (the row stays, empty,
// under its label); pasting puts it in the row clicked, under that row's label.
// The row commands by keyboard as the main window's menus: F10 goes to the
// first, Right along the bar, Enter runs the one chosen and gives the keys
// back to the table; Escape leaves the bar without a command.
void TestGuiProfiel::rowCommandsByKeyboard()
{
    Profiel p;
    p.show();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    auto *menubalk = p.findChild<QMenuBar *>();
    // Before a system is chosen there is no row to work on.
    for (QAction *a : menubalk->actions())
        QVERIFY(!a->isEnabled());
    kies(p, QStringLiteral("NPO.pro"));
    Grid &g = p.flexprof();
    for (int k = 2; k <= 5; ++k)
        g.setTextMatrix(k, 1, QStringLiteral("P%1").arg(k - 1));
    GridView *v = p.view();
    v->setFocus();
    v->setCurrentIndex(v->indexOf(3, poolsysteem::KolNaam));
    QCOMPARE(g.row(), 3);

    QTest::keyClick(v, Qt::Key_F10);
    QTRY_VERIFY(menubalk->hasFocus());
    QCOMPARE(menubalk->activeAction()->objectName(), QStringLiteral("menuprof2"));
    QTest::keyClick(menubalk, Qt::Key_Escape);
    QTRY_VERIFY(v->hasFocus());
    QCOMPARE(g.textMatrix(3, 1), QStringLiteral("P2"));

    QTest::keyClick(v, Qt::Key_F10);
    QTRY_VERIFY(menubalk->hasFocus());
    QTest::keyClick(menubalk, Qt::Key_Right);
    QTest::keyClick(menubalk, Qt::Key_Right);
    QCOMPARE(menubalk->activeAction()->objectName(), QStringLiteral("menuprof4"));
    QTest::keyClick(menubalk, Qt::Key_Return);
    QCOMPARE(g.textMatrix(3, 0), QStringLiteral("Poule: 2"));
    QCOMPARE(g.textMatrix(3, 1), QStringLiteral("P3"));
    QCOMPARE(g.textMatrix(4, 1), QStringLiteral("P4"));
    QTRY_VERIFY(v->hasFocus());
    QVERIFY(!menubalk->activeAction());

    // Cut from row 2 (copied: the row stays) and pasted into row 5, all by
    // keys.
    v->setCurrentIndex(v->indexOf(2, poolsysteem::KolNaam));
    QTest::keyClick(v, Qt::Key_F10);
    QTRY_VERIFY(menubalk->hasFocus());
    QTest::keyClick(menubalk, Qt::Key_Return);
    QTRY_VERIFY(v->hasFocus());
    QCOMPARE(g.textMatrix(2, 1), QStringLiteral("P1"));
    QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Down);
    QTest::keyClick(v, Qt::Key_Down);
    QCOMPARE(g.row(), 5);
    QTest::keyClick(v, Qt::Key_F10);
    QTRY_VERIFY(menubalk->hasFocus());
    QTest::keyClick(menubalk, Qt::Key_Right);
    QTest::keyClick(menubalk, Qt::Key_Return);
    QCOMPARE(g.textMatrix(5, 1), QStringLiteral("P1"));
    QCOMPARE(g.textMatrix(5, 0), QStringLiteral("Poule: 4"));
}

// The pool sheets of a basketed race count per pool row: before a row
// command moves a pool of a system such a race uses, the editor names the
// race and asks, "Nee" on Enter. A race that uses the system without sheets
// of it, or holds sheets of another organisation only, is not named.
void TestGuiProfiel::rowCommandsAskBeforeMovingPoolsOfABasketedRace()
{
    Grid club;
    poolsysteem::standaard(club);
    for (int k = 1; k <= 4; ++k)
        club.setTextMatrix(k, poolsysteem::KolNaam, k == 1 ? QStringLiteral("INLEG") : QStringLiteral("P%1").arg(k));
    QVERIFY(club.saveGrid(bestand(QStringLiteral("A01-CLUB.pro")), GridSave::WithLayout));
    QVERIFY(QDir().mkpath(bestand(QStringLiteral("vluchten"))));
    const auto race = [this](const QString &naam, const QString &organisatie, const QString &bladvan) {
        Grid werk;
        werk.setCols(10);
        werk.setRows(3);
        werk.setTextMatrix(1, 0, organisatie);
        werk.setTextMatrix(2, 0, QStringLiteral("A02-AFDELING"));
        QVERIFY(werk.saveGrid(bestand(QStringLiteral("vluchten/") + naam + QStringLiteral("_werk.grd")),
                              GridSave::DataOnly));
        RecordStore vspoule;
        QVERIFY(createStore(vspoule, bestand(QStringLiteral("vluchten/") + naam + QStringLiteral("_poulen")),
                            PouleRecord()));
        if (!bladvan.isEmpty()) {
            vspoule.addNew();
            vspoule.setField(QStringLiteral("Org"), bladvan);
            vspoule.setField(pouleTelling(1), 2);
            QVERIFY(vspoule.update());
        }
        QVERIFY(vspoule.close());
    };
    race(QStringLiteral("V01"), QStringLiteral("A01-CLUB"), QStringLiteral("A01"));
    race(QStringLiteral("V02"), QStringLiteral("A01-CLUB"), QString());
    race(QStringLiteral("V03"), QStringLiteral("A01-NPO"), QStringLiteral("A02"));
    setDialogService(nullptr);   // the real question, answered by keys

    Profiel p;
    p.show();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    kies(p, QStringLiteral("A01-CLUB.pro"));
    Grid &g = p.flexprof();
    GridView *v = p.view();
    auto *menubalk = p.findChild<QMenuBar *>();
    const auto verwijderen = [&] {
        QVERIFY(QTest::qWaitForWindowActive(&p));
        v->setFocus();
        v->setCurrentIndex(v->indexOf(2, poolsysteem::KolNaam));
        QTest::keyClick(v, Qt::Key_F10);
        QTRY_VERIFY(menubalk->hasFocus());
        QTest::keyClick(menubalk, Qt::Key_Right);
        QTest::keyClick(menubalk, Qt::Key_Right);
        QTest::keyClick(menubalk, Qt::Key_Return);
    };
    auto vraag = qortest::beantwoordMelding(&p, Qt::Key_Return);
    verwijderen();
    QTRY_VERIFY(vraag->gezien);
    QCOMPARE(vraag->titel, QStringLiteral("Poulesysteem in gebruik"));
    QVERIFY2(vraag->tekst.contains(QStringLiteral("gebruikt bij het inkorven van wedvlucht: V01."))
                 && vraag->tekst.contains(QStringLiteral("Regel verwijderen toch uitvoeren?")),
             qPrintable(vraag->tekst));
    QCOMPARE(g.textMatrix(2, poolsysteem::KolNaam), QStringLiteral("P2"));
    QCOMPARE(g.textMatrix(3, poolsysteem::KolNaam), QStringLiteral("P3"));

    const auto opgeslagen = [this](int rij) {
        Grid f;
        return f.loadGrid(bestand(QStringLiteral("A01-CLUB.pro")), GridSave::WithLayout)
                   ? f.textMatrix(rij, poolsysteem::KolNaam)
                   : QString();
    };
    QCOMPARE(opgeslagen(2), QStringLiteral("P2"));

    vraag = qortest::beantwoordMelding(&p, Qt::Key_Return, QStringLiteral("Ja"));
    verwijderen();
    QTRY_VERIFY(vraag->gezien);
    QTRY_COMPARE(g.textMatrix(2, poolsysteem::KolNaam), QStringLiteral("P3"));
    QCOMPARE(opgeslagen(2), QStringLiteral("P3"));   // stored at once
    // Asked once for the system shown.
    verwijderen();
    QTRY_COMPARE(g.textMatrix(2, poolsysteem::KolNaam), QStringLiteral("P4"));
    QVERIFY(!qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
}

void TestGuiProfiel::rowCommands()
{
    Profiel p;
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    kies(p, QStringLiteral("NPO.pro"));
    Grid &g = p.flexprof();
    for (int k = 2; k <= 36; ++k)
        g.setTextMatrix(k, 1, QStringLiteral("P%1").arg(k - 1));
    g.setTextMatrix(11, 1, QStringLiteral("AANGEWEZEN"));
    g.setTextMatrix(11, poolsysteem::KolSoort, QStringLiteral("2"));
    GridView *v = p.view();
    auto *menubalk = p.findChild<QMenuBar *>();
    QVERIFY(menubalk);
    const auto opdracht = [&](int rij, const char *naam) {
        const QModelIndex label = v->indexOf(rij, poolsysteem::KolPoule);
        v->scrollTo(label);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(label).center());
        QCOMPARE(g.row(), rij);
        auto *a = p.findChild<QAction *>(QString::fromLatin1(naam));
        QVERIFY(a);
        QTest::mouseClick(menubalk, Qt::LeftButton, {}, menubalk->actionGeometry(a).center());
    };
    auto *waarschuwing = p.findChild<QLabel *>(QStringLiteral("Label2"));

    opdracht(8, "menuprof4");   // "Regel verwijderen" on "Poule: 7"
    QCOMPARE(globals().herstartnodig, -1);
    QCOMPARE(g.rows(), poolsysteem::Rijen);
    QCOMPARE(g.textMatrix(7, 0), QStringLiteral("Poule: 6"));
    QCOMPARE(g.textMatrix(7, 1), QStringLiteral("P6"));
    QCOMPARE(g.textMatrix(8, 0), QStringLiteral("Poule: 7"));
    QCOMPARE(g.textMatrix(8, 1), QStringLiteral("P8"));
    QCOMPARE(g.textMatrix(10, 0), QStringLiteral("Poule: 9"));
    QCOMPARE(g.textMatrix(10, 1), QStringLiteral("AANGEWEZEN"));
    QCOMPARE(g.textMatrix(11, 0), QStringLiteral("poule:  10"));
    QCOMPARE(g.textMatrix(35, 1), QStringLiteral("P35"));
    QVERIFY2(waarschuwing->text().contains(QStringLiteral("Poule: 9 AANGEWEZEN: een serie in deze regel")),
             qPrintable(waarschuwing->text()));
    QVERIFY(!waarschuwing->text().contains(QStringLiteral("poule: 10 AANGEWEZEN")));
    QCOMPARE(g.textMatrix(36, 0), QStringLiteral("poule:  35"));
    QVERIFY(g.textMatrix(36, 1).isEmpty());
    QCOMPARE(g.textMatrix(36, poolsysteem::KolSoort), QStringLiteral("1"));
    QCOMPARE(g.textMatrix(36, poolsysteem::KolUitbetalen), QStringLiteral("100"));
    QCOMPARE(g.textMatrix(37, 1), QStringLiteral("Poule niveau EC systeem:"));

    opdracht(3, "menuprof2");   // "Regel knippen" on "Poule: 2": copied, the row stays
    QCOMPARE(g.textMatrix(3, 0), QStringLiteral("Poule: 2"));
    QCOMPARE(g.textMatrix(3, 1), QStringLiteral("P2"));
    QCOMPARE(g.textMatrix(4, 1), QStringLiteral("P3"));
    opdracht(20, "menuprof3");   // "Regel plakken" on "poule:  19"
    QCOMPARE(g.textMatrix(20, 0), QStringLiteral("poule:  19"));
    QCOMPARE(g.textMatrix(20, 1), QStringLiteral("P2"));

    // Saved: the file holds 36 labelled pool rows and the settings after them.
    m_dialogs->inputAnswers = {ScriptedDialogs::kProposed};
    m_dialogs->messageAnswers = {MsgResult::No};
    p.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    Grid opgeslagen;
    QVERIFY(opgeslagen.loadGrid(bestand(QStringLiteral("A01-NPO.pro")), GridSave::WithLayout));
    QCOMPARE(opgeslagen.rows(), poolsysteem::Rijen);
    for (int k = 1; k <= 36; ++k)
        QCOMPARE(opgeslagen.textMatrix(k, 0),
                 (k <= 10 ? QStringLiteral("Poule: ") : QStringLiteral("poule:  ")) + QString::number(k - 1));
    QCOMPARE(opgeslagen.textMatrix(36, poolsysteem::KolSoort), QStringLiteral("1"));
    QCOMPARE(opgeslagen.textMatrix(36, poolsysteem::KolAfgang), QStringLiteral("1"));
    QCOMPARE(opgeslagen.textMatrix(37, 1), QStringLiteral("Poule niveau EC systeem:"));
}

void TestGuiProfiel::menuEntryShowsTheDefaultSystem()
{
    registreerpoolcommandos();
    QVERIFY(heeftmenucommando(QStringLiteral("mnuBasispoule")));
    globals().herstartnodig = -1;
    bool gezien = false;
    QTimer::singleShot(0, [&] {
        auto *p = qobject_cast<Profiel *>(QApplication::activeModalWidget());
        if (!p)
            return;
        gezien = p->flexprof().rows() == 47 && p->flexprof().textMatrix(40, 2) == QStringLiteral("250");
        p->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
    });
    menucommando(QStringLiteral("mnuBasispoule"))();
    QVERIFY(gezien);
    QCOMPARE(globals().herstartnodig, 0);
}

void TestGuiProfiel::printsToPdf()
{
    Profiel p;
    p.show();
    kies(p, QStringLiteral("NPO.pro"));
    const QString pdf = m_folder->file(QStringLiteral("profiel.pdf"));
    printer().setOutputPdf(pdf);
    p.findChild<QPushButton *>(QStringLiteral("Command4"))->click();
    printer().forgetOutput();
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(m_dialogs->uitkomsten(), QStringList{QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(pdf)});
}

namespace {

// The child of confirmedEditsSurviveAKill: NPO.pro opened by Enter in the
// program folder `map`, its first pool row removed, a stake and a cost typed
// with Enter, another stake typed without; then killed.
int kind(const QString &map)
{
    globals().programmapad = map;
    Profiel p;
    p.show();
    if (!QTest::qWaitForWindowActive(&p))
        return 2;
    auto *lijst = p.findChild<QListWidget *>(QStringLiteral("File1"));
    const auto items = lijst->findItems(QStringLiteral("NPO.pro"), Qt::MatchExactly);
    if (items.size() != 1)
        return 3;
    lijst->setFocus();
    lijst->setCurrentItem(items.first());
    QTest::keyClick(lijst, Qt::Key_Return);
    GridView *v = p.view();
    if (!QTest::qWaitFor([v] { return v->hasFocus(); }))
        return 4;
    p.flexprof().setCurrent(1, poolsysteem::KolPoule);
    p.regelVerwijderen();
    const auto typ = [v](int rij, int kolom, const char *tekst, bool enter) {
        v->setCurrentIndex(v->indexOf(rij, kolom));
        qortest::typen(QString::fromLatin1(tekst));
        if (enter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return QTest::qWaitFor([v, enter] { return v->bezigMetBewerken() != enter; });
    };
    if (!typ(1, poolsysteem::KolInleg, "75", true) || !typ(poolsysteem::ExtraDuif, poolsysteem::Waarde, "15", true)
        || !typ(2, poolsysteem::KolInleg, "99", false))
        return 5;
    ::raise(SIGKILL);
    return 6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && QByteArray(argv[1]) == "--kind") {
        QApplication app(argc, argv);
        return kind(QString::fromLocal8Bit(argv[2]));
    }
    QApplication app(argc, argv);
    TestGuiProfiel t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_gui_profiel.moc"
