/*
 * Builds a participant's arrival statement as a list of text lines, without placing them on paper.
 * lichtstaatregels appends them through one small lambda in printed order: race and participant,
 * pool sheets, pigeons with their clock data, nights, costs with the balance, signatures. The
 * grids are read but not changed, while the pool and pigeon stores are repositioned by the
 * searches made on them. The organisation rows are walked twice, once for the counts and once for
 * the costs, and both passes search the member's sheet anew. lichtstaatvervolg repeats the race,
 * participant and column lines for a following page.
 */
#include "basketing/arrivalstatement.h"

#include "basketing/arrivals.h"
#include "basketing/clocks.h"
#include "basketing/inkorfstaat.h"
#include "core/records.h"
#include "core/recordstore.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/kosten.h"
#include "race_setup/racedata.h"
#include "race_setup/suntimes.h"

#include <cmath>
#include <utility>

namespace qor {

namespace {

// Columns of the statement: a longer text is written whole.
QString rechts(const QString &tekst, int n)
{
    return values::padLeftWhole(tekst, n);
}

QString links(const QString &tekst, int n)
{
    return values::padRightWhole(tekst, n);
}

QString fmt(double v, const char *patroon)
{
    return values::Format(v, QString::fromLatin1(patroon));
}

// An invalid date or time prints as empty text, so a clock cell that holds no time leaves no false
// date on the sheet.
QString tijdstip(const QDateTime &t, const char *patroon)
{
    return t.isValid() ? values::Format(t, QString::fromLatin1(patroon)) : QString();
}

QString lijn()
{
    return QString(120, QLatin1Char('-'));
}

double getal(RecordStore &s, const QString &veld)
{
    return values::Val(s.text(veld));
}

// The pigeon's key as every statement prints it, from the row's year and
// ring: a row loaded from a store written in an older key form prints the
// same as one typed today.
QString ringVanRij(const Grid &flexduif, int r)
{
    const QString jaar = flexduif.textMatrix(r, duifkolom::Jaar).trimmed();
    const QString ring = flexduif.textMatrix(r, duifkolom::Ring).trimmed();
    // Without both year and ring no key can be built, so the key text the row already carries is
    // printed instead.
    if (jaar.isEmpty() || ring.isEmpty())
        return flexduif.textMatrix(r, duifkolom::Ringkey).trimmed();
    return ringkey(jaar, ring);
}

QString printmoment(const Lichtstaatgegevens &g)
{
    return QStringLiteral("printdatum/tijd: ") + tijdstip(g.nu, "dd/mm/yyyy hh:nn:ss") + QStringLiteral(" uur");
}

QString wedvluchtregel(const Lichtstaatgegevens &g, const QString &label)
{
    return label + g.wedvluchtnaam + QStringLiteral(", Losdatum: ") + tijdstip(g.losdatum, "ddd dd/mm/yyyy hh:nn:ss")
        + QStringLiteral(" uur");
}

QString deelnemerregel(const Lichtstaatgegevens &g, const QString &label)
{
    return label + g.lidnr + QStringLiteral(", ") + g.naam + QStringLiteral(", AFSTAND: ") + fmt(g.afstand, "#######0")
        + QStringLiteral(" meter");
}

// The pool sheet of organisation `org` (three characters) of the member.
bool poulestaat(RecordStore &vspoule, const QString &org, const QString &lidnr)
{
    // A closed store counts as "no sheet", so the statement can still be made with its pool and
    // cost sections left out.
    if (!vspoule.isOpen())
        return false;
    // The key is the organisation's three characters directly followed by the member number. On
    // success the store stays on the sheet found, and the callers read its fields from there
    // without another search.
    vspoule.setIndex(QStringLiteral("OrgLid"));
    return vspoule.seek(org + lidnr) == 0;
}

// The speed column: the speed rounded as the arrivals table shows it, to
// the unit's decimals or as many as a field of 7 holds after its blank (a
// digit cut off would print another speed than the screen shows), then
// right-aligned in 8 after 5 blanks.
QString snelheidveld(double snelheid, int welkeSnelheid, bool kopie)
{
    // The unit chooses the starting number of decimals: 1 gives 3 (2 on a copy), 3 gives 1, and
    // anything else 4. The loop then drops one at a time until the text fits. In unit 1, 1234.5678
    // goes from " 1234.568" (9 characters) by way of " 1234.57" to " 1234.6", which is 7. At no
    // decimals the loop ends even if the text is still too long.
    int decimalen = welkeSnelheid == 1 ? (kopie ? 2 : 3) : welkeSnelheid == 3 ? 1 : 4;
    QString s;
    do {
        const QString patroon = decimalen > 0 ? QStringLiteral("0.") + QString(decimalen, QLatin1Char('0'))
                                              : QStringLiteral("0");
        s = QLatin1Char(' ') + values::Format(snelheid, patroon).trimmed();
    } while (s.size() > 7 && decimalen-- > 0);
    return QString(5, QLatin1Char(' ')) + rechts(s, 8);
}

QString band(const QString &tekst)
{
    // A band number of 0 prints as blanks, so a pigeon without a second band shows an empty
    // column. The width stays 10 either way, which keeps the columns after it in place.
    const double v = values::Val(tekst);
    return rechts(v == 0 ? QString(4, QLatin1Char(' ')) : fmt(v, "##0000"), 10);
}

} // namespace

QString lichtstaatkolommen()
{
    // Padded to 120 characters, the same width as the rule from lijn() printed under it.
    return links(QStringLiteral(" Get   1e-band   2e-band    Chipring     J-Aluring     zetslag    afslag  verloop   "
                                "constatage    zuiv-tijd     snelheid"),
                 120);
}

QList<Staatregel> lichtstaatvervolg(const Lichtstaatgegevens &g)
{
    // None of these lines asks for the page check: they open a page themselves, and a check here
    // could ask for another page from within the header.
    return {{QStringLiteral("VERVOLG LICHTSTAAT: ") + printmoment(g)},
            {wedvluchtregel(g, QStringLiteral("WEDVLUCHT  : "))},
            {deelnemerregel(g, QStringLiteral("DEELNEMER  : "))},
            {lichtstaatkolommen(), true},
            {lijn()}};
}

QList<Staatregel> lichtstaatregels(const Lichtstaatgegevens &g, const Grid &flexduif, const Grid &flexklok,
                                   RecordStore &vspoule, RecordStore &duif, const RaceData &race,
                                   const Lichtstaatopmaak &opmaak)
{
    const bool kopie = opmaak.kopie;
    QList<Staatregel> regels;
    // A line feed after a copy's line puts the next one a printed line lower.
    bool regelvoeding = false;
    // Appends one line. A pending line feed is turned into an empty line before this one and then
    // cleared, so it works for a single line even if that line asked for an empty line itself.
    auto regel = [&](const QString &tekst, bool witregel = false, bool toets = false) {
        regels << Staatregel{tekst, witregel || regelvoeding, toets};
        regelvoeding = false;
    };
    // On an original this leaves the flag false, so the calls further down change the spacing of
    // copies and nothing else.
    auto voeding = [&] { regelvoeding = kopie; };
    // An empty selection means every organisation row of the race, 1 to aantalorganisatierijen().
    // A given selection is followed in its own order, in the pool section as well as in the costs.
    QList<int> rijen = opmaak.organisatierijen;
    if (rijen.isEmpty())
        for (int r = 1; r <= race.aantalorganisatierijen(); ++r)
            rijen << r;

    regel(QStringLiteral("LICHTSTAAT   : ") + printmoment(g));
    regel(wedvluchtregel(g, QStringLiteral("WEDVLUCHT    : ")), !kopie);
    regel(deelnemerregel(g, QStringLiteral("DEELNEMER    : ")));
    regel(g.centrumGevonden ? QStringLiteral("INKORFCENTRUM: ") + g.centrum + QLatin1Char(' ') + g.clubnaam.trimmed()
                                  + QLatin1Char(' ') + g.plaats.trimmed()
                            : QStringLiteral("  "));
    voeding();

    for (const int r : std::as_const(rijen)) {
        const QString naam = race.werk.textMatrix(r, werkkolom::Organisatie);
        // An original leaves out a sheet without a stake count, while a copy prints any sheet that
        // exists. The search must come first, because getal reads from the record it found.
        if (!poulestaat(vspoule, naam.left(3), g.lidnr) || !(kopie || getal(vspoule, QStringLiteral("Inleg")) > 0))
            continue;
        const PouleSysteemRecord &ps = race.pooltabel[std::size_t(r)];
        QString namen = QStringLiteral("Poul  "), inleg = QStringLiteral("Inleg "), ster = QStringLiteral("******"),
                aantal = QStringLiteral("Aantal");
        // One place more than there are pools, because pools count from 1 and place 0 stays
        // unused.
        std::array<double, AantalPoules + 1> tellingen{};
        QList<int> getoond;
        for (int k = 1; k <= AantalPoules; ++k) {
            tellingen[std::size_t(k)] = values::Val(vspoule.field(pouleTelling(k)).toString());
            const QString poulenaam = ps.poulenaam[std::size_t(k)];
            // A pool without a count is still shown when its name starts with a character from 33
            // ("!") to 90 ("Z"). "A" is 65 and passes; a blank (32), a lower-case letter or an
            // empty name needs a count above 0 to be shown.
            const ushort eerste = poulenaam.isEmpty() ? 0 : poulenaam.at(0).unicode();
            if (tellingen[std::size_t(k)] > 0 || (eerste >= 33 && eerste <= 90))
                getoond << k;
        }
        // The headings are looked up by pool number k, not by position in getoond. The four texts
        // grow by 4 characters per pool, which keeps name, stake, stars and count under one
        // another; the closing list column is 6 wide in the same way.
        const auto koppen = poulkoppen(ps, getoond, 3);
        for (int k : std::as_const(getoond)) {
            const double telling = tellingen[std::size_t(k)];
            namen += rechts(koppen[std::size_t(k)], 4);
            inleg += rechts(QString::number(qint64(ps.inlegbedrag[std::size_t(k)]) + ps.extrakosten[std::size_t(k)]), 4);
            ster += QStringLiteral("****");
            aantal += rechts(values::CStr(telling), 4);
        }
        regel(QStringLiteral("POULE-STAAT: ") + naam.trimmed());
        regel(namen + QStringLiteral(" LIJST"));
        regel(inleg);
        regel(ster + QStringLiteral("******"));
        regel(aantal + rechts(values::CStr(getal(vspoule, QStringLiteral("Uitslag"))), 6));
        voeding();
    }

    regel(lichtstaatkolommen(), !kopie);
    regel(lijn());
    // Becomes true after the first pigeon. That first line asks for no page check, so it stays
    // with the column header and rule above it; later pigeons and the closing rule may start a new
    // page.
    bool naDuif = false;
    for (int r = 1; r < flexduif.rows(); ++r) {
        QString t = rechts(fmt(values::Val(flexduif.textMatrix(r, duifkolom::Get)), "###0"), 4)
            + band(flexduif.textMatrix(r, duifkolom::Band1)) + band(flexduif.textMatrix(r, duifkolom::Band2))
            + rechts(flexduif.textMatrix(r, duifkolom::Chipring).trimmed(), 12)
            + rechts(ringVanRij(flexduif, r), 14);
        // The clock that clocked the pigeon, by its number (the table is
        // sorted on the set time, so positions need not match numbers).
        const int k = klokrij(flexklok, int(values::ValInt(flexduif.textMatrix(r, duifkolom::Klok))));
        // Without a row for the pigeon's clock the line ends after the ring: the set time, clock
        // time and speed columns are all left off.
        if (k >= 1) {
            const double snelheid = values::Val(flexduif.textMatrix(r, duifkolom::Snelheid));
            const QString ct = flexduif.textMatrix(r, duifkolom::Consttijd).trimmed();
            // Six digits get colons, "143005" becoming "14:30:05". Text of another length is
            // printed as it stands in the table.
            const QString constatage = ct.size() == 6 ? ct.left(2) + QLatin1Char(':') + ct.mid(2, 2) + QLatin1Char(':') + ct.right(2) : ct;
            t += QStringLiteral("    ") + tijdstip(kloktijd(flexklok.textMatrix(k, klokkolom::Zetslag)), "ddd,hh:nn")
                + QStringLiteral("  ") + tijdstip(kloktijd(flexklok.textMatrix(k, klokkolom::Mklok)), "ddd,hh:nn")
                + QStringLiteral("    ") + rechts(flexklok.textMatrix(k, klokkolom::Verloop).trimmed(), 5)
                + (values::Val(flexklok.textMatrix(k, klokkolom::Type)) < 2 ? QStringLiteral("M") : QStringLiteral("E"))
                + QStringLiteral("    ") + rechts(constatage, 8);
            // Without a positive speed a copy leaves both the corrected time and the speed blank:
            // 26 places, twice the 13 that the original uses for each of them when the speed is 0.
            if (kopie && !(snelheid > 0)) {
                t += QString(26, QLatin1Char(' '));
            } else {
                t += snelheid == 0 ? QString(13, QLatin1Char(' '))
                                   : QStringLiteral("  ")
                        + tijdstip(kloktijd(flexduif.textMatrix(r, duifkolom::Zuivtijd)), "ddd,hh:nn:ss");
            }
            if (kopie) {
                // the copy's speed columns are complete above unless positive
                if (snelheid > 0)
                    t += snelheidveld(snelheid, g.welkeSnelheid, true);
            } else if (snelheid > 0) {
                t += snelheidveld(snelheid, g.welkeSnelheid, false);
            } else if (snelheid < 0) {
                // A negative speed marks a pigeon under the minimum-speed rule. The row does not
                // hold its classification time, so the pigeon is looked up by year and ring and
                // tijd800 is read from the record found. Its sign is dropped, and 4 blanks plus 9
                // characters fill the 13 places of the speed.
                if (duif.isOpen()) {
                    if (zoekDuif(duif, flexduif.textMatrix(r, duifkolom::Jaar), flexduif.textMatrix(r, duifkolom::Ring)))
                        t += QStringLiteral("    ")
                            + rechts(fmt(std::round(std::fabs(getal(duif, QStringLiteral("tijd800")))), "T00:00:00"), 9);
                }
            } else {
                t += QString(13, QLatin1Char(' '));
            }
        }
        regel(t, false, naDuif);
        naDuif = true;
    }
    regel(lijn(), false, naDuif);
    if (g.overnachtingen > 0) {
        for (int n = 1; n <= g.overnachtingen; ++n) {
            // Night n runs from sunset on release day plus n - 1 to sunrise on the day after. A
            // release on the 12th with two nights gives 12 to 13 and 13 to 14.
            const QDate dag = g.losdatum.date().addDays(n - 1);
            double breedte = g.lidbreedte, lengte = g.lidlengte;
            QString onder, op;
            zonsopondergang(breedte, lengte, dag, onder, 1);
            // The position is set again from the statement's data before the second call, so that
            // whatever the sunset call did to these variables cannot shift the sunrise.
            breedte = g.lidbreedte;
            lengte = g.lidlengte;
            zonsopondergang(breedte, lengte, dag.addDays(1), op, 0);
            const QDateTime start(dag, values::parseTime(onder));
            const QDateTime einde(dag.addDays(1), values::parseTime(op));
            regel(QStringLiteral("Start NT ") + tijdstip(start, "d-m-yyyy hh:nn:ss") + QStringLiteral("  Einde NT ")
                  + tijdstip(einde, "d-m-yyyy hh:nn:ss") + QStringLiteral("  Tijdsduur NT: ")
                  + values::Str(double(start.secsTo(einde))) + QStringLiteral(" sec"));
        }
        regel(lijn());
    }

    // The balance of the sheets' costs less their set-off: the balance the
    // basketing statement booked in the season ledger, whose saldo is that
    // less what the treasurer records there as paid. What the sheets say was
    // handed over at the table is not set off here a second time.
    qint64 saldo = 0;     // cents
    // The second pass needs its own search per row, since the first pass left the store on the
    // last sheet it looked for. As there, an original skips a sheet without pigeons and a copy
    // keeps it.
    for (const int r : std::as_const(rijen)) {
        const QString naam = race.werk.textMatrix(r, werkkolom::Organisatie);
        if (!poulestaat(vspoule, naam.left(3), g.lidnr))
            continue;
        const Poulestaattelling t = leesPoulestaat(vspoule);
        if (!kopie && !(t.duiven() > 0))
            continue;
        const PouleSysteemRecord &ps = race.pooltabel[std::size_t(r)];
        Kosten k = berekenKosten(t, ps);
        // This stands before the totals are taken from k, so the printed lines and the subtotal
        // work from the same adjusted record.
        k.uitbetaald = std::max<qint64>(0, k.uitbetaald);   // only a positive paid-out amount counts here
        // One cost line: count, unit price and amount. The unit is a double because the extra cost
        // per pigeon may hold part of a cent: 12.5 cents prints as 0.125 with its three decimals.
        struct Post {
            const char *label;
            qint64 aantal;
            double eenheid;   // cents
            const char *patroon;
            qint64 bedrag;    // cents
        };
        // The amounts come from berekenKosten and are not multiplied again from the printed count
        // and price, so rounding in the printed price cannot change them.
        const Post posten[] = {
            {"Reiskosten                 :", t.duiven(), double(ps.vracht), "####0.00", k.vracht},
            {"Extra kosten per duif      :", t.extraduif, ps.extraduif, "###0.000", k.extraduif},
            {"Extra kosten per liefhebber:", t.extralid, double(ps.extralid), "####0.00", k.extralid},
            {"Kosten uitslaglijst        :", t.uitslag, double(ps.uitslagkosten), "####0.00", k.uitslag},
            {"Kosten poulebrieven        :", t.brief, double(ps.briefkosten), "####0.00", k.brief},
            {"Kosten klokken zetten      :", t.klok, double(ps.klokkosten), "####0.00", k.klok},
        };

        regel(QStringLiteral("KOSTEN: ") + naam.trimmed(), true, true);
        for (const Post &p : posten) {
            // A cost of zero gets no line, which keeps the block down to what the participant is
            // really charged.
            if (p.bedrag > 0)
                regel(QString::fromLatin1(p.label) + rechts(values::CStr(double(p.aantal)), 8) + QStringLiteral(" X")
                      + rechts(fmt(p.eenheid / 100.0, p.patroon), 6) + QStringLiteral(" = EUR")
                      + rechts(fmt(euro(p.bedrag), "#####0.00"), 8));
        }
        if (k.gepould() > 0)
            regel(links(QStringLiteral("Totaal gepould             :"), 50) + rechts(fmt(euro(k.gepould()), "#####0.00"), 8));
        if (k.uitbetaald > 0)
            regel(links(QStringLiteral("Uitbetaald vorige wedvlucht:"), 50)
                  + rechts(fmt(euro(k.uitbetaald), "#####0.00"), 8));
        // Printed unless it is zero, with the minus sign behind the amount: -250 cents shows as
        // "2.50-". It is added to the balance in cents, so no rounding builds up over the
        // organisations.
        const qint64 subtotaal = k.saldo();
        if (subtotaal != 0)
            regel(QStringLiteral("Subtotaal:") + QString(40, QLatin1Char(' '))
                  + rechts(fmt(euro(subtotaal), "####0.00;###0.00-"), 8));
        saldo += subtotaal;
    }

    // The payment lines are made once, from the total over the printed organisations, and pass on
    // their own wish for an empty line before them.
    for (const inkorfstaat::Betaalregel &r : inkorfstaat::betaalregels(0, saldo))
        regel(r.tekst, r.naLeeg);
    voeding();
    regel(QStringLiteral("HANDTEKENING DEELNEMER") + QString(70, QLatin1Char(' ')) + QStringLiteral("HANDTEKENING INKORFLEIDER(S)"));
    return regels;
}

} // namespace qor
