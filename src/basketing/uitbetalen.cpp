/*
 * Keeps the prize-money ledger in a Grid that the caller owns. Loading reads the file and then
 * reapplies the column layout; paying out changes only that Grid, so the stamps last only once the
 * caller saves it. The race stamp in the paid column decides which rows a statement may pay.
 */
#include "basketing/uitbetalen.h"

#include "core/globals.h"
#include "platform/grid.h"
#include "platform/gridfile.h"
#include "platform/paths.h"
#include "platform/values.h"

#include <QDir>
#include <QFileInfo>

namespace qor::uitbetalen {

namespace {

void opmaken(Grid &g)
{
    // In the order of the Kolom enum, whose values index both this list and the grid.
    static const char *const koppen[Kolommen] = {"NPO-lidnummer", "Naam",       "Wedvlucht", "Organisatie",
                                                 "Prijzengeld",   "Uitbetaald", "Sleutel"};
    g.setCols(Kolommen);
    // A grid without rows gets one to hold the captions; loaded rows stay.
    if (g.rows() < 1)
        g.setRows(1);
    g.setFixedRows(1);
    for (int c = 0; c < Kolommen; ++c)
        g.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
    g.setColHidden(Sleutel, true);
    // Prize money typed in is read as a secretary types it ("1.250,00").
    g.setColDataType(Prijzengeld, ColType::Money);
}

} // namespace

QString bestand()
{
    return paths::join(globals().programmapad, QStringLiteral("\\uitbetalen.grd"));
}

bool laden(Grid &g)
{
    const QString pad = paths::existingNoCase(bestand());
    if (QFileInfo::exists(pad) && !g.loadGrid(pad, GridSave::WithLayout))
        return false;
    // Runs after the load, so captions, hidden key column and money type hold whatever layout the
    // file carried.
    opmaken(g);
    return true;
}

bool bewaren(const Grid &g)
{
    const QString pad = paths::existingNoCase(bestand());
    QDir().mkpath(QFileInfo(pad).absolutePath());
    return g.saveGrid(pad, GridSave::WithLayout);
}

QString stempel(const QString &wedvluchtcode, const QDateTime &losdatum)
{
    return wedvluchtcode.trimmed() + QLatin1Char('-') + values::Format(losdatum.date(), QStringLiteral("dd/mm/yy"));
}

bool gestempeld(const Grid &g, int row, const QString &s)
{
    return g.textMatrix(row, Uitbetaald).trimmed().compare(s, Qt::CaseInsensitive) == 0;
}

qint64 bedrag(const Grid &g, int row)
{
    // The amount comes from another station's settlement text: read as every
    // money cell is, a half cent away from zero.
    return values::centen(g.textMatrix(row, Prijzengeld));
}

QList<Uitbetaling> uitbetalen(Grid &g, const QString &lidnr, const QString &s)
{
    QList<Uitbetaling> lijst;
    const QString lid = lidnr.trimmed();
    for (int r = g.fixedRows(); r < g.rows(); ++r) {
        // An empty member number matches nothing, otherwise it would pay rows whose number is
        // blank.
        if (g.textMatrix(r, Lidnummer).trimmed() != lid || lid.isEmpty())
            continue;
        // For stamp S, a blank cell or S passes; a row stamped T is skipped.
        if (!g.textMatrix(r, Uitbetaald).trimmed().isEmpty() && !gestempeld(g, r, s))
            continue;
        // Read before the stamp is written; afterwards every row would count as paid earlier.
        const bool eerder = gestempeld(g, r, s);
        g.setTextMatrix(r, Uitbetaald, s);
        lijst.append({g.textMatrix(r, Wedvlucht), g.textMatrix(r, Organisatie), bedrag(g, r), eerder});
    }
    return lijst;
}

bool heeftRegels(const Grid &g, const QString &lidnr)
{
    const QString lid = lidnr.trimmed();
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (!lid.isEmpty() && g.textMatrix(r, Lidnummer).trimmed() == lid)
            return true;
    return false;
}

} // namespace qor::uitbetalen
