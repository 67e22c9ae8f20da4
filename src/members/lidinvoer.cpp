/*
 * Moves one member between a row of the member table, an upright entry grid and the member's
 * record. lidinvoerOpmaken must shape the grid first, since lidinvoerLaden and opslaan use the row
 * number as the field number. opslaan first checks the member number, then writes field by field
 * to table and record, updates the record, shows the row again from it and at the end may move the
 * loft rings to the new number.
 */
#include "members/lidinvoer.h"

#include "core/recordstore.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::members {

namespace {

// The three functions below share this test, so a field shown as a box is also loaded and saved as
// one.
bool isInvoerVinkrij(int i)
{
    return (i >= Vo && i <= Selectie) || i == Midfond;
}

} // namespace

void lidinvoerOpmaken(Grid &invoer, const RecordStore &lid)
{
    const int hoogste = lid.fieldCount();
    invoer.setFixedRows(0);
    invoer.setFixedCols(1);
    invoer.setCols(2);
    invoer.setRows(hoogste + 1);
    invoer.setEditable(true);
    invoer.setColAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    invoer.setColWidth(0, 1350);
    for (int i = 0; i <= hoogste; ++i) {
        invoer.setTextMatrix(i, 0, lid.fieldName(i));
        if (isInvoerVinkrij(i))
            invoer.setCellChecked(i, 1, CellCheck::Unchecked);
    }
    // Hidden rows are still filled: opslaan reads the record key from row Pkey. The row test
    // covers a store with fewer fields.
    for (int i : {int(Pkey), int(Incasso), int(Fond), int(NaamPlaats), int(NPOvernr)})
        if (i < invoer.rows())
            invoer.setRowHidden(i, true);
}

void lidinvoerLaden(Grid &invoer, const Grid &leden, int r)
{
    for (int i = 0; i < invoer.rows(); ++i) {
        if (isInvoerVinkrij(i)) {
            // A box never set (0) still shows as a box here.
            const CellCheck vink = leden.cellChecked(r, i);
            invoer.setCellChecked(i, 1, vink == CellCheck::None ? CellCheck::Unchecked : vink);
        }
        else
            invoer.setTextMatrix(i, 1, leden.textMatrix(r, i));
    }
}

OpslaanUitkomst opslaan(Grid &invoer, Grid &leden, int r, RecordStore &lid, RecordStore &hok,
                        const QString &oudlidnummer, const LidVragen &vragen)
{
    OpslaanUitkomst uit;
    const QString key = invoer.textMatrix(Pkey, 1).trimmed();
    const QString oud = oudlidnummer.trimmed();
    const QString nieuw = invoer.textMatrix(NPOlidnr, 1).trimmed();
    // Asked only for a valid number that changed; the member's own key goes along so that his own
    // record can be told from another's.
    if (geldigLidnummer(nieuw) && nieuw != oud && !lidnummerInGebruik(lid, nieuw, key).isEmpty()) {
        // Refused whole: storing the rest under the old (or no) number would
        // leave a member the user did not mean; the entry stays as typed.
        uit.nummerBezet = true;
        return uit;
    }
    lid.setIndex(kPkeyVeld);
    // Without a key, or when the key is not found, the table row is still filled but no record is
    // written and geschreven stays false.
    const bool gevonden = !key.isEmpty() && lid.seek(key) == 0;
    // Stays within both grids, which may differ in size.
    const int hoogste = std::min(invoer.rows() - 1, leden.cols() - 1);
    for (int i = 1; i <= hoogste; ++i) {
        if (i == Incasso || i == Fond)
            continue;    // not edited here: the fields keep their values
        if (isInvoerVinkrij(i)) {
            const CellCheck vink = invoer.cellChecked(i, 1);
            leden.setCellChecked(r, i, vink);
            if (gevonden)
                lid.setField(i, int(vink));
            continue;
        }
        const QString t = invoer.textMatrix(i, 1);
        leden.setTextMatrix(r, i, t);
        if (!gevonden)
            continue;
        if (i == NPOlidnr) {
            // A number that is not valid is never stored.
            if (geldigLidnummer(t))
                lid.setField(i, t.trimmed());
            else if (t.trimmed() != oud)
                uit.nietOpgeslagen << QStringLiteral("NPO-lidnr %1: moet precies acht posities lang zijn")
                                          .arg(t.trimmed());
        } else if (i == GebDatum) {
            // A text that is no date leaves the stored date as it was. It is reported when it is
            // not empty and differs from how the record's own date is shown.
            const QDate d = values::parseDate(t.trimmed());
            if (d.isValid())
                lid.setField(i, QDateTime(d, QTime(0, 0)));
            else if (t.trimmed() != datumTekst(lid.field(i)) && !t.trimmed().isEmpty())
                uit.nietOpgeslagen << QStringLiteral("Geb-datum %1: geen geldige datum").arg(t.trimmed());
        } else {
            lid.setField(i, t.trimmed());
        }
    }
    // Must come after the loop, which copied the old text of this hidden row into the table.
    const QString np = naamPlaats(invoer.textMatrix(Naam, 1), invoer.textMatrix(Woonplaats, 1));
    leden.setTextMatrix(r, NaamPlaats, np);
    if (gevonden) {
        lid.setField(NaamPlaats, np);
        // The club follows the number in the record, not the typed one, so a number that was
        // turned down does not change the club.
        const QString club = verenigingVanLid(lid.text(QStringLiteral("NPO-lidnr")));
        lid.setField(NPOvernr, club);
        leden.setTextMatrix(r, NPOvernr, club);
        uit.geschreven = lid.update();
        if (!uit.geschreven) {
            uit.fout = lid.lastError();
            return uit;
        }
    }
    // The row shows what the record took, not what was typed.
    if (gevonden)
        rijTonen(leden, r, lid);
    const QString opgeslagen = gevonden ? lid.text(QStringLiteral("NPO-lidnr")).trimmed() : QString();
    // The tests run from left to right, so the user is asked only when the new number was stored
    // and the old one has rings to move. Without a callback the rings stay where they are.
    if (gevonden && nieuw != oud && opgeslagen == nieuw && heeftHokringen(hok, oud)
        && vragen.hokringenBijwerken && vragen.hokringenBijwerken()) {
        uit.hokringenVerhuisd = hokringenVerhuizen(hok, oud, nieuw, &uit.fout) >= 0;
    }
    return uit;
}

} // namespace qor::members
