#pragma once
#include <iosfwd>
#include <string>

namespace demo {

// Writes one whole log line. Requests are served on several threads and the tests read this log
// line by line, so a line must never be written in pieces another thread can split.
void logLine(std::ostream &out, const std::string &line);

} // namespace demo
