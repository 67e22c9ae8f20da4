#pragma once
// What the tests of a clock's read-out into the race start from, and end
// with: a fresh program folder, the shared values, the race data and the
// basketing and arrivals windows' tables reset.

#include "testsupport.h"

#include <memory>

namespace qortest::uitlezing {

void opzetten(std::unique_ptr<ProgramFolder> &folder);
void opruimen(std::unique_ptr<ProgramFolder> &folder);

} // namespace qortest::uitlezing
