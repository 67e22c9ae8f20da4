// New races made from a race on a real program folder: the team race of
// the pigeons that play in a team and the split into age classes, with the
// files of "\vluchten", the records of the copies and the programme compared
// before and after; a target that is the race itself, a target that exists
// (overwritten only when the user agrees) and a copy that cannot be made.

#include "coresupport.h"
#include "support_basketing.h"
#include "race_setup/support_racesetup.h"

#include "app/wiring.h"
#include "basketing/racesplit.h"
#include "basketing/windows/ladysl.h"
#include "basketing/windows/splitsen.h"
#include "core/globals.h"
#include "core/raceprogramme.h"
#include "core/records.h"
#include "core/shared.h"
#include "core/startup.h"
#include "core/stores.h"
#include "basketing/tasktables.h"
#include "core/windows/menucommands.h"
#include "platform/grid.h"
#include "platform/windows/dialogs.h"
#include "race_setup/losplaatswijzigen.h"
#include "race_setup/raceopening.h"
#include "race_setup/poolsystem.h"
#include "race_setup/racedata.h"
#include "race_setup/windows/taakcommandos.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

using namespace qor;

namespace {
// Member numbers of eight digits. A sheet's OrgLid key is a three-character organisation followed
// by one of these, such as "A0112340001".
const QString Jansen = QStringLiteral("12340001");
const QString Pieters = QStringLiteral("12340002");
const QString DeVries = QStringLiteral("12340003");
// The first three characters are the race's code in the programme. The copies change or keep that
// prefix in their own names, as in "X24-BOURGES-Oud" and "A24-BOURGES-Ploegen".
const QString Bron = QStringLiteral("A24-BOURGES");
} // namespace

// Qt Test runs init() and cleanup() around every test slot and every data row, so no test may
// count on files, programme rows or counters left by another. The same object serves all slots,
// which is why the members below have to be set up again each time.
class TestGuiRaceSplit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void teamRace();
    void ageClasses_data();
    void ageClasses();
    void splitPartsAddUpToTheWholeRace();
    void targetIsTheRaceItself_data();
    void targetIsTheRaceItself();
    void existingTargetOverwrittenOnlyWhenAgreed_data();
    void existingTargetOverwrittenOnlyWhenAgreed();
    void missingSourceFileStops();
    void aCodeInUseIsRefusedAndAFreeOneProposed();
    void teamRaceDoesNotTakeAnAgeClassCode();
    void commandsOpenTheWindows();

private:
    QStringList vluchten() const;
    // Names that a complete race should have on disk, built without looking at the disk, so that
    // vluchten() can be compared with them.
    QStringList racebestandenVan(const QString &naam) const;
    // "member:ring:Get(1)" of every pigeon of race `naam`, sorted; and
    // "member:Inleg:pool 2" of every sheet.
    QStringList duiven(const QString &naam);
    QStringList bladen(const QString &naam);
    // Both return the result of the window's own routine. The answers to the messages it will show
    // have to be queued in m_dialogs beforehand, in the order of the questions.
    bool ploegExport(const QString &code = QString(), const QString &naam = QString());
    bool splits(bool jaarlingen, const QString &naam8 = QString());

    // Holds the program folder of the running test. It has to outlive the open stores, so
    // cleanup() releases it last.
    std::unique_ptr<qortest::ProgramFolder> m_folder;
    // Shared with the dialog service. Tests queue replies in messageAnswers before an action and
    // read what was displayed from shown or messages() after it.
    std::shared_ptr<ScriptedDialogs> m_dialogs;
    // What telHerstarts() handed back when counting began; cleanup() puts it back into
    // restartSeam().
    RestartSeam m_seam;
    // Tests compare this as an absolute count, so it has to start at 0 for each slot and data row.
    int m_herstarts = 0;
};

