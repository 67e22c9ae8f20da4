// The race set-up dialog: OK fills the pool table per organisation row from
// each organisation's own pool system, saves both race tables and opens the
// task window; the refusals leave everything as it was; "Annuleren" leaves
// the disk as it was and the release date is never lost.

#include "coresupport.h"
#include "support_racesetup.h"
#include "support_racestores.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/settings.h"
#include "core/shared.h"
#include "platform/faults.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "race_setup/herberekenen.h"
#include "race_setup/poolsystem.h"
#include "race_setup/racedata.h"
#include "race_setup/racepoolsystem.h"
#include "race_setup/raceopening.h"
#include "race_setup/releasesites.h"
#include "race_setup/koppelingen.h"
#include "race_setup/windows/concour.h"
#include "race_setup/windows/racecommand.h"
#include "race_setup/windows/racesetupcommands.h"
#include "race_setup/windows/taakvenster.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace qor;

class TestGuiConcour : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void okFillsThePoolTablePerOrganisation();
    void okRefusesAMissingPoolSystem();
    void enterConfirms();
    void unchangedOkWritesNothing();
    void okRefusesWithoutOrganisations();
    void okStopsWhenATableCannotBeSaved_data();
    void okStopsWhenATableCannotBeSaved();
    void taskWithoutWindowEndsTheTask();
    void cancelEndsTheTask_data();
    void cancelEndsTheTask();
    void methodOptionsSetTheNights();
    void fiftyOrganisationsAtMost();
    void releaseTimeTypedAsShown();
    void changedReleaseTimeRecomputesTheSpeeds();
    void releaseTimeStaysWhileALoftCannotFollow();
    void cancelChangesNothingOnDisk();
    void escapeAsksAfterTyping();
    void releaseDateFromTheProgrammeWhenNoneIsStored_data();
    void releaseDateFromTheProgrammeWhenNoneIsStored();
    void copiesToPrint_data();
    void copiesToPrint();
    void basketedRaceKeepsItsPoolSystem();

private:
    Concour *openDialoog();
    void klik(const char *naam);
    void coordinaatTypen(Concour *c);
    // Types the release moment into its cell, by the keyboard.
    void lostijdTypen(Concour *c, const QString &tekst);
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    QList<Taakvoorbereiding> m_geopend;
};

void TestGuiConcour::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
    m_geopend.clear();
    taakvenster::registreer(1, [this](const Taakvoorbereiding &v, QWidget *) { m_geopend << v; });

    qortest::Poolsysteem npo;
    QVERIFY(qortest::maakPoolsysteem(m_folder->path(), QStringLiteral("A01-NPO"), npo));
    qortest::Poolsysteem ladies;
    ladies.niveau = 12;
    ladies.verplicht = QStringLiteral("verplicht");
    ladies.startpunten = 500;
    ladies.inleg = 20;
    QVERIFY(qortest::maakPoolsysteem(m_folder->path(), QStringLiteral("A12-LADIES"), ladies));
    qortest::Poolsysteem zonderniveau;
    zonderniveau.niveau = 0;
    QVERIFY(qortest::maakPoolsysteem(m_folder->path(), QStringLiteral("A20"), zonderniveau));
    QVERIFY(qortest::maakPoolsysteem(m_folder->path(), QStringLiteral("SAMENSPEL")));
    QVERIFY(qortest::maakPoolsysteem(m_folder->path(), QStringLiteral("A")));

    Globals &g = globals();
    g.programmarij = qortest::programmaRij(QDate(2024, 5, 18), QStringLiteral("A24"), QStringLiteral("BOURGES"),
                                           QStringLiteral("+470449.10"), QStringLiteral("+022348.20"),
                                           QStringLiteral("471"));
    g.wedvluchtcode = QStringLiteral("A24");
    g.losplaatscode = QStringLiteral("471");
    g.wedvlucht = QStringLiteral("BOURGES").leftJustified(30);
    g.vrachtcenten = 35;
    g.taak = 1;
    QCOMPARE(wedvluchtladen(g.programmarij).uitkomst, Raceopening::Geopend);
}

void TestGuiConcour::cleanup()
{
    concourOntladen();
    losplaatsOntladen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qortest::resetProgramState();
    m_folder.reset();
}

Concour *TestGuiConcour::openDialoog()
{
    Concour *c = concourVenster();
    c->show();
    return c;
}

// The release site's north coordinate typed in its cell, with Enter.
void TestGuiConcour::coordinaatTypen(Concour *c)
{
    auto *view = c->findChild<GridView *>(QStringLiteral("lossing"));
    // To the cell first: the focus on the date cell would open the picker.
    view->setCurrentIndex(view->indexOf(lossingrij::GpsNoord, 1));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    auto *cel = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(cel);
    cel->selectAll();
    QTest::keyClicks(cel, QStringLiteral("+471111.00"));
    QTest::keyClick(cel, Qt::Key_Return);
    QTRY_COMPARE(racedata().lossing.textMatrix(lossingrij::GpsNoord, 1), QStringLiteral("+471111.00"));
}

