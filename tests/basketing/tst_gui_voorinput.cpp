// The basketing window on real stores: participants basketed end to end
// with their sheets stored, totals shown and the statement asked for; a
// participant reopened; every way out with a typed sheet that is not yet
// stored; the statement copies and the correction mode; the member choice
// by typing; rings and pigeons of the member; removing a sheet; the menu.

#include "basketing/koppelingen.h"
#include "coresupport.h"
#include "support_basketing.h"
#include "basketing/support_poolsheets.h"

#include "app/wiring.h"
#include "basketing/basketingcycle.h"
#include "basketing/windows/voorinput.h"
#include "basketing/pigeonentry.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "core/settings.h"
#include "core/shared.h"
#include "core/sqlitedb.h"
#include "core/startup.h"
#include "basketing/tasktables.h"
#include "core/windows/menucommands.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "race_setup/racedata.h"
#include "race_setup/raceopening.h"
#include "race_setup/taskstart.h"
#include "race_setup/windows/taakvenster.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

using namespace qor;

namespace {
const QString Jansen = QStringLiteral("12340001");
const QString Pieters = QStringLiteral("12340002");
const QString DeVries = QStringLiteral("12340003");

struct Afdruk {
    int akopie;
    QString waar;
};
} // namespace

class TestGuiVoorinput : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void threeParticipantsEndToEnd();
    void unstoredSheetOnEveryWayOut_data();
    void unstoredSheetOnEveryWayOut();
    void closeQuestionNamesTheTypedCell();
    void statementCopies_data();
    void statementCopies();
    void memberChosenByTyping();
    void ringsAndPigeonsOfTheParticipant();
    void removingASheet();
    void ladiesRepairInCorrectionMode();
    void pigeonsTypedInTheWindow();
    void pigeonsTypedByKeyboard();
    void escapeAsksBeforeTheWindowCloses();
    void poolSheetClickedAndTyped();
    void costOverviewByKeyboard();
    void basketingCommandsAreEnabled();
    void totalStatementAndBasketList();
    void noLetsTheSheetAndItsPigeonsGo_data();
    void noLetsTheSheetAndItsPigeonsGo();
    void sheetCountSetBackToZero();
    void ladiesRepairStartsEveryParticipantEmpty();
    void ringsTenYearsApartBothBasketed();
    void sheetLookedAtIsNotWritten();
    void untouchedWindowWritesNothing_data();
    void untouchedWindowWritesNothing();
    void footNoteOfTheParticipantOnly();

private:
    Voorinput *openen();
    GridView *tabel(const char *naam) const;
    void kies(const QString &lidnr, bool enter = true);
    void typ(int row, int col, const QString &tekst);
    QPushButton *knop(const char *naam) const;
    // The stored sheet of a member and organisation code; false when none.
    bool blad(const QString &org, const QString &lidnr);
    // Types into a cell as the user does: the first key opens it, Enter closes it.
    void tik(const char *naam, int row, int col, const QString &tekst);
    // Types a pigeon's band, year and ring from its band cell on, Tab after each.
    void duifTikken(int rij, const QStringList &teksten);
    QLineEdit *editor(const char *naam) const;
    // The pigeon records of the race, also once the window closed its stores.
    int duifrecords();
    // Leaves the participant by "Klaar / OK", the close box or the member table.
    void verlaten(const QString &weg);

    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Voorinput> m_venster;
    RestartSeam m_seam;
    int m_herstarts = 0;
    QList<Afdruk> m_afdrukken;
};

void TestGuiVoorinput::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
    m_seam = restartSeam();
    m_herstarts = 0;
    restartSeam().start = [this](const QString &, const QStringList &a) {
        m_herstarts += a == QStringList{QStringLiteral(" RESTART")};
        return true;
    };
    restartSeam().quit = [] {};
    m_afdrukken.clear();
    basketing::koppelingen().inkorfstaatprinter = [this](int akopie, const QString &waar) {
        m_afdrukken << Afdruk{akopie, waar};
        return true;
    };

    qortest::inkorfwedvlucht();
    qortest::club(QStringLiteral("1234"), QStringLiteral("DE DUIF"), QStringLiteral("ASSEN"));
    qortest::club(QStringLiteral("5678"), QStringLiteral("DE VLUCHT"), QStringLiteral("EMMEN"));
    qortest::lid(Jansen, QStringLiteral("JANSEN"), QStringLiteral("1234"));
    qortest::lid(Pieters, QStringLiteral("PIETERS"), QStringLiteral("1234"));
    qortest::lid(DeVries, QStringLiteral("DE VRIES"), QStringLiteral("5678"));
    qortest::tweeOrganisaties();
    racedata().aantalkopieen = QStringLiteral("2");
    qortest::inkorftabellen();
}

