// The release-site table: coordinates as stored, whole-code look-up, the
// federation's ".LP" list, copying the table file in and out, and taking a
// site as the race's release site.

#include "coresupport.h"
#include "support_racesetup.h"

#include "core/globals.h"
#include "platform/grid.h"
#include "race_setup/releasesites.h"
#include "testpaths.h"

#include <QFile>
#include <QTest>

using namespace qor;

// Exercises the release-site table of the losplaats namespace, which lives in memory and has one
// file on disk. Tests fill it by adding rows, by importing an ".LP" list or by writing the file
// and calling laden(); bewaren() writes it out and ontladen() drops it from memory. Because the
// table outlives a single test, init() and cleanup() unload it and delete its file. Several tests
// count on that, as they expect fixed row numbers or row totals.
class TestReleaseSites : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void coordinates_data();
    void coordinates();
    void loadingNormalisesAndSorts();
    void lookUpTakesTheWholeCode_data();
    void lookUpTakesTheWholeCode();
    void importsALpList();
    void importedTableExportsToTheSameBytes();
    void copyOntoItselfKeepsTheFile();
    void okMakesTheSiteTheRaceSite();

private:
    QByteArray fixture() const;
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestReleaseSites::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    losplaats::ontladen();
    QFile::remove(losplaats::bestand());
}

void TestReleaseSites::cleanup()
{
    QFile::remove(losplaats::bestand());   // the unload must not write into a removed folder
    losplaats::ontladen();
    m_folder.reset();
}

// Gives the list as raw bytes, because turning its Windows-1252 text into characters is the
// import's own job. The path is joined at compile time from the QOR_TEST_DATA macro and the
// literal after it.
QByteArray TestReleaseSites::fixture() const
{
    return qortest::readAll(QStringLiteral(QOR_TEST_DATA "/race_setup/sites.LP"));
}

// The stored form is a sign, six digits, a point and two decimals. "515530,12" gains a plus sign
// and a point, "-012345.6" gains a second decimal, and an empty text becomes zero. A value already
// in this form must come back unchanged, so converting twice does no harm.
void TestReleaseSites::coordinates_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("uit");
    QTest::newRow("decimal comma") << "515530,12" << "+515530.12";
    QTest::newRow("west") << "-012345.6" << "-012345.60";
    QTest::newRow("empty") << "" << "+000000.00";
    QTest::newRow("already stored") << "+470449.10" << "+470449.10";
}

void TestReleaseSites::coordinates()
{
    QFETCH(QString, in);
    QFETCH(QString, uit);
    QCOMPARE(losplaats::coordinaat(in), uit);
}

// Writes an unsorted file with loose coordinates directly, bypassing the table in memory, so that
// laden() has to do the sorting and the conversion.
void TestReleaseSites::loadingNormalisesAndSorts()
{
    Grid g;
    g.setCols(losplaats::Kolommen);
    g.setRows(3);
    g.setTextMatrix(1, losplaats::Naam, QStringLiteral("NOYON"));
    g.setTextMatrix(1, losplaats::GpsNoord, QStringLiteral("493449,5"));
    g.setTextMatrix(2, losplaats::Naam, QStringLiteral("ARRAS"));
    g.setTextMatrix(2, losplaats::XasNpo, QStringLiteral("123456"));
    QVERIFY(g.saveGrid(losplaats::bestand(), GridSave::DataOnly));

    losplaats::laden();
    const Grid &t = losplaats::tabel();
    QCOMPARE(t.rows(), 3);
    QCOMPARE(t.textMatrix(1, losplaats::Naam), QStringLiteral("ARRAS"));
    // ARRAS was row 2 in the file and is now row 1. Its other cells must move with the name, and
    // its missing latitude is filled in as zero.
    QCOMPARE(t.textMatrix(1, losplaats::XasNpo), QStringLiteral("123456"));
    QCOMPARE(t.textMatrix(1, losplaats::GpsNoord), QStringLiteral("+000000.00"));
    QCOMPARE(t.textMatrix(2, losplaats::GpsNoord), QStringLiteral("+493449.50"));
    QCOMPARE(t.textMatrix(0, losplaats::NpoCode), QStringLiteral("    NPO-code"));
    QVERIFY(t.colHidden(losplaats::XasNpo));
    QVERIFY(!t.colHidden(losplaats::Basisafstand));
}

