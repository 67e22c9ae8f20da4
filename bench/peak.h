#pragma once
// The peak resident set of the bench's own process, as the system counts it.

#include <fstream>
#include <string>

namespace bench {

// The peak since the process started or since the last resetPeak(), in MB.
inline double peakMb()
{
    std::ifstream status("/proc/self/status");
    for (std::string regel; std::getline(status, regel);)
        if (regel.rfind("VmHWM:", 0) == 0)
            return std::stod(regel.substr(6)) / 1024.0;
    return 0;
}

// Starts the next peak from what the process holds now.
inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace bench
