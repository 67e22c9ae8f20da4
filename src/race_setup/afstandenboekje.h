#pragma once
// A member's distance booklet: the distance from his loft to the release site
// of every race of the programme, as printed lines.

#include <QDate>
#include <QString>
#include <QStringList>

namespace qor {

class Grid;

// The sample line the page set-up measures, also the booklet's column heading.
QString afstandenboekjetestregel();
// The heading line: "Afstandenboekje: " member number, name, date.
QString afstandenboekjekop(const QString &lidnr, const QString &naam, const QDate &datum);
// One line per programme row from row 1 up to the first row without a race
// name: race number, date, race code, race name and the distance in whole
// metres (0 when the member is unknown or has no position). The member
// store must be open. The current race's release site is left as it was.
QStringList afstandenboekjeregels(const Grid &flexprog, const QString &lidnr);

} // namespace qor
