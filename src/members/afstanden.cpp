/*
 * Measures how far members live from the given sites and sets the distances out as text in three
 * forms: a booklet per member from the member store, club sheets with ten sites across, and one
 * line per row of the member table. All distances come through afstandNaar, which asks the
 * function registered in koppelingen. A member without a positive north coordinate is left out, or
 * gets an empty line in the last form.
 */
#include "members/afstanden.h"

#include "core/recordstore.h"
#include "core/shared.h"
#include "members/koppelingen.h"
#include "members/ledentabel.h"
#include "platform/grid.h"
#include "platform/values.h"

namespace qor::members {

namespace {

// Name (21) and number (8) take 29 characters and ten columns of 10 take 100, together the 129 of
// the star line. Another count needs another width there.
constexpr int kSitesPerVel = 10;

// Without a registered function the distance is 0, so the lists are still made. The booklets
// measure with `alsWedvlucht` true, the other two forms with false.
double afstandNaar(const QString &lidnr, const Losplaats &site, bool alsWedvlucht)
{
    const auto &k = koppelingen().afstanden;
    return k.afstand ? k.afstand(lidnr, site, alsWedvlucht) : 0;
}

QString meters(double afstand)
{
    return values::Format(afstand, QStringLiteral("#########0"));
}

} // namespace

QList<Boekje> afstandenboekjes(const QString &selectie, bool metAdres, const QList<Losplaats> &sites)
{
    RecordStore &lid = shared().lid;
    const QString sel = selectie.trimmed();
    // Four characters select a whole club: "1234" runs from "1234" to "12349999". Any other length
    // gives equal bounds and so matches that one number.
    const QString tot = sel.size() == 4 ? sel + QStringLiteral("9999") : sel;
    // The members first: measuring moves the member store.
    QList<LidGegevens> leden;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.setFilter(QStringLiteral("field(\"npo-lidnr\")>=\"%1\" and field(\"npo-lidnr\")<=\"%2\"").arg(sel, tot))) {
        for (lid.findFirst(); !lid.eof(); lid.findNext()) {
            const LidGegevens g = huidigLid();
            if (coordinaatWaarde(g.gpsNoord) > 0)
                leden << g;
        }
        // The store is shared, so a filter left on would hide members from its other users.
        lid.setFilter(QString());
    }
    QList<Boekje> boekjes;
    for (const LidGegevens &g : std::as_const(leden)) {
        Boekje b;
        b << QStringList{g.lidnr.trimmed() + QStringLiteral("; ") + g.naam.trimmed()};
        if (metAdres)
            b << QStringList{g.adres.trimmed() + QStringLiteral(",  ") + g.postcode.trimmed() + QStringLiteral(", ")
                             + g.woonplaats.trimmed()};
        b << QStringList{QStringLiteral("GPS-Noord: ") + g.gpsNoord + QString(19, QLatin1Char(' '))
                         + QStringLiteral("GPS-Oost: ") + g.gpsOost};
        b << QStringList{QString(79, QLatin1Char('*'))};
        for (int i = 0; i < sites.size(); ++i) {
            const QString tekst = links(sites[i].naam, 28) + rechts(meters(afstandNaar(g.lidnr, sites[i], true)), 10);
            // Two sites share a line: an even index opens one, an odd index joins it as second
            // item. Five sites give three lines, the last half filled.
            if (i % 2 == 0)
                b << QStringList{tekst};
            else
                b.last() << tekst;
        }
        if (sites.isEmpty())
            b << QStringList{QString()} << QStringList{QString()}
              << QStringList{QStringLiteral("Er zijn in de losplaatsentabel geen losplaatsen geselecteerd!!!")}
              << QStringList{QStringLiteral("S.v.p. eerst de gewenste losplaatsen in de losplaatsentabel aanvinken.")};
        boekjes << b;
    }
    return boekjes;
}

Paginas afstandenlijst(const Grid &leden, const QString &club, const QList<Losplaats> &sites, const QDateTime &nu)
{
    struct Rij {
        QString naam, lidnr;
        QList<double> afstanden;
    };
    QList<Rij> rijen;
    for (int r : verenigingsRijen(leden, club.trimmed().left(4))) {
        if (coordinaatWaarde(leden.textMatrix(r, GPSNoord)) <= 0)
            continue;
        Rij rij{leden.textMatrix(r, Naam).trimmed(), leden.textMatrix(r, NPOlidnr).trimmed(), {}};
        // Measured once per member and kept in the order of `sites`, so the sheets below can pick
        // their columns by the same index.
        for (const Losplaats &s : sites)
            rij.afstanden << afstandNaar(rij.lidnr, s, false);
        rijen << rij;
    }
    Paginas vellen;
    // Rounds up: 23 sites give (23 + 9) / 10 = 3 sheets, and no sites give none.
    const int aantal = (int(sites.size()) + kSitesPerVel - 1) / kSitesPerVel;
    const QString sterren(129, QLatin1Char('*'));
    for (int b = 1; b <= aantal; ++b) {
        // `laatste` is one past the end: with 23 sites the third sheet takes indexes 20 to 22.
        const int eerste = (b - 1) * kSitesPerVel, laatste = std::min<int>(b * kSitesPerVel, sites.size());
        QStringList vel;
        vel << QStringLiteral("AFSTANDENLIJST, PRINTDATUM:") + values::Format(nu, QStringLiteral("dd-mm-yyyy hh:nn:ss"))
                   + QStringLiteral("  BLADNR:") + values::Str(b) + QStringLiteral(" VAN") + values::Str(aantal)
                   + QStringLiteral(" BLADEN.");
        vel << sterren;
        // Every site name ends above its own distance column: the even ones
        // on the first heading line, the odd ones on the second.
        QString even = QStringLiteral("NAAM                  BONDSNR");
        // Runs over the full sheet width, with blanks where a last sheet has no more sites. The
        // first name here ends at 29 + 20 = 49, the end of the second distance column.
        for (int i = eerste + 1; i < eerste + kSitesPerVel; i += 2)
            even += i < laatste ? rechts(sites[i].naam, 20) : QString(20, QLatin1Char(' '));
        QString oneven(29, QLatin1Char(' '));
        for (int i = eerste; i < laatste; i += 2)
            oneven += rechts(sites[i].naam.trimmed().left(10), 10) + QString(10, QLatin1Char(' '));
        vel << even << oneven << sterren;
        for (const Rij &rij : std::as_const(rijen)) {
            QString regel = links(rij.naam, 21) + rechts(rij.lidnr, 8);
            for (int i = eerste; i < laatste; ++i)
                regel += rechts(meters(rij.afstanden[i]), 10);
            vel << regel;
        }
        vellen << vel;
    }
    return vellen;
}

QStringList afstandenAlleLeden(const Grid &leden, const QList<Losplaats> &sites)
{
    QStringList regels;
    for (int r = leden.fixedRows(); r < leden.rows(); ++r) {
        if (coordinaatWaarde(leden.textMatrix(r, GPSNoord)) <= 0) {
            regels << QString();
            continue;
        }
        const QString nr = leden.textMatrix(r, NPOlidnr).trimmed();
        QString regel = rechts(nr, 8) + QString(4, QLatin1Char(' ')) + rechts(leden.textMatrix(r, Naam), 20);
        // The number is not padded to a width: four blanks separate the distances, but they do not
        // line up in columns.
        for (const Losplaats &s : sites)
            regel += QString(4, QLatin1Char(' ')) + QString::number(qRound64(values::roundHalfEven(afstandNaar(nr, s, false))));
        regels << regel;
    }
    return regels;
}

} // namespace qor::members