void TestGuiConcour::klik(const char *naam)
{
    auto *knop = concourVenster()->findChild<QAbstractButton *>(QString::fromLatin1(naam));
    QVERIFY2(knop, naam);
    knop->click();
}

void TestGuiConcour::okFillsThePoolTablePerOrganisation()
{
    RaceData &rd = racedata();
    // Load added the "A<number>" pool systems in file-list order.
    QCOMPARE(rd.aantalorganisatierijen(), 3);
    QCOMPARE(rd.organisatie(1), QStringLiteral("A01-NPO"));
    QCOMPARE(rd.organisatie(2), QStringLiteral("A12-LADIES"));
    QCOMPARE(rd.organisatie(3), QStringLiteral("A20"));
    QCOMPARE(rd.werk.textMatrix(1, werkkolom::Vracht), QStringLiteral("35"));
    QCOMPARE(rd.werk.textMatrix(2, werkkolom::NiveauEC), QStringLiteral("12"));
    QCOMPARE(rd.werk.textMatrix(1, werkkolom::Uitslag), QStringLiteral("250"));

    // What the user changed for this race wins over the pool system.
    rd.werk.setTextMatrix(1, werkkolom::Vracht, QStringLiteral("40"));
    rd.werk.setTextMatrix(1, werkkolom::Prijzen1Op, QStringLiteral("3"));
    rd.werk.setTextMatrix(1, werkkolom::StartPunten, QStringLiteral("1500"));
    rd.werk.setTextMatrix(2, werkkolom::ExtraLid, QStringLiteral("geen getal"));
    // Working amounts of an earlier results run, and an entry of the level-0
    // organisation filled before.
    rd.pooltabel[1].bedragen[2][7] = Currency::fromDouble(12.5);
    rd.pooltabel[3].bedragen[1][6] = Currency::fromDouble(1);
    rd.pooltabel[3].poulenaam[1] = QStringLiteral("EERDER");
    rd.werk.setCurrent(1, 0);

    Concour *c = openDialoog();
    klik("Command3");
    QCOMPARE(m_dialogs->messages(), QStringList());
    QVERIFY(!c->isVisible());
    QCOMPARE(globals().concourklaar, -1);
    QCOMPARE(globals().ladiesvlucht, -1);

    const PouleSysteemRecord &npo = rd.pooltabel[1];
    QCOMPARE(npo.poulenaam[1], QStringLiteral("POULE 1").leftJustified(20));
    QCOMPARE(npo.poulenaam[4], QString(20, QLatin1Char(' ')));
    QCOMPARE(npo.inlegbedrag[2], 100);
    QCOMPARE(npo.extrakosten[3], 3);
    QCOMPARE(npo.groep[3], qint16(-1));
    QCOMPARE(npo.groep[2], qint16(0));
    QCOMPARE(npo.uitbetaling[1], qint16(100));
    QCOMPARE(npo.bedragen[1][3], Currency::fromDouble(30));
    QCOMPARE(npo.bedragen[2][7], Currency{});
    QCOMPARE(npo.vracht, qint16(40));
    QCOMPARE(npo.extraduif, 5.0);
    QCOMPARE(npo.prijzen1op, qint16(3));
    QCOMPARE(npo.startpunten, 1500.0);
    QCOMPARE(npo.minpunten, 100.0);
    QCOMPARE(npo.rekengeld, qint16(3));
    QCOMPARE(npo.bankrekening, QStringLiteral("NL12BANK0123456789  "));
    QCOMPARE(rd.puntenregel[1], qint16(21));

    const PouleSysteemRecord &ladies = rd.pooltabel[2];
    QCOMPARE(ladies.inlegbedrag[1], 20);
    QCOMPARE(ladies.startpunten, 500.0);
    QCOMPARE(ladies.extralid, qint16(10));   // not a number in the table: kept
    QCOMPARE(rd.uitslagverplicht[2], QStringLiteral("verplicht"));

    // Level 0: the entry stays, only its working amounts are cleared.
    QCOMPARE(rd.pooltabel[3].poulenaam[1], QStringLiteral("EERDER"));
    QCOMPARE(rd.pooltabel[3].bedragen[1][6], Currency{});

    // Both race tables are saved.
    Grid werk;
    QVERIFY(werk.loadGrid(m_folder->file(QStringLiteral("vluchten/BOURGES_werk.grd")), GridSave::DataOnly));
    QCOMPARE(werk.textMatrix(1, werkkolom::Vracht), QStringLiteral("40"));
    QCOMPARE(werk.textMatrix(2, werkkolom::Organisatie), QStringLiteral("A12-LADIES"));
    Grid lossing;
    QVERIFY(lossing.loadGrid(m_folder->file(QStringLiteral("vluchten/BOURGES_lossing.grd")), GridSave::DataOnly));
    QCOMPARE(lossing.textMatrix(lossingrij::SoortLossing, 1), QStringLiteral("5"));
    QCOMPARE(lossing.textMatrix(lossingrij::GpsNoord, 1), QStringLiteral("+470449.10"));
    QCOMPARE(globals().losdatum, QDateTime(QDate(2024, 5, 18), QTime(0, 0)));
    QCOMPARE(globals().losdag, 2);   // a Saturday

    // The basketing window was opened once with its presets.
    QCOMPARE(m_geopend.size(), 1);
    const Taakvoorbereiding &v = m_geopend.first();
    QCOMPARE(v.caption, QStringLiteral("Bezig met: A24, BOURGES,  Aantal poulestaten ingevoerd:  0"));
    QCOMPARE(v.organisatiekeuze, (QStringList{"A01-NPO", "A12-LADIES", "A20"}));
    QCOMPARE(v.organisatiekeuzetekst, QStringLiteral("A01"));
    QVERIFY(v.ladiesautomatisch);
    QVERIFY(v.ladiesvlucht);
}

