// The race-programme editor: what it loads, the exchange file it writes and
// reads (refused station numbers, tampered lines), the refused insert on a
// full programme, the distance booklet and the save on closing; a race with
// files keeps its name through "Klaar / OK" and "Lees UDP"; race numbers as
// typed and duplicates found when the window opens; a confirmed row stored
// at once, kept through a stop, and a failed store named.

#include "berichtensupport.h"
#include "coresupport.h"
#include "meldingsupport.h"
#include "race_setup/koppelingen.h"
#include "support_racestores.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "exchange/udpline.h"
#include "exchange/wvlubestand.h"
#include "platform/faults.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/afstandenboekje.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/tipesprogramma.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>

using namespace qor;
using namespace qor::programma;

class TestGuiTipesProgramma : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadsBothTablesAndAddsASite();
    void exportKeepsTheProgrammesName_data();
    void exportKeepsTheProgrammesName();
    void maakUdpNeedsFourDigits_data();
    void maakUdpNeedsFourDigits();
    void maakUdpWritesTheFile();
    void maakUdpRefusesACodeThatWouldNotReadBack();
    void maakUdpAsksBeforeItReplaces();
    void leesUdpReportsTamperedLines();
    void leesUdpRefusesOtherFiles();
    void insertOnAFullProgrammeIsRefused();
    void bookletOfAnUnknownMember();
    void anUnreadableProgrammeIsNeverSavedOver();
    void aRaceWithFilesKeepsItsName();
    void leesUdpNamesTheRacesItChanges();
    void raceNumberTypedIsPaddedAndChecked();
    void duplicateNumbersNamedWhenTheWindowOpens();
    void aConfirmedRowIsStoredAtOnce();
    void aStopLeavesTheProgrammeAsKlaarWritesIt();
    void aStoreLeavesTheTableOnScreenAsItIs();
    void aFailedStoreIsNamedAndKeptForTheNextChange();
    void enterScrollsNoFurtherThanTheNextCellNeeds();
    void aClickedCheckBoxIsTheCurrentCell();
    void aChoiceCellKeepsOnlyAChoiceOfItsList();

private:
    void klik(TipesProgramma &w, const char *naam);
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
};

void TestGuiTipesProgramma::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
    race_setup::koppelingen().wvlu = 
        {[](const Grid &g, const QString &s, QStringList *f) { return wvlu::regels(g, s, f); },
         [](Grid &g, const QByteArray &b) { return wvlu::lees(g, b).samenvatting(); }};

    Grid flexlos;
    losplaats::opmaken(flexlos);
    flexlos.setRows(3);
    flexlos.setTextMatrix(1, losplaats::Naam, QStringLiteral("CHIMAY"));
    flexlos.setTextMatrix(1, losplaats::GpsNoord, QStringLiteral("+500300.00"));
    flexlos.setTextMatrix(1, losplaats::GpsOost, QStringLiteral("+042000.00"));
    flexlos.setTextMatrix(1, losplaats::NpoCode, QStringLiteral("4321"));
    flexlos.setTextMatrix(2, losplaats::Naam, QStringLiteral("LAON"));
    QVERIFY(flexlos.saveGrid(losplaats::bestand(), GridSave::DataOnly));

    Grid prog;
    editoropmaken(prog);
    prog.setTextMatrix(1, Datum, QStringLiteral("05/07/2025"));
    prog.setTextMatrix(1, Vluchtcode, QStringLiteral("A24"));
    prog.setTextMatrix(1, NaamLosplaats, QStringLiteral("A24-LAON"));
    prog.setTextMatrix(1, GpsNoord, QStringLiteral("+493400.50"));
    prog.setTextMatrix(1, GpsOost, QStringLiteral("+033700.00"));
    prog.setTextMatrix(1, LosplCode, QStringLiteral("1230"));
    QVERIFY(editorbewaren(prog));
}

void TestGuiTipesProgramma::cleanup()
{
    setDialogService(nullptr);
    race_setup::koppelingen().wvlu = {};
    resetShared();
    m_folder.reset();
}

void TestGuiTipesProgramma::klik(TipesProgramma &w, const char *naam)
{
    auto *b = w.findChild<QPushButton *>(QString::fromLatin1(naam));
    QVERIFY2(b, naam);
    b->click();
}

void TestGuiTipesProgramma::loadsBothTablesAndAddsASite()
{
    TipesProgramma w;
    QCOMPARE(w.programma().rows(), 151);
    QCOMPARE(w.programma().textMatrix(1, NaamLosplaats), QStringLiteral("A24-LAON"));
    QCOMPARE(w.losplaatsen().textMatrix(1, losplaats::Naam), QStringLiteral("CHIMAY"));
    QVERIFY(w.losplaatsen().colHidden(losplaats::Vracht));
    QVERIFY(!w.losplaatsen().colHidden(losplaats::NpoCode));
    // The send controls wait for the clock links.
    QVERIFY(!w.findChild<QPushButton *>(QStringLiteral("Command6"))->isEnabled());

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.losplaatsen().setCurrent(1, 1);
    w.programma().setCurrent(2, 0);
    klik(w, "Command4");
    QCOMPARE(w.programma().textMatrix(2, NaamLosplaats).trimmed(), QStringLiteral("CHIMAY"));
    QCOMPARE(w.programma().row(), 3);
    // The race just added stays in sight, and the rows above it.
    auto *view = w.findChild<GridView *>(QStringLiteral("flexprog"));
    QVERIFY(view);
    QVERIFY(view->viewport()->rect().contains(view->visualRect(view->indexOf(1, 0))));
    QVERIFY(view->viewport()->rect().contains(view->visualRect(view->indexOf(2, 0))));
    QCOMPARE(globals().herstartnodig, -1);

    // "Klaar / OK" completes names with their code and the programme is saved.
    w.programma().setTextMatrix(2, Vluchtcode, QStringLiteral("B01"));
    klik(w, "Command3");
    Grid terug;
    QVERIFY(terug.loadGrid(programma::bestand(), GridSave::WithLayout));
    QCOMPARE(terug.rows(), 151);
    QCOMPARE(terug.textMatrix(2, NaamLosplaats).trimmed(), QStringLiteral("B01-CHIMAY"));
    QCOMPARE(terug.textMatrix(2, LosplCode), QStringLiteral("4321"));
    QVERIFY(m_dialogs->shown.isEmpty());
}

