/*
 * Looks through the pool-sheet stores of the races and notes for the wanted members in which races
 * they occur, then turns that map into text. racesMetBladen opens the stores one at a time in name
 * order, so the race lists need no sorting afterwards. Its result is what racesMetBladenTekst
 * expects.
 */
#include "members/racebladen.h"

#include "core/records.h"
#include "core/recordstore.h"
#include "platform/paths.h"

#include <QDir>
#include <QSet>

namespace qor::members {

QMap<QString, QStringList> racesMetBladen(const QString &programmapad, const QStringList &leden)
{
    QMap<QString, QStringList> uit;
    QSet<QString> gezocht;
    for (const QString &l : leden)
        if (!l.trimmed().isEmpty())
            gezocht.insert(l.trimmed());
    // Blank numbers were dropped above; with none left no folder or store is touched.
    if (gezocht.isEmpty())
        return uit;
    const QDir map(paths::existingNoCase(paths::join(programmapad, QStringLiteral("vluchten"))));
    if (!map.exists())
        return uit;
    static const QString achtervoegsel = QStringLiteral("_poulen.isd");
    QStringList namen = map.entryList(QDir::Files);
    namen.sort(Qt::CaseInsensitive);
    for (const QString &bestand : std::as_const(namen)) {
        if (!bestand.endsWith(achtervoegsel, Qt::CaseInsensitive))
            continue;
        const QString race = bestand.left(bestand.size() - achtervoegsel.size());
        RecordStore vs;
        // The store is opened by its path without ".isd": "Utrecht_poulen.isd" gives race
        // "Utrecht" and store "Utrecht_poulen". A file named just "_poulen.isd" has no race name
        // and is skipped.
        if (race.isEmpty() || !openStore(vs, map.filePath(bestand.left(bestand.size() - 4)), PouleRecord()))
            continue;
        // Starts empty per race, so a member with several records in one store gets that race
        // once.
        QSet<QString> hier;
        for (vs.moveFirst(); !vs.eof(); vs.moveNext()) {
            const QString lid = vs.text(QStringLiteral("Lid")).trimmed();
            if (gezocht.contains(lid) && !hier.contains(lid)) {
                hier.insert(lid);
                uit[lid] << race;
            }
        }
        (void)vs.close();   // only read
    }
    return uit;
}

QString racesMetBladenTekst(const QMap<QString, QStringList> &races)
{
    QStringList regels;
    // QMap runs in key order, so the lines are sorted by member number.
    for (auto it = races.cbegin(); it != races.cend(); ++it)
        regels << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    return regels.join(QLatin1Char('\n'));
}

} // namespace qor::members
