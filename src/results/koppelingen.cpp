/*
 * Holds the one hook table that callers share, built on first use.
 */
#include "results/koppelingen.h"

namespace qor::results {

Koppelingen &koppelingen()
{
    static Koppelingen k;
    return k;
}

} // namespace qor::results
