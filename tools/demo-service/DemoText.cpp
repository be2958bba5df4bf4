/*
 * Small helpers for the routes: padded base64, UTC and local time formatting, finding the local
 * zone name, and SHA-256 digests and random tokens as lowercase hex, plus ASCII prefix and case
 * helpers. Failures of the crypto library throw std::runtime_error rather than returning partial
 * text.
 */
#include "DemoText.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace demo {

std::string base64(const std::string &bytes)
{
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Encodes whole three-byte groups; the one or two bytes left over are padded below, e.g. 4
    // bytes give 4 characters plus 2 characters and "==", 8 in all.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += table[n >> 18 & 63];
        out += table[n >> 12 & 63];
        out += table[n >> 6 & 63];
        out += table[n & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned n = (unsigned char)bytes[i] << 16;
        out += table[n >> 18 & 63];
        out += table[n >> 12 & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned n = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
        out += table[n >> 18 & 63];
        out += table[n >> 12 & 63];
        out += table[n >> 6 & 63];
        out += '=';
    }
    return out;
}

static std::string format(const std::tm &tm, const char *pattern)
{
    char buffer[64];
    // strftime returns 0 when the result would not fit in 64 bytes, which gives an empty string.
    const size_t n = std::strftime(buffer, sizeof buffer, pattern, &tm);
    return std::string(buffer, n);
}

std::string isoUtc(std::time_t t)
{
    std::tm tm {};
    gmtime_r(&t, &tm);
    // The fraction of a second is always written as six zeros.
    return format(tm, "%Y-%m-%dT%H:%M:%S.000000Z");
}

std::string localDateTime(std::time_t t)
{
    std::tm tm {};
    localtime_r(&t, &tm);
    return format(tm, "%Y-%m-%d %H:%M:%S");
}

std::string localZoneName()
{
    // A TZ value such as ":Europe/Paris" loses its leading colon.
    if (const char *tz = std::getenv("TZ"); tz && *tz)
        return *tz == ':' ? std::string(tz + 1) : std::string(tz);
    std::ifstream file("/etc/timezone");
    std::string name;
    if (file && std::getline(file, name) && !name.empty())
        return name;
    std::error_code error;
    // A target such as /usr/share/zoneinfo/Asia/Tokyo gives Asia/Tokyo; 9 is the length of
    // "zoneinfo/".
    const auto target = std::filesystem::read_symlink("/etc/localtime", error).string();
    const auto at = target.find("zoneinfo/");
    if (!error && at != std::string::npos)
        return target.substr(at + 9);
    return "UTC";
}

std::string sha256Hex(const std::string &text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha256 failed");
    static const char hex[] = "0123456789abcdef";
    std::string out;
    // length is 32 for SHA-256, so the result has 64 hex digits.
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string randomToken()
{
    std::array<unsigned char, 32> bytes {};
    if (RAND_bytes(bytes.data(), int(bytes.size())) != 1)
        throw std::runtime_error("no secure random bytes");
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

bool startsWith(const std::string &text, const std::string &prefix)
{
    // A text shorter than the prefix compares unequal, so no bounds check is needed.
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string lowerAscii(std::string text)
{
    // Only A to Z change; every other byte, including those of non-ASCII UTF-8 characters, passes
    // through.
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

} // namespace demo
