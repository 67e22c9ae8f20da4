// The amount due of one pool sheet is the same wherever it is shown: the
// basketing window's pool-sheet table, the pool-sheet list on stepping and on
// closing, the basketing statement, the arrival statement and the settlement
// of the basketing centre, for a table of cost settings with fractional fees.

#include "coresupport.h"
#include "results/support_settlements.h"

#include "basketing/arrivalstatement.h"
#include "basketing/inkorfstaat.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/kosten.h"
#include "basketing/poolsheet.h"
#include "basketing/poolsheetlist.h"
#include "race_setup/racedata.h"
#include "results/settlement.h"

#include <QTest>

using namespace qor;

struct Geval {
    qint64 vracht = 0, extralid = 0, uitslag = 0, brief = 0, klok = 0, inleg = 0, poul2 = 0;
    double extraduif = 0;
    qint64 nInleg = 0, nPoulZ = 0, nPoul2 = 0, nExtraduif = 0, nExtralid = 0, nUitslag = 0, nBrief = 0, nKlok = 0;
};

Q_DECLARE_METATYPE(Geval)

namespace {

const QString Lidnr = QStringLiteral("12340001");
const QString Organisatie = QStringLiteral("A01-NPO");

PouleSysteemRecord systeem(const Geval &g)
{
    PouleSysteemRecord ps;
    ps.poulenaam[1] = QStringLiteral("INLEG");
    ps.poulenaam[2] = QStringLiteral("POULE 2");
    ps.vracht = qint32(g.vracht);
    ps.extraduif = g.extraduif;
    ps.extralid = qint32(g.extralid);
    ps.uitslagkosten = qint16(g.uitslag);
    ps.briefkosten = qint16(g.brief);
    ps.klokkosten = qint16(g.klok);
    ps.inlegbedrag[1] = qint32(g.inleg);
    ps.inlegbedrag[2] = qint32(g.poul2);
    return ps;
}

Poulestaattelling telling(const Geval &g)
{
    Poulestaattelling t;
    t.poul[1] = g.nInleg;
    t.poul[2] = g.nPoul2;
    t.poul[AantalPoules] = g.nPoulZ;
    t.extraduif = g.nExtraduif;
    t.extralid = g.nExtralid;
    t.uitslag = g.nUitslag;
    t.brief = g.nBrief;
    t.klok = g.nKlok;
    t.bladen = 1;
    return t;
}

// The sheet as the basketing window's pool-sheet table holds it.
void sheetInTabel(Grid &fp, const Geval &g)
{
    PoulestatenTabel(fp);
    fp.setRows(2);
    const auto zet = [&](int c, qint64 v) { fp.setTextMatrix(1, c, QString::number(v)); };
    fp.setTextMatrix(1, poulestaat::Organisatie, Organisatie);
    zet(poulestaat::Inleg, g.nInleg);
    zet(poulestaat::kolom(2), g.nPoul2);
    zet(poulestaat::LaatstePoule, g.nPoulZ);
    zet(poulestaat::ExtraDuif, g.nExtraduif);
    zet(poulestaat::ExtraLid, g.nExtralid);
    zet(poulestaat::Uitslag, g.nUitslag);
    zet(poulestaat::Poulebrief, g.nBrief);
    zet(poulestaat::Klokken, g.nKlok);
    fp.setCurrent(1, poulestaat::Inleg);
}

// The amount at the end of a statement line ("... 0.73" or "... 0.73-").
qint64 bedragAchteraan(const QString &regel)
{
    QString t = regel.trimmed().section(QLatin1Char(' '), -1);
    const bool negatief = t.endsWith(QLatin1Char('-'));
    if (negatief)
        t.chop(1);
    const qint64 c = values::CLng(values::Val(t) * 100.0);
    return negatief ? -c : c;
}

} // namespace

class TestPoolsheetAmount : public QObject {
    Q_OBJECT
private slots:
    void init() { qortest::resetProgramState(); }
    void equalOnEveryStatement_data();
    void equalOnEveryStatement();
};

void TestPoolsheetAmount::equalOnEveryStatement_data()
{
    QTest::addColumn<Geval>("geval");
    QTest::addColumn<qint64>("centen");

    Geval halfCent;   // 12.5 cents for one extra pigeon: 0.125 is charged as 0.13
    halfCent.vracht = 10;
    halfCent.extraduif = 12.5;
    halfCent.nInleg = 6;
    halfCent.nExtraduif = 1;
    QTest::newRow("half a cent rounds up") << halfCent << qint64(60 + 13);

    Geval drie = halfCent;   // 37.5 cents
    drie.nExtraduif = 3;
    QTest::newRow("three halves") << drie << qint64(60 + 38);

    Geval derde;   // a third of a cent per pigeon, every fee, stakes and fly-in pigeons
    derde.vracht = 25;
    derde.extraduif = 0.333;
    derde.extralid = 150;
    derde.uitslag = 75;
    derde.brief = 20;
    derde.klok = 35;
    derde.inleg = 50;
    derde.poul2 = 100;
    derde.nInleg = 8;
    derde.nPoulZ = 2;
    derde.nPoul2 = 4;
    derde.nExtraduif = 7;
    derde.nExtralid = 1;
    derde.nUitslag = 1;
    derde.nBrief = 1;
    derde.nKlok = 1;
    QTest::newRow("every fee") << derde << qint64(250 + 2 + 150 + 75 + 20 + 35 + 400 + 400);

    Geval terug = derde;   // a negative extra per participant (a refund)
    terug.extralid = -200;
    QTest::newRow("refund per participant") << terug << qint64(250 + 2 - 200 + 75 + 20 + 35 + 400 + 400);

    Geval invlieg;   // fly-in pigeons only: freight on them all the same
    invlieg.vracht = 40;
    invlieg.extraduif = 7.5;
    invlieg.nPoulZ = 3;
    invlieg.nExtraduif = 3;
    QTest::newRow("fly-in pigeons only") << invlieg << qint64(120 + 23);
}

