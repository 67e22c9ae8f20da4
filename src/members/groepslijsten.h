#pragma once
// The member groups of the print desk ("Voorzitters" ... "Willekeurige
// selectie"): which members belong to a group, the printed list and its
// ".csv" file, and the group's labels (members/labels.h).

#include "members/ledenrapport.h"

namespace qor::members {

// The entries of the group list, in list order; entry i reads the flag
// column i + 14 of the member table.
const QStringList &groepen();
inline constexpr int kJeugdleden = 5;
// The flag column of group `index` (0 to 6), -1 for no group.
int groepKolom(int index);

// The rows of the members of group `index`, in table order: the rows whose
// flag box is ticked. None for an index outside 0 to 6.
QList<int> groepsleden(const Grid &leden, int index);

// The list line of row `r` for group `index`.
QString groepsregel(const Grid &leden, int r, int index);
// The lines of every member of the group.
QStringList groepslijst(const Grid &leden, int index);
// The printed list: the heading "Lijst van: " + entry (printed bold and
// underlined), an empty line, then the lines.
QString groepslijstKop(const QString &groep);
// "Lijst-<entry>.pdf".
QString groepslijstDocument(const QString &groep);
// "\output\<entry>.csv" under the program folder.
QString groepslijstBestand(const QString &programmapad, const QString &groep);

} // namespace qor::members
