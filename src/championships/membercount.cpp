// The member championships: a race counts a limited number of a member's
// prize pigeons, non-designated ones (those that simply arrived first) and
// designated ones (those marked in order on the pool sheet), each possibly
// restricted to the top of the pool sheet and divided by a divisor that
// depends on the pigeons the member entered. Because the prize file lists the
// pigeons from the fastest down, a member's fastest eligible pigeons count.

#include "championships/calculation.h"
#include "championships/tally.h"
#include "platform/values.h"

#include <algorithm>
#include <cmath>

namespace qor::kampioen {

namespace {

struct Stap {
    int venster = 0;      // the pool-sheet position must not exceed it
    int limiet = 0;       // the most pigeons of one member in this race
    double deler = 1;     // the points are divided by it
    double fractie = 0;   // scales the points of the last counting pigeon
};

bool voorLadies(int soort)
{
    return soort == NpoUniverseel || soort == PloegLeden || soort == AfdLimburg || soort == Variabel110
        || soort == GoudenRingenHok || soort == GetekendMeerjarig;
}

// A divisor is at least 1: a designated divisor of 0 or less (typed into an
// old table) would divide by zero or turn points negative.
double deler(int d)
{
    return std::max(1, d);
}

Stap onaangewezenStap(const Rekeninvoer &in, const PrRecord &p)
{
    const Kampioenschap &k = in.regels;
    const int a = p.Aantald;
    const int d = k.deelgetoond;
    const int n = k.nogetoond;
    Stap s;
    s.venster = (d >= 6 && d <= 100) ? d : a;
    const bool delenDoor = d >= 1 && d <= 5;
    if (k.soortkamp == Variabel110) {
        s.limiet = int(std::ceil(a / 10.0));
        s.deler = std::max(1.0, values::roundHalfEven(a / 10.0, 1));
        s.fractie = s.deler - std::floor(s.deler);
    } else if (n >= 996 && n <= 999) {
        // One per 5, 10, 15 or 20 pigeons entered, the last one in part.
        static const int per[] = {5, 10, 15, 20};
        const int nn = per[n - 996];
        s.venster = std::min(s.venster, a);
        s.limiet = int(std::ceil(double(s.venster) / nn));
        s.deler = std::max(1.0, values::roundHalfEven(double(s.venster) / nn, 2));
        s.fractie = s.deler - std::floor(s.deler);
    } else if (n == 995) {
        s.limiet = a;
        if (delenDoor)
            s.deler = d;
        else if (d == 0) {
            // Short races: the codes that begin with Z, A, E or G.
            const QString c = in.wedvluchtcode.left(1).toUpper();
            const bool kort = !c.isEmpty() && QStringLiteral("ZAEG").contains(c);
            s.deler = std::max(a, kort ? 4 : 8);
        } else {
            s.deler = 1;
        }
    } else {
        s.limiet = n;
        s.deler = delenDoor ? d : 1;
    }
    return s;
}

class Lidteller {
public:
    Lidteller(Werkset &set, const Rekeninvoer &in, const PrRecord &p)
        : m_set(set), m_in(in), m_p(p) {}

    QString sleutel(const QString &code) const
    {
        if (m_in.ladiesvlucht && voorLadies(m_in.regels.soortkamp))
            return ladiessleutel(m_p.Lliefh, code, values::padRight(m_p.Naam, 32).left(32));
        return values::padRight(m_p.Lliefh, 8).left(8) + code.trimmed();
    }