// The programme is exported only under its own name, which the import
// looks for: another name writes nothing and the message says which name
// it must have.
void TestGuiTipesProgramma::exportKeepsTheProgrammesName_data()
{
    QTest::addColumn<QString>("naam");
    QTest::addColumn<bool>("geschreven");
    QTest::newRow("its own name") << QStringLiteral("wedvluchtenprogramma.grd") << true;
    QTest::newRow("another name") << QStringLiteral("programma2027.grd") << false;
}

void TestGuiTipesProgramma::exportKeepsTheProgrammesName()
{
    QFETCH(QString, naam);
    QFETCH(bool, geschreven);
    TipesProgramma w;
    QDir().mkpath(m_folder->file(QStringLiteral("kopie")));
    const QString doel = m_folder->file(QStringLiteral("kopie/") + naam);
    m_dialogs->fileAnswers << doel;
    m_dialogs->messageAnswers << MsgResult::Ok;
    klik(w, "Command1");
    QCOMPARE(m_dialogs->messages().size(), 1);
    if (geschreven) {
        QCOMPARE(m_dialogs->messages().first(), QStringLiteral("Wedvluchtenprogramma is geexporteerd!"));
        QCOMPARE(qortest::readAll(doel), qortest::readAll(programma::bestand()));
    } else {
        QCOMPARE(m_dialogs->messages().first(),
                 QStringLiteral("Het wedvluchtenprogramma is niet geexporteerd: het bestand moet "
                                "wedvluchtenprogramma.grd heten, niet programma2027.grd.\n\nKies een andere map en "
                                "laat de naam wedvluchtenprogramma.grd staan."));
        QVERIFY(!QFileInfo::exists(doel));
    }
    w.done(QDialog::Rejected);
}

void TestGuiTipesProgramma::maakUdpNeedsFourDigits_data()
{
    QTest::addColumn<QString>("antwoord");
    QTest::addColumn<bool>("melding");
    QTest::newRow("too short") << "123" << false;
    QTest::newRow("cancelled") << "\x01" << false;
    QTest::newRow("not digits") << "12/4" << true;
    QTest::newRow("too long") << "12345" << true;
}

void TestGuiTipesProgramma::maakUdpNeedsFourDigits()
{
    QFETCH(QString, antwoord);
    QFETCH(bool, melding);
    TipesProgramma w;
    m_dialogs->inputAnswers << antwoord;
    if (melding)
        m_dialogs->messageAnswers << MsgResult::Ok;
    klik(w, "Command7");
    QCOMPARE(m_dialogs->messages().size(), melding ? 1 : 0);
    QVERIFY(QDir(m_folder->file(QStringLiteral("transmit"))).entryList(QDir::Files).isEmpty());
    w.done(QDialog::Rejected);
}

void TestGuiTipesProgramma::maakUdpWritesTheFile()
{
    TipesProgramma w;
    const QString doel = m_folder->file(QStringLiteral("kopie/WVLU1234.UDP"));
    QDir().mkpath(m_folder->file(QStringLiteral("kopie")));
    m_dialogs->inputAnswers << QStringLiteral("1234");
    m_dialogs->fileAnswers << doel;
    m_dialogs->messageAnswers << MsgResult::Ok;
    klik(w, "Command7");
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("UDP-bestand is geexporteerd!")});
    const QByteArray inhoud = qortest::readAll(m_folder->file(QStringLiteral("transmit/WVLU1234.UDP")));
    QCOMPARE(qortest::readAll(doel), inhoud);
    const QList<QByteArray> regels = udp::udpregels(inhoud);
    QCOMPARE(regels.size(), 1);
    QCOMPARE(regels.first().size(), 208);
    QVERIFY(regels.first().startsWith("00005050725"));
    QCOMPARE(regels.first().mid(93, 12), QByteArray("WA241234.UDP"));
    w.done(QDialog::Rejected);
}

void TestGuiTipesProgramma::maakUdpRefusesACodeThatWouldNotReadBack()
{
    TipesProgramma w;
    w.programma().setTextMatrix(1, Vluchtcode, QStringLiteral("A2"));
    m_dialogs->inputAnswers << QStringLiteral("1234");
    m_dialogs->messageAnswers << MsgResult::Ok;
    klik(w, "Command7");
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("rij 1: vluchtcode \"A2\"")));
    QVERIFY(QDir(m_folder->file(QStringLiteral("transmit"))).entryList(QDir::Files).isEmpty());
    w.done(QDialog::Rejected);
}

