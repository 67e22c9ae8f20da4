#pragma once
// Independent pieces of one piece of work run side by side.

#include <functional>

namespace qor {

// Runs `piece(0)` .. `piece(n - 1)`, each on a thread of its own except the
// first, which runs on the calling thread, as does any piece for which no
// thread could be had; returns when every piece is done. The pieces must not
// share anything they change.
void sideBySide(int n, const std::function<void(int)> &piece);

} // namespace qor
