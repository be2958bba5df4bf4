/*
 * Loads the demo catalogue: each JSON file of the data folder is read whole, must parse to an
 * object, and has every "{base}" in its texts replaced by the base URL. index then builds id
 * lookups for live streams, movies and episodes and probes the tables the routes use, so a gap
 * stops start-up rather than a later request. The lookups never change the loaded JSON.
 */
#include "DemoData.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace demo {

namespace {

// Rewrites in place every string nested anywhere in value; numbers, booleans and null stay as they
// are.
void replaceBase(Json &value, const std::string &baseUrl)
{
    static const std::string marker = "{base}";
    if (value.is_string()) {
        auto &text = value.get_ref<std::string &>();
        for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + baseUrl.size()))
            text.replace(at, marker.size(), baseUrl);
    } else if (value.is_structured()) {
        for (auto &item : value)
            replaceBase(item, baseUrl);
    }
}

Json readFile(const std::string &dir, const std::string &name, const std::string &baseUrl)
{
    const std::string path = dir + "/" + name;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << file.rdbuf();
    // Parsing without exceptions yields a discarded value for bad JSON, so a syntax error and a
    // non-object top level both end in one message naming the path.
    Json value = Json::parse(text.str(), nullptr, false);
    if (value.is_discarded() || !value.is_object())
        throw std::runtime_error(path + " is not a JSON object");
    replaceBase(value, baseUrl);
    return value;
}

// Ids appear as numbers or as digit texts; std::stoll throws on text that does not begin with a
// number, which load reports as an inconsistent catalogue.
long long idOf(const Json &value)
{
    if (value.is_number_integer())
        return value.get<long long>();
    if (value.is_string())
        return std::stoll(value.get<std::string>());
    throw std::runtime_error("an id is neither a number nor a text");
}

} // namespace

DemoData DemoData::load(const std::string &dir, const std::string &baseUrl)
{
    DemoData data;
    data.m_dir = dir;
    data.m_baseUrl = baseUrl;
    data.m_device = readFile(dir, "device.json", baseUrl);
    data.m_family = readFile(dir, "family.json", baseUrl);
    data.m_live = readFile(dir, "live.json", baseUrl);
    data.m_epg = readFile(dir, "epg.json", baseUrl);
    data.m_vod = readFile(dir, "vod.json", baseUrl);
    data.m_series = readFile(dir, "series.json", baseUrl);
    data.m_posts = readFile(dir, "posts.json", baseUrl);
    data.m_credits = readFile(dir, "credits.json", baseUrl);
    data.m_youtube = readFile(dir, "youtube.json", baseUrl);
    data.m_messages = readFile(dir, "messages.json", baseUrl);
    data.m_media = readFile(dir, "media.json", baseUrl);
    // Only indexing errors get the folder name added; readFile's own errors already name their
    // file.
    try {
        data.index();
    } catch (const std::exception &e) {
        throw std::runtime_error("the catalogue in " + dir + " is inconsistent: " + e.what());
    }
    return data;
}

void DemoData::index()
{
    const Json &streams = m_live.at("streams");
    // Stores each stream's position in the array rather than a pointer, so the index stays valid
    // when the DemoData is moved out of load; a repeated id keeps its last position.
    for (size_t i = 0; i < streams.size(); ++i)
        m_liveIndex[idOf(streams[i].at("stream_id"))] = i;
    for (const auto &[id, detail] : m_vod.at("details").items())
        m_movieExt[std::stoll(id)] = detail.at("movie_data").at("container_extension").get<std::string>();
    for (const auto &[id, detail] : m_series.at("details").items()) {
        for (const auto &[season, episodes] : detail.at("episodes").items()) {
            for (const auto &episode : episodes)
                m_episodeExt[idOf(episode.at("id"))] = episode.at("container_extension").get<std::string>();
        }
    }
    // Fail at start-up rather than on the first request when a table is missing.
    (void)m_family.at("family_members");
    (void)m_posts.at("posts");
    (void)m_credits.at("credits");
    (void)m_youtube.at("channels");
    (void)m_epg.at("pools");
    (void)m_media.at("live");
    (void)m_media.at("by_extension");
}

std::string DemoData::message(const std::string &key, const std::string &lang) const
{
    // An unknown key comes back as the key itself; a missing or non-text language falls back to
    // the English entry.
    const auto entry = m_messages.find(key);
    if (entry == m_messages.end())
        return key;
    const auto text = entry->find(lang);
    if (text != entry->end() && text->is_string())
        return text->get<std::string>();
    return entry->value("en", key);
}

const Json *DemoData::member(long long id) const
{
    for (const auto &member : m_family.at("family_members")) {
        if (member.at("id").get<long long>() == id)
            return &member;
    }
    return nullptr;
}

const Json *DemoData::liveStream(long long streamId) const
{
    const auto found = m_liveIndex.find(streamId);
    return found == m_liveIndex.end() ? nullptr : &m_live.at("streams")[found->second];
}

std::optional<std::string> DemoData::movieExtension(long long streamId) const
{
    const auto found = m_movieExt.find(streamId);
    if (found == m_movieExt.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> DemoData::episodeExtension(long long episodeId) const
{
    const auto found = m_episodeExt.find(episodeId);
    if (found == m_episodeExt.end())
        return std::nullopt;
    return found->second;
}

} // namespace demo
