// Opening a race: its stores created on first opening and found again with
// their data, the release table filled from the programme or taken from the
// saved table, and the races that cannot be opened.

#include "coresupport.h"
#include "race_setup/koppelingen.h"
#include "support_racesetup.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "race_setup/racedata.h"
#include "race_setup/raceopening.h"
#include "race_setup/releasesites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace qor;

// Opens a race with wedvluchtladen() and checks the three stores, the release and organisation
// tables, and what does or does not reach the disk. kies() takes the place of the race choice: it
// adds a programme row, remembers it in m_rij and fills the fields of globals() that describe the
// chosen race. Tests then put files in the vluchten folder before opening, or change stores and
// tables after it, and look at the outcome in shared(), racedata() and globals(). These are shared
// by the whole process, so they are reset before and after each case.
class TestRaceOpening : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstOpeningCreatesTheStores();
    void reopeningFindsTheData();
    void savedReleaseTableIsTaken();
    void savedReleaseTableIgnoredForSiteChange();
    void savedOrganisationTableSelectsRowOne();
    void unsafeRaceNameIsRefused_data();
    void unsafeRaceNameIsRefused();
    void storeThatIsNoStoreIsPutAsideAndMadeAnew_data();
    void storeThatIsNoStoreIsPutAsideAndMadeAnew();
    void editedReleaseCoordinatesGoIntoTheProgrammeFile();
    void organisationTableThatCannotServeOpensNoRace_data();
    void organisationTableThatCannotServeOpensNoRace();

private:
    void kies(const QString &naam);
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    int m_rij = 0;
};

void TestRaceOpening::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    // Connects the builder of the basketing tables to race opening as a callback.
    // firstOpeningCreatesTheStores() depends on it when it checks the column counts of the
    // voorinput() grids.
    race_setup::koppelingen().taaktabellenopmaker = taaktabellenopmaken;
    // The folder for race files starts out empty, so that the test of refused names can tell from
    // its contents that nothing was created.
    QDir().mkpath(m_folder->file(QStringLiteral("vluchten")));
    kies(QStringLiteral("BOURGES"));
}

// Shared objects, race data and site table are let go while their files are still there, and the
// folder goes last.
void TestRaceOpening::cleanup()
{
    resetShared();
    resetRaceData();
    losplaats::ontladen();
    m_folder.reset();
}

void TestRaceOpening::kies(const QString &naam)
{
    m_rij = qortest::programmaRij(QDate(2024, 5, 18), QStringLiteral("A24"), naam, QStringLiteral("+470449.10"),
                                  QStringLiteral("+022348.20"), QStringLiteral("471"));
    Globals &g = globals();
    g.programmarij = m_rij;
    g.wedvluchtcode = QStringLiteral("A24");
    // Padded with blanks, and cut if longer, to exactly 30 characters, the form in which choosing
    // a race leaves the name.
    g.wedvlucht = naam.leftJustified(30, QLatin1Char(' '), true);
    g.losplaatsbreedte = QStringLiteral("+470449.10");
    g.losplaatslengte = QStringLiteral("+022348.20");
    g.taak = 1;
}

