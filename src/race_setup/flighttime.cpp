#include "race_setup/flighttime.h"

#include "core/globals.h"
#include "core/recordstore.h"
#include "core/shared.h"
#include "platform/values.h"

#include <cmath>

namespace qor {

namespace {

constexpr double kDag = 86400.0;
// 800 m/min, the speed the minimum-speed rule measures against.
constexpr double kMinimumSnelheid = 13.333333333333334;

// Date-times are civil clock readings here: arithmetic runs on the date and the
// time of day, never through a time zone, so a summer-time switch inside a race
// does not shift anything.
double seconden(const QDateTime &van, const QDateTime &tot)
{
    return double(van.date().daysTo(tot.date())) * kDag
        + (tot.time().msecsSinceStartOfDay() - van.time().msecsSinceStartOfDay()) / 1000.0;
}

QDateTime verschuif(const QDateTime &dt, double secs)
{
    const qint64 ms = dt.time().msecsSinceStartOfDay() + qint64(std::llround(secs * 1000.0));
    qint64 dagen = ms / 86400000;
    qint64 rest = ms % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --dagen;
    }
    QDateTime uit = dt;
    // Setting the date it has already would only check the date-time once
    // more (through the time zone, for a local time): the time set next
    // gives the same date-time without it.
    if (dagen != 0)
        uit.setDate(dt.date().addDays(dagen));
    uit.setTime(QTime::fromMSecsSinceStartOfDay(int(rest)));
    return uit;
}

// Sun times of race day k in seconds after midnight of the release date.
struct Zon {
    QDate losdag;
    Regelfamilie familie;
    double S(int dag) const
    {
        return dag * kDag + zonsopondergangSeconden(losdag.addDays(dag), 1, familie);
    }
    double R(int dag) const
    {
        return dag * kDag + zonsopondergangSeconden(losdag.addDays(dag), 0, familie);
    }
    double N(int nacht) const { return R(nacht) - S(nacht - 1); }
};

} // namespace

QDateTime middernachtVan(const QDateTime &losdatum)
{
    QDateTime middernacht = losdatum;
    middernacht.setTime(QTime(0, 0));
    return middernacht;
}

double nfoFactor(double uren)
{
    return (20.0 + 80.0 * std::exp(-0.75 * uren)) / 100.0;
}

RaceContext RaceContext::huidig()
{
    const Globals &g = globals();
    RaceContext race;
    race.rekenmethode = g.rekenmethode;
    race.basisafstand = g.basisafstand;
    race.losdatum = g.losdatum;
    race.familie = regelfamilie(g.rekenmethode, g.wedvlucht);
    race.overnachtingen = g.overnachtingen;
    return race;
}

void schrijfVliegtijd(RecordStore &duif, const FlightResult &uitkomst)
{
    duif.setField(QStringLiteral("NFact"), uitkomst.NFact);
    if (uitkomst.minimumregel) {
        duif.setField(QStringLiteral("Rvitess"), uitkomst.Rvitess);
        duif.setField(QStringLiteral("tijd800"), uitkomst.tijd800);
    }
}

double vliegtijd(const QDateTime &zetslag, const QDateTime &mklok, const QDateTime &losdatum,
                 QDateTime &constatering, QDateTime &lklok, double afstand,
                 double &vliegtijduit, qint16 vak, qint16 kloktype)
{
    RaceContext race = RaceContext::huidig();
    race.losdatum = losdatum;
    const FlightResult uitkomst =
        berekenVliegtijd(race, {zetslag, mklok, constatering, lklok, afstand, vak, kloktype});
    schrijfVliegtijd(shared().duif, uitkomst);
    vliegtijduit = 0;
    constatering = uitkomst.constatering;
    lklok = uitkomst.lklok;
    return uitkomst.snelheid;
}