// "Maak UDP" with the real boxes, by keyboard: where the file goes is asked
// before it is written, and a file that is there is replaced only after a
// Dutch question (default "Nee"); no box speaks English.
void TestGuiTipesProgramma::maakUdpAsksBeforeItReplaces()
{
    setDialogService(nullptr);
    globals().inkorflokaal = QStringLiteral("1234");
    const QString bestand = m_folder->file(QStringLiteral("transmit/WVLU1234.UDP"));
    TipesProgramma w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    using T = qortest::Berichtentypist;
    const T::Antwoord enter = T::toets(Qt::Key_Return);
    QStringList gezien;
    {
        // The station number proposed, the file proposed, done.
        T typist({enter, enter, enter});
        klik(w, "Command7");
        QCOMPARE(typist.teksten.size(), 3);
        QCOMPARE(typist.teksten.at(1), QStringLiteral("UDP-bestand aanmaken."));
        QCOMPARE(typist.teksten.at(2), QStringLiteral("UDP-bestand is geexporteerd!"));
        gezien += typist.teksten;
    }
    const QByteArray eerste = qortest::readAll(bestand);
    QVERIFY(eerste.startsWith("00005050725"));

    // The programme changed; the file is there: Enter keeps it ("Nee"), the
    // dialog comes back and is cancelled.
    w.programma().setTextMatrix(1, Datum, QStringLiteral("12/07/2025"));
    {
        T typist({enter, enter, enter, T::toets(Qt::Key_Escape), enter});
        klik(w, "Command7");
        QCOMPARE(typist.teksten.size(), 5);
        QCOMPARE(typist.teksten.at(2), QStringLiteral("Het bestand %1 bestaat al.\n\nWilt u het vervangen?")
                                           .arg(QDir::toNativeSeparators(bestand)));
        QCOMPARE(typist.teksten.at(3), QStringLiteral("UDP-bestand aanmaken."));
        QCOMPARE(typist.teksten.at(4), QStringLiteral("UDP-bestand exporteren is geannuleerd!"));
        gezien += typist.teksten;
    }
    QCOMPARE(qortest::readAll(bestand), eerste);

    // "Ja" replaces it.
    {
        T typist({enter, enter, T::klik(QStringLiteral("Ja")), enter});
        klik(w, "Command7");
        QCOMPARE(typist.teksten.size(), 4);
        QCOMPARE(typist.teksten.at(3), QStringLiteral("UDP-bestand is geexporteerd!"));
        QCOMPARE(typist.onverwacht, 0);
        gezien += typist.teksten;
    }
    QVERIFY(qortest::readAll(bestand).startsWith("00005120725"));
    for (const QString &t : std::as_const(gezien))
        QVERIFY2(!t.contains(QStringLiteral("exists")) && !t.contains(QStringLiteral("replace")), qPrintable(t));
    w.reject();
}

void TestGuiTipesProgramma::leesUdpReportsTamperedLines()
{
    Grid bron;
    editoropmaken(bron);
    for (int r = 1; r <= 2; ++r) {
        bron.setTextMatrix(r, Vluchtcode, QStringLiteral("C0%1").arg(r));
        bron.setTextMatrix(r, NaamLosplaats, QStringLiteral("SITE %1").arg(r));
        bron.setTextMatrix(r, Datum, QStringLiteral("12/07/2025"));
    }
    QStringList regels = wvlu::regels(bron, QStringLiteral("0815"));
    regels[0][30] = QLatin1Char('X');
    const QString pad = m_folder->file(QStringLiteral("wvlu0815.udp"));
    QByteArray bytes;
    for (const QString &r : regels)
        bytes += udp::udpregelbytes(r);
    QVERIFY(qortest::writeAll(pad, bytes));

    TipesProgramma w;
    // Answered "No": the programme stays as it is.
    m_dialogs->fileAnswers << pad;
    m_dialogs->messageAnswers << MsgResult::No;
    klik(w, "Command8");
    QCOMPARE(m_dialogs->messages().size(), 1);
    QCOMPARE(w.programma().textMatrix(1, Vluchtcode), QStringLiteral("A24"));
    QCOMPARE(w.programma().rows(), 151);

    m_dialogs->fileAnswers << pad;
    m_dialogs->messageAnswers << MsgResult::Yes;
    klik(w, "Command8");
    QCOMPARE(m_dialogs->messages().size(), 2);
    QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("regel 1:")));
    QCOMPARE(w.programma().rows(), 2);
    QCOMPARE(w.programma().textMatrix(1, NaamLosplaats).trimmed(), QStringLiteral("SITE 2"));
    QCOMPARE(globals().herstartnodig, -1);
    klik(w, "Command3");
    Grid terug;
    QVERIFY(terug.loadGrid(programma::bestand(), GridSave::WithLayout));
    QCOMPARE(terug.rows(), 151);
    QCOMPARE(terug.textMatrix(1, Vluchtcode), QStringLiteral("C02"));
}

