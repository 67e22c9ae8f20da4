#pragma once
// The pigeons after the last prize of a result list (`overduiven`). In zone
// mode every zone, in club mode every club is owed its own prizes (one per so
// many of its pigeons in concours); the pigeons that earn such a prize but
// fell outside the organisation's prizes are listed, scored and recorded. In
// plain mode the list shows the next 11 pigeons; for the federation result
// file every remaining pigeon is listed so that it gets its record there.

#include "results/ranking.h"

#include <QList>
#include <map>

namespace qor::uitslag {

enum class Overmodus { Zone, Club, Gewoon };

// The mode of the print layout's ticks: zone when the zone prize number or
// zone points are printed, club when the club's are (club wins when both are).
Overmodus overmodus(bool zonePrijs, bool zonePunten, bool clubPrijs, bool clubPunten);

struct Overduif {
    int n = 0;                 // list number
    int duif = 0;              // index into Samenstelling::duiven
    PrRecord record;
};

struct Overduiven {
    Overmodus modus = Overmodus::Gewoon;
    // False for an organisation that awards no points (maximum 0): it gets
    // no list at all, not even the title.
    bool lijst = true;
    QList<Overduif> duiven;
    // The groups of the mode after the list (for the summary).
    std::map<int, Groep> groepen;
    // Zone and club modes write the listed pigeons into the prize-record
    // file; plain mode does not.
    bool records() const { return modus != Overmodus::Gewoon; }
};

// Lists the pigeons after the last prize of `u`. Zone and club modes add the
// prize entries (and free-prize candidates) to `u.prijzenn` and raise the
// groups' prizes given. With `digitaal` every remaining pigeon is listed,
// whatever the mode, and nothing is added to `u`.
Overduiven overduiven(const Samenstelling &s, Resultaat &u, const Punten &pt, Overmodus modus, bool digitaal);

} // namespace qor::uitslag
