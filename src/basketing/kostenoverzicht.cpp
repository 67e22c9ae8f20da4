/*
 * Turns a race's pool sheets into the text pages of a cost overview: one page per basketing centre
 * and a closing page with totals. leesBladen and uitbetaaldBij collect the sheets and the prize
 * money paid out; opmaken then does the summing and layout without touching a store or grid.
 * Amounts are summed as whole cents. The lists of tallies, costs and totals run parallel to the
 * list of organisations, so one index serves them all.
 */
#include "basketing/kostenoverzicht.h"

#include "basketing/inkorfstaat.h"
#include "basketing/uitbetalen.h"
#include "core/recordstore.h"
#include "platform/grid.h"
#include "platform/values.h"

#include <algorithm>

namespace qor::kostenoverzicht {

namespace {

using values::Format;

// The statement's columns write a longer text whole.
constexpr auto L = &values::padRightWhole;
constexpr auto R = &values::padLeftWhole;
// Cents become euros only here, at printing: 1250 is formatted as the value 12.5. The sums before
// it gather no rounding error.
QString E(qint64 c, const char *p) { return Format(double(c) / 100.0, QString::fromLatin1(p)); }

QString printdatum(const QDateTime &nu)
{
    return QStringLiteral("printdatum/tijd: ") + Format(nu, QStringLiteral("dd/MM/yyyy HH:mm:ss uur"));
}

QString wedvlucht(const Invoer &in)
{
    return QStringLiteral("WEDVLUCHT    : ") + in.wedvluchtnaam + QStringLiteral(", Losdatum: ")
        + Format(in.losdatum, QStringLiteral("ddd dd/MM/yyyy HH:mm:ss uur"));
}

// A pool is shown when its name starts with a character from code 48 to 90: the digits, the
// capitals and the signs between them. An empty name counts as 0 and so hides the pool, as does
// one starting with a space or a small letter.
bool getoond(const PouleSysteemRecord &ps, int k)
{
    const QString naam = ps.poulenaam[size_t(k)];
    const ushort c = naam.isEmpty() ? 0 : naam.at(0).unicode();
    return c >= 48 && c <= 90;
}

// One organisation's block at a centre; returns its balance there.
qint64 blok(QStringList &p, const Organisatie &o, const Poulestaattelling &t, const Kosten &k)
{
    p << QString() << QStringLiteral("POULE-STAAT: ") + o.naam.trimmed();
    QString poul = QStringLiteral("Poul  "), inleg = QStringLiteral("Inleg "), ster = QStringLiteral("******"),
            aantal = QStringLiteral("Aantal");
    QList<int> kolommen;
    for (int n = 1; n <= AantalPoules; ++n)
        if (getoond(o.systeem, n))
            kolommen << n;
    const auto koppen = poulkoppen(o.systeem, kolommen, 3);
    for (int n : std::as_const(kolommen)) {
        poul += R(koppen[size_t(n)], 4);
        inleg += R(QString::number(poulprijs(o.systeem, n)), 4);
        // Four stars per pool match the width of 4 given to each heading, price and count, so the
        // lines stay in step.
        ster += QStringLiteral("****");
        aantal += R(QString::number(t.poul[size_t(n)]), 4);
    }
    p << poul + QStringLiteral("  DLN") << inleg << ster + QStringLiteral("*****")
      << aantal + R(QString::number(t.bladen), 5) << QString();
    p << inkorfstaat::kostenregels(t, o.systeem, k, QStringLiteral("###0.000"));
    const QString gat = QStringLiteral("                      ");
    if (k.inleg > 0)
        p << QStringLiteral("Totaal inleg               :") + gat + R(E(k.inleg, "#####0.00"), 8);
    if (k.poules > 0)
        p << QStringLiteral("Totaal gepould             :") + gat + R(E(k.poules, "#####0.00"), 8);
    // This amount can be negative, hence the test against 0 and the second half of the format,
    // which puts the minus behind the figure.
    if (k.uitbetaald != 0)
        p << QStringLiteral("Uitbetaald vorige wedvlucht:") + gat + R(E(k.uitbetaald, "####0.00;###0.00-"), 8);
    const qint64 saldo = k.saldo();
    if (saldo >= 0)
        p << QStringLiteral("DOOR INKORFLOKAAL TE BETALEN                      ") + R(E(saldo, "#####0.00"), 8);
    else
        p << QStringLiteral("DOOR INKORFLOKAAL TE ONTVANGEN                  ") + R(E(saldo, "#####0.00"), 8);
    p << QString();
    return saldo;
}

} // namespace

Uitkomst opmaken(const Invoer &in)
{
    Uitkomst u;
    u.totaal = QList<qint64>(in.organisaties.size(), 0);
    // The outer loop has no step of its own: the inner one moves i past the sheets of one centre.
    // This needs the sheets ordered by centre; A, A, B gives two centre pages, but A, B, A would
    // give three.
    for (qsizetype i = 0; i < in.bladen.size();) {
        const QString lokaal = in.bladen.at(i).lokaal;
        QList<Poulestaattelling> tellingen(in.organisaties.size());
        QList<Kosten> kosten(in.organisaties.size());
        for (; i < in.bladen.size() && in.bladen.at(i).lokaal == lokaal; ++i) {
            const Blad &b = in.bladen.at(i);
            // A sheet belongs to the first organisation with its level. The break keeps it from
            // being counted twice; a sheet whose level matches none adds nothing.
            for (qsizetype o = 0; o < in.organisaties.size(); ++o)
                if (in.organisaties.at(o).niveau == b.niveau) {
                    tellingen[o] += b.telling;
                    // Costs are worked out per sheet and then added, not once from the summed
                    // tally.
                    kosten[o] += berekenKosten(b.telling, in.organisaties.at(o).systeem);
                    break;
                }
        }
        QStringList p{QStringLiteral("INKORFCENTRUM: ") + lokaal, QString(),
                      QStringLiteral("KOSTENOVERZICHT  : ") + printdatum(in.nu), wedvlucht(in)};
        qint64 som = 0;
        for (qsizetype o = 0; o < in.organisaties.size(); ++o) {
            // The block's balance goes into two sums: the organisation's over all centres and this
            // centre's over all organisations.
            const qint64 s = blok(p, in.organisaties.at(o), tellingen.at(o), kosten.at(o));
            u.totaal[o] += s;
            som += s;
        }
        p << QString();
        if (som >= 0)
            p << QStringLiteral("TOTAAL DOOR INKORFLOKAAL TE BETALEN               ") + R(E(som, "#####0.00"), 8);
        else
            p << QStringLiteral("TOTAAL DOOR INKORFLOKAAL TE ONTVANGEN           ") + R(E(som, "#####0.00"), 8);
        p << QString() << QString(58, u'=');
        u.paginas << p;
    }

    QStringList p{QString(), QStringLiteral("TOTAAL-KOSTENOVERZICHT  : ") + printdatum(in.nu), wedvlucht(in)};
    for (qsizetype o = 0; o < in.organisaties.size(); ++o) {
        p << QString() << L(in.organisaties.at(o).naam.trimmed(), 30) + QStringLiteral(" Totaal te ontvangen/betalen: ")
                + R(E(u.totaal.at(o), "#########0.00"), 10);
        u.generaal += u.totaal.at(o);
    }
    p << QString() << QString() << QString();
    p << L(QStringLiteral("TOTAAL TE ONTVANGEN/BETALEN VAN ALLE NIVEAUS"), 61) + R(E(u.generaal, "#########0.00"), 10)
      << QString() << QString();
    const QString streep(52, u'=');
    p << QStringLiteral("Start uitbetaald prijzengeld: ") + streep << QString();
    qint64 uit = 0;
    for (const Invoer::Uitbetaling &r : in.uitbetaald) {
        // The texts are cut to 16 in columns of 18 because the padding does not cut: that leaves
        // at least two spaces before the next one.
        p << L(r.lidnr.left(16).trimmed(), 18) + L(r.naam.left(16).trimmed(), 18) + L(r.wedvlucht.left(16).trimmed(), 18)
                + L(r.organisatie.left(16).trimmed(), 18) + R(E(r.centen, "#####0.00"), 10);
        uit += r.centen;
    }
    p << QString() << QStringLiteral("Totaal uitbetaald prijzengeld: ") + Format(double(uit) / 100.0, QStringLiteral("#####0.00 \u20ac")) << QString();
    p << QStringLiteral("Einde uitbetaald prijzengeld: ") + streep;
    u.paginas << p;
    return u;
}

QList<Blad> leesBladen(RecordStore &vspoule)
{
    QList<Blad> l;
    if (!vspoule.isOpen())
        return l;
    // opmaken groups neighbouring sheets, so the walk must follow this index.
    vspoule.setIndex(QStringLiteral("Lokaal"));
    for (vspoule.moveFirst(); !vspoule.eof(); vspoule.moveNext())
        l.append({vspoule.text(QStringLiteral("Lokaal")).trimmed(), values::ValInt(vspoule.text(QStringLiteral("niv"))),
                  leesPoulestaat(vspoule)});
    return l;
}

QList<Invoer::Uitbetaling> uitbetaaldBij(const Grid &ledger, const QString &stempel)
{
    QList<Invoer::Uitbetaling> l;
    for (int r = ledger.fixedRows(); r < ledger.rows(); ++r)
        if (uitbetalen::gestempeld(ledger, r, stempel))
            l.append({ledger.textMatrix(r, uitbetalen::Lidnummer), ledger.textMatrix(r, uitbetalen::Naam),
                      ledger.textMatrix(r, uitbetalen::Wedvlucht), ledger.textMatrix(r, uitbetalen::Organisatie),
                      uitbetalen::bedrag(ledger, r)});
    return l;
}

} // namespace qor::kostenoverzicht
