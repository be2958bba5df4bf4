#pragma once
#include "repository/models/WatchingModel.h"

#include <QList>

// The stored IPTV user's continue-watching movies and episodes in the "favorites" container.
// Each entry's "stream" address carries the IPTV password, so it is stored protected and turned
// back into the address when read. Failures and the missing user behave as in FavoriteLocale.
class WatchingLocale final {
public:
    void saveWatchingMovie(const QList<WatchingModel> &movies) const;
    void saveWatchSerie(const QList<WatchingModel> &series) const;

    QList<WatchingModel> getWatchingMovies() const;
    QList<WatchingModel> getWatchingSeries() const;
};
