/*
 * Turns prize entries, club winners and club totals into fixed-width lines, with names looked up
 * in the member and club tables. The lists read the result through Lijstbron and leave it
 * unchanged; resultaat must be set, while leden may be null. Two of the lists start from
 * prijsregels, whose pointers reach into the Resultaat, so that must stay alive and unaltered
 * while they run. Printer and text are separate targets of Lijstuitvoer, and the printer can be
 * absent, so heads and blank lines are written to each on its own.
 */
#include "results/shortlists.h"

#include "platform/values.h"
#include "race_setup/outline.h"
#include "results/workfiles.h"

#include <algorithm>
#include <map>

namespace qor::uitslag {

namespace wb = werkbestanden;

namespace {

// "!@@@@": left-aligned; "@@@@": right-aligned; a longer text is written whole.
QString links(const QString &t, int n)
{
    return values::padRightWhole(t, n);
}
QString rechts(const QString &t, int n)
{
    return values::padLeftWhole(t, n);
}
QString rechts(qint64 v, int n)
{
    return rechts(QString::number(v), n);
}

QString aantalDuiven(qint64 n)
{
    return QStringLiteral(", aantal duiven:") + values::Str(double(n));
}

// Both targets need their own blank line; without a printer just the text gets one.
void blanco(Lijstuitvoer &uit)
{
    if (Lijstprinter *p = uit.printer())
        p->leeg();
    uit.tekstLeeg();
}

// A head of four lines: the first at the top margin, `open` lines (printer)
// before the third.
void kopregels(Lijstuitvoer &uit, const QStringList &regels, int open)
{
    // regels needs at least two lines, since the first two are read by index. The extra blank
    // lines go to the printer alone; the text gets the head lines without a gap.
    if (Lijstprinter *p = uit.printer()) {
        p->kop(regels.at(0));
        p->regel(regels.at(1));
        for (int i = 0; i < open; ++i)
            p->leeg();
        for (int i = 2; i < regels.size(); ++i)
            p->regel(regels.at(i));
        p->leeg();
    }
    for (const QString &r : regels)
        uit.tekst(r);
}

double percentage(const QString &perc)
{
    // A decimal comma is made a point before the conversion: "12,5" goes to Val as "12.5".
    QString t = perc;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return values::Val(t);
}

} // namespace

QString Lijstbron::naam(const QString &lid) const
{
    // The table is searched with the trimmed number, so its keys must be trimmed too. The name
    // meant for the result list wins, and the ordinary name steps in when that one is blank.
    if (!leden)
        return QString();
    const auto it = leden->constFind(lid.trimmed());
    if (it == leden->constEnd())
        return QString();
    return (it->naamOpUitslag.trimmed().isEmpty() ? it->naam : it->naamOpUitslag).trimmed();
}

QString Lijstbron::naamOfNummer(const QString &lid) const
{
    // The number replaces the name just when the member is not in the table, or when there is no
    // table. A member who is in it with a blank name keeps the blank.
    const QString n = naam(lid);
    return n.isEmpty() && !(leden && leden->contains(lid.trimmed())) ? lid.trimmed() : n;
}

QString Lijstbron::woonplaats(const QString &lid) const
{
    if (!leden)
        return QString();
    const auto it = leden->constFind(lid.trimmed());
    return it == leden->constEnd() ? QString() : it->woonplaats.trimmed();
}

QString Lijstbron::verenigingsnaam(const QString &club) const
{
    const auto it = verenigingen.constFind(club.trimmed());
    return it == verenigingen.constEnd() ? QString() : it->naam.trimmed();
}

QString losdatumtekst(const QDateTime &losdatum)
{
    return values::Format(losdatum, QStringLiteral("ddd dd/mmm/yyyy hh:nn")) + QStringLiteral(" uur");
}

// Keeps a record when its key equals the one rebuilt from its centre, member and prize number,
// which drops the other records that share the work file. The pointers refer to elements of
// u.prijzenn and become invalid when that list is changed or destroyed. The sort by key puts the
// entries of one centre together, and within it those of one member; verkorteKlassering relies on
// that.
QList<const PrijzennRecord *> prijsregels(const Resultaat &u)
{
    QList<const PrijzennRecord *> uit;
    for (const PrijzennRecord &r : u.prijzenn)
        if (r.prijsn > 0 && r.prijsk == wb::prijssleutel(r.lok, r.lid, int(r.prijsn)))
            uit.append(&r);
    std::stable_sort(uit.begin(), uit.end(),
                     [](const PrijzennRecord *a, const PrijzennRecord *b) { return a->prijsk < b->prijsk; });
    return uit;
}

// Works in two passes: first the list of centres is completed from the prizes, then a block is
// written for each centre that has prize entries. A centre without entries is skipped and not
// counted in the outcome.
VerkorteKlasseringUitkomst verkorteKlassering(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron)
{
    VerkorteKlasseringUitkomst uitkomst;
    const int perPagina = uit.instellen(QString(128, QLatin1Char('-')), 10, 1);
    const QList<const PrijzennRecord *> regels = prijsregels(*bron.resultaat);
    const QString sterren(128, QLatin1Char('*'));
    // The clubs of the store, and among them in number order the centres
    // of the prizes that it lacks.
    QList<QString> centra = bron.verenigingsvolgorde;
    for (const PrijzennRecord *r : regels) {
        const QString c = r->prijsk.left(4);
        // Centres with fewer than four characters after trimming are not added. The check on
        // ontbrekend keeps a centre with several prizes from being inserted twice.
        if (c.trimmed().size() != 4 || bron.verenigingen.contains(c) || uitkomst.ontbrekend.contains(c))
            continue;
        uitkomst.ontbrekend << c;
        // lower_bound needs centra in ascending text order, which verenigingsvolgorde must
        // therefore bring along. With "0101" and "0305" present, a missing "0204" lands between
        // them, and the list stays sorted for the next insertion.
        centra.insert(std::lower_bound(centra.begin(), centra.end(), c), c);
    }
    uitkomst.ontbrekend.sort();
    int teller = 0;
    for (const QString &centrum : std::as_const(centra)) {
        struct Lidregel {
            QString lid;
            qint64 ingezet = 0;
            QList<qint64> prijzen;
        };
        QList<Lidregel> leden;
        // Because regels is in key order, a member's entries follow each other, so comparing with
        // the last member collected is enough to group them. A new member gets his first prize in
        // the same turn, so prijzen is never empty when the sort below calls first().
        for (const PrijzennRecord *r : regels) {
            if (!r->prijsk.startsWith(centrum))
                continue;
            if (leden.isEmpty() || leden.last().lid != r->lid)
                leden.append({r->lid, 0, {}});
            leden.last().ingezet = r->aantald;
            leden.last().prijzen.append(r->prijsn);
        }
        if (leden.isEmpty())
            continue;
        ++uitkomst.centra;
        // Members are printed by their first prize number instead of by member number; equal ones
        // keep key order.
        std::stable_sort(leden.begin(), leden.end(),
                         [](const Lidregel &a, const Lidregel &b) { return a.prijzen.first() < b.prijzen.first(); });

        // teller counts lines on the page, and a block is kept together. The 7 is five printed
        // head lines (blank one included), the closing stars and the blank line after them. With
        // 60 lines per page, teller at 50 and 12 members, 50 + 19 = 69 does not fit: a new page
        // starts and teller becomes 19.
        teller += int(leden.size()) + 7;
        if (teller > perPagina) {
            uit.nieuwePagina();
            uit.tekstLeeg();
            teller = int(leden.size()) + 7;
        }
        // For a centre the store lacks, value() gives an empty Vereniging, so the head shows the
        // number with blank name and place.
        const Vereniging v = bron.verenigingen.value(centrum);
        const QString eerste = QStringLiteral("RECAPITULATIESTAAT.  ") + centrum + QStringLiteral(": ") + v.naam.trimmed()
            + QStringLiteral(",  ") + v.plaats.trimmed()
            + QStringLiteral("  ( #D = AANTAL DUIVEN   #P = AANTAL PRIJZEN.)");
        const QString tweede = kop.organisatie + QStringLiteral(", wedvlucht: ") + kop.uitslagnaam
            + QStringLiteral(", gelost: ") + losdatumtekst(kop.losdatum) + aantalDuiven(kop.aantalduiven);
        const QString kolommen = QStringLiteral("BONDSNR   NAAM                   #D   #P :    NUMMERS VAN DE PRIJZEN");
        if (Lijstprinter *p = uit.printer()) {
            p->regel(eerste);
            p->regel(tweede);
            p->leeg();
            p->regel(kolommen);
            p->regel(sterren);
        }
        uit.tekstLeeg();
        uit.tekstLeeg();
        for (const QString &r : {eerste, tweede, kolommen, sterren})
            uit.tekst(r);

        for (const Lidregel &l : std::as_const(leden)) {
            // The number of the prize record stands, with a blank name, for
            // a member the store does not know.
            QString regel = links(l.lid.trimmed(), 10) + links(bron.naam(l.lid), 20) + rechts(l.ingezet, 5)
                + rechts(l.prijzen.size(), 5) + QStringLiteral(" :");
            // A row holds 17 prize numbers of 5 characters. The columns before them take 10 + 20 +
            // 5 + 5 + 2 = 42, hence the indent of 42 that puts continued numbers under the first
            // ones; 42 + 85 = 127 stays within the 128 stars. Twenty prizes give a row of 17 and a
            // row of 3.
            for (int i = 0; i < l.prijzen.size(); ++i) {
                regel += rechts(l.prijzen.at(i), 5);
                if ((i + 1) % 17 == 0) {
                    uit.beide(regel);
                    regel = QString(42, QLatin1Char(' '));
                    // Continuation rows are found after this block's page check, so they count
                    // towards the check of the next block.
                    teller += 2;
                }
            }
            uit.beide(regel);
        }
        uit.beide(sterren);
        if (Lijstprinter *p = uit.printer())
            p->leeg();
    }
    return uitkomst;
}

void winnaars(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron, int snelheidseenheid)
{
    const Resultaat &u = *bron.resultaat;
    // Without winners nothing is written, not even a head.
    if (u.eerstever.isEmpty())
        return;
    const int perPagina = uit.instellen(QString(72, QLatin1Char('*')), 10, 7, 10);
    static const char *const patronen[] = {"#0.0000", "###0.00", "#0.0000", "####0.0"};
    // The clamp keeps the index inside the four patterns; the conversion of the speed below still
    // receives the unit as it was passed.
    const QString patroon = QString::fromLatin1(patronen[std::clamp(snelheidseenheid, 0, 3)]);
    int j = 0;
    for (const Eerstever &e : u.eerstever) {
        // The page is measured in winners, and perPagina must not be zero here. The first head, at
        // j = 0, comes without a page break before it.
        if (j % perPagina == 0) {
            if (j > 0) {
                uit.nieuwePagina();
                uit.tekstLeeg();
                uit.tekstLeeg();
            }
            const QStringList k{kop.organisatie + QStringLiteral(", ") + kop.uitslagnaam + QStringLiteral(", gelost: ")
                                    + values::Format(kop.losdatum, QStringLiteral("dd/mm/yy hh:nn"))
                                    + QStringLiteral(" uur") + aantalDuiven(kop.aantalduiven),
                                QStringLiteral("NR. 1  PER VERENIGING VAN CC/SAMENSPEL: ") + kop.organisatie,
                                QStringLiteral("NAAM                 VERENIGING           RINGNUMMER  SNELHEID   GEKLOKT"),
                                QString(72, QLatin1Char('*'))};
            if (Lijstprinter *p = uit.printer()) {
                p->kop(k.at(0));
                p->leeg();
                p->regel(k.at(1));
                p->leeg();
                p->regel(k.at(2));
                p->regel(k.at(3));
                p->leeg();
            }
            for (const QString &r : k)
                uit.tekst(r);
        }
        PrRecord rec;
        // e.prijs counts from 1, so prize 1 is element 0. A number outside the list leaves rec as
        // a default record, and the row is still printed with the winner's name and club.
        if (e.prijs >= 1 && e.prijs <= u.prijsduiven.size())
            rec = u.prijsduiven.at(e.prijs - 1).record;
        // The widths 21 + 21 + 10 + 10 + 10 add up to the 72 stars of the head; change them
        // together with the column titles.
        uit.beide(links(bron.naamOfNummer(e.lid), 21) + links(bron.verenigingsnaam(e.club), 21) + rechts(rec.Ring, 10)
                  + rechts(values::Format(snelheidineenheid(rec.Snelheid, snelheidseenheid), patroon), 10)
                  + rechts(rec.Ztijd.trimmed(), 10));
        ++j;
        if (j % 10 == 0)
            blanco(uit);
    }
}

void hoogstePercentage(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron, bool alle)
{
    const Resultaat &u = *bron.resultaat;
    if (Lijstprinter *p = uit.printer())
        p->lettertype(10, false);
    // The line count that instellen returns is not used: this list has one head and no page breaks
    // of its own.
    uit.instellen(QString(69, QLatin1Char('*')), 10, 7, 10);
    kopregels(uit,
              {kop.organisatie + QStringLiteral(", ") + kop.uitslagnaam + QStringLiteral(", gelost: ")
                   + values::Format(kop.losdatum, QStringLiteral("dd/mm/yyyy hh:nn")) + QStringLiteral(" uur")
                   + aantalDuiven(kop.aantalduiven),
               QStringLiteral("HOOGSTE PERCENTAGES IN CC/SAMENSPEL."),
               QStringLiteral("NAAM                 VERENIGING             DUIVEN PRIJZEN          %"),
               QString(69, QLatin1Char('*'))},
              1);

    // The member's first prize entry carries his percentage; highest first,
    // equal percentages by the better first prize.
    QList<const PrijzennRecord *> leden;
    for (const PrijzennRecord *r : prijsregels(u))
        if (percentage(r->perc) > 0)
            leden.append(r);
    std::stable_sort(leden.begin(), leden.end(), [](const PrijzennRecord *a, const PrijzennRecord *b) {
        // Compared as numbers, because as text "9,5" would come before "66,7".
        const double pa = percentage(a->perc), pb = percentage(b->perc);
        return pa != pb ? pa > pb : a->prijsn < b->prijsn;
    });
    // leden is a selection from prijzenn, so the size of prijzenn is a limit that cuts nothing
    // off.
    const qsizetype grens = alle ? u.prijzenn.size() : 50;
    for (qsizetype i = 0; i < leden.size() && i < grens; ++i) {
        const PrijzennRecord &r = *leden.at(i);
        // The first four characters of the member number serve as the club number.
        uit.beide(links(bron.naamOfNummer(r.lid), 21) + links(bron.verenigingsnaam(r.lid.left(4)), 21) + rechts(r.aantald, 8)
                  + rechts(r.prijsa, 8) + rechts(values::Format(percentage(r.perc), QStringLiteral("##0.0")), 9)
                  + QStringLiteral(" %"));
        if ((i + 1) % 10 == 0)
            blanco(uit);
    }
}

void verdeelstaat(Lijstuitvoer &uit, const Lijstkop &kop, const Lijstbron &bron)
{
    const Resultaat &u = *bron.resultaat;
    // Without club totals nothing is written, not even a head.
    if (u.clubtotalen.empty())
        return;
    const int perPagina = uit.instellen(QString(151, QLatin1Char('*')), 10, 7);
    const auto bedrag = [](double euro, int n) { return rechts(values::Format(euro, QStringLiteral("######0.00")), n); };
    // A club without pigeons or stakes gets "0.0%" instead of a division by zero.
    const auto procent = [](double teller, double noemer, int n) {
        const QString t = noemer > 0 ? values::Format(teller / noemer * 100.0, QStringLiteral("######0.0"))
                                     : QStringLiteral("0.0");
        return rechts(t + QLatin1Char('%'), n);
    };
    int n = 0;
    for (const auto &[club, c] : u.clubtotalen) {
        if (n % perPagina == 0) {
            if (n > 0) {
                uit.nieuwePagina();
                uit.tekstLeeg();
                uit.tekstLeeg();
            }
            kopregels(uit,
                      {QStringLiteral("  VERDEELSTAAT PER VERENIGING"),
                       kop.organisatie + QStringLiteral(", wedvlucht: ") + kop.uitslagnaam + QStringLiteral(", gelost: ")
                           + losdatumtekst(kop.losdatum) + aantalDuiven(kop.aantalduiven),
                       QStringLiteral("VERNR. NAAM VERENIGING         DEELN    DUIVEN   PRIJZEN     INLEG  UITKERING"
                                      "      OVER    TEKORT  PRIJZEN%  UITKERING% REEDS-BETAALD UITKERING-BETAALD"),
                       QString(151, QLatin1Char('*'))},
                      1);
        }
        ++n;
        // A club the club store lacks (a station fed only by a race file) is
        // listed under its number: its money counts as the settlement's does.
        const auto v = bron.verenigingen.constFind(club.trimmed());
        const bool bekend = v != bron.verenigingen.constEnd();
        // The totals are whole cents and become euros just for printing; the comparisons below
        // stay in cents, so their tests for equality are exact.
        const double inleg = double(c.gepouldv) / 100.0, winst = double(c.winstver) / 100.0;
        const double betaald = double(c.betaaldv) / 100.0;
        const qint64 verschil = c.gepouldv - c.winstver;
        // Winnings above the stakes go under OVER, a surplus of stakes under TEKORT. Stakes of
        // 100.00 and winnings of 120.00 give verschil -2000, printed as 20.00 under OVER. Each of
        // the three cases is 20 wide, which keeps the later columns in place.
        const QString overTekort = verschil < 0   ? bedrag(-double(verschil) / 100.0, 10) + QString(10, QLatin1Char(' '))
                                   : verschil > 0 ? QString(10, QLatin1Char(' ')) + bedrag(double(verschil) / 100.0, 10)
                                                  : QString(20, QLatin1Char(' '));
        // The widths total 151, like the stars. Up to the paid amount they take 119, and with that
        // amount 133; the explanatory lines below pad their labels to those same positions, so a
        // changed width must be changed there too.
        uit.beide(links(bekend ? v->nummer.trimmed() : club.trimmed(), 7)
                  + links(bekend ? v->naam.trimmed() : QString(), 18)
                  + rechts(values::Format(double(c.deelnver), QStringLiteral("######0")), 11)
                  + rechts(values::Format(double(c.aantaldv), QStringLiteral("######0")), 10)
                  + rechts(values::Format(double(c.aantalpv), QStringLiteral("######0")), 10) + bedrag(inleg, 10)
                  + bedrag(winst, 11) + overTekort + procent(double(c.aantalpv), double(c.aantaldv), 10)
                  + procent(winst, inleg, 12) + bedrag(betaald, 14)
                  + rechts(c.winstver == c.betaaldv
                               ? QString()
                               : values::Format(double(c.winstver - c.betaaldv) / 100.0,
                                                QStringLiteral("+######0.00;-#####0.00")),
                           18));
        // UITKERING-BETAALD is what the club gets (or pays) against the cash
        // its members handed over. When they paid otherwise than they were
        // due, or earlier prize money was set off against their sheets, the
        // lines below lead from that figure to what the club owes the
        // organisation, as its settlement has it. What the members were due
        // and the set-off stand under what they paid; each figure of the
        // last column is the arithmetic its label names of the printed
        // figures, and the column adds down to C - B.
        const qint64 voldaan = c.betaaldv + c.uitbetaaldv;
        // When members paid exactly what was due and nothing was set off, the last column already
        // equals C - B and the extra lines are left out. Otherwise, say C = 120.00, paid 90.00,
        // set off 10.00 and B = 105.00: the row shows +30.00, then follow 100 - 105 = -5.00 and
        // -10.00, and the last line is +15.00, which is both their sum and 120 - 105.
        if (voldaan != c.tebetalenv || c.uitbetaaldv != 0) {
            const auto onderBetaald = [&uit, &bedrag](const QString &label, qint64 centen) {
                uit.beide((QString(7, QLatin1Char(' ')) + label).leftJustified(119, QLatin1Char(' '))
                          + bedrag(double(centen) / 100.0, 14));
            };
            const auto regel = [&uit](const QString &label, qint64 centen) {
                uit.beide((QString(7, QLatin1Char(' ')) + label).leftJustified(133, QLatin1Char(' '))
                          + rechts(values::Format(double(centen) / 100.0, QStringLiteral("+######0.00;-#####0.00")), 18));
            };
            onderBetaald(QStringLiteral("TE BETALEN LEDEN (B):"), c.tebetalenv);
            if (c.uitbetaaldv != 0)
                onderBetaald(QStringLiteral("Uitbetaald vorige wedvlucht:"), c.uitbetaaldv);
            if (voldaan != c.tebetalenv)
                regel(QStringLiteral("REEDS BETAALD + UITBETAALD VORIGE WEDVLUCHT - TE BETALEN LEDEN:"),
                      voldaan - c.tebetalenv);
            // The set-off counts as paid for the member, but the club never
            // had it in cash: it comes off again on the way to what it owes.
            if (c.uitbetaaldv != 0)
                regel(QStringLiteral("AF: UITBETAALD VORIGE WEDVLUCHT (GEEN CONTANT GELD):"), -c.uitbetaaldv);
            regel(QStringLiteral("UITKERING - TE BETALEN (C - B):"), c.winstver - c.tebetalenv);
        }
        if (n % 10 == 0)
            blanco(uit);
    }
}

} // namespace qor::uitslag
