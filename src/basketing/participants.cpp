/*
 * Checks a chosen member and loads that member's rings and pigeons from the stores into tables.
 * Loading and the station change share perLid, which walks one member's records on the member
 * index and calls a function for each. Both loaders switch redrawing off while they work and first
 * cut the table back to its header, so a member without records leaves it empty.
 */
#include "basketing/participants.h"

#include <algorithm>

#include "core/records.h"
#include "core/recordstore.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor {

namespace {

// A stored value as a table cell shows it.
QString celtekst(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // An invalid date shows as an empty cell.
        return dt.isValid() ? values::Format(dt, QStringLiteral("dd-mm-yyyy hh:nn:ss")) : QString();
    }
    return v.toString();
}

// Walks the records of `lidnr` on the store's member index.
template <typename F>
int perLid(RecordStore &store, const QString &lidnr, F &&doe)
{
    // A blank number stops here, so it cannot match records without a member.
    if (!store.isOpen() || lidnr.trimmed().isEmpty())
        return 0;
    store.setIndex(QStringLiteral("Lid"));
    if (store.seek(lidnr.trimmed()) != 0)
        return 0;
    int n = 0;
    // The walk goes on from wherever doe leaves the store, so doe must not move it, switch its
    // index or change the Lid field.
    while (!store.eof() && store.text(QStringLiteral("Lid")).trimmed() == lidnr.trimmed()) {
        doe();
        ++n;
        store.moveNext();
    }
    return n;
}

} // namespace

std::optional<Lidkeuzefout> lidkeuzeToetsen(const Grid &lid, int r, const QString &startzoeklid, RecordStore &leden)
{
    const QString npotest = QStringLiteral(" Npolidnummer testen ");
    if (!startzoeklid.isEmpty() && startzoeklid.size() != 8)
        return Lidkeuzefout{QStringLiteral("NPO-lidnummer moet exact 8 posities lang zijn!"), npotest};
    if (lid.textMatrix(r, 9).trimmed().isEmpty())
        return Lidkeuzefout{lid.textMatrix(r, 2).trimmed() + QStringLiteral(", lid zonder coordinaten!"),
                            QStringLiteral(" Gegevens lid testen ")};
    // Past the first check the typed number is empty or exactly 8 long, and an empty one skips
    // this lookup. A closed store counts as not found.
    if (startzoeklid.size() == 8) {
        bool bestaat = false;
        if (leden.isOpen()) {
            leden.setIndex(QStringLiteral("NPO-lidnr"));
            bestaat = leden.seek(startzoeklid) == 0;
        }
        if (!bestaat)
            return Lidkeuzefout{QStringLiteral("Lid met npolidnr.:") + startzoeklid
                                    + QStringLiteral(" niet in het ledenbestand!"),
                                npotest};
    }
    return std::nullopt;
}

void ledenFilteren(Grid &lid, bool alleenStation, const QString &station, const Rijvoortgang &voortgang)
{
    const QString eigen = station.trimmed();
    lid.setRedraw(false);
    for (int r = lid.fixedRows(); r < lid.rows(); ++r) {
        if (voortgang)
            voortgang(r, lid.rows());
        // When ticked, rows are hidden but none is shown again, so rows hidden earlier by the
        // coordinates filter stay hidden.
        if (!alleenStation)
            lid.setRowHidden(r, false);
        else if (lid.textMatrix(r, 24).trimmed() != eigen)
            lid.setRowHidden(r, true);
    }
    lid.setRedraw(true);
}

void ledenZonderCoordinatenVerbergen(Grid &lid, const Rijvoortgang &voortgang)
{
    lid.setRedraw(false);
    for (int r = lid.fixedRows(); r < lid.rows(); ++r) {
        if (voortgang)
            voortgang(r, lid.rows());
        if (values::Val(lid.textMatrix(r, 9)) + values::Val(lid.textMatrix(r, 10)) == 0)
            lid.setRowHidden(r, true);
    }
    lid.setRedraw(true);
}