void TestGuiVoorinput::cleanup()
{
    m_venster.reset();
    basketing::koppelingen().inkorfstaatprinter = {};
    restartSeam() = m_seam;
    wismenucommandos();
    taakvenster::registreer(1, nullptr);
    setDialogService(nullptr);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

Voorinput *TestGuiVoorinput::openen()
{
    m_venster = std::make_unique<Voorinput>();
    m_venster->voorbereiden(taakvoorbereiden(1));
    m_venster->show();
    m_venster->activateWindow();
    if (!QTest::qWaitForWindowActive(m_venster.get()))
        qWarning("the basketing window did not become active");
    return m_venster.get();
}

GridView *TestGuiVoorinput::tabel(const char *naam) const
{
    return m_venster->findChild<GridView *>(QString::fromLatin1(naam));
}

QPushButton *TestGuiVoorinput::knop(const char *naam) const
{
    return m_venster->findChild<QPushButton *>(QString::fromLatin1(naam));
}

void TestGuiVoorinput::kies(const QString &lidnr, bool enter)
{
    GridView *lid = tabel("lid");
    lid->setFocus();
    // The focus handlers run once the focus has moved.
    QTest::qWait(20);
    QCOMPARE(m_venster->actieveTabel(), lid);
    QVERIFY(!m_venster->bingokey() && voorinput().flexpoul.rows() == 1);
    // Typing searches from the top, wherever the cursor stands.
    Grid &g = voorinput().lid;
    g.setCurrent(g.rows() - 1, 1);
    QTest::keyClicks(lid, lidnr.left(7));
    QTest::keyClick(lid, Qt::Key(Qt::Key_0 + lidnr.right(1).toInt()), Qt::KeypadModifier);
    QCOMPARE(m_venster->startzoeklid(), lidnr);
    if (!enter)
        return;
    QTest::keyClick(lid, Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexpoul"));
    QTRY_VERIFY(voorinput().flexpoul.rows() > 1);
}

void TestGuiVoorinput::typ(int row, int col, const QString &tekst)
{
    GridView *v = tabel("flexpoul");
    QVERIFY(v->model()->setData(v->indexOf(row, col), tekst));
}

bool TestGuiVoorinput::blad(const QString &org, const QString &lidnr)
{
    RecordStore &vspoule = shared().vspoule;
    if (!vspoule.isOpen())
        return false;
    vspoule.setIndex(QStringLiteral("OrgLid"));
    return vspoule.seek(org + lidnr) == 0;
}

QLineEdit *TestGuiVoorinput::editor(const char *naam) const
{
    auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return e && tabel(naam)->isAncestorOf(e) ? e : nullptr;
}

void TestGuiVoorinput::tik(const char *naam, int row, int col, const QString &tekst)
{
    GridView *v = tabel(naam);
    v->setCurrentIndex(v->indexOf(row, col));
    QTest::keyClick(v, tekst.at(0).toLatin1());
    QTRY_VERIFY(editor(naam));
    QTest::keyClicks(editor(naam), tekst.mid(1));
    QTest::keyClick(editor(naam), Qt::Key_Return);
    QTRY_VERIFY(!editor(naam));
    QCOMPARE(v->grid()->textMatrix(row, col), tekst);
}

void TestGuiVoorinput::duifTikken(int rij, const QStringList &teksten)
{
    GridView *v = tabel("flexduif");
    const Grid &fd = voorinput().flexduif;
    QCOMPARE(fd.row(), rij);
    QCOMPARE(fd.col(), int(duifinvoer::Band1));
    QTest::keyClick(v, Qt::Key_F2);
    for (const QString &tekst : teksten) {
        QTRY_VERIFY(editor("flexduif"));
        QPointer<QLineEdit> e = editor("flexduif");
        e->selectAll();
        QTest::keyClicks(e, tekst);
        QTest::keyClick(e, Qt::Key_Tab);
        QTRY_VERIFY(!e);
    }
}

int TestGuiVoorinput::duifrecords()
{
    if (shared().duif.isOpen())
        return shared().duif.recordCount();
    RecordStore duif;
    if (!openStore(duif, racewinkelpad(QStringLiteral("_duiven")), DuifRecord()))
        return -1;
    return duif.recordCount();
}

void TestGuiVoorinput::verlaten(const QString &weg)
{
    if (weg == QLatin1String("Klaar / OK"))
        knop("Command8")->click();
    else if (weg == QLatin1String("close box"))
        m_venster->close();
    else
        tabel("lid")->setFocus();
}

void TestGuiVoorinput::threeParticipantsEndToEnd()
{
    qortest::fixture(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("ECsysteem"), QStringLiteral("4")), QStringLiteral("schrijfini"));
    qortest::fixture(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("inkorfstaat-mailen"), QStringLiteral("1")), QStringLiteral("schrijfini"));
    qortest::fixture(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("LL-get-handmatig"), QStringLiteral("True")), QStringLiteral("schrijfini"));
    qortest::fixture(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("LL-get-automatisch"), QStringLiteral("False")), QStringLiteral("schrijfini"));
    Voorinput *w = openen();
    Inkorftabellen &t = voorinput();
    Grid &fp = t.flexpoul;
    QCOMPARE(w->findChild<QComboBox *>(QStringLiteral("Combo"))->currentIndex(), 4);
    QVERIFY(w->findChild<QCheckBox *>(QStringLiteral("Check4"))->isChecked());
    QVERIFY(w->findChild<QRadioButton *>(QStringLiteral("Option1"))->isChecked());
    QVERIFY(w->findChild<QPushButton *>(QStringLiteral("Command11"))->isEnabled());

    // JANSEN plays both organisations.
    kies(Jansen);
    QCOMPARE(fp.rows(), 3);
    QCOMPARE(w->achtergrond(tabel("lid")), QColor(255, 255, 192));
    QCOMPARE(w->achtergrond(tabel("flexpoul")), w->palette().color(QPalette::Window));
    typ(1, poulestaat::Inleg, QStringLiteral("6"));
    typ(1, poulestaat::kolom(2), QStringLiteral("3"));
    typ(2, poulestaat::Inleg, QStringLiteral("4"));
    typ(2, poulestaat::kolom(2), QStringLiteral("2"));
    // 6 * (10 freight + 50) + 25 result list + 3 * 100 and 4 * (5 + 20) + 2 * 30.
    QCOMPARE(fp.textMatrix(1, poulestaat::TeBetalen), QStringLiteral("6.85 €"));
    QCOMPARE(fp.textMatrix(2, poulestaat::TeBetalen), QStringLiteral("1.60 €"));
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("Totaal: 8.45 €"));
    knop("Command7")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));

    // PIETERS only the second, DE VRIES (another station) only the first.
    kies(Pieters);
    typ(2, poulestaat::Inleg, QStringLiteral("2"));
    knop("Command7")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    t.ver.setCurrent(t.ver.findRow(QStringLiteral("5678"), 0), 0);
    kies(DeVries);
    typ(1, poulestaat::Inleg, QStringLiteral("1"));
    knop("Command7")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));

    RecordStore &vspoule = shared().vspoule;
    QCOMPARE(vspoule.recordCount(), 4);
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(vspoule.text(QStringLiteral("Inleg")), QStringLiteral("6"));
    QCOMPARE(vspoule.field(2).toString(), QStringLiteral("3"));   // field k holds pool k
    QCOMPARE(values::ValComma(vspoule.text(QStringLiteral("Bedrag"))), 6.85);
    QCOMPARE(vspoule.text(QStringLiteral("Lokaal")), QStringLiteral("1234"));
    QCOMPARE(vspoule.text(QStringLiteral("niv")), QStringLiteral("1"));
    QCOMPARE(vspoule.text(QStringLiteral("Uitslag")), QStringLiteral("1"));
    QVERIFY(blad(QStringLiteral("A02"), Jansen));
    QCOMPARE(vspoule.field(2).toString(), QStringLiteral("2"));
    QVERIFY(!blad(QStringLiteral("A01"), Pieters));
    QVERIFY(blad(QStringLiteral("A02"), Pieters));
    QVERIFY(blad(QStringLiteral("A01"), DeVries));
    QCOMPARE(vspoule.text(QStringLiteral("Lokaal")), QStringLiteral("5678"));
    QVERIFY(w->windowTitle().endsWith(QStringLiteral("poulestaten ingevoerd:  4")));

    // Two copies asked: every statement made once for both copies, filed
    // under its member.
    QCOMPARE(m_afdrukken.size(), 3);
    QCOMPARE(m_afdrukken.first().akopie, 2);
    QCOMPARE(m_afdrukken.first().waar, m_folder->file(QStringLiteral("Inkorven/DA24-12340001.PDF")));
    QCOMPARE(m_afdrukken.last().waar, m_folder->file(QStringLiteral("Inkorven/DA24-12340003.PDF")));

    // Reopened, JANSEN's sheet shows exactly what was stored.
    t.ver.setCurrent(1, 0);
    kies(Jansen);
    QCOMPARE(fp.textMatrix(1, poulestaat::Inleg), QStringLiteral("6"));
    QCOMPARE(fp.textMatrix(1, poulestaat::kolom(2)), QStringLiteral("3"));
    QCOMPARE(fp.textMatrix(1, poulestaat::TeBetalen), QStringLiteral("6.85 €"));
    QCOMPARE(fp.textMatrix(1, poulestaat::Lokaal), QStringLiteral("1234"));
    QCOMPARE(fp.textMatrix(2, poulestaat::TeBetalen), QStringLiteral("1.60 €"));
    QCOMPARE(fp.textMatrix(2, poulestaat::kolom(2)), QStringLiteral("2"));
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), QStringLiteral("Totaal: 8.45 €"));

    // Nothing unsaved: "Klaar / OK" offers only the backup, ends the task and restarts.
    m_dialogs->shown.clear();
    m_dialogs->messageAnswers << MsgResult::No;
    knop("Command8")->click();
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().title, QStringLiteral("Back-up maken"));
    QCOMPARE(m_dialogs->shown.first().text,
             QStringLiteral("Gegevens zijn gewijzigd!\n\nBackup van de gegevens maken? Klik op Ja of Nee"));
    QCOMPARE(m_herstarts, 1);
    QVERIFY(!w->isVisible());
    QVERIFY(!shared().vspoule.isOpen());
    QCOMPARE(globals().taakgesloten, -1);
    QVERIFY(globals().wedvluchtcode.isEmpty());
    QCOMPARE(globals().ECsysteem, 4);
    // Only the settings changed are written; the member filter kept its default.
    QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("leden-selecteren")), QString());
    QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("inkorfstaat-mailen")), QStringLiteral("1"));
    QCOMPARE(leesini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("LL-get-handmatig")), QStringLiteral("True"));
}