void TestGuiConcour::okRefusesAMissingPoolSystem()
{
    RaceData &rd = racedata();
    QVERIFY(QFile::remove(m_folder->file(QStringLiteral("A12-LADIES.pro"))));
    const qint16 vracht = rd.pooltabel[2].vracht;
    const QString naamVoor = rd.pooltabel[1].poulenaam[1];

    Concour *c = openDialoog();
    m_dialogs->messageAnswers << MsgResult::Ok;
    klik("Command3");
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY(m_dialogs->shown.first().text.contains(QStringLiteral("A12-LADIES")));
    QCOMPARE(m_dialogs->shown.first().icon, MsgIcon::Critical);
    QVERIFY(c->isVisible());
    QCOMPARE(globals().concourklaar, 0);
    QVERIFY(m_geopend.isEmpty());
    // Nothing was taken over from another organisation's pool system.
    QCOMPARE(rd.pooltabel[2].vracht, vracht);
    QCOMPARE(rd.pooltabel[1].poulenaam[1], naamVoor);
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("vluchten/BOURGES_werk.grd"))));
}

void TestGuiConcour::okStopsWhenATableCannotBeSaved_data()
{
    QTest::addColumn<QString>("bestand");
    QTest::newRow("organisation table, disk full") << QStringLiteral("BOURGES_werk.grd");
    QTest::newRow("release table, its place taken by a folder") << QStringLiteral("BOURGES_lossing.grd");
}

void TestGuiConcour::okStopsWhenATableCannotBeSaved()
{
    QFETCH(QString, bestand);
    Concour *c = openDialoog();
    const bool lossing = bestand.contains(QStringLiteral("lossing"));
    if (lossing) {
        const QString pad = m_folder->file(QStringLiteral("vluchten/") + bestand);
        QFile::remove(pad);   // the table saved when the race opened
        QVERIFY(QDir().mkpath(pad));
    }
    m_dialogs->messageAnswers << MsgResult::Ok;
    {
        std::optional<faults::FailingWrites> vol;
        if (!lossing)
            vol.emplace(faults::Writer::File);
        klik("Command3");
    }
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY2(m_dialogs->shown.first().text.contains(bestand), qPrintable(m_dialogs->shown.first().text));
    QVERIFY(m_dialogs->shown.first().text.contains(QStringLiteral("is niet opgeslagen")));
    QVERIFY(c->isVisible());
    QVERIFY(m_geopend.isEmpty());
}

// Enter in the dialog (here in the box of copies) presses "Ok / Doorgaan".
void TestGuiConcour::enterConfirms()
{
    Concour *c = openDialoog();
    QVERIFY(QTest::qWaitForWindowExposed(c));
    auto *kopieen = c->findChild<QLineEdit *>(QStringLiteral("Text1"));
    kopieen->setFocus();
    QTest::keyClick(kopieen, Qt::Key_Return);
    QCOMPARE(m_dialogs->messages(), QStringList());
    QVERIFY(!c->isVisible());
}

// The race's files are made when its set-up is first left with "Ok /
// Doorgaan"; opened again and left with Enter without a change, it writes
// none of them again, nor the settings.
void TestGuiConcour::unchangedOkWritesNothing()
{
    QMap<QString, QString> voor;
    for (int keer = 1; keer <= 2; ++keer) {
        if (keer == 2) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            globals().taakgesloten = 0;
            QCOMPARE(wedvluchtladen(globals().programmarij).uitkomst, Raceopening::Geopend);
            voor = qortest::mapStand(m_folder->path());
        }
        Concour *c = openDialoog();
        QVERIFY(QTest::qWaitForWindowExposed(c));
        auto *kopieen = c->findChild<QLineEdit *>(QStringLiteral("Text1"));
        kopieen->setFocus();
        QTest::keyClick(kopieen, Qt::Key_Return);
        QCOMPARE(m_dialogs->messages(), QStringList());
        QVERIFY(!c->isVisible());
        QCOMPARE(m_geopend.size(), keer);
    }
    const QStringList geschreven = qortest::standVerschil(voor, qortest::mapStand(m_folder->path()));
    QVERIFY2(geschreven.isEmpty(), qPrintable(geschreven.join(QStringLiteral(", "))));
}

void TestGuiConcour::okRefusesWithoutOrganisations()
{
    Concour *c = openDialoog();
    for (int i = 0; i < 3; ++i) {
        racedata().werk.setCurrent(1, 0);
        klik("Command2");
    }
    QCOMPARE(racedata().werk.rows(), 1);
    m_dialogs->messageAnswers << MsgResult::Ok;
    klik("Command3");
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Er is geen organisatie gekozen!")});
    QVERIFY(c->isVisible());
    QVERIFY(m_geopend.isEmpty());
}

