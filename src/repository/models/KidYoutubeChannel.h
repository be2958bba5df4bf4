/*
 * Holds one channel as fromJson builds it. The id and title are always set, to "null" when
 * missing; the other four members stay absent for null or missing values.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// One YouTube channel enabled for a child.
class KidYoutubeChannel final {
public:
    QString youtubeId;
    QString title;
    std::optional<QString> profileImageUrl;
    std::optional<QString> bannerImageUrl;
    std::optional<QString> language;
    std::optional<QString> description;

    static JsonResult<KidYoutubeChannel> fromJson(JsonReaders::Element value);

    bool operator==(const KidYoutubeChannel &) const = default;
};
