/*
 * Picks the direction from the size of the number alone, its sign ignored: above 1000 the text
 * goes to graden(), below it is split here into degrees, minutes and seconds, and the minus is put
 * back last.
 */
#include "race_setup/geodec.h"

#include "platform/values.h"
#include "race_setup/distance.h"

#include <cmath>

namespace qor {

QString geo_naar_dec(const QString &coordinaat)
{
    const QString tekst = coordinaat.trimmed();
    const bool negatief = tekst.startsWith(QLatin1Char('-'));
    const double waarde = std::fabs(values::Val(tekst));
    if (waarde > 1000) {
        QString kopie = tekst;
        return graden(kopie);
    }
    if (waarde == 1000)
        return QString();

    QString punt = tekst;
    punt.replace(QLatin1Char(','), QLatin1Char('.'));
    const double getal = std::fabs(values::Val(punt));
    double graad = std::floor(getal);
    const double f = getal - graad;
    double minuten = std::floor(f * 60);
    double seconden = f * 3600 - 60 * minuten;
    // Rounds to the two printed decimals before carrying, so seconds never print as 60.00:
    // 5.99999999 gives 59 minutes 59.99996 seconds, which becomes 60 minutes 0, then 060000.00.
    const double afgerond = values::roundHalfEven(seconden, 2);
    if (afgerond >= 60) {
        minuten += 1;
        seconden = afgerond - 60;
    }
    if (minuten >= 60) {
        graad += 1;
        minuten -= 60;
    }
    const QString samen = values::Format(graad, QStringLiteral("00")) + values::Format(minuten, QStringLiteral("00"))
                          + values::Format(seconden, QStringLiteral("00.00"));
    QString uit = values::Format(values::Val(samen), QStringLiteral("000000.00"));
    uit.replace(QLatin1Char(','), QLatin1Char('.'));
    return negatief ? QLatin1Char('-') + uit : uit;
}

} // namespace qor
