/*
 * Fills rows of the pool-sheet grid from a clock's read-out, with the race's own table and pool
 * settings as the source of names and pools in use. The pool lists go on the rows of their
 * organisations first; the plain basketed count then goes on the rows left over, so the caller
 * must pass the rows it filled in `gevuld`. The level of a plain row comes from the race table,
 * that of a pool list from the caller.
 */
#include "clocks/klokpoulestaat.h"

#include "basketing/tasktables.h"
#include "platform/grid.h"
#include "race_setup/racedata.h"

namespace qor::clocks {

void klokSheetrij(Grid &fp, int rij, int w, const QString &station, const QString &lidnr, qint64 aantal)
{
    const Grid &werk = racedata().werk;
    fp.setTextMatrix(rij, poulestaat::Inleg, QString::number(aantal));
    fp.setTextMatrix(rij, poulestaat::Organisatie, werk.textMatrix(w, werkkolom::Organisatie));
    fp.setTextMatrix(rij, poulestaat::Lokaal, station);
    fp.setTextMatrix(rij, poulestaat::Lid, lidnr);
    fp.setTextMatrix(rij, poulestaat::Niveau, werk.textMatrix(w, werkkolom::NiveauEC));
    fp.setTextMatrix(rij, poulestaat::ExtraLid, QStringLiteral("1"));
    fp.setTextMatrix(rij, poulestaat::ExtraDuif, QString::number(aantal));
    fp.setTextMatrix(rij, poulestaat::Uitslag, QStringLiteral("0"));
    fp.setTextMatrix(rij, poulestaat::Poulebrief, QStringLiteral("1"));
    fp.setTextMatrix(rij, poulestaat::Klokken, QStringLiteral("1"));
}

void klokPoulelijst(Grid &fp, int w, const QString &station, const QString &lidnr, int niveau, qint64 aantal,
                    int uitslag, const QList<int> &tellingen)
{
    const Grid &werk = racedata().werk;
    const QString n = QString::number(aantal);
    fp.setTextMatrix(w, poulestaat::Lokaal, station);
    fp.setTextMatrix(w, poulestaat::Lid, lidnr);
    fp.setTextMatrix(w, poulestaat::Organisatie, werk.textMatrix(w, werkkolom::Organisatie));
    fp.setTextMatrix(w, poulestaat::Niveau, QString::number(niveau));
    fp.setTextMatrix(w, poulestaat::Inleg, n);
    fp.setTextMatrix(w, poulestaat::ExtraLid, QStringLiteral("1"));
    fp.setTextMatrix(w, poulestaat::ExtraDuif, n);
    fp.setTextMatrix(w, poulestaat::Uitslag, QString::number(uitslag));
    fp.setTextMatrix(w, poulestaat::Poulebrief, QStringLiteral("1"));
    fp.setTextMatrix(w, poulestaat::Klokken, QStringLiteral("1"));
    // Rows past MaxOrganisaties use the pool entry of the last one.
    const PouleSysteemRecord &ps = racedata().pooltabel.at(size_t(std::min(w, MaxOrganisaties)));
    qsizetype m = 0;
    // The counts carry no pool numbers: `m` moves on only at a pool in use. With pools 2 and 4 in
    // use, counts 5 and 3 land on pool 2 and pool 4.
    for (int pool = 2; pool <= AantalPoules && m < tellingen.size(); ++pool) {
        const bool actief = !ps.poulenaam.at(size_t(pool)).trimmed().isEmpty()
            || qint64(ps.inlegbedrag.at(size_t(pool))) + ps.extrakosten.at(size_t(pool)) > 0;
        if (!actief)
            continue;
        fp.setTextMatrix(w, poulestaat::kolom(pool), QString::number(tellingen.at(m)));
        ++m;
    }
}

void klokAantalGezet(Grid &fp, const QString &station, const QString &lidnr, qint64 aantal, bool automatisch,
                     const QList<int> &gevuld)
{
    if (!automatisch) {
        if (fp.rows() <= 1)
            fp.setRows(2);
        klokSheetrij(fp, 1, 1, station, lidnr, aantal);
        return;
    }
    const Grid &werk = racedata().werk;
    for (int i = 1; i < werk.rows(); ++i) {
        if (gevuld.contains(i))
            continue;
        // Row i needs i + 1 rows, as row 0 counts too; the grid only grows.
        if (fp.rows() <= i)
            fp.setRows(i + 1);
        klokSheetrij(fp, i, i, station, lidnr, aantal);
    }
}

} // namespace qor::clocks
