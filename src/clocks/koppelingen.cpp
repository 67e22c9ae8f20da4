/*
 * Keeps one set of hooks for the whole program, empty at first.
 */
#include "clocks/koppelingen.h"

namespace qor::clocks {

Koppelingen &koppelingen()
{
    static Koppelingen k;
    return k;
}

} // namespace qor::clocks