void TestGuiRaceSplit::init()
{
    // The folder has to exist before freshProgram() works on it. The resets that follow drop the
    // shared objects, race data and task tables of the previous test.
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_dialogs = std::make_shared<ScriptedDialogs>();
    setDialogService(m_dialogs);
    m_seam = qortest::telHerstarts(m_herstarts);

    // Race A24-BOURGES, released 18-05-2024.
    qortest::inkorfwedvlucht();
    Globals &g = globals();
    // The race is held twice: padded with spaces to 30 characters in wedvlucht and as the bare
    // name in wedvluchtnaam.
    g.wedvlucht = Bron.leftJustified(30);
    g.wedvluchtnaam = Bron;
    SharedObjects &s = shared();
    // The three race stores are closed first because they are created anew below under the paths
    // of this race.
    for (RecordStore *w : {&s.vspoule, &s.duif, &s.klok})
        qortest::fixture(w->close(), w->lastError());
    const struct {
        RecordStore &store;
        const char *achtervoegsel;
        const RecordDefinition &def;
    } winkels[] = {{s.vspoule, "_poulen", PouleRecord()}, {s.duif, "_duiven", DuifRecord()},
                   {s.klok, "_klokken", KlokRecord()}};
    // racewinkelpad() is given only the suffix, so the race must already be set in the globals
    // when this loop runs.
    for (const auto &w : winkels)
        QVERIFY(createStore(w.store, racewinkelpad(QString::fromLatin1(w.achtervoegsel)), w.def));

    // JANSEN: two team pigeons, one without team, one whose ring is not
    // registered; PIETERS: no team pigeon; DE VRIES: one team pigeon.
    struct Duif {
        // jaar is the two-digit ring year. Against the 2024 race, 24 is a young bird, 23 a
        // yearling, and 22 or lower an old bird.
        QString lid, jaar, ring;
        int ploeg;   // -1 not registered
    };
    const Duif duiven[] = {
        {Jansen, "22", "1000001", 1}, {Jansen, "23", "1000002", 0}, {Jansen, "24", "1000003", 1},
        {Jansen, "21", "1000004", -1}, {Pieters, "24", "2000001", 0}, {Pieters, "23", "2000002", 0},
        {DeVries, "22", "3000001", 1},
    };
    // Counts the pigeons per member. A missing key starts at 0, so the first pigeon of each member
    // gets 1.
    QHash<QString, int> get;
    for (const Duif &d : duiven) {
        qortest::duif(d.lid, d.jaar, d.ring, ++get[d.lid]);
        // Positions 2, 4, ... in the race: the copies number them again.
        s.duif.setField(QStringLiteral("Get(1)"), 2 * get[d.lid]);
        // Member number plus the position in four digits: JANSEN's first pigeon gets
        // "123400010002", his fourth "123400010008". It is changed together with Get(1) so that
        // the two fields agree.
        s.duif.setField(QStringLiteral("Lidget"), d.lid + QStringLiteral("%1").arg(2 * get[d.lid], 4, 10, QLatin1Char('0')));
        QVERIFY(s.duif.update());
        // Leaves before hokring(), so ring 1000004 gets no record in the loft store at all. That
        // is a different case from a registered ring with Ploeg 0.
        if (d.ploeg < 0)
            continue;
        qortest::hokring(d.jaar, d.ring, d.lid);
        // The team mark goes on the record that hokring() has just made, so that record is looked
        // up by ring key first. A result of 0 from seek() means found.
        s.hok.setIndex(0);
        QCOMPARE(s.hok.seek(ringkey(d.jaar, d.ring)), 0);
        s.hok.setField(QStringLiteral("Ploeg"), d.ploeg);
        QVERIFY(s.hok.update());
    }
    // The A01 sheets hold as many pigeons as the member has in the race (4, 2 and 1). JANSEN's A02
    // sheet says 2, which differs from his four pigeons and so shows whether a copy counts again
    // or takes the number over.
    for (const auto &[lid, org, inleg] : {std::tuple{Jansen, "A01", 4}, std::tuple{Jansen, "A02", 2},
                                          std::tuple{Pieters, "A01", 2}, std::tuple{DeVries, "A01", 1}}) {
        s.vspoule.addNew();
        s.vspoule.setField(QStringLiteral("Lid"), lid);
        s.vspoule.setField(QStringLiteral("Org"), QString::fromLatin1(org));
        s.vspoule.setField(QStringLiteral("OrgLid"), QString::fromLatin1(org) + lid);
        s.vspoule.setField(QStringLiteral("Inleg"), inleg);
        s.vspoule.setField(QStringLiteral("Poul 2"), 1);
        QVERIFY(s.vspoule.update());
    }
    // Closed again so that the records are on disk and each test begins with the windows opening
    // the race themselves.
    for (RecordStore *w : {&s.vspoule, &s.duif, &s.klok})
        qortest::fixture(w->close(), w->lastError());
    qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
    // Plain text is enough here, since most tests only need the two files to be present. The test
    // that checks amounts replaces the work file with a real grid.
    QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("vluchten/A24-BOURGES_werk.grd")), "werk"));
    QVERIFY(qortest::writeAll(m_folder->file(QStringLiteral("vluchten/A24-BOURGES_lossing.grd")), "lossing"));
    qortest::programmaRij(QDate(2024, 6, 1), QStringLiteral("A23"), QStringLiteral("A23-ORLEANS"), QString(),
                          QString(), QStringLiteral("470"));
    // The race ends up in row 2, below A23 in row 1. Row numbers in the tests follow from this:
    // one new race above it moves it to row 3, two move it to row 4.
    const int rij = qortest::programmaRij(QDate(2024, 5, 18), QStringLiteral("A24"), Bron,
                                          QStringLiteral("+471000.00"), QStringLiteral("+022000.00"),
                                          QStringLiteral("471"), 2);
    // Makes the race's own row the current one in the programme, as if the user had selected it.
    shared().flexprog.setCurrent(rij, programma::NaamLosplaats);
    // Starts at 0 so that a later -1 can only come from the action under test.
    g.herstartnodig = 0;
}