// Row numbers follow the order in which the test adds its sites: 1234 is row 1, 123 is row 2 and
// AB1 is row 3. Codes of digits also match as numbers, so "0123" finds row 2 and "01234" row 1,
// while -1 means there is no such site.
void TestReleaseSites::lookUpTakesTheWholeCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("rij");
    QTest::newRow("exact") << "123" << 2;
    QTest::newRow("blanks and case") << " ab1 " << 3;
    QTest::newRow("prefix of a longer code") << "12" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("digits as a number") << "0123" << 2;
    QTest::newRow("digits as a number, the longer code") << "01234" << 1;
}

void TestReleaseSites::lookUpTakesTheWholeCode()
{
    QFETCH(QString, code);
    QFETCH(int, rij);
    // The longer code stands first on purpose: a search that accepted a prefix would answer row 1
    // for "123" before reaching row 2.
    qortest::losplaatsRij(QStringLiteral("A"), QStringLiteral("1234"), QString(), QString());
    qortest::losplaatsRij(QStringLiteral("B"), QStringLiteral("123"), QString(), QString());
    qortest::losplaatsRij(QStringLiteral("C"), QStringLiteral("AB1"), QString(), QString());
    QCOMPARE(losplaats::zoek(losplaats::tabel(), code), rij);
}

void TestReleaseSites::importsALpList()
{
    // NOYON is known under its code with freight and base distance; the list
    // renames it and moves it, keeping what the list does not hold.
    const int noyon = qortest::losplaatsRij(QStringLiteral("OUD NOYON"), QStringLiteral("0123"), QStringLiteral("40"),
                                            QStringLiteral("300000"), QStringLiteral("+000000.00"),
                                            QStringLiteral("+000000.00"));
    Grid &t = losplaats::tabel();
    // The tick is not part of the list, so it must survive the import just as the freight and base
    // distance do.
    t.setCellChecked(noyon, losplaats::Selectie, CellCheck::Checked);

    // The result counts the site lines taken in, updated or new: one update and three additions
    // give 4. With the heading row and the site already present, the table then has 5 rows.
    QCOMPARE(losplaats::importeerLP(t, fixture()), 4);
    QCOMPARE(t.rows(), 5);   // NOYON updated, three sites appended
    // The name is stored with the blanks that fill it out in the list, which is why other names
    // are trimmed before they are compared. KORT has none, because its line stops there.
    QCOMPARE(t.textMatrix(noyon, losplaats::Naam), QStringLiteral("NOYON               "));
    QCOMPARE(t.textMatrix(noyon, losplaats::GpsNoord), QStringLiteral("+493449.00"));
    QCOMPARE(t.textMatrix(noyon, losplaats::GpsOost), QStringLiteral("+025959.00"));
    QCOMPARE(t.textMatrix(noyon, losplaats::Vracht), QStringLiteral("40"));
    QCOMPARE(t.textMatrix(noyon, losplaats::Basisafstand), QStringLiteral("300000"));
    QCOMPARE(t.cellChecked(noyon, losplaats::Selectie), CellCheck::Checked);

    const int bourges = losplaats::zoek(t, QStringLiteral("0471"));
    QVERIFY(bourges > 0);
    QCOMPARE(t.textMatrix(bourges, losplaats::Naam).trimmed(), QStringLiteral("BOURGES"));
    QCOMPARE(t.textMatrix(bourges, losplaats::GpsOost), QStringLiteral("+022348.20"));
    // Windows-1252 names come in as text.
    const int chateauroux = losplaats::zoek(t, QStringLiteral("1234"));
    QCOMPARE(t.textMatrix(chateauroux, losplaats::Naam).trimmed(), QString::fromUtf8("CHÂTEAUROUX"));
    // A short line fills what it lacks with nothing.
    const int kort = losplaats::zoek(t, QStringLiteral("999"));
    QCOMPARE(t.textMatrix(kort, losplaats::Naam), QStringLiteral("KORT"));
    // The import leaves a missing coordinate empty; the zero value "+000000.00" for empty cells is
    // put in when a table is loaded from its file.
    QCOMPARE(t.textMatrix(kort, losplaats::GpsNoord), QString());

    // Lines of other kinds change nothing.
    QCOMPARE(losplaats::importeerLP(t, QByteArray("0471XXXX\r\n2123YYYY\r\n")), 0);
    QCOMPARE(t.rows(), 5);

    // A site line without a code adds no row, however often it is read, and
    // is listed.
    for (int keer = 0; keer < 2; ++keer) {
        // The list is new on each pass, so the one message expected is that of this import alone.
        // Lines are counted from 1 and the message quotes the line itself.
        QStringList fouten;
        QCOMPARE(losplaats::importeerLP(t, QByteArray("1    ZONDER CODE\r\n"), &fouten), 0);
        QCOMPARE(t.rows(), 5);
        QCOMPARE(fouten, QStringList{"Regel 1: geen losplaatscode (1    ZONDER CODE)"});
    }
}

