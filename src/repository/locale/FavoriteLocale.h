#pragma once
#include "repository/models/ChannelLive.h"
#include "repository/models/ChannelMovie.h"
#include "repository/models/ChannelSerie.h"

#include <QList>

// The stored IPTV user's favourite live channels, movies and series in the "favorites"
// container. Holds no state. Writes change the container's memory at once (the file follows);
// nothing fails towards the caller: failures write one debug-log line and give an empty list or
// no write. Without a stored IPTV user every list reads empty and nothing is written.
class FavoriteLocale final {
public:
    void saveFavoriteLives(const QList<ChannelLive> &lives) const;
    void saveFavoriteMovie(const QList<ChannelMovie> &movies) const;
    void saveFavoriteSerie(const QList<ChannelSerie> &series) const;

    QList<ChannelLive> getFavLives() const;
    QList<ChannelMovie> getFavMovies() const;
    QList<ChannelSerie> getFavSeries() const;
};