void TestGuiRaceSplit::cleanup()
{
    // The order matters at the end: the base files are closed and the shared objects reset before
    // the folder they live in is released. The menu commands are wiped because one test registers
    // them for the whole process.
    restartSeam() = m_seam;
    wismenucommandos();
    speciaalvenster::wissen();
    setDialogService(nullptr);
    qortest::fixture(sluitbasisbestanden(), QStringLiteral("sluitbasisbestanden"));
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

QStringList TestGuiRaceSplit::vluchten() const
{
    // Sorted by name with upper and lower case kept apart, the same order as QStringList::sort().
    // Expected lists are therefore sorted before they are compared.
    return QDir(m_folder->file(QStringLiteral("vluchten"))).entryList(QDir::Files, QDir::Name);
}

QStringList TestGuiRaceSplit::racebestandenVan(const QString &naam) const
{
    // Gives 17 names: three stores with five files each, plus the two grids. The order is of no
    // importance, as callers sort the result.
    QStringList l;
    for (const char *w : {"_duiven", "_klokken", "_lossing.grd", "_poulen", "_werk.grd"}) {
        // The grid names already carry their extension; the others are base names that get each of
        // the five store extensions in turn.
        if (QByteArray(w).endsWith(".grd")) {
            l << naam + QLatin1String(w);
            continue;
        }
        for (const char *e : {".ISD", ".ISF", ".ISL", ".ISM", ".isn"})
            l << naam + QLatin1String(w) + QLatin1String(e);
    }
    return l;
}

QStringList TestGuiRaceSplit::duiven(const QString &naam)
{
    // Reads through a Kopie of its own, so the shared stores are left alone. A race that does not
    // open yields a marker text, which then shows up in the failed comparison; QVERIFY cannot be
    // used here because it returns without a value.
    racesplitsen::Kopie k;
    if (!k.openen(naam))
        return {QStringLiteral("not opened")};
    QStringList l;
    for (k.duif.moveFirst(); !k.duif.eof(); k.duif.moveNext())
        l << k.duif.text(QStringLiteral("Lid")) + QLatin1Char(':') + k.duif.text(QStringLiteral("Alu-ring"))
                 + QLatin1Char(':') + k.duif.field(QStringLiteral("Get(1)")).toString();
    qortest::fixture(k.sluiten(), QStringLiteral("closing the copy"));
    // Sorted by text, so the expected lists go by member number and then ring, whatever the order
    // of the records.
    l.sort();
    return l;
}

QStringList TestGuiRaceSplit::bladen(const QString &naam)
{
    // Works as duiven() does, one line per sheet. Since the line begins with the organisation, all
    // A01 sheets sort before the A02 sheets.
    racesplitsen::Kopie k;
    if (!k.openen(naam))
        return {QStringLiteral("not opened")};
    QStringList l;
    for (k.vspoule.moveFirst(); !k.vspoule.eof(); k.vspoule.moveNext())
        l << k.vspoule.text(QStringLiteral("OrgLid")) + QLatin1Char(':') + k.vspoule.text(QStringLiteral("Inleg"))
                 + QLatin1Char(':') + k.vspoule.field(QStringLiteral("Poul 2")).toString();
    qortest::fixture(k.sluiten(), QStringLiteral("closing the copy"));
    l.sort();
    return l;
}

bool TestGuiRaceSplit::ploegExport(const QString &code, const QString &naam)
{
    // Set before the window is constructed, because the window derives its proposed code and name
    // from the race.
    globals().wedvluchtcode = QStringLiteral("A24");
    globals().wedvlucht = Bron.leftJustified(30);
    LadysL venster;
    auto *check = venster.findChild<QCheckBox *>(QStringLiteral("Check1"));
    check->setChecked(true);
    // An empty argument leaves the window's own proposal in place, so a test can change the code,
    // the name, both or neither.
    if (!code.isEmpty())
        venster.findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(code);
    if (!naam.isEmpty())
        venster.findChild<QLineEdit *>(QStringLiteral("Text4"))->setText(naam);
    // Calls the export directly, without showing the window or clicking a button.
    return venster.exporteren();
}

bool TestGuiRaceSplit::splits(bool jaarlingen, const QString &naam8)
{
    Splitsen venster;
    // click() and not setChecked(), so that the clicked signal is sent as it is for a user. It
    // toggles the box, which relies on the box being clear in a new window.
    venster.findChild<QCheckBox *>(QString::fromLatin1(jaarlingen ? "Check2" : "Check1"))->click();
    // Filled in after the click, so that nothing the click proposes can replace the given name.
    if (!naam8.isEmpty())
        venster.findChild<QLineEdit *>(QStringLiteral("Text8"))->setText(naam8);
    return venster.splitsen();
}

void TestGuiRaceSplit::teamRace()
{
    const QStringList voor = vluchten();
    const QStringList bronduiven = duiven(Bron);
    // One reply, for the closing message. A target that does not exist yet raises no question.
    m_dialogs->messageAnswers << MsgResult::Ok;
    QVERIFY(ploegExport());

    const QString ploeg = QStringLiteral("A24-BOURGES-Ploegen");
    // The whole folder is compared, so a file left behind under any other name makes the test fail
    // as well.
    QStringList na = voor + racebestandenVan(ploeg);
    na.sort();
    QCOMPARE(vluchten(), na);
    // Pigeons of a registered ring without a team mark are gone; an
    // unregistered ring stays; every member's pigeons are numbered from 1.
    QCOMPARE(duiven(ploeg), (QStringList{Jansen + ":1000001:1", Jansen + ":1000003:2", Jansen + ":1000004:3",
                                         DeVries + ":3000001:1"}));
    // The copy counts the pigeons again: both JANSEN sheets go to 3, from 4 and 2. Pool 2 drops
    // from 1 to 0, and PIETERS, with no pigeon left, has no sheet.
    QCOMPARE(bladen(ploeg), (QStringList{"A01" + Jansen + ":3:0", "A01" + DeVries + ":1:0", "A02" + Jansen + ":3:0"}));
    QCOMPARE(duiven(Bron), bronduiven);

    // The team race stands in the programme above the race, with its data.
    const Grid &p = shared().flexprog;
    // The grid is the shared one, held by reference. programmarij() finds a row by its code and
    // gives -1 when there is none.
    const int r = racesplitsen::programmarij(p, QStringLiteral("P24"));
    QCOMPARE(r, 2);
    QCOMPARE(p.textMatrix(r, programma::NaamLosplaats), ploeg);
    QCOMPARE(p.textMatrix(3, programma::NaamLosplaats), Bron);
    QCOMPARE(p.textMatrix(r, programma::Datum), p.textMatrix(3, programma::Datum));
    QCOMPARE(p.textMatrix(r, programma::LosplCode), QStringLiteral("471"));
    // Read back from the file, to prove that the new row was saved and does not exist in memory
    // only.
    Grid bewaard;
    QVERIFY(bewaard.loadGrid(programma::bestand()));
    QCOMPARE(bewaard.textMatrix(2, programma::Vluchtcode), QStringLiteral("P24"));

    // The message says what was made and what was left out.
    QCOMPARE(m_dialogs->messages().size(), 1);
    const QString klaar = m_dialogs->messages().first();
    QVERIFY2(klaar.startsWith(QStringLiteral("Het splitsen van de gegevens is klaar.\n\nDe ploegenwedvlucht P24 ")
                              + ploeg + QStringLiteral(" is gemaakt met 4 duiven die voor een ploeg spelen; ")),
             qPrintable(klaar));
    QVERIFY2(klaar.endsWith(QStringLiteral("De wedvlucht ") + Bron + QStringLiteral(" zelf is niet gewijzigd.")),
             qPrintable(klaar));
    QCOMPARE(m_herstarts, 1);

    // Without the box ticked nothing is made, and the message says so.
    m_dialogs->shown.clear();
    m_dialogs->messageAnswers << MsgResult::Ok;
    // The list now includes the team race made above, so it is taken again and not compared with
    // voor.
    const QStringList nu = vluchten();
    LadysL venster;
    venster.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(false);
    // Returns true although nothing was made: an unticked box is a normal outcome, while false
    // stands for an export that was refused or stopped.
    QVERIFY(venster.exporteren());
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("Er is niets gesplitst: \"Duiven van ploegen exporteren\" is niet aangevinkt, er "
                                        "is geen ploegenwedvlucht gemaakt.")});
    QCOMPARE(vluchten(), nu);
}

