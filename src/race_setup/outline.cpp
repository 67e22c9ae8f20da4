/*
 * Builds the outline of a race in two stages. outlinevullen walks the pool store, writes a member
 * row for each record of the organisation and below it the pigeon rows from the pigeon store.
 * outlinesorteren then orders the rows, inserts the sums and colours the cells, and can run again
 * later on the same grid. Both depend on one convention: a filled Gezet cell marks a member row,
 * an empty one a pigeon row.
 */
#include "race_setup/outline.h"

#include "core/kix.h"
#include "core/records.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor {

using namespace outline;

// The cases must stay in step with snelheidineenheid: unit 1 has two decimals, unit 3 one, and any
// other value falls back to metres per second with four.
QString snelheidsformaat(int welkeSnelheid)
{
    switch (welkeSnelheid) {
    case 1:
        return QStringLiteral("###0.00");
    case 3:
        return QStringLiteral("####0.0");
    default:
        return QStringLiteral("#0.0000");
    }
}

// A speed of 20 m/s becomes 1200 in unit 1 and 20000 in unit 3. Zero and negative values are
// returned unconverted.
double snelheidineenheid(double meterPerSeconde, int welkeSnelheid)
{
    if (meterPerSeconde <= 0)
        return meterPerSeconde;
    switch (welkeSnelheid) {
    case 1:
        return meterPerSeconde * 60;
    case 3:
        return meterPerSeconde * 1000;
    default:
        return meterPerSeconde;
    }
}

namespace {

// Name and place of a member, when the member store knows him.
void lidgegevens(Grid &g, int r, const QString &lidnr)
{
    RecordStore &lid = shared().lid;
    if (!lid.isOpen())
        return;
    // The index is chosen before the seek, which returns 0 for a hit. Without a hit the name and
    // place cells stay as they are.
    lid.setIndex(lidveld("NPO-lidnr"));
    if (lid.seek(lidnr) != 0)
        return;
    g.setTextMatrix(r, Naam, naamopuitslag().trimmed());
    g.setTextMatrix(r, Woonplaats, lid.text(QStringLiteral("Woonplaats")).trimmed());
}

// Stable sorts, the last key first: the result is ordered by the first.
void sorteer(Grid &g, const QList<QPair<int, SortOrder>> &sleutels)
{
    for (int i = int(sleutels.size()) - 1; i >= 0; --i)
        g.sort(sleutels.at(i).first, sleutels.at(i).second);
}

} // namespace

