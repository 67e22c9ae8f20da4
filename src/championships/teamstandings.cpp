/*
 * Turns the records of a team championship into one total per team and prints the totals as a
 * ranked list. Control starts in ploegenstand, which has ploegentotalen read the record source
 * once, front to back; that splits the stream where Ploegnr changes and hands each team to
 * sluitPloeg for the limit per race and the sums. The source must deliver the records of a team
 * next to each other, or a team gets two totals. Totals travel as text in Kamppunt and are read
 * back for sorting and printing.
 */
#include "championships/teamstandings.h"

#include "championships/definitions.h"
#include "platform/values.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qor::kampioen {

using values::Format;
using values::padLeftWhole;
using values::padRightWhole;

namespace {

using Vluchtwaarden = std::array<double, AantalVluchten>;

// One competitor of the team being read. Its race values are cut down in place, first to its own
// best races, then by the team's limit; what is still above 0 counts.
struct Slot {
    QString sleutel;
    Vluchtwaarden waarde{};
};

// A member counts with his best `vluchten` races. The races keep their own
// columns, so that the team's best members are still chosen race by race.
void besteVluchten(Vluchtwaarden &v, int vluchten)
{
    if (vluchten >= AantalVluchten)
        return;
    std::array<int, AantalVluchten> volgorde;
    std::iota(volgorde.begin(), volgorde.end(), 0);
    // Sorts column numbers, so each value keeps its column. The sort is stable, so the earlier
    // race wins a tie: 5, 8, 5 in the first columns with a limit of 2 gives the order 1, 0, 2 and
    // clears column 2.
    std::stable_sort(volgorde.begin(), volgorde.end(), [&](int a, int b) { return v[size_t(a)] > v[size_t(b)]; });
    for (int i = std::max(vluchten, 0); i < AantalVluchten; ++i)
        v[size_t(volgorde[size_t(i)])] = 0;
}

// Needs at most Ploegleden entries in `plaatsen`, the size of the arrays here, and changes their
// values. An empty team gets total 0.
Ploegtotaal sluitPloeg(const QString &ploeg, const QString &laatsteLid, std::vector<Slot> &plaatsen, int groep,
                      int soortkamp)
{
    const int n = int(plaatsen.size());
    const int plek = std::clamp(groep, 1, Ploegleden) - 1;
    for (int i = 0; i < AantalVluchten; ++i) {
        std::array<double, Ploegleden> race{};
        for (int k = 0; k < n; ++k)
            race[size_t(k)] = plaatsen[size_t(k)].waarde[size_t(i)];
        // Unfilled places stay 0, so a team with fewer members than `groep` loses no positive
        // value. Values 9, 7, 7, 4 with `groep` 2 give the limit 7: both sevens stay and three
        // members count.
        std::sort(race.begin(), race.end(), std::greater<>());
        const double grens = race[size_t(plek)];
        for (Slot &s : plaatsen)
            if (s.waarde[size_t(i)] < grens)
                s.waarde[size_t(i)] = 0;
    }
    Ploegtotaal t;
    t.Sleutel = ploeg;
    t.Lid = laatsteLid;
    t.Prijs = qint16(n);
    double som = 0;
    int score = 0;
    for (int k = 0; k < n; ++k) {
        double totaal = 0, aantal = 0;
        for (double w : plaatsen[size_t(k)].waarde)
            if (w > 0) {
                totaal += w;
                aantal += telduiven(w) != 0 ? telduiven(w) : 1;
            }
        t.totaal[size_t(k)] = totaal;
        t.aantal[size_t(k)] = aantal;
        const QString &s = plaatsen[size_t(k)].sleutel;
        // The member number leads a members' key; a pigeon's key is the
        // year digit, "-" and the ring number.
        t.identiteit[size_t(k)] = std::trunc(values::Val(soortkamp == PloegDuiven ? s.mid(2) : s));
        som += totaal;
        score += int(aantal);
    }
    t.Score = qint16(std::min(score, 32767));
    // Teams are ranked on this text read back, so totals that give the same text are equal.
    t.Kamppunt = Format(som, QStringLiteral("0000000000000.00"));
    return t;
}

QString puntentekst(double waarde)
{
    return padLeftWhole(Format(puntendeel(waarde), QStringLiteral("####0.0")), 7);
}

} // namespace