void TestGuiTipesProgramma::leesUdpRefusesOtherFiles()
{
    TipesProgramma w;
    const QString pad = m_folder->file(QStringLiteral("race.udp"));
    QVERIFY(qortest::writeAll(pad, "00005"));
    m_dialogs->fileAnswers << pad;
    m_dialogs->messageAnswers << MsgResult::Ok;
    klik(w, "Command8");
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Er is geen UDP-wedvluchtenprogramma gevonden!")});
    QCOMPARE(w.programma().textMatrix(1, NaamLosplaats), QStringLiteral("A24-LAON"));

    const QString leeg = m_folder->file(QStringLiteral("WVLU0000.UDP"));
    QVERIFY(qortest::writeAll(leeg, QByteArray()));
    m_dialogs->fileAnswers << leeg;
    m_dialogs->messageAnswers << MsgResult::Ok;
    klik(w, "Command8");
    QVERIFY(m_dialogs->messages().last().endsWith(QStringLiteral(" bevat geen wedvluchtgegevens")));
    QCOMPARE(w.programma().rows(), 151);

    // Files without a usable race leave the programme alone, and closing the
    // window keeps it; every refused line is named.
    const QList<QByteArray> zonderWedvlucht{"\r\n", "Een gewone tekst\r\nnog een regel\r\n",
                                            QByteArray("00005") + QByteArray(203, '1') + "\r\n"};
    for (const QByteArray &inhoud : zonderWedvlucht) {
        const QString pad = m_folder->file(QStringLiteral("WVLU0001.UDP"));
        QVERIFY(qortest::writeAll(pad, inhoud));
        m_dialogs->fileAnswers << pad;
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command8");
        QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("bevat geen wedvluchtgegevens")));
        QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("regel 1: ")));
    }
    w.done(QDialog::Rejected);
    Grid terug;
    QVERIFY(terug.loadGrid(programma::bestand(), GridSave::WithLayout));
    QCOMPARE(terug.textMatrix(1, NaamLosplaats), QStringLiteral("A24-LAON"));
}

void TestGuiTipesProgramma::insertOnAFullProgrammeIsRefused()
{
    TipesProgramma w;
    for (int r = 1; r <= MaxWedvluchten; ++r)
        w.programma().setTextMatrix(r, NaamLosplaats, QStringLiteral("SITE %1").arg(r));
    w.programma().setCurrent(20, 0);
    m_dialogs->messageAnswers << MsgResult::Ok;
    w.bewerkmenu()->findChild<QAction *>(QStringLiteral("RIJ_in"))->trigger();
    QCOMPARE(m_dialogs->messages().size(), 1);
    QCOMPARE(w.programma().textMatrix(150, NaamLosplaats), QStringLiteral("SITE 150"));
    QCOMPARE(w.programma().textMatrix(20, NaamLosplaats), QStringLiteral("SITE 20"));
    w.done(QDialog::Rejected);
}

void TestGuiTipesProgramma::bookletOfAnUnknownMember()
{
    QVERIFY(qortest::maakLidStore(m_folder->path()));
    qortest::voegLidToe(QStringLiteral("12340001"), QStringLiteral("+505000.00"), QStringLiteral("+045000.00"),
                        QStringLiteral("JANSEN"));
    Grid prog;
    QVERIFY(prog.loadGrid(programma::bestand(), GridSave::DataOnly));
    editoropmaken(prog);
    globals().losplaatsbreedte = QStringLiteral("+510000.00");

    const QStringList onbekend = afstandenboekjeregels(prog, QStringLiteral("99990001"));
    QCOMPARE(onbekend.size(), 1);
    QVERIFY(onbekend.first().startsWith(QStringLiteral("0001        05/07/2025     A24  A24-LAON")));
    QVERIFY(onbekend.first().endsWith(QStringLiteral("      0")));
    const QStringList bekend = afstandenboekjeregels(prog, QStringLiteral("12340001"));
    QVERIFY(!bekend.first().endsWith(QStringLiteral("      0")));
    QCOMPARE(bekend.first().size(), 12 + 10 + 8 + 2 + 30 + 7);
    // The open race keeps its release site.
    QCOMPARE(globals().losplaatsbreedte, QStringLiteral("+510000.00"));

    // The printed booklet: the window asks for the member; a number that is
    // no member ("9999" among them) is refused, with a message, and nothing
    // is printed; a member's booklet is printed and named.
    qortest::fixture(shared().lid.close(), shared().lid.lastError());
    TipesProgramma w;
    const QString pdf = m_folder->file(QStringLiteral("boekje.pdf"));
    for (const char *nummer : {"99990001", "9999"}) {
        printer().setOutputPdf(pdf);
        m_dialogs->inputAnswers << QString::fromLatin1(nummer);
        m_dialogs->messageAnswers << MsgResult::Ok;
        klik(w, "Command9");
        printer().forgetOutput();
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(m_dialogs->messages().last(),
                 QStringLiteral("NPO-lidnummer %1 staat niet in het ledenbestand: er is geen afstandenboekje gemaakt.\n\n"
                                "Voer het lidnummer in van een lid met de coördinaten van zijn hok.")
                     .arg(QString::fromLatin1(nummer)));
    }
    QVERIFY(QDir(m_folder->file(QStringLiteral("output"))).entryList(QDir::Files).isEmpty());
    printer().setOutputPdf(pdf);
    m_dialogs->inputAnswers << QStringLiteral("12340001");
    klik(w, "Command9");
    printer().forgetOutput();
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(m_dialogs->uitkomsten(), QStringList{QStringLiteral("Geschreven: ") + QDir::toNativeSeparators(pdf)});
    w.done(QDialog::Rejected);
}

