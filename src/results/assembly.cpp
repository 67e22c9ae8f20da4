#include "results/assembly.h"

#include "core/records.h"
#include "platform/values.h"
#include "results/workfiles.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qor::uitslag {

using werkbestanden::poulcode;
using werkbestanden::zoneindex;

namespace {

int clubnummer(const QString &lid)
{
    return int(values::Val(lid.left(4)));
}

// The filter key of `Text4`: a club (org3 + number), a zone (org3 + letter),
// the whole organisation (org3), or nothing when the text is none of these.
QString filtersleutel(const QString &org3, const QString &tekst)
{
    const QString t = tekst.trimmed();
    const double waarde = values::Val(t);
    if (waarde > 1)
        return org3 + t;
    if (t.size() == 1)
        return org3 + t.toUpper();
    if (waarde == 0)
        return org3;
    return QString();
}

void ringVan(const QString &aluring, int &jaar, qint64 &nummer)
{
    const QStringList delen = aluring.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    jaar = delen.isEmpty() ? 0 : int(values::Val(delen.first())) % 100;
    nummer = delen.size() < 2 ? 0 : qint64(values::Val(delen.at(1)));
}

} // namespace

QString hokringVan(const Duif &d)
{
    return hokringPkey(d.jaar, d.aluring);
}

QString leeftijdsklasse(Leeftijdsindeling indeling, const Duif &d, const Hokring *ring, int losjaar)
{
    const int jaar = int(values::Val(d.jaar)) % 100;
    const int y = losjaar % 100;
    switch (indeling) {
    case Leeftijdsindeling::LateJongen:
        if (!ring)
            return d.zone;
        if (ring->korf)
            return QStringLiteral("O");
        return jaar == y ? QStringLiteral("L") : QStringLiteral("O");
    case Leeftijdsindeling::Jaarlingen:
        return jaar == (y + 99) % 100 ? QStringLiteral("J") : QStringLiteral("O");
    case Leeftijdsindeling::Jongen:
        return jaar == y ? QStringLiteral("J") : QStringLiteral("O");
    case Leeftijdsindeling::Geen:
        break;
    }
    return d.zone;
}

QString klokdatumtekst(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    const QDate d = moment.date();
    const QTime t = moment.time();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%02d %02d:%02d:%02d", d.day(), d.month(), d.year() % 100, t.hour(),
                  t.minute(), t.second());
    return QString::fromLatin1(buf);
}

qint64 gedekt(const Poulestaat &s, int k, int soort)
{
    const qint64 n = s.telling[k];
    switch (soort) {
    case poolsysteem::Aangewezen2: return n * 2;
    case poolsysteem::Aangewezen3: return n * 3;
    case poolsysteem::Aangewezen4: return n * 4;
    case poolsysteem::InlegPer5: return n * 5;
    case poolsysteem::InlegPer10: return n * 10;
    case poolsysteem::Liefhebberswed:
    case poolsysteem::VerplichtePoule:
    case poolsysteem::InlegAlleDuiven:
        return n >= 1 ? s.inleg : n;
    default:
        return n;
    }
}

qint64 prijzenVoor(qint64 aantal, qint64 ratio)
{
    if (ratio <= 0 || aantal <= 0)
        return 0;
    return (aantal + ratio - 1) / ratio;
}

bool sneller(const TempPrijs &a, const TempPrijs &b)
{
    // The ranking key keeps twelve decimals: speeds that differ by more than
    // that are ordered by their value, closer ones by their keys.
    if (std::abs(a.snelheid - b.snelheid) > 1e-9)
        return a.snelheid > b.snelheid;
    if (a.vitesseindex != b.vitesseindex)
        return a.vitesseindex > b.vitesseindex;
    if (a.vak != b.vak)
        return a.vak < b.vak;
    int ja = 0, jb = 0;
    qint64 na = 0, nb = 0;
    ringVan(a.aluring, ja, na);
    ringVan(b.aluring, jb, nb);
    if (ja != jb)
        return ja < jb;
    if (na != nb)
        return na < nb;
    return a.sleutel < b.sleutel;
}

