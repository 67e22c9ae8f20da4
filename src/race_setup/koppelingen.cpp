/*
 * Hands out the one shared set of hooks, built on first call.
 */
#include "race_setup/koppelingen.h"

namespace qor::race_setup {

Koppelingen &koppelingen()
{
    static Koppelingen k;
    return k;
}

} // namespace qor::race_setup