// A programme file that cannot be read (its last line end is missing) is
// named once, when the editor opens, and kept as it is, also after a change
// and when it closes; the main
// window's shut-down keeps it too.
void TestGuiTipesProgramma::anUnreadableProgrammeIsNeverSavedOver()
{
    const QString pad = programma::bestand();
    QVERIFY(qortest::writeAll(pad, "QORGRID|1|layout\nsize|151|9|1|0"));
    const QByteArray voor = qortest::readAll(pad);
    m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
    {
        TipesProgramma w;
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("Het wedvluchtenprogramma (")));
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("kan niet worden gelezen")));
        // A change confirmed with "Klaar / OK" is refused, and the window
        // stays open with it.
        w.show();
        w.celBewerkt(1, Datum);
        // Each change is not stored, and not told again either.
        QCOMPARE(m_dialogs->messages().size(), 1);
        klik(w, "Command3");
        QVERIFY(m_dialogs->sawMessage(QStringLiteral("kon niet worden gelezen en wordt niet overschreven")));
        QVERIFY(w.isVisible());
        w.done(QDialog::Rejected);
    }
    QCOMPARE(qortest::readAll(pad), voor);

    laadwedvluchtenprogramma();
    globals().herstartnodig = 0;
    QVERIFY(!bewaarwedvluchtenprogramma());
    QCOMPARE(qortest::readAll(pad), voor);
}

namespace {
// The split race of the issue: a team race whose name does not begin with
// its code, with data under that name.
void ploegenrace(Grid &prog, int r)
{
    prog.setTextMatrix(r, Datum, QStringLiteral("12/07/2025"));
    prog.setTextMatrix(r, Vluchtcode, QStringLiteral("P01"));
    prog.setTextMatrix(r, NaamLosplaats, QStringLiteral("V01-QUIEVRAIN-Ploegen"));
}
} // namespace

// "Klaar / OK" with nothing changed: the team race keeps the name its files
// carry; a race without files still gets its code in front.
void TestGuiTipesProgramma::aRaceWithFilesKeepsItsName()
{
    Grid prog;
    QVERIFY(prog.loadGrid(programma::bestand(), GridSave::DataOnly));
    editoropmaken(prog);
    ploegenrace(prog, 2);
    prog.setTextMatrix(3, Vluchtcode, QStringLiteral("A25"));
    prog.setTextMatrix(3, NaamLosplaats, QStringLiteral("NOYON"));
    QVERIFY(editorbewaren(prog));
    QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("vluchten/V01-QUIEVRAIN-Ploegen_werk.grd")), "werk"));

    TipesProgramma w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
    Grid terug;
    QVERIFY(terug.loadGrid(programma::bestand(), GridSave::WithLayout));
    QCOMPARE(terug.textMatrix(2, NaamLosplaats).trimmed(), QStringLiteral("V01-QUIEVRAIN-Ploegen"));
    QCOMPARE(terug.textMatrix(3, NaamLosplaats).trimmed(), QStringLiteral("A25-NOYON"));
}

// A programme file read back cuts long names at 20 characters: the question
// names the race that keeps its own name, and the programme keeps it.
void TestGuiTipesProgramma::leesUdpNamesTheRacesItChanges()
{
    Grid prog;
    QVERIFY(prog.loadGrid(programma::bestand(), GridSave::DataOnly));
    editoropmaken(prog);
    ploegenrace(prog, 2);
    QVERIFY(editorbewaren(prog));
    QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("vluchten/V01-QUIEVRAIN-Ploegen_poulen.ISD")), "x"));
    QByteArray bytes;
    for (const QString &r : wvlu::regels(prog, QStringLiteral("0815")))
        bytes += udp::udpregelbytes(r);
    const QString pad = m_folder->file(QStringLiteral("WVLU0815.UDP"));
    QVERIFY(qortest::writeAll(pad, bytes));

    TipesProgramma w;
    m_dialogs->fileAnswers << pad;
    m_dialogs->messageAnswers << MsgResult::Yes;
    klik(w, "Command8");
    QCOMPARE(m_dialogs->messages().size(), 1);
    const QString vraag = m_dialogs->shown.last().text;
    QVERIFY2(vraag.contains(QStringLiteral("P01: V01-QUIEVRAIN-Ploegen (in het bestand: V01-QUIEVRAIN-Ploege)")),
             qPrintable(vraag));
    QCOMPARE(m_dialogs->shown.last().standaard, MsgDefault::No);
    QCOMPARE(w.programma().textMatrix(2, NaamLosplaats).trimmed(), QStringLiteral("V01-QUIEVRAIN-Ploegen"));
    // The race without files takes the name the file gives it.
    QCOMPARE(w.programma().textMatrix(1, NaamLosplaats).trimmed(), QStringLiteral("A24-LAON"));
    w.done(QDialog::Rejected);
}