void outlinevullen(Grid &g, const QString &org, int welkeSnelheid, const std::function<void(int)> &teller)
{
    g.setCols(Kolommen);
    // Going back to one row drops the rows of an earlier filling before the new ones are added.
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    const char *koppen[Kolommen] = {"", "inkorflokaal", "NPO-lidnummer", "Gezet/mee", "duiven geklokt", "Naam",
                                    "Woonplaats", "Afstand", "Get", "Vaste voetring", "Zuiv-tijd", "Snelheid"};
    for (int c = 0; c < Kolommen; ++c)
        g.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
    for (int c : {Gezet, Geklokt, Afstand, Get, Snelheid})
        g.setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    g.setColFormat(Gezet, QStringLiteral("######0"));
    g.setColFormat(Geklokt, QStringLiteral("######0"));
    for (int c : {Lokaal, Lid, Gezet, Geklokt, Afstand, Get, Snelheid})
        g.setColDataType(c, ColType::Number);

    // The count runs over all pool records, those of other organisations included, and then once
    // more over the rows of the finished grid. A progress maximum has to allow for both.
    int n = 0;
    auto tel = [&] {
        ++n;
        if (teller)
            teller(n);
    };
    RecordStore &poule = shared().vspoule;
    RecordStore &duif = shared().duif;
    // This return comes before redrawing is switched off, so the grid is left with headings and
    // still repaints.
    if (!poule.isOpen())
        return;
    const QString fmt = snelheidsformaat(welkeSnelheid);
    g.setRedraw(false);
    poule.setIndex(QStringLiteral("orglok"));
    for (poule.moveFirst(); !poule.eof(); poule.moveNext()) {
        tel();
        if (poule.text(QStringLiteral("Org")) != org)
            continue;
        const QString lidnr = poule.text(QStringLiteral("Lid"));
        const double inleg = poule.number(QStringLiteral("Inleg"));
        int r = g.rows();
        g.setRows(r + 1);
        g.setTextMatrix(r, Lokaal, values::Format(values::Val(poule.text(QStringLiteral("Lokaal"))), QStringLiteral("0000")));
        g.setTextMatrix(r, Lid, values::Format(values::Val(lidnr), QStringLiteral("00000000")));
        // The text is never empty, not even for a stake of 0, and that is what marks the row as a
        // member row.
        g.setTextMatrix(r, Gezet, values::CStr(inleg));
        // Never 0, so that only unclocked pigeons show red.
        g.setTextMatrix(r, Geklokt, QStringLiteral("0.00000000001"));
        lidgegevens(g, r, lidnr);
        if (!duif.isOpen())
            continue;
        // The index on the member puts his pigeons in one run, so the loop below can stop at the
        // first record of someone else. A member without pigeons keeps just his own row.
        duif.setIndex(QStringLiteral("Lid"));
        if (duif.seek(lidnr) != 0)
            continue;
        for (; !duif.eof() && duif.text(QStringLiteral("Lid")) == lidnr; duif.moveNext()) {
            // A position beyond the number entered means the pigeon does not take part: with 5
            // entered, position 5 gets a row and position 6 does not.
            if (duif.field(duifveld("Get(1)")).toDouble() > inleg)
                continue;
            r = g.rows();
            g.setRows(r + 1);
            const double snelheid = duif.number(QStringLiteral("Snelheid"));
            g.setTextMatrix(r, Lokaal, values::Format(values::Val(duif.text(QStringLiteral("Ver"))), QStringLiteral("0000")));
            g.setTextMatrix(r, Lid, values::Format(values::Val(duif.text(QStringLiteral("Lid"))), QStringLiteral("00000000")));
            // The "1" lets the sums count the clocked pigeons. A stored speed of 0 means not
            // clocked and leaves the cell empty.
            g.setTextMatrix(r, Geklokt, snelheid != 0 ? QStringLiteral("1") : QString());
            g.setTextMatrix(r, Afstand, values::Format(duif.number(QStringLiteral("Afstand")), QStringLiteral("###00000")));
            g.setTextMatrix(r, Get, values::Format(duif.field(duifveld("Get(1)")).toDouble(), QStringLiteral("###0")));
            g.setTextMatrix(r, Ring, duifRingkey(duif));
            const QDateTime zuiv = duif.field(QStringLiteral("Zuiv-tijd")).toDateTime();
            g.setTextMatrix(r, ZuivTijd, zuiv.isValid() ? values::Format(zuiv, QStringLiteral("dd-mm-yyyy hh:nn:ss")) : QString());
            g.setTextMatrix(r, Snelheid, values::Format(snelheidineenheid(snelheid, welkeSnelheid), fmt));
            // Name and place are repeated on the pigeon rows, so that equal neighbours can merge
            // in the columns set below.
            lidgegevens(g, r, lidnr);
        }
    }
    for (int r = 1; r < g.rows(); ++r)
        tel();

    for (int c : {Lokaal, Lid, Naam, Woonplaats, Afstand})
        g.setColMerge(c, true);
    outlinesorteren(g, false);
    g.setRedraw(true);
}

void outlinesorteren(Grid &g, bool opGetekende)
{
    // Old sum rows must go before sorting, or they would be sorted among the data and added up
    // again.
    g.removeSubtotals();
    // Each member's row heads his pigeons: a passing key in the unused column 0.
    for (int r = 1; r < g.rows(); ++r)
        g.setTextMatrix(r, 0, g.textMatrix(r, Gezet).isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    // Station and member keep the groups together, and column 0 puts the member row (0) above his
    // pigeons (1). The last key orders the pigeons inside one member.
    sorteer(g, {{Lokaal, SortOrder::Ascending},
                {Lid, SortOrder::Ascending},
                {0, SortOrder::Ascending},
                opGetekende ? qMakePair(int(Get), SortOrder::Ascending) : qMakePair(int(Snelheid), SortOrder::Descending)});
    for (int r = 1; r < g.rows(); ++r)
        g.setTextMatrix(r, 0, QString());
    // Without data rows there is nothing to add up or colour.
    if (g.rows() <= 1)
        return;
    // The grand total first: a sum row ends the runs of the later groupings.
    g.subtotal(0, {Gezet, Geklokt}, QStringLiteral("Totaal"));
    g.subtotal(Lokaal, {Gezet, Geklokt}, QStringLiteral("Totaal"));
    g.subtotal(Lid, {Gezet, Geklokt}, QStringLiteral("Totaal"));
    // The entered pigeons that were not clocked: their own cells, never the
    // member's row or a sum row (a member without a clocked pigeon sums to 0).
    for (int r = 1; r < g.rows(); ++r) {
        const bool duifrij = !g.isSubtotal(r) && g.textMatrix(r, Gezet).isEmpty();
        // The other cells get an empty colour on purpose: it clears the red left by an earlier
        // pass, since sorting puts other rows in these places.
        g.setCellBackColor(r, Geklokt, duifrij && g.valueMatrix(r, Geklokt) == 0 ? QColor(255, 0, 0) : QColor());
    }
}

int outlineregels(const Grid &g)
{
    int n = 0;
    // Text without a number reads as 0, so an empty station cell counts as well.
    for (int r = 2; r < g.rows(); ++r) {
        if (values::Val(g.textMatrix(r, Lokaal)) == 0)
            ++n;
    }
    return n;
}

} // namespace qor
