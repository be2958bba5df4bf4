#pragma once
#include "logic/StateHolder.h"
#include "repository/locale/FavoriteLocale.h"
#include "repository/models/ChannelLive.h"
#include "repository/models/ChannelMovie.h"
#include "repository/models/ChannelSerie.h"

#include <QList>
#include <memory>

// Newest first.
struct FavoritesState {
    QList<ChannelMovie> movies;
    QList<ChannelSerie> series;
    QList<ChannelLive> lives;
};

// The favourite live channels, movies and series of the stored IPTV user.
//
// Each change is applied to the list of the current state, stored and emitted at once, before
// anything else can run: a change that waited for its save would start from a list that an
// overlapping change is about to replace, and one of the two would be lost.
class FavoritesCubit final : public Cubit<FavoritesState> {
    Q_OBJECT
public:
    explicit FavoritesCubit(std::shared_ptr<FavoriteLocale> locale, QObject *parent = nullptr);

    // Reads the series, the movies and the live channels, and emits them in one state.
    void initialData();
    // Adding puts the item in front (a second copy when it is already there); removing drops
    // every item with the same id.
    void addLive(const ChannelLive &channel, bool add);
    void addMovie(const ChannelMovie &movie, bool add);
    void addSerie(const ChannelSerie &serie, bool add);

private:
    std::shared_ptr<FavoriteLocale> m_locale;
};
