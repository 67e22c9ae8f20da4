/*
 * Adds up the end totals of the loft championships named by a composite championship and lays the
 * result out as a text list. combigeneraal splits the composite's list of parts, finds each part's
 * own row in the same grid, and merges the records that the stand callback gives into one entry
 * per member. combilijst then works from that table alone, reading neither grid nor records. The
 * two share the column layout: the headings fix the number of value columns, and each member
 * carries that many values.
 */
#include "championships/combined.h"

#include "championships/definitions.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <algorithm>

namespace qor::kampioen {

using values::Format;
using values::padLeftWhole;
using values::padRightWhole;

// These four kinds are a subset of the ones isLidsoort accepts; member kinds such as the team
// championship (4) are not added up.
bool hokkampioenschap(int soortkamp)
{
    return soortkamp == NpoUniverseel || soortkamp == AfdLimburg || soortkamp == Variabel110
        || soortkamp == GoudenRingenHok;
}

Combigeneraal combigeneraal(const Grid &vskamp, int rij, const QString &org,
                            const std::function<QList<Kamprecord>(int nokamp)> &stand, const Lidzoeker &lid)
{
    Combigeneraal c;
    const QStringList lijst = vskamp.textMatrix(rij, Delen).split(QLatin1Char('@'));
    // The text before the first "@" is an empty element, so "@2@5@9" splits into four and gives
    // three columns. An empty list still splits into one element and gives none.
    const int kolommen = std::max(int(lijst.size()) - 1, 0);
    c.koppen = QStringList(kolommen, QString());
    int kolom = 0;
    for (int i = 1; i < lijst.size(); ++i) {
        const int nokamp = int(values::Val(lijst[i]));
        // -1 means not found. The search stops at the first row with this number, and a part
        // without a row is skipped before the column counter moves.
        int deelrij = -1;
        for (int r = EersteRij; r < vskamp.rows() && deelrij < 0; ++r)
            if (int(vskamp.valueMatrix(r, No)) == nokamp)
                deelrij = r;
        if (deelrij < 0)
            continue;
        const Kampioenschap k = uitRij(vskamp, deelrij);
        if (!hokkampioenschap(k.soortkamp))
            continue;
        c.delen.append({nokamp, k.naam, k.aantalvluchten});
        c.koppen[kolom] = QStringLiteral("Kamp:%1").arg(nokamp);
        for (const Kamprecord &r : stand(nokamp)) {
            // Records of other organisations are passed over; the comparison uses the first three
            // characters of the organisation code.
            if (r.CC.trimmed() != org.left(3))
                continue;
            const double waarde = kampwaarde(r.Kamppunt);
            const double punten = puntendeel(waarde);
            // The pigeon count held in the point value goes first; the record's own Score is used
            // only when that count is not above 0.
            const double score = telduiven(waarde) > 0 ? telduiven(waarde) : r.Score;
            auto bestaand = std::find_if(c.leden.begin(), c.leden.end(),
                                         [&](const Combilid &l) { return l.lidnr == r.Lid; });
            if (bestaand == c.leden.end()) {
                // A member enters the table only with a record that has points. Once in, a later
                // record without points still adds its score.
                if (!(punten > 0))
                    continue;
                Combilid n;
                n.lidnr = r.Lid;
                n.naam = lid ? lid(r.Lid).naam : lidUitLedenbestand(r.Lid).naam;
                n.kampioenschap = QList<double>(kolommen, 0.0);
                c.leden.append(n);
                // Appending can move the list's storage and invalidates the iterator, so it is
                // taken again.
                bestaand = c.leden.end() - 1;
            }
            bestaand->totaal += punten;
            bestaand->score += score;
            // Added, not replaced: a member with two records in one
            // championship shows the sum that his total holds.
            bestaand->kampioenschap[kolom] += punten;
        }
        // Reached only by a loft championship that was found. If 5 in "@2@5@9" is of another kind,
        // 9 fills the second column and the third stays 0 with an empty heading.
        ++kolom;
    }
    // Stable, so members with equal totals stay in the order in which their first counted record
    // came in.
    std::stable_sort(c.leden.begin(), c.leden.end(),
                     [](const Combilid &a, const Combilid &b) { return a.totaal > b.totaal; });
    return c;
}

Standlijst combilijst(const Combigeneraal &c, const QString &organisatie, int aantal, const QDate &vandaag)
{
    Standlijst uit;
    const int kolommen = int(c.koppen.size());
    uit.proefregel = QStringLiteral("  ") + QString(78 + 12 * kolommen, QLatin1Char('*'));
    auto regel = [&](const QString &t) { uit.regels.append({t}); };
    regel(QStringLiteral("Gecombineerd (generaal) hokkampioenschap"));
    regel(organisatie.trimmed() + QStringLiteral(", Stand t/m ") + Format(vandaag, QStringLiteral("dd-mm-yyyy")));
    regel(QStringLiteral("Dit kampioenschap is opgebouwd met de eindtotalen van de volgende kampioenschappen."));
    uit.regels.append({QString(), false, true});
    for (const Combideel &d : c.delen) {
        const QString geteld = d.vluchten >= AantalVluchten
            ? QStringLiteral("( alle Vluchten geteld )  ")
            : QStringLiteral("( ") + padLeftWhole(QString::number(d.vluchten), 4) + QStringLiteral(" Vluchten geteld )  ");
        regel(QStringLiteral("Kampioenschap: ") + padLeftWhole(QString::number(d.nummer), 3) + QStringLiteral(", ")
              + geteld + d.naam.trimmed());
    }
    regel(QString());
    QString kop = QStringLiteral("  No   NPO-lidnr    naam                                 punten   score");
    for (const QString &k : c.koppen)
        kop += padLeftWhole(k.trimmed(), 12);
    regel(kop);
    regel(QString(71 + 12 * kolommen, QLatin1Char('-')));
    // A negative limit counts as 0, and one above the number of members lists them all.
    const int n = std::min(std::max(aantal, 0), int(c.leden.size()));
    for (int p = 1; p <= n; ++p) {
        const Combilid &l = c.leden[p - 1];
        // The total is summed again from the columns. It equals the stored total, because
        // combigeneraal adds the same points to both.
        double totaal = 0;
        for (double w : l.kampioenschap)
            totaal += w;
        // The field widths add up to 72 characters, with 12 more for each value column: 108 for
        // three columns. The headings and the dashed line are laid out for the same widths, so
        // change them together.
        QString r = padLeftWhole(QString::number(p), 4) + padLeftWhole(l.lidnr, 12) + QString(4, QLatin1Char(' '))
            + padRightWhole(l.naam, 32) + QString(4, QLatin1Char(' '))
            + padLeftWhole(Format(totaal, QStringLiteral("######0.0")), 8) + QString(3, QLatin1Char(' '))
            + padLeftWhole(values::CStr(l.score), 5);
        for (double w : l.kampioenschap)
            r += padLeftWhole(Format(w, QStringLiteral("######0.0")), 12);
        regel(r);
    }
    return uit;
}

} // namespace qor::kampioen
