// The three tables of the arrival-report window: headings after the speed
// unit, members listed once, basketed pigeons summed per station of the
// organisation, and a second call that changes nothing.

#include "core/records.h"
#include "core/recordstore.h"
#include "core/uitslagkoppen.h"
#include "platform/grid.h"

#include "coresupport.h"

#include <QTest>

using namespace qor;

namespace {

// Adds one pool sheet with `inleg` pigeons. Fields 53 and 57 are keys joined from the parts and
// must agree with fields 37 and 38: ABC, 0202 and 21001001 give ABC0202 and ABC020221001001.
void sheet(RecordStore &vspoule, const QString &org, const QString &lokaal, const QString &lid, int inleg)
{
    vspoule.addNew();
    vspoule.setField(1, inleg);
    vspoule.setField(37, lokaal);
    vspoule.setField(38, lid);
    vspoule.setField(53, org + lokaal);
    vspoule.setField(57, org + lokaal + lid);
    qortest::fixture(vspoule.update(), vspoule.lastError());
}

// An empty `opUitslag` is a case of its own: the members table then falls back on `naam`, as for
// PIETERS P, while 21001001 appears as J. JANSEN and not as JANSEN J.
void member(RecordStore &lid, const QString &nr, const QString &naam, const QString &opUitslag)
{
    lid.addNew();
    lid.setField(QStringLiteral("NPO-lidnr"), nr);
    lid.setField(QStringLiteral("Naam"), naam);
    lid.setField(QStringLiteral("Naam op uitslag"), opUitslag);
    lid.setField(QStringLiteral("Woonplaats"), QStringLiteral("ASSEN"));
    lid.setField(QStringLiteral("GPS-Noord"), QStringLiteral("525959.00"));
    qortest::fixture(lid.update(), lid.lastError());
}

} // namespace

// Each test starts from the same three members and five sheets in new stores and fills grids of
// its own, so the expected rows can be worked out by hand from init().
class TestUitslagkoppen : public QObject {
    Q_OBJECT
private:
    qortest::ProgramFolder *m_folder = nullptr;
    RecordStore m_vspoule;
    RecordStore m_lid;

private slots:
    void init()
    {
        m_folder = new qortest::ProgramFolder;
        qortest::freshProgram(*m_folder);
        QVERIFY(createStore(m_vspoule, m_folder->file("race_poulen"), PouleRecord()));
        QVERIFY(createStore(m_lid, m_folder->file("lid"), LidRecord()));
        member(m_lid, "21001001", "JANSEN J", "J. JANSEN");
        member(m_lid, "21001002", "PIETERS P", "");
        member(m_lid, "21001003", "KLAASSEN K", "");
        // A member at two stations, a sheet of a member who is not in the
        // member store, and a sheet of another organisation.
        sheet(m_vspoule, "ABC", "0202", "21001001", 4);
        // Added after a sheet of station 0202, so that the ascending order of the stations in the
        // result cannot come from the order of adding.
        sheet(m_vspoule, "ABC", "0101", "21001002", 3);
        sheet(m_vspoule, "XYZ", "0101", "21001003", 7);
        sheet(m_vspoule, "ABC", "0101", "21001001", 5);
        sheet(m_vspoule, "ABC", "0202", "99999999", 2);
    }
    void cleanup()
    {
        // The stores close before the folder that holds their files is deleted.
        qortest::fixture(m_vspoule.close(), m_vspoule.lastError());
        qortest::fixture(m_lid.close(), m_lid.lastError());
        delete m_folder;
    }

