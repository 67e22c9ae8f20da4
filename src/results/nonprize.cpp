/*
 * Walks the ranking on from the last prize and makes a record for each pigeon it lists. Plain mode
 * takes the pigeons as they come; zone and club modes take only those whose group is still owed
 * prizes, and write the outcome back into the result. The prize pigeons must already be in the
 * result, since list numbers and clocked counts continue from them.
 */
#include "results/nonprize.h"

#include "platform/checkednumber.h"
#include "platform/values.h"
#include "results/workfiles.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace qor::uitslag {

namespace wb = werkbestanden;

namespace {

// Limits a count to 16 bits, so that a larger value sticks at 32767 instead of wrapping to a
// negative one.
qint16 kort(qint64 v)
{
    return qint16(std::clamp<qint64>(v, -32768, 32767));
}

qint64 open(const std::map<int, Groep> &groepen)
{
    qint64 n = 0;
    // A group that was given more than it was owed counts as 0, so it can't hide what another
    // group still has to get.
    for (const auto &[nr, g] : groepen)
        n += std::max<qint64>(0, g.prijzen - g.gegeven);
    return n;
}

// Points of the k-th listed prize of a group that is owed P prizes.
float groepspunten(const Punten &pt, Overmodus modus, qint64 k, qint64 P)
{
    const double M = pt.M, m = pt.m;
    double v = 0;
    // With M 100 and a step of 2, the first prize gets 98. Without a step, M 100, m 40 and P 4,
    // the fourth prize gets 40 in zone mode, but 100 - 3 * 60 / 4 = 55 otherwise. A single zone
    // prize gets M, which avoids dividing by zero.
    if (pt.s >= 1)
        v = M - double(k) * pt.s;
    else if (modus == Overmodus::Zone)
        v = P == 1 ? M : M - double(k - 1) * (M - m) / double(P - 1);
    else
        v = P > 0 ? M - double(k - 1) * (M - m) / double(P) : M;
    return float(std::max(0.0, v));
}

} // namespace

Overmodus overmodus(bool zonePrijs, bool zonePunten, bool clubPrijs, bool clubPunten)
{
    if (clubPrijs || clubPunten)
        return Overmodus::Club;
    if (zonePrijs || zonePunten)
        return Overmodus::Zone;
    return Overmodus::Gewoon;
}

Overduiven overduiven(const Samenstelling &s, Resultaat &u, const Punten &pt, Overmodus modus, bool digitaal)
{
    Overduiven o;
    // The federation file takes the plain path, which leaves the groups and prize entries of u
    // untouched.
    o.modus = digitaal ? Overmodus::Gewoon : modus;
    if (pt.M == 0) {
        o.lijst = false;
        return o;
    }

    // Each member's clocked pigeons so far: his prize pigeons first.
    QHash<QString, qint64> geklokt;
    for (const Prijsduif &d : u.prijsduiven)
        ++geklokt[s.duiven.at(d.duif).npolid];

    // Each call raises the member's clocked count, so call it once per listed pigeon and in
    // ranking order. A member with 3 prize pigeons starts here at 4.
    auto basis = [&](int n, int idx) {
        const TempPrijs &t = s.duiven.at(idx);
        Overduif od;
        od.n = n;
        od.duif = idx;
        PrRecord &rec = od.record;
        rec.Centrum = t.centrum;
        rec.Lliefh = t.npolid;
        rec.Getekende = kort(t.get);
        rec.Nogeklokt = kort(++geklokt[t.npolid]);
        rec.Afstand = qint32(std::llround(t.afstand));
        rec.Snelheid = t.rangsnelheid();
        rec.Ztijd = kloktijdtekst(t.zuivtijd);
        ringVan(t.aluring, rec.Jaar, rec.Ring);
        rec.Aantald = kort(t.ad);
        rec.Afd = t.afd;
        rec.Zone = t.zone;
        rec.Naam = t.naam;
        rec.AantalC = kort(s.aantalduiven);
        rec.DeelnC = kort(s.deelnmr);
        return od;
    };

    int n = int(u.prijzen);
    // Keeps the start inside the ranking when there are more prizes than ranked pigeons.
    const qsizetype eerste = std::min<qsizetype>(u.prijzen, s.rangorde.size());

    if (o.modus == Overmodus::Gewoon) {
        for (qsizetype i = eerste; i < s.rangorde.size(); ++i) {
            if (!digitaal && o.duiven.size() == 11)
                break;
            o.duiven.append(basis(++n, s.rangorde.at(i)));
        }
        return o;
    }

    const bool zone = o.modus == Overmodus::Zone;
    // A reference, so that raising gegeven below changes the groups in u itself.
    std::map<int, Groep> &groepen = zone ? u.zones : u.clubs;
    for (qsizetype i = eerste; i < s.rangorde.size() && open(groepen) > 0; ++i) {
        const int idx = s.rangorde.at(i);
        const TempPrijs &t = s.duiven.at(idx);
        const int nr = zone ? wb::zoneindex(t.zone) : int(values::wholeVal(t.npolid.trimmed().left(4), 0, 9999));
        if (nr == 0)
            continue;
        const auto it = groepen.find(nr);
        // Skips a pigeon whose group is unknown or has had all its prizes. It uses up no list
        // number, so n can fall behind the place in the ranking.
        if (it == groepen.end() || it->second.gegeven >= it->second.prijzen)
            continue;
        Groep &g = it->second;
        Overduif od = basis(++n, idx);
        PrRecord &rec = od.record;
        // Counts on from the prizes already given: with 3 given, this pigeon takes the group's
        // fourth.
        const qint64 k = ++g.gegeven;
        const float punten = groepspunten(pt, o.modus, k, g.prijzen);
        rec.PuntenC = rec.PuntenZ = rec.PuntenV = punten;
        if (zone) {
            rec.PrijsZ = kort(k);
            rec.AantalZ = rec.AantalV = kort(g.ingezet);
        } else {
            rec.PrijsV = kort(k);
            rec.AantalV = rec.AantalZ = kort(g.ingezet);
        }

        PrijzennRecord prijs;
        prijs.prijsk = wb::prijssleutel(t.centrum, t.npolid, n);
        prijs.prijsn = n;
        prijs.prijsa = 1;
        prijs.snelheid = t.rangsnelheid();
        prijs.aantald = t.ad;
        prijs.perc = QStringLiteral("0");
        prijs.lid = t.npolid;
        prijs.lok = t.centrum;
        prijs.ver = t.npolid.trimmed().left(4);
        if (t.zone.contains(QLatin1Char('M'))) {
            // The copy must be taken before prijs is moved away. It differs only in its key and in
            // prijsa, which is 0.
            PrijzennRecord gratis = prijs;
            gratis.prijsk = wb::gratissleutel(t.npolid, t.get);
            gratis.prijsa = 0;
            u.prijzenn.append(std::move(prijs));
            u.prijzenn.append(std::move(gratis));
        } else {
            u.prijzenn.append(std::move(prijs));
        }
        o.duiven.append(std::move(od));
    }
    o.groepen = groepen;
    return o;
}

} // namespace qor::uitslag
