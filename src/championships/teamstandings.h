#pragma once
// The standings of the team championships: teams of members (kind 4) and
// teams of pigeons (kind 6). The records of one team share a team number
// (`Ploegnr`); per race only the best `groep` members of a team count (all
// who tie with the last of them), and in a members' team each member counts
// with his best `vluchten` races only.

#include "championships/standings.h"

#include <array>

namespace qor::kampioen {

// The most members a team counts with; further members are left out.
inline constexpr int Ploegleden = 10;

// The sums of one team.
struct Ploegtotaal {
    QString Sleutel;                              // the team number
    QString Kamppunt;                             // the total, "0000000000000.00"
    QString Lid;                                  // the member of its last record
    qint16 Score = 0;                             // counted races of all members
    qint16 Prijs = 0;                             // members counted
    std::array<double, Ploegleden> totaal{};      // per member: counted total
    std::array<double, Ploegleden> identiteit{};  // member number (kind 4) or ring number (kind 6)
    std::array<double, Ploegleden> aantal{};      // per member: counted races
};

// Adds up the records of every team with the key of the point level, in the
// order of `oplopend` (ascending team number). A team without a record of
// the key is there with total 0.
QList<Ploegtotaal> ploegentotalen(const Standinvoer &in, const Recordbron &oplopend);

// The team standing (kinds 4 and 6) counted up to `in.kampcode`.
Standlijst ploegenstand(const Standinvoer &in, const Recordbron &oplopend);

} // namespace qor::kampioen
