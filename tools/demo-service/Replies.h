#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace demo {

void sendJson(httplib::Response &res, int status, const nlohmann::ordered_json &body);
void sendText(httplib::Response &res, int status, const std::string &text);
using PostHandler = std::function<void(const httplib::Request &, httplib::Response &, const std::string &body)>;
// Registers a POST route that also takes requests without a body and without Content-Length,
// which HTTP allows and the library on its own refuses with 400.
void postRoute(httplib::Server &server, const std::string &pattern, PostHandler handler);
// The body as a JSON object; an empty body counts as {}. Nothing when it is not an object.
std::optional<nlohmann::ordered_json> jsonBody(const std::string &body);
// A whole decimal number of at most 18 digits, or nothing.
std::optional<long long> parseId(const std::string &text);
// Outside text made safe for one log line: control characters dropped, at most 80 bytes.
std::string printable(const std::string &text);
// Answers with the file, honouring a single byte range (206, or 416 when it lies past the end).
// False, with nothing answered, when the file cannot be read.
bool serveFile(const httplib::Request &req, httplib::Response &res, const std::string &path, const std::string &contentType);

} // namespace demo