void TestRaceOpening::firstOpeningCreatesTheStores()
{
    const Raceopening uit = wedvluchtladen(m_rij);
    QCOMPARE(uit.uitkomst, Raceopening::Geopend);
    // The 30-character name loses its padding here, and the file names below are built from this
    // short form.
    QCOMPARE(globals().wedvluchtnaam, QStringLiteral("BOURGES"));

    SharedObjects &s = shared();
    QVERIFY(s.vspoule.isOpen());
    QVERIFY(s.duif.isOpen());
    QVERIFY(s.klok.isOpen());
    // fileName() gives the path without an extension; on disk the store carries ".ISD", as the
    // test with the broken pigeon store shows.
    QCOMPARE(s.vspoule.fileName(), m_folder->file(QStringLiteral("vluchten/BOURGES_poulen")));
    QCOMPARE(s.duif.fileName(), m_folder->file(QStringLiteral("vluchten/BOURGES_duiven")));
    QCOMPARE(s.klok.fileName(), m_folder->file(QStringLiteral("vluchten/BOURGES_klokken")));
    QCOMPARE(s.vspoule.recordCount(), 0);
    // Field counts and the positions of the key fields are part of the store layout, so adding or
    // moving a field breaks these checks. OrgLid and Ringkey are also the index names by which the
    // reopening test searches.
    QCOMPARE(s.vspoule.fieldCount(), 62);
    QCOMPARE(s.vspoule.fieldName(40), QStringLiteral("OrgLid"));
    QCOMPARE(s.duif.fieldCount(), 41);
    QCOMPARE(s.duif.fieldName(18), QStringLiteral("Ringkey"));
    QCOMPARE(s.klok.fieldCount(), 18);
    QCOMPARE(s.klok.fieldName(3), QStringLiteral("SLEUTEL"));
    // Basketing: the basketing window's tables are laid out before it opens.
    QCOMPARE(voorinput().flexpoul.cols(), poulestaat::Kolommen);
    QCOMPARE(voorinput().flexduif.cols(), 41);

    // A new race's release data come from the programme row.
    const Grid &lossing = racedata().lossing;
    // The programme row holds only a date, so the release time starts at midnight: 18 May 2024
    // becomes 18 May 2024 00:00.
    QCOMPARE(leesdatumtekst(lossing.textMatrix(lossingrij::Losdatum, 1)), QDateTime(QDate(2024, 5, 18), QTime(0, 0)));
    QCOMPARE(lossing.textMatrix(lossingrij::Overnachtingen, 1), QStringLiteral("0"));
    QCOMPARE(lossing.textMatrix(lossingrij::GpsOost, 1), QStringLiteral("+022348.20"));
    QCOMPARE(lossing.textMatrix(lossingrij::GpsNoord, 1), QStringLiteral("+470449.10"));
    QCOMPARE(lossing.textMatrix(lossingrij::Losdatum, 0), QStringLiteral("Losdatum/Lostijd: "));
    // The tables reach the disk by OK, not by opening.
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("vluchten/BOURGES_lossing.grd"))));
}

// Puts one record in each store and opens the same race again without closing anything first. The
// second opening must find the existing files and leave their contents alone.
void TestRaceOpening::reopeningFindsTheData()
{
    QCOMPARE(wedvluchtladen(m_rij).uitkomst, Raceopening::Geopend);
    SharedObjects &s = shared();
    // A record is begun with addNew(), filled field by field and stored by update(); without a
    // successful update() there would be nothing to find after reopening.
    s.duif.addNew();
    s.duif.setField(QStringLiteral("Ringkey"), QStringLiteral("4-1234567"));
    s.duif.setField(QStringLiteral("Lid"), QStringLiteral("12340001"));
    QVERIFY(s.duif.update());
    s.klok.addNew();
    s.klok.setField(QStringLiteral("SLEUTEL"), QStringLiteral("1234000101"));
    QVERIFY(s.klok.update());
    s.vspoule.addNew();
    s.vspoule.setField(QStringLiteral("OrgLid"), QStringLiteral("A0112340001"));
    s.vspoule.setField(QStringLiteral("Inleg"), 7);
    QVERIFY(s.vspoule.update());

    // Opening again (the next command) closes and reopens the same files.
    QCOMPARE(wedvluchtladen(m_rij).uitkomst, Raceopening::Geopend);
    QCOMPARE(s.duif.recordCount(), 1);
    // The index has to be chosen before seek(), which searches by that key. The result 0 means the
    // record was found, and text() then reads from it.
    s.duif.setIndex(QStringLiteral("Ringkey"));
    QCOMPARE(s.duif.seek(QStringLiteral("4-1234567")), 0);
    QCOMPARE(s.duif.text(QStringLiteral("Lid")), QStringLiteral("12340001"));
    QCOMPARE(s.klok.recordCount(), 1);
    s.vspoule.setIndex(QStringLiteral("OrgLid"));
    QCOMPARE(s.vspoule.seek(QStringLiteral("A0112340001")), 0);
    QCOMPARE(s.vspoule.field(QStringLiteral("Inleg")).toInt(), 7);
}

