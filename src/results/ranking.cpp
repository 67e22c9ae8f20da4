#include "results/ranking.h"

#include "platform/checkednumber.h"
#include "platform/sidebyside.h"
#include "platform/values.h"
#include "results/workfiles.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace qor::uitslag {

using uitbetaling::Merk;
using uitbetaling::Poulstand;
namespace wb = werkbestanden;

namespace {

qint16 kort(qint64 v)
{
    return qint16(std::clamp<qint64>(v, -32768, 32767));
}

float punten(double v)
{
    return float(std::max(0.0, v));
}

// Speeds are kept in metres per second; the speed-difference rule counts
// in metres per minute.
double perMinuut(double metersPerSeconde)
{
    return metersPerSeconde * 60.0;
}

// Whether a text holds nothing but blanks (as trimmed() would leave it empty).
bool leeg(const QString &tekst)
{
    return std::all_of(tekst.cbegin(), tekst.cend(), [](QChar c) { return c.isSpace(); });
}

// A member's share of prizes, "%09.4f", without printf (a large race has
// tens of thousands): four decimals rounded as printf rounds, zeros in front
// to nine.
QString aandeeltekst(double deel)
{
    char buf[48];
    char *begin = buf + 9;
    const auto [eind, fout] = std::to_chars(begin, buf + sizeof buf, deel, std::chars_format::fixed, 4);
    if (fout == std::errc() && deel >= 0) {
        while (eind - begin < 9)
            *--begin = '0';
        return QString::fromLatin1(begin, eind - begin);
    }
    std::snprintf(buf, sizeof buf, "%09.4f", deel);
    return QString::fromLatin1(buf);
}

bool isSerie(int soort)
{
    return (soort >= poolsysteem::Aangewezen2 && soort <= poolsysteem::Onaangewezen4)
        || soort == poolsysteem::SponsorAangewezen2;
}

} // namespace

QList<PrRecord> Resultaat::prijsrecords() const
{
    QList<PrRecord> uit;
    uit.reserve(prijsduiven.size());
    for (const Prijsduif &d : prijsduiven)
        uit.append(d.record);
    return uit;
}

Punten puntenVan(const Keuzes &k)
{
    Punten p;
    if (k.digitaal) {
        p.M = 1000;
        return p;
    }
    p.M = int(k.poolsysteem.startpunten);
    p.m = int(k.poolsysteem.minpunten);
    p.s = p.M > 0 ? p.M % 10 : 0;
    p.regel = k.puntenregel;
    return p;
}

qint64 aantalPrijzen(const Samenstelling &s, const Keuzes &k)
{
    const qint64 gerangschikt = s.duiven.size();
    if (k.digitaal)
        return std::min(prijzenVoor(s.aantalduiven, 3), gerangschikt);
    qint64 P = std::min(prijzenVoor(s.aantalduiven, k.poolsysteem.prijzen1op), gerangschikt);
    if (k.ladies() && s.somladies < P)
        P = s.somladies;
    return P;
}

