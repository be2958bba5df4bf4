/*
 * Holds one video as fromJson reads it, with the reply's own texts.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// One video of a child's YouTube channel.
class KidYoutubeVideo final {
public:
    QString videoId;
    QString title;
    std::optional<QString> thumbnailUrl;
    // Kept as the reply's text and not parsed into a date, so any JSON string is accepted here.
    std::optional<QString> publishedAt;

    static JsonResult<KidYoutubeVideo> fromJson(JsonReaders::Element value);

    bool operator==(const KidYoutubeVideo &) const = default;
};