void TestRaceOpening::savedReleaseTableIsTaken()
{
    // A multi-day race saved with two nights, a cut-off speed with a decimal
    // comma and the morning-release method.
    Grid opgeslagen;
    opgeslagen.setRows(6);
    opgeslagen.setCols(2);
    // No fixed rows, because row 0 already holds data: the table has one item per row, with labels
    // in column 0 and values in column 1.
    opgeslagen.setFixedRows(0);
    opgeslagen.setTextMatrix(0, 1, QStringLiteral("17-05-2024 07:15:00"));
    opgeslagen.setTextMatrix(1, 1, QStringLiteral("2"));
    opgeslagen.setTextMatrix(2, 1, QStringLiteral("+010000.00"));
    opgeslagen.setTextMatrix(3, 1, QStringLiteral("+450000.00"));
    // Written with a decimal comma, this must be read as 12.5; a conversion that accepts only a
    // point would fail on it.
    opgeslagen.setTextMatrix(4, 1, QStringLiteral("12,5"));
    opgeslagen.setTextMatrix(5, 1, QStringLiteral("6"));
    QVERIFY(opgeslagen.saveGrid(m_folder->file(QStringLiteral("vluchten/BOURGES_lossing.grd")),
                                GridSave::DataOnly));

    QCOMPARE(wedvluchtladen(m_rij).uitkomst, Raceopening::Geopend);
    const Globals &g = globals();
    const Grid &lossing = racedata().lossing;
    QCOMPARE(g.afstreepsnelheid, 12.5);
    // The method from the last saved row goes both to globals() and to racedata(), and the two
    // must agree.
    QCOMPARE(g.rekenmethode, 6);
    QCOMPARE(racedata().methode, 6);
    QCOMPARE(g.losdatum, QDateTime(QDate(2024, 5, 17), QTime(7, 15)));
    QCOMPARE(lossing.textMatrix(lossingrij::Overnachtingen, 1), QStringLiteral("2"));
    // The coordinates follow the programme row.
    QCOMPARE(g.losplaatslengte, QStringLiteral("+022348.20"));
    QCOMPARE(g.losplaatsbreedte, QStringLiteral("+470449.10"));

}

// With task 15 a saved release table is present but must not be used. The file holds two nights
// and method 8, while the expected values are the 0 nights of a new race and the method 5 that was
// set before opening.
void TestRaceOpening::savedReleaseTableIgnoredForSiteChange()
{
    Grid opgeslagen;
    opgeslagen.setRows(6);
    opgeslagen.setCols(2);
    opgeslagen.setFixedRows(0);
    opgeslagen.setTextMatrix(1, 1, QStringLiteral("2"));
    opgeslagen.setTextMatrix(5, 1, QStringLiteral("8"));
    QVERIFY(opgeslagen.saveGrid(m_folder->file(QStringLiteral("vluchten/BOURGES_lossing.grd")),
                                GridSave::DataOnly));
    globals().taak = 15;
    globals().rekenmethode = 5;
    QCOMPARE(wedvluchtladen(m_rij).uitkomst, Raceopening::Geopend);
    QCOMPARE(racedata().lossing.textMatrix(lossingrij::Overnachtingen, 1), QStringLiteral("0"));
    QCOMPARE(globals().rekenmethode, 5);
}

void TestRaceOpening::savedOrganisationTableSelectsRowOne()
{
    Grid werk;
    werk.setCols(10);
    // One heading row and one organisation. The headings are left empty in the file, so the
    // "Vracht" heading checked below must be filled in by the opening.
    werk.setRows(2);
    werk.setTextMatrix(1, 0, QStringLiteral("A01-NPO"));
    QVERIFY(werk.saveGrid(m_folder->file(QStringLiteral("vluchten/BOURGES_werk.grd")), GridSave::DataOnly));
    // A pool system named A<n> would be added to a race without organisations;
    // this race has its own.
    QVERIFY(qortest::maakPoolsysteem(m_folder->path(), QStringLiteral("A12")));

    QCOMPARE(wedvluchtladen(m_rij).uitkomst, Raceopening::Geopend);
    // The count includes the heading row: one organisation gives 2, the same as the number of rows
    // in the table. Code that loops over organisations must allow for this.
    QCOMPARE(globals().aantalorganisaties, 2);
    QCOMPARE(racedata().werk.rows(), 2);
    QCOMPARE(racedata().organisatierij(), 1);
    QCOMPARE(racedata().organisatie(), QStringLiteral("A01-NPO"));
    QCOMPARE(racedata().werk.textMatrix(0, werkkolom::Vracht), QStringLiteral("Vracht"));
}

// Names that cannot be used as the start of a file name. "../BOURGES" would lead out of the
// vluchten folder, "A/B" would point into a subfolder, and "*" is a wildcard.
void TestRaceOpening::unsafeRaceNameIsRefused_data()
{
    QTest::addColumn<QString>("naam");
    QTest::newRow("path") << "../BOURGES";
    QTest::newRow("separator") << "A/B";
    QTest::newRow("wildcard") << "BOURGES*";
    QTest::newRow("empty") << "";
}

