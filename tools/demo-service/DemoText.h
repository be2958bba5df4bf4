#pragma once

#include <ctime>
#include <string>

// Small text helpers shared by the demo service's routes.
namespace demo {

std::string base64(const std::string &bytes);
// "2026-12-15T18:26:44.000000Z", the form the backend writes its dates in.
std::string isoUtc(std::time_t t);
// "2026-12-15 18:26:44" in the machine's local time, as IPTV guides write theirs.
std::string localDateTime(std::time_t t);
// Name of the machine's time zone ("Europe/Berlin"), or "UTC" when it cannot be told.
std::string localZoneName();
std::string sha256Hex(const std::string &text);
// 32 random bytes from the system's secure generator, as hexadecimal digits.
std::string randomToken();
bool startsWith(const std::string &text, const std::string &prefix);
std::string lowerAscii(std::string text);

} // namespace demo
