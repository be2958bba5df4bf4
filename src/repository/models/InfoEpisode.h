/*
 * Holds one episode's description. Only the image and name may be absent, and fromJson fills the
 * plain texts from each member's textual form.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// The description part of one episode.
class InfoEpisode final {
public:
    std::optional<QString> movieImage;
    QString plot;
    QString releasedate;
    QString rating;
    std::optional<QString> name;
    QString durationSecs;
    QString duration;
    QString bitrate;

    static JsonResult<InfoEpisode> fromJson(JsonReaders::Element value);

    bool operator==(const InfoEpisode &) const = default;
};
