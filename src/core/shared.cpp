/*
 * Holds one set of shared objects, built at first use; after releaseShared(), another shared()
 * call builds a fresh set.
 */
#include "core/shared.h"

#include <memory>

namespace qor {

namespace {
std::unique_ptr<SharedObjects> g_shared;
}

SharedObjects &shared()
{
    if (!g_shared)
        g_shared = std::make_unique<SharedObjects>();
    return *g_shared;
}

void resetShared()
{
    g_shared = std::make_unique<SharedObjects>();
}

void releaseShared()
{
    g_shared.reset();
}

} // namespace qor
