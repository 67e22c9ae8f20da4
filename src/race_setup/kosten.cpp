/*
 * Turns the counts of a pool sheet into whole-cent amounts. leesPoulestaat() takes the counts from
 * the store's current record, berekenKosten() multiplies them by the pool system's prices, and
 * teBetalen() reduces the outcome to one balance. Counts and costs of several sheets are summed
 * with +=.
 */
#include "race_setup/kosten.h"

#include "core/recordstore.h"
#include "platform/values.h"

namespace qor {

namespace {

// Goes through the field's text, so that an empty or non-numeric value counts as 0.
qint64 getal(const RecordStore &s, const QString &veld)
{
    const QVariant v = s.field(veld);
    if (!v.isValid())
        return 0;
    double d = 0;
    if (!values::IsNumeric(v.toString(), &d))
        return 0;
    return values::CLng(d);
}

} // namespace

Poulestaattelling &Poulestaattelling::operator+=(const Poulestaattelling &o)
{
    for (int k = 1; k <= AantalPoules; ++k)
        poul[k] += o.poul[k];
    extraduif += o.extraduif;
    extralid += o.extralid;
    uitslag += o.uitslag;
    brief += o.brief;
    klok += o.klok;
    uitbetaald += o.uitbetaald;
    betaald += o.betaald;
    bladen += o.bladen;
    return *this;
}

Kosten &Kosten::operator+=(const Kosten &o)
{
    vracht += o.vracht;
    extraduif += o.extraduif;
    extralid += o.extralid;
    uitslag += o.uitslag;
    brief += o.brief;
    klok += o.klok;
    inleg += o.inleg;
    poules += o.poules;
    uitbetaald += o.uitbetaald;
    return *this;
}

Poulestaattelling leesPoulestaat(const RecordStore &vspoule)
{
    Poulestaattelling t;
    for (int k = 1; k <= AantalPoules; ++k) {
        // Pools are read by field position, not by name: fields 1 to 36 must stay in pool order.
        const QVariant v = vspoule.field(k);
        t.poul[k] = v.isValid() ? v.toLongLong() : 0;
    }
    t.extraduif = getal(vspoule, QStringLiteral("Extra-duif"));
    t.extralid = getal(vspoule, QStringLiteral("Extra-lid"));
    t.uitslag = getal(vspoule, QStringLiteral("Uitslag"));
    t.brief = getal(vspoule, QStringLiteral("Brief"));
    t.klok = getal(vspoule, QStringLiteral("Klok"));
    t.uitbetaald = getal(vspoule, QStringLiteral("Uitbetaald"));
    t.betaald = getal(vspoule, QStringLiteral("Betaald"));
    t.bladen = 1;
    return t;
}

qint64 teBetalen(const Poulestaattelling &t, const PouleSysteemRecord &ps)
{
    return berekenKosten(t, ps).saldo();
}

QString bedragtekst(qint64 centen)
{
    // Splits the absolute value, as a negative remainder would spoil the decimals: -75 becomes 0
    // and 75, then "-0.75".
    const qint64 a = centen < 0 ? -centen : centen;
    QString t = QString::number(a / 100);
    if (a % 100 != 0) {
        // Two padded digits keep 5 cents as ".05"; one trailing zero is then dropped, so 1250
        // gives "12.5".
        QString dec = QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
        if (dec.endsWith(QLatin1Char('0')))
            dec.chop(1);
        t += QLatin1Char('.') + dec;
    }
    return (centen < 0 ? QStringLiteral("-") : QString()) + t;
}

qint64 poulprijs(const PouleSysteemRecord &ps, int k)
{
    return qint64(ps.inlegbedrag[k]) + ps.extrakosten[k];
}

Kosten berekenKosten(const Poulestaattelling &t, const PouleSysteemRecord &ps)
{
    Kosten k;
    k.vracht = t.duiven() * ps.vracht;
    // Multiplied as a double and rounded once, on the total: 3 at 2.5 cents is 7.5, kept as 8.
    k.extraduif = qint64(values::roundHalfAway(double(t.extraduif) * ps.extraduif));
    k.extralid = t.extralid * ps.extralid;
    k.uitslag = t.uitslag * ps.uitslagkosten;
    k.brief = t.brief * ps.briefkosten;
    k.klok = t.klok * ps.klokkosten;
    k.inleg = t.poul[1] * poulprijs(ps, 1);
    // Starts at 2 because gepould() adds inleg to poules; including pool 1 here would charge its
    // stake twice.
    for (int p = 2; p <= AantalPoules; ++p)
        k.poules += t.poul[p] * poulprijs(ps, p);
    k.uitbetaald = t.uitbetaald;
    return k;
}

} // namespace qor
