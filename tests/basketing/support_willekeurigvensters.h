#pragma once
// The race-day windows under the random test (platform/support_willekeurig.h):
// basketing, arrivals, the member pool sheet of basketing and the season
// ledger, each with its set-up and its checks.

#include "platform/support_willekeurig.h"

#include <memory>

namespace qortest::willekeurig {

// Basketing (`Voorinput`) at a centre, the member 12340001 chosen by typing
// his number: pigeon table, pool rows and the member pool sheet.
std::unique_ptr<Proefvenster> inkorvenProef();
// Arrivals (`Prijzen`) of a two-day race, control data on, the member
// 12340001 chosen: clock table, pigeon table and the control-data box.
std::unique_ptr<Proefvenster> aankomstenProef();
// The member pool sheet (`Poulen`) of basketing, opened for the member in
// hand; the basketing window behind it once it closes.
std::unique_ptr<Proefvenster> poulstaatProef();
// The season ledger (`JaartotaalVenster`) with the bookings of two races.
std::unique_ptr<Proefvenster> jaartotaalProef();

} // namespace qortest::willekeurig