Resultaat uitslagberekenen(const Samenstelling &s, const Keuzes &k, qint64 P)
{
    Resultaat u;
    u.poules = s.poules;
    u.zones = s.zones;
    u.clubs = s.clubs;
    u.clubtotalen = s.clubtotalen;
    u.prijzen = P = std::clamp<qint64>(P, 0, s.rangorde.size());
    const Punten pt = puntenVan(k);
    const qint64 ratio = k.poolsysteem.prijzen1op;
    const bool groepspunten = pt.M > 0 && pt.M < 100000;

    // Prizes per zone and club.
    for (auto *groepen : {&u.zones, &u.clubs})
        for (auto &[nr, g] : *groepen)
            if (g.ingezet >= 1)
                g.prijzen = prijzenVoor(g.ingezet, ratio);

    // The pool columns of the list; the gold-ring and sensation pools.
    QList<int> kolomVan(AantalPoules + 1, -1);
    int goudpoule = 0, sensatiepoule = 0;
    for (int p = 1; p <= AantalPoules; ++p) {
        const Poulstand &st = u.poules[p];
        if (p == 1 || st.pot > 0
            || (st.soort == poolsysteem::VerplichtePoule || st.soort == poolsysteem::SponsorStandaard
                || st.soort == poolsysteem::GoudenRingen)) {
            kolomVan[p] = int(u.poulkolommen.size());
            u.poulkolommen += wb::poulcode(p);
            if (st.soort == poolsysteem::GoudenRingen && st.pot == 0)
                goudpoule = p;
        }
        if (st.soort == poolsysteem::SensatiePoule)
            sensatiepoule = p;
    }
    if (goudpoule) {
        u.goud.reeksen = k.goudenReeksen;
        u.goud.prijzen = uitbetaling::goudenPrijzen(k.goudenPrijzen);
    }

    // The counters are kept by the member's number, not by texts: a large
    // race asks for them many times for every prize. A member's pigeons
    // mostly share their centre; a counter of another centre is kept by its
    // key text.
    QHash<quint64, int> tellers;          // code and member: couple, trio and fanciers' bet counters in prijzenn
    QHash<QString, int> andereTellers;    // the same by key text, for a member's pigeons of another centre
    QHash<quint64, int> serienummers;     // code and member: the last undesignated series number
    struct PerLid {
        int eersteprijs = -1;             // index of his first prize entry in prijzenn
        Clubtotaal *club = nullptr;       // his club's totals, from his first prize on
        Groep *clubgroep = nullptr;       // his club's prizes and points
    };
    std::vector<PerLid> leden(size_t(s.leden));
    QHash<QString, Clubtotaal *> clubVan;   // a club's totals, from its first prize on
    // Prizes per ranking name, and a pigeon that holds the name.
    std::vector<std::pair<qint64, int>> prijzenRang(size_t(s.rangnamen));
    double winnaar = 0;

    // The series pools, walked for every prize pigeon.
    QList<int> seriepoules;
    for (int pool = 11; pool <= AantalPoules; ++pool)
        if (isSerie(u.poules[pool].soort))
            seriepoules.append(pool);

    // The key texts of the entries and the pool marks are made after the
    // loop, side by side: what each needs is noted here.
    enum class Soort : char { Prijs, Teller, Serie, Gratis, Sensatie };
    struct Sleutel {
        int entry;
        Soort soort;
        QChar code;
        int nummer;
    };
    std::vector<Sleutel> sleutels;
    sleutels.reserve(size_t(3 * P));
    const qsizetype kolommen = u.poulkolommen.size();
    std::vector<QChar> merktekens(size_t(P * kolommen), QLatin1Char(' '));
    // An entry is made whole in its place (its key text comes later).
    const auto nieuweEntry = [&](Soort soort, QChar code, int nummer, PrijzennRecord &&entry) {
        sleutels.push_back({int(u.prijzenn.size()), soort, code, nummer});
        u.prijzenn.emplaceBack(std::move(entry));
    };

    u.prijsduiven.reserve(P);
    u.prijzenn.reserve(3 * P);   // the prize entries and about twice as many others
    for (qint64 p = 1; p <= P; ++p) {
        // The pigeons come in ranking order, scattered over the work records:
        // the records a few places ahead, and the texts of the next ones,
        // are asked for ahead of their turn.
        if (p + 8 <= P) {
            const auto *record = reinterpret_cast<const char *>(&s.duiven.at(s.rangorde.at(p + 7)));
            for (std::size_t at = 0; at < sizeof(TempPrijs); at += 64)
                __builtin_prefetch(record + at);
        }
        if (p + 4 <= P) {
            const TempPrijs &v = s.duiven.at(s.rangorde.at(p + 3));
            // A text's count of users sits just before its characters.
            for (const QString *tekst : {&v.npolid, &v.poulgezet, &v.rangnaam, &v.centrum, &v.zone}) {
                const auto tekens = reinterpret_cast<std::uintptr_t>(tekst->constData());
                __builtin_prefetch(reinterpret_cast<const void *>(tekens - 32));
                __builtin_prefetch(reinterpret_cast<const void *>(tekens));
            }
        }
        const int idx = s.rangorde.at(p - 1);
        const TempPrijs &t = s.duiven.at(idx);
        Prijsduif &pd = u.prijsduiven.emplaceBack();
        pd.p = int(p);
        pd.duif = idx;
        QChar *merken = merktekens.data() + (p - 1) * kolommen;
        const QString &lid = t.npolid;
        // The club is the member number's first four digits, which the work
        // record holds already.
        const QString club = QStringView(lid).left(4) == t.ver ? t.ver : lid.left(4);
        PerLid &vanLid = leden[size_t(t.lidnr)];
        if (auto &[aantal, duif] = prijzenRang[size_t(t.rangnr)]; aantal++ == 0)
            duif = idx;
        // Pools. The pools the pigeon is set in are noted on the way, one
        // bit per pool code as it stands.
        quint64 gezet = 0;
        for (QChar c : t.poulgezet) {
            const int pool = wb::poulnummer(c);
            if (pool < 1)
                continue;
            if (wb::poulcode(pool) == c)
                gezet |= quint64(1) << pool;
            Poulstand &st = u.poules[pool];
            if (pool != 1 && st.pot <= 0)
                continue;
            bool betalen = false;
            switch (st.soort) {
            case poolsysteem::StandaardPoule: case poolsysteem::VerplichtePoule:
            case poolsysteem::SponsorStandaard: case poolsysteem::InlegPer5: case poolsysteem::InlegPer10:
            case poolsysteem::InlegAlleDuiven: case poolsysteem::AlleenOpInleg:
                betalen = true;
                break;
            case poolsysteem::Koppel: case poolsysteem::Trio: case poolsysteem::Liefhebberswed: {
                // The counter of this code, centre and member (an entry in
                // prijzenn): by number for the member's first centre, by key
                // text for another.
                int teller = -1;
                const quint64 sleutel = quint64(t.lidnr) << 16 | c.unicode();
                if (const auto it = tellers.constFind(sleutel); it == tellers.constEnd()) {
                    tellers.insert(sleutel, int(u.prijzenn.size()));
                } else if (gelijkeTekst(u.prijzenn.at(*it).lok, t.centrum)) {
                    teller = *it;
                } else {
                    const QString tekst = wb::tellersleutel(c, t.centrum, lid);
                    if (const auto jt = andereTellers.constFind(tekst); jt == andereTellers.constEnd())
                        andereTellers.insert(tekst, int(u.prijzenn.size()));
                    else
                        teller = *jt;
                }
                if (teller < 0) {
                    nieuweEntry(Soort::Teller, c, 0, {.prijsa = 1, .lid = lid, .lok = t.centrum, .ver = club});
                    betalen = st.soort == poolsysteem::Liefhebberswed;
                } else if (st.soort != poolsysteem::Liefhebberswed) {
                    const qint64 n = ++u.prijzenn[teller].prijsa;
                    betalen = n % (st.soort == poolsysteem::Koppel ? 2 : 3) == 0;
                }
                break;
            }
            case poolsysteem::EersteGetekende:
                betalen = t.get == 1;
                break;
            default:
                break;
            }
            if (!betalen)
                continue;
            const int kolom = kolomVan[pool];
            if (kolom >= 0)
                merken[kolom] = c;
            if (st.pot <= 0)
                continue;
            Merk merk = Merk::Code;
            pd.bedrag += uitbetaling::betaalOfReserveer(st, int(p), merk);
            if (kolom >= 0 && merk == Merk::Laatste)
                merken[kolom] = QLatin1Char('*');
            else if (kolom >= 0 && merk == Merk::Gereserveerd)
                merken[kolom] = QLatin1Char('#');
        }

        // Series entries.
        for (const int pool : std::as_const(seriepoules)) {
            if (!(gezet & (quint64(1) << pool)))
                continue;
            const QChar c = wb::poulcode(pool);
            int nummer = t.get;
            if (u.poules[pool].soort > poolsysteem::Aangewezen4)
                nummer = ++serienummers[quint64(t.lidnr) << 16 | c.unicode()];
            nieuweEntry(Soort::Serie, c, nummer,
                        {.prijsn = p, .snelheid = t.snelheid, .afstand = t.afstand, .rvitess = t.rvitess,
                         .lid = lid, .lok = t.centrum, .ver = club});
        }

        // Gold rings.
        if (goudpoule && u.goud.open()) {
            uitbetaling::Ring ring;
            if (uitbetaling::leesRing(t.aluring, ring)) {
                bool gegeven = false, laatste = false;
                pd.bedrag += uitbetaling::goudenRing(u.goud, ring, int(p), gegeven, laatste);
                if (gegeven && kolomVan[goudpoule] >= 0)
                    merken[kolomVan[goudpoule]] = laatste ? QChar(u'*') : wb::poulcode(goudpoule);
            }
        }

        // The prize entry, the club's winner and the member's first prize.
        nieuweEntry(Soort::Prijs, QChar(), int(p),
                    {.prijsn = p, .prijsa = 1, .aantald = t.ad, .lid = lid, .lok = t.centrum, .ver = club});
        if (!vanLid.club) {
            auto clubIt = clubVan.constFind(club);
            if (clubIt == clubVan.constEnd()) {
                clubIt = clubVan.insert(club, &u.clubtotalen[club]);
                u.eerstever.append({int(p), club, lid});
            }
            vanLid.club = *clubIt;
        }
        Clubtotaal &ct = *vanLid.club;
        if (vanLid.eersteprijs < 0) {
            vanLid.eersteprijs = int(u.prijzenn.size()) - 1;
            u.eersteduiflid.append({lid, int(p)});
        } else {
            ++u.prijzenn[vanLid.eersteprijs].prijsa;
        }
        const qint64 nogeklokt = u.prijzenn[vanLid.eersteprijs].prijsa;

        // Points and the numbers of the three levels.
        PrRecord &rec = pd.record;
        const double v = t.rangsnelheid();
        if (p == 1)
            winnaar = v;
        rec.PrijsC = kort(p);
        rec.AantalC = kort(s.aantalduiven);
        rec.DeelnC = kort(s.deelnmr);
        if (groepspunten) {
            const double M = pt.M, m = pt.m;
            double pc = 0;
            if (pt.regel == poolsysteem::Meteraftrek)
                pc = M - perMinuut(winnaar - v);
            else if (pt.s > 0)
                pc = M - double(p) * pt.s;
            else if (pt.m == 0)
                pc = M - double(p - 1) * (M - m) / double(P);
            else
                pc = P == 1 ? M : M - double(p - 1) * (M - m) / double(P - 1);
            rec.PuntenC = punten(pc);

            if (!vanLid.clubgroep)
                vanLid.clubgroep = &u.clubs[clubnummer(club)];
            Groep &cg = *vanLid.clubgroep;
            const qint64 kc = ++cg.gegeven;
            if (kc == 1)
                cg.eersteSnelheid = v;
            rec.PrijsV = kort(kc);
            rec.AantalV = kort(cg.ingezet);
            rec.DeelnV = kort(cg.deelnemers);
            if (pt.regel == poolsysteem::Meteraftrek)
                rec.PuntenV = punten(M - perMinuut(cg.eersteSnelheid - v));
            else if (cg.prijzen >= kc)
                rec.PuntenV = punten(pt.s > 0 ? M - double(kc) * pt.s
                                              : M - double(kc - 1) * (M - m) / double(cg.prijzen));

            const int zi = leeg(t.zone) ? 0 : wb::zoneindex(t.zone);
            if (zi > 0) {
                Groep &zg = u.zones[zi];
                const qint64 kz = ++zg.gegeven;
                if (kz == 1)
                    zg.eersteSnelheid = v;
                rec.PrijsZ = kort(kz);
                rec.AantalZ = kort(zg.ingezet);
                rec.DeelnZ = kort(zg.deelnemers);
                if (zg.prijzen < kz) {
                    rec.PrijsZ = 0;
                } else if (pt.regel == poolsysteem::Meteraftrek) {
                    rec.PuntenZ = punten(M - perMinuut(zg.eersteSnelheid - v));
                } else if (pt.s > 0) {
                    rec.PuntenZ = punten(M - double(kz) * pt.s);
                } else {
                    rec.PuntenZ = punten(zg.prijzen == 1 ? M
                                                         : M - double(kz - 1) * (M - m) / double(zg.prijzen - 1));
                }
            }
        } else {
            rec.PuntenC = punten((100000.0 - double(p - 1) * double(p) / 2.0) / 100.0);
        }

        // The prize record.
        // (Its texts and ring from the work record alone come after the loop.)
        rec.Getekende = kort(t.get);
        rec.Nogeklokt = kort(nogeklokt);
        rec.Afstand = qint32(std::llround(t.afstand));
        rec.Snelheid = v;
        rec.Bedrag = double(pd.bedrag) / 100.0;
        rec.Aantald = kort(t.ad);

        // Free-prize and sensation entries.
        if (t.zone.contains(QLatin1Char('M'))) {
            nieuweEntry(Soort::Gratis, QChar(), t.get,
                        {.prijsn = p, .snelheid = v, .aantald = t.ad, .perc = QStringLiteral("0"), .lid = lid,
                         .lok = t.centrum, .ver = club});
        }
        if (sensatiepoule) {
            nieuweEntry(Soort::Sensatie, wb::poulcode(sensatiepoule), t.get,
                        {.prijsn = p, .snelheid = rec.PuntenZ, .aantald = t.ad, .perc = QStringLiteral("0"),
                         .lid = lid, .lok = t.centrum, .ver = club});
        }

        ct.club = club;
        ++ct.aantalpv;
        ct.winstver += pd.bedrag;
    }
    // What each prize record takes from its work record alone, its pool
    // marks as a text, the key texts of the entries and the members' shares
    // of prizes, in parts side by side: a large race has tens of thousands.
    Prijsduif *prijsduiven = u.prijsduiven.data();
    PrijzennRecord *entries = u.prijzenn.data();
    const qint64 aantalLeden = qint64(leden.size()), aantalSleutels = qint64(sleutels.size());
    const qint64 aantalDuiven = u.prijsduiven.size();
    // One range of work: the members, then the keys, then the prize pigeons.
    sideBySideChunks(aantalLeden + aantalSleutels + aantalDuiven, 1024, [&, prijsduiven, entries](qint64 van,
                                                                                                  qint64 tot) {
        // The member's share of prizes stands on his first prize entry.
        for (qint64 l = van; l < std::min(tot, aantalLeden); ++l) {
            if (leden[size_t(l)].eersteprijs < 0)
                continue;
            PrijzennRecord &eerste = entries[leden[size_t(l)].eersteprijs];
            if (eerste.aantald > 0)
                eerste.perc = aandeeltekst(double(eerste.prijsa) / double(eerste.aantald) * 100.0);
        }
        for (qint64 j = std::max(van, aantalLeden) - aantalLeden;
             j < std::min(tot, aantalLeden + aantalSleutels) - aantalLeden; ++j) {
            const Sleutel &k = sleutels[size_t(j)];
            PrijzennRecord &r = entries[k.entry];
            switch (k.soort) {
            case Soort::Prijs: r.prijsk = wb::prijssleutel(r.lok, r.lid, k.nummer); break;
            case Soort::Teller: r.prijsk = wb::tellersleutel(k.code, r.lok, r.lid); break;
            case Soort::Serie: r.prijsk = wb::seriesleutel(k.code, r.lid, k.nummer); break;
            case Soort::Gratis: r.prijsk = wb::gratissleutel(r.lid, k.nummer); break;
            case Soort::Sensatie: r.prijsk = wb::sensatiesleutel(k.code, r.lid, k.nummer); break;
            }
        }
        for (qint64 i = std::max(van, aantalLeden + aantalSleutels) - aantalLeden - aantalSleutels;
             i < tot - aantalLeden - aantalSleutels; ++i) {
            prijsduiven[i].merken = QString(merktekens.data() + i * kolommen, kolommen);
            PrRecord &rec = prijsduiven[i].record;
            const TempPrijs &t = s.duiven.at(prijsduiven[i].duif);
            rec.Centrum = t.centrum;
            rec.Lliefh = t.npolid;
            rec.Ztijd = kloktijdtekst(t.zuivtijd);
            ringVan(t.aluring, rec.Jaar, rec.Ring);
            rec.Afd = t.afd;
            rec.Zone = t.zone;
            rec.Naam = t.naam;
        }
    });

    u.prijzenlid.reserve(qsizetype(prijzenRang.size()));
    for (const auto &[aantal, duif] : prijzenRang)
        if (aantal > 0)
            u.prijzenlid.insert(s.duiven.at(duif).rangnaam, aantal);
    for (int p = 1; p <= AantalPoules; ++p)
        u.totaalGereserveerd += u.poules[p].gereserveerd;
    return u;
}

} // namespace qor::uitslag
