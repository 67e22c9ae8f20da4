#include "results/assembly.h"

#include "core/records.h"
#include "platform/checkednumber.h"
#include "platform/sidebyside.h"
#include "platform/values.h"
#include "race_setup/kosten.h"
#include "results/workfiles.h"

#include <QSet>
#include <QStringBuilder>

#include <array>
#include <optional>
#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace qor::uitslag {

using werkbestanden::poulcode;
using werkbestanden::zoneindex;

namespace {

// The counts and fees of a sheet as the one cost function reads them.
Poulestaattelling kostentelling(const Poulestaat &b)
{
    Poulestaattelling t;
    t.poul = b.telling;
    t.extraduif = b.extraduif;
    t.extralid = b.extralid;
    t.uitslag = b.uitslag;
    t.brief = b.brief;
    t.klok = b.klok;
    t.betaald = b.betaald;
    t.uitbetaald = b.uitbetaald;
    t.bladen = 1;
    return t;
}

// The filter key of `Text4`: a club (org3 + number), a zone (org3 + letter),
// the whole organisation (org3), or nothing when the text is none of these.
QString filtersleutel(const QString &org3, const QString &tekst)
{
    const QString t = tekst.trimmed();
    // "0", "0000" or nothing: the whole organisation, as on the result list
    // (not a zone "0").
    if (std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c == QLatin1Char('0'); }))
        return org3;
    const double waarde = values::Val(t);
    if (waarde > 1)
        return org3 + t;
    if (t.size() == 1)
        return org3 + t.toUpper();
    if (waarde == 0)
        return org3;
    return QString();
}

// The value of one blank-free part of a ring text: plain digits are read
// here, anything else the way Val reads it.
double deelwaarde(QStringView deel)
{
    if (deel.size() > 15)
        return values::Val(deel.toString());
    qint64 v = 0;
    for (QChar c : deel) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return values::Val(deel.toString());
        v = v * 10 + (c.unicode() - u'0');
    }
    return double(v);
}

// Whether a pigeon of age class `zone` belongs to the chosen list: 2 the
// young (or late young) pigeons, 3 the old ones.
bool inGekozenKlasse(const QString &zone, int uitslagkeuze)
{
    if (uitslagkeuze == 2)
        return zone.startsWith(QLatin1Char('L')) || zone.startsWith(QLatin1Char('J'));
    if (uitslagkeuze == 3)
        return zone.startsWith(QLatin1Char('O'));
    return true;
}

// What the taken pigeons of one pool sheet share in their work records.
struct Blad {
    struct Dekking {
        qint64 duiven;
        QChar code;
    };
    std::array<Dekking, AantalPoules> dekking{};   // the pools played, in pool order
    int gespeeld = 0;
    QString naam, adres, postcode, woonplaats, ver, lid;
    qint64 inleg = 0;
    int lidnr = 0;
};

// A taken pigeon: its sheet, its place among the race's pigeons, the
// pigeons entered it counts with, and its Ladies team.
struct Genomen {
    int blad = 0;
    int duif = 0;
    qint64 ad = 0;
    QString teamnaam;
    int rangnr = 0;
};

// Numbers for texts: equal texts get equal numbers, from 0 in the order
// first seen.
class Nummering
{
public:
    int nummer(const QString &tekst)
    {
        const auto it = m_nummers.constFind(tekst);
        if (it != m_nummers.constEnd())
            return *it;
        const int n = int(m_nummers.size());
        m_nummers.insert(tekst, n);
        return n;
    }
    int aantal() const { return int(m_nummers.size()); }

private:
    QHash<QString, int> m_nummers;
};

// The pools text of the record made before: pigeons of one sheet mostly
// play the same pools, and share one text.
struct VorigePoules {
    const Blad *blad = nullptr;
    QString tekst;
};