void TestGuiRaceSplit::ageClasses_data()
{
    QTest::addColumn<bool>("jaarlingen");
    QTest::addColumn<QString>("tweede");
    QTest::addColumn<QStringList>("tweedeDuiven");
    QTest::addColumn<QStringList>("tweedeBladen");
    // Birds of the class that is not asked for end up in neither copy: JANSEN's yearling 1000002
    // is missing here, and his young bird 1000003 in the next row. Each remaining pigeon is alone
    // for its member and so gets position 1.
    QTest::newRow("old and young birds")
        << false << "P24-BOURGES-Jong" << QStringList{Jansen + ":1000003:1", Pieters + ":2000001:1"}
        << QStringList{"A01" + Jansen + ":1:0", "A01" + Pieters + ":1:0", "A02" + Jansen + ":1:0"};
    QTest::newRow("old birds and yearlings")
        << true << "Y24-BOURGES-Jaarlingen" << QStringList{Jansen + ":1000002:1", Pieters + ":2000002:1"}
        << QStringList{"A01" + Jansen + ":1:0", "A01" + Pieters + ":1:0", "A02" + Jansen + ":1:0"};
}

void TestGuiRaceSplit::ageClasses()
{
    QFETCH(bool, jaarlingen);
    QFETCH(QString, tweede);
    QFETCH(QStringList, tweedeDuiven);
    QFETCH(QStringList, tweedeBladen);
    const QStringList voor = vluchten();
    const QStringList bronduiven = duiven(Bron);
    const QStringList bronbladen = bladen(Bron);
    // A single reply, although two races are made: they share one closing message.
    m_dialogs->messageAnswers << MsgResult::Ok;
    QVERIFY(splits(jaarlingen));

    const QString oud = QStringLiteral("X24-BOURGES-Oud");
    QStringList na = voor + racebestandenVan(oud) + racebestandenVan(tweede);
    na.sort();
    QCOMPARE(vluchten(), na);
    // Old birds: ring years 22 and older, PIETERS has none and no sheet.
    QCOMPARE(duiven(oud), (QStringList{Jansen + ":1000001:1", Jansen + ":1000004:2", DeVries + ":3000001:1"}));
    // JANSEN keeps the rings of 22 and 21, so both his sheets count 2, the A02 sheet as well. The
    // unregistered ring 1000004 takes part, since only the ring year decides here.
    QCOMPARE(bladen(oud), (QStringList{"A01" + Jansen + ":2:0", "A01" + DeVries + ":1:0", "A02" + Jansen + ":2:0"}));
    QCOMPARE(duiven(tweede), tweedeDuiven);
    QCOMPARE(bladen(tweede), tweedeBladen);
    QCOMPARE(duiven(Bron), bronduiven);
    QCOMPARE(bladen(Bron), bronbladen);

    // Programme: old birds, second class, total race.
    const Grid &p = shared().flexprog;
    // Row 1 still holds A23, so the two new races stand directly above the race they came from.
    QCOMPARE(p.textMatrix(2, programma::NaamLosplaats), oud);
    QCOMPARE(p.textMatrix(3, programma::NaamLosplaats), tweede);
    QCOMPARE(p.textMatrix(4, programma::NaamLosplaats), Bron);
    // The split leaves a mark that a restart is needed, where the team export shows up in the
    // count of m_herstarts.
    QCOMPARE(globals().herstartnodig, -1);

    // Splitting again adds no programme rows; the copies are fresh ones.
    m_dialogs->messageAnswers << MsgResult::Yes << MsgResult::Yes << MsgResult::Ok;
    QVERIFY(splits(jaarlingen));
    // Row 5 is still empty: the existing rows for both copies were used again. The two Yes answers
    // above were for one existing target each.
    QCOMPARE(p.textMatrix(5, programma::NaamLosplaats), QString());
    QCOMPARE(p.textMatrix(4, programma::NaamLosplaats), Bron);
    QCOMPARE(vluchten(), na);
    QCOMPARE(duiven(tweede), tweedeDuiven);
}

