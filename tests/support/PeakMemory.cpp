/*
 * Measures how far resident memory rises above its starting level while a callback runs, by
 * reading the kernel's current and peak resident sizes from /proc/self/status.
 */
#include "support/PeakMemory.h"

#include <fstream>
#include <malloc.h>
#include <string>

namespace {

long statusKb(const char *key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(f, line))
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

} // namespace

qint64 peakExtraBytes(const std::function<void()> &work)
{
    malloc_trim(0);
    {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
    }
    const long before = statusKb("VmRSS");
    work();
    const long peak = statusKb("VmHWM");
    return before < 0 || peak < 0 ? -1 : qint64(peak - before) * 1024;
}