void TestRaceOpening::unsafeRaceNameIsRefused()
{
    QFETCH(QString, naam);
    // The name is padded as it would be after a choice, so the empty case reaches the opening as
    // 30 blanks and must still count as empty.
    globals().wedvlucht = naam.leftJustified(30);
    const Raceopening uit = wedvluchtladen(m_rij);
    QCOMPARE(uit.uitkomst, Raceopening::OngeldigeNaam);
    QVERIFY(!shared().duif.isOpen());
    // The refusal has to come before the first file is made, so the folder must still be empty.
    QVERIFY(QDir(m_folder->file(QStringLiteral("vluchten"))).isEmpty());
}

void TestRaceOpening::storeThatIsNoStoreIsPutAsideAndMadeAnew_data()
{
    // Two kinds of unusable file: one of zero bytes, and one of 4096 bytes that do not form a
    // database.
    QTest::addColumn<QByteArray>("inhoud");
    QTest::newRow("killed right after the file was made") << QByteArray();
    QTest::newRow("no database") << QByteArray(4096, 'x');
}

void TestRaceOpening::storeThatIsNoStoreIsPutAsideAndMadeAnew()
{
    // The pigeon store of the race exists but is no store (a kill while it
    // was being created): opening the race makes it anew and keeps the
    // broken file aside, untouched.
    QFETCH(QByteArray, inhoud);
    const QString kapot = m_folder->file(QStringLiteral("vluchten/BOURGES_duiven.ISD"));
    QDir().mkpath(QFileInfo(kapot).absolutePath());
    QVERIFY(qortest::writeAll(kapot, inhoud));
    const Raceopening uit = wedvluchtladen(m_rij);
    QCOMPARE(uit.uitkomst, Raceopening::Geopend);
    QVERIFY(shared().duif.isOpen());
    QCOMPARE(shared().duif.recordCount(), 0);
    QCOMPARE(shared().duif.fieldName(18), QStringLiteral("Ringkey"));
    // The broken file keeps its name and extension with ".defect" placed between them, which frees
    // the original name for the new store.
    const QString opzij = m_folder->file(QStringLiteral("vluchten/BOURGES_duiven.defect.ISD"));
    QVERIFY(QFile::exists(opzij));
    // (An empty file gets SQLite's header when it is tried; other bytes stay.)
    if (!inhoud.isEmpty())
        QCOMPARE(qortest::readAll(opzij), inhoud);
}

// Follows an edited coordinate from the release table to the programme file. The edit waits in
// memory until concour::ok(), which must change both the file and the programme grid in shared().
void TestRaceOpening::editedReleaseCoordinatesGoIntoTheProgrammeFile()
{
    const QString bestand = m_folder->file(QStringLiteral("wedvluchtenprogramma.grd"));
    // The programme has to be on disk before the race is opened, since the checks below read this
    // file back to compare it before and after OK.
    QVERIFY(shared().flexprog.saveGrid(bestand, GridSave::WithLayout));
    QVERIFY(qortest::maakPoolsysteem(m_folder->path(), QStringLiteral("A01-NPO")));
    QCOMPARE(wedvluchtladen(m_rij).uitkomst, Raceopening::Geopend);
    Grid &lossing = racedata().lossing;
    lossing.setTextMatrix(lossingrij::GpsNoord, 1, QStringLiteral("+471111.00"));
    // Setting the cell only changes the grid; this call reports which row was edited. The later
    // edit of the number of nights must not make the changed latitude get lost.
    concour::lossingBewerkt(lossingrij::GpsNoord);
    lossing.setTextMatrix(lossingrij::Overnachtingen, 1, QStringLiteral("1"));
    concour::lossingBewerkt(lossingrij::Overnachtingen);
    // Nothing reaches the file before OK ("Annuleren" would drop it).
    Grid programma;
    QVERIFY(programma.loadGrid(bestand, GridSave::WithLayout));
    QCOMPARE(programma.textMatrix(m_rij, programma::GpsNoord), QStringLiteral("+470449.10"));

    QCOMPARE(concour::ok().soort, concour::OkUitkomst::Ok);
    QVERIFY(programma.loadGrid(bestand, GridSave::WithLayout));
    QCOMPARE(programma.textMatrix(m_rij, programma::GpsNoord), QStringLiteral("+471111.00"));
    // Only the latitude was edited, so the longitude in the same row must come through unchanged.
    QCOMPARE(programma.textMatrix(m_rij, programma::GpsOost), QStringLiteral("+022348.20"));
    // The drop-down list belongs to the layout and not to the cell texts, so this catches a
    // rewrite of the file that kept only the data.
    QCOMPARE(programma.colComboList(programma::SoortUitslag), shared().flexprog.colComboList(programma::SoortUitslag));
    QCOMPARE(racedata().lossing.textMatrix(lossingrij::GpsNoord, 1), QStringLiteral("+471111.00"));
    // The main window's programme holds the edit, so that saving it at
    // shut-down does not write the old coordinates back.
    QCOMPARE(shared().flexprog.textMatrix(m_rij, programma::GpsNoord), QStringLiteral("+471111.00"));
    globals().herstartnodig = 0;
    QVERIFY(bewaarwedvluchtenprogramma());
    QVERIFY(programma.loadGrid(bestand, GridSave::WithLayout));
    QCOMPARE(programma.textMatrix(m_rij, programma::GpsNoord), QStringLiteral("+471111.00"));
}

