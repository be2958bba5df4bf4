#pragma once

#include "DemoData.h"

#include <ctime>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace demo {

// The IPTV server: the Xtream-style player API, the stream addresses (served from the clips
// that make-media writes) and the pictures and storybooks of the data folder.
class PlayerApi final {
public:
    PlayerApi(const DemoData &data, std::string mediaDir, int port, std::time_t expiresAt);
    void install(httplib::Server &server);

private:
    bool credentialsMatch(const std::string &username, const std::string &password) const;
    Json userModel() const;
    Json shortEpg(const httplib::Request &req) const;
    void playerApi(const httplib::Request &req, httplib::Response &res) const;
    // kind: "live", "movie" or "series"; extension empty for live channels.
    void stream(const httplib::Request &req, httplib::Response &res, const std::string &kind) const;
    void asset(const httplib::Request &req, httplib::Response &res) const;

    const DemoData &m_data;
    std::string m_mediaDir;
    int m_port;
    std::time_t m_expiresAt;
};

// A request path fit for the log: stream credentials masked, and of the query only the action.
std::string loggablePath(const httplib::Request &req);

} // namespace demo