FlightResult berekenVliegtijd(const RaceContext &race, const ClockedArrival &aankomst)
{
    FlightResult uit;
    uit.constatering = aankomst.constatering;
    uit.lklok = aankomst.lklok;
    const QDateTime &losdatum = race.losdatum;
    const QDateTime &zetslag = aankomst.zetslag;
    const QDateTime &mklok = aankomst.mklok;
    QDateTime &constatering = uit.constatering;
    QDateTime &lklok = uit.lklok;
    const double afstand = aankomst.afstand;
    const qint16 vak = aankomst.vak;
    const qint16 kloktype = aankomst.kloktype;
    if (!losdatum.isValid() || !constatering.isValid())
        return uit;

    // Electronic clocks ran an hour behind on the summer-time Saturday of 2020.
    if (constatering.date() == QDate(2020, 3, 28) && kloktype > 1) {
        constatering = verschuif(constatering, 3600);
        if (lklok.isValid())
            lklok = verschuif(lklok, 3600);
    }
    const QDateTime geklokt = constatering;

    // Clock correction, prorated over the running time. A fast clock gains no
    // more than its tolerance; a slow clock pays its excess once more.
    double correctie = 0;
    const double looptijd = zetslag.isValid() && mklok.isValid() ? seconden(zetslag, mklok) : 0;
    if (looptijd != 0 && lklok.isValid()) {
        const double deel = seconden(zetslag, geklokt) / looptijd;
        const double afwijking = seconden(mklok, lklok);
        const double tolerantie = (kloktype <= 1 ? 3.0 : 0.125) * looptijd / 3600.0;
        const double c0 = deel * std::fabs(afwijking);
        const double overschot =
            std::fabs(afwijking) > tolerantie ? deel * (std::fabs(afwijking) - tolerantie) : 0;
        if (afwijking < 0)
            correctie = c0 + overschot;
        else if (afwijking > 0)
            correctie = -(c0 - overschot);
    }
    constatering = verschuif(geklokt, values::roundHalfEven(correctie, 0));

    const int DAYS = int(losdatum.date().daysTo(geklokt.date()));
    // An arrival dated before the release, or weeks after it (a corrupt date
    // from a clock), gives no speed; the night sums below walk day by day.
    constexpr int kMaxDagen = 31;
    if (DAYS < 0 || DAYS > kMaxDagen)
        return uit;

    // Everything below in seconds after midnight of the release date.
    const QDateTime middernacht = race.middernacht.isValid() ? race.middernacht : middernachtVan(losdatum);
    const double L = losdatum.time().msecsSinceStartOfDay() / 1000.0;
    const double C = seconden(middernacht, constatering);
    const double F = seconden(losdatum, geklokt) + correctie;
    const double Q = nfoFactor(6) * 21600.0;

    const Zon zon{losdatum.date(), race.familie};
    const int methode = race.rekenmethode;
    const bool nfo = methode == 6 || methode == 9;
    const double S0 = zon.S(0);
    const double R1 = zon.R(1);

    double T = 0;
    double tiebreak = 1e-9;
    bool minimumregel = false;
    double W = 0;

    if (nfo && S0 <= C && C <= R1) {
        // First night of a morning release: night hours count by a falling factor.
        const double dagdeel = S0 - L;
        const double nacht = F - dagdeel;
        const double h = nacht / 3600.0;
        T = h < 6 ? dagdeel + nfoFactor(h) * nacht : dagdeel + Q;
        tiebreak = 0;
        uit.NFact = QStringLiteral("N");
    } else if (nfo && DAYS == 1) {
        const double N1 = zon.N(1);
        if (C <= zon.S(1))
            T = F - N1 + Q;
        else
            T = (zon.R(2) - L) - (N1 - Q) - zon.N(2);
        tiebreak = 1e-11;
    } else if (methode == 7 && DAYS <= 1 && C <= R1) {
        // Midday release: the first day and night shrink to the daylight share.
        T = F * (S0 - L) / (R1 - L);
        tiebreak = 0;
        uit.NFact = QStringLiteral("N");
    } else if (methode == 7 && DAYS == 1) {
        if (C <= zon.S(1))
            T = F - zon.N(1);
        else
            T = (zon.S(1) - L) - zon.N(1);
    } else if (methode != 7 && DAYS == 0) {
        T = C > S0 ? S0 - L : F;
    } else {
        minimumregel = methode != 7;
        for (int k = 1; k <= DAYS; ++k)
            W += zon.N(k);
        if (nfo)
            W -= Q;
        int laatste = DAYS;
        if (C > zon.R(DAYS) && C > zon.S(DAYS)) {
            W += zon.N(DAYS + 1);
            laatste = DAYS + 1;
        }
        const double Rl = zon.R(laatste);
        if (zon.S(laatste - 1) < C && C < Rl) {
            // Inside a night the arrival counts as made at the sunrise ending it.
            T = (Rl - L) - W;
            if (methode == 7)
                constatering = verschuif(middernacht, Rl);
        } else {
            T = F - W;
        }
    }

    // Nothing counted (or counted backwards) and no distance give no speed.
    if (T <= 0 || afstand <= 0)
        return uit;

    const double snelheid = afstand / T - vak * tiebreak;

    if (minimumregel && snelheid < kMinimumSnelheid && race.basisafstand > 0 && methode > 19) {
        uit.minimumregel = true;
        uit.Rvitess = snelheid;
        const double e = values::roundHalfEven(
            (race.basisafstand - values::roundHalfEven(afstand, 2)) / kMinimumSnelheid, 1);
        const double A = e + F - W;
        const double totaal = L + e + seconden(losdatum, geklokt);
        const double heel = std::floor(totaal);
        qint64 dagtijd = qint64(heel) % 86400;
        if (dagtijd < 0)
            dagtijd += 86400;
        const double hhmmss = double(dagtijd / 3600 * 10000 + dagtijd % 3600 / 60 * 100 + dagtijd % 60);
        uit.tijd800 = hhmmss + (totaal - heel);
        uit.snelheid = -A;
        return uit;
    }
    uit.snelheid = snelheid;
    return uit;
}

} // namespace qor