void TestGuiConcour::taskWithoutWindowEndsTheTask()
{
    globals().taak = 17;
    openDialoog();
    m_dialogs->messageAnswers << MsgResult::Ok;
    klik("Command3");
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(globals().taakgesloten, -1);
    QVERIFY(globals().wedvluchtcode.isEmpty());
    QVERIFY(globals().losplaatscode.isEmpty());
}

// "Annuleren", and Escape as it does.
void TestGuiConcour::cancelEndsTheTask_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Annuleren") << false;
    QTest::newRow("Escape") << true;
}

void TestGuiConcour::cancelEndsTheTask()
{
    QFETCH(bool, escape);
    Concour *c = openDialoog();
    if (escape) {
        QVERIFY(QTest::qWaitForWindowExposed(c));
        QTest::keyClick(c, Qt::Key_Escape);
    } else {
        klik("Command4");
    }
    QVERIFY(!c->isVisible());
    QCOMPARE(globals().taakgesloten, -1);
    QVERIFY(globals().wedvluchtcode.isEmpty());
    QVERIFY(globals().losplaatscode.isEmpty());
    QVERIFY(m_geopend.isEmpty());
    // Unloaded: the next opening starts from the design state.
    QCOMPARE(racedata().werk.rows(), 1);
    QVERIFY(!racedata().geladen);
}

void TestGuiConcour::methodOptionsSetTheNights()
{
    Concour *c = openDialoog();
    const Grid &lossing = racedata().lossing;
    QCOMPARE(lossing.textMatrix(lossingrij::Overnachtingen, 1), QStringLiteral("0"));
    c->findChild<QRadioButton *>(QStringLiteral("Option7"))->click();
    QCOMPARE(lossing.textMatrix(lossingrij::Overnachtingen, 1), QStringLiteral("1"));
    QCOMPARE(lossing.textMatrix(lossingrij::SoortLossing, 1), QStringLiteral("7"));
    QCOMPARE(globals().rekenmethode, 7);
    racedata().lossing.setTextMatrix(lossingrij::Overnachtingen, 1, QStringLiteral("3"));
    c->findChild<QRadioButton *>(QStringLiteral("Option9"))->click();
    QCOMPARE(lossing.textMatrix(lossingrij::Overnachtingen, 1), QStringLiteral("3"));
    c->findChild<QRadioButton *>(QStringLiteral("Option5"))->click();
    QCOMPARE(lossing.textMatrix(lossingrij::Overnachtingen, 1), QStringLiteral("0"));
    QCOMPARE(lossing.textMatrix(lossingrij::SoortLossing, 1), QStringLiteral("5"));
}

void TestGuiConcour::fiftyOrganisationsAtMost()
{
    Concour *c = openDialoog();
    auto *lijst = c->findChild<QListWidget *>(QStringLiteral("File1"));
    QVERIFY(lijst);
    QCOMPARE(lijst->currentItem()->text(), QStringLiteral("A.pro"));
    while (racedata().aantalorganisatierijen() < MaxOrganisaties)
        klik("Command1");
    QVERIFY(m_dialogs->messages().isEmpty());
    m_dialogs->messageAnswers << MsgResult::Ok;
    klik("Command1");
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Max aantal concoursen bereikt!")});
    QCOMPARE(racedata().werk.rows(), MaxOrganisaties + 1);
}

// The release time typed into its cell as the box shows it, separators and
// all: every part lands where it is typed.
void TestGuiConcour::lostijdTypen(Concour *c, const QString &tekst)
{
    auto *view = c->findChild<GridView *>(QStringLiteral("lossing"));
    QVERIFY(view);
    // Reached by the keyboard, the cell opens with F2 as any cell does.
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    racedata().lossing.setCurrent(lossingrij::Losdatum, 1);
    QTest::keyClick(view, Qt::Key_F2);
    // The cell's one editor opens on it: the grid's date-time box.
    const auto tijd = [view] { return qobject_cast<QDateTimeEdit *>(QApplication::focusWidget()); };
    QTRY_VERIFY(tijd() && view->isAncestorOf(tijd()));
    QTest::keyClicks(tijd(), tekst);
    QTest::keyClick(tijd(), Qt::Key_Return);
    QVERIFY(!tijd());
}

void TestGuiConcour::releaseTimeTypedAsShown()
{
    Concour *c = openDialoog();
    QVERIFY(QTest::qWaitForWindowActive(c));
    lostijdTypen(c, QStringLiteral("17-05-2024 08:05:30"));
    QCOMPARE(racedata().lossing.textMatrix(lossingrij::Losdatum, 1), QStringLiteral("17-05-2024 08:05:30"));
}

