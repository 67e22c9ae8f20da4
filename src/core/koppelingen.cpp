/*
 * Holds the single hook set, built empty on first use.
 */
#include "core/koppelingen.h"

namespace qor::core {

Koppelingen &koppelingen()
{
    static Koppelingen k;
    return k;
}

} // namespace qor::core