// Each part's sheets are charged for what they keep, under their own
// organisation's pool system: the pigeons each part keeps, and the sheet's
// own costs and payment once, in the first part (old birds). JANSEN's A01
// sheet of the whole race: 4 pigeons and 1 in pool 2, a result list, paid
// 3.65; his old birds 22 and 21, his young bird 24 (the yearling 23 is in
// neither part, and no part keeps a pool).
void TestGuiRaceSplit::splitPartsAddUpToTheWholeRace()
{
    // Replaces the placeholder work file with one row per organisation below the heading row.
    // Amounts in these grids are in cents: 10 is 0.10 freight per pigeon, 25 is 0.25 for a result
    // list.
    Grid werk;
    werk.setCols(werkkolom::Kolommen);
    werk.setRows(3);
    for (int r : {1, 2}) {
        werk.setTextMatrix(r, werkkolom::Organisatie, r == 1 ? QStringLiteral("A01") : QStringLiteral("A02"));
        werk.setTextMatrix(r, werkkolom::Vracht, QStringLiteral("10"));
        werk.setTextMatrix(r, werkkolom::Uitslag, QStringLiteral("25"));
        Grid profiel;
        poolsysteem::standaard(profiel);
        // Row 1 is the stake per pigeon, 0.50, and row 2 is pool 2, 1.00. Each organisation gets a
        // pool file of its own, because the parts are charged per organisation.
        profiel.setTextMatrix(1, poolsysteem::KolInleg, QStringLiteral("50"));
        profiel.setTextMatrix(2, poolsysteem::KolInleg, QStringLiteral("100"));
        QVERIFY(profiel.saveGrid(poolsysteem::bestand(werk.textMatrix(r, werkkolom::Organisatie)), GridSave::WithLayout));
    }
    QVERIFY(werk.saveGrid(m_folder->file(QStringLiteral("vluchten/A24-BOURGES_werk.grd")), GridSave::WithLayout));
    {
        racesplitsen::Kopie k;
        QVERIFY(k.openen(Bron));
        k.vspoule.setIndex(QStringLiteral("OrgLid"));
        // The other sheets as the parts charge them: only JANSEN's A01 sheet
        // holds more than its parts.
        for (const auto &[orglid, bedrag] : {std::pair{QStringLiteral("A01") + DeVries, "0.6"},
                                             std::pair{QStringLiteral("A01") + Pieters, "0.6"},
                                             std::pair{QStringLiteral("A02") + Jansen, "1.8"}}) {
            QCOMPARE(k.vspoule.seek(orglid), 0);
            k.vspoule.setField(QStringLiteral("Bedrag"), QString::fromLatin1(bedrag));
            QVERIFY(k.vspoule.update());
        }
        QCOMPARE(k.vspoule.seek(QStringLiteral("A01") + Jansen), 0);
        k.vspoule.setField(QStringLiteral("Uitslag"), QStringLiteral("1"));
        // The full charge: 4 x 0.60 = 2.40, plus 1.00 for pool 2 and 0.25 for the result list, is
        // 3.65. Bedrag is in euros and Betaald in cents, hence 365 below.
        k.vspoule.setField(QStringLiteral("Bedrag"), QStringLiteral("3.65"));
        k.vspoule.setField(QStringLiteral("Betaald"), QStringLiteral("365"));
        QVERIFY(k.vspoule.update());
        // The copy has to be closed before the split opens the same race.
        QVERIFY(k.sluiten());
    }
    m_dialogs->messageAnswers << MsgResult::Ok;
    QVERIFY(splits(false));

    // Gives one sheet as "Inleg|Poul 2|Uitslag|Bedrag|Betaald". A race that does not open and a
    // sheet that is not there each have their own text, so a failed comparison tells which it was.
    const auto blad = [](const QString &race, const QString &orglid) {
        racesplitsen::Kopie k;
        if (!k.openen(race))
            return QStringLiteral("not opened");
        k.vspoule.setIndex(QStringLiteral("OrgLid"));
        QString uit = QStringLiteral("<none>");
        if (k.vspoule.seek(orglid) == 0)
            uit = k.vspoule.text(QStringLiteral("Inleg")) + u'|' + k.vspoule.text(QStringLiteral("Poul 2")) + u'|'
                + k.vspoule.text(QStringLiteral("Uitslag")).trimmed() + u'|' + k.vspoule.text(QStringLiteral("Bedrag")).trimmed()
                + u'|' + k.vspoule.text(QStringLiteral("Betaald")).trimmed();
        qortest::fixture(k.sluiten(), QStringLiteral("closing the copy"));
        return uit;
    };
    const QString oud = QStringLiteral("X24-BOURGES-Oud"), jong = QStringLiteral("P24-BOURGES-Jong");
    // 2 x (0.50 + 0.10 freight) + 0.25 result list; paid 3.65 at basketing.
    QCOMPARE(blad(oud, QStringLiteral("A01") + Jansen), QStringLiteral("2|0|1|1.45|365"));
    // 1 x 0.60; the list and the payment are the old birds' part's.
    QCOMPARE(blad(jong, QStringLiteral("A01") + Jansen), QStringLiteral("1|0|0|0.6|0"));
    // A sheet that is in one part only keeps what it had there.
    QCOMPARE(blad(oud, QStringLiteral("A01") + DeVries), QStringLiteral("1|0||0.6|"));
    // Uitslag and Betaald stay empty here, where JANSEN's young sheet has 0: a zero is written
    // only when the other part has taken the value. His second pigeon, a yearling, is in neither
    // part.
    QCOMPARE(blad(jong, QStringLiteral("A01") + Pieters), QStringLiteral("1|0||0.6|"));
    // The whole race is as it was.
    QCOMPARE(blad(Bron, QStringLiteral("A01") + Jansen), QStringLiteral("4|1|1|3.65|365"));
    // The closing message names, per member, what neither part carries:
    // JANSEN's 3.65 against 1.45 + 0.60.
    const QString klaar = m_dialogs->messages().last();
    QVERIFY2(klaar.startsWith(QStringLiteral("Het splitsen van de gegevens is klaar.\n\nNiet meegenomen in ")), qPrintable(klaar));
    // 3.65 - (1.45 + 0.60) = 1.60, which is the yearling's 0.60 and the 1.00 of pool 2. Members
    // whose parts add up to their sheet are not listed.
    QVERIFY2(klaar.endsWith(QStringLiteral(":\n  A01 ") + Jansen + QStringLiteral(": 1.60 EUR\nTotaal: 1.60 EUR")),
             qPrintable(klaar));
}