int lidrij(const Grid &lid, const QString &lidnr)
{
    return lid.findRow(lidnr, 1);
}

int lidringenLaden(Grid &flexhok, RecordStore &hok, const QString &lidnr)
{
    flexhok.setRedraw(false);
    flexhok.setRows(1);
    const bool metNaam = flexhok.cols() > 6;
    const int n = perLid(hok, lidnr, [&] {
        const QString sleutel = hok.text(QStringLiteral("Sleutel"));
        // Tabs split the text over columns 0 to 3; a key ending in 4567 gives 567. The check marks
        // and the name are set afterwards on the row just added.
        QString rij = sleutel.trimmed().right(3) + QLatin1Char('\t') + hokringJaar(hok)
            + QLatin1Char('\t') + hok.text(QStringLiteral("Ringnummer")) + QLatin1Char('\t')
            + hok.text(QStringLiteral("M/V"));
        flexhok.addItem(rij);
        const int r = flexhok.rows() - 1;
        flexhok.setCellChecked(r, 4, hok.number(QStringLiteral("Vaccin")) != 0 ? CellCheck::Checked : CellCheck::Unchecked);
        flexhok.setCellChecked(r, 5, hok.number(QStringLiteral("Korf")) != 0 ? CellCheck::Checked : CellCheck::Unchecked);
        if (metNaam)
            flexhok.setTextMatrix(r, 6, hok.text(QStringLiteral("Ladies-L")));
    });
    if (n > 0)
        flexhok.sort(QList<int>{0, 1, 2});
    flexhok.setRedraw(true);
    return n;
}

int duivenLaden(Grid &flexduif, RecordStore &duif, const QString &lidnr)
{
    flexduif.setRedraw(false);
    flexduif.setRows(1);
    // Counts the columns from 0 up to and including fieldCount(), within the table's width: 12
    // fields and 30 columns give 13, columns 0 to 12. A closed store gives 0.
    const int kolommen = std::min(flexduif.cols(), duif.isOpen() ? duif.fieldCount() + 1 : 0);
    const int n = perLid(duif, lidnr, [&] {
        flexduif.setRows(flexduif.rows() + 1);
        const int r = flexduif.rows() - 1;
        for (int c = 0; c < kolommen; ++c)
            flexduif.setTextMatrix(r, c, celtekst(duif.field(c)));
    });
    if (n > 0)
        flexduif.sort(3);
    flexduif.setRedraw(true);
    return n;
}

QString ringBlijftMelding()
{
    return QStringLiteral("Een opgeslagen duif houdt haar ringnummer!!");
}

std::optional<Sleutelduif> andereDuifMetRing(RecordStore &duif, const QString &jaar, const QString &ring,
                                             const QString &eigen)
{
    // The search comes last, so a blank year or ring does not reach it. When it succeeds, the
    // store stands on the pigeon found, which the next lines read.
    if (jaar.trimmed().isEmpty() || ring.trimmed().isEmpty() || !zoekDuif(duif, jaar, ring, eigen))
        return std::nullopt;
    return Sleutelduif{duif.text(QStringLiteral("Jaar")).trimmed(), duif.text(QStringLiteral("Alu-ring")).trimmed(),
                       duif.text(QStringLiteral("Lid")).trimmed()};
}

int duivenstationWijzigen(RecordStore &duif, const QString &lidnr, const QString &station)
{
    bool gelukt = true;
    const int n = perLid(duif, lidnr, [&] {
        duif.setField(duifveld("Ver"), station);
        if (gelukt && !duif.update())
            gelukt = false;
        // After the first failure the walk still runs on, but each change is dropped before the
        // next record. Records stored earlier keep the new station, so -1 does not mean that
        // nothing changed.
        if (!gelukt)
            duif.cancelUpdate();
    });
    return gelukt ? n : -1;
}

} // namespace qor
