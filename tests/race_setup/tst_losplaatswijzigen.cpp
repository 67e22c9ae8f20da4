// The change of release site: every file of the race moves to the new name
// and the programme row follows, or, when a file of the new name is in the
// way or the name does not fit, nothing changes at all.

#include "coresupport.h"

#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "race_setup/losplaatswijzigen.h"
#include "race_setup/racedata.h"
#include "race_setup/releasesites.h"

#include <QDir>
#include <QTest>

using namespace qor;

// Runs losplaatswijzigen on a race in a temporary program folder and compares the outcome with the
// files on disk, the programme grid and the globals. init gives every test, and every data row of
// one, a new folder, reset shared state and a site table with just its heading row. maakRace then
// lays out the race A24-QUIEVRAIN and site adds the release site to move to, so both must run
// before the change is asked for. The successful changes are checked in the files that were
// written, the refused ones by showing that the listing is the same as before.
class TestLosplaatsWijzigen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyFileMovesAndTheProgrammeFollows();
    void aRaceWithoutPigeonStoreMovesTheRest();
    void nothingMovesWhenATargetExists();
    void nothingMovesWhenTheNameIsTooLong();
    void aSplitRaceKeepsItsAgeClass_data();
    void aSplitRaceKeepsItsAgeClass();

private:
    QStringList vluchten() const;
    void maakRace(bool metDuiven);
    int site(const QString &naam);
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    Grid m_los;
};

// The folder comes first because freshProgram works on it. The race code A24 matches the race that
// maakRace builds.
void TestLosplaatsWijzigen::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    globals().wedvluchtcode = QStringLiteral("A24");
    losplaats::opmaken(m_los);
    // The site table is a member and outlives a single test. Back at one row, the heading, the
    // first site of each test lands in row 1.
    m_los.setRows(1);
}

void TestLosplaatsWijzigen::cleanup()
{
    // The shared state goes before the folder, so that no global data outlives the directory it
    // was filled for.
    resetShared();
    resetRaceData();
    m_folder.reset();
}

// Gives bare file names without a path, so a listing taken before a change can be compared
// directly with one taken after it.
QStringList TestLosplaatsWijzigen::vluchten() const
{
    QStringList l = QDir(m_folder->file(QStringLiteral("vluchten"))).entryList(QDir::Files, QDir::Name);
    return l;
}

// Puts the race in two places: store files and grids on disk, and the work, release and programme
// grids in memory. With metDuiven false the five _duiven files are left out, which leaves ten
// store files instead of fifteen.
void TestLosplaatsWijzigen::maakRace(bool metDuiven)
{
    for (const char *w : {"_poulen", "_duiven", "_klokken"}) {
        if (!metDuiven && QByteArray(w) == "_duiven")
            continue;
        // Each file holds its own suffix and extension, such as "_klokken.ISM", so a test can see
        // that a file kept its content under the new name.
        for (const char *e : {".ISD", ".ISF", ".ISL", ".ISM", ".isn"})
            QVERIFY(qortest::writeAll(
                m_folder->file(QStringLiteral("vluchten/A24-QUIEVRAIN%1%2").arg(QLatin1String(w), QLatin1String(e))),
                QByteArray(w) + e));
    }
    RaceData &rd = racedata();
    rd.werk.setCols(werkkolom::Kolommen);
    rd.werk.setRows(2);
    rd.werk.setTextMatrix(1, werkkolom::Organisatie, QStringLiteral("A01-NPO"));
    // The release grid stands on its side: the fields are rows and the values are in column 1.
    rd.lossing.setRows(lossingrij::Rijen);
    rd.lossing.setCols(2);
    rd.lossing.setTextMatrix(lossingrij::Losdatum, 1, QStringLiteral("01-06-2024 09:00:00"));
    // The text "old" marks the two grid files on disk. As long as it is there, the grids in memory
    // have not been written over them.
    QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("vluchten/A24-QUIEVRAIN_werk.grd")), "old"));
    QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("vluchten/A24-QUIEVRAIN_lossing.grd")), "old"));

    Grid &prog = shared().flexprog;
    programma::ontwerp(prog);
    // One heading row and two races. A23 is there to show that a change to A24 leaves its
    // neighbour's row alone.
    prog.setRows(3);
    prog.setTextMatrix(1, programma::Vluchtcode, QStringLiteral("A23"));
    prog.setTextMatrix(1, programma::NaamLosplaats, QStringLiteral("A23-PERONNE"));
    prog.setTextMatrix(2, programma::Vluchtcode, QStringLiteral("A24"));
    prog.setTextMatrix(2, programma::NaamLosplaats, QStringLiteral("A24-QUIEVRAIN"));
}