void TestPoolsheetAmount::equalOnEveryStatement()
{
    QFETCH(Geval, geval);
    QFETCH(qint64, centen);
    const PouleSysteemRecord ps = systeem(geval);
    const Poulestaattelling t = telling(geval);

    // The one routine.
    QCOMPARE(berekenKosten(t, ps).saldo(), centen);

    // The race: one organisation with this pool system.
    RaceData &race = racedata();
    race.werk.setRows(2);
    race.werk.setCols(werkkolom::Kolommen);
    race.werk.setTextMatrix(1, werkkolom::Organisatie, Organisatie);
    race.pooltabel[1] = ps;

    // The pool-sheet table as the pool-sheet recomputation stores it.
    Grid fp;
    sheetInTabel(fp, geval);
    QCOMPARE(poulestaatbedrag(fp, 1, ps), centen);

    // The pool-sheet list, stepping (the only sheet: it steps onto itself) and closing.
    Inkorftabellen &tabellen = voorinput();
    sheetInTabel(tabellen.flexpoul, geval);
    Poulelijst lijst;
    lijst.stappen(true);
    QCOMPARE(geld::centen(tabellen.flexpoul.textMatrix(1, poulestaat::TeBetalen)), centen);
    tabellen.flexpoul.setTextMatrix(1, poulestaat::TeBetalen, QString());
    tabellen.flexpoul.setCurrent(1, poulestaat::Inleg);
    lijst.sluiten();
    QCOMPARE(geld::centen(tabellen.flexpoul.textMatrix(1, poulestaat::TeBetalen)), centen);

    // The basketing statement.
    inkorfstaat::Gegevens ig;
    ig.lidnr = Lidnr;
    inkorfstaat::Blad blad;
    blad.organisatie = Organisatie;
    blad.systeem = ps;
    blad.telling = t;
    blad.tabelinleg = t.poul[1];
    blad.kosten = berekenKosten(t, ps);
    ig.bladen << blad;
    QString inkorfsaldo;
    for (const inkorfstaat::Pagina &p : inkorfstaat::opmaken(ig, {100, 100, 1e9}))
        for (const inkorfstaat::Regel &r : p)
            if (r.tekst.startsWith(QStringLiteral("DOOR LIEFHEBBER NOG TE")))
                inkorfsaldo = r.tekst;
    QCOMPARE(bedragAchteraan(inkorfsaldo), centen);

    // The arrival statement, from the stored sheet.
    qortest::ProgramFolder folder;
    qortest::freshProgram(folder);
    race.werk.setRows(2);
    race.werk.setCols(werkkolom::Kolommen);
    race.werk.setTextMatrix(1, werkkolom::Organisatie, Organisatie);
    race.pooltabel[1] = ps;
    RecordStore vspoule, duif;
    QVERIFY(createStore(vspoule, folder.file(QStringLiteral("race_poulen")), PouleRecord()));
    QVERIFY(createStore(duif, folder.file(QStringLiteral("race_duif")), DuifRecord()));
    vspoule.addNew();
    vspoule.setField(0, QStringLiteral("A01") + Lidnr);
    vspoule.setField(40, QStringLiteral("A01") + Lidnr);
    for (int k = 1; k <= AantalPoules; ++k)
        vspoule.setField(k, t.poul[k]);
    vspoule.setField(QStringLiteral("Extra-duif"), QString::number(t.extraduif));
    vspoule.setField(QStringLiteral("Extra-lid"), QString::number(t.extralid));
    vspoule.setField(QStringLiteral("Uitslag"), QString::number(t.uitslag));
    vspoule.setField(QStringLiteral("Brief"), QString::number(t.brief));
    vspoule.setField(QStringLiteral("Klok"), QString::number(t.klok));
    QVERIFY(vspoule.update());
    Lichtstaatgegevens lg;
    lg.lidnr = Lidnr;
    Grid leeg;
    QString lichtsaldo;
    for (const Staatregel &r : lichtstaatregels(lg, leeg, leeg, vspoule, duif, race))
        if (r.tekst.startsWith(QStringLiteral("DOOR LIEFHEBBER NOG TE")))
            lichtsaldo = r.tekst;
    QCOMPARE(bedragAchteraan(lichtsaldo), centen);
    QVERIFY(vspoule.close());
    QVERIFY(duif.close());

    // The settlement of the basketing centre (no prize money).
    afrekening::Invoer in = qortest::afrekeninginvoer(1);
    in.ps = ps;
    afrekening::Blad ab;
    ab.lid = Lidnr;
    ab.orglok = QStringLiteral("A011234");
    ab.orgver = QStringLiteral("A011234");
    ab.zone = QStringLiteral("A");
    ab.telling = t;
    in.bladen = {ab};
    in.prijzen.clear();
    const afrekening::Uitkomst u = afrekening::afrekenen(in);
    bool gevonden = false;
    for (const afrekening::Afrekening &a : u.afrekeningen) {
        if (a.vernr.trimmed() == QLatin1String("1234")) {
            QCOMPARE(a.kosten.totaal(), centen);
            QCOMPARE(a.balans(), centen);
            gevonden = true;
        }
    }
    QVERIFY(gevonden);
}

QTEST_GUILESS_MAIN(TestPoolsheetAmount)
#include "tst_poolsheetamount.moc"
