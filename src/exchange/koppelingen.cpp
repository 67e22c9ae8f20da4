/*
 * Hands out one shared, changeable set of hooks, built at first call.
 */
#include "exchange/koppelingen.h"

namespace qor::exchange {

Koppelingen &koppelingen()
{
    static Koppelingen k;
    return k;
}

} // namespace qor::exchange