void TestReleaseSites::importedTableExportsToTheSameBytes()
{
    losplaats::laden();
    QCOMPARE(losplaats::importeerLP(losplaats::tabel(), fixture()), 4);
    QVERIFY(losplaats::bewaren());
    const QByteArray opgeslagen = qortest::readAll(losplaats::bestand());
    QVERIFY(!opgeslagen.isEmpty());

    const QString export_ = m_folder->file(QStringLiteral("usb/losplaatsen.grd"));
    QVERIFY(losplaats::kopieer(losplaats::bestand(), export_));
    // The export must be a byte-for-byte copy of the saved file, not a table written out afresh.
    QCOMPARE(qortest::readAll(export_), opgeslagen);

    // Imported again at another station, the table reads the same sites.
    QFile::remove(losplaats::bestand());
    // With both the file and the table in memory gone, the sites read below can only have come
    // from the copied file.
    losplaats::ontladen();
    QVERIFY(losplaats::kopieer(export_, losplaats::bestand()));
    losplaats::laden();
    const Grid &t = losplaats::tabel();
    QCOMPARE(t.rows(), 5);
    QCOMPARE(t.textMatrix(losplaats::zoek(t, QStringLiteral("0471")), losplaats::GpsNoord),
             QStringLiteral("+470449.10"));
}

void TestReleaseSites::copyOntoItselfKeepsTheFile()
{
    qortest::losplaatsRij(QStringLiteral("BOURGES"), QStringLiteral("471"), QString(), QString());
    QVERIFY(losplaats::bewaren());
    const QByteArray voor = qortest::readAll(losplaats::bestand());
    QVERIFY(losplaats::kopieer(losplaats::bestand(), losplaats::bestand()));
    // The same file under another spelling: "/./" makes the paths differ as text, so comparing the
    // strings would not reveal that source and target are one file.
    QVERIFY(losplaats::kopieer(m_folder->path() + QStringLiteral("/./losplaatsen.grd"), losplaats::bestand()));
    QCOMPARE(qortest::readAll(losplaats::bestand()), voor);
    // A missing source must make the copy fail before the target is touched; removing the old
    // table first would lose it here.
    QVERIFY(!losplaats::kopieer(m_folder->file(QStringLiteral("ontbreekt.grd")), losplaats::bestand()));
    QCOMPARE(qortest::readAll(losplaats::bestand()), voor);
}

void TestReleaseSites::okMakesTheSiteTheRaceSite()
{
    const int r = qortest::losplaatsRij(QStringLiteral("BOURGES"), QStringLiteral("471"), QStringLiteral("0"),
                                        QStringLiteral("250000"), QStringLiteral("+470449.10"),
                                        QStringLiteral("+022348.20"));
    Globals &g = globals();
    // A leftover freight that must give way to the site's own "0". A freight of zero is a real
    // value and must not be treated as "not filled in", which would leave 77 standing.
    g.vrachtcenten = 77;
    losplaats::kiezen(r);
    // Taking a site fills the same race fields as choosing a programme row, with the name again
    // padded to 30 characters.
    QCOMPARE(g.wedvlucht, QStringLiteral("BOURGES").leftJustified(30));
    QCOMPARE(g.programmabreedte, QStringLiteral("+470449.10"));
    QCOMPARE(g.losplaatslengte, QStringLiteral("+022348.20"));
    QCOMPARE(g.basisafstand, 250000.0);
    QCOMPARE(g.npo_loscode, 471);
    QCOMPARE(g.vrachtcenten, 0.0);
}

QTEST_GUILESS_MAIN(TestReleaseSites)
#include "tst_releasesites.moc"