// A stake typed in its cell without Enter, then the close box: the question
// says that what is typed is dropped, "Nee" the default; "Nee" keeps it in
// its cell, "Ja" closes with no sheet stored.
void TestGuiVoorinput::closeQuestionNamesTheTypedCell()
{
    Voorinput *w = openen();
    kies(Jansen);
    GridView *p = tabel("flexpoul");
    p->setCurrentIndex(p->indexOf(1, poulestaat::Inleg));
    p->setFocus();
    QTest::keyClick(p, Qt::Key_4);
    QTRY_VERIFY(p->bezigMetBewerken());
    m_dialogs->shown.clear();
    m_dialogs->messageAnswers << MsgResult::No;
    w->close();
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().text,
             QStringLiteral("Wat in de cel is getypt, is nog niet opgeslagen en gaat verloren.\n\n"
                            "Het venster sluiten? Het programma start daarna opnieuw."));
    QCOMPARE(m_dialogs->shown.first().standaard, MsgDefault::No);
    QVERIFY(w->isVisible());
    QTRY_VERIFY(p->bezigMetBewerken());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("4"));
    m_dialogs->messageAnswers << MsgResult::Yes;
    w->close();
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(m_herstarts, 1);
    RecordStore vspoule;
    QVERIFY(openStore(vspoule, racewinkelpad(QStringLiteral("_poulen")), PouleRecord()));
    vspoule.setIndex(QStringLiteral("OrgLid"));
    QVERIFY(vspoule.seek(QStringLiteral("A01") + Jansen) != 0);
}

void TestGuiVoorinput::unstoredSheetOnEveryWayOut_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<bool>("opgeslagen");   // a stored sheet is changed, else a new one typed
    QTest::addColumn<bool>("ja");
    for (const char *weg : {"Klaar / OK", "close box", "member table"})
        for (bool opgeslagen : {false, true})
            for (bool ja : {true, false})
                QTest::addRow("%s, %s, %s", weg, opgeslagen ? "stored sheet changed" : "new sheet",
                              ja ? "yes" : "no")
                    << QString::fromLatin1(weg) << opgeslagen << ja;
}

void TestGuiVoorinput::unstoredSheetOnEveryWayOut()
{
    QFETCH(QString, weg);
    QFETCH(bool, opgeslagen);
    QFETCH(bool, ja);
    Voorinput *w = openen();
    kies(Jansen);
    if (opgeslagen) {
        typ(1, poulestaat::Inleg, QStringLiteral("6"));
        knop("Command7")->click();
        QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
        kies(Jansen);
    }
    typ(1, poulestaat::Inleg, QStringLiteral("7"));
    m_dialogs->shown.clear();
    // The close box asks first whether the window is to close; "Ja" to it.
    const bool sluitvraag = weg == QLatin1String("close box");
    if (sluitvraag)
        m_dialogs->messageAnswers << MsgResult::Yes;
    m_dialogs->messageAnswers << (ja ? MsgResult::Yes : MsgResult::No);
    // Going on past the unsaved sheet, "Klaar / OK" offers the backup when
    // the window stored something: the sheet stored first. A new sheet let
    // go leaves the stores as they were; it is offered only if the sheet
    // was stored meanwhile.
    const bool backup = weg == QLatin1String("Klaar / OK") && !ja && opgeslagen;
    const bool backupMogelijk = weg == QLatin1String("Klaar / OK") && !ja;
    if (backupMogelijk)
        m_dialogs->messageAnswers << MsgResult::No;

    verlaten(weg);
    QTRY_VERIFY(m_dialogs->shown.size() > (sluitvraag ? 1 : 0));
    const ShownDialog &vraag = m_dialogs->shown.at(sluitvraag ? 1 : 0);
    // The confirmed count is stored already: only his statement is missing.
    QCOMPARE(vraag.text, QStringLiteral("De inkorfstaat van lid ") + Jansen
                             + QStringLiteral(" is nog niet afgedrukt.\n\nDeelnemer afsluiten en de inkorfstaat "
                                              "afdrukken? "));
    QCOMPARE(vraag.title, QStringLiteral(" Gegevens opslaan "));
    QCOMPARE(vraag.buttons, MsgButtons::YesNoCancel);

    const bool venster = weg != QLatin1String("member table");
    if (ja && sluitvraag) {
        // Stored as "Volgende deelnemer" stores it, then closed as asked.
        QTRY_VERIFY(!w->isVisible());
        QCOMPARE(m_herstarts, 1);
        QVERIFY(m_dialogs->shown.first().text.startsWith(QStringLiteral("Het venster sluiten?")));
        RecordStore vspoule;
        QVERIFY(openStore(vspoule, racewinkelpad(QStringLiteral("_poulen")), PouleRecord()));
        vspoule.setIndex(QStringLiteral("OrgLid"));
        QCOMPARE(vspoule.seek(QStringLiteral("A01") + Jansen), 0);
        QCOMPARE(vspoule.text(QStringLiteral("Inleg")), QStringLiteral("7"));
    } else if (ja) {
        // Stored as "Volgende deelnemer" stores it; the window stays open.
        QTRY_VERIFY(voorinput().flexpoul.rows() == 1);
        QVERIFY(blad(QStringLiteral("A01"), Jansen));
        QCOMPARE(shared().vspoule.text(QStringLiteral("Inleg")), QStringLiteral("7"));
        QVERIFY(w->isVisible());
        QCOMPARE(m_herstarts, 0);
    } else if (venster) {
        QVERIFY(!w->isVisible());
        QCOMPARE(m_herstarts, 1);
    } else {
        QTRY_VERIFY(voorinput().flexpoul.rows() == 1);
        // A confirmed count is stored at once: "Nee" keeps it, new sheet or not.
        QVERIFY(blad(QStringLiteral("A01"), Jansen));
        QCOMPARE(shared().vspoule.text(QStringLiteral("Inleg")), QStringLiteral("7"));
    }
    const bool backupGevraagd = backupMogelijk && m_dialogs->shown.size() == 2;
    QCOMPARE(m_dialogs->shown.size(), backup || backupGevraagd || sluitvraag ? 2 : 1);
    if (backup || backupGevraagd)
        QCOMPARE(m_dialogs->shown.last().title, QStringLiteral("Back-up maken"));
}

void TestGuiVoorinput::statementCopies_data()
{
    QTest::addColumn<QString>("kopieen");
    QTest::addColumn<int>("correctie");
    QTest::addColumn<int>("afdrukken");
    QTest::addColumn<int>("akopie");
    // The statement is made once; the copies are the printer's.
    QTest::newRow("none asked: the document, no paper") << "0" << 0 << 1 << 0;
    QTest::newRow("not a number: the document, no paper") << "twee" << 0 << 1 << 0;
    QTest::newRow("three: once, three on paper") << "3" << 0 << 1 << 3;
    QTest::newRow("correction mode prints nothing") << "2" << 7 << 0 << 0;
}