// The work record of a taken pigeon, made whole in one step.
TempPrijs werkrecord(const Genomen &g, const Blad &b, const Duif &d, const QString &org3, bool ladies,
                     VorigePoules &vorige)
{
    const int get = ladies ? d.getLL : d.get1;
    if (get > 0) {
        QChar codes[AantalPoules];
        int n = 0;
        for (int i = 0; i < b.gespeeld; ++i)
            if (b.dekking[size_t(i)].duiven >= get)
                codes[n++] = b.dekking[size_t(i)].code;
        if (vorige.blad != &b || n != vorige.tekst.size() || !std::equal(codes, codes + n, vorige.tekst.constData())) {
            vorige.blad = &b;
            vorige.tekst = QString(codes, n);
        }
    }
    return TempPrijs{
        .sleutel = d.sleutel,
        .naam = ladies ? g.teamnaam.left(20) : b.naam,
        .centrum = d.centrum,
        .ver = b.ver,
        .npolid = b.lid,
        .adres = b.adres,
        .postcode = b.postcode,
        .woonplaats = b.woonplaats,
        .ad = g.ad,
        .afstand = d.afstand,
        .aluring = QStringView(d.jaar).trimmed() % QLatin1Char(' ') % QStringView(d.aluring).trimmed(),
        .get = get,
        .zuivtijd = d.zuivtijd,
        .snelheid = d.snelheid,
        .poulgezet = get > 0 ? vorige.tekst : QString(),
        .zone = d.zone.size() <= 2 ? d.zone : d.zone.left(2),
        .afd = org3,
        .nfact = d.nfact,
        .sexe = d.sexe,
        .land = d.land,
        .tijd800 = d.tijd800,
        .rvitess = d.rvitess,
        .vak = d.vak,
        .rangnaam = ladies ? g.teamnaam : b.lid,
        .lidnr = b.lidnr,
        .rangnr = ladies ? g.rangnr : b.lidnr,
    };
}

} // namespace

void ringVan(const QString &aluring, int &jaar, qint64 &nummer)
{
    // The first two blank-separated parts: year and number.
    QStringView delen[2];
    int gevonden = 0;
    const QStringView tekst(aluring);
    for (qsizetype i = 0; i < tekst.size() && gevonden < 2;) {
        if (tekst.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        qsizetype eind = i;
        while (eind < tekst.size() && tekst.at(eind) != QLatin1Char(' '))
            ++eind;
        delen[gevonden++] = tekst.sliced(i, eind - i);
        i = eind;
    }
    jaar = gevonden < 1 ? 0 : int(deelwaarde(delen[0])) % 100;
    nummer = gevonden < 2 ? 0 : qint64(deelwaarde(delen[1]));
}

void ringVan(const QString &aluring, qint16 &jaar, qint32 &ring)
{
    int j = 0;
    qint64 n = 0;
    ringVan(aluring, j, n);
    jaar = qint16(j);
    ring = qint32(n);
}

int clubnummer(QStringView club)
{
    // Plain digits are read here (a large race asks for it for every sheet
    // and prize pigeon), anything else as Val reads it.
    if (!club.isEmpty() && club.size() <= 4) {
        int n = 0;
        for (const QChar c : club) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return int(values::wholeVal(club.toString(), 0, 9999));
            n = n * 10 + (c.unicode() - u'0');
        }
        return n;
    }
    return int(values::wholeVal(club.toString(), 0, 9999));
}

QString hokringVan(const Duif &d)
{
    return ringkey(d.jaar, d.aluring);
}