// A release time corrected after arrivals: OK stores it and the speeds are
// computed again from it; when they cannot be, the earlier release time is
// stored back, the dialog says so and stays open. Without arrivals, or with
// the release time as it was, nothing is recomputed.
void TestGuiConcour::changedReleaseTimeRecomputesTheSpeeds()
{
    int berekend = 0;
    bool lukt = true;
    QString lostijd;
    Herberekenwijze gevraagd = Herberekenwijze::Gewoon;
    QDateTime gemarkeerd;
    race_setup::koppelingen().herberekenen = [&](Concour *, Herberekenwijze wijze) {
        gevraagd = wijze;
        gemarkeerd = {};
        (void)lostijdZonderSnelheden(&gemarkeerd);
        ++berekend;
        lostijd = racedata().lossing.textMatrix(lossingrij::Losdatum, 1);
        return lukt;
    };
    const auto heropenen = [this] {
        concourOntladen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        globals().taakgesloten = 0;
        qortest::fixture(wedvluchtladen(globals().programmarij).uitkomst == Raceopening::Geopend,
                         QStringLiteral("wedvluchtladen"));
        return openDialoog();
    };

    // No arrivals yet: a new release time is only stored.
    Concour *c = openDialoog();
    QVERIFY(QTest::qWaitForWindowActive(c));
    lostijdTypen(c, QStringLiteral("18-05-2024 09:30:00"));
    klik("Command3");
    QCOMPARE(berekend, 0);
    QCOMPARE(m_geopend.size(), 1);

    RecordStore &duif = shared().duif;
    QVERIFY(duif.isOpen());
    duif.addNew();
    duif.setField(QStringLiteral("Lid"), QStringLiteral("22010001"));
    duif.setField(QStringLiteral("Const-tijd"), QStringLiteral("120000"));
    duif.setField(QStringLiteral("Snelheid"), 30.5174);
    QVERIFY(duif.update());

    // The same release time again: nothing to recompute.
    c = heropenen();
    QVERIFY(QTest::qWaitForWindowActive(c));
    klik("Command3");
    QCOMPARE(berekend, 0);
    QCOMPARE(m_geopend.size(), 2);

    // Corrected: stored, and the speeds follow it before the task opens.
    c = heropenen();
    QVERIFY(QTest::qWaitForWindowActive(c));
    lostijdTypen(c, QStringLiteral("18-05-2024 09:45:00"));
    klik("Command3");
    QCOMPARE(berekend, 1);
    QCOMPARE(gevraagd, Herberekenwijze::AllesOfNiets);
    QCOMPARE(lostijd, QStringLiteral("18-05-2024 09:45:00"));
    // While it ran, the race was marked with the release time of the speeds
    // (a stop then leaves no list printing 09:45 over them); now it is not.
    QCOMPARE(gemarkeerd, QDateTime(QDate(2024, 5, 18), QTime(9, 30)));
    QVERIFY(!lostijdZonderSnelheden());
    QCOMPARE(m_geopend.size(), 3);
    QCOMPARE(globals().losdatum, QDateTime(QDate(2024, 5, 18), QTime(9, 45)));

    // The recalculation fails: the release time of the speeds stays, on
    // screen and on disk, and the task does not open.
    lukt = false;
    c = heropenen();
    QVERIFY(QTest::qWaitForWindowActive(c));
    lostijdTypen(c, QStringLiteral("18-05-2024 10:00:00"));
    m_dialogs->messageAnswers << MsgResult::Ok;
    klik("Command3");
    QCOMPARE(berekend, 2);
    QVERIFY2(m_dialogs->sawMessage("De snelheden konden niet opnieuw worden berekend: de lostijd blijft 18-05-2024 09:45."),
             qPrintable(m_dialogs->messages().join('|')));
    QCOMPARE(m_geopend.size(), 3);
    QVERIFY(c->isVisible());
    QCOMPARE(racedata().lossing.textMatrix(lossingrij::Losdatum, 1), QStringLiteral("18-05-2024 09:45:00"));
    QCOMPARE(globals().losdatum, QDateTime(QDate(2024, 5, 18), QTime(9, 45)));
    QVERIFY(!lostijdZonderSnelheden());
    c = heropenen();
    QCOMPARE(racedata().lossing.textMatrix(lossingrij::Losdatum, 1), QStringLiteral("18-05-2024 09:45:00"));
    race_setup::koppelingen().herberekenen = {};
}

