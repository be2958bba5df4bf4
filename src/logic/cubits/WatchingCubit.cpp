/*
 * Keeps the continue-watching lists of movies and series. initialData loads both. Each add call
 * records an entry in a copy of the state, saves the changed list and emits the new state
 * synchronously.
 */
#include "logic/cubits/WatchingCubit.h"

namespace {

QList<WatchingModel> recorded(QList<WatchingModel> list, const WatchingModel &entry)
{
    // Removing before prepending keeps one entry per stream id. For example, [5, 9] with a new
    // entry 9 becomes [9, 5].
    list.removeIf([&](const WatchingModel &each) { return each.streamId == entry.streamId; });
    list.prepend(entry);
    return list;
}

} // namespace

WatchingCubit::WatchingCubit(std::shared_ptr<WatchingLocale> locale, QObject *parent)
    : Cubit(WatchingState{}, parent), m_locale(std::move(locale))
{
}

void WatchingCubit::initialData()
{
    WatchingState next;
    next.movies = m_locale->getWatchingMovies();
    next.series = m_locale->getWatchingSeries();
    emitState(std::move(next));
}

void WatchingCubit::addMovie(const WatchingModel &entry)
{
    WatchingState next = *state();
    next.movies = recorded(next.movies, entry);
    m_locale->saveWatchingMovie(next.movies);
    emitState(std::move(next));
}

void WatchingCubit::addSerie(const WatchingModel &entry)
{
    WatchingState next = *state();
    next.series = recorded(next.series, entry);
    m_locale->saveWatchSerie(next.series);
    emitState(std::move(next));
}
