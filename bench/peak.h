#pragma once
// What the system counts of the bench's own process: its peak resident set,
// the bytes it had written to storage and the processor time it used.

#include <sys/resource.h>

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

// The bytes the process had written to storage since it started: what it
// wrote into files (`write_bytes` of /proc/self/io) less what never reached
// the disk because the file was cut or removed before the system wrote it
// out (`cancelled_write_bytes`). -1 when the system does not say.
inline double writtenBytes()
{
    std::ifstream io("/proc/self/io");
    double geschreven = -1, vervallen = 0;
    for (std::string regel; std::getline(io, regel);) {
        if (regel.rfind("write_bytes:", 0) == 0)
            geschreven = std::stod(regel.substr(12));
        else if (regel.rfind("cancelled_write_bytes:", 0) == 0)
            vervallen = std::stod(regel.substr(22));
    }
    return geschreven < 0 ? -1 : geschreven - vervallen;
}

// The processor time of every thread of the process so far, user and
// system, in seconds.
inline double cpuSeconds()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

} // namespace bench