// The real recalculation behind "Ok / Doorgaan": a loft 31 m from the site
// (coordinates typed in another notation) keeps every pigeon on the speeds of
// the earlier release time, so that time stays and the dialog says which
// loft and why; with the loft put right the new time is stored and every
// speed follows it.
void TestGuiConcour::releaseTimeStaysWhileALoftCannotFollow()
{
    registreerwedvluchtinstelcommandos();
    QVERIFY(qortest::maakLidStore(m_folder->path()));
    qortest::voegLidToe(QStringLiteral("22010001"), QStringLiteral("+470450.10"), QStringLiteral("+022348.20"));
    qortest::voegLidToe(QStringLiteral("22010002"), QStringLiteral("+520000.00"), QStringLiteral("+050000.00"));
    const auto heropenen = [this] {
        concourOntladen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        globals().taakgesloten = 0;
        qortest::fixture(wedvluchtladen(globals().programmarij).uitkomst == Raceopening::Geopend,
                         QStringLiteral("wedvluchtladen"));
        return openDialoog();
    };
    Concour *c = openDialoog();
    QVERIFY(QTest::qWaitForWindowActive(c));
    lostijdTypen(c, QStringLiteral("18-05-2024 09:30:00"));
    klik("Command3");
    QCOMPARE(m_geopend.size(), 1);

    RecordStore &duif = shared().duif;
    const QDateTime aankomst(QDate(2024, 5, 18), QTime(14, 30));
    for (const char *lid : {"22010001", "22010002"}) {
        duif.addNew();
        duif.setField(QStringLiteral("Lid"), QString::fromLatin1(lid));
        duif.setField(QStringLiteral("Ringkey"), ringkey(2024, QString::fromLatin1(lid).right(1).toInt()));
        duif.setField(QStringLiteral("Const-tijd"), QStringLiteral("143000"));
        duif.setField(QStringLiteral("Zuiv-tijd"), aankomst);
        duif.setField(QStringLiteral("Snelheid"), 20.0);
        QVERIFY(duif.update());
    }
    const auto snelheden = [&duif] {
        QList<double> v;
        for (duif.moveFirst(); !duif.eof(); duif.moveNext())
            v << duif.number(QStringLiteral("Snelheid"));
        return v;
    };

    c = heropenen();
    QVERIFY(QTest::qWaitForWindowActive(c));
    lostijdTypen(c, QStringLiteral("18-05-2024 09:45:00"));
    m_dialogs->messageAnswers << MsgResult::Ok << MsgResult::Ok;
    klik("Command3");
    const QString gezegd = m_dialogs->messages().join(u'|');
    QVERIFY2(gezegd.contains(QStringLiteral("lid 22010001: afstand 31 m: controleer de coördinaten")), qPrintable(gezegd));
    QVERIFY2(gezegd.contains(QStringLiteral("de lostijd blijft 18-05-2024 09:30")), qPrintable(gezegd));
    QCOMPARE(snelheden(), (QList<double>{20.0, 20.0}));
    QCOMPARE(racedata().lossing.textMatrix(lossingrij::Losdatum, 1), QStringLiteral("18-05-2024 09:30:00"));
    QVERIFY(!lostijdZonderSnelheden());
    QCOMPARE(m_geopend.size(), 1);

    RecordStore &lid = shared().lid;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    QCOMPARE(lid.seek(QStringLiteral("22010001")), 0);
    lid.setField(QStringLiteral("GPS-Noord"), QStringLiteral("+513000.00"));
    QVERIFY(lid.update());
    lostijdTypen(c, QStringLiteral("18-05-2024 09:45:00"));
    klik("Command3");
    QCOMPARE(m_geopend.size(), 2);
    QVERIFY(!lostijdZonderSnelheden());
    for (duif.moveFirst(); !duif.eof(); duif.moveNext()) {
        const double verwacht = duif.number(QStringLiteral("Afstand")) / (4.75 * 3600);
        QVERIFY(duif.number(QStringLiteral("Afstand")) > 100000);
        QVERIFY2(std::abs(duif.number(QStringLiteral("Snelheid")) - verwacht) < 1e-6,
                 qPrintable(duif.text(QStringLiteral("Lid"))));
    }
    race_setup::koppelingen().herberekenen = {};
}

// Opened and left with "Annuleren" after a typed coordinate: no race table
// and no programme change reach the disk, and the next opening shows the
// programme's release date again (it was lost here once).
void TestGuiConcour::cancelChangesNothingOnDisk()
{
    const QString programmabestand = programma::bestand();
    QVERIFY(shared().flexprog.saveGrid(programmabestand, GridSave::WithLayout));
    const QByteArray programmaVoor = qortest::readAll(programmabestand);
    const QStringList vluchtenVoor = QDir(m_folder->file(QStringLiteral("vluchten"))).entryList(QDir::Files);

    Concour *c = openDialoog();
    QVERIFY(QTest::qWaitForWindowActive(c));
    QCOMPARE(racedata().lossing.textMatrix(lossingrij::Losdatum, 1), QStringLiteral("18-05-2024 00:00:00"));
    coordinaatTypen(c);
    QTest::mouseClick(c->findChild<QPushButton *>(QStringLiteral("Command4")), Qt::LeftButton);

    QCOMPARE(QDir(m_folder->file(QStringLiteral("vluchten"))).entryList(QDir::Files), vluchtenVoor);
    QCOMPARE(qortest::readAll(programmabestand), programmaVoor);
    QCOMPARE(shared().flexprog.textMatrix(globals().programmarij, programma::GpsNoord), QStringLiteral("+470449.10"));

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    globals().taakgesloten = 0;
    QCOMPARE(wedvluchtladen(globals().programmarij).uitkomst, Raceopening::Geopend);
    QCOMPARE(racedata().lossing.textMatrix(lossingrij::Losdatum, 1), QStringLiteral("18-05-2024 00:00:00"));
    QCOMPARE(globals().losdatum, QDateTime(QDate(2024, 5, 18), QTime(0, 0)));

    // The same coordinate confirmed with OK goes into the programme.
    c = openDialoog();
    racedata().lossing.setTextMatrix(lossingrij::GpsNoord, 1, QStringLiteral("+471111.00"));
    concour::lossingBewerkt(lossingrij::GpsNoord);
    klik("Command3");
    Grid terug;
    QVERIFY(terug.loadGrid(programmabestand, GridSave::WithLayout));
    QCOMPARE(terug.textMatrix(globals().programmarij, programma::GpsNoord), QStringLiteral("+471111.00"));
    QCOMPARE(m_geopend.size(), 1);
}

