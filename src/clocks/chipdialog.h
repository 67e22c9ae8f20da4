#pragma once
// The two commands of the chip-ring window: read the country and NPO number
// from the ring on the Tipes basketing antenna, and write them. Each opens
// the port, holds its dialogue, reports through the link's messages and
// closes the port again.

#include "clocks/link.h"

#include <QString>

namespace qor {
class RecordStore;
}

namespace qor::clocks {

inline const char *const PoortNietOpen = "Communicatie kanaal kan niet worden geopend!";

// Waits for a ring on the antenna (the user may cancel), reads its chip
// code and block, and reports what the ring holds; a Dutch member is looked
// up in `lid` by NPO number. Returns how the dialogue ended.
Uitkomst chipsLezen(Verbinding &v, int poort, RecordStore &lid);

// Writes country 31 and the NPO number typed in `invoer` into the ring
// ("Wissen": shows the owner and reads the ring again, writing nothing).
// True only when the ring holds the number afterwards (or held it already).
[[nodiscard]] bool chipsSchrijven(Verbinding &v, int poort, const QString &invoer, RecordStore &lid);

} // namespace qor::clocks
