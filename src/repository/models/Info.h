/*
 * Holds a movie's descriptive details as read from JSON. Most fields are optional texts, alongside
 * a list of backdrop paths and an optional nested Video. fromJson builds one from a decoded
 * element.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"
#include "repository/models/Video.h"

#include <QList>
#include <QString>
#include <optional>

// The description part of a movie's details.
class Info final {
public:
    std::optional<QString> movieImage;
    std::optional<QString> tmdbId;
    std::optional<QString> backdrop;
    std::optional<QString> youtubeTrailer;
    std::optional<QString> genre;
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> rating;
    std::optional<QString> director;
    std::optional<QString> releasedate;
    QList<QString> backdropPath;
    std::optional<QString> durationSecs;
    std::optional<QString> duration;
    std::optional<Video> video;
    std::optional<QString> bitrate;

    static JsonResult<Info> fromJson(JsonReaders::Element value);

    // Defaulted, so two records are equal only when every member compares equal, the nested Video
    // included.
    bool operator==(const Info &) const = default;
};
