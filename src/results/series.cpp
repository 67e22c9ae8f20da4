/*
 * Turns the prize entries of a computed result into groups of pigeons per member and lists those
 * groups by their sum. The entries pass through groepen, which sorts them by key and cuts them
 * into Serie values, and through rangschik; the list functions then write the ranked groups to the
 * text file and, when there is one, to the printer. QXSERIE also changes the result it gets: it
 * resets and pays the pool's pot and books the money on prize records and club totals, so whatever
 * reads those amounts must run after it. GRATIS and Sensatie only read the result.
 */
#include "results/series.h"

#include "platform/values.h"
#include "race_setup/outline.h"
#include "race_setup/poolsystem.h"
#include "results/workfiles.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace qor::uitslag {

namespace {

QString links(const QString &t, int n)
{
    return values::padRight(t.trimmed(), n);
}
QString rechts(const QString &t, int n)
{
    return values::padLeftWhole(t, n);
}

QString slotwaarde(double v, int eenheid)
{
    return values::Format(v, eenheid == 2 ? QStringLiteral("#0.00") : QStringLiteral("####0"));
}

QString somwaarde(double v, int eenheid)
{
    return values::Format(v, eenheid == 1   ? QStringLiteral("#####0.00")
                              : eenheid == 3 ? QStringLiteral("######0.0")
                                             : QStringLiteral("###0.0000"));
}

// Positions 1 to `aantal`: prize number, number and value, or 15 blanks.
QString posities(const Serie &s, int aantal, int eenheid)
{
    // A filled position takes 5 + 1 + 3 + 1 + 5 = 15 characters, the same as the blanks of an
    // empty one, so the columns after it stay in place. A position counts as empty when its value
    // is 0, whatever its prize number.
    QString t;
    for (int p = 1; p <= aantal; ++p) {
        if (s.waarde[p] == 0)
            t += QString(15, QLatin1Char(' '));
        else
            t += rechts(QString::number(s.prijs[p]), 5) + QLatin1Char('-') + rechts(QString::number(s.nummer[p]), 3)
                + QLatin1Char('-') + rechts(slotwaarde(s.waarde[p], eenheid), 5);
    }
    return t;
}

QString lidkolommen(int i, const QString &lid, const Lijstbron &bron)
{
    // The widths add up to 5 + 1 + 8 + 1 + 20 + 17 = 52 characters, after which the first position
    // starts; the headings of the lists are spaced for that.
    return rechts(QString::number(i), 5) + QLatin1Char(' ') + links(lid, 8) + QLatin1Char(' ')
        + links(bron.naam(lid), 20) + links(bron.woonplaats(lid), 17);
}

QString racelijn(const Lijstkop &kop)
{
    return kop.organisatie + QStringLiteral(", wedvlucht: ") + kop.uitslagnaam + QStringLiteral(", gelost: ")
        + losdatumtekst(kop.losdatum);
}

// Highest sum first; equal sums keep the order in which they were formed.
void rangschik(QList<Serie> &l)
{
    std::stable_sort(l.begin(), l.end(), [](const Serie &a, const Serie &b) { return a.som > b.som; });
}

// The head of the series and sensation lists: title, race, stars, columns;
// the first line at the top margin (after two empty lines in the text file).
void kop5(Lijstuitvoer &uit, const QString &titel, const Lijstkop &kop, const QString &kolommen)
{
    const QStringList k{titel, racelijn(kop) + QStringLiteral(", aantal duiven: ") + values::Str(double(kop.aantalduiven)),
                        QString(130, QLatin1Char('*')), kolommen};
    // Without a printer the head goes to the text file alone.
    if (Lijstprinter *p = uit.printer()) {
        p->kop(k.at(0));
        for (int i = 1; i < k.size(); ++i)
            p->regel(k.at(i));
    }
    uit.tekstLeeg();
    uit.tekstLeeg();
    for (const QString &r : k)
        uit.tekst(r);
}

void blanco(Lijstuitvoer &uit)
{
    if (Lijstprinter *p = uit.printer())
        p->leeg();
    uit.tekstLeeg();
}

} // namespace

qint64 Serie::eerstePrijs() const
{
    // Slot 0 of the arrays is unused. A series whose first pigeon is missing is known by the next
    // one: prize numbers 0, 12, 15 give 12. The result 0 means that no position holds a prize
    // number.
    for (int p = 1; p <= 4; ++p)
        if (prijs[p] > 0)
            return prijs[p];
    return 0;
}

int seriegrootte(int soort)
{
    switch (soort) {
    case poolsysteem::Aangewezen2: case poolsysteem::Onaangewezen2: case poolsysteem::SponsorAangewezen2:
        return 2;
    case poolsysteem::Aangewezen3: case poolsysteem::Onaangewezen3:
        return 3;
    case poolsysteem::Aangewezen4: case poolsysteem::Onaangewezen4:
        return 4;
    default:
        // Size 0 makes groepen return an empty list, so QXSERIE leaves a pool of another kind
        // unpaid and its pot untouched.
        return 0;
    }
}

