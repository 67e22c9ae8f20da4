/*
 * Holds the program's one set of hooks, built at first use.
 */
#include "basketing/koppelingen.h"

namespace qor::basketing {

Koppelingen &koppelingen()
{
    static Koppelingen k;
    return k;
}

} // namespace qor::basketing
