/*
 * Holds the one shared set of hooks, built at the first call.
 */
#include "members/koppelingen.h"

namespace qor::members {

Koppelingen &koppelingen()
{
    static Koppelingen k;
    return k;
}

} // namespace qor::members
