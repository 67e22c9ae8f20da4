#include "basketing/arrivalstatement.h"

#include "basketing/arrivals.h"
#include "basketing/clocks.h"
#include "core/recordstore.h"
#include "platform/grid.h"
#include "platform/values.h"
#include "race_setup/racedata.h"
#include "race_setup/suntimes.h"

#include <cmath>

namespace qor {

namespace {

// Right-aligned in `n` positions; a longer text is written whole.
QString rechts(const QString &tekst, int n)
{
    return tekst.size() >= n ? tekst : QString(n - tekst.size(), QLatin1Char(' ')) + tekst;
}

QString links(const QString &tekst, int n)
{
    return tekst.size() >= n ? tekst : tekst + QString(n - tekst.size(), QLatin1Char(' '));
}

QString fmt(double v, const char *patroon)
{
    return values::Format(v, QString::fromLatin1(patroon));
}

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
    if (!vspoule.isOpen())
        return false;
    vspoule.setIndex(QStringLiteral("OrgLid"));
    return vspoule.seek(org + lidnr) == 0;
}

// The speed column: the unit's pattern, one blank before, the leftmost 7
// characters in a field of 7, then right-aligned in 8 after 5 blanks.
QString snelheidveld(double snelheid, int welkeSnelheid)
{
    const char *patroon = welkeSnelheid == 1 ? "0000.000" : welkeSnelheid == 3 ? "000000.0" : "000.0000";
    QString s = QLatin1Char(' ') + fmt(snelheid, patroon).trimmed();
    s = s.size() > 7 ? s.left(7) : rechts(s, 7);
    return QString(5, QLatin1Char(' ')) + rechts(s, 8);
}

QString band(const QString &tekst)
{
    const double v = values::Val(tekst);
    return rechts(v == 0 ? QString(4, QLatin1Char(' ')) : fmt(v, "##0000"), 10);
}

} // namespace

QString lichtstaatkolommen()
{
    return links(QStringLiteral(" Get   1e-band   2e-band    Chipring     J-Aluring     zetslag    afslag  verloop   "
                                "constatage    zuiv-tijd     snelheid"),
                 120);
}

QList<Staatregel> lichtstaatvervolg(const Lichtstaatgegevens &g)
{
    return {{QStringLiteral("VERVOLG LICHTSTAAT: ") + printmoment(g)},
            {wedvluchtregel(g, QStringLiteral("WEDVLUCHT  : "))},
            {deelnemerregel(g, QStringLiteral("DEELNEMER  : "))},
            {lichtstaatkolommen(), true},
            {lijn()}};
}

