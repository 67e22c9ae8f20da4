/*
 * Shows one member's pool sheet as a price table and writes typed counts back to the sheet.
 * vullen() takes counts from the current row of the shared flexpoul grid and prices from the pool
 * system that belongs to it; controleren() tests one edited row, stores it in flexpoul and picks
 * the next row. m_prijs and m_bedrag run parallel to the table rows and hold cents, while the
 * count itself lives in the cell text. The sheet is chosen by flexpoul's current row, so stepping
 * and closing work out the amount due before they move that row.
 */
#include "basketing/poolsheetlist.h"

#include "core/globals.h"
#include "basketing/tasktables.h"
#include "platform/values.h"
#include "basketing/poolentry.h"
#include "basketing/poolsheet.h"
#include "race_setup/kosten.h"
#include "race_setup/poolsystem.h"
#include "race_setup/racedata.h"

namespace qor {

namespace {

using namespace poulstaatkolom;

const QColor kleurband(255, 255, 192);
constexpr int Rechts = Qt::AlignRight | Qt::AlignVCenter;
constexpr int Midden = Qt::AlignHCenter | Qt::AlignVCenter;

QString prijsTekst(qint64 centen)
{
    return geld::getoond(centen);
}

// The count is read back from the cell text at each use, so a count put in the cell by code counts
// just as a typed one does.
qint64 celwaarde(const Grid &g, int r)
{
    return qint64(values::Val(g.textMatrix(r, Aantal)));
}

} // namespace

// Without fixed rows and columns, row 0 is an ordinary entry row and rows from 1 on carry the same
// number as their pool, which lets one index serve the table, m_prijs and the pool system.
Poulelijst::Poulelijst()
{
    m_poulstaat.setFixedRows(0);
    m_poulstaat.setFixedCols(0);
    m_poulstaat.setCols(Kolommen);
    m_poulstaat.setRows(PoulstaatRijen);
    m_poulstaat.setEditable(true);
}

// Needs m_prijs[r] to be set first: 3 units at 250 cents give 750. The total is not touched, so
// callers follow up with totaal().
void Poulelijst::bedragZetten(int r, qint64 aantal)
{
    m_bedrag[r] = aantal * m_prijs[r];
    m_poulstaat.setTextMatrix(r, Bedrag, prijsTekst(m_bedrag[r]));
}

void Poulelijst::totaal(bool altijd)
{
    qint64 som = 0;
    // The sum comes from the cents in m_bedrag and not from the cell texts, which may be blank or
    // carry a trailing space. The total row itself stays outside the loop.
    for (int r = 0; r < PoulstaatTotaal; ++r)
        som += m_bedrag[r];
    // With `altijd` false a zero sum leaves the cell as it is, blank after a fill. After an edit
    // the caller passes true, otherwise a total that drops to zero would keep showing the old
    // amount.
    if (altijd || som > 0)
        m_poulstaat.setTextMatrix(PoulstaatTotaal, Bedrag, prijsTekst(som));
}

void Poulelijst::vullen(bool stap)
{
    Grid &fp = voorinput().flexpoul;
    Grid &g = m_poulstaat;
    const int s = fp.row();
    // Row 0 is no sheet. This return comes before redraw is switched off, so the two setRedraw()
    // calls stay paired.
    if (s < 1 || s >= fp.rows())
        return;
    const PouleSysteemRecord &ps = sheetpoolsysteem(fp, s);
    const Grid &lid = voorinput().lid;

    m_caption = QStringLiteral("        [ ") + fp.textMatrix(s, poulestaat::Organisatie).trimmed() + QStringLiteral(" ]")
        + QStringLiteral("  [ ") + lid.textMatrix(lid.row(), 2).trimmed() + QStringLiteral(" ]");

    g.setRedraw(false);
    // A first fill builds the table up from nothing. A step keeps the existing cells, and
    // therefore has to clear what the previous sheet left in them further down.
    if (!stap) {
        g.setRows(0);
        g.setCols(0);
    }
    g.setCols(Kolommen);
    g.setRows(PoulstaatRijen);
    const int breedtes[Kolommen] = {500, 1250, 700, 300, 900, 300, 900};
    for (int c = 0; c < Kolommen; ++c)
        g.setColWidth(c, breedtes[c]);
    g.setColAlignment(Naam, Rechts);
    g.setColAlignment(Maal, Midden);
    g.setColAlignment(Prijs, Rechts);
    g.setColAlignment(Is, Midden);
    g.setColAlignment(Bedrag, Rechts);
    for (int r = 0; r < (stap ? 28 : PoulstaatRijen); ++r)
        for (int c = Prijs; c <= Bedrag; ++c)
            g.setCellBackColor(r, c, kleurband);
    if (stap) {
        // The next sheet can fall under another pool system with other unnamed pools, so all rows
        // are shown again before the loop below hides its own. The total cell is blanked here as
        // well, because totaal(false) does not overwrite it when the sum is zero.
        for (int r = 0; r < PoulstaatRijen; ++r) {
            g.setRowHidden(r, false);
            g.setTextMatrix(r, Bedrag, QString());
        }
    }
    // Rows that get no price or count below must add nothing to the total, also when the previous
    // sheet had amounts there.
    m_bedrag.fill(0);
    m_prijs.fill(0);

    // The cursor starts on the first pool, or on row 0 when the organisation charges for the
    // result list.
    int cursor = 1;
    if (ps.uitslagkosten >= 1) {
        const qint64 aantal = telling(fp, s, poulestaat::Uitslag);
        m_prijs[0] = ps.uitslagkosten;
        g.setRowHidden(0, false);
        g.setTextMatrix(0, Naam, QStringLiteral("UITSLAG"));
        g.setTextMatrix(0, Aantal, QString::number(aantal));
        g.setTextMatrix(0, Maal, QStringLiteral("X"));
        g.setTextMatrix(0, Prijs, prijsTekst(m_prijs[0]));
        g.setTextMatrix(0, Is, QStringLiteral("="));
        bedragZetten(0, aantal);
        cursor = 0;
    } else {
        g.setRowHidden(0, true);
        g.setTextMatrix(0, Bedrag, QString());
    }
    g.setTextMatrix(PoulstaatTotaal, Naam, QStringLiteral("Totaal gepould"));

    // Counts the named pools only: with names at pools 1, 2 and 4 the numbers shown are 0, 1 and
    // 2.
    int j = 0;
    for (int k = 1; k <= AantalPoules; ++k) {
        const QString naam = ps.poulenaam[k].trimmed();
        // The last row stays in sight without a pool name, so it takes a
        // count: it shows what the sheet holds there, as after typing.
        if (naam.isEmpty() && k == AantalPoules) {
            const qint64 aantal = telling(fp, s, poulestaat::kolom(k));
            g.setTextMatrix(k, Aantal, aantal > 0 ? QString::number(aantal) : QString());
            // No price was set for this unnamed row, so its amount is 0 whatever the count. For a
            // count of zero the formatted amount is then blanked.
            bedragZetten(k, aantal);
            if (aantal <= 0)
                g.setTextMatrix(k, Bedrag, QString());
            continue;
        }
        if (naam.isEmpty()) {
            g.setRowHidden(k, true);
            continue;
        }
        m_prijs[k] = (k == AantalPoules && !stap) ? qint64(ps.vracht) : qint64(ps.inlegbedrag[k]) + ps.extrakosten[k];
        g.setTextMatrix(k, Naam, naam);
        g.setTextMatrix(k, Maal, QStringLiteral("X"));
        g.setTextMatrix(k, Nummer, QString::number(j++));
        g.setTextMatrix(k, Prijs, prijsTekst(m_prijs[k]));
        g.setTextMatrix(k, Is, QStringLiteral("="));
        const qint64 aantal = telling(fp, s, poulestaat::kolom(k));
        if (aantal > 0) {
            g.setTextMatrix(k, Aantal, QString::number(aantal));
            bedragZetten(k, aantal);
        } else if (stap) {
            g.setTextMatrix(k, Aantal, QString());
            g.setTextMatrix(k, Bedrag, QString());
        }
    }
    g.setRowHidden(AantalPoules, false);
    totaal(false);
    g.setCurrent(cursor, Aantal);
    g.setRedraw(true);
}

// Runs in a fixed order: the text of the cell, the pool rules, the write to the sheet, the
// amounts, the cursor. A refusal without a replacement returns before the amounts and the total
// change. An invalid row gives an empty message with volgendeRij -1.
Poulelijst::Uitkomst Poulelijst::controleren(int r)
{
    Grid &fp = voorinput().flexpoul;
    Grid &g = m_poulstaat;
    const int s = fp.row();
    if (s < 1 || s >= fp.rows() || r < 0 || r >= PoulstaatTotaal)
        return {};
    const PouleSysteemRecord &ps = sheetpoolsysteem(fp, s);
    const qint64 niveau = telling(fp, s, poulestaat::Niveau);
    // The limits do not hold for levels 13 to 15: a state of this sheet, not
    // the saved option of the same name.
    const bool niettesten = niveau >= 13 && niveau <= 15;

    // A letter is no count: refused before it reaches the sheet as 0.
    if (const QString melding = aantalGeweigerd(g.textMatrix(r, Aantal), r == 1); !melding.isEmpty())
        return Uitkomst{melding, -1};

    QString melding;
    // The result-list count goes to its own column as typed and meets no pool rule.
    if (r == 0) {
        fp.setTextMatrix(s, poulestaat::Uitslag, g.textMatrix(0, Aantal));
        m_prijs[0] = ps.uitslagkosten;
        g.setTextMatrix(0, Prijs, prijsTekst(m_prijs[0]));
    } else {
        // `b` is the count the other pools are measured against: the stake in row 1, or row 2 when
        // pool 1 is of the kind AlleenOpInleg. With 10 in row 1 and 6 in row 2, row 5 is then held
        // against 6.
        qint64 b = celwaarde(g, 1);
        if (ps.soortpoule[1] == poolsysteem::AlleenOpInleg && r > 1)
            b = celwaarde(g, 2);
        // Takes the count as a parameter instead of reading the cell, so that inPlaatsVan() can be
        // handed the same rules for another count. The first rule that refuses decides the
        // message.
        const auto toetsen = [&](qint64 v) -> poulestaatinvoer::Poolweigering {
            // A pool in group -1 may not exceed the row before it: 6 typed under a 4 is refused,
            // with 4 offered in its place.
            if (r >= 2 && ps.groep[r] == -1 && v > celwaarde(g, r - 1))
                return {QStringLiteral("Het aantal poulen is groter dan het aantal poulen in voorgaande poule!"),
                        celwaarde(g, r - 1)};
            const poolsysteem::Poultoets toets = poolsysteem::toetsen(ps.soortpoule[r], v, b, r == AantalPoules);
            if (toets.geweigerd())
                return {toets.melding, toets.corrigeren ? std::optional<qint64>(toets.waarde) : std::nullopt};
            if (ps.groep[r] != -1 && r >= 2 && r <= 35 && v > b)
                return {QStringLiteral("Inleg mag niet groter zijn dan de inleg bij voorgaande poule!"), std::nullopt};
            return {};
        };
        if (!niettesten) {
            // As in the pool-sheet table: the count the rule allows takes
            // the place of the one refused and goes into the sheet; where
            // the rule names none the window puts back what the cell held.
            const poulestaatinvoer::Poolweigering w = toetsen(celwaarde(g, r));
            if (!w.melding.isEmpty()) {
                const std::optional<qint64> n = poulestaatinvoer::inPlaatsVan(w, toetsen);
                if (!n)
                    return Uitkomst{w.melding, -1};
                // The cell has to change before `v` is read below, so that the sheet receives the
                // replacement and not the refused count.
                g.setTextMatrix(r, Aantal, QString::number(*n));
                melding = w.melding;
            }
        }
        const qint64 v = celwaarde(g, r);
        if (!g.textMatrix(r, Aantal).isEmpty()) {
            // inlegTeLaag() gets only the tables, so the new stake must already stand in the sheet
            // when it is asked. The former text is kept to undo that.
            const QString vorige = fp.textMatrix(s, poulestaat::kolom(r));
            fp.setTextMatrix(s, poulestaat::kolom(r), QString::number(v));
            // The stake lowered below the pigeons basketed is refused here
            // too: the sheet keeps the stake that covers them.
            if (r == 1) {
                if (const QString fout = poulestaatinvoer::inlegTeLaag(voorinput()); !fout.isEmpty()) {
                    fp.setTextMatrix(s, poulestaat::kolom(r), vorige);
                    return Uitkomst{fout, -1};
                }
            }
        }
        extraDuivenTellen(fp, s);
    }

    // Read again, because the cell may hold a replacement by now. A count of zero or less sets the
    // amount to 0, so it cannot lower the total.
    const qint64 waarde = celwaarde(g, r);
    if (waarde > 0) {
        m_bedrag[r] = waarde * m_prijs[r];
        g.setTextMatrix(r, Bedrag, prijsTekst(m_bedrag[r]) + QLatin1Char(' '));
    } else {
        m_bedrag[r] = 0;
        g.setTextMatrix(r, Bedrag, QString());
    }
    totaal(true);
    // A count put in place of a refused one: the cursor stays on it, for
    // the cell to open again once the message has gone.
    if (!melding.isEmpty())
        return {melding, -1, true};

    // On to the next row shown; after the last pool back to the first row
    // shown (the result-list row, when the organisation charges for it): a
    // hidden row would take the next key out of sight.
    int volgende = PoulstaatTotaal;
    // Hidden rows are passed over: from row 5 with row 6 hidden, the cursor goes to row 7. If no
    // shown row is left it ends on the total row.
    for (int i = r == AantalPoules ? 0 : r + 1; i < PoulstaatTotaal; ++i) {
        if (!g.rowHidden(i)) {
            volgende = i;
            break;
        }
    }
    g.setCurrent(volgende, Aantal);
    return {QString(), volgende};
}

void Poulelijst::teBetalen()
{
    Inkorftabellen &t = voorinput();
    Grid &fp = t.flexpoul;
    const int s = fp.row();
    if (s < 1 || s >= fp.rows())
        return;
    const PouleSysteemRecord &ps = sheetpoolsysteem(fp, s);
    // Works on the sheet row itself, so it must run before poulestaatrij() reads the counts that
    // the amount is based on.
    verplichtePoulesVullen(fp, s, ps);
    // The fees, the freight and what was paid out count once the sheet has
    // pigeons that travel (entered or fly-in), as on the statements; the
    // stakes always count.
    const Poulestaattelling telling = poulestaatrij(fp, s);
    const Kosten k = berekenKosten(telling, ps);
    const qint64 bedrag = telling.duiven() > 0 ? k.saldo() : k.gepould();
    fp.setTextMatrix(s, poulestaat::TeBetalen, geld::getoond(bedrag));
    // Made from the whole grid, hence after the new amount due has been put in it.
    t.totaaltekst = poulestaatinvoer::totaaltekst(fp);

    const QString station = inkorfstation(t, fp.textMatrix(s, poulestaat::Lokaal));
    const QString lidnr = t.lid.row() >= 1 ? t.lid.textMatrix(t.lid.row(), 1) : QString();
    fp.setTextMatrix(s, poulestaat::Lokaal, station);
    fp.setTextMatrix(s, poulestaat::Lid, lidnr);
    // The key joins station and member number in capitals: "a1" and "0012" become "A10012". It is
    // rebuilt with the two columns above so that the three agree.
    fp.setTextMatrix(s, poulestaat::Sleutel, (station.trimmed() + lidnr.trimmed()).toUpper());
}

void Poulelijst::stappen(bool vooruit)
{
    Grid &fp = voorinput().flexpoul;
    if (fp.rows() < 2)
        return;
    // Must come before the row changes, since teBetalen() works on the current row.
    teBetalen();
    const int laatste = fp.rows() - 1;
    int s = fp.row();
    // Stepping goes round: with sheets 1 to 3, forward from 3 leads to 1 and back from 1 leads to
    // 3.
    if (vooruit)
        s = s >= laatste ? 1 : s + 1;
    else
        s = s <= 1 ? laatste : s - 1;
    fp.setCurrent(s, fp.col());
    vullen(true);
}

// Compares the shown pool rows with the sheet and rewrites those that differ. The amounts use the
// prices of the last vullen(), so the table must still show this same sheet.
void Poulelijst::alsOpgeslagen()
{
    const Grid &fp = voorinput().flexpoul;
    const int s = fp.row();
    if (s < 1 || s >= fp.rows())
        return;
    Grid &g = m_poulstaat;
    bool anders = false;
    for (int r = 1; r <= AantalPoules && r < PoulstaatTotaal; ++r) {
        const qint64 aantal = telling(fp, s, poulestaat::kolom(r));
        // A hidden row is left alone even if the sheet holds a count there, as it has no price and
        // is not in the total.
        if (g.rowHidden(r) || celwaarde(g, r) == aantal)
            continue;
        anders = true;
        g.setTextMatrix(r, Aantal, aantal > 0 ? QString::number(aantal) : QString());
        bedragZetten(r, aantal);
        if (aantal <= 0)
            g.setTextMatrix(r, Bedrag, QString());
    }
    if (anders)
        totaal(true);
}

void Poulelijst::sluiten()
{
    Grid &fp = voorinput().flexpoul;
    const int s = fp.row();
    if (s < 1 || s >= fp.rows())
        return;
    teBetalen();
    // Unlike stappen() this does not go round: on the last sheet the cursor stays where it is.
    if (s < fp.rows() - 1)
        fp.setCurrent(s + 1, poulestaat::Inleg);
}

} // namespace qor