void TestGuiVoorinput::statementCopies()
{
    QFETCH(QString, kopieen);
    QFETCH(int, correctie);
    QFETCH(int, afdrukken);
    QFETCH(int, akopie);
    racedata().aantalkopieen = kopieen;
    globals().ladiescorrectie = correctie;
    openen();
    kies(Jansen);
    typ(1, poulestaat::Inleg, QStringLiteral("2"));
    knop("Command7")->click();
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(m_afdrukken.size(), afdrukken);
    for (const Afdruk &a : m_afdrukken)
        QCOMPARE(a.akopie, akopie);

    // An empty sheet stores and prints nothing; the window is reset.
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    m_afdrukken.clear();
    knop("Command7")->click();
    QVERIFY(m_afdrukken.isEmpty());
    QCOMPARE(shared().vspoule.recordCount(), 1);
    QCOMPARE(voorinput().flexpoul.rows(), 1);
}

void TestGuiVoorinput::memberChosenByTyping()
{
    openen();
    Grid &lid = voorinput().lid;
    // Typed digits move the row; Enter on a number that is no member refuses.
    kies(QStringLiteral("12340009"), false);
    QCOMPARE(lid.textMatrix(lid.row(), 1), Jansen);
    m_dialogs->messageAnswers << MsgResult::Ok;
    QTest::keyClick(tabel("lid"), Qt::Key_Return);
    QTRY_VERIFY(!m_dialogs->shown.isEmpty());
    QCOMPARE(m_dialogs->shown.first().text, QStringLiteral("Lid met npolidnr.:12340009 niet in het ledenbestand!"));
    QCOMPARE(m_dialogs->shown.first().icon, MsgIcon::Critical);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    QTRY_COMPARE(voorinput().flexpoul.rows(), 1);

    // A mouse choice (no digits typed) loads the member.
    m_dialogs->shown.clear();
    lid.setCurrent(lid.findRow(Pieters, 1), 2);
    QTest::keyClick(tabel("lid"), Qt::Key_Return);
    QTRY_VERIFY(voorinput().flexpoul.rows() > 1);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestGuiVoorinput::ringsAndPigeonsOfTheParticipant()
{
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234172"), Pieters);
    qortest::duif(Pieters, QStringLiteral("24"), QStringLiteral("1234172"), 1);
    openen();
    Inkorftabellen &t = voorinput();
    kies(Pieters);
    QCOMPARE(t.Flexhok.rows(), 2);
    QCOMPARE(t.Flexhok.textMatrix(1, 2), QStringLiteral("1234172"));
    QCOMPARE(t.flexduif.rows(), 2);
    QCOMPARE(t.flexduif.textMatrix(1, 8), QStringLiteral("1234172"));

    // Enter on a sheet whose stake is full goes on to the pigeons as ever:
    // the last pigeon's first band is current, where the next key shows;
    // no row is added beyond the stake.
    typ(1, poulestaat::Inleg, QStringLiteral("1"));
    QTest::keyClick(tabel("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexduif"));
    QCOMPARE(t.flexduif.rows(), 2);
    GridView *duiven = tabel("flexduif");
    QTRY_COMPARE(duiven->currentIndex(), duiven->indexOf(1, duifinvoer::Band1));
    QTest::keyClick(duiven, Qt::Key_7);
    QTRY_VERIFY(editor("flexduif"));
    QCOMPARE(editor("flexduif")->text(), QStringLiteral("7"));
    QTest::keyClick(editor("flexduif"), Qt::Key_Escape);
    QTRY_VERIFY(!duiven->bezigMetBewerken());
    QCOMPARE(t.flexduif.textMatrix(1, 8), QStringLiteral("1234172"));

    // A participant without pigeons gets his first row at once; its record
    // comes with its ring.
    knop("Command7")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    const int voor = shared().duif.recordCount();
    kies(Jansen);
    typ(1, poulestaat::Inleg, QStringLiteral("1"));
    QTest::keyClick(tabel("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexduif"));
    QCOMPARE(t.flexduif.rows(), 2);
    QCOMPARE(t.flexduif.textMatrix(1, 3), QStringLiteral("1"));
    QCOMPARE(shared().duif.recordCount(), voor);
}

void TestGuiVoorinput::removingASheet()
{
    openen();
    Grid &fp = voorinput().flexpoul;
    kies(Jansen);
    typ(1, poulestaat::Inleg, QStringLiteral("3"));
    typ(2, poulestaat::Inleg, QStringLiteral("3"));
    knop("Command7")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    kies(Jansen);

    // A sheet that went into an exchange file stays.
    fp.setTextMatrix(1, poulestaat::Status, QStringLiteral("1"));
    fp.setCurrent(1, poulestaat::Inleg);
    m_dialogs->messageAnswers << MsgResult::Ok;
    knop("Command5")->click();
    QCOMPARE(m_dialogs->messages().value(0),
             QStringLiteral("Er is al een UDP-bestand gemaakt, records mogen niet meer worden gewijzigd!"));
    QVERIFY(blad(QStringLiteral("A01"), Jansen));

    fp.setTextMatrix(1, poulestaat::Status, QStringLiteral("0"));
    fp.setCurrent(1, poulestaat::Inleg);
    knop("Command5")->click();
    QVERIFY(!blad(QStringLiteral("A01"), Jansen));
    QVERIFY(blad(QStringLiteral("A02"), Jansen));
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    QCOMPARE(m_dialogs->shown.size(), 1);
}

// Outside the correction run the Ladies League button shows the total
// statement of the organisation chosen; "Print mandenlijst" prints the basket
// list. Both only when the results side is there.
void TestGuiVoorinput::totalStatementAndBasketList()
{
    QString organisatie;
    QProgressBar *voortgang = nullptr;
    int manden = 0;
    basketing::koppelingen().totaalstaatvenster = {};
    basketing::koppelingen().mandenlijstprinter = {};
    {
        Voorinput *w = openen();
        QVERIFY(!knop("Command1")->isEnabled());
        QVERIFY(!knop("Command6")->isEnabled());
        Q_UNUSED(w);
    }
    basketing::koppelingen().totaalstaatvenster = [&](QWidget *, const QString &o, QProgressBar *p) {
        organisatie = o;
        voortgang = p;
    };
    basketing::koppelingen().mandenlijstprinter = [&](QWidget *) { ++manden; };
    Voorinput *w = openen();
    knop("Command1")->click();
    knop("Command6")->click();
    basketing::koppelingen().totaalstaatvenster = {};
    basketing::koppelingen().mandenlijstprinter = {};
    QCOMPARE(organisatie, w->findChild<QComboBox *>(QStringLiteral("Combo1"))->currentText());
    QVERIFY(!organisatie.isEmpty());
    QVERIFY(voortgang);
    QCOMPARE(manden, 1);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestGuiVoorinput::ladiesRepairInCorrectionMode()
{
    globals().ladiescorrectie = 7;
    const int ladies = qortest::organisatieRij(QStringLiteral("A12-LADIES LEAGUE"), 12, 0);
    qortest::pool(ladies, 1, QStringLiteral("INLEG"), 1, 100);
    for (const QString &m : {Jansen, Pieters}) {
        qortest::hokring(QStringLiteral("24"), QStringLiteral("7000011"), m, QStringLiteral("ANNA"));
        qortest::hokring(QStringLiteral("24"), QStringLiteral("7000012"), m, QStringLiteral("ANNA"));
        qortest::duif(m, QStringLiteral("24"), QStringLiteral("7000011"), 1);
        qortest::duif(m, QStringLiteral("24"), QStringLiteral("7000012"), 2);
    }
    // JANSEN's sheet of the league is stored; PIETERS plays no league.
    RecordStore &vspoule = shared().vspoule;
    vspoule.addNew();
    vspoule.setField(QStringLiteral("Lid"), Jansen);
    vspoule.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
    vspoule.setField(QStringLiteral("OrgLid"), QStringLiteral("A12") + Jansen);
    vspoule.setField(QStringLiteral("orglok"), QStringLiteral("A121234"));
    vspoule.setField(QStringLiteral("niv"), QStringLiteral("12"));
    // The race stores open with the window: before that the sheet has no
    // store to go to, and the window finds none.
    QVERIFY(vspoule.isOpen() ? vspoule.update() : !vspoule.update());
    Voorinput *w = openen();
    QPushButton *repair = knop("Command1");
    QVERIFY(repair->isEnabled());

    // Another organisation chosen: refused.
    m_dialogs->messageAnswers << MsgResult::Ok;
    repair->click();
    QCOMPARE(m_dialogs->shown.value(0).text, QStringLiteral("A01 IS GEEN LADIES LEAQUE!!! "));
    QCOMPARE(m_dialogs->shown.value(0).title, QStringLiteral("Ladies Leaque getekende reparen!!"));

    w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("A12-LADIES L"));
    m_dialogs->messageAnswers << MsgResult::Ok;
    repair->click();
    // The repair ends saying what it did.
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown.last().text,
             QStringLiteral("Ladies Leaque gerepareerd: 1 deelnemer(s), 2 getekende duif/duiven."));
    RecordStore &duif = shared().duif;
    duif.setIndex(QStringLiteral("Lid"));
    QCOMPARE(duif.seek(Jansen), 0);
    QStringList nummers;
    for (; !duif.eof() && duif.text(QStringLiteral("Lid")) == Jansen; duif.moveNext())
        nummers << duif.field(QStringLiteral("Get(LL)")).toString() + duif.text(QStringLiteral("Ladies-L naam"));
    nummers.sort();
    QCOMPARE(nummers, (QStringList{QStringLiteral("1ANNA"), QStringLiteral("2ANNA")}));
    QCOMPARE(duif.seek(Pieters), 0);
    QVERIFY(duif.text(QStringLiteral("Ladies-L naam")).isEmpty());
    // The last participant stays in the tables, his league Inleg refreshed.
    QCOMPARE(voorinput().flexpoul.textMatrix(ladies, poulestaat::Inleg), QStringLiteral("2"));
}