QList<Staatregel> lichtstaatregels(const Lichtstaatgegevens &g, const Grid &flexduif, const Grid &flexklok,
                                   RecordStore &vspoule, RecordStore &duif, const RaceData &race)
{
    QList<Staatregel> regels;
    auto regel = [&](const QString &tekst, bool witregel = false, bool toets = false) {
        regels << Staatregel{tekst, witregel, toets};
    };
    regel(QStringLiteral("LICHTSTAAT   : ") + printmoment(g));
    regel(wedvluchtregel(g, QStringLiteral("WEDVLUCHT    : ")), true);
    regel(deelnemerregel(g, QStringLiteral("DEELNEMER    : ")));
    regel(g.centrumGevonden ? QStringLiteral("INKORFCENTRUM: ") + g.centrum + QLatin1Char(' ') + g.clubnaam.trimmed()
                                  + QLatin1Char(' ') + g.plaats.trimmed()
                            : QStringLiteral("  "));

    const int organisaties = race.aantalorganisatierijen();
    for (int r = 1; r <= organisaties; ++r) {
        const QString naam = race.werk.textMatrix(r, werkkolom::Organisatie);
        if (!poulestaat(vspoule, naam.left(3), g.lidnr) || !(getal(vspoule, QStringLiteral("Inleg")) > 0))
            continue;
        const PouleSysteemRecord &ps = race.pooltabel[std::size_t(r)];
        QString namen = QStringLiteral("Poul  "), inleg = QStringLiteral("Inleg "), ster = QStringLiteral("******"),
                aantal = QStringLiteral("Aantal");
        for (int k = 1; k <= AantalPoules; ++k) {
            const double telling = values::Val(vspoule.field(k).toString());
            const QString poulenaam = ps.poulenaam[std::size_t(k)];
            const ushort eerste = poulenaam.isEmpty() ? 0 : poulenaam.at(0).unicode();
            if (!(telling > 0) && !(eerste >= 33 && eerste <= 90))
                continue;
            namen += rechts(poulenaam.left(3).trimmed(), 4);
            inleg += rechts(QString::number(qint64(ps.inlegbedrag[std::size_t(k)]) + ps.extrakosten[std::size_t(k)]), 4);
            ster += QStringLiteral("****");
            aantal += rechts(values::CStr(telling), 4);
        }
        regel(QStringLiteral("POULE-STAAT: ") + naam.trimmed());
        regel(namen + QStringLiteral(" LIJST"));
        regel(inleg);
        regel(ster + QStringLiteral("******"));
        regel(aantal + rechts(values::CStr(getal(vspoule, QStringLiteral("Uitslag"))), 6));
    }

    regel(lichtstaatkolommen(), true);
    regel(lijn());
    bool naDuif = false;
    for (int r = 1; r < flexduif.rows(); ++r) {
        QString t = rechts(fmt(values::Val(flexduif.textMatrix(r, duifkolom::Get)), "###0"), 4)
            + band(flexduif.textMatrix(r, duifkolom::Band1)) + band(flexduif.textMatrix(r, duifkolom::Band2))
            + rechts(flexduif.textMatrix(r, duifkolom::Chipring).trimmed(), 12)
            + rechts(flexduif.textMatrix(r, duifkolom::Ringkey).trimmed(), 14);
        // The clock that clocked the pigeon, by its number (the table is
        // sorted on the set time, so positions need not match numbers).
        const int k = klokrij(flexklok, int(values::ValInt(flexduif.textMatrix(r, duifkolom::Klok))));
        if (k >= 1) {
            const double snelheid = values::Val(flexduif.textMatrix(r, duifkolom::Snelheid));
            const QString ct = flexduif.textMatrix(r, duifkolom::Consttijd).trimmed();
            const QString constatage = ct.size() == 6 ? ct.left(2) + QLatin1Char(':') + ct.mid(2, 2) + QLatin1Char(':') + ct.right(2) : ct;
            t += QStringLiteral("    ") + tijdstip(kloktijd(flexklok.textMatrix(k, klokkolom::Zetslag)), "ddd,hh:nn")
                + QStringLiteral("  ") + tijdstip(kloktijd(flexklok.textMatrix(k, klokkolom::Mklok)), "ddd,hh:nn")
                + QStringLiteral("    ") + rechts(flexklok.textMatrix(k, klokkolom::Verloop).trimmed(), 5)
                + (values::Val(flexklok.textMatrix(k, klokkolom::Type)) < 2 ? QStringLiteral("M") : QStringLiteral("E"))
                + QStringLiteral("    ") + rechts(constatage, 8);
            t += snelheid == 0 ? QString(13, QLatin1Char(' '))
                               : QStringLiteral("  ") + tijdstip(kloktijd(flexduif.textMatrix(r, duifkolom::Zuivtijd)), "ddd,hh:nn:ss");
            if (snelheid > 0) {
                t += snelheidveld(snelheid, g.welkeSnelheid);
            } else if (snelheid < 0) {
                if (duif.isOpen()) {
                    duif.setIndex(QStringLiteral("Ringkey"));
                    if (duif.seek(flexduif.textMatrix(r, duifkolom::Ringkey).trimmed()) == 0)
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
            const QDate dag = g.losdatum.date().addDays(n - 1);
            double breedte = g.lidbreedte, lengte = g.lidlengte;
            QString onder, op;
            zonsopondergang(breedte, lengte, dag, onder, 1);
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

    double saldo = 0;
    for (int r = 1; r <= organisaties; ++r) {
        const QString naam = race.werk.textMatrix(r, werkkolom::Organisatie);
        if (!poulestaat(vspoule, naam.left(3), g.lidnr))
            continue;
        const double inleg = getal(vspoule, QStringLiteral("Inleg")) + values::Val(vspoule.field(AantalPoules).toString());
        if (!(inleg > 0))
            continue;
        const PouleSysteemRecord &ps = race.pooltabel[std::size_t(r)];
        struct Post {
            const char *label;
            double aantal, eenheid;   // eenheid in cents
            const char *patroon;
        };
        const Post posten[] = {
            {"Reiskosten                 :", inleg, double(ps.vracht), "####0.00"},
            {"Extra kosten per duif      :", getal(vspoule, QStringLiteral("Extra-duif")), ps.extraduif, "###0.000"},
            {"Extra kosten per liefhebber:", getal(vspoule, QStringLiteral("Extra-lid")), double(ps.extralid), "####0.00"},
            {"Kosten uitslaglijst        :", getal(vspoule, QStringLiteral("Uitslag")), double(ps.uitslagkosten), "####0.00"},
            {"Kosten poulebrieven        :", getal(vspoule, QStringLiteral("Brief")), double(ps.briefkosten), "####0.00"},
            {"Kosten klokken zetten      :", getal(vspoule, QStringLiteral("Klok")), double(ps.klokkosten), "####0.00"},
        };
        double gepould = 0;
        for (int k = 1; k <= AantalPoules; ++k)
            gepould += values::Val(vspoule.field(k).toString())
                * (double(ps.inlegbedrag[std::size_t(k)]) + double(ps.extrakosten[std::size_t(k)])) / 100.0;
        const double uitbetaald = std::max(0.0, getal(vspoule, QStringLiteral("Uitbetaald")) / 100.0);

        regel(QStringLiteral("KOSTEN: ") + naam.trimmed(), true, true);
        double subtotaal = 0;
        for (const Post &p : posten) {
            const double bedrag = p.aantal * p.eenheid / 100.0;
            subtotaal += bedrag;
            if (bedrag > 0)
                regel(QString::fromLatin1(p.label) + rechts(values::CStr(p.aantal), 8) + QStringLiteral(" X")
                      + rechts(fmt(p.eenheid / 100.0, p.patroon), 6) + QStringLiteral(" = EUR")
                      + rechts(fmt(bedrag, "#####0.00"), 8));
        }
        subtotaal += gepould;
        if (gepould > 0)
            regel(links(QStringLiteral("Totaal gepould             :"), 50) + rechts(fmt(gepould, "#####0.00"), 8));
        if (uitbetaald > 0)
            regel(links(QStringLiteral("Uitbetaald vorige wedvlucht:"), 50) + rechts(fmt(uitbetaald, "#####0.00"), 8));
        subtotaal -= uitbetaald;
        if (subtotaal != 0)
            regel(QStringLiteral("Subtotaal:") + QString(40, QLatin1Char(' '))
                  + rechts(fmt(subtotaal, "####0.00;###0.00-"), 8));
        saldo += subtotaal;
    }

    if (saldo >= 0)
        regel(links(QStringLiteral("DOOR LIEFHEBBER NOG TE BETALEN"), 50) + rechts(fmt(saldo, "#####0.00"), 8), true);
    else
        regel(links(QStringLiteral("DOOR LIEFHEBBER NOG TE ONTVANGEN"), 50) + rechts(fmt(saldo, "#####0.00"), 8));
    regel(QStringLiteral("HANDTEKENING DEELNEMER") + QString(70, QLatin1Char(' ')) + QStringLiteral("HANDTEKENING INKORFLEIDER(S)"));
    return regels;
}

} // namespace qor
