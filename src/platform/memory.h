#pragma once
// How the program's memory allocator treats what the program frees.

#include <cstddef>
#include <thread>
#include <vector>

namespace qor {

// Bulk work (the championships of a race counted side by side, the result of
// a large race) takes and frees tens of megabytes again and again.
// By default the allocator hands freed memory back to the system soon and
// takes it again later page by page; the system clears every page taken again
// at its first touch, which on a virtual machine costs more than the work done
// in it. Keeping up to 64 MB free in each allocation arena makes the work
// reuse its memory; blocks of up to 32 MB come from that kept memory too.
// Called by that work before it starts; it holds for the rest of the program's
// run.
void keepFreedMemory();

// Asks the system to give the calling thread's allocation arena its memory in
// huge pages where it allows them: a 2 MB page is cleared at once instead of
// 512 small ones, one at a time, at their first touch. For a thread of its
// own that takes and fills tens of megabytes (a championship counted beside
// others); call at its start. Harmless where the system has no huge pages.
void adviseHugePages();

// Fresh memory for the allocation arena of the thread that makes it, its
// pages touched beforehand on `threads` threads of their own while the maker
// works on: after ready(), up to about `bytes` of that thread's allocations
// find their pages in place instead of having the system clear each one at
// its first touch. Gives the memory back to the allocator when it goes. Does
// nothing where the allocator is not known or no thread can be had.
class WarmMemory {
public:
    explicit WarmMemory(std::size_t bytes, int threads = 1);
    ~WarmMemory();
    WarmMemory(const WarmMemory &) = delete;
    WarmMemory &operator=(const WarmMemory &) = delete;
    // Waits for the touching thread and frees the memory for the maker's
    // allocations to come.
    void ready();

private:
    std::vector<void *> m_blocks;
    void *m_top = nullptr;
    std::thread m_thread;
};

} // namespace qor
