/*
 * Owns the one Globals; a reset overwrites it, so references stay valid.
 */
#include "core/globals.h"

namespace qor {

namespace {
Globals g_values;
}

Globals &globals()
{
    return g_values;
}

void resetGlobals()
{
    g_values = Globals{};
}

} // namespace qor
