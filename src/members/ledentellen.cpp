/*
 * Builds the printed count per club in one pass over the member table. Rows are grouped by the
 * first four characters of the member number; a change of club prints the finished tally and
 * starts a new one. This needs the table sorted on that number: a club whose rows lie apart would
 * get several lines. A second tally runs alongside for the total line.
 */
#include "members/ledentellen.h"

#include "members/ledentabel.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::members {

namespace {

struct Tellers {
    // `leden` includes the juniors but not the combinations; the seniors are never stored, only
    // derived as `leden` - `junioren`.
    int leden = 0, junioren = 0, combinaties = 0, spelend = 0;
    double contributie = 0;
};

QString getal(int n, int breedte)
{
    return rechts(QString::number(n), breedte);
}

// Parts 3 to 8 of a club line and of the total line.
QString tellingen(const Tellers &t)
{
    // The widths here add up to 79; with the 15 columns before them, each line matches the 94
    // asterisks of the rules.
    return getal(t.leden - t.junioren, 8) + QStringLiteral("  ") + getal(t.junioren, 11) + getal(t.leden, 8)
           + QStringLiteral("  ") + getal(t.combinaties, 13) + QStringLiteral("  ") + getal(t.spelend, 15)
           + QStringLiteral("  ") + rechts(values::Format(t.contributie, QStringLiteral("#####0.00")), 16);
}

} // namespace

QStringList ledentellen(const Grid &leden, double senior, double junior, const QDateTime &nu)
{
    QStringList regels{QStringLiteral("Leden en combinaties NPO-verenigingen"), QString(),
                       QStringLiteral(" No  Ver-nr   Leden(sr)   Jeugdleden  Totaal    Combinaties  Spelende-hokken       "
                                      "Contributie"),
                       QString(94, QLatin1Char('*'))};
    const int jaar = nu.date().year();
    Tellers club, totaal;
    int volgnummer = 0;
    QString huidige = leden.textMatrix(leden.fixedRows(), NPOlidnr).trimmed().left(4);
    // Reads `huidige` and `club` by reference, so it must run before either is reset for the next
    // club.
    auto clubRegel = [&] {
        ++volgnummer;
        regels << getal(volgnummer, 3) + QStringLiteral("  ") + links(huidige, 8) + QStringLiteral("  ")
                      + tellingen(club);
    };
    for (int r = leden.fixedRows(); r < leden.rows(); ++r) {
        const QString nr = leden.textMatrix(r, NPOlidnr).trimmed();
        const QString ver = nr.left(4);
        if (ver != huidige) {
            clubRegel();
            club = Tellers();
            huidige = ver;
        }
        const bool spelend = values::Val(leden.textMatrix(r, GPSNoord)) + values::Val(leden.textMatrix(r, GPSOost)) > 0;
        for (Tellers *t : {&club, &totaal}) {
            // The last four digits decide: 24660123 gives 123, a member who pays a fee; 24669001
            // gives 9001, a combination, which adds no fee.
            if (values::Val(nr.right(4)) < 9000) {
                ++t->leden;
                if (isJunior(geboortedatum(leden.textMatrix(r, GebDatum)), jaar)) {
                    ++t->junioren;
                    t->contributie += junior;
                } else {
                    t->contributie += senior;
                }
            } else {
                ++t->combinaties;
            }
            // Outside the branch above, so combinations with a position count as playing too.
            if (spelend)
                ++t->spelend;
        }
    }
    // No later row triggers the last club's line, so it is added here; without data rows only the
    // total line follows.
    if (leden.rows() > leden.fixedRows())
        clubRegel();
    regels << QString(94, QLatin1Char('*'));
    regels << QString(5, QLatin1Char(' ')) + links(QStringLiteral("TOTAAL"), 8) + QStringLiteral("  ") + tellingen(totaal);
    regels << QString();
    regels << QStringLiteral("Printdatum: ") + values::Format(nu, QStringLiteral("dd-mm-yyyy hh:nn:ss"));
    return regels;
}

QString ledentellenDocument(const QDate &vandaag)
{
    return QStringLiteral("Aantal-leden-") + values::Format(vandaag, QStringLiteral("dd-mm-yyyy")) + QStringLiteral(".pdf");
}

} // namespace qor::members
