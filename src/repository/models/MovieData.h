/*
 * Holds the stream part of a movie's details, read from the reply's movie_data object by
 * MovieDetail::fromJson. Each of its seven fields is optional, and the defaulted == compares them
 * all.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// The stream part of a movie's details.
class MovieData final {
public:
    std::optional<QString> streamId;
    std::optional<QString> name;
    std::optional<QString> added;
    std::optional<QString> categoryId;
    std::optional<QString> containerExtension;
    std::optional<QString> customSid;
    std::optional<QString> directSource;

    static JsonResult<MovieData> fromJson(JsonReaders::Element value);

    bool operator==(const MovieData &) const = default;
};