// Typed by keyboard into the real window: "160" becomes race "0160"; a
// number another row holds is refused with the real message box (Enter) and
// the cell becomes "0000".
void TestGuiTipesProgramma::raceNumberTypedIsPaddedAndChecked()
{
    setDialogService(nullptr);
    TipesProgramma w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    GridView *view = w.programmaview();
    auto typ = [&](int rij, const QString &tekst) {
        view->setFocus();
        view->setCurrentIndex(view->indexOf(rij, Vluchtnr));
        for (QChar c : tekst)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    typ(2, QStringLiteral("160"));
    QTRY_COMPARE(w.programma().textMatrix(2, Vluchtnr), QStringLiteral("0160"));

    const auto melding = qortest::beantwoordMelding(this);
    typ(4, QStringLiteral("1"));
    QTRY_VERIFY(melding->gezien);
    QCOMPARE(melding->tekst, QStringLiteral("Vluchnummer moet een unieke code zijn!!"));
    QTRY_COMPARE(w.programma().textMatrix(4, Vluchtnr), QStringLiteral("0000"));
    QCOMPARE(w.programma().textMatrix(1, Vluchtnr), QStringLiteral("0001"));
    w.done(QDialog::Rejected);
}

void TestGuiTipesProgramma::duplicateNumbersNamedWhenTheWindowOpens()
{
    Grid prog;
    QVERIFY(prog.loadGrid(programma::bestand(), GridSave::DataOnly));
    editoropmaken(prog);
    ploegenrace(prog, 2);
    prog.setTextMatrix(2, Vluchtnr, QStringLiteral("0001"));
    QVERIFY(editorbewaren(prog));

    setDialogService(nullptr);
    const auto melding = qortest::beantwoordMelding(this);
    TipesProgramma w;
    w.show();
    QTRY_VERIFY(melding->gezien);
    QVERIFY2(melding->tekst.contains(QStringLiteral("0001: rijen 1, 2")), qPrintable(melding->tekst));
    QCOMPARE(melding->titel, QStringLiteral("Vluchtcode invoeren"));
    // Named, not changed: the user decides which race gets another number.
    QCOMPARE(w.programma().textMatrix(2, Vluchtnr), QStringLiteral("0001"));
    w.done(QDialog::Rejected);
}


namespace {

// A cell of the programme file as the next opening reads it; rows() for
// its number of rows.
QString bewaard(int rij, int kol)
{
    Grid terug;
    if (!terug.loadGrid(programma::bestand(), GridSave::WithLayout))
        return QStringLiteral("<unreadable>");
    return rij < 0 ? QString::number(terug.rows()) : terug.textMatrix(rij, kol);
}
const int rows = -1;

} // namespace

// By keyboard with the real boxes. Escape on a programme nobody changed
// closes at once and writes no file (none is made where there was none);
// Escape in a cell being typed cancels that edit only. A race name typed and
// confirmed is in the file at once, a result kind refused with its box never
// reaches it, and a stop (the window dropped without its close path) loses
// nothing confirmed; Escape then closes without a question.
void TestGuiTipesProgramma::aConfirmedRowIsStoredAtOnce()
{
    setDialogService(nullptr);
    using qortest::escape;
    const QByteArray voor = qortest::readAll(programma::bestand());
    {
        QVERIFY(QFile::remove(programma::bestand()));
        qortest::Berichtentypist typist;
        TipesProgramma w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.programmaview()->setFocus();
        escape();
        QVERIFY(!w.isVisible());
        QVERIFY(!QFile::exists(programma::bestand()));
        QCOMPARE(typist.teksten, QStringList());
        QVERIFY(qortest::writeAll(programma::bestand(), voor));
    }
    const auto invoeren = [](GridView *view, int rij, int kol, const QString &tekst) {
        view->setFocus();
        view->setCurrentIndex(view->indexOf(rij, kol));
        qortest::typen(tekst);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    {
        TipesProgramma w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        GridView *view = w.programmaview();
        view->setFocus();
        view->setCurrentIndex(view->indexOf(1, NaamLosplaats));
        qortest::typen(QStringLiteral("QUIEVRAIN"));
        QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        escape();
        QVERIFY(w.isVisible());
        QCOMPARE(w.programma().textMatrix(1, NaamLosplaats).trimmed(), QStringLiteral("A24-LAON"));
        QCOMPARE(qortest::readAll(programma::bestand()), voor);

        invoeren(view, 1, NaamLosplaats, QStringLiteral("QUIEVRAIN"));
        QTRY_COMPARE(bewaard(1, NaamLosplaats).trimmed(), QStringLiteral("A24-QUIEVRAIN"));
        invoeren(view, 2, SoortUitslag, QStringLiteral("3"));
        QTRY_COMPARE(bewaard(2, SoortUitslag), QStringLiteral("3"));

        const auto melding = qortest::beantwoordMelding(this);
        invoeren(view, 1, SoortUitslag, QStringLiteral("9"));
        QTRY_VERIFY(melding->gezien);
        QTRY_VERIFY(!view->bezigMetBewerken());
        // The window is dropped here without its close path.
    }
    Grid terug;
    QVERIFY(terug.loadGrid(programma::bestand(), GridSave::WithLayout));
    QCOMPARE(terug.rows(), 151);
    QCOMPARE(terug.textMatrix(1, NaamLosplaats).trimmed(), QStringLiteral("A24-QUIEVRAIN"));
    QCOMPARE(terug.textMatrix(1, SoortUitslag), QStringLiteral("1"));
    QCOMPARE(terug.textMatrix(2, SoortUitslag), QStringLiteral("3"));

    TipesProgramma w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.programma().textMatrix(1, NaamLosplaats).trimmed(), QStringLiteral("A24-QUIEVRAIN"));
    invoeren(w.programmaview(), 3, Vluchtcode, QStringLiteral("B07"));
    QTRY_COMPARE(bewaard(3, Vluchtcode), QStringLiteral("B07"));
    // A tick is stored as it is set.
    const auto aangevinkt = [](int rij) {
        Grid terug;
        return terug.loadGrid(programma::bestand(), GridSave::WithLayout)
               && terug.cellChecked(rij, NaarECKlok) == CellCheck::Checked;
    };
    QVERIFY(!aangevinkt(4));
    w.programmaview()->setCurrentIndex(w.programmaview()->indexOf(4, NaarECKlok));
    QTest::keyClick(w.programmaview(), Qt::Key_Space);
    QTRY_VERIFY(aangevinkt(4));
    qortest::Berichtentypist typist;
    w.programmaview()->setFocus();
    escape();
    QVERIFY(!w.isVisible());
    QCOMPARE(typist.teksten, QStringList());
}

// A race typed as the user types it (code, then a release site) and the
// window dropped without "Klaar / OK": the file holds the race name with its
// code, as "Klaar / OK" writes it, while the table on screen keeps the name
// as typed; opened again, "Klaar / OK" has nothing left to write.
void TestGuiTipesProgramma::aStopLeavesTheProgrammeAsKlaarWritesIt()
{
    {
        TipesProgramma w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        GridView *view = w.programmaview();
        view->setFocus();
        view->setCurrentIndex(view->indexOf(2, Vluchtcode));
        qortest::typen(QStringLiteral("V01"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(bewaard(2, Vluchtcode), QStringLiteral("V01"));
        w.programma().setCurrent(2, 0);
        w.losplaatsen().setCurrent(1, 1);
        klik(w, "Command4");
        QTRY_COMPARE(bewaard(2, NaamLosplaats), values::padRight(QStringLiteral("V01-CHIMAY"), Naamlengte));
        QCOMPARE(w.programma().textMatrix(2, NaamLosplaats).trimmed(), QStringLiteral("CHIMAY"));
        // The window is dropped here without its close path.
    }
    QCOMPARE(bewaard(1, NaamLosplaats).trimmed(), QStringLiteral("A24-LAON"));
    const QByteArray bijStop = qortest::readAll(programma::bestand());

    TipesProgramma w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.programma().textMatrix(2, NaamLosplaats).trimmed(), QStringLiteral("V01-CHIMAY"));
    {
        // Any write would fail and be named: there is none.
        faults::FailingWrites vol(faults::Writer::File);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("Command3")), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
    QCOMPARE(m_dialogs->messages(), QStringList());
    QCOMPARE(qortest::readAll(programma::bestand()), bijStop);
}

// A programme read from an exchange file holds one row per race until the
// window closes: a cell confirmed then writes the whole programme (151 rows)
// and leaves the table on screen as it is.
void TestGuiTipesProgramma::aStoreLeavesTheTableOnScreenAsItIs()
{
    Grid bron;
    editoropmaken(bron);
    for (int r = 1; r <= 2; ++r) {
        bron.setTextMatrix(r, Vluchtcode, QStringLiteral("C0%1").arg(r));
        bron.setTextMatrix(r, NaamLosplaats, QStringLiteral("SITE %1").arg(r));
        bron.setTextMatrix(r, Datum, QStringLiteral("12/07/2025"));
    }
    const QString pad = m_folder->file(QStringLiteral("wvlu0815.udp"));
    QByteArray bytes;
    for (const QString &r : wvlu::regels(bron, QStringLiteral("0815")))
        bytes += udp::udpregelbytes(r);
    QVERIFY(qortest::writeAll(pad, bytes));

    TipesProgramma w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    m_dialogs->fileAnswers << pad;
    m_dialogs->messageAnswers << MsgResult::Yes;
    klik(w, "Command8");
    QCOMPARE(w.programma().rows(), 3);
    QCOMPARE(bewaard(2, Vluchtcode), QStringLiteral("C02"));
    QCOMPARE(bewaard(3, NaamLosplaats), QString());

    GridView *view = w.programmaview();
    view->setFocus();
    view->setCurrentIndex(view->indexOf(2, NaamLosplaats));
    qortest::typen(QStringLiteral("NOYON"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(bewaard(2, NaamLosplaats).trimmed(), QStringLiteral("C02-NOYON"));
    QCOMPARE(bewaard(rows, 0).toInt(), 151);
    QCOMPARE(w.programma().rows(), 3);
    QCOMPARE(m_dialogs->messages().size(), 1);
    w.done(QDialog::Rejected);
}

// A confirmed change that cannot be written says so each time; Escape then
// asks ("Nee": the window stays with it), and once writing works again the
// next change stores everything and Escape closes without a question.
void TestGuiTipesProgramma::aFailedStoreIsNamedAndKeptForTheNextChange()
{
    TipesProgramma w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    const QByteArray voor = qortest::readAll(programma::bestand());
    {
        faults::FailingWrites vol(faults::Writer::File);
        m_dialogs->messageAnswers << MsgResult::Ok;
        w.programma().setCurrent(2, 0);
        w.losplaatsen().setCurrent(1, 1);
        klik(w, "Command4");
        QCOMPARE(m_dialogs->messages().size(), 1);
        QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("kon niet worden opgeslagen")));
        QCOMPARE(qortest::readAll(programma::bestand()), voor);

        m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::No;
        w.reject();
        QVERIFY(w.isVisible());
        QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("niet opgeslagen")));
    }
    w.losplaatsen().setCurrent(2, 1);
    klik(w, "Command4");
    QCOMPARE(bewaard(2, NaamLosplaats).trimmed(), QStringLiteral("CHIMAY"));
    QCOMPARE(bewaard(3, NaamLosplaats).trimmed(), QStringLiteral("LAON"));
    const int gezien = int(m_dialogs->messages().size());
    w.reject();
    QVERIFY(!w.isVisible());
    QCOMPARE(int(m_dialogs->messages().size()), gezien);
}

