/*
 * Holds one season of a series' details. Every field except the two covers is a plain string,
 * episode count and season number included, so no number is parsed here.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// One season entry of a series' details.
class Season final {
public:
    QString airDate;
    QString episodeCount;
    QString id;
    QString name;
    QString overview;
    QString seasonNumber;
    std::optional<QString> cover;
    std::optional<QString> coverBig;

    static JsonResult<Season> fromJson(JsonReaders::Element value);

    bool operator==(const Season &) const = default;
};
