#pragma once
// What the tests of a clock's read-out into the race start from, and end
// with: a fresh program folder, the shared values, the race data and the
// basketing and arrivals windows' tables reset.

#include "testsupport.h"

#include <memory>

class QString;

namespace qor {
struct Lichttabellen;
}

namespace qortest::uitlezing {

void opzetten(std::unique_ptr<ProgramFolder> &folder);
void opruimen(std::unique_ptr<ProgramFolder> &folder);

// The arrivals window's tables made afresh, with `lidnr` of club "1234" as
// the one participant on the pool sheet.
qor::Lichttabellen &aankomsttabellen(const QString &lidnr);

} // namespace qortest::uitlezing
