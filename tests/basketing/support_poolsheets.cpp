/*
 * Fills the global race data and basketing tables directly, as the state pool-sheet code works on.
 * Organisations come first, because the row number organisatieRij returns addresses both the
 * organisation table and the pool table in the later calls. A member must be selected through
 * inkorven before sheetRij, which reads the number from the selected member row.
 */
#include "support_poolsheets.h"

#include "core/records.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "platform/paths.h"
#include "race_setup/racedata.h"

namespace qortest {

using namespace qor;

int organisatieRij(const QString &naam, int niveau, int vracht, int extraduif, int extralid, int uitslag,
                   int brief, int klok)
{
    Grid &werk = racedata().werk;
    // Laid out only while too narrow: the first organisation lands in row 1 under the header row,
    // and later calls append.
    if (werk.cols() < werkkolom::Kolommen) {
        werk.setCols(werkkolom::Kolommen);
        werk.setRows(1);
    }
    // The level goes seventh after the name, not second as in the parameters. arg() works on the
    // literal alone, so a % in the name stays untouched.
    werk.addItem(naam + QStringLiteral("\t%1\t%2\t%3\t%4\t%5\t%6\t%7\t4\t1000")
                            .arg(vracht)
                            .arg(extraduif)
                            .arg(extralid)
                            .arg(uitslag)
                            .arg(brief)
                            .arg(klok)
                            .arg(niveau));
    const int r = werk.rows() - 1;
    PouleSysteemRecord &p = pools(r);
    // Clears pools left by an earlier use of this row number.
    p = PouleSysteemRecord();
    p.niveau = qint16(niveau);
    p.vracht = qint16(vracht);
    p.extraduif = extraduif;
    p.extralid = qint16(extralid);
    p.uitslagkosten = qint16(uitslag);
    p.briefkosten = qint16(brief);
    p.klokkosten = qint16(klok);
    for (int k = 1; k <= AantalPoules; ++k)
        p.soortpoule[k] = 1;
    p.poulenaam[1] = QStringLiteral("INLEG").leftJustified(20);
    return r;
}

PouleSysteemRecord &pools(int r)
{
    return racedata().pooltabel[r];
}

void pool(int r, int k, const QString &naam, int soort, int inleg, int extra, bool groep)
{
    PouleSysteemRecord &p = pools(r);
    p.poulenaam[k] = naam.leftJustified(20);
    p.soortpoule[k] = qint16(soort);
    p.inlegbedrag[k] = inleg;
    p.extrakosten[k] = extra;
    // True is stored as -1, so a test against 1 would miss it.
    p.groep[k] = groep ? -1 : 0;
}

void inkorven(const QString &station, const QString &lidnr, const QString &naam)
{
    Inkorftabellen &t = voorinput();
    InkorflokalenTabel(t.ver, shared().ver);
    PoulestatenTabel(t.flexpoul);
    t.ver.addItem(station + QStringLiteral("\tDE DUIF\tASSEN"));
    t.ver.setCurrent(1, 0);
    t.lid.setCols(5);
    t.lid.setRows(1);
    // The leading tab leaves column 0 empty and puts the member number in column 1, where sheetRij
    // reads it.
    t.lid.addItem(QStringLiteral("\t") + lidnr + QStringLiteral("\t") + naam);
    t.lid.setCurrent(1, 1);
}

int sheetRij(int r)
{
    Grid &fp = voorinput().flexpoul;
    const Grid &werk = racedata().werk;
    fp.setRows(fp.rows() + 1);
    const int s = fp.rows() - 1;
    fp.setTextMatrix(s, poulestaat::Organisatie, werk.textMatrix(r, werkkolom::Organisatie));
    fp.setTextMatrix(s, poulestaat::Niveau, werk.textMatrix(r, werkkolom::NiveauEC));
    fp.setTextMatrix(s, poulestaat::Lid, voorinput().lid.textMatrix(voorinput().lid.row(), 1));
    // The newest sheet becomes the current row, with the cursor on its stake.
    fp.setCurrent(s, poulestaat::Inleg);
    return s;
}

bool maakPouleStore(const QString &map)
{
    return createStore(shared().vspoule, paths::join(map, QStringLiteral("TEST_poulen")), PouleRecord());
}

} // namespace qortest
