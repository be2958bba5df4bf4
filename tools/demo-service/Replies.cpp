/*
 * Small HTTP helpers shared by the service's routes: JSON and text replies, POST routes that read
 * their own bounded body, checks on request input (JSON objects, non-negative ids, log-safe text)
 * and file streaming with one byte range. serveFile runs the Range header through parseRange,
 * whose ByteRange kind picks a 200, 206 or 416 answer. The chosen span then goes to a content
 * provider that reads the file lazily from a shared stream after the handler returns. Handlers
 * registered through postRoute always get a body string, empty when the request had none.
 */
#include "Replies.h"

#include <httplib.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace demo {

void sendJson(httplib::Response &res, int status, const nlohmann::ordered_json &body)
{
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void sendText(httplib::Response &res, int status, const std::string &text)
{
    res.status = status;
    // A newline is appended so the text ends a line when shown in a terminal.
    res.set_content(text + "\n", "text/plain; charset=utf-8");
}

void postRoute(httplib::Server &server, const std::string &pattern, PostHandler handler)
{
    // 1 MiB, the same figure main sets as the server's payload maximum.
    constexpr size_t maxBody = 1 << 20;
    server.Post(pattern, [handler](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
        std::string body;
        // With neither header the request has no body, so the reader is never called and the
        // handler gets an empty string.
        if (req.has_header("Content-Length") || req.has_header("Transfer-Encoding")) {
            bool tooLarge = false;
            const bool read = reader([&](const char *data, size_t length) {
                // Checked before appending, so the body never grows past maxBody; returning false
                // stops the reader, which is why tooLarge is tested before read.
                tooLarge = body.size() + length > maxBody;
                if (!tooLarge)
                    body.append(data, length);
                return !tooLarge;
            });
            if (tooLarge)
                return sendText(res, 413, "Payload Too Large");
            if (!read)
                return sendText(res, 400, "Bad Request");
        }
        handler(req, res, body);
    });
}

std::optional<nlohmann::ordered_json> jsonBody(const std::string &text)
{
    // Whitespace alone counts as empty, so a body of just "\n" also becomes {}.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return nlohmann::ordered_json::object();
    // Parsing with exceptions off yields a discarded value on malformed text instead of throwing.
    auto body = nlohmann::ordered_json::parse(text, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return std::nullopt;
    return body;
}

std::optional<long long> parseId(const std::string &text)
{
    // At most 18 digits keeps every value below 10^18, inside long long's range.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing text such as "12a" leaves end short of the string's end; a leading minus parses but
    // fails the sign check. "007" gives 7.
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

std::string printable(const std::string &text)
{
    std::string out;
    for (char c : text) {
        // Bytes from 0x80 up pass, so UTF-8 text is kept, though the 80-byte cut can split a
        // character.
        if ((unsigned char)c >= 0x20 && c != 0x7f)
            out += c;
        if (out.size() >= 80)
            break;
    }
    return out;
}

namespace {

// Whole answers 200 with every byte, Part a 206 of length bytes from start, Unsatisfiable a 416
// with no body.
enum class RangeKind { Whole, Part, Unsatisfiable };

struct ByteRange {
    RangeKind kind = RangeKind::Whole;
    uint64_t start = 0;
    uint64_t length = 0;
};

bool readNumber(const std::string &text, uint64_t &value)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading into an unsigned value refuses a leading minus; trailing characters also fail.
    return error == std::errc() && end == text.data() + text.size();
}

// One range of "bytes=a-b", "bytes=a-" or "bytes=-n". Several ranges, or a form that does not
// read, are answered with the whole file, which a server may always do.
ByteRange parseRange(const std::string &header, uint64_t size)
{
    ByteRange whole { RangeKind::Whole, 0, size };
    const std::string prefix = "bytes=";
    if (header.compare(0, prefix.size(), prefix) != 0 || header.find(',') != std::string::npos)
        return whole;
    const std::string value = header.substr(prefix.size());
    const auto dash = value.find('-');
    if (dash == std::string::npos)
        return whole;
    const std::string first = value.substr(0, dash), last = value.substr(dash + 1);
    uint64_t a = 0, b = 0;
    if (first.empty()) {
        if (!readNumber(last, b))
            return whole;
        // Suffix form: on a 1000-byte file "bytes=-500" gives start 500, length 500, and
        // "bytes=-5000" is clamped to all 1000 bytes from 0.
        if (b == 0 || size == 0)
            return { RangeKind::Unsatisfiable, 0, 0 };
        const uint64_t length = std::min(b, size);
        return { RangeKind::Part, size - length, length };
    }
    if (!readNumber(first, a))
        return whole;
    if (last.empty())
        b = size == 0 ? 0 : size - 1;
    else if (!readNumber(last, b) || b < a)
        return whole;
    // Example on 1000 bytes: "bytes=900-1999" clamps b to 999, giving start 900, length 100;
    // "bytes=1000-" starts past the end.
    if (a >= size)
        return { RangeKind::Unsatisfiable, 0, 0 };
    b = std::min(b, size - 1);
    return { RangeKind::Part, a, b - a + 1 };
}

} // namespace

bool serveFile(const httplib::Request &req, httplib::Response &res, const std::string &path, const std::string &contentType)
{
    std::error_code error;
    // The error_code keeps these calls from throwing; a missing path or a directory returns false
    // so the caller can answer.
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    const uint64_t size = std::filesystem::file_size(path, error);
    // Shared because the content provider outlives this call and reads after the handler returns.
    auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
    if (error || !*file)
        return false;

    // The library would also cut the body by the request's ranges after this handler, and it
    // answers a range past the end with a bogus length; ranges are answered here alone.
    const_cast<httplib::Request &>(req).ranges.clear();

    const ByteRange range = req.has_header("Range") ? parseRange(req.get_header_value("Range"), size)
                                                    : ByteRange { RangeKind::Whole, 0, size };
    res.set_header("Accept-Ranges", "bytes");
    if (range.kind == RangeKind::Unsatisfiable) {
        res.status = 416;
        // The full size lets the client choose a range that fits.
        res.set_header("Content-Range", "bytes */" + std::to_string(size));
        return true;
    }
    if (range.kind == RangeKind::Part) {
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(range.start) + "-"
                               + std::to_string(range.start + range.length - 1) + "/" + std::to_string(size));
    } else {
        res.status = 200;
    }
    const uint64_t start = range.start;
    // The library's offsets count from the start of the content, so start is added to seek within
    // the file.
    res.set_content_provider(size_t(range.length), contentType,
                             [file, start](size_t offset, size_t length, httplib::DataSink &sink) {
                                 std::vector<char> buffer(std::min<size_t>(length, 64 * 1024));
                                 // Resets the end-of-file flag an earlier read may have left,
                                 // without which seekg and read would fail.
                                 file->clear();
                                 file->seekg(std::streamoff(start + offset));
                                 file->read(buffer.data(), std::streamsize(buffer.size()));
                                 const auto got = file->gcount();
                                 // Returning false, when nothing was read or the sink refuses the
                                 // bytes, stops the transfer.
                                 return got > 0 && sink.write(buffer.data(), size_t(got));
                             });
    return true;
}

} // namespace demo
