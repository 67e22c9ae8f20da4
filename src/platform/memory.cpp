#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace qor {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // The pad is what the allocator takes beyond a request when it grows and
    // keeps when it could shrink; an arena's heap is at most 64 MB.
    (void)mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}

} // namespace qor