void TestGuiVoorinput::pigeonsTypedInTheWindow()
{
    qortest::hokring(QStringLiteral("24"), QStringLiteral("1234172"), Jansen);
    qortest::hokring(QStringLiteral("23"), QStringLiteral("5550555"), Jansen);
    openen();
    Inkorftabellen &t = voorinput();
    Grid &fd = t.flexduif;
    kies(Jansen);
    typ(1, poulestaat::Inleg, QStringLiteral("3"));
    QTest::keyClick(tabel("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexduif"));
    QCOMPARE(fd.rows(), 2);
    QTRY_VERIFY(fd.editable());
    QVERIFY(knop("Command3")->isEnabled() && knop("Command2")->isEnabled());

    // Typed in the table: stored at the end of each edit, under its key.
    GridView *v = tabel("flexduif");
    QVERIFY(v->model()->setData(v->indexOf(1, 7), QStringLiteral("24")));
    QVERIFY(v->model()->setData(v->indexOf(1, 8), QStringLiteral("7777777")));
    RecordStore &duif = shared().duif;
    duif.setIndex(0);
    QCOMPARE(duif.seek(fd.textMatrix(1, 0)), 0);
    QCOMPARE(duif.text(QStringLiteral("Ringkey")), QStringLiteral("24-7777777"));
    QCOMPARE(duif.text(QStringLiteral("Lid")), Jansen);
    QCOMPARE(duif.text(QStringLiteral("Ver")), QStringLiteral("1234"));

    // Reaching the basket column completes the row: the next one is there.
    fd.setCurrent(1, 27);
    QCOMPARE(fd.rows(), 3);
    QCOMPARE(fd.row(), 2);

    // The ring table: a chosen ring lands in the current pigeon row.
    t.Flexhok.setCurrent(t.Flexhok.findRow(QStringLiteral("5550555"), 2), 0);
    tabel("flexhok")->setFocus();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexhok"));
    QTest::keyClick(tabel("flexhok"), Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexduif"));
    QCOMPARE(fd.textMatrix(2, 8), QStringLiteral("5550555"));
    QCOMPARE(duif.seek(fd.textMatrix(2, 0)), 0);
    QCOMPARE(duif.text(QStringLiteral("Ringkey")), QStringLiteral("23-5550555"));

    // Removing the second pigeon deletes its record; adding makes a new row,
    // whose record comes when it is typed.
    const int records = duif.recordCount();
    fd.setCurrent(2, 4);
    knop("Command2")->click();
    QCOMPARE(duif.recordCount(), records - 1);
    QCOMPARE(fd.rows(), 2);
    knop("Command3")->click();
    QCOMPARE(duif.recordCount(), records - 1);
    QCOMPARE(fd.rows(), 3);
    QVERIFY(m_dialogs->shown.isEmpty());
}

// Tab and Enter walk a pigeon's row and go on to the row added for the next
// pigeon; nothing typed lands in another pigeon.
void TestGuiVoorinput::pigeonsTypedByKeyboard()
{
    openen();
    Grid &fd = voorinput().flexduif;
    kies(Jansen);
    typ(1, poulestaat::Inleg, QStringLiteral("3"));
    QTest::keyClick(tabel("flexpoul"), Qt::Key_Return);
    GridView *v = tabel("flexduif");
    QTRY_COMPARE(m_venster->actieveTabel(), v);
    QTRY_VERIFY(fd.editable());
    auto editor = [v] {
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return e && v->isAncestorOf(e) ? e : nullptr;
    };
    auto cellen = [&](int rij, const QStringList &teksten, Qt::Key toets) {
        QCOMPARE(fd.row(), rij);
        QCOMPARE(fd.col(), 4);
        QTest::keyClick(v, Qt::Key_F2);   // opens the band for typing
        for (const QString &tekst : teksten) {
            QTRY_VERIFY(editor());
            QPointer<QLineEdit> e = editor();
            e->selectAll();
            QTest::keyClicks(e, tekst);
            QTest::keyClick(e, toets);
            QTRY_VERIFY(!e);   // the cell is done
        }
    };
    cellen(1, {QStringLiteral("101"), QStringLiteral("24"), QStringLiteral("1234567")}, Qt::Key_Tab);
    // Past the ring the row is complete: the next Tab adds the next pigeon.
    QVERIFY(!editor());
    QTest::keyClick(v, Qt::Key_Tab);
    QCOMPARE(fd.rows(), 3);
    QCOMPARE(v->currentIndex(), v->indexOf(2, 4));
    cellen(2, {QStringLiteral("202"), QStringLiteral("24"), QStringLiteral("2222222")}, Qt::Key_Return);
    QVERIFY(!editor());
    QTest::keyClick(v, Qt::Key_Return);
    QCOMPARE(fd.rows(), 4);
    QCOMPARE(v->currentIndex(), v->indexOf(3, 4));

    const QStringList ringen{QStringLiteral("1234567"), QStringLiteral("2222222")};
    const QStringList banden{QStringLiteral("101"), QStringLiteral("202")};
    RecordStore &duif = shared().duif;
    duif.setIndex(0);
    for (int r = 1; r <= 2; ++r) {
        QCOMPARE(fd.textMatrix(r, 8), ringen.at(r - 1));
        QCOMPARE(duif.seek(fd.textMatrix(r, 0)), 0);
        QCOMPARE(duif.text(QStringLiteral("Alu-ring")), ringen.at(r - 1));
        QCOMPARE(duif.text(QStringLiteral("1e-band")), banden.at(r - 1));
    }
    // The third pigeon is not typed yet: no record for it.
    QCOMPARE(duif.recordCount(), 2);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestGuiVoorinput::escapeAsksBeforeTheWindowCloses()
{
    Voorinput *w = openen();
    m_dialogs->messageAnswers << MsgResult::No;
    QTest::keyClick(tabel("lid"), Qt::Key_Escape);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().buttons, MsgButtons::YesNo);
    QCOMPARE(m_dialogs->shown.first().standaard, MsgDefault::No);
    QVERIFY(w->isVisible());
    QCOMPARE(m_herstarts, 0);
    m_dialogs->messageAnswers << MsgResult::Yes;
    QTest::keyClick(tabel("lid"), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    QCOMPARE(m_herstarts, 1);
}

// A click on a count cell of the pool sheet makes that cell current, also
// when the click brings the focus into the sheet, so that what is typed next
// lands there. A fee mark takes 1 or 0 only: a count typed there is refused.
void TestGuiVoorinput::poolSheetClickedAndTyped()
{
    openen();
    Grid &fp = voorinput().flexpoul;
    kies(Jansen);
    GridView *v = tabel("flexpoul");
    auto klik = [v](int rij, int kolom) {
        const QModelIndex i = v->indexOf(rij, kolom);
        v->scrollTo(i);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    };
    auto celEditor = [v] {
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return e && v->isAncestorOf(e) ? e : nullptr;
    };
    // The focus elsewhere: on a button, not pressed.
    knop("Command7")->setFocus();
    QTRY_COMPARE(m_venster->actieveTabel(), static_cast<GridView *>(nullptr));
    const QString niveau = fp.textMatrix(1, poulestaat::Niveau);

    klik(1, poulestaat::Inleg);
    QTRY_COMPARE(m_venster->actieveTabel(), v);
    QTest::qWait(0);   // the sheet's focus step has run
    QCOMPARE(fp.row(), 1);
    QCOMPARE(fp.col(), int(poulestaat::Inleg));
    QTest::keyClicks(v, QStringLiteral("6"));
    QTRY_VERIFY(celEditor());
    QTest::keyClick(celEditor(), Qt::Key_Return);
    QTRY_COMPARE(fp.textMatrix(1, poulestaat::Inleg), QStringLiteral("6"));
    QCOMPARE(fp.textMatrix(1, poulestaat::Niveau), niveau);

    // The result-list fee: 4 is refused (the mark as it was), 1 is taken.
    QVERIFY(!v->isColumnHidden(poulestaat::Uitslag));
    const QString merk = fp.textMatrix(1, poulestaat::Uitslag);
    klik(1, poulestaat::Uitslag);
    QTRY_COMPARE(fp.col(), int(poulestaat::Uitslag));
    m_dialogs->messageAnswers << MsgResult::Ok;
    QTest::keyClicks(v, QStringLiteral("4"));
    QTRY_VERIFY(celEditor());
    QTest::keyClick(celEditor(), Qt::Key_Return);
    QTRY_COMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().text,
             QStringLiteral("In deze kolom alleen 1 (wel betalen) of 0 (niet betalen) invullen."));
    QCOMPARE(fp.textMatrix(1, poulestaat::Uitslag), merk);
    // The cell is open again for the right mark.
    QTRY_VERIFY(celEditor());
    celEditor()->selectAll();
    QTest::keyClicks(celEditor(), QStringLiteral("1"));
    QTest::keyClick(celEditor(), Qt::Key_Return);
    QTRY_COMPARE(fp.textMatrix(1, poulestaat::Uitslag), QStringLiteral("1"));
    // 6 * (10 freight + 50) + 25 result list once.
    QCOMPARE(fp.textMatrix(1, poulestaat::TeBetalen), QStringLiteral("3.85 €"));
    QCOMPARE(m_dialogs->shown.size(), 1);
}

// "Kostenoverzicht" is reached by keyboard: the overview's PDF document is
// written once, in "Inkorven", with no dialog; its path is on the clipboard
// and in no window's title.
void TestGuiVoorinput::costOverviewByKeyboard()
{
    openen();
    kies(Jansen);
    typ(1, poulestaat::Inleg, QStringLiteral("6"));
    knop("Command7")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    const QString titel = QGuiApplication::applicationDisplayName();
    const auto titelTerug = qScopeGuard([titel] { QGuiApplication::setApplicationDisplayName(titel); });
    QPushButton *kosten = knop("Command4");
    QCOMPARE(kosten->text(), QStringLiteral("Kostenoverzicht"));
    QVERIFY(kosten->isEnabled());
    kosten->setFocus();
    QTRY_VERIFY(kosten->hasFocus());
    QTest::keyClick(kosten, Qt::Key_Return);
    const QString pdf = m_folder->file(QStringLiteral("Inkorven/DA24-KOSTENOVERZICHT.pdf"));
    QTRY_VERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QDir::toNativeSeparators(pdf));
    QCOMPARE(QGuiApplication::applicationDisplayName(), titel);
    QVERIFY(!m_venster->windowTitle().contains(QStringLiteral("KOSTENOVERZICHT")));
    QVERIFY(m_dialogs->messages().isEmpty());
    QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("output/DA24-KOSTENOVERZICHT.pdf"))));
    QVERIFY(m_venster->isVisible());
}