// A release coordinate typed and Escape: the question comes first; "Nee"
// keeps the dialog with what was typed, "Ja" leaves it as "Annuleren" does,
// with nothing on disk.
void TestGuiConcour::escapeAsksAfterTyping()
{
    const QStringList vluchtenVoor = QDir(m_folder->file(QStringLiteral("vluchten"))).entryList(QDir::Files);
    Concour *c = openDialoog();
    QVERIFY(QTest::qWaitForWindowActive(c));
    coordinaatTypen(c);
    m_dialogs->messageAnswers << MsgResult::No << MsgResult::Yes;
    QTest::keyClick(c, Qt::Key_Escape);
    QVERIFY(c->isVisible());
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY(m_dialogs->shown.first().text.contains(QStringLiteral("niet opgeslagen")));
    QCOMPARE(m_dialogs->shown.first().standaard, MsgDefault::No);
    QCOMPARE(racedata().lossing.textMatrix(lossingrij::GpsNoord, 1), QStringLiteral("+471111.00"));
    QTest::keyClick(c, Qt::Key_Escape);
    QVERIFY(!c->isVisible());
    QCOMPARE(globals().taakgesloten, -1);
    QCOMPARE(QDir(m_folder->file(QStringLiteral("vluchten"))).entryList(QDir::Files), vluchtenVoor);
    QVERIFY(m_geopend.isEmpty());
}

void TestGuiConcour::releaseDateFromTheProgrammeWhenNoneIsStored_data()
{
    QTest::addColumn<QString>("bewaard");
    QTest::addColumn<QString>("getoond");
    QTest::newRow("saved without a date") << QString() << "18-05-2024 00:00:00";
    QTest::newRow("saved with an unreadable date") << "31-02-2024" << "18-05-2024 00:00:00";
    QTest::newRow("a date of its own stays") << "17-05-2024 08:05:30" << "17-05-2024 08:05:30";
}

void TestGuiConcour::releaseDateFromTheProgrammeWhenNoneIsStored()
{
    QFETCH(QString, bewaard);
    QFETCH(QString, getoond);
    Grid lossing;
    lossing.setRows(lossingrij::Rijen);
    lossing.setCols(2);
    lossing.setTextMatrix(lossingrij::Losdatum, 1, bewaard);
    lossing.setTextMatrix(lossingrij::SoortLossing, 1, QStringLiteral("5"));
    QVERIFY(lossing.saveGrid(m_folder->file(QStringLiteral("vluchten/BOURGES_lossing.grd")), GridSave::WithLayout));
    concourOntladen();
    globals().losdatum = QDateTime(QDate(2023, 1, 1), QTime(9, 0));   // of a race opened before
    QCOMPARE(wedvluchtladen(globals().programmarij).uitkomst, Raceopening::Geopend);
    QCOMPARE(racedata().lossing.textMatrix(lossingrij::Losdatum, 1), getoond);
    QCOMPARE(datumtekst(globals().losdatum), getoond);
}

// "Aantal te printen kopieen": the setting when there is one, else 2.
void TestGuiConcour::copiesToPrint_data()
{
    QTest::addColumn<QString>("instelling");
    QTest::addColumn<QString>("kopieen");
    QTest::newRow("no setting") << QString() << "2";
    QTest::newRow("set to 0") << "0" << "0";
    QTest::newRow("set to 3") << "3" << "3";
}

void TestGuiConcour::copiesToPrint()
{
    QFETCH(QString, instelling);
    QFETCH(QString, kopieen);
    if (!instelling.isEmpty())
        QVERIFY(schrijfini(inipad(), QStringLiteral("Instellingen"), QStringLiteral("Nkopie"), instelling));
    globals().Nkopie = qint16(instelling.toInt());
    concourOntladen();
    QCOMPARE(wedvluchtladen(globals().programmarij).uitkomst, Raceopening::Geopend);
    Concour *c = openDialoog();
    QCOMPARE(c->findChild<QLineEdit *>(QStringLiteral("Text1"))->text(), kopieen);
}

QTEST_MAIN(TestGuiConcour)
#include "tst_gui_concour.moc"

