/*
 * Computes when a race day opens and closes from the sun at a fixed position. The calculation
 * method and race name give the rule family, which selects the position and margins; the almanac
 * steps turn these and a date into seconds after midnight. A small per-thread store sits in front
 * of that computation, and both the text and the numeric entry points go through it.
 */
#include "race_setup/suntimes.h"

#include "core/globals.h"
#include "platform/values.h"

#include <array>
#include <cmath>

namespace qor {

namespace {

// Degrees per radian as the almanac computation has always used it.
constexpr double k = 57.2957795130786;
// Official zenith for sunrise and sunset: 90 deg 50'.
constexpr double kZenith = 90.83333333333333;

// Degrees, north and east positive. The margins are signed and simply added, so an earlier opening
// needs a negative one.
struct Referentie {
    double breedte;
    double lengte;
    int margeOp;    // seconds added to sunrise
    int margeOnder; // seconds added to sunset
};

Referentie referentie(Regelfamilie familie)
{
    if (familie == Regelfamilie::ZLU)
        return {50.8, 4.35, -1800, 3600};
    return {52.0, 5.0, -1800, 1800};
}

double sinGraden(double x) { return std::sin(x / k); }
double cosGraden(double x) { return std::cos(x / k); }
double tanGraden(double x) { return std::tan(x / k); }

// Whole number part as the almanac's Int(): towards minus infinity.
double Int(double x) { return std::floor(x); }

// Seconds after midnight, margin applied, rounded to the minute (31 s up).
int berekenSeconden(const QDate &datum, int modus, const Referentie &ref)
{
    const double phi = ref.breedte;
    const double lambda = ref.lengte;
    const int marge = modus == 0 ? ref.margeOp : ref.margeOnder;

    const int jaar = datum.year();
    const int maand = datum.month();
    const int dag = datum.day();
    const double N1 = Int(275.0 * maand / 9.0);
    const double N2 = Int((maand + 9) / 12.0);
    // N3 is 1 when the year divides by four and 2 otherwise; N2 lets it count from March on. 1
    // March 2024 gives 91 - 1 * 1 + 1 - 30 = 61, 1 March 2023 gives 60.
    const double N3 = 1 + Int((jaar - 4 * Int(jaar / 4.0) + 2) / 3.0);
    const double N = N1 - N2 * N3 + dag - 30;

    const double lngHour = lambda / 15.0;
    const double t = modus == 0 ? N + (6 - lngHour) / 24.0 : N + (18 - lngHour) / 24.0;

    const double M = 0.98560028 * t - 3.289;

    double L = M + 1.916 * sinGraden(M) + 0.020 * sinGraden(2 * M) + 282.634;
    if (L > 360)
        L -= 360;
    if (L < 0)
        L += 360;

    double RA = k * std::atan(0.91764 * tanGraden(L));
    if (RA > 360)
        RA -= 360;
    if (RA < 0)
        RA += 360;
    // atan loses the quadrant, so RA is moved into that of L. For L = 100, RA arrives here as
    // about 280.9 and becomes 280.9 + 90 - 270 = 100.9.
    RA = RA + (90 * Int(L / 90) - 90 * Int(RA / 90));
    RA = RA / 15;

    const double sinDec = 0.39782 * sinGraden(L);
    const double cosDec = std::cos(std::asin(sinDec));

    // At latitudes 50.8 and 52 this stays within -1..1 all year; a polar position could leave that
    // range and make acos return NaN.
    const double cosH = (cosGraden(kZenith) - sinDec * sinGraden(phi)) / (cosDec * cosGraden(phi));

    double H = k * std::acos(cosH);
    if (modus == 0)
        H = 360 - H;
    H = H / 15;

    const double T = H + RA - 0.06571 * t - 6.622;

    double UT = T - lngHour;
    if (UT > 24)
        UT -= 24;
    if (UT < 0)
        UT += 24;

    double lokaal = UT + 2;
    if (lokaal > 24)
        lokaal -= 24;
    if (lokaal < 0)
        lokaal += 24;

    const qint64 S = values::CLng(3600 * lokaal) + marge;

    qint64 uren = S / 3600;
    const qint64 rest = S - 3600 * uren;
    qint64 minuten = rest / 60;
    // Exactly 30 s still rounds down: 17430 becomes 4:50, 17431 becomes 4:51, returned as 17460.
    if (rest - 60 * minuten > 30)
        ++minuten;
    if (minuten == 60) {
        ++uren;
        minuten = 0;
    }
    return int(uren * 3600 + minuten * 60);
}

} // namespace

Regelfamilie regelfamilie(int rekenmethode, const QString &wedvlucht)
{
    if (rekenmethode >= 8 || wedvlucht.trimmed().contains(QLatin1String("ZLU")))
        return Regelfamilie::ZLU;
    return Regelfamilie::NPO;
}

Regelfamilie regelfamilie()
{
    return regelfamilie(globals().rekenmethode, globals().wedvlucht);
}

int zonsopondergangSeconden(const QDate &datum, int modus, Regelfamilie familie)
{
    // The pigeons of a race ask for the same few days again and again: the
    // last answers are kept.
    struct Antwoord {
        // Without this flag an unused slot would match Julian day 0, modus 0, NPO and answer 0.
        bool gevuld = false;
        qint64 dag = 0;
        int modus = 0;
        Regelfamilie familie = Regelfamilie::NPO;
        int seconden = 0;
    };
    // The family stands for position and margins in the key, since `referentie` derives them from
    // it alone. Once four answers are stored, the next new one overwrites the oldest.
    thread_local std::array<Antwoord, 4> laatste;
    thread_local size_t volgende = 0;
    const qint64 dag = datum.toJulianDay();
    for (const Antwoord &a : laatste)
        if (a.gevuld && a.dag == dag && a.modus == modus && a.familie == familie)
            return a.seconden;
    const int seconden = berekenSeconden(datum, modus, referentie(familie));
    laatste[volgende] = {true, dag, modus, familie, seconden};
    volgende = (volgende + 1) % laatste.size();
    return seconden;
}

int zonsopondergangSeconden(const QDate &datum, int modus)
{
    return zonsopondergangSeconden(datum, modus, regelfamilie());
}

void zonsopondergang(double &breedte, double &lengte, const QDate &datum, QString &tijd, int modus)
{
    Globals &g = globals();
    g.wedvluchtnaam = g.wedvlucht.trimmed();
    const Regelfamilie familie = regelfamilie();
    const Referentie ref = referentie(familie);
    breedte = ref.breedte;
    lengte = ref.lengte;
    const int seconden = zonsopondergangSeconden(datum, modus, familie);
    // The seconds are whole minutes, so the fixed ":00" drops nothing: 17460 gives 4 and 51,
    // written "04:51:00".
    const int uren = seconden / 3600;
    const int minuten = (seconden % 3600) / 60;
    tijd = QStringLiteral("%1:%2:00")
               .arg(uren, 2, 10, QLatin1Char('0'))
               .arg(minuten, 2, 10, QLatin1Char('0'));
}

} // namespace qor
