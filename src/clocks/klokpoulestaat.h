#pragma once
// The member's pool-sheet rows as a clock's read-out fills them at
// basketing: the pool lists a clock keeps per EC level, and the count of
// pigeons the clock basketed. One routine for every make of clock, so the
// sheets of a read-out are the same whichever clock they came from.

#include <QList>
#include <QString>

namespace qor {
class Grid;
}

namespace qor::clocks {

// Row `rij` of the pool-sheet table for organisation row `w` of the race:
// station, member, the organisation's name and level, `aantal` as the basic
// count and the extra pigeons, result mark 0, sheet and clock marks 1.
void klokSheetrij(Grid &flexpoul, int rij, int w, const QString &station, const QString &lidnr, qint64 aantal);

// A clock's pool list of one level on the sheet row of organisation `w`:
// the level's count, its result mark, and count m on the organisation's
// m-th pool in use (a name, or a stake or extra cost above 0) after the
// basic stake; counts beyond its pools are dropped.
void klokPoulelijst(Grid &flexpoul, int w, const QString &station, const QString &lidnr, int niveau, qint64 aantal,
                    int uitslag, const QList<int> &tellingen);

// The basketed count on the member's sheets after the pool lists: with
// "Aantal gezet" off on row 1 (organisation 1), whatever a pool list put
// there; on, on every organisation's row that no pool list filled
// (`gevuld`).
void klokAantalGezet(Grid &flexpoul, const QString &station, const QString &lidnr, qint64 aantal, bool automatisch,
                     const QList<int> &gevuld);

} // namespace qor::clocks