// Appends a site and returns its row number, which is the row count from before the append. With
// just the heading present that is row 1.
int TestLosplaatsWijzigen::site(const QString &naam)
{
    const int r = m_los.rows();
    m_los.setRows(r + 1);
    m_los.setTextMatrix(r, losplaats::Naam, naam);
    m_los.setTextMatrix(r, losplaats::GpsNoord, QStringLiteral("+500300.00"));
    m_los.setTextMatrix(r, losplaats::GpsOost, QStringLiteral("+042000.00"));
    m_los.setTextMatrix(r, losplaats::NpoCode, QStringLiteral("0123"));
    return r;
}

void TestLosplaatsWijzigen::everyFileMovesAndTheProgrammeFollows()
{
    maakRace(true);
    // The blanks after CHIMAY are deliberate: the new race name has to come out as A24-CHIMAY
    // without them, or they would end up in the file names.
    const Losplaatswijziging w = losplaatswijzigen(QStringLiteral("A24-QUIEVRAIN"), m_los, site(QStringLiteral("CHIMAY  ")));
    QCOMPARE(w.soort, Losplaatswijziging::Gelukt);
    QCOMPARE(w.nieuwenaam, QStringLiteral("A24-CHIMAY"));
    // Three stores times five extensions plus the two grid files makes 17 names. Comparing the
    // whole listing also shows that nothing is left under the old name.
    QStringList verwacht;
    for (const char *s : {"_duiven", "_klokken", "_poulen"})
        for (const char *e : {".ISD", ".ISF", ".ISL", ".ISM", ".isn"})
            verwacht << QStringLiteral("A24-CHIMAY%1%2").arg(QLatin1String(s), QLatin1String(e));
    verwacht << QStringLiteral("A24-CHIMAY_lossing.grd") << QStringLiteral("A24-CHIMAY_werk.grd");
    verwacht.sort();
    QStringList echt = vluchten();
    echt.sort();
    QCOMPARE(echt, verwacht);
    QCOMPARE(qortest::readAll(m_folder->file(QStringLiteral("vluchten/A24-CHIMAY_klokken.ISM"))),
             QByteArray("_klokken.ISM"));

    Grid lossing;
    // The file on disk held just "old" before the change, so finding the site's coordinates and
    // the release time here proves that the grid in memory was written out under the new name.
    QVERIFY(lossing.loadGrid(m_folder->file(QStringLiteral("vluchten/A24-CHIMAY_lossing.grd")), GridSave::DataOnly));
    QCOMPARE(lossing.textMatrix(lossingrij::GpsNoord, 1), QStringLiteral("+500300.00"));
    QCOMPARE(lossing.textMatrix(lossingrij::Losdatum, 1), QStringLiteral("01-06-2024 09:00:00"));

    // The programme is read back from its file and not from shared(), so this also fails when the
    // change is made in memory but not saved.
    Grid prog;
    QVERIFY(prog.loadGrid(programma::bestand(), GridSave::WithLayout));
    QCOMPARE(prog.textMatrix(1, programma::NaamLosplaats), QStringLiteral("A23-PERONNE"));
    QCOMPARE(prog.textMatrix(2, programma::NaamLosplaats), QStringLiteral("A24-CHIMAY"));
    QCOMPARE(prog.textMatrix(2, programma::GpsOost), QStringLiteral("+042000.00"));
    // The code as the site table writes it, so that the race choice finds it.
    QCOMPARE(prog.textMatrix(2, programma::LosplCode), QStringLiteral("0123"));
    // The site that was added last is the last row, so the code stored in the programme must lead
    // back to it.
    QCOMPARE(losplaats::zoek(m_los, prog.textMatrix(2, programma::LosplCode)), m_los.rows() - 1);
    QCOMPARE(globals().wedvluchtnaam, QStringLiteral("A24-CHIMAY"));
    QCOMPARE(globals().losplaatscode, QStringLiteral("0123"));
}

void TestLosplaatsWijzigen::aRaceWithoutPigeonStoreMovesTheRest()
{
    maakRace(false);
    const Losplaatswijziging w = losplaatswijzigen(QStringLiteral("A24-QUIEVRAIN"), m_los, site(QStringLiteral("CHIMAY")));
    QCOMPARE(w.soort, Losplaatswijziging::Gelukt);
    // Two stores of five files make ten, and the two grid files bring it to 12, so the list of
    // moved files counts the grids as well.
    QCOMPARE(w.verplaatst.size(), 12);
    for (const QString &f : vluchten()) {
        QVERIFY(f.startsWith(QStringLiteral("A24-CHIMAY")));
        QVERIFY(!f.contains(QStringLiteral("_duiven")));
    }
}

