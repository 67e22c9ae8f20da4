#pragma once
// The races of the season in which members have pool sheets: the pool-sheet
// stores ("<race>_poulen") in the folder "vluchten" of the program folder.
// Deleting such a member leaves his sheets and pigeons in those races; the
// member window names them before it asks.

#include <QMap>
#include <QString>
#include <QStringList>

namespace qor::members {

// Per member of `leden` (numbers, trimmed) who has a pool sheet in a race of
// the folder, the names of those races in name order. Members without a
// sheet are not in the map. A store that cannot be opened is passed over.
QMap<QString, QStringList> racesMetBladen(const QString &programmapad, const QStringList &leden);

// The lines that name them: "member: race, race", one per member.
QString racesMetBladenTekst(const QMap<QString, QStringList> &races);

} // namespace qor::members
