#include "platform/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>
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

void adviseHugePages()
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // An arena other than the process's first takes its memory from heaps of
    // 64 MB, each aligned to that size (the allocator finds a chunk's heap that
    // way), mapped apart from the program break, below which the first arena
    // grows. The advice covers the heap the thread's memory comes from now.
    constexpr std::uintptr_t heapSize = 64 * 1024 * 1024;
    void *p = std::malloc(1);
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::free(p);
    if (at == 0 || at < reinterpret_cast<std::uintptr_t>(sbrk(0)))
        return;
    (void)madvise(reinterpret_cast<void *>(at & ~(heapSize - 1)), heapSize, MADV_HUGEPAGE);
#endif
}

} // namespace qor
