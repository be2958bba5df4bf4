/*
 * Holds one episode as Episode::fromJson reads it. The title may be empty when null, info stays
 * empty when the server sends a list, and equality compares every field.
 */
#pragma once
#include "repository/models/InfoEpisode.h"
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// One episode of a series.
class Episode final {
public:
    QString id;
    QString episodeNum;
    std::optional<QString> title;
    QString containerExtension;
    std::optional<InfoEpisode> info;
    QString customSid;
    QString added;
    QString season;
    QString directSource;

    static JsonResult<Episode> fromJson(JsonReaders::Element value);

    bool operator==(const Episode &) const = default;
};
