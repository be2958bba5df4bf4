#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"
#include "repository/models/TmdbCastMember.h"

#include <QList>
#include <QString>
#include <optional>

// Cast, genres, rating and overview of a title.
class TmdbCredits final {
public:
    std::optional<QString> overview;
    QList<QString> genres;
    std::optional<double> voteAverage;
    QList<TmdbCastMember> cast;

    static JsonResult<TmdbCredits> fromJson(JsonReaders::Element value);
    // No cast and no overview: the cast section hides itself.
    bool isEmpty() const;

    bool operator==(const TmdbCredits &) const = default;
};
