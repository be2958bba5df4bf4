/*
 * Answers the app's backend HTTP API from fixed demo data. install registers each route on an
 * httplib server; the handlers check the bearer token against the DeviceRegistry through
 * authorised, read and check JSON bodies, and answer with sendJson or with refuse, whose message
 * text is looked up in the request's language. Pairing issues a token and deactivation revokes it;
 * the other routes read profiles, channels, credits and posts from DemoData, hide stored PINs and
 * log what the child does. Report ids come from one atomic counter shared by usage sessions and
 * watch events.
 */
#include "BackendApi.h"

#include "DemoLog.h"
#include "DemoText.h"
#include "DeviceRegistry.h"
#include "Replies.h"

#include <httplib.h>

#include <atomic>
#include <iostream>

namespace demo {

namespace {

using httplib::Request;
using httplib::Response;

// Atomic because httplib may run handlers on several threads at once; starting at 1, usage
// sessions and watch events draw from it in turn, so their ids never repeat within a run.
std::atomic<long long> g_nextReportId { 1 };

// A profile as the backend shows it: the parent's PIN never leaves the service.
Json publicMember(const Json &member)
{
    // Works on a copy so the demo data keeps the PIN for enter's check.
    Json copy = member;
    copy.erase("pin");
    return copy;
}

std::string textField(const Json &body, const char *key)
{
    // A missing field and a field that is not a string (a number, say) both read as an empty
    // string, so callers treat them alike.
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void note(const std::string &line)
{
    demo::logLine(std::cout, "demo-service: " + line);
}

} // namespace

std::string languageOf(const Request &req)
{
    // Any header starting with "en" in any case, such as "EN-us,ar;q=0.5", gives English;
    // everything else, including no header, gives Arabic.
    return startsWith(lowerAscii(req.get_header_value("Accept-Language")), "en") ? "en" : "ar";
}

BackendApi::BackendApi(const DemoData &data, DeviceRegistry &devices, std::time_t iptvExpiresAt)
    : m_data(data)
    , m_devices(devices)
    , m_iptvExpiresAt(iptvExpiresAt)
{
}

void BackendApi::install(httplib::Server &server)
{
    using Body = const std::string &;
    postRoute(server, "/api/devices/pair", [this](const Request &q, Response &r, Body b) { pair(q, r, b); });
    server.Get("/api/devices/me", [this](const Request &q, Response &r) { me(q, r); });
    postRoute(server, "/api/devices/deactivate", [this](const Request &q, Response &r, Body) { deactivate(q, r); });
    server.Get("/api/family-members", [this](const Request &q, Response &r) { familyMembers(q, r); });
    postRoute(server, R"(/api/family-members/(\d+)/enter)", [this](const Request &q, Response &r, Body b) { enter(q, r, b); });
    postRoute(server, R"(/api/family-members/(\d+)/usage-sessions)", [this](const Request &q, Response &r, Body b) { usageSession(q, r, b); });
    server.Get(R"(/api/family-members/(\d+)/youtube-channels/([A-Za-z0-9_-]+)/videos)",
               [this](const Request &q, Response &r) { youtubeVideos(q, r); });
    postRoute(server, "/api/iptv/verify-pin", [this](const Request &q, Response &r, Body b) { verifyPin(q, r, b); });
    postRoute(server, "/api/iptv/watch-events", [this](const Request &q, Response &r, Body b) { watchEvent(q, r, b); });
    server.Get("/api/tmdb/credits", [this](const Request &q, Response &r) { credits(q, r); });
    server.Get("/api/telegram/posts", [this](const Request &q, Response &r) { posts(q, r); });
    server.Get("/api/auth-background", [this](const Request &q, Response &r) { authBackground(q, r); });
    // The catch-all routes are registered last because httplib tries handlers in the order they
    // were added, so every specific route matches before them.
    const auto notFound = [this](const Request &q, Response &r) { refuse(r, 404, "not_found", q); };
    server.Get(R"(/api/.*)", notFound);
    postRoute(server, R"(/api/.*)", [notFound](const Request &q, Response &r, Body) { notFound(q, r); });
}

std::optional<std::string> BackendApi::authorised(const Request &req, Response &res) const
{
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // The prefix is matched case-sensitively, with exactly one space.
    if (startsWith(header, prefix)) {
        std::string token = header.substr(prefix.size());
        if (m_devices.isValid(token))
            return token;
    }
    // The 401 reply is already written here, so callers just return when they get nullopt.
    refuse(res, 401, "unauthenticated", req);
    return std::nullopt;
}

void BackendApi::refuse(Response &res, int status, const std::string &key, const Request &req) const
{
    // The reply body holds only a message, in the request's language, for the given key.
    sendJson(res, status, { { "message", m_data.message(key, languageOf(req)) } });
}

Json BackendApi::identity(const std::string &token) const
{
    // The identity mixes the paired token with fixed device data; the IPTV server address is this
    // service's own base URL and the expiry is the time given to the constructor, in ISO UTC form.
    const Json &device = m_data.device().at("identity");
    const Json &iptv = m_data.device().at("iptv");
    return {
        { "device_token", token },
        { "device_id", device.at("device_id") },
        { "device_label", device.at("device_label") },
        { "device_avatar_url", device.at("device_avatar_url") },
        { "owner_name", device.at("owner_name") },
        { "iptv_username", iptv.at("username") },
        { "iptv_password", iptv.at("password") },
        { "iptv_server_url", m_data.baseUrl() },
        { "iptv_expires_at", isoUtc(m_iptvExpiresAt) },
        { "pin_enabled", device.at("pin_enabled") },
        { "pusher_key", device.at("pusher_key") },
        { "pusher_cluster", device.at("pusher_cluster") },
    };
}

void BackendApi::pair(const Request &req, Response &res, const std::string &text)
{
    // Checks run in order (body, code present, code equal), each failing with 422 and its own
    // message key.
    const auto body = jsonBody(text);
    if (!body)
        return refuse(res, 422, "invalid_request", req);
    const std::string code = textField(*body, "pairing_code");
    if (code.empty())
        return refuse(res, 422, "pairing_code_required", req);
    // Compared exactly: the app upper-cases what the parent types.
    if (code != m_data.device().at("pairing_code").get<std::string>())
        return refuse(res, 422, "pairing_code_invalid", req);
    // The identifier may be empty; a token is issued anyway.
    const std::string identifier = textField(*body, "device_identifier");
    const std::string token = m_devices.issue(identifier);
    note("paired device " + printable(identifier) + " (" + printable(textField(*body, "device_name")) + ")");
    // 201 with the same identity that /api/devices/me returns for the token.
    sendJson(res, 201, identity(token));
}

void BackendApi::me(const Request &req, Response &res) const
{
    if (const auto token = authorised(req, res))
        sendJson(res, 200, identity(*token));
}

void BackendApi::deactivate(const Request &req, Response &res)
{
    const auto token = authorised(req, res);
    if (!token)
        return;
    m_devices.revoke(*token);
    note("device unlinked");
    // refuse is used with status 200 here to send the success message in the request's language.
    refuse(res, 200, "device_deactivated", req);
}

void BackendApi::familyMembers(const Request &req, Response &res) const
{
    if (!authorised(req, res))
        return;
    Json members = Json::array();
    for (const auto &member : m_data.family().at("family_members"))
        members.push_back(publicMember(member));
    // auto_launch_on_tv_start is false when the demo data has no such field.
    sendJson(res, 200, { { "family_members", members }, { "auto_launch_on_tv_start", m_data.family().value("auto_launch_on_tv_start", false) } });
}

void BackendApi::enter(const Request &req, Response &res, const std::string &text) const
{
    if (!authorised(req, res))
        return;
    // An id that does not parse or names no member gives 404.
    const auto id = parseId(req.matches[1]);
    const Json *member = id ? m_data.member(*id) : nullptr;
    if (!member)
        return refuse(res, 404, "member_not_found", req);
    // A blocked child is refused with its own message before the body is even read.
    if (member->value("blocked_message", Json()).is_string())
        return sendJson(res, 403, { { "message", member->at("blocked_message") } });
    const auto body = jsonBody(text);
    if (!body)
        return refuse(res, 422, "invalid_request", req);
    if (member->value("has_pin", false)) {
        // The app sends the PIN as a text; a number is read the same way.
        const auto pin = body->find("pin");
        std::string given;
        if (pin != body->end() && pin->is_string())
            given = pin->get<std::string>();
        else if (pin != body->end() && pin->is_number_integer())
            given = std::to_string(pin->get<long long>());
        if (given.empty())
            return refuse(res, 422, "pin_required", req);
        // A member with no stored PIN compares against an empty string, which a non-empty PIN
        // never equals.
        if (given != member->value("pin", std::string()))
            return refuse(res, 403, "pin_invalid", req);
    }
    note("entered child " + std::to_string(*id));
    sendJson(res, 200, { { "family_member", publicMember(*member) } });
}

void BackendApi::usageSession(const Request &req, Response &res, const std::string &text) const
{
    if (!authorised(req, res))
        return;
    const auto id = parseId(req.matches[1]);
    if (!id || !m_data.member(*id))
        return refuse(res, 404, "member_not_found", req);
    const auto body = jsonBody(text);
    if (!body)
        return refuse(res, 422, "invalid_request", req);
    const std::string section = textField(*body, "section");
    // Only these four sections are accepted; anything else, a missing section included, gives 422.
    if (section != "tv" && section != "youtube" && section != "comics" && section != "games")
        return refuse(res, 422, "section_invalid", req);
    const auto detail = body->find("detail");
    // The session is built and returned but not stored; its detail is kept only when it is a
    // string, otherwise null.
    Json session = {
        { "id", g_nextReportId++ },
        { "family_member_id", *id },
        { "section", section },
        { "detail", detail != body->end() && detail->is_string() ? *detail : Json() },
        { "started_at", isoUtc(std::time(nullptr)) },
    };
    note("usage section of child " + std::to_string(*id) + ": " + section
         + (session["detail"].is_string() ? " - " + printable(session["detail"].get<std::string>()) : std::string()));
    sendJson(res, 201, { { "usage_session", session } });
}

void BackendApi::youtubeVideos(const Request &req, Response &res) const
{
    if (!authorised(req, res))
        return;
    const auto id = parseId(req.matches[1]);
    const Json *member = id ? m_data.member(*id) : nullptr;
    if (!member)
        return refuse(res, 404, "member_not_found", req);
    const std::string channel = req.matches[2];
    bool allowed = false;
    const auto channels = member->find("youtube_channels");
    // The channel must be in the member's own list and also have videos in the demo data; failing
    // either gives the same 404.
    if (channels != member->end() && channels->is_array()) {
        for (const auto &c : *channels)
            allowed = allowed || c.value("youtube_id", std::string()) == channel;
    }
    const Json &videos = m_data.youtube().at("channels");
    if (!allowed || !videos.contains(channel))
        return refuse(res, 404, "channel_not_found", req);
    sendJson(res, 200, { { "videos", videos.at(channel) } });
}

void BackendApi::verifyPin(const Request &req, Response &res, const std::string &text) const
{
    if (!authorised(req, res))
        return;
    const auto body = jsonBody(text);
    if (!body)
        return refuse(res, 422, "invalid_request", req);
    // The device lock PIN is read only as text, so a number gives pin_required.
    const std::string pin = textField(*body, "pin");
    if (pin.empty())
        return refuse(res, 422, "pin_required", req);
    if (pin != m_data.device().at("device_lock_pin").get<std::string>())
        return refuse(res, 403, "device_pin_invalid", req);
    sendJson(res, 200, { { "valid", true } });
}

void BackendApi::watchEvent(const Request &req, Response &res, const std::string &text) const
{
    if (!authorised(req, res))
        return;
    const auto body = jsonBody(text);
    if (!body)
        return refuse(res, 422, "invalid_request", req);
    const std::string type = textField(*body, "type");
    // An unknown type gets the generic invalid_request message rather than a key of its own.
    if (type != "channel" && type != "movie" && type != "series")
        return refuse(res, 422, "invalid_request", req);
    const std::string title = textField(*body, "title");
    note("watching " + type + ": " + printable(title));
    sendJson(res, 201, { { "watch_event", { { "id", g_nextReportId++ }, { "type", type }, { "title", title }, { "created_at", isoUtc(std::time(nullptr)) } } } });
}

void BackendApi::credits(const Request &req, Response &res) const
{
    if (!authorised(req, res))
        return;
    const std::string title = req.get_param_value("title");
    const std::string type = req.get_param_value("type");
    if (title.empty())
        return refuse(res, 422, "title_required", req);
    if (type != "movie" && type != "tv")
        return refuse(res, 422, "invalid_request", req);
    // The language here comes from the `lang` query parameter, not the Accept-Language header,
    // with the same "en" prefix rule.
    const std::string lang = startsWith(lowerAscii(req.get_param_value("lang")), "en") ? "en" : "ar";
    const std::string other = lang == "en" ? "ar" : "en";
    for (const auto &entry : m_data.credits().at("credits")) {
        // Titles match ignoring ASCII case and the first matching entry of the right type is used.
        if (entry.value("type", std::string()) != type || lowerAscii(entry.value("title", std::string())) != lowerAscii(title))
            continue;
        // Like the real lookup: a title without a translation falls back to its original overview.
        std::string overview = entry.at("overview").value(lang, std::string());
        if (overview.empty())
            overview = entry.at("overview").value(other, std::string());
        Json cast = Json::array();
        for (const auto &person : entry.at("cast")) {
            cast.push_back({ { "name", person.at("name") },
                             { "character", person.value("character_" + lang, Json()) },
                             { "photo_url", person.at("photo_url") } });
        }
        // An overview empty in both languages is sent as null; genres are given only in the chosen
        // language.
        return sendJson(res, 200, { { "overview", overview.empty() ? Json() : Json(overview) },
                                    { "genres", entry.at("genres").at(lang) },
                                    { "vote_average", entry.at("vote_average") },
                                    { "cast", cast } });
    }
    // No match still answers 200, with an empty object.
    sendJson(res, 200, Json::object());
}

void BackendApi::posts(const Request &req, Response &res) const
{
    if (!authorised(req, res))
        return;
    // The default is 200 posts; a given limit is capped at 1000, so limit=5000 gives 1000, while 0
    // or a limit that does not parse gives 422.
    size_t limit = 200;
    if (req.has_param("limit")) {
        const auto asked = parseId(req.get_param_value("limit"));
        if (!asked || *asked == 0)
            return refuse(res, 422, "invalid_request", req);
        limit = size_t(std::min<long long>(*asked, 1000));
    }
    // Dates are offsets from now, so the feed always has posts from the last few days.
    const std::time_t now = std::time(nullptr);
    Json list = Json::array();
    for (const auto &post : m_data.posts().at("posts")) {
        if (list.size() >= limit)
            break;
        Json copy = Json::object();
        for (const auto &[key, value] : post.items()) {
            if (key != "minutes_ago")
                copy[key] = value;
            else
                copy["date"] = value.is_number_integer() ? Json(isoUtc(now - std::time_t(value.get<long long>()) * 60)) : Json();
        }
        list.push_back(copy);
    }
    sendJson(res, 200, { { "posts", list } });
}

void BackendApi::authBackground(const Request &, Response &res) const
{
    // Needs no token; the image address is null when the demo data has none.
    sendJson(res, 200, { { "image_url", m_data.device().value("auth_background", Json()) } });
}

} // namespace demo
