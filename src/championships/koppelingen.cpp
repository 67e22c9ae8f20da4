/*
 * Hands every caller the same set of hooks.
 */
#include "championships/koppelingen.h"

namespace qor::championships {

Koppelingen &koppelingen()
{
    // Built on first call, hooks empty.
    static Koppelingen k;
    return k;
}

} // namespace qor::championships