void TestGuiRaceSplit::targetIsTheRaceItself_data()
{
    QTest::addColumn<bool>("ploeg");
    QTest::addColumn<QString>("naam");
    QTest::newRow("team race named as the race") << true << Bron;
    // On a file system that ignores case this name would lead to the files of the race itself.
    QTest::newRow("team race named as the race, other case") << true << QStringLiteral("a24-bourges");
    QTest::newRow("second age class named as the race") << false << Bron;
    // This is the name the window proposes for the old birds, so both parts would be written to
    // the same files.
    QTest::newRow("both age classes under one name") << false << QStringLiteral("X24-BOURGES-Oud");
    QTest::newRow("a name with a folder in it") << true << QStringLiteral("../A24-BOURGES");
}

void TestGuiRaceSplit::targetIsTheRaceItself()
{
    QFETCH(bool, ploeg);
    QFETCH(QString, naam);
    const QStringList voor = vluchten();
    const QStringList bronduiven = duiven(Bron);
    m_dialogs->messageAnswers << MsgResult::Ok;
    // Either way the routine has to return false; the flag only chooses which window gets the
    // name.
    QVERIFY(ploeg ? !ploegExport(QString(), naam) : !splits(false, naam));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().icon, MsgIcon::Critical);
    QVERIFY(m_dialogs->shown.first().text.contains(naam));
    // The refusal has to come before anything is written: folder, pigeons, programme row and
    // restart count are all as they were.
    QCOMPARE(vluchten(), voor);
    QCOMPARE(duiven(Bron), bronduiven);
    QCOMPARE(shared().flexprog.textMatrix(2, programma::NaamLosplaats), Bron);
    QCOMPARE(m_herstarts, 0);
}