// The limit lies at 50 organisations: 50 still open and 51 are refused. An empty reden means the
// race must open; otherwise it is a piece of text that the reported reason must contain.
void TestRaceOpening::organisationTableThatCannotServeOpensNoRace_data()
{
    QTest::addColumn<QString>("bestand");
    QTest::addColumn<int>("rijen");   // organisations; 0: a damaged file
    QTest::addColumn<QString>("reden");
    QTest::newRow("51 organisations") << QStringLiteral("BOURGES_werk.grd") << 51 << QStringLiteral("51 organisaties");
    QTest::newRow("50 organisations") << QStringLiteral("BOURGES_werk.grd") << 50 << QString();
    QTest::newRow("damaged organisation table") << QStringLiteral("BOURGES_werk.grd") << 0
                                                << QStringLiteral("kan niet worden gelezen");
    QTest::newRow("damaged release table") << QStringLiteral("BOURGES_lossing.grd") << 0
                                           << QStringLiteral("kan niet worden gelezen");
}

void TestRaceOpening::organisationTableThatCannotServeOpensNoRace()
{
    QFETCH(QString, bestand);
    QFETCH(int, rijen);
    QFETCH(QString, reden);
    const QString pad = m_folder->file(QStringLiteral("vluchten/") + bestand);
    if (rijen > 0) {
        Grid werk;
        werk.setCols(10);
        // One row more than there are organisations, for the heading. The loop numbers them with
        // two digits, so r = 7 gives "A07-NPO" and r = 51 gives "A51-NPO".
        werk.setRows(rijen + 1);
        for (int r = 1; r <= rijen; ++r)
            werk.setTextMatrix(r, 0, QStringLiteral("A%1-NPO").arg(r, 2, 10, QLatin1Char('0')));
        QVERIFY(werk.saveGrid(pad, GridSave::DataOnly));
    } else {
        // Cut short: the last line's end is missing.
        QVERIFY(qortest::writeAll(pad, "QORGRID|1|data\nsize|2|2|1|0"));
    }
    // The bytes are kept for the comparison after the refusal. Unlike a broken pigeon store, an
    // unreadable or oversized table is not put aside or replaced: the file must stay exactly as it
    // was.
    const QByteArray voor = qortest::readAll(pad);
    const Raceopening uit = wedvluchtladen(m_rij);
    if (reden.isEmpty()) {
        QCOMPARE(uit.uitkomst, Raceopening::Geopend);
        QCOMPARE(racedata().werk.rows(), rijen + 1);
        return;
    }
    QCOMPARE(uit.uitkomst, Raceopening::WinkelFout);
    // The result names the file that stopped the opening, so the message can point to the right
    // table when either of the two may be at fault.
    QCOMPARE(uit.bestand, pad);
    QVERIFY2(uit.reden.contains(reden), qPrintable(uit.reden));
    QCOMPARE(qortest::readAll(pad), voor);
    // A table that is refused must leave no race half open, so the pigeon store may not be open
    // either.
    QVERIFY(!shared().duif.isOpen());
}

QTEST_GUILESS_MAIN(TestRaceOpening)
#include "tst_raceopening.moc"
