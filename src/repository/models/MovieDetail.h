/*
 * Pairs a movie's general info with its stream data. Both are optional, and MovieDetail::fromJson
 * fills them from the info and movie_data keys.
 */
#pragma once
#include "repository/models/Info.h"
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"
#include "repository/models/MovieData.h"

#include <QList>
#include <QString>
#include <optional>

// The reply of a movie's details request.
class MovieDetail final {
public:
    std::optional<Info> info;
    std::optional<MovieData> movieData;

    static JsonResult<MovieDetail> fromJson(JsonReaders::Element value);

    bool operator==(const MovieDetail &) const = default;
};