QList<Serie> groepen(const QList<PrijzennRecord> &prijzenn, QChar code, int grootte, bool vasteReeksen, qint64 prijsa)
{
    // The list points into `prijzenn`, which must stay unchanged until the groups are built. Keys
    // of another length than 1 + 8 + 4 = 13 characters are passed over.
    QList<const PrijzennRecord *> l;
    for (const PrijzennRecord &r : prijzenn)
        if (r.prijsk.size() == 13 && r.prijsk.at(0) == code && (prijsa < 0 || r.prijsa == prijsa))
            l.append(&r);
    // The groups are cut in one pass, which works only when a member's entries lie together with
    // their numbers ascending.
    std::stable_sort(l.begin(), l.end(),
                     [](const PrijzennRecord *a, const PrijzennRecord *b) { return a->prijsk < b->prijsk; });
    QList<Serie> uit;
    // The size is a divisor below, and it may be at most 4, the last slot of the arrays in Serie.
    if (grootte < 1)
        return uit;
    QString lid;
    int einde = 0;
    for (const PrijzennRecord *r : l) {
        const QString dit = r->prijsk.mid(1, 8);
        const int e = r->prijsk.right(4).toInt();
        // Rounds up: with size 3 the numbers 4, 5 and 6 give series 2, and 7 gives series 3.
        const int groep = vasteReeksen ? (e + grootte - 1) / grootte : 0;
        const bool nieuw = uit.isEmpty() || dit != lid
            || (vasteReeksen ? groep != einde : e > einde);
        if (nieuw) {
            uit.append(Serie{});
            uit.last().lid = dit;
            lid = dit;
            // `einde` holds the series number for fixed series, else the last number that still
            // belongs to the group: with size 2 an entry 3 sets it to 4, so 4 joins and 5 starts a
            // new group.
            einde = vasteReeksen ? groep : e + (e % grootte > 0 ? grootte - e % grootte : 0);
        }
        Serie &s = uit.last();
        // The number fixes the slot, so a missing pigeon leaves a gap and the others do not move
        // up: with size 3, number 5 goes to slot 2 and number 6 to slot 3. A group with gaps still
        // takes part, with the sum of what it has.
        const int p = e % grootte == 0 ? grootte : e % grootte;
        s.waarde[p] = r->snelheid;
        s.prijs[p] = r->prijsn;
        s.nummer[p] = e;
        s.som += r->snelheid;
    }
    return uit;
}

qint64 QXSERIE(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron, Resultaat &u, int pool,
               const QString &poulnaam, int snelheidseenheid)
{
    uitbetaling::Poulstand &st = u.poules[pool];
    // A copy is converted, because the result must keep its speeds in their own unit for the lists
    // that follow.
    const int grootte = seriegrootte(st.soort);
    // Speeds in the unit of the list: the ranking by sum does not change.
    QList<PrijzennRecord> eenheid = u.prijzenn;
    for (PrijzennRecord &r : eenheid)
        r.snelheid = snelheidineenheid(r.snelheid, snelheidseenheid);
    QList<Serie> series = groepen(eenheid, werkbestanden::poulcode(pool), grootte, true);
    if (series.isEmpty())
        return 0;
    rangschik(series);

    // The series are paid from the whole pot.
    st.pot = st.potStart;
    const int perPagina = uit.instellen(QString(132, QLatin1Char('*')), 10, 5);
    qint64 betaald = 0;
    // The list ends with the pot: a series that comes up when nothing is left is neither paid nor
    // printed.
    for (int i = 1; i <= series.size() && st.pot > 0; ++i) {
        const Serie &s = series.at(i - 1);
        // The second test is for a page of one series, since a remainder of division by 1 is never
        // 1.
        if (i % perPagina == 1 || perPagina == 1) {
            if (i > 1)
                uit.nieuwePagina();
            kop5(uit, poulnaam.trimmed(), kop,
                 QStringLiteral("PRIJS   NPO-NR NAAM                PLAATS            PRNR-GET-SNELH PRNR-GET-SNELH "
                                "PRNR-GET-SNELH PRNR-GET-SNELH SNELHEID  BEDRAG"));
        }
        if (i % 10 == 1)
            blanco(uit);
        const qint64 eerste = s.eerstePrijs();
        uitbetaling::Merk merk = uitbetaling::Merk::Code;
        const qint64 bedrag = uitbetaling::BETAAL(st, int(eerste), merk);
        betaald += bedrag;
        // Prize numbers count from 1 and the list from 0. A series without a prize number gives 0
        // and books nothing on a pigeon.
        if (eerste >= 1 && eerste <= u.prijsduiven.size()) {
            PrRecord &rec = u.prijsduiven[eerste - 1].record;
            // The field holds euros, so it is brought to whole cents before adding: 12.30 with 250
            // cents becomes 1480 cents, 14.80. Adding the euros directly would let rounding errors
            // pile up.
            rec.Serie = double(std::llround(rec.Serie * 100.0) + bedrag) / 100.0;
        }
        // The club's winnings hold its series prizes too: the distribution
        // statement and the club's settlement count the same money.
        if (bedrag > 0) {
            // The first four characters of the member number are the club. The number is set as
            // well, for a club that had no total yet.
            Clubtotaal &ct = u.clubtotalen[s.lid.left(4)];
            ct.club = s.lid.left(4);
            ct.winstver += bedrag;
        }
        uit.beide(lidkolommen(i, s.lid, bron) + posities(s, 4, snelheidseenheid)
                  + rechts(somwaarde(s.som, snelheidseenheid), 9)
                  + rechts(values::Format(double(bedrag) / 100.0, QStringLiteral("####0.00")), 8));
    }
    return betaald;
}

