#pragma once
// A new season: the previous season's race data go (every file directly in
// the race, championship, work, output, transmission, kept-files, basketing
// and arrival statement folders), the loft rings lose their basketing marks
// on request, and an organisation's championships are renumbered from 1.
//
// The fee year totals live among the race files but belong to the club's
// year, not to the racing season: the clean-up keeps them.

#include <QString>
#include <QStringList>

namespace qor {
class Grid;
class RecordStore;
}

namespace qor::seizoen {

// The fee year totals, relative to the program folder.
inline const QString kContributietotaal = QStringLiteral("\\vluchten\\contributietotaal.grd");

// The folders the clean-up empties, in order, relative to the program folder.
QStringList opruimmappen();
// The files the clean-up deletes, in folder order: every file directly in
// each folder (sub-folders stay), without the fee year totals.
QStringList tewissenbestanden(const QString &programmapad);
// Deletes them; a file that cannot be deleted is passed over. Returns the
// number of files deleted.
int opruimen(const QStringList &bestanden);
// Every loft ring of the open store gets basketing mark "Korf" 0, saved record
// by record. False when a record could not be stored (hok.lastError() says
// why); the rings after it keep their mark.
[[nodiscard]] bool korfwissen(RecordStore &hok);
// The prize-money ledger of the electronic settlements.
QString uitbetalenbestand(const QString &programmapad);

// An organisation's championship table (`Org` = the first three characters
// of its name): program folder + "\" + Org + "-kampioen.grd", data only, two
// heading rows, one championship per row from row 2.
QString kampioentabel(const QString &programmapad, const QString &org);
// Its automatic championship schema: "\" + Org + "-kampioenschappen_automatisch.grd".
QString automatischschema(const QString &programmapad, const QString &org);
// Lays an empty championship table out (14 columns, two heading rows, one
// fixed column) so that its file can be read into it.
void kampioentabelInrichten(Grid &vskamp);
// Column 0 of every row from 2 on becomes its row number - 1.
void hernummeren(Grid &vskamp);
// Loads the table file, renumbers it and saves it. False when there is no
// table file or it could not be read or written (the file is then unchanged).
bool kampioentabelHernummeren(const QString &pad);

} // namespace qor::seizoen