void TestGuiVoorinput::basketingCommandsAreEnabled()
{
    verbindmenus();
    QVERIFY(taakvenster::geregistreerd(1));
    QVERIFY(heeftmenucommando(QStringLiteral("mnuWedvluchtinzetten")));
    QVERIFY(heeftmenucommando(QStringLiteral("ladies_korrectie")));
}

void TestGuiVoorinput::noLetsTheSheetAndItsPigeonsGo_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<bool>("opgeslagen");   // the member's sheet was stored before
    for (const char *weg : {"Klaar / OK", "close box", "member table"})
        for (bool opgeslagen : {false, true})
            QTest::addRow("%s, %s", weg, opgeslagen ? "stored sheet changed" : "new sheet")
                << QString::fromLatin1(weg) << opgeslagen;
}

// "Nee" on leaving a participant without his statement keeps what he
// confirmed: his stored sheet and the pigeon stored with it stay, on every
// way out.
void TestGuiVoorinput::noLetsTheSheetAndItsPigeonsGo()
{
    QFETCH(QString, weg);
    QFETCH(bool, opgeslagen);
    Voorinput *w = openen();
    kies(Jansen);
    tik("flexpoul", 1, poulestaat::Inleg, QStringLiteral("1"));
    QTest::keyClick(tabel("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexduif"));
    QTRY_VERIFY(voorinput().flexduif.editable());
    duifTikken(1, {QStringLiteral("101"), QStringLiteral("24"), QStringLiteral("1234567")});
    QCOMPARE(duifrecords(), 1);
    if (opgeslagen) {
        knop("Command7")->click();
        QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
        kies(Jansen);
        tik("flexpoul", 1, poulestaat::Inleg, QStringLiteral("2"));
    }

    m_dialogs->shown.clear();
    // The close box asks first whether the window is to close; "Ja" to it.
    const bool sluitvraag = weg == QLatin1String("close box");
    if (sluitvraag)
        m_dialogs->messageAnswers << MsgResult::Yes;
    m_dialogs->messageAnswers << MsgResult::No;
    // "Klaar / OK" then offers the backup, as arrivals does.
    const bool klaar = weg == QLatin1String("Klaar / OK");
    if (klaar)
        m_dialogs->messageAnswers << MsgResult::No;
    verlaten(weg);
    QTRY_VERIFY(m_dialogs->shown.size() > (sluitvraag ? 1 : 0));
    QCOMPARE(m_dialogs->shown.at(sluitvraag ? 1 : 0).title, QStringLiteral(" Gegevens opslaan "));
    QTest::qWait(50);
    QCOMPARE(duifrecords(), 1);
    if (weg == QLatin1String("member table")) {
        QVERIFY(w->isVisible());
        // His stored pigeon stays in the store (above) and leaves the screen
        // with him: no row of his is left under the next member.
        QCOMPARE(voorinput().flexduif.rows(), 1);
    } else {
        QVERIFY(!w->isVisible());
    }
    QCOMPARE(m_dialogs->shown.size(), klaar || sluitvraag ? 2 : 1);
}

