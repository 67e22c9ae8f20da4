#pragma once
// The championship windows and the fond-club selection under the random
// test (platform/support_willekeurig.h), each with its set-up and its checks.

#include "platform/support_willekeurig.h"

#include <memory>

namespace qortest::willekeurig {

// The championship table (`Kampioen`) of A01 with three championships.
std::unique_ptr<Proefvenster> kampioenProef();
// The derby participants (`DerbyVenster`) of A01: two pigeons registered.
std::unique_ptr<Proefvenster> derbyProef();
// The team participants (`PloegVenster`) of a championship of teams of members.
std::unique_ptr<Proefvenster> ploegProef();
// The fond-club selection (`Fondclub`) of A01 with two members listed.
std::unique_ptr<Proefvenster> fondclubProef();

} // namespace qortest::willekeurig
