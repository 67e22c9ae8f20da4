#include "platform/memory.h"

#include "platform/sidebyside.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace qor {

namespace {

#if defined(__GLIBC__)
std::mutex g_kept;
int g_keepers = 0;

// The allocator's own pad (mallopt(3)), and the size from which a block gets
// memory of its own once the bulk work is done (see largeBlocksApart).
constexpr int kDefaultTopPad = 128 * 1024;
constexpr int kLargeBlock = 1024 * 1024;
#endif

} // namespace

KeptFreedMemory::KeptFreedMemory()
{
#if defined(__GLIBC__)
    const std::lock_guard<std::mutex> l(g_kept);
    if (g_keepers++ > 0)
        return;
    // The pad is what the allocator takes beyond a request when it grows and
    // keeps when it could shrink; an arena's heap is at most 64 MB.
    (void)mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    // Setting the pad also fixes the size from which a request gets memory
    // of its own, straight from the system and given back when freed, at its
    // default of 128 KB: a block of a few megabytes would then be cleared
    // afresh every time. Up to 32 MB (the most allowed) they come from the
    // kept memory too.
    (void)mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
#endif
}

KeptFreedMemory::~KeptFreedMemory()
{
#if defined(__GLIBC__)
    {
        const std::lock_guard<std::mutex> l(g_kept);
        if (--g_keepers > 0)
            return;
        (void)mallopt(M_TOP_PAD, kDefaultTopPad);
        (void)mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    }
    returnFreedMemory();
#endif
}

void largeBlocksApart()
{
#if defined(__GLIBC__)
    const std::lock_guard<std::mutex> l(g_kept);
    if (g_keepers == 0)
        (void)mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

void returnFreedMemory()
{
#if defined(__GLIBC__)
    (void)malloc_trim(0);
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

WarmMemory::WarmMemory(std::size_t bytes, int threads)
{
#if defined(__GLIBC__)
    // Blocks below the allocator's mmap threshold come from the arena's own
    // heap, one after the other; the highest stays taken until the end, so
    // that the others, freed, stay below it as one free stretch instead of
    // being handed back to the system.
    constexpr std::size_t kBlok = 120 * 1024;
    for (std::size_t n = 0; n < bytes; n += kBlok) {
        void *p = std::malloc(kBlok);
        if (!p)
            break;
        m_blocks.push_back(p);
    }
    if (m_blocks.empty())
        return;
    const auto hoogste = std::max_element(m_blocks.begin(), m_blocks.end());
    m_top = *hoogste;
    m_blocks.erase(hoogste);
    try {
        const int delen = std::max(threads, 1);
        m_thread = std::thread([this, delen] {
            const long systeem = sysconf(_SC_PAGESIZE);
            const long pagina = systeem > 0 ? systeem : 4096;
            sideBySideParts(static_cast<long long>(m_blocks.size()), delen, [this, pagina](long long van, long long tot, int) {
                for (auto b = std::size_t(van); b < std::size_t(tot); ++b)
                    for (std::size_t at = 0; at < kBlok; at += std::size_t(pagina))
                        static_cast<volatile char *>(m_blocks[b])[at] = 0;
            });
        });
    } catch (const std::system_error &) {
        // no thread to be had: the memory is simply freed at ready()
    }
#else
    (void)bytes;
    (void)threads;
#endif
}

void WarmMemory::ready()
{
    if (m_thread.joinable())
        m_thread.join();
    for (void *p : m_blocks)
        std::free(p);
    m_blocks.clear();
}

WarmMemory::~WarmMemory()
{
    ready();
    std::free(m_top);
}

} // namespace qor