namespace {

// Where a check-box cell shows its box, as the user aims a click at it.
QPoint vakje(GridView *view, int rij, int kol)
{
    const QModelIndex i = view->indexOf(rij, kol);
    QStyleOptionViewItem opt;
    opt.initFrom(view->viewport());
    opt.rect = view->visualRect(i);
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.text = i.data().toString();
    return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view).center();
}

} // namespace

// Enter walks along a race the way the user fills it in: each step scrolls
// the table sideways only as far as the cell reached needs to be seen whole.
void TestGuiTipesProgramma::enterScrollsNoFurtherThanTheNextCellNeeds()
{
    setDialogService(nullptr);
    TipesProgramma w;
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    GridView *view = w.programmaview();
    view->setFocus();
    view->setCurrentIndex(view->indexOf(1, Vluchtnr));
    const int breedte = view->viewport()->width();
    int verschoven = 0;
    for (int kol = Datum; kol <= NaarECKlok; ++kol) {
        const QRect voor = view->visualRect(view->indexOf(1, kol));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(view->currentIndex(), view->indexOf(1, kol));
        const QRect na = view->visualRect(view->indexOf(1, kol));
        // The cell with its grid line, from its left edge.
        const int rechts = voor.left() + view->columnWidth(kol);
        int nodig = 0;
        if (voor.left() < 0)
            nodig = voor.left();
        else if (rechts > breedte)
            nodig = std::min(rechts - breedte, voor.left());
        QCOMPARE(voor.left() - na.left(), nodig);
        verschoven += nodig;
    }
    QVERIFY2(verschoven > 0, "the table must be wider than its window for this test");
    w.done(QDialog::Rejected);
}

