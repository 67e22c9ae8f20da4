#pragma once
// The race set-up windows under the random test (platform/support_willekeurig.h):
// the pool-system editor, the special options' tables, the race programme
// editor and the release sites, each with its set-up and its checks. Each
// stores its tables with its own save: the files only ever change to what
// the window shows, and a file it writes is one the program reads back.

#include "platform/support_willekeurig.h"

#include <memory>

namespace qortest::willekeurig {

// The pool-system editor (`Profiel`) with the system "A01-CLUB.pro" chosen.
std::unique_ptr<Proefvenster> profielProef();
// The special prize options (`Special`): gold-ring prizes, ring series and
// free prizes on file.
std::unique_ptr<Proefvenster> specialProef();
// The race programme editor (`TipesProgramma`): two races, two release sites.
std::unique_ptr<Proefvenster> programmaProef();
// The release sites (`Losplaats`): three sites on file.
std::unique_ptr<Proefvenster> losplaatsProef();

} // namespace qortest::willekeurig
