/*
 * Serves the IPTV player protocol from the loaded catalogue: a JSON API at /player_api.php, plus
 * streams and assets read from disk. Every API call and stream checks username and password
 * against the device's iptv entry, and stream URLs carry them as their first two segments. Movie,
 * episode and live ids map onto a few test clips, guides are computed from the clock, and
 * loggablePath masks the credentials before paths are logged.
 */
#include "PlayerApi.h"

#include "DemoText.h"
#include "Replies.h"

#include <httplib.h>

#include <regex>

namespace demo {

namespace {

using httplib::Request;
using httplib::Response;

// Category ids may be numbers or texts; numbers are dumped, so 7 and "7" both compare as "7" with
// the query parameter.
std::string textOf(const Json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

// One category's items; everything when no category is asked for.
Json inCategory(const Json &items, const Request &req)
{
    const std::string category = req.get_param_value("category_id");
    if (category.empty())
        return items;
    Json out = Json::array();
    for (const auto &item : items) {
        if (textOf(item.value("category_id", Json())) == category)
            out.push_back(item);
    }
    return out;
}

// Only the text after the last dot counts; no dot or an unknown extension gives
// application/octet-stream.
std::string contentTypeOf(const std::string &file)
{
    const auto dot = file.rfind('.');
    const std::string ext = dot == std::string::npos ? std::string() : file.substr(dot + 1);
    if (ext == "mp4")
        return "video/mp4";
    if (ext == "mkv")
        return "video/x-matroska";
    if (ext == "png")
        return "image/png";
    if (ext == "pdf")
        return "application/pdf";
    return "application/octet-stream";
}

std::string clipFor(const Json &clips, long long id)
{
    if (!clips.is_array() || clips.empty())
        return {};
    // Spreads ids over the clips by remainder, e.g. id 12 with 5 clips picks clips[2]; an empty or
    // non-array list gives empty text, which stream answers with 404.
    return clips[size_t(id) % clips.size()].get<std::string>();
}

} // namespace

PlayerApi::PlayerApi(const DemoData &data, std::string mediaDir, int port, std::time_t expiresAt)
    : m_data(data)
    , m_mediaDir(std::move(mediaDir))
    , m_port(port)
    , m_expiresAt(expiresAt)
{
}

void PlayerApi::install(httplib::Server &server)
{
    server.Get("/player_api.php", [this](const Request &q, Response &r) { playerApi(q, r); });
    // Names are letters, digits, '_' and '-', optionally under one books/ level, ending in .png or
    // .pdf.
    server.Get(R"(/assets/((?:books/)?[A-Za-z0-9_-]+\.(?:png|pdf)))", [this](const Request &q, Response &r) { asset(q, r); });
    // Captures 1 to 4 are username, password, id and requested extension; the live pattern below
    // takes any two segments followed by digits.
    server.Get(R"(/movie/([^/]+)/([^/]+)/(\d+)\.([A-Za-z0-9]+))", [this](const Request &q, Response &r) { stream(q, r, "movie"); });
    server.Get(R"(/series/([^/]+)/([^/]+)/(\d+)\.([A-Za-z0-9]+))", [this](const Request &q, Response &r) { stream(q, r, "series"); });
    server.Get(R"(/([^/]+)/([^/]+)/(\d+))", [this](const Request &q, Response &r) { stream(q, r, "live"); });
}

bool PlayerApi::credentialsMatch(const std::string &username, const std::string &password) const
{
    const Json &iptv = m_data.device().at("iptv");
    return username == iptv.at("username").get<std::string>() && password == iptv.at("password").get<std::string>();
}

// exp_date and port go out as texts, and the time fields are taken at each call.
Json PlayerApi::userModel() const
{
    const Json &iptv = m_data.device().at("iptv");
    const std::time_t now = std::time(nullptr);
    return {
        { "user_info",
          {
              { "username", iptv.at("username") },
              { "password", iptv.at("password") },
              { "message", "Welcome to the ZELKA demo server" },
              { "auth", 1 },
              { "status", "Active" },
              { "exp_date", std::to_string(m_expiresAt) },
              { "is_trial", "0" },
              { "active_cons", "0" },
              { "created_at", iptv.at("created_at") },
              { "max_connections", iptv.at("max_connections") },
              { "allowed_output_formats", Json::array({ "m3u8", "ts", "rtmp" }) },
          } },
        { "server_info",
          {
              { "url", "127.0.0.1" },
              { "port", std::to_string(m_port) },
              { "https_port", "" },
              { "server_protocol", "http" },
              { "rtmp_port", "" },
              { "timezone", localZoneName() },
              { "timestamp_now", now },
              { "time_now", localDateTime(now) },
              { "process", true },
              { "server_url", m_data.baseUrl() },
          } },
    };
}

Json PlayerApi::shortEpg(const Request &req) const
{
    Json listings = Json::array();
    const auto id = parseId(req.get_param_value("stream_id"));
    const Json *channel = id ? m_data.liveStream(*id) : nullptr;
    if (!channel || !channel->value("epg_channel_id", Json()).is_string())
        return { { "epg_listings", listings } };
    long long limit = 4; // the player API's default
    // A limit that is not a positive number keeps 4; larger ones are capped at 48.
    if (const auto asked = parseId(req.get_param_value("limit")); asked && *asked > 0)
        limit = std::min<long long>(*asked, 48);

    const std::string category = textOf(channel->at("category_id"));
    const Json &pools = m_data.epg().at("pools");
    if (!pools.contains(category) || pools.at(category).empty())
        return { { "epg_listings", listings } };
    const Json &pool = pools.at(category);
    const std::string lang = m_data.epg().at("category_language").value(category, std::string("ar"));
    // Slots last slot_minutes, 30 when absent, so 1800 seconds by default.
    const std::time_t slot = std::time_t(m_data.epg().value("slot_minutes", 30)) * 60;
    // Worked out from the clock at each request, so the guide always starts with what is on now.
    const std::time_t now = std::time(nullptr);
    // Rounds down to the current slot's start, e.g. now 1000000 with 1800-second slots gives first
    // 999000 and slot number 555.
    const std::time_t first = now - now % slot;
    for (long long i = 0; i < limit; ++i) {
        const std::time_t start = first + std::time_t(i) * slot;
        const std::time_t stop = start + slot;
        const long long number = start / slot;
        // The programme depends only on slot number and channel id, so requests within one slot
        // agree; e.g. slot 555, id 3 and a pool of 4 pick pool[2].
        const Json &programme = pool[size_t(number + *id) % pool.size()];
        listings.push_back({
            { "id", std::to_string(*id * 100000 + number % 100000) },
            { "epg_id", "1" },
            { "title", base64(programme.at("title").get<std::string>()) },
            { "lang", lang },
            { "start", localDateTime(start) },
            { "end", localDateTime(stop) },
            { "description", base64(programme.at("description").get<std::string>()) },
            { "channel_id", channel->at("epg_channel_id") },
            { "start_timestamp", std::to_string(start) },
            { "stop_timestamp", std::to_string(stop) },
        });
    }
    return { { "epg_listings", listings } };
}

void PlayerApi::playerApi(const Request &req, Response &res) const
{
    // What an Xtream panel answers to unknown credentials, whatever the action.
    if (!credentialsMatch(req.get_param_value("username"), req.get_param_value("password")))
        return sendJson(res, 200, { { "user_info", { { "auth", 0 } } } });
    // Valid credentials without an action are a login and get the account and server details.
    if (!req.has_param("action"))
        return sendJson(res, 200, userModel());

    const std::string action = req.get_param_value("action");
    if (action == "get_live_categories")
        return sendJson(res, 200, m_data.live().at("categories"));
    if (action == "get_vod_categories")
        return sendJson(res, 200, m_data.vod().at("categories"));
    if (action == "get_series_categories")
        return sendJson(res, 200, m_data.series().at("categories"));
    if (action == "get_live_streams")
        return sendJson(res, 200, inCategory(m_data.live().at("streams"), req));
    if (action == "get_vod_streams")
        return sendJson(res, 200, inCategory(m_data.vod().at("streams"), req));
    if (action == "get_series")
        return sendJson(res, 200, inCategory(m_data.series().at("series"), req));
    if (action == "get_vod_info") {
        const auto id = parseId(req.get_param_value("vod_id"));
        const Json &details = m_data.vod().at("details");
        // details is keyed by the id as decimal text, so the parsed id is turned back into text
        // for the lookup.
        if (id && details.contains(std::to_string(*id)))
            return sendJson(res, 200, details.at(std::to_string(*id)));
        // Unknown ids get empty lists in place of the objects, as such panels answer.
        return sendJson(res, 200, { { "info", Json::array() }, { "movie_data", Json::array() } });
    }
    if (action == "get_series_info") {
        const auto id = parseId(req.get_param_value("series_id"));
        const Json &details = m_data.series().at("details");
        if (id && details.contains(std::to_string(*id)))
            return sendJson(res, 200, details.at(std::to_string(*id)));
        return sendJson(res, 200, { { "seasons", Json::array() }, { "info", Json::array() }, { "episodes", Json::array() } });
    }
    if (action == "get_short_epg")
        return sendJson(res, 200, shortEpg(req));
    // Any other action gets an empty array.
    sendJson(res, 200, Json::array());
}

void PlayerApi::stream(const Request &req, Response &res, const std::string &kind) const
{
    if (!credentialsMatch(req.matches[1], req.matches[2]))
        return sendText(res, 401, "Unauthorized");
    const auto id = parseId(req.matches[3]);
    const Json &media = m_data.media();
    std::string clip;
    // A live id must be a known stream; a movie or episode must exist with exactly the requested
    // extension, so /movie/u/p/5.mkv gets 404 when movie 5 is an mp4.
    if (id && kind == "live" && m_data.liveStream(*id)) {
        clip = clipFor(media.at("live"), *id);
    } else if (id && kind != "live") {
        const std::string extension = req.matches[4];
        const auto known = kind == "movie" ? m_data.movieExtension(*id) : m_data.episodeExtension(*id);
        if (known && *known == extension)
            clip = clipFor(media.at("by_extension").value(extension, Json::array()), *id);
    }
    if (clip.empty())
        return sendText(res, 404, "Not found");
    // The clip was chosen from the catalogue, so a failure to serve it answers 503 with a hint
    // about the clip generator rather than 404.
    if (!serveFile(req, res, m_mediaDir + "/" + clip, contentTypeOf(clip)))
        sendText(res, 503, "The test clips are missing: run tools/demo-service/make-media");
}

void PlayerApi::asset(const Request &req, Response &res) const
{
    const std::string name = req.matches[1];
    // Book files come from the data folder itself, other assets from its images subfolder.
    const std::string path = m_data.dir() + (startsWith(name, "books/") ? "/" : "/images/") + name;
    if (!serveFile(req, res, path, contentTypeOf(name)))
        sendText(res, 404, "Not found");
}

std::string loggablePath(const Request &req)
{
    static const std::regex vodPath(R"(^/(movie|series)/[^/]+/[^/]+/(.*)$)");
    static const std::regex livePath(R"(^/([^/]+)/([^/]+)/(\d+)$)");
    std::smatch match;
    if (std::regex_match(req.path, match, vodPath))
        return "/" + match[1].str() + "/***/***/" + match[2].str();
    // Three-segment paths under api or assets carry no credentials and fall through unmasked.
    if (std::regex_match(req.path, match, livePath) && match[1] != "api" && match[1] != "assets")
        return "/***/***/" + match[3].str();
    // Only the action is logged for the API, never the query with its credentials; a call without
    // one is marked as a login.
    if (req.path == "/player_api.php")
        return req.path + (req.has_param("action") ? "?action=" + printable(req.get_param_value("action")) : std::string(" (login)"));
    return printable(req.path);
}

} // namespace demo
