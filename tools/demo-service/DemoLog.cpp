/*
 * Serialises log lines from every thread through one mutex, writing each line and its newline in
 * one call, then flushing.
 */
#include "DemoLog.h"

#include <mutex>
#include <ostream>

namespace demo {

void logLine(std::ostream &out, const std::string &line)
{
    static std::mutex mutex;
    const std::string whole = line + '\n';
    std::lock_guard lock(mutex);
    out.write(whole.data(), std::streamsize(whole.size()));
    out.flush();
}

} // namespace demo
