#pragma once

#include "DemoData.h"

#include <ctime>
#include <optional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace demo {

class DeviceRegistry;

// The service backend under "/api": pairing, this device, the family and the reports.
class BackendApi final {
public:
    BackendApi(const DemoData &data, DeviceRegistry &devices, std::time_t iptvExpiresAt);
    void install(httplib::Server &server);

private:
    // The bearer token when it belongs to a paired device; otherwise answers 401 and gives nothing.
    std::optional<std::string> authorised(const httplib::Request &req, httplib::Response &res) const;
    void refuse(httplib::Response &res, int status, const std::string &key, const httplib::Request &req) const;
    Json identity(const std::string &token) const;

    void pair(const httplib::Request &req, httplib::Response &res, const std::string &body);
    void me(const httplib::Request &req, httplib::Response &res) const;
    void deactivate(const httplib::Request &req, httplib::Response &res);
    void familyMembers(const httplib::Request &req, httplib::Response &res) const;
    void enter(const httplib::Request &req, httplib::Response &res, const std::string &body) const;
    void usageSession(const httplib::Request &req, httplib::Response &res, const std::string &body) const;
    void youtubeVideos(const httplib::Request &req, httplib::Response &res) const;
    void verifyPin(const httplib::Request &req, httplib::Response &res, const std::string &body) const;
    void watchEvent(const httplib::Request &req, httplib::Response &res, const std::string &body) const;
    void credits(const httplib::Request &req, httplib::Response &res) const;
    void posts(const httplib::Request &req, httplib::Response &res) const;
    void authBackground(const httplib::Request &req, httplib::Response &res) const;

    const DemoData &m_data;
    DeviceRegistry &m_devices;
    std::time_t m_iptvExpiresAt;
};

// "en" when the request's Accept-Language asks for English, else "ar" (the app's default).
std::string languageOf(const httplib::Request &req);

} // namespace demo