void TestGuiRaceSplit::existingTargetOverwrittenOnlyWhenAgreed_data()
{
    QTest::addColumn<bool>("ja");
    QTest::newRow("no: the old copy stays") << false;
    QTest::newRow("yes: a fresh copy") << true;
}

void TestGuiRaceSplit::existingTargetOverwrittenOnlyWhenAgreed()
{
    QFETCH(bool, ja);
    const QString ploeg = QStringLiteral("A24-BOURGES-Ploegen");
    m_dialogs->messageAnswers << MsgResult::Ok;
    QVERIFY(ploegExport());
    // A pigeon entered into the team race afterwards tells the copies apart.
    {
        racesplitsen::Kopie k;
        QVERIFY(k.openen(ploeg));
        // Get(1) is not filled in, so duiven() lists this pigeon with position 0, a number the
        // renumbering, which starts at 1, does not give.
        k.duif.addNew();
        k.duif.setField(QStringLiteral("Lid"), Pieters);
        k.duif.setField(QStringLiteral("Alu-ring"), QStringLiteral("9999999"));
        QVERIFY(k.duif.update());
        qortest::fixture(k.sluiten(), QStringLiteral("closing the copy"));
    }
    const QStringList gewijzigd = duiven(ploeg);
    const QStringList lijst = vluchten();
    m_dialogs->shown.clear();
    m_dialogs->messageAnswers << (ja ? MsgResult::Yes : MsgResult::No);
    // Only an agreed overwrite reaches the closing message and needs a second reply. After No the
    // export returns false without another message.
    if (ja)
        m_dialogs->messageAnswers << MsgResult::Ok;
    QCOMPARE(ploegExport(), ja);

    // The second export found the programme row and asked before overwriting.
    QCOMPARE(m_dialogs->shown.first().text,
             QStringLiteral("De wedvlucht ") + ploeg + QStringLiteral(" bestaat al.\n\nDe bestanden van deze wedvlucht overschrijven?"));
    QCOMPARE(m_dialogs->shown.first().buttons, MsgButtons::YesNo);
    // The file names are the same after Yes and No, so this cannot tell the cases apart; the added
    // pigeon below does that.
    QCOMPARE(vluchten(), lijst);
    QCOMPARE(duiven(ploeg).contains(Pieters + QStringLiteral(":9999999:0")), !ja);
    if (!ja)
        QCOMPARE(duiven(ploeg), gewijzigd);
    QCOMPARE(shared().flexprog.textMatrix(3, programma::NaamLosplaats), Bron);
    // Row 4 is empty in both cases: the programme holds A23, the team race and the race, and no
    // second row for the team race.
    QCOMPARE(shared().flexprog.textMatrix(4, programma::NaamLosplaats), QString());
    // The first export counts for one restart; only an overwrite that went through adds another.
    QCOMPARE(m_herstarts, ja ? 2 : 1);
}

void TestGuiRaceSplit::missingSourceFileStops()
{
    // One missing file out of the 17 has to be enough to stop the whole export, not just the copy
    // of that file.
    QVERIFY(QFile::remove(m_folder->file(QStringLiteral("vluchten/A24-BOURGES_lossing.grd"))));
    const QStringList voor = vluchten();
    m_dialogs->messageAnswers << MsgResult::Ok;
    QVERIFY(!ploegExport());
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("A24-BOURGES_lossing.grd")));
    QVERIFY(!m_dialogs->messages().first().contains(QStringLiteral("klaar")));
    QCOMPARE(vluchten(), voor);
    // No programme row may point to a race that was not made.
    QCOMPARE(racesplitsen::programmarij(shared().flexprog, QStringLiteral("P24")), -1);
    QCOMPARE(m_herstarts, 0);

    // The same missing file has to stop the split into age classes, which would otherwise make two
    // copies.
    m_dialogs->messageAnswers << MsgResult::Ok;
    QVERIFY(!splits(false));
    QCOMPARE(vluchten(), voor);
    QCOMPARE(globals().herstartnodig, 0);
}