// A race that holds pool sheets runs on the pool system they were entered
// under. Its OK takes a copy of each system until the race holds sheets of
// it; afterwards a pool that moved in the program folder's system does not
// reach the race (said, nothing recomputed), and a changed stake reaches it
// only when the user lets every sheet be recomputed ("Nee": none is, and
// the race keeps the stake it was basketed at). A recomputation that fails
// leaves every sheet as it was.
void TestGuiConcour::basketedRaceKeepsItsPoolSystem()
{
    RaceData &rd = racedata();
    const QString pro = m_folder->file(QStringLiteral("A01-NPO.pro"));
    const QString kopie = m_folder->file(QStringLiteral("vluchten/BOURGES_A01-NPO.pro"));
    openDialoog();
    klik("Command3");
    QVERIFY(QFileInfo::exists(kopie));
    QCOMPARE(m_dialogs->messages(), QStringList());

    // Two sheets of A01: prices 51, 102 and 153 cents, freight 35.
    RecordStore &vspoule = shared().vspoule;
    const auto blad = [&](const QString &lid, int inleg, int p2, int p3, const QString &bedrag) {
        vspoule.addNew();
        vspoule.setField(QStringLiteral("Org"), QStringLiteral("A01"));
        vspoule.setField(QStringLiteral("OrgLid"), QStringLiteral("A01") + lid);
        vspoule.setField(QStringLiteral("Lid"), lid);
        vspoule.setField(pouleTelling(1), inleg);
        vspoule.setField(pouleTelling(2), p2);
        vspoule.setField(pouleTelling(3), p3);
        vspoule.setField(QStringLiteral("Bedrag"), bedrag);
        QVERIFY(vspoule.update());
    };
    blad(QStringLiteral("22010001"), 2, 2, 1, QStringLiteral("5.29"));
    blad(QStringLiteral("22010002"), 1, 0, 1, QStringLiteral("2.39"));
    const auto bedragen = [&] {
        QStringList uit;
        vspoule.setIndex(QStringLiteral("OrgLid"));
        for (vspoule.moveFirst(); !vspoule.eof(); vspoule.moveNext())
            uit << vspoule.text(QStringLiteral("Bedrag")).trimmed();
        return uit;
    };
    const auto wijzig = [&](const std::function<void(Grid &)> &stap) {
        Grid g;
        QVERIFY(g.loadGrid(pro, GridSave::WithLayout));
        stap(g);
        QVERIFY(poolsysteem::bewaren(g, pro));
    };

    // The editor removed "Poule: 1": the pools below moved up a row.
    Grid bewaard;
    QVERIFY(bewaard.loadGrid(pro, GridSave::WithLayout));
    wijzig([](Grid &g) { poolsysteem::regelVerwijderen(g, 2); });
    m_dialogs->messageAnswers << MsgResult::Ok;
    openDialoog();
    klik("Command3");
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY2(m_dialogs->messages().first().contains(QStringLiteral("De wedvlucht houdt de poulen waaronder is "
                                                                   "ingekorfd; geen poulestaat is herberekend")),
             qPrintable(m_dialogs->messages().first()));
    QCOMPARE(rd.pooltabel[1].poulenaam[2].trimmed(), QStringLiteral("POULE 2"));
    QCOMPARE(rd.pooltabel[1].inlegbedrag[3], 150);
    QCOMPARE(bedragen(), (QStringList{"5.29", "2.39"}));
    QCOMPARE(m_geopend.size(), 2);

    // Back to its pools, with the stake of "POULE 3" raised by 10 cents.
    wijzig([&](Grid &g) {
        g.copyFrom(bewaard);
        g.setTextMatrix(3, poolsysteem::KolInleg, QStringLiteral("160"));
    });
    m_dialogs->shown.clear();
    m_dialogs->messageAnswers << MsgResult::No << MsgResult::Ok;
    openDialoog();
    klik("Command3");
    QVERIFY2(m_dialogs->shown.first().text.contains(QStringLiteral("Poule: 2 POULE 3 1,53 -> 1,63")),
             qPrintable(m_dialogs->shown.first().text));
    QVERIFY(m_dialogs->shown.first().text.contains(QStringLiteral("Alle 2 poulestaten van A01-NPO herberekenen")));
    QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("geen poulestaat is herberekend")));
    QCOMPARE(rd.pooltabel[1].inlegbedrag[3], 150);
    QCOMPARE(bedragen(), (QStringList{"5.29", "2.39"}));

    // "Ja" on a store that fails: none is recomputed, and the race keeps
    // its stake.
    {
        faults::FailingWrites vol(faults::Writer::Store, 0);
        m_dialogs->shown.clear();
        m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
        openDialoog();
        klik("Command3");
    }
    QVERIFY2(m_dialogs->messages().last().contains(QStringLiteral("het herberekenen is mislukt")),
             qPrintable(m_dialogs->messages().last()));
    QCOMPARE(rd.pooltabel[1].inlegbedrag[3], 150);
    QCOMPARE(bedragen(), (QStringList{"5.29", "2.39"}));

    m_dialogs->shown.clear();
    m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Ok;
    openDialoog();
    klik("Command3");
    QVERIFY(m_dialogs->messages().last().contains(QStringLiteral("alle 2 poulestaten zijn herberekend")));
    QCOMPARE(rd.pooltabel[1].inlegbedrag[3], 160);
    QCOMPARE(bedragen(), (QStringList{"5.39", "2.49"}));
    // The copy follows: the next OK asks nothing.
    m_dialogs->shown.clear();
    openDialoog();
    klik("Command3");
    QVERIFY(m_dialogs->shown.isEmpty());
}
