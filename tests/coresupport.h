#pragma once
// For tests of the core and the layers above it: a fresh program state in a
// fresh temporary program folder.

#include "core/globals.h"
#include "testsupport.h"

namespace qortest {

inline void freshProgram(const ProgramFolder &folder)
{
    qor::resetGlobals();
    qor::globals().programmapad = folder.path();
}

} // namespace qortest
