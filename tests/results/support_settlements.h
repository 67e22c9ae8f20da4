#pragma once
// A small settled race: organisation "A01-NPO" with two basketing centres
// (1234 and 5678) and a club without sheets (9999), three pool sheets (one
// with a fly-in pigeon), three prizes and a series entry, and the pool
// payouts that paid those prizes. The costs and prizes are small enough to
// check by hand: centre 1234 costs 9.65 against 12.00 prize money, centre
// 5678 costs 5.20 against 5.50.

#include "results/settlement.h"

namespace qortest {

qor::afrekening::Invoer afrekeninginvoer(int soort);
// The final settlement's input for the same race, with the settlement
// run's totals.
qor::afrekening::Eindinvoer eindinvoer(const qor::afrekening::Uitkomst &run);

} // namespace qortest