Samenstelling vluchtsamenstellen(const Wedvluchtinvoer &invoer, const Keuzes &k)
{
    Samenstelling s;
    const QString org3 = k.org3();
    const bool ladies = k.ladies();
    const PouleSysteemRecord &ps = k.poolsysteem;
    const QString filter = filtersleutel(org3, k.filter);
    const bool leeftijdssplitsing = k.leeftijd != Leeftijdsindeling::Geen;
    const bool klassegekozen = k.uitslagkeuze == 2 || k.uitslagkeuze == 3;

    // The pigeons of each member, in the store's order.
    QHash<QString, QList<int>> duivenVan;
    for (int i = 0; i < invoer.duiven.size(); ++i)
        duivenVan[invoer.duiven.at(i).lid.trimmed()].append(i);

    auto ladiesnaam = [&](const Duif &d) -> QString {
        const auto it = invoer.hokringen.constFind(hokringVan(d));
        return it == invoer.hokringen.constEnd() ? QString() : it->ladiesnaam.trimmed();
    };

    // Ladies League teams: the marked pigeons of every team name.
    if (ladies)
        for (const Duif &d : invoer.duiven) {
            const QString naam = ladiesnaam(d);
            if (!naam.isEmpty() && d.getLL > 0)
                ++s.ladies[naam.toUpper()].getekend;
        }

    qint64 klasseduiven = 0, klasseleden = 0;
    s.duiven.reserve(invoer.duiven.size());
    QSet<QString> lokalen;
    for (const Poulestaat &orig : invoer.poulestaten) {
        if (orig.invlieg != 0)
            continue;
        if (!lokalen.contains(orig.orglok)) {
            lokalen.insert(orig.orglok);
            s.allelokalen += orig.orglok + QLatin1Char('*');
        }
        if (QStringView(orig.orglid).left(3) != org3)
            continue;
        const auto lidIt = invoer.leden.constFind(orig.lid);
        if (lidIt == invoer.leden.constEnd())
            continue;
        const QString zonesleutel = org3 + orig.zone.left(1).toUpper();
        if (filter.isEmpty() || (filter != org3 && filter != orig.orgver && filter != zonesleutel))
            continue;
        Poulestaat blad = orig;
        if (k.bovenste != 9999 && blad.inleg > k.bovenste) {
            blad.inleg = k.bovenste;
            blad.telling[1] = blad.inleg;
        }

        ++s.deelnmr;
        qint64 inzet = 0, extra = 0;
        for (int p = 1; p <= AantalPoules; ++p) {
            s.poulaantal[p] += blad.telling[p];
            inzet += blad.telling[p] * ps.inlegbedrag[p];
            extra += blad.telling[p] * ps.extrakosten[p];
        }
        s.totaalinleg += inzet;
        s.aantalduiven += blad.inleg;
        const int club = clubnummer(blad.lid);
        s.clubs[club].ingezet += blad.inleg;
        ++s.clubs[club].deelnemers;
        const int z = zoneindex(blad.zone);
        if (!leeftijdssplitsing && z > 0) {
            s.zones[z].ingezet += blad.inleg;
            ++s.zones[z].deelnemers;
        }

        const QString clubtekst = blad.lid.left(4);
        Clubtotaal &ct = s.clubtotalen[clubtekst];
        ct.club = clubtekst;
        ct.aantaldv += blad.inleg;
        ct.betaaldv += blad.betaald;
        ct.gepouldv += inzet + extra;
        ++ct.deelnver;

        const auto duivenIt = duivenVan.constFind(blad.lid);
        if (duivenIt == duivenVan.constEnd() || duivenIt->isEmpty())
            continue;
        if (leeftijdssplitsing) {
            const int zi = zoneindex(invoer.duiven.at(duivenIt->first()).zone);
            if (zi > 0)
                ++s.zones[zi].deelnemers;
        }
        const Lid &lid = *lidIt;
        bool klasselid = false;
        for (int i : *duivenIt) {
            const Duif &d = invoer.duiven.at(i);
            if (leeftijdssplitsing && d.get1 <= blad.inleg) {
                const int zi = zoneindex(d.zone);
                if (zi > 0)
                    ++s.zones[zi].ingezet;
                const bool jong = d.zone.startsWith(QLatin1Char('L')) || d.zone.startsWith(QLatin1Char('J'));
                if ((k.uitslagkeuze == 2 && jong) || (k.uitslagkeuze == 3 && d.zone.startsWith(QLatin1Char('O')))) {
                    ++klasseduiven;
                    if (!klasselid) {
                        klasselid = true;
                        ++klasseleden;
                    }
                }
            }
            if (!ladies && d.get1 > blad.inleg)
                continue;
            if (d.snelheid <= 0)
                continue;
            QString teamnaam;
            if (ladies) {
                teamnaam = ladiesnaam(d);
                if (teamnaam.isEmpty() || d.getLL == 0)
                    continue;
                if (teamnaam.size() > 1)
                    ++s.somladies;
            }

            TempPrijs t;
            t.sleutel = d.sleutel;
            t.naam = ladies ? teamnaam : (lid.naamOpUitslag.trimmed().isEmpty() ? lid.naam : lid.naamOpUitslag);
            t.naam = t.naam.left(20);
            t.centrum = d.centrum;
            t.ver = blad.lid.left(4);
            t.npolid = blad.lid;
            t.adres = lid.adres.left(23);
            t.postcode = lid.postcode;
            t.woonplaats = lid.woonplaats.left(12);
            t.ad = blad.inleg;
            if (ladies) {
                const auto it = s.ladies.find(teamnaam.toUpper());
                if (it != s.ladies.end() && it->second.getekend > 0)
                    t.ad = it->second.getekend;
            }
            t.afstand = d.afstand;
            t.aluring = d.jaar.trimmed() + QLatin1Char(' ') + d.aluring.trimmed();
            t.get = ladies ? d.getLL : d.get1;
            t.zuivtijd = d.zuivtijd;
            t.vitesseindex = werkbestanden::vitesseindex(d.snelheid);
            t.snelheid = d.snelheid;
            t.zone = d.zone.left(2);
            t.afd = org3;
            t.nfact = d.nfact;
            t.tijd800 = d.tijd800;
            t.rvitess = d.rvitess;
            t.sexe = d.sexe;
            t.land = d.land;
            t.vak = d.vak;
            t.rangnaam = ladies ? teamnaam.left(8) : blad.lid;
            t.poulgezet.reserve(AantalPoules);
            if (t.get > 0)
                for (int p = 1; p <= AantalPoules - 1; ++p)
                    if (gedekt(blad, p, ps.soortpoule[p]) >= t.get && blad.telling[p] > 0)
                        t.poulgezet += poulcode(p);
            s.duiven.append(std::move(t));
        }
    }
    // With an age class chosen, the level's pigeons and participants are
    // those of the class.
    if (klassegekozen && leeftijdssplitsing) {
        s.aantalduiven = klasseduiven;
        s.deelnmr = klasseleden;
    }

    // Ranking and the members' prize counts.
    s.rangorde.reserve(s.duiven.size());
    for (int i = 0; i < s.duiven.size(); ++i)
        s.rangorde.append(i);
    std::stable_sort(s.rangorde.begin(), s.rangorde.end(),
                     [&](int a, int b) { return sneller(s.duiven.at(a), s.duiven.at(b)); });
    s.prijzenVoorlopig = std::min<qint64>(prijzenVoor(s.aantalduiven, ps.prijzen1op), s.duiven.size());
    for (qint64 r = 0; r < s.prijzenVoorlopig; ++r) {
        const TempPrijs &t = s.duiven.at(s.rangorde.at(r));
        ++s.prijzenlid[t.rangnaam];
        if (ladies) {
            const auto it = s.ladies.find(t.naam.toUpper());
            if (it != s.ladies.end())
                ++it->second.inPrijzen;
        }
    }

    // Pots and payout steps.
    for (int p = 1; p <= AantalPoules; ++p) {
        uitbetaling::Poulstand &st = s.poules[p];
        st.soort = ps.soortpoule[p];
        st.procent = ps.uitbetaling[p];
        st.soortafgang = ps.soortafgang[p];
        st.reservering = ps.reservering[p];
        st.aantal = s.poulaantal[p];
        st.potStart = poolsysteem::isSponsorSoort(st.soort) ? k.sponsor[p] : s.poulaantal[p] * ps.inlegbedrag[p];
        st.pot = st.potStart;
        for (int n = 1; n <= 5; ++n) {
            const Currency a = ps.bedragen[p][n];
            st.stap[n] = st.soortafgang == 2 ? uitbetaling::deelVan(st.potStart, a) : uitbetaling::centen(a);
            if (a.raw != 0)
                st.aantalStappen = n;
        }
        if (st.soort == poolsysteem::Aangewezen2 || st.soort == poolsysteem::Aangewezen3
            || st.soort == poolsysteem::Aangewezen4)
            st.pot = 0;
    }
    return s;
}

} // namespace qor::uitslag
