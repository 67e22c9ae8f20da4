/*
 * Fills grids cell by cell to give tests a pool-system file, programme rows and release-site rows.
 * The pool system is built in a local grid and ends on disk, while the two row functions append to
 * tables shared by the whole process and save nothing. Each of those two first makes its table
 * ready if needed, then returns the index of the row it added, so a test can address that row
 * later.
 */
#include "support_racesetup.h"

#include "core/raceprogramme.h"
#include "core/shared.h"
#include "platform/grid.h"
#include "platform/paths.h"
#include "race_setup/releasesites.h"

namespace qortest {

bool maakPoolsysteem(const QString &map, const QString &naam, const Poolsysteem &p)
{
    // With 47 rows the last settings row, 46, is still inside the grid, and with 14 columns the
    // fifth payout step lands in column 13 (8 + 5).
    qor::Grid g;
    g.setCols(14);
    g.setRows(47);
    // All 36 pool rows get these values, also the 33 that stay without a name.
    for (int k = 1; k <= 36; ++k) {
        g.setTextMatrix(k, 4, QStringLiteral("100"));
        g.setTextMatrix(k, 5, QStringLiteral("1"));
        g.setTextMatrix(k, 7, QStringLiteral("1"));
        g.setTextMatrix(k, 8, QStringLiteral("1"));
    }
    for (int k = 1; k <= 3; ++k) {
        g.setTextMatrix(k, 1, QStringLiteral("POULE %1").arg(k));
        g.setTextMatrix(k, 2, QString::number(p.inleg * k));
        g.setTextMatrix(k, 3, QString::number(k));
        for (int j = 1; j <= 5; ++j)
            g.setTextMatrix(k, 8 + j, QString::number(1000 * j));
    }
    g.setTextMatrix(3, 6, QStringLiteral("-1"));
    auto zet = [&](int rij, const QString &waarde) { g.setTextMatrix(rij, 2, waarde); };
    zet(37, QString::number(p.niveau));
    zet(38, QString::number(p.extraduif));
    zet(39, QString::number(p.extralid));
    zet(40, QString::number(p.uitslag));
    g.setTextMatrix(40, 3, p.verplicht);
    zet(41, QString::number(p.poulebrief));
    zet(42, QString::number(p.klok));
    zet(43, QString::number(p.prijzen1op));
    zet(44, QString::number(p.startpunten));
    g.setTextMatrix(44, 3, QString::number(p.minpunten));
    g.setTextMatrix(44, 5, QString::number(p.puntenregel));
    zet(45, QString::number(p.rekengeld));
    zet(46, p.bank);
    return g.saveGrid(qor::paths::join(map, naam + QStringLiteral(".pro")), qor::GridSave::WithLayout);
}

int programmaRij(const QDate &datum, const QString &code, const QString &naam, const QString &noord,
                 const QString &oost, const QString &losplcode, int soort)
{
    qor::Grid &p = qor::shared().flexprog;
    // A table that already has its columns is left as it is, so races from earlier calls stay and
    // the new one comes after them.
    if (p.cols() < qor::programma::Kolommen)
        qor::programma::ontwerp(p);
    p.setRows(p.rows() + 1);
    const int r = p.rows() - 1;
    p.setTextMatrix(r, qor::programma::Vluchtnr, QString::number(r));
    p.setTextMatrix(r, qor::programma::Datum, datum.toString(QStringLiteral("dd/MM/yyyy")));
    p.setTextMatrix(r, qor::programma::Vluchtcode, code);
    p.setTextMatrix(r, qor::programma::NaamLosplaats, naam);
    p.setTextMatrix(r, qor::programma::GpsNoord, noord);
    p.setTextMatrix(r, qor::programma::GpsOost, oost);
    p.setTextMatrix(r, qor::programma::LosplCode, losplcode);
    p.setTextMatrix(r, qor::programma::SoortUitslag, QString::number(soort));
    return r;
}

int losplaatsRij(const QString &naam, const QString &code, const QString &vracht, const QString &basisafstand,
                 const QString &noord, const QString &oost)
{
    // Loading happens only while the table is not loaded, so a second call adds to the rows of the
    // first.
    if (!qor::losplaats::geladen())
        qor::losplaats::laden();
    qor::Grid &t = qor::losplaats::tabel();
    t.setRows(t.rows() + 1);
    const int r = t.rows() - 1;
    t.setTextMatrix(r, qor::losplaats::Naam, naam);
    t.setTextMatrix(r, qor::losplaats::Vracht, vracht);
    t.setTextMatrix(r, qor::losplaats::GpsNoord, noord);
    t.setTextMatrix(r, qor::losplaats::GpsOost, oost);
    t.setTextMatrix(r, qor::losplaats::Basisafstand, basisafstand);
    t.setTextMatrix(r, qor::losplaats::NpoCode, code);
    return r;
}

} // namespace qortest
