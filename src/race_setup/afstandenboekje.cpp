/*
 * Makes the text of a member's distance booklet: a column heading, a title line and one
 * fixed-width line per race. The race lines take their distances from vl_afstand, which looks the
 * member up again for each row.
 */
#include "race_setup/afstandenboekje.h"

#include "core/raceprogramme.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/distance.h"

#include <cmath>

namespace qor {

using namespace programma;

QString afstandenboekjetestregel()
{
    return QStringLiteral("Vluchtnr    Datum         code  Losplaats                     Afstand");
}

QString afstandenboekjekop(const QString &lidnr, const QString &naam, const QDate &datum)
{
    return QStringLiteral("Afstandenboekje: ") + lidnr + QLatin1Char(' ') + naam + QStringLiteral("      ")
           + values::Format(datum, QStringLiteral("dd-mm-yyyy"));
}

QStringList afstandenboekjeregels(const Grid &flexprog, const QString &lidnr)
{
    QStringList uit;
    for (int r = 1; r < flexprog.rows(); ++r) {
        const QString naam = flexprog.textMatrix(r, NaamLosplaats);
        if (naam.trimmed().isEmpty())
            break;
        // Each race's own release site; the race that may be open keeps its own.
        const QString breedte = flexprog.textMatrix(r, GpsNoord).replace(QLatin1Char(','), QLatin1Char('.'));
        const QString lengte = flexprog.textMatrix(r, GpsOost).replace(QLatin1Char(','), QLatin1Char('.'));
        // Reset for each row, because vl_afstand leaves the value alone when the member store is
        // not open; an earlier race's distance would otherwise be printed again.
        double afstand = 0;
        vl_afstand(lidnr, afstand, breedte, lengte);
        // The widths 12, 10, 8, 2, 30 and 7 line up with the headings in afstandenboekjetestregel,
        // so change both together. Half metres round up: 123456.5 prints as 123457.
        uit << values::padRight(flexprog.textMatrix(r, Vluchtnr), 12)
                   + values::padLeft(flexprog.textMatrix(r, Datum), 10)
                   + values::padLeft(flexprog.textMatrix(r, Vluchtcode), 8) + QStringLiteral("  ")
                   + values::padRight(naam, 30)
                   + values::padLeft(QString::number(qint64(std::llround(afstand))), 7);
    }
    return uit;
}

} // namespace qor
