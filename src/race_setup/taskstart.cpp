/*
 * Gathers what a task window needs to start, chosen by task number, from the program-wide values
 * and the race data. `taakvoorbereiden` fills a fresh record and leaves the fields a task does not
 * use at their defaults, so an unknown number yields just that number and an empty caption. The
 * captions are built from the values at the moment of the call and do not follow later changes.
 */
#include "race_setup/taskstart.h"

#include "core/globals.h"
#include "core/shared.h"
#include "platform/paths.h"
#include "race_setup/racedata.h"

#include <QFileInfo>

namespace qor {

namespace {

QString bestaandBestand(const QString &relatief, const QString &naamdeel)
{
    // Tested before a path is built; a refused name and a missing file both end as an empty
    // string.
    if (!paths::isSafeFileNamePart(naamdeel))
        return QString();
    const QString pad = paths::existingNoCase(paths::join(globals().programmapad, relatief));
    return QFileInfo(pad).isFile() ? pad : QString();
}

} // namespace

QString lopendewedvluchtcaption()
{
    return QStringLiteral("Bezig met wedvlucht: ") + globals().wedvluchtnaam;
}

QString organisatiecaption()
{
    return lopendewedvluchtcaption() + QStringLiteral(", niveau: ") + racedata().organisatie();
}

Taakvoorbereiding taakvoorbereiden(int taak)
{
    const Globals &g = globals();
    RaceData &rd = racedata();
    Taakvoorbereiding v;
    v.taak = taak;
    const int n = rd.aantalorganisatierijen();
    switch (taak) {
    case 1:
        v.caption = QStringLiteral("Bezig met: ") + g.wedvluchtcode + QStringLiteral(", ") + g.wedvlucht.trimmed()
                    + QStringLiteral(",  Aantal poulestaten ingevoerd: ") + QLatin1Char(' ')
                    + QString::number(shared().vspoule.isOpen() ? shared().vspoule.recordCount() : 0);
        // Choice 2 means two bands with the same number, so only 3 and 4 ask for the second
        // column.
        v.tweedegummiband = rd.gummibanden == 3 || rd.gummibanden == 4;
        v.ladiesvlucht = g.ladiesvlucht == -1;
        v.ladiesautomatisch = rd.ladiesautomatisch;
        for (int r = 1; r <= n; ++r)
            v.organisatiekeuze << rd.werk.textMatrix(r, werkkolom::Organisatie).left(12);
        v.organisatiekeuzetekst = rd.werk.textMatrix(1, werkkolom::Organisatie).left(3);
        break;
    case 2:
        v.caption = lopendewedvluchtcaption();
        // Without a valid release moment both clock moments stay null. A release on 14 June with
        // `overnachtingen` 1 gives 14 June 00:00:01 and 15 June 23:59:59.
        if (g.losdatum.isValid()) {
            const QDate dag = g.losdatum.date();
            v.zetslag = QDateTime(dag, QTime(0, 0, 1));
            v.mklok = QDateTime(dag.addDays(g.overnachtingen), QTime(23, 59, 59));
        }
        for (int r = 1; r <= n; ++r)
            v.organisatiekeuze << rd.werk.textMatrix(r, werkkolom::Organisatie).left(3);
        // value(0) gives an empty text when there are no organisations.
        v.organisatiekeuzetekst = v.organisatiekeuze.value(0);
        v.extrakontrole = rd.ladiesautomatisch;
        break;
    case 3: {
        const int r = rd.organisatierij();
        // The row is checked before it indexes the pool tables; outside the range nothing is
        // copied.
        if (r >= 1 && r <= MaxOrganisaties)
            rd.pooltabelkopie[r].bedragen = rd.pooltabel[r].bedragen;
        v.caption = lopendewedvluchtcaption();
        break;
    }
    case 4:
        // Runs over the whole grid after row 0, not just the first `n` rows: entry i belongs to
        // row i + 1, so blank rows keep their place as false.
        for (int r = 1; r < rd.werk.rows(); ++r)
            v.organisatiemarkering << !rd.werk.textMatrix(r, werkkolom::Organisatie).trimmed().isEmpty();
        v.caption = g.wedvluchtnaam + QStringLiteral(", niveau: ") + rd.organisatie();
        break;
    case 5:
    case 6:
    case 8:
        v.caption = lopendewedvluchtcaption();
        break;
    case 11:
    case 14:
    case 17:
        v.caption = organisatiecaption();
        break;
    case 12:
        v.meldpostbestand = bestaandBestand(QStringLiteral("\\vluchten\\") + rd.org() + QLatin1Char('-')
                                                + g.wedvluchtnaam + QStringLiteral("-meldpost.grd"),
                                            rd.org());
        v.caption = g.wedvluchtnaam + QStringLiteral(" [ MELDPOST ]");
        break;
    case 13:
        v.caption = g.wedvluchtnaam + QStringLiteral(" kontroleren.");
        break;
    default:
        break;
    }
    return v;
}

} // namespace qor
