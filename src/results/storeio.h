#pragma once
// Between the race stores and the result calculation: reading one race into
// plain values, writing the age classes back to the pigeons, and writing the
// calculation's records into the result work files.

#include "results/ranking.h"

namespace qor::uitslag {

// The pool sheets (in OrgLid order), pigeons, members and the pigeons' loft
// rings from the open stores of the race.
Wedvluchtinvoer leesWedvlucht();

// Gives every pigeon its age class as zone letter, in `invoer` and in the
// pigeon store.
void leeftijdsklassenZetten(Wedvluchtinvoer &invoer, Leeftijdsindeling indeling, int losjaar);

// The choices of the race set-up for organisation row `rij`: its name, its
// pool system with the payout amounts of the window's opening, the sponsor
// amounts of its pool-system file, the points rule and the gold-ring tables
// ("\QXringen.grd", "\QXprijzen.grd").
Keuzes keuzesVanRace(int rij);
// The gold-ring series and prizes of the special-prize tables into `k`.
void goudenRingenLezen(Keuzes &k);

// Writes tempprijzn, Uitslag-temp and Prijzenn (open, empty) from the
// assembly and the result, in one batch; false when a record was not written.
[[nodiscard]] bool werkbestandenSchrijven(const Samenstelling &s, const Resultaat &u);

} // namespace qor::uitslag