void TestLosplaatsWijzigen::nothingMovesWhenATargetExists()
{
    maakRace(true);
    // One blocking file among the targets must hold back the whole race. It is written before the
    // listing is taken, so it belongs to the state that has to stay the same.
    QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("vluchten/A24-CHIMAY_klokken.ISM")), "in the way"));
    QStringList voor = vluchten();
    const Losplaatswijziging w = losplaatswijzigen(QStringLiteral("A24-QUIEVRAIN"), m_los, site(QStringLiteral("CHIMAY")));
    QCOMPARE(w.soort, Losplaatswijziging::DoelBestaat);
    QVERIFY(w.bestand.endsWith(QStringLiteral("A24-CHIMAY_klokken.ISM")));
    QVERIFY(!losplaatswijzigingmelding(w).isEmpty());
    QCOMPARE(vluchten(), voor);
    // Still "old", so the refusal came before the work grid was written, even to its existing
    // name.
    QCOMPARE(qortest::readAll(m_folder->file(QStringLiteral("vluchten/A24-QUIEVRAIN_werk.grd"))), QByteArray("old"));
    QCOMPARE(shared().flexprog.textMatrix(2, programma::NaamLosplaats), QStringLiteral("A24-QUIEVRAIN"));
    // maakRace fills the programme in memory without saving it, so a file here could come only
    // from the change itself.
    QVERIFY(!QFile::exists(programma::bestand()));
}

void TestLosplaatsWijzigen::nothingMovesWhenTheNameIsTooLong()
{
    maakRace(true);
    QStringList voor = vluchten();
    // The site name has 30 characters and becomes 34 with "A24-" in front. The refusal is reported
    // as its own kind and leaves the folder and the programme file untouched.
    const Losplaatswijziging w = losplaatswijzigen(QStringLiteral("A24-QUIEVRAIN"), m_los,
                                                   site(QStringLiteral("SAINT-QUENTIN-EN-TOURMONT-NORD")));
    QCOMPARE(w.soort, Losplaatswijziging::NaamTeLang);
    QCOMPARE(vluchten(), voor);
    QVERIFY(!QFile::exists(programma::bestand()));
}

// A race split into age classes keeps its class suffix at the new site.
void TestLosplaatsWijzigen::aSplitRaceKeepsItsAgeClass_data()
{
    // The first column is the race name before the change, the second the name expected after it.
    // Just the middle part, the site, may differ.
    QTest::addColumn<QString>("oud");
    QTest::addColumn<QString>("nieuw");
    QTest::newRow("old birds") << "X01-QUIEVRAIN-Oud" << "X01-CHIMAY-Oud";
    QTest::newRow("young birds") << "X01-QUIEVRAIN-Jong" << "X01-CHIMAY-Jong";
    QTest::newRow("yearlings") << "X01-QUIEVRAIN-Jaarlingen" << "X01-CHIMAY-Jaarlingen";
    QTest::newRow("not split") << "X01-QUIEVRAIN" << "X01-CHIMAY";
}

void TestLosplaatsWijzigen::aSplitRaceKeepsItsAgeClass()
{
    QFETCH(QString, oud);
    QFETCH(QString, nieuw);
    // init sets A24, but the names in these rows begin with X01, so the code is changed to match.
    globals().wedvluchtcode = QStringLiteral("X01");
    // One pigeon file is enough here: the change must also succeed without the other stores and
    // without a programme row for the race.
    QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("vluchten/%1_duiven.ISD").arg(oud)), "duiven"));
    const Losplaatswijziging w = losplaatswijzigen(oud, m_los, site(QStringLiteral("CHIMAY")));
    QCOMPARE(w.soort, Losplaatswijziging::Gelukt);
    QCOMPARE(w.nieuwenaam, nieuw);
    QCOMPARE(globals().wedvluchtnaam, nieuw);
    // The filter keeps other files in the folder out of the comparison. The list must hold exactly
    // one name, so a copy left under the old name would fail too.
    QCOMPARE(vluchten().filter(QStringLiteral("_duiven.ISD")), QStringList{nieuw + QStringLiteral("_duiven.ISD")});
}

QTEST_GUILESS_MAIN(TestLosplaatsWijzigen)
#include "tst_losplaatswijzigen.moc"
