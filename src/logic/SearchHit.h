#pragma once
#include "repository/models/ChannelLive.h"
#include "repository/models/ChannelMovie.h"
#include "repository/models/ChannelSerie.h"

#include <QHashFunctions>
#include <QString>
#include <variant>

// One hit of the global search: a live channel, a movie or a series.
struct SearchHit {
    enum class Type { live, movie, serie };

    Type type = Type::live;
    std::variant<ChannelLive, ChannelMovie, ChannelSerie> item;

    // The item's name (the empty text when a movie has none).
    QString name() const;
    // The item's picture: the icon of a channel or a movie, the cover of a series.
    QString image() const;
    // The translation key of the kind: "live_tv", "movies" or "series".
    QString typeKey() const;
};

inline size_t qHash(SearchHit::Type type, size_t seed = 0) noexcept { return qHash(int(type), seed); }