// A stored sheet whose count is typed back to 0 no longer takes part: its
// record goes (nothing is charged for it), and the question about unstored
// data does not come back after Yes. At a calculation station.
void TestGuiVoorinput::sheetCountSetBackToZero()
{
    Globals &g = globals();
    g.stationmodus = 99;
    g.Rekenaar = 99;
    g.inkorfcentrum = 0;
    openen();
    kies(Jansen);
    tik("flexpoul", 1, poulestaat::Inleg, QStringLiteral("6"));
    tik("flexpoul", 2, poulestaat::Inleg, QStringLiteral("4"));
    knop("Command7")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    QVERIFY(blad(QStringLiteral("A02"), Jansen));

    kies(Jansen);
    QCOMPARE(voorinput().flexpoul.textMatrix(2, poulestaat::Inleg), QStringLiteral("4"));
    tik("flexpoul", 2, poulestaat::Inleg, QStringLiteral("0"));
    m_dialogs->shown.clear();
    m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Yes << MsgResult::Yes;
    knop("Command8")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().title, QStringLiteral(" Gegevens opslaan "));
    QVERIFY(!blad(QStringLiteral("A02"), Jansen));
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(shared().vspoule.text(QStringLiteral("Inleg")), QStringLiteral("6"));
    QCOMPARE(shared().vspoule.recordCount(), 1);

    // Chosen again, the sheet shows what is stored and nothing is left to ask.
    kies(Jansen);
    QVERIFY(voorinput().flexpoul.textMatrix(2, poulestaat::Inleg).isEmpty());
    QVERIFY(!poulestaatOnopgeslagen(voorinput().flexpoul, shared().vspoule));
}

// The repair loads one Ladies League participant after the other: the next
// one never keeps the previous one's sheet of an organisation he does not
// play, and storing him makes no sheet of it.
void TestGuiVoorinput::ladiesRepairStartsEveryParticipantEmpty()
{
    globals().ladiescorrectie = 7;
    const int ladies = qortest::organisatieRij(QStringLiteral("A12-LADIES LEAGUE"), 12, 0);
    qortest::pool(ladies, 1, QStringLiteral("INLEG"), 1, 100);
    RecordStore &vspoule = shared().vspoule;
    const auto blad = [&vspoule](const QString &org, const QString &niv, const QString &lid, int inleg) {
        vspoule.addNew();
        vspoule.setField(QStringLiteral("Lid"), lid);
        vspoule.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
        vspoule.setField(QStringLiteral("Org"), org);
        vspoule.setField(QStringLiteral("OrgLid"), org + lid);
        vspoule.setField(QStringLiteral("orglok"), org + QStringLiteral("1234"));
        vspoule.setField(QStringLiteral("niv"), niv);
        vspoule.setField(QStringLiteral("Inleg"), inleg);
        QVERIFY(vspoule.update());
    };
    // JANSEN plays the NPO and the league, PIETERS the league only.
    blad(QStringLiteral("A01"), QStringLiteral("1"), Jansen, 5);
    blad(QStringLiteral("A12"), QStringLiteral("12"), Jansen, 0);
    blad(QStringLiteral("A12"), QStringLiteral("12"), Pieters, 0);
    Voorinput *w = openen();
    w->findChild<QComboBox *>(QStringLiteral("Combo1"))->setEditText(QStringLiteral("A12-LADIES L"));
    m_dialogs->messageAnswers << MsgResult::Ok;
    knop("Command1")->click();
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("Ladies Leaque gerepareerd: 2 deelnemer(s), 0 getekende duif/duiven.")});

    // PIETERS is in hand; the NPO row is not his.
    const Grid &fp = voorinput().flexpoul;
    QCOMPARE(voorinput().lid.textMatrix(voorinput().lid.row(), 1), Pieters);
    QVERIFY(fp.textMatrix(1, poulestaat::Inleg).isEmpty());
    QVERIFY(fp.textMatrix(1, poulestaat::Lid).isEmpty());
    knop("Command7")->click();
    QVERIFY(!this->blad(QStringLiteral("A01"), Pieters));
    QVERIFY(this->blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(vspoule.text(QStringLiteral("Inleg")), QStringLiteral("5"));
    QCOMPARE(vspoule.recordCount(), 3);
}

// Every pigeon typed gets the one pigeon key, the loft-ring form: a ring ten
// years apart from a stored one (stored still under the older key of the
// year's last digit) is another pigeon and is basketed beside it, with no
// message, and the stored pigeon stays as it was.
void TestGuiVoorinput::ringsTenYearsApartBothBasketed()
{
    qortest::duif(Pieters, QStringLiteral("16"), QStringLiteral("1234501"), 1);
    RecordStore &duif = shared().duif;
    duif.setField(QStringLiteral("Ringkey"), QStringLiteral("6-1234501"));
    QVERIFY(duif.update());
    openen();
    kies(Jansen);
    tik("flexpoul", 1, poulestaat::Inleg, QStringLiteral("1"));
    QTest::keyClick(tabel("flexpoul"), Qt::Key_Return);
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("flexduif"));
    QTRY_VERIFY(voorinput().flexduif.editable());
    duifTikken(1, {QStringLiteral("101"), QStringLiteral("26"), QStringLiteral("1234501")});
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('|'))));
    QCOMPARE(duifrecords(), 2);
    QCOMPARE(voorinput().flexduif.textMatrix(1, duifinvoer::Ringkey), QStringLiteral("26-1234501"));

    QVERIFY(zoekDuif(duif, 26, 1234501));
    QCOMPARE(duif.text(QStringLiteral("Lid")), Jansen);
    QCOMPARE(duif.text(QStringLiteral("Ringkey")), QStringLiteral("26-1234501"));
    QVERIFY(zoekDuif(duif, 16, 1234501));
    QCOMPARE(duif.text(QStringLiteral("Lid")), Pieters);
    QCOMPARE(duif.text(QStringLiteral("Ringkey")), QStringLiteral("6-1234501"));
}

