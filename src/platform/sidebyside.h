#pragma once
// Independent pieces of one piece of work run side by side.

#include <functional>

namespace qor {

// Runs `piece(0)` .. `piece(n - 1)`, each on a thread of its own except the
// first, which runs on the calling thread, as does any piece for which no
// thread could be had; returns when every piece is done. The pieces must not
// share anything they change.
void sideBySide(int n, const std::function<void(int)> &piece);

// The range [0, `n`) cut into `parts` consecutive portions of (nearly) equal
// size, run as sideBySide() runs its pieces: `portion(begin, end, part)`.
void sideBySideParts(long long n, int parts, const std::function<void(long long, long long, int)> &portion);

// The range [0, `n`) done in consecutive chunks of `chunk` (the last one
// shorter): `work(begin, end)` for each, every chunk once. The calling thread
// takes chunk after chunk, and threads of the program's pool that are free
// take chunks beside it. No chunk waits for a thread: on a busy machine the
// calling thread does what no other thread has started, and returns as soon
// as every chunk taken is done. The chunks must not share anything they
// change.
void sideBySideChunks(long long n, long long chunk, const std::function<void(long long, long long)> &work);

} // namespace qor
