/*
 * Keeps the three favourite lists in one state. initialData loads them from FavoriteLocale. Each
 * add call copies the current state, changes one list, saves that list and emits the new state,
 * all within the same synchronous call.
 */
#include "logic/cubits/FavoritesCubit.h"

namespace {

// The list after adding the item in front, or after removing every item with its key.
template <class T, class Key>
QList<T> changed(QList<T> list, const T &item, bool add, Key key)
{
    if (add) {
        list.prepend(item);
        return list;
    }
    const auto id = key(item);
    // Removal matches by key, not by the whole item, so every copy with the same id goes. For
    // example, two entries with streamId 7 both leave.
    list.removeIf([&](const T &each) { return key(each) == id; });
    return list;
}

} // namespace

FavoritesCubit::FavoritesCubit(std::shared_ptr<FavoriteLocale> locale, QObject *parent)
    : Cubit(FavoritesState{}, parent), m_locale(std::move(locale))
{
}

void FavoritesCubit::initialData()
{
    FavoritesState next;
    next.series = m_locale->getFavSeries();
    next.movies = m_locale->getFavMovies();
    next.lives = m_locale->getFavLives();
    emitState(std::move(next));
}

void FavoritesCubit::addLive(const ChannelLive &channel, bool add)
{
    // Copying the whole state leaves the other two lists unchanged in the emitted state.
    FavoritesState next = *state();
    next.lives = changed(next.lives, channel, add, [](const ChannelLive &c) { return c.streamId; });
    m_locale->saveFavoriteLives(next.lives);
    emitState(std::move(next));
}

void FavoritesCubit::addMovie(const ChannelMovie &movie, bool add)
{
    FavoritesState next = *state();
    next.movies = changed(next.movies, movie, add, [](const ChannelMovie &m) { return m.streamId; });
    m_locale->saveFavoriteMovie(next.movies);
    emitState(std::move(next));
}

void FavoritesCubit::addSerie(const ChannelSerie &serie, bool add)
{
    FavoritesState next = *state();
    next.series = changed(next.series, serie, add, [](const ChannelSerie &s) { return s.seriesId; });
    m_locale->saveFavoriteSerie(next.series);
    emitState(std::move(next));
}