// A sheet the race-file reader stored, looked at and left: the member
// clicked, Enter, "Volgende deelnemer" without typing. The window shows the
// amount the reader stored (one amount due: stakes, fees and freight) and
// the sheet is not written, not even the club the file named.
void TestGuiVoorinput::sheetLookedAtIsNotWritten()
{
    RecordStore &vspoule = shared().vspoule;
    vspoule.addNew();
    const QList<std::pair<const char *, QString>> velden = {
        {"Pkey", "A011234" + Jansen}, {"reserve", "A011234" + Jansen}, {"OrgLid", "A01" + Jansen}, {"Org", "A01"},
        {"Lid", Jansen}, {"Lokaal", "1234"}, {"orglok", "A011234"}, {"orgver", "A019999"}, {"niv", "1"},
        {"Inleg", "2"}, {"Uitslag", "1"}, {"Extra-lid", "0"}, {"Extra-duif", "0"}, {"Brief", "0"}, {"Klok", "0"},
        // 2 x (0.10 freight + 0.50 stake) and the 0.25 result list.
        {"Bedrag", "1.45"}, {"Betaald", "145"}, {"Uitbetaald", "0"}, {"Afd", "A01"}};
    for (const auto &[veld, waarde] : velden)
        vspoule.setField(QString::fromLatin1(veld), waarde);
    QVERIFY(vspoule.update());
    const auto inhoud = [this, &vspoule] {
        QStringList l;
        if (vspoule.isOpen() && blad(QStringLiteral("A01"), Jansen))
            for (int i = 0; i <= vspoule.fieldCount(); ++i)
                l << vspoule.field(i).toString();
        return l;
    };
    const QStringList voor = inhoud();

    qint64 reedsBijAfdruk = -1;
    basketing::koppelingen().inkorfstaatprinter = [this, &reedsBijAfdruk](int akopie, const QString &waar) {
        m_afdrukken << Afdruk{akopie, waar};
        reedsBijAfdruk = voorinput().reedsBetaald;
        return true;
    };

    openen();
    kies(Jansen);
    QCOMPARE(voorinput().flexpoul.textMatrix(1, poulestaat::TeBetalen), QStringLiteral("1.45 €"));
    knop("Command7")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    QCOMPARE(inhoud(), voor);
    QCOMPARE(vspoule.recordCount(), 1);
    // Nor is his statement: the one he signed stays as it was printed.
    QCOMPARE(m_afdrukken.size(), 0);

    // Changed after he paid 1.45: the sheet and its statement are written,
    // the statement naming what was paid before and asking the rest. What
    // he paid stays 1.45: the settlement shows the rest as his difference.
    kies(Jansen);
    typ(1, poulestaat::Inleg, QStringLiteral("3"));
    knop("Command7")->click();
    QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    QCOMPARE(m_afdrukken.size(), 1);
    QCOMPARE(reedsBijAfdruk, qint64(145));
    QVERIFY(blad(QStringLiteral("A01"), Jansen));
    QCOMPARE(vspoule.field(QStringLiteral("Betaald")).toString().trimmed(), QStringLiteral("145"));
    QCOMPARE(vspoule.text(QStringLiteral("Bedrag")).trimmed(), QStringLiteral("2.05"));
    QCOMPARE(voorinput().reedsBetaald, qint64(0));
}

// The line "Geschreven: ...DV01-<member>.PDF" at the window's foot belongs
// to the participant whose statement it names: it goes when the next
// "Volgende deelnemer" writes nothing and when another participant is
// loaded.
void TestGuiVoorinput::footNoteOfTheParticipantOnly()
{
    // The statement says its line as the page printer does.
    basketing::koppelingen().inkorfstaatprinter = [this](int akopie, const QString &waar) {
        m_afdrukken << Afdruk{akopie, waar};
        dialogs().uitkomst(nullptr, QStringLiteral("Geschreven: ") + waar);
        return true;
    };
    openen();
    const auto volgende = [this] {
        QTest::mouseClick(knop("Command7"), Qt::LeftButton);
        QTRY_COMPARE(m_venster->actieveTabel(), tabel("lid"));
    };
    kies(Jansen);
    typ(1, poulestaat::Inleg, QStringLiteral("2"));
    volgende();
    QCOMPARE(m_afdrukken.size(), 1);
    QVERIFY2(m_dialogs->uitkomstOpScherm.contains(Jansen), qPrintable(m_dialogs->uitkomstOpScherm));
    // Nothing in hand: nothing written, and nothing said of Jansen again.
    volgende();
    QCOMPARE(m_afdrukken.size(), 1);
    QCOMPARE(m_dialogs->uitkomstOpScherm, QString());

    kies(Pieters);
    typ(1, poulestaat::Inleg, QStringLiteral("1"));
    volgende();
    QVERIFY2(m_dialogs->uitkomstOpScherm.contains(Pieters), qPrintable(m_dialogs->uitkomstOpScherm));
    // Jansen loaded: Pieters's line is not his.
    kies(Jansen);
    QCOMPARE(m_dialogs->uitkomstOpScherm, QString());
    // Only looked at: nothing written, nothing said.
    volgende();
    QCOMPARE(m_afdrukken.size(), 2);
    QCOMPARE(m_dialogs->uitkomstOpScherm, QString());
}

QTEST_MAIN(TestGuiVoorinput)
// Opened at a basketing centre and left at once with "Klaar / OK": the
// loft-ring register already holds every basketed pigeon as basketed, so
// nothing is stored, no file of the program folder is written and no backup
// is offered with "Gegevens zijn gewijzigd!". A pigeon the register does not
// hold yet is a change: the register alone is written, and the backup offered.
void TestGuiVoorinput::untouchedWindowWritesNothing_data()
{
    QTest::addColumn<bool>("nieuweRing");   // a basketed pigeon not yet in the register
    QTest::newRow("register up to date") << false;
    QTest::newRow("a ring to add") << true;
}

void TestGuiVoorinput::untouchedWindowWritesNothing()
{
    QFETCH(bool, nieuweRing);
    qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234501"), 1);
    qortest::duif(Pieters, QStringLiteral("24"), QStringLiteral("1234601"), 1);
    QString fout;
    QCOMPARE(hokringenBijwerken(shared().duif, shared().hok, globals().wedvluchtcode, 24, &fout), 2);
    if (nieuweRing)
        qortest::duif(Pieters, QStringLiteral("24"), QStringLiteral("1234602"), 2);
    QVERIFY2(sqlite::Database::commitAll(&fout), qPrintable(fout));
    QDirIterator winkels(m_folder->path(), {QStringLiteral("*.ISD")}, QDir::Files, QDirIterator::Subdirectories);
    while (winkels.hasNext())
        sqlite::Database::settle(winkels.next());
    // The settings as the window leaves them, so that only a store would show.
    QVERIFY(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("leden-selecteren"), QStringLiteral("0")));
    const QMap<QString, QString> voor = qortest::mapStand(m_folder->path());
    Voorinput *w = openen();
    if (nieuweRing)
        m_dialogs->messageAnswers << MsgResult::No;
    knop("Command8")->setFocus();
    QTest::keyClick(knop("Command8"), Qt::Key_Space);
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(m_herstarts, 1);
    QCOMPARE(m_dialogs->messages(),
             nieuweRing ? QStringList{QStringLiteral("Gegevens zijn gewijzigd!\n\nBackup van de gegevens maken? Klik op Ja of Nee")}
                        : QStringList());
    const QStringList geschreven = qortest::standVerschil(voor, qortest::mapStand(m_folder->path()));
    QCOMPARE(geschreven, nieuweRing ? QStringList{QStringLiteral("written hokringen.ISD")} : QStringList());
}

#include "tst_gui_voorinput.moc"
