#pragma once
// Choosing and loading a participant of the current race, shared by the
// basketing and arrivals windows: the checks on the chosen member, the
// member-table filters, and filling the ring and pigeon tables from the
// stores. The windows own the tables; these functions only fill and read them.

#include <QString>

#include <functional>
#include <optional>

namespace qor {

class Grid;
class RecordStore;

// Why a member cannot be loaded: the message and its title (critical icon).
struct Lidkeuzefout {
    QString tekst;
    QString titel;
};
// The checks on member row `r` of a member table (column 1 member number, 2
// name, 9 GPS north) when it is confirmed: the typed digits `startzoeklid`
// must be empty or a whole member number of 8, the member needs a loft
// position, and typed digits must name a member of the member store.
std::optional<Lidkeuzefout> lidkeuzeToetsen(const Grid &lid, int r, const QString &startzoeklid,
                                            RecordStore &leden);

// The filters of the member table. `voortgang` (optional) follows the rows.
using Rijvoortgang = std::function<void(int rij, int rijen)>;
// Ticked: every member whose station (column 24) is not `station` is
// hidden; not ticked: every row is shown again (also those hidden below).
void ledenFilteren(Grid &lid, bool alleenStation, const QString &station, const Rijvoortgang &voortgang = {});
// Hides every member whose loft coordinates (columns 9 and 10) add up to 0.
void ledenZonderCoordinatenVerbergen(Grid &lid, const Rijvoortgang &voortgang = {});

// The row of `lid` in a member table (column 1, exact text), -1 when absent.
int lidrij(const Grid &lid, const QString &lidnr);

// The member's registered loft rings into the ring table (cut back to its
// header first): key (last three characters of "Sleutel"), year, ring, sex,
// vaccinated and basketed marks and, in a table of 7 columns, the Ladies
// League name; sorted on key, year and ring. Returns the number of rings.
int lidringenLaden(Grid &flexhok, RecordStore &hok, const QString &lidnr);

// The member's pigeon records of the race into the pigeon table (cut back to
// its header first), column i = field i, sorted on their sequence number.
int duivenLaden(Grid &flexduif, RecordStore &duif, const QString &lidnr);

// Another pigeon of the race with ring `jaar`-`ring` than the record `eigen`
// (the row's own key; empty for a row not stored yet): the same ring entered
// twice. Rings ten years apart are two pigeons (core/records.h, zoekDuif).
struct Sleutelduif {
    QString jaar;
    QString ring;
    QString lid;
};
std::optional<Sleutelduif> andereDuifMetRing(RecordStore &duif, const QString &jaar, const QString &ring,
                                             const QString &eigen);

// The refusal of an emptied ring: a stored pigeon keeps its ring (it goes
// only as a whole, deleted).
QString ringBlijftMelding();

// Gives every pigeon record of the member the basketing station `station`.
// Returns the count, or -1 (the reason in duif.lastError()) when a record
// could not be stored: the records after it keep their station.
int duivenstationWijzigen(RecordStore &duif, const QString &lidnr, const QString &station);

} // namespace qor