QString leeftijdsklasse(Leeftijdsindeling indeling, const Duif &d, const Hokring *ring, int losjaar)
{
    const int jaar = int(values::wholeVal(d.jaar, 0, 9999)) % 100;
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

QString kloktijdtekst(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    const QTime t = moment.time();
    const int delen[3] = {t.hour(), t.minute(), t.second()};
    QString tekst(8, QLatin1Char(':'));
    QChar *q = tekst.data();
    for (int i = 0; i < 3; ++i) {
        q[3 * i] = QLatin1Char(char('0' + delen[i] / 10 % 10));
        q[3 * i + 1] = QLatin1Char(char('0' + delen[i] % 10));
    }
    return tekst;
}

QString klokdatumtekst(const QDateTime &moment)
{
    if (!moment.isValid())
        return QString();
    const QDate d = moment.date();
    const QTime t = moment.time();
    const int delen[6] = {d.day(), d.month(), d.year() % 100, t.hour(), t.minute(), t.second()};
    // "dd-mm-jj uu:mm:ss", written directly: every clocked pigeon of a large
    // race gets one. A year before the common era keeps printf's form.
    if (delen[2] < 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02d-%02d-%02d %02d:%02d:%02d", delen[0], delen[1], delen[2], delen[3],
                      delen[4], delen[5]);
        return QString::fromLatin1(buf);
    }
    QString tekst(17, Qt::Uninitialized);
    QChar *q = tekst.data();
    for (int i = 0; i < 6; ++i) {
        q[3 * i] = QLatin1Char(char('0' + delen[i] / 10));
        q[3 * i + 1] = QLatin1Char(char('0' + delen[i] % 10));
        if (i < 5)
            q[3 * i + 2] = QLatin1Char(i < 2 ? '-' : i == 2 ? ' ' : ':');
    }
    return tekst;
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
    const QString va = werkbestanden::vitesseindex(a.snelheid), vb = werkbestanden::vitesseindex(b.snelheid);
    if (va != vb)
        return va > vb;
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

    // The pigeons of each member, in the store's order: the first of them by
    // member, each one's next in `volgende` (-1 after the last). (The
    // members' numbers are read trimmed; trimming only what needs it spares
    // a copy of every number. The store keeps a member's pigeons together,
    // so a pigeon of the same member as the one before is added without a
    // look-up.)
    struct Keten {
        int eerste = -1, laatste = -1;
        int lidnr = -1;   // the member's number in the ranking, from his first sheet on
    };
    QHash<QString, Keten> duivenVan;
    std::vector<int> volgende(size_t(invoer.duiven.size()), -1);
    {
        Keten *vorige = nullptr;
        const QString *vorigLid = nullptr;
        for (int i = 0; i < invoer.duiven.size(); ++i) {
            const QString &lid = invoer.duiven.at(i).lid;
            Keten *keten = vorige;
            if (!vorigLid || !gelijkeTekst(lid, *vorigLid)) {
                const bool rand = !lid.isEmpty() && (lid.front().isSpace() || lid.back().isSpace());
                keten = &duivenVan[rand ? lid.trimmed() : lid];
            }
            if (keten->laatste >= 0)
                volgende[size_t(keten->laatste)] = i;
            else
                keten->eerste = i;
            keten->laatste = i;
            vorige = keten;
            vorigLid = &lid;
        }
    }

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

    // The ranking's speeds sit beside the indexes, gathered as the work
    // records are made, so that the sort reads the records only for speeds
    // too close to tell apart.
    struct Sortering {
        double snelheid;
        int index;
    };
    std::vector<Sortering> volgorde;
    volgorde.reserve(size_t(invoer.duiven.size()));

    // The sheets whose pigeons are taken, and the taken pigeons: gathered in
    // order first, their work records made afterwards (see below).
    std::vector<Blad> bladen;
    std::vector<Genomen> genomen;
    genomen.reserve(size_t(invoer.duiven.size()));

    qint64 klasseduiven = 0, klasseleden = 0;
    int leden = 0;
    Nummering teamnummers;
    QSet<QString> lokalen;
    const QString *vorigLokaal = nullptr;   // sheets of one clubhouse mostly follow each other
    for (const Poulestaat &orig : invoer.poulestaten) {
        if (orig.invlieg != 0)
            continue;
        if ((!vorigLokaal || !gelijkeTekst(orig.orglok, *vorigLokaal)) && !lokalen.contains(orig.orglok)) {
            lokalen.insert(orig.orglok);
            s.allelokalen += orig.orglok + QLatin1Char('*');
        }
        vorigLokaal = &orig.orglok;
        if (QStringView(orig.orglid).left(3) != org3)
            continue;
        // A member deleted after basketing keeps his sheet and pigeons in
        // the race: they count under his number, without a name, in every
        // list of the run alike.
        const auto lidIt = invoer.leden.constFind(orig.lid);
        const bool lidBekend = lidIt != invoer.leden.constEnd();
        if (filter.isEmpty()
            || (filter != org3 && filter != orig.orgver && filter != org3 + orig.zone.left(1).toUpper()))
            continue;
        // The sheet as it counts: a copy only where "Uit bovenste: " cuts it.
        std::optional<Poulestaat> gesneden;
        if (k.bovenste != 9999 && orig.inleg > k.bovenste) {
            gesneden = orig;
            gesneden->inleg = k.bovenste;
            gesneden->telling[1] = gesneden->inleg;
        }
        const Poulestaat &blad = gesneden ? *gesneden : orig;

        ++s.deelnmr;
        if (!lidBekend && !s.ontbrekendeLeden.contains(blad.lid.trimmed()))
            s.ontbrekendeLeden << blad.lid.trimmed();
        qint64 inzet = 0, extra = 0;
        for (int p = 1; p <= AantalPoules; ++p) {
            s.poulaantal[p] += blad.telling[p];
            inzet += blad.telling[p] * ps.inlegbedrag[p];
            extra += blad.telling[p] * ps.extrakosten[p];
        }
        s.totaalinleg += inzet;
        s.aantalduiven += blad.inleg;
        const int club = clubnummer(QStringView(blad.lid).left(4));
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
        ct.uitbetaaldv += blad.uitbetaald;
        ct.gepouldv += inzet + extra;
        // As the settlements charge the stored sheet, the "Uit bovenste: " cut aside.
        ct.tebetalenv += berekenKosten(kostentelling(orig), ps).totaal();
        ++ct.deelnver;

        const auto duivenIt = duivenVan.find(blad.lid);
        if (duivenIt == duivenVan.end())
            continue;
        static const Lid geenLid;
        const Lid &lid = lidBekend ? *lidIt : geenLid;
        // What the sheet's pigeons share. What it covers per pool does not
        // depend on the pigeon: the pools it plays, with their codes, in pool
        // order.
        Blad &b = bladen.emplace_back();
        for (int p = 1; p <= AantalPoules - 1; ++p)
            if (blad.telling[p] > 0)
                b.dekking[size_t(b.gespeeld++)] = {gedekt(blad, p, ps.soortpoule[p]), poulcode(p)};
        // A member the store lacks stands in the lists under his number.
        b.naam = lidBekend ? (lid.naamOpUitslag.trimmed().isEmpty() ? lid.naam : lid.naamOpUitslag).left(20)
                           : blad.lid.trimmed();
        b.adres = lid.adres.left(23);
        b.postcode = lid.postcode;
        b.woonplaats = lid.woonplaats.left(12);
        b.ver = clubtekst;
        b.lid = blad.lid;
        if (duivenIt->lidnr < 0)
            duivenIt->lidnr = leden++;
        b.lidnr = duivenIt->lidnr;
        b.inleg = blad.inleg;
        const int bladnummer = int(bladen.size()) - 1;
        bool klasselid = false;
        QSet<int> klassenVanLid;   // a member takes part in every class he has a pigeon in
        for (int i = duivenIt->eerste; i >= 0; i = volgende[size_t(i)]) {
            const Duif &d = invoer.duiven.at(i);
            const bool inKlasse = !klassegekozen || inGekozenKlasse(d.zone, k.uitslagkeuze);
            if (leeftijdssplitsing && d.get1 <= blad.inleg) {
                const int zi = zoneindex(d.zone);
                if (zi > 0) {
                    ++s.zones[zi].ingezet;
                    if (!klassenVanLid.contains(zi)) {
                        klassenVanLid.insert(zi);
                        ++s.zones[zi].deelnemers;
                    }
                }
                if (klassegekozen && inKlasse) {
                    ++klasseduiven;
                    if (!klasselid) {
                        klasselid = true;
                        ++klasseleden;
                    }
                }
            }
            if (!ladies && d.get1 > blad.inleg)
                continue;
            if (!rangschikbaar(d.snelheid, d.rvitess))
                continue;
            // A list of one age class ranks only the pigeons of that class.
            if (leeftijdssplitsing && !inKlasse)
                continue;
            Genomen g{bladnummer, i, blad.inleg, QString()};
            if (ladies) {
                g.teamnaam = ladiesnaam(d);
                if (g.teamnaam.isEmpty() || d.getLL == 0)
                    continue;
                g.rangnr = teamnummers.nummer(g.teamnaam);
                if (g.teamnaam.size() > 1)
                    ++s.somladies;
                const auto it = s.ladies.find(g.teamnaam.toUpper());
                if (it != s.ladies.end() && it->second.getekend > 0)
                    g.ad = it->second.getekend;
            }
            volgorde.push_back({d.snelheid, int(genomen.size())});
            genomen.push_back(std::move(g));
        }
    }
    // The work records of the taken pigeons. A large race has tens of
    // thousands, each a copy of many texts: they are made in parts side by
    // side, each part into its own places, and each record whole in its place
    // at once. (A list made at its size first holds empty records, and
    // filling them writes their tens of megabytes a second time.)
    QArrayDataPointer<TempPrijs> plaatsen(QTypedArrayData<TempPrijs>::allocate(qsizetype(genomen.size())));
    if (!genomen.empty() && !plaatsen.data())
        qBadAlloc();
    TempPrijs *records = plaatsen.data();
    sideBySideChunks(qint64(genomen.size()), 2048, [&](qint64 van, qint64 tot) {
        // Every record holds the organisation's code: each chunk its own
        // copy, so that the threads do not all count the users of one text.
        const QString afd(org3.constData(), org3.size());
        VorigePoules vorige;
        for (auto n = size_t(van); n < size_t(tot); ++n)
            new (records + n) TempPrijs(werkrecord(genomen[n], bladen[size_t(genomen[n].blad)],
                                                   invoer.duiven.at(genomen[n].duif), afd, ladies, vorige));
    });
    plaatsen.size = qsizetype(genomen.size());
    s.duiven = QList<TempPrijs>(std::move(plaatsen));

    s.leden = leden;
    s.rangnamen = ladies ? teamnummers.aantal() : s.leden;

    // With an age class chosen, the level's pigeons and participants are
    // those of the class.
    if (klassegekozen && leeftijdssplitsing) {
        s.aantalduiven = klasseduiven;
        s.deelnmr = klasseleden;
    }

    // Ranking.
    std::stable_sort(volgorde.begin(), volgorde.end(), [&](const Sortering &a, const Sortering &b) {
        if (std::abs(a.snelheid - b.snelheid) > 1e-9)
            return a.snelheid > b.snelheid;
        return sneller(s.duiven.at(a.index), s.duiven.at(b.index));
    });
    s.rangorde.resize(s.duiven.size());
    for (size_t i = 0; i < volgorde.size(); ++i)
        s.rangorde[qsizetype(i)] = volgorde[i].index;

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
            // A step counts as it is paid: in whole cents.
            if (st.stap[n] != 0)
                st.aantalStappen = n;
        }
        if (st.soort == poolsysteem::Aangewezen2 || st.soort == poolsysteem::Aangewezen3
            || st.soort == poolsysteem::Aangewezen4)
            st.pot = 0;
    }
    return s;
}

} // namespace qor::uitslag