// The team race holds P24; the young birds of the same race are proposed a
// free code, a code typed that names the team race is refused before any
// file is written, and every new race gets a programme row and a race
// number of its own.
void TestGuiRaceSplit::aCodeInUseIsRefusedAndAFreeOneProposed()
{
    m_dialogs->messageAnswers << MsgResult::Ok;
    QVERIFY(ploegExport());
    const QString ploeg = QStringLiteral("A24-BOURGES-Ploegen");
    const QStringList voor = vluchten();

    // Constructed after the team export, so that the window finds P24 taken when it proposes a
    // code.
    Splitsen venster;
    venster.show();
    // The window is really shown because this test uses mouse and keyboard and checks the width of
    // a field.
    QVERIFY(QTest::qWaitForWindowExposed(&venster));
    auto *code = venster.findChild<QLineEdit *>(QStringLiteral("Text7"));
    auto *naam = venster.findChild<QLineEdit *>(QStringLiteral("Text8"));
    auto *jong = venster.findChild<QCheckBox *>(QStringLiteral("Check1"));
    // Clicks near the left edge at half height, where the box itself is, and not in the middle of
    // a possibly wider widget.
    QTest::mouseClick(jong, Qt::LeftButton, {}, QPoint(5, jong->height() / 2));
    QCOMPARE(code->text(), QStringLiteral("P25"));
    QCOMPARE(naam->text(), QStringLiteral("P25-BOURGES-Jong"));
    // Shown from its first character on.
    QCOMPARE(naam->cursorPosition(), 0);
    QVERIFY(naam->width() >= naam->fontMetrics().horizontalAdvance(naam->text()));

    // The team race's code typed by hand: refused, the free one put back.
    code->selectAll();
    QTest::keyClicks(code, QStringLiteral("P24"));
    naam->selectAll();
    QTest::keyClicks(naam, QStringLiteral("P24-BOURGES-Jong"));
    m_dialogs->messageAnswers << MsgResult::Ok;
    QTest::mouseClick(venster.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(m_dialogs->shown.last().icon, MsgIcon::Critical);
    QVERIFY2(m_dialogs->shown.last().text.contains(QStringLiteral("P24 is al in gebruik voor de wedvlucht ") + ploeg),
             qPrintable(m_dialogs->shown.last().text));
    // The window stays usable after the refusal with the free code back in its field, so the next
    // click can succeed without more typing.
    QCOMPARE(code->text(), QStringLiteral("P25"));
    QCOMPARE(vluchten(), voor);

    m_dialogs->messageAnswers << MsgResult::Ok;
    QTest::mouseClick(venster.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    // The bare sentence, without the list of amounts left out: init() enters no amounts on the
    // sheets.
    QCOMPARE(m_dialogs->shown.last().text, QStringLiteral("Het splitsen van de gegevens is klaar."));
    const Grid &p = shared().flexprog;
    QCOMPARE(p.textMatrix(racesplitsen::programmarij(p, QStringLiteral("P24")), programma::NaamLosplaats), ploeg);
    QCOMPARE(p.textMatrix(racesplitsen::programmarij(p, QStringLiteral("P25")), programma::NaamLosplaats),
             QStringLiteral("P25-BOURGES-Jong"));
    QCOMPARE(p.textMatrix(racesplitsen::programmarij(p, QStringLiteral("X24")), programma::NaamLosplaats),
             QStringLiteral("X24-BOURGES-Oud"));
    QVERIFY(!racebestanden(QStringLiteral("P25-BOURGES-Jong")).isEmpty());
    // New rows are made from the row of an existing race, so this checks that no race number was
    // copied along with it.
    QVERIFY(programma::dubbelevluchtnummers(p).isEmpty());
    venster.reject();
}

// The team export of a race whose young birds were split off under P24 does
// not take that race's code (nor overwrite its files): a free one is offered.
void TestGuiRaceSplit::teamRaceDoesNotTakeAnAgeClassCode()
{
    m_dialogs->messageAnswers << MsgResult::Ok;
    QVERIFY(splits(false));
    const QStringList jong = duiven(QStringLiteral("P24-BOURGES-Jong"));
    const QStringList voor = vluchten();

    // One reply is enough, since a refused code gives a single message and no question about
    // overwriting.
    m_dialogs->messageAnswers << MsgResult::Ok;
    QVERIFY(!ploegExport(QStringLiteral("P24")));
    QVERIFY(m_dialogs->shown.last().text.contains(QStringLiteral("P24-BOURGES-Jong")));
    QVERIFY(m_dialogs->shown.last().text.contains(QStringLiteral("P25")));
    QCOMPARE(vluchten(), voor);
    QCOMPARE(duiven(QStringLiteral("P24-BOURGES-Jong")), jong);

    // Opened afresh, the window proposes the free code itself.
    LadysL venster;
    // The race in the globals is still the one ploegExport() set, so this window starts from the
    // same race and finds P24 held by the young birds.
    QCOMPARE(venster.findChild<QLineEdit *>(QStringLiteral("Text3"))->text(), QStringLiteral("P25"));
}

void TestGuiRaceSplit::commandsOpenTheWindows()
{
    // Registers the commands behind the menu entries; without it there would be nothing to look up
    // below.
    verbindmenus();
    for (const char *entry : {"mnu_splitsen", "menu_ladys"}) {
        QVERIFY(menucommandobeschikbaar(QString::fromLatin1(entry)));
        bool gezien = false;
        // Queued before the command is called, because a modal window blocks until it is closed.
        // The timer fires inside the window's own event loop, notes which window is active and
        // closes it. gezien can be captured by reference, as the call returns within the same pass
        // of the loop.
        QTimer::singleShot(0, this, [&gezien] {
            auto *w = qobject_cast<QorDialog *>(QApplication::activeModalWidget());
            gezien = w && (qobject_cast<LadysL *>(w) || qobject_cast<Splitsen *>(w));
            if (w)
                w->accept();
        });
        menucommando(QString::fromLatin1(entry))();
        QVERIFY2(gezien, entry);
    }
    // Opening a window and closing it with accept() alone must not start an export.
    QCOMPARE(m_herstarts, 0);
}

// Provides main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestGuiRaceSplit)
#include "tst_gui_racesplit.moc"
