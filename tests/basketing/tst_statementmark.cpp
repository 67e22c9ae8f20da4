// Whether a participant's statement still lists what the race stores hold of
// him, told from the stores alone: the mark his last statement left against
// his sheets, pigeons, arrivals and clocks as they are now.

#include "coresupport.h"
#include "support_basketing.h"

#include "basketing/statementmark.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "race_setup/racedata.h"

#include <QTest>

using namespace qor;

namespace {
const QString Jansen = QStringLiteral("12340001");

void sheet(const QString &org, int inleg, const QString &klaar = QString())
{
    RecordStore &p = shared().vspoule;
    p.addNew();
    p.setField(QStringLiteral("Lokaal"), QStringLiteral("1234"));
    p.setField(QStringLiteral("Lid"), Jansen);
    p.setField(QStringLiteral("Org"), org);
    p.setField(QStringLiteral("OrgLid"), org + Jansen);
    p.setField(QStringLiteral("Inleg"), inleg);
    p.setField(QStringLiteral("Klaar"), klaar);
    QVERIFY(p.update());
}

// Sets a field of JANSEN's first record in `store` (pigeon or sheet).
void zet(RecordStore &store, const char *veld, const QVariant &waarde)
{
    store.setIndex(QStringLiteral("Lid"));
    QCOMPARE(store.seek(Jansen), 0);
    QVERIFY(store.setField(QString::fromLatin1(veld), waarde));
    QVERIFY(store.update());
}
} // namespace

class TestStatementMark : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void basketingStatement();
    void arrivalStatement();

private:
    std::unique_ptr<qortest::ProgramFolder> m_folder;
};

void TestStatementMark::init()
{
    m_folder = std::make_unique<qortest::ProgramFolder>();
    qortest::freshProgram(*m_folder);
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    qortest::inkorfwedvlucht();
    sheet(QStringLiteral("A01"), 2);
    qortest::duif(Jansen, QStringLiteral("24"), QStringLiteral("1234501"), 1);
}

void TestStatementMark::cleanup()
{
    resetShared();
    resetRaceData();
    resetTaaktabellen();
    m_folder.reset();
}

// Unmarked he is not out of date (a sheet read from a race file). Marked,
// only a change of what his statement lists makes it so: a count, a ring
// where pigeons are listed, a sheet of one more organisation; the same ring
// written with its leading zeros, or a pigeon where none are listed, not.
void TestStatementMark::basketingStatement()
{
    RecordStore &vspoule = shared().vspoule;
    RecordStore &duif = shared().duif;
    QVERIFY(!inkorfstaatVerouderd(vspoule, duif, Jansen, true));
    QVERIFY(inkorfstaatMerken(vspoule, duif, Jansen, true));
    QVERIFY(!inkorfstaatVerouderd(vspoule, duif, Jansen, true));

    zet(duif, "Alu-ring", QStringLiteral("0001234501"));
    QVERIFY(!inkorfstaatVerouderd(vspoule, duif, Jansen, true));
    zet(duif, "Alu-ring", QStringLiteral("1234502"));
    QVERIFY(inkorfstaatVerouderd(vspoule, duif, Jansen, true));
    QVERIFY(inkorfstaatMerken(vspoule, duif, Jansen, false));
    zet(duif, "Alu-ring", QStringLiteral("1234503"));
    QVERIFY(!inkorfstaatVerouderd(vspoule, duif, Jansen, false));

    QVERIFY(inkorfstaatMerken(vspoule, duif, Jansen, true));
    zet(vspoule, "Inleg", 3);
    QVERIFY(inkorfstaatVerouderd(vspoule, duif, Jansen, true));

    QVERIFY(inkorfstaatMerken(vspoule, duif, Jansen, true));
    sheet(QStringLiteral("A12"), 1);
    QVERIFY(inkorfstaatVerouderd(vspoule, duif, Jansen, true));
}

// Arrivals stored and listed by no statement are open: without a mark
// unless every sheet is "klaar" (a race from before the marks), and with
// one whenever an arrival or a clock changed since, or his statement did
// not get out.
void TestStatementMark::arrivalStatement()
{
    RecordStore &vspoule = shared().vspoule;
    RecordStore &duif = shared().duif;
    RecordStore &klok = shared().klok;
    const auto open = [&] { return aankomststaatOpen(vspoule, duif, klok, Jansen); };
    const auto merken = [&](const QString &kenmerk) { QVERIFY(aankomststaatMerken(vspoule, Jansen, kenmerk)); };
    QVERIFY(!open());   // no arrival yet
    zet(duif, "Const-tijd", QStringLiteral("120500"));
    QVERIFY(open());
    zet(vspoule, "Klaar", QStringLiteral("klaar"));
    QVERIFY(!open());
    QCOMPARE(aankomststatenOpen(vspoule, duif, klok), QStringList());

    merken(aankomststaatKenmerk(duif, klok, Jansen));
    QVERIFY(!open());
    zet(duif, "Const-tijd", QStringLiteral("120600"));
    QVERIFY(open());
    QCOMPARE(aankomststatenOpen(vspoule, duif, klok), QStringList{Jansen});

    merken(aankomststaatKenmerk(duif, klok, Jansen));
    klok.addNew();
    klok.setField(QStringLiteral("Lid"), Jansen);
    klok.setField(QStringLiteral("Kloknr"), 1);
    klok.setField(QStringLiteral("VERLOOP"), QStringLiteral("12"));
    QVERIFY(klok.update());
    QVERIFY(open());

    merken(QString::fromLatin1(kStaatMislukt));
    QVERIFY(open());
}

QTEST_GUILESS_MAIN(TestStatementMark)
#include "tst_statementmark.moc"
