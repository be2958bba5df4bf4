#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace demo {

using Json = nlohmann::ordered_json;

// The sample family, device and catalogue read from the data folder. Read-only once loaded,
// so the server's worker threads share it without locks.
class DemoData final {
public:
    // Reads every file of `dir`; "{base}" in any text becomes `baseUrl`. Throws with a
    // message naming the file when one is missing or damaged.
    static DemoData load(const std::string &dir, const std::string &baseUrl);

    const std::string &dir() const { return m_dir; }
    const std::string &baseUrl() const { return m_baseUrl; }

    const Json &device() const { return m_device; }
    const Json &family() const { return m_family; }
    const Json &live() const { return m_live; }
    const Json &epg() const { return m_epg; }
    const Json &vod() const { return m_vod; }
    const Json &series() const { return m_series; }
    const Json &posts() const { return m_posts; }
    const Json &credits() const { return m_credits; }
    const Json &youtube() const { return m_youtube; }
    const Json &media() const { return m_media; }

    // The message `key` in "ar" or "en".
    std::string message(const std::string &key, const std::string &lang) const;
    // The member object with this id (including its demo-only "pin"), or nullptr.
    const Json *member(long long id) const;
    const Json *liveStream(long long streamId) const;
    // File extension the catalogue gives this movie or episode, if it exists.
    std::optional<std::string> movieExtension(long long streamId) const;
    std::optional<std::string> episodeExtension(long long episodeId) const;

private:
    void index();

    std::string m_dir;
    std::string m_baseUrl;
    Json m_device, m_family, m_live, m_epg, m_vod, m_series, m_posts, m_credits, m_youtube, m_messages, m_media;
    std::map<long long, size_t> m_liveIndex;
    std::map<long long, std::string> m_movieExt;
    std::map<long long, std::string> m_episodeExt;
};

} // namespace demo
