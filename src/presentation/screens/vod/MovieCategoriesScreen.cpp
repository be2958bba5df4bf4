/*
 * Feeds the movie catalogue screen from three sources. The category list comes from MovieCatyBloc,
 * one category's movies come from ChannelsBloc, and the whole catalogue comes from a direct
 * IpTvApi call sorted newest first. The base VodCatalogueScreen drives the selection and reads
 * through itemCount, itemName, itemImage, fetchAll and detailsPage. m_movies holds whichever list
 * arrived last, and itemsArrived tells the base to redraw.
 */
#include "presentation/screens/vod/MovieCategoriesScreen.h"

#include "logic/HolderRegistry.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/MovieCatyBloc.h"
#include "presentation/screens/details/MovieContent.h"
#include "repository/api/IpTvApi.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr char32_t kFilmIcon = 0xf008;

// The movie catalogue's description, handed to the shared base.
const VodCatalogueScreen::Kind kMovies{
    "movies", kFilmIcon, "search_movies_hint", MovieCategoriesScreen::kPanelWidth, MovieCategoriesScreen::kColumns,
    "no_movies_found", kFilmIcon, "movies", TypeCategory::movies,
};

} // namespace

MovieCategoriesScreen::MovieCategoriesScreen(QWidget *parent) : VodCatalogueScreen(kMovies, parent)
{
    if (MovieCatyBloc *bloc = holder<MovieCatyBloc>()) {
        bloc->listen(this, [this](const MovieCatyState &s) {
            if (const auto *success = std::get_if<MovieCatySuccess>(&s)) initCats(success->categories);
        });
        const auto state = bloc->state();
        // Any success already held starts the screen, an empty one (a failure) too, so the
        // panel's spinner does not stay up for good.
        if (const auto *success = std::get_if<MovieCatySuccess>(state.get())) initCats(success->categories);
        // Nobody asked yet (opened without the hub): ask.
        else if (std::holds_alternative<MovieCatyInitial>(*state)) bloc->add(GetMovieCategories{});
    }
    if (ChannelsBloc *channels = holder<ChannelsBloc>()) {
        channels->listen(this, [this](const ChannelsState &s) {
            const auto *success = std::get_if<ChannelsMovieSuccess>(&s);
            // A reply for a category that is no longer chosen is dropped, so a slow answer cannot
            // replace the current category's grid.
            if (!success || !acceptsCategory(success->categoryId)) return;
            m_movies = success->channels;
            itemsArrived();
        });
    }
}

QList<ChannelMovie> MovieCategoriesScreen::sortedNewestFirst(QList<ChannelMovie> movies)
{
    // Each key is read once, not at every comparison.
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(size_t(movies.size()));
    for (qsizetype i = 0; i < movies.size(); ++i) keys.emplace_back(sortKey(movies.at(i).added), i);
    // Sorts by descending key, keeping order among equal keys: keys {5, 9, 5} give positions 1, 0,
    // 2, so movies with equal or missing dates keep the server's order.
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<ChannelMovie> out;
    out.reserve(movies.size());
    // Each position appears once in keys, so every movie is moved out exactly once.
    for (const auto &k : keys) out.append(std::move(movies[k.second]));
    return out;
}

// A missing name or picture yields empty text; the index must be below itemCount.
QString MovieCategoriesScreen::itemName(int index) const { return m_movies.at(index).name.value_or(QString()); }

QString MovieCategoriesScreen::itemImage(int index) const { return m_movies.at(index).streamIcon.value_or(QString()); }

void MovieCategoriesScreen::fetchAll(RequestToken token)
{
    auto loading = fetchAllTask(token);
    Q_UNUSED(loading);
}

QCoro::Task<> MovieCategoriesScreen::fetchAllTask(RequestToken token)
{
    IpTvApi api;
    // The api object lives in the coroutine frame, so it stays alive until the reply arrives.
    QList<ChannelMovie> list = co_await api.getAllMovies();
    // Gone, or another category was chosen meanwhile: that one's answer counts.
    auto *self = token.page<MovieCategoriesScreen>();
    if (!self || !self->acceptsAll(token)) co_return;
    self->m_movies = sortedNewestFirst(std::move(list));
    self->itemsArrived();
}

Page *MovieCategoriesScreen::detailsPage(int index) const
{
    const ChannelMovie &movie = m_movies.at(index);
    // A movie without a stream id opens its details with an empty id.
    return new MovieContent(movie.streamId.value_or(QString()), movie);
}