    void stationsAndMembersOfTheOrganisation()
    {
        Grid meldpost, leden, gezet;
        uitslagkoppen({meldpost, leden, gezet}, "ABC", m_vspoule, m_lid, 2);

        // One heading row and two stations. Station 0101 has 3 + 5 = 8 pigeons and station 0202
        // has 4 + 2 = 6; the 7 pigeons of XYZ are at 0101 as well but must stay out.
        QCOMPARE(gezet.rows(), 3);
        QCOMPARE(gezet.textMatrix(1, 0), QStringLiteral("0101"));
        QCOMPARE(gezet.textMatrix(1, 1), QStringLiteral("8"));
        QCOMPARE(gezet.textMatrix(2, 0), QStringLiteral("0202"));
        QCOMPARE(gezet.textMatrix(2, 1), QStringLiteral("6"));   // the unknown member's pigeons count

        // Each member once, in the order of the sheets, under the printed name.
        QCOMPARE(leden.rows(), 3);
        // 21001001 has sheets at both stations but gets one row. 99999999 gets none, as the member
        // store does not know it, and 21001003 has a sheet for XYZ only.
        QCOMPARE(leden.textMatrix(1, 1), QStringLiteral("21001001"));
        QCOMPARE(leden.textMatrix(1, 2), QStringLiteral("J. JANSEN"));
        QCOMPARE(leden.textMatrix(1, 5), QStringLiteral("ASSEN"));
        QCOMPARE(leden.textMatrix(1, 9), QStringLiteral("525959.00"));
        QCOMPARE(leden.textMatrix(2, 1), QStringLiteral("21001002"));
        QCOMPARE(leden.textMatrix(2, 2), QStringLiteral("PIETERS P"));
        QVERIFY(leden.colHidden(0) && leden.colHidden(7) && leden.colHidden(8));

        // Both rows are fixed headings, so the table starts without arrivals.
        QCOMPARE(meldpost.rows(), 2);
        QCOMPARE(meldpost.fixedRows(), 2);
        QCOMPARE(meldpost.textMatrix(1, 8), QStringLiteral("M/sec"));
        QCOMPARE(meldpost.colDataType(13), ColType::Boolean);
    }

    void secondCallChangesNothing()
    {
        Grid meldpost, leden, gezet;
        uitslagkoppen({meldpost, leden, gezet}, "ABC", m_vspoule, m_lid, 2);
        // Plays the part of work already in the table. The second call asks for unit 3, so a
        // rebuild would show as MM/sec in the heading or as a lost row 4.
        meldpost.setRows(5);
        meldpost.setTextMatrix(4, 1, "21001002");
        uitslagkoppen({meldpost, leden, gezet}, "ABC", m_vspoule, m_lid, 3);
        QCOMPARE(meldpost.rows(), 5);
        QCOMPARE(meldpost.textMatrix(4, 1), QStringLiteral("21001002"));
        QCOMPARE(meldpost.textMatrix(1, 8), QStringLiteral("M/sec"));
        QCOMPARE(gezet.rows(), 3);
    }

    void headingsAndKeys()
    {
        Grid meldpost, leden, gezet;
        RecordStore gesloten;
        uitslagkoppen({meldpost, leden, gezet}, "ABC", gesloten, gesloten, 3);
        QCOMPARE(meldpost.textMatrix(1, 8), QStringLiteral("MM/sec"));
        // The speed units are 1 for M/min, 2 for M/sec and 3 for MM/sec.
        QCOMPARE(meldpostsnelheidskop(1), QStringLiteral("M/min"));
        QCOMPARE(gezet.rows(), 1);   // closed stores: headings only
        QCOMPARE(leden.rows(), 1);
        QCOMPARE(gezet.textMatrix(0, 3), QStringLiteral("%"));
        // A key gives the number of its column, 13 for turven being the Boolean column checked
        // above. An unknown key gives -1, which is no valid column.
        QCOMPARE(meldpostkolom("NAAM"), 2);
        QCOMPARE(meldpostkolom("turven"), 13);
        QCOMPARE(meldpostkolom("Gett"), 15);
        QCOMPARE(meldpostkolom("onbekend"), -1);
    }
};

QTEST_GUILESS_MAIN(TestUitslagkoppen)
#include "tst_uitslagkoppen.moc"
