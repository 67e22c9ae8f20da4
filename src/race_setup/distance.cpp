#include "race_setup/distance.h"

#include "core/globals.h"
#include "core/shared.h"
#include "platform/values.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace qor {

namespace {

// Degrees to radians as the distance formula has always used it (pi/180 to
// 16 digits); kept literally so that distances stay identical to the last digit.
constexpr double kRho = 0.017453292519943278;
constexpr double kSecondEccentricitySq = 0.0067394967422767; // WGS84 e'^2
constexpr double kAxisRatio = 0.99664718933525;              // WGS84 b/a = 1 - f
constexpr double kSemiMajorAxis = 6378137.0;                 // WGS84 a, metres

double gradenwaarde(const QString &coordinaat)
{
    QString werk = coordinaat;
    return values::Val(graden(werk));
}

} // namespace

QString graden(QString &tekst)
{
    const int komma = tekst.indexOf(QLatin1Char(','));
    if (komma >= 0)
        tekst[komma] = QLatin1Char('.');

    const double getal = values::Val(tekst.trimmed());
    tekst = values::Format(getal, QStringLiteral("+000000.00;-000000.00"));
    tekst.replace(QLatin1Char(','), QLatin1Char('.'));

    const bool negatief = tekst.startsWith(QLatin1Char('-'));
    tekst = tekst.mid(1);

    const double graad = values::Val(tekst.mid(0, 2));
    const double minuten = values::Val(tekst.mid(2, 2));
    const double seconden = values::Val(tekst.mid(4));
    double waarde = graad + minuten / 60.0 + seconden / 3600.0;
    if (negatief)
        waarde = -waarde;

    QString uit = values::Format(waarde, QStringLiteral("00.00000000"));
    uit.replace(QLatin1Char(','), QLatin1Char('.'));
    return uit;
}

double afstandberekenen(double lengte1, double breedte1, double lengte2, double breedte2)
{
    // The closed form leaves a few centimetres for one and the same position
    // (the cosine rounds to just below 1); a loft on the release site is 0 m.
    if (lengte1 == lengte2 && breedte1 == breedte2)
        return 0;

    const double middenbreedte = (breedte1 + breedte2) / 2.0;
    const double lengteverschil = lengte2 - lengte1;

    const double cosMidden = std::cos(middenbreedte * kRho);
    const double V = std::pow(1.0 + kSecondEccentricitySq * cosMidden * cosMidden, 0.5);

    const double beta1 = std::atan(kAxisRatio * std::tan(breedte1 * kRho));
    const double beta2 = std::atan(kAxisRatio * std::tan(breedte2 * kRho));

    double cosSigma = std::sin(beta1) * std::sin(beta2)
        + std::cos(beta1) * std::cos(beta2) * std::cos(lengteverschil * V * kRho);
    // Rounding can push the cosine of equal or antipodal positions just past 1.
    cosSigma = std::clamp(cosSigma, -1.0, 1.0);
    const double sigma = std::acos(cosSigma);

    return kSemiMajorAxis / V * sigma;
}

void vl_afstand(const QString &lidnummer, double &afstand, LidPositie *gevonden)
{
    const Globals &g = globals();
    vl_afstand(lidnummer, afstand, g.losplaatsbreedte, g.losplaatslengte, gevonden);
}

void vl_afstand(const QString &lidnummer, double &afstand, const QString &losplaatsbreedte,
                const QString &losplaatslengte, LidPositie *gevonden)
{
    RecordStore &lid = shared().lid;
    if (!lid.isOpen()) {
        qWarning() << "vl_afstand: member store is not open";
        return;
    }
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.seek(lidnummer) != 0) {
        afstand = 0;
        return;
    }

    const QString oost = lid.text(QStringLiteral("GPS-Oost"));
    if (values::ValComma(oost) == 0) {
        afstand = 0;
        return;
    }

    LidPositie positie;
    positie.lidlengte = gradenwaarde(oost);
    positie.lidbreedte = gradenwaarde(lid.text(QStringLiteral("GPS-Noord")));

    // The release site counts to a tenth of a second of arc, as it is published;
    // the loft is used as stored.
    const double siteLengte = gradenwaarde(
        values::Format(values::ValComma(losplaatslengte), QStringLiteral("000000.0")));
    const double siteBreedte = gradenwaarde(
        values::Format(values::ValComma(losplaatsbreedte), QStringLiteral("000000.0")));

    afstand = afstandberekenen(siteLengte, siteBreedte, positie.lidlengte, positie.lidbreedte);
    if (gevonden)
        *gevonden = positie;
}

} // namespace qor
