#pragma once
// The member windows under the random test (platform/support_willekeurig.h):
// the member table, the club table, the loft-ring register, the fee window
// and the fee year totals, each with its set-up and its checks.

#include "platform/support_willekeurig.h"

#include <memory>

namespace qortest::willekeurig {

// The member window (`Leden`): three members of club 1234, loft rings of one.
std::unique_ptr<Proefvenster> ledenProef();
// The club window (`Clubs`): two clubs.
std::unique_ptr<Proefvenster> clubsProef();
// The loft-ring register (`Hokring`): two members with five rings each.
std::unique_ptr<Proefvenster> hokringProef();
// The fee window (`FContributie`) for member 12340001, a tariff on file.
std::unique_ptr<Proefvenster> contributieProef();
// The fee year totals (`Contributiesom`): three invoices booked.
std::unique_ptr<Proefvenster> contributiesomProef();

} // namespace qortest::willekeurig