QStringList GRATIS(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron, const Resultaat &u,
                   const QStringList &prijzen, int snelheidseenheid)
{
    QStringList winnaars;
    if (prijzen.isEmpty())
        return winnaars;
    QList<PrijzennRecord> eenheid = u.prijzenn;
    for (PrijzennRecord &r : eenheid)
        r.snelheid = snelheidineenheid(r.snelheid, snelheidseenheid);
    // The candidates are the entries under '@' whose prijsa is 0, taken in pairs.
    QList<Serie> paren = groepen(eenheid, QLatin1Char('@'), 2, false, 0);
    if (paren.isEmpty())
        return winnaars;
    rangschik(paren);

    const int perPagina = uit.instellen(QString(124, QLatin1Char('*')), 10, 5);
    QSet<QString> beloond;
    // `i` is the next prize to give, not the place of the pair: it stays put when a pair is passed
    // over.
    int i = 1, laatsteKop = 0;
    for (const Serie &s : std::as_const(paren)) {
        if (i > prijzen.size())
            break;
        // A pair passed over at the top of a page leaves `i` unchanged, so the page test holds
        // again for the next pair; `laatsteKop` prevents a second page and heading then.
        if ((i % perPagina == 1 || perPagina == 1) && laatsteKop != i) {
            laatsteKop = i;
            if (i > 1)
                uit.nieuwePagina();
            const QStringList k{QStringLiteral("GRATIS PRIJZEN"),
                                racelijn(kop) + QStringLiteral(", aantal duiven:")
                                    + values::Str(double(kop.aantalduiven)) + QLatin1Char(' '),
                                QString(122, QLatin1Char('*')),
                                QStringLiteral("PRIJS   NPO-NR NAAM                PLAATS            PRNR-GET-MMSEC "
                                               "PRNR-GET-MMSEC    GRATIS PRIJS                SNELHEID")};
            if (Lijstprinter *p = uit.printer()) {
                p->kop(k.at(0));
                for (int j = 1; j < k.size(); ++j)
                    p->regel(k.at(j));
            }
            for (const QString &r : k)
                uit.tekst(r);
        }
        // The pairs come best first, so a member's prize is for his best pair and his later pairs
        // do not use up a prize.
        if (beloond.contains(s.lid))
            continue;
        if (i % 10 == 1)
            blanco(uit);
        beloond.insert(s.lid);
        winnaars.append(s.lid);
        uit.beide(lidkolommen(i, s.lid, bron) + posities(s, 2, snelheidseenheid) + QString(4, QLatin1Char(' '))
                  + links(prijzen.at(i - 1), 25) + rechts(somwaarde(s.som, snelheidseenheid), 11));
        ++i;
    }
    return winnaars;
}

void Sensatie(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron, const Resultaat &u, QChar code,
              int snelheidseenheid)
{
    // The entries of this pool carry their points in the speed field, so they are not converted to
    // the unit of the list; the unit only chooses the number format.
    QList<Serie> paren = groepen(u.prijzenn, code, 2, false);
    if (paren.isEmpty())
        return;
    rangschik(paren);
    const int perPagina = uit.instellen(QString(132, QLatin1Char('*')), 10, 5);
    for (int i = 1; i <= paren.size() && i <= 99; ++i) {
        const Serie &s = paren.at(i - 1);
        if (i % perPagina == 1 || perPagina == 1) {
            if (i > 1)
                uit.nieuwePagina();
            kop5(uit, QStringLiteral("Sensatieprijs"), kop,
                 QStringLiteral("PRIJS   NPO-NR NAAM                PLAATS            PRNR-GET- PUNT PRNR-GET- PUNT "
                                "PRNR-GET- PUNT PRNR-GET- PUNT   PUNTEN"));
        }
        if (i % 10 == 1)
            blanco(uit);
        // Four positions are written for a pair, so slots 3 and 4 give 30 blanks and the sum stays
        // under its heading.
        uit.beide(lidkolommen(i, s.lid, bron) + posities(s, 4, snelheidseenheid)
                  + rechts(somwaarde(s.som, snelheidseenheid), 9));
    }
}

} // namespace qor::uitslag