    // Adds the pigeon (`waarde` = its points after the divisor) to its
    // member, in the designated (`getekend`) or non-designated counter.
    // True when it counted.
    bool tel(const QString &code, double waarde, bool getekend, int limiet)
    {
        const QString s = sleutel(code);
        Kamprecord *r = m_set.zoek(s);
        if (!r) {
            if (m_in.regels.soortkamp == PloegLeden)
                return false;   // only members registered in a team
            Kamprecord &n = m_set.nieuw(s);
            m_set.vlucht(n) = Telduif + waarde;
            n.Lid = m_p.Lliefh;
            n.Score = 1;
            (getekend ? n.Prijsget : n.Prijs) = 1;
            n.CC = code.trimmed();
            n.Reserve = values::padRight(m_p.Naam, 32).left(25);
            m_set.gewijzigd(n);
            return true;
        }
        qint16 &teller = getekend ? r->Prijsget : r->Prijs;
        if (teller >= limiet)
            return false;
        m_set.vlucht(*r) += Telduif + waarde;
        teller = qint16(teller + 1);
        r->Score = qint16(r->Score + 1);
        m_set.gewijzigd(*r);
        return true;
    }

private:
    Werkset &m_set;
    const Rekeninvoer &m_in;
    const PrRecord &m_p;
};

// Kinds 2, 4, 9, 12 and 15: the non-designated step, then the designated
// step; one pigeon may count in both.
bool telNormaal(Werkset &set, const Rekeninvoer &in, const PrRecord &p, double pt)
{
    const Kampioenschap &k = in.regels;
    Lidteller t(set, in, p);
    bool geteld = false;
    if (k.nogetoond > 0) {
        const Stap s = onaangewezenStap(in, p);
        double q = pt;
        if (s.fractie > 0 && p.Nogeklokt == s.limiet)
            q *= s.fractie;
        if (p.Getekende <= s.venster && t.tel(in.org, q / s.deler, false, s.limiet))
            geteld = true;
    }
    if (k.nogetekend > 0) {
        const int limiet = tellen2(k.nogetekend, p.Aantald);
        const int venster = tellen2(k.uitgetekende, p.Aantald);
        double d = deler(DELER(k.deelgetekend, p.Aantald));
        double q = pt;
        if (k.soortkamp == Variabel110 && k.deelgetekend == 997) {
            d = std::max(1.0, values::roundHalfEven(p.Aantald / 10.0, 1));
            const double f = d - std::floor(d);
            if (f > 0 && p.Getekende == venster)
                q *= f;
        }
        if (p.Getekende > 0 && p.Getekende <= venster && t.tel(in.org, q / d, true, limiet))
            geteld = true;
    }
    return geteld;
}

// "Hokkampioenschap Afd Limburg": designated first; a pigeon that did not
// count as designated may count as non-designated.
bool telLimburg(Werkset &set, const Rekeninvoer &in, const PrRecord &p, double pt)
{
    const Kampioenschap &k = in.regels;
    Lidteller t(set, in, p);
    bool vensterGehaald = false;
    if (k.nogetekend > 0) {
        const int limiet = tellen2(k.nogetekend, p.Aantald);
        const int venster = tellen2(k.uitgetekende, p.Aantald);
        const double d = deler(DELER(k.deelgetekend, p.Aantald));
        if (p.Getekende > 0 && p.Getekende <= venster) {
            vensterGehaald = true;
            if (t.tel(in.org, pt / d, true, limiet))
                return true;
        }
    }
    if (k.nogetoond > 0 && p.Nogeklokt > 0) {
        const QString code = vensterGehaald ? in.org : p.Afd.trimmed();
        return t.tel(code, pt, false, tellen2(k.nogetoond, p.Aantald));
    }
    return false;
}

// "ZLU Pyreneeen Cup": non-designated first, under the organisation of the
// prize record; a pigeon that did not count may count as designated.
bool telPyreneeen(Werkset &set, const Rekeninvoer &in, const PrRecord &p, double pt)
{
    const Kampioenschap &k = in.regels;
    Lidteller t(set, in, p);
    const QString code = p.Afd.trimmed();
    if (k.nogetoond > 0 && p.Nogeklokt > 0 && t.tel(code, pt, false, tellen2(k.nogetoond, p.Aantald)))
        return true;
    if (k.nogetekend > 0) {
        const int limiet = tellen2(k.nogetekend, p.Aantald);
        const int venster = tellen2(k.uitgetekende, p.Aantald);
        const double d = deler(DELER(k.deelgetekend, p.Aantald));
        if (p.Getekende > 0 && p.Getekende <= venster)
            return t.tel(code, pt / d, true, limiet);
    }
    return false;
}

} // namespace

bool telLid(Werkset &set, const Rekeninvoer &in, const PrRecord &p, double pt)
{
    switch (in.regels.soortkamp) {
    case AfdLimburg: return telLimburg(set, in, p, pt);
    case Pyreneeen: return telPyreneeen(set, in, p, pt);
    default: return telNormaal(set, in, p, pt);
    }
}

} // namespace qor::kampioen
