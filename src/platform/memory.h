#pragma once
// How the program's memory allocator treats what the program frees.

#include <cstddef>
#include <thread>
#include <vector>

namespace qor {

// Bulk work (the result of a large race) takes and frees tens of megabytes
// again and again. By default the allocator hands freed memory back to the
// system soon and takes it again later page by page; the system clears every
// page taken again at its first touch, which on a virtual machine costs more
// than the work done in it. While an object of this class lives, up to 64 MB
// stay free in each allocation arena for the work to reuse, and blocks of up
// to 32 MB come from that kept memory too. When the last one goes, the
// allocator keeps no more than its defaults and gives what it holds free back
// to the system: the memory of one large piece of work does not stay with the
// program for the rest of its run.
class KeptFreedMemory {
public:
    KeptFreedMemory();
    ~KeptFreedMemory();
    KeptFreedMemory(const KeptFreedMemory &) = delete;
    KeptFreedMemory &operator=(const KeptFreedMemory &) = delete;
};

// From here on, blocks of 1 MB and more get memory of their own from the
// system, given back to it when freed. By default the allocator raises that
// size each time such a block is freed, until blocks of up to 32 MB are taken
// from its arenas, where a freed one stays as long as any block above it is in
// use. Work that grows and frees large buffers one after another (stores read
// whole into memory) would then hold the largest of them for good. Holds for
// the rest of the program's run, except while a KeptFreedMemory lives.
void largeBlocksApart();

// Gives the memory that the allocator holds free, in every arena, back to the
// system. For the end of bulk work whose memory the next work does not reuse.
void returnFreedMemory();

// Asks the system to give the calling thread's allocation arena its memory in
// huge pages where it allows them: a 2 MB page is cleared at once instead of
// 512 small ones, one at a time, at their first touch. For a thread of its
// own that takes and fills tens of megabytes (the race-file reader's register
// of rings); call at its start. Harmless where the system has no huge pages.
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