// After Enter has walked row 1 to its choice cell, a click on row 2's
// "Naar EC-klok" box ticks that box and makes it the current cell: what is
// typed next goes there, not into the choice cell left behind.
void TestGuiTipesProgramma::aClickedCheckBoxIsTheCurrentCell()
{
    setDialogService(nullptr);
    TipesProgramma w;
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    GridView *view = w.programmaview();
    view->setFocus();
    view->setCurrentIndex(view->indexOf(1, LosplCode));
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(view->currentIndex(), view->indexOf(1, SoortUitslag));
    QCOMPARE(w.programma().cellChecked(2, NaarECKlok), CellCheck::Unchecked);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, vakje(view, 2, NaarECKlok));
    QTRY_COMPARE(w.programma().cellChecked(2, NaarECKlok), CellCheck::Checked);
    QCOMPARE(view->currentIndex(), view->indexOf(2, NaarECKlok));
    QCOMPARE(w.programma().row(), 2);
    QCOMPARE(w.programma().col(), int(NaarECKlok));
    qortest::typen(QStringLiteral("1234"));
    QCOMPARE(w.programma().textMatrix(1, SoortUitslag), QStringLiteral("1"));
    w.done(QDialog::Rejected);
}

// "Soort uitslag" holds one of its five kinds: a kind typed by its number
// is taken; what no kind answers to is refused with a message (Enter closes
// it) and the cell keeps what it held.
void TestGuiTipesProgramma::aChoiceCellKeepsOnlyAChoiceOfItsList()
{
    setDialogService(nullptr);
    TipesProgramma w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    GridView *view = w.programmaview();
    struct Geval {
        QString getypt, bewaard;
        bool melding;
    };
    const QList<Geval> gevallen{
        {QStringLiteral("3"), QStringLiteral("3"), false},
        {QStringLiteral("1234"), QStringLiteral("1"), true},
        {QStringLiteral("9"), QStringLiteral("1"), true},
        {QStringLiteral("x"), QStringLiteral("1"), true},
    };
    int rij = 1;
    for (const Geval &g : gevallen) {
        // Only a refusal has a box to answer.
        const auto melding = g.melding ? qortest::beantwoordMelding(this) : nullptr;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        view->setFocus();
        view->setCurrentIndex(view->indexOf(rij, SoortUitslag));
        qortest::typen(g.getypt);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (g.melding) {
            QTRY_VERIFY2(melding->gezien, qPrintable(g.getypt));
            QCOMPARE(melding->tekst, QStringLiteral("Kies een soort uitslag uit de lijst (1 tot en met 5)."));
        }
        QTRY_VERIFY(!view->bezigMetBewerken());
        QVERIFY2(w.programma().textMatrix(rij, SoortUitslag) == g.bewaard, qPrintable(g.getypt));
        ++rij;
    }
    w.done(QDialog::Rejected);
}

QTEST_MAIN(TestGuiTipesProgramma)
#include "tst_gui_tipesprogramma.moc"
