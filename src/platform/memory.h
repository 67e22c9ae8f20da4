#pragma once
// How the program's memory allocator treats what the program frees.

namespace qor {

// Bulk work on many threads at once (the championships of a race counted side
// by side) takes and frees tens of megabytes again and again in each thread.
// By default the allocator hands freed memory back to the system soon and
// takes it again later page by page; the system clears every page taken again
// at its first touch, which on a virtual machine costs more than the work done
// in it. Keeping up to 64 MB free in each allocation arena makes the work
// reuse its memory. Called by that work before it starts its threads; it holds
// for the rest of the run (the rest of the program does not need it, and its
// memory stays smaller without it).
void keepFreedMemory();

// Asks the system to give the calling thread's allocation arena its memory in
// huge pages where it allows them: a 2 MB page is cleared at once instead of
// 512 small ones, one at a time, at their first touch. For a thread of its
// own that takes and fills tens of megabytes (a championship counted beside
// others); call at its start. Harmless where the system has no huge pages.
void adviseHugePages();

} // namespace qor