QList<Ploegtotaal> ploegentotalen(const Standinvoer &in, const Recordbron &oplopend)
{
    QList<Ploegtotaal> ploegen;
    const QString sleutel = selectiesleutel(in);
    Kamprecord rec;
    // One record is read ahead: the record that ends a team is the first of the next.
    bool er = oplopend(rec);
    while (er) {
        const QString ploeg = rec.Ploegnr;
        QString laatsteLid;
        std::vector<Slot> plaatsen;
        for (; er && rec.Ploegnr == ploeg; er = oplopend(rec)) {
            // A record passed over here is still followed by the next read, so its team is closed
            // as usual.
            if (rec.CC.trimmed() != sleutel || plaatsen.size() >= size_t(Ploegleden))
                continue;
            Slot s;
            s.sleutel = rec.Sleutel;
            laatsteLid = rec.Lid;
            for (int i = 0; i < AantalVluchten; ++i) {
                const double v = rec.V[size_t(i)];
                s.waarde[size_t(i)] = in.telling == 0 ? puntendeel(v) : in.telling == 1 ? v : 0.0;
            }
            if (in.soortkamp == PloegLeden)
                besteVluchten(s.waarde, in.vluchten);
            plaatsen.push_back(s);
        }
        ploegen.append(sluitPloeg(ploeg, laatsteLid, plaatsen, in.groep, in.soortkamp));
    }
    return ploegen;
}

Standlijst ploegenstand(const Standinvoer &in, const Recordbron &oplopend)
{
    Standlijst uit;
    uit.novlucht = bestaandeVluchtkolom(in.vluchtcodes, in.kampcode);
    if (uit.novlucht == 0)
        return uit;
    const bool leden = in.soortkamp == PloegLeden;
    QString kolomkop;
    if (leden) {
        kolomkop = QStringLiteral(" NO  PLOEG  PUNTEN  SCORE");
        for (int i = 0; i < std::min(in.groep, 5); ++i)
            kolomkop += QStringLiteral(" | Naam                 punten score");
    } else {
        kolomkop = QStringLiteral(" NO  NAAM                 PUNTEN  SCORE");
        for (int i = 0; i < in.groep; ++i)
            kolomkop += QStringLiteral(" | Aluring   punten score");
    }
    uit.proefregel = QStringLiteral("  ") + kolomkop;
    uit.regels = kopblok(in, kolomkop, true, 1);

    QList<Ploegtotaal> ploegen = ploegentotalen(in, oplopend);
    // Highest total first; of equal totals the later team first.
    std::reverse(ploegen.begin(), ploegen.end());
    // Teams 1, 2 and 3 with totals 50, 70 and 50 come out as 2, 3, 1.
    std::stable_sort(ploegen.begin(), ploegen.end(), [](const Ploegtotaal &a, const Ploegtotaal &b) {
        return kampwaarde(a.Kamppunt) > kampwaarde(b.Kamppunt);
    });
    auto naam = [&](const QString &lid) {
        const Lidgegevens g = in.lid ? in.lid(lid) : lidUitLedenbestand(lid);
        return g.naam.left(20).trimmed();
    };
    const int aantal = std::min(int(ploegen.size()), std::max(in.keuze.aantal, 0));
    for (int p = 1; p <= aantal; ++p) {
        if (in.voortgang)
            in.voortgang(p);
        const Ploegtotaal &t = ploegen[p - 1];
        const double punten = puntendeel(kampwaarde(t.Kamppunt));
        // A team left out here still uses up one of the `aantal` places.
        if (!(punten > 0))
            continue;
        QString regel = padLeftWhole(Format(p, QStringLiteral("##0")), 3) + QStringLiteral("  ");
        regel += leden ? padRightWhole(t.Sleutel, 6) : padRightWhole(naam(t.Lid), 20);
        regel += padLeftWhole(Format(punten, QStringLiteral("####0.0")), 7) + QStringLiteral("  ")
            + padLeftWhole(Format(t.Score, QStringLiteral("####0")), 5);
        for (int k = 0; k < t.Prijs; ++k) {
            if (leden && k == 5) {
                // Members 6 to 10 stand on a second line, under the first.
                uit.regels.append({regel});
                // The width of the team's own columns: 3 + 2 + 6 + 7 + 2 + 5 = 25.
                regel = QString(25, QLatin1Char(' '));
            }
            // A member number was kept as a number, so its leading zeros are put back, to 8
            // digits, before the name is looked up.
            regel += QStringLiteral(" | ");
            if (leden)
                regel += padRightWhole(naam(Format(t.identiteit[size_t(k)], QStringLiteral("00000000"))), 20);
            else
                regel += padRightWhole(Format(t.identiteit[size_t(k)], QStringLiteral("#0000000")), 9);
            regel += puntentekst(t.totaal[size_t(k)])
                + padLeftWhole(Format(t.aantal[size_t(k)], QStringLiteral("#####0")), 6);
        }
        uit.regels.append({regel});
    }
    return uit;
}

} // namespace qor::kampioen
