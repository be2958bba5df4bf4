/*
 * Stores and reads the three favourites lists through StoredList, each under its own key suffix
 * and with its own debug-log prefix. Saving turns every record into JSON with toJson, in list
 * order; loading hands the same suffix to StoredList::load, which builds the records back.
 */
#include "repository/locale/FavoriteLocale.h"

#include "repository/locale/StoredList.h"


namespace {

template <class T>
void save(const QList<T> &items, const QString &suffix, const QString &errorPrefix)
{
    // This builder always yields a list, one JSON value per record in the same order, so an empty
    // favourites list gives an empty list of values.
    StoredList::save(suffix, errorPrefix, [&items]() -> std::optional<QList<nlohmann::ordered_json>> {
        QList<nlohmann::ordered_json> values;
        values.reserve(items.size());
        for (const T &item : items) values.append(item.toJson());
        return values;
    });
}

} // namespace

void FavoriteLocale::saveFavoriteLives(const QList<ChannelLive> &lives) const
{
    save(lives, QStringLiteral("-fav-lives"), QStringLiteral("Error: Fav Lives: "));
}

void FavoriteLocale::saveFavoriteMovie(const QList<ChannelMovie> &movies) const
{
    save(movies, QStringLiteral("-fav-movies"), QStringLiteral("Error: Fav Movie: "));
}

void FavoriteLocale::saveFavoriteSerie(const QList<ChannelSerie> &series) const
{
    save(series, QStringLiteral("-fav-series"), QStringLiteral("Error: Fav Series: "));
}

QList<ChannelLive> FavoriteLocale::getFavLives() const
{
    // Load and save suffixes must match for each list, as -fav-lives here and in
    // saveFavoriteLives; a mismatch would read a different entry.
    return StoredList::load<ChannelLive>(QStringLiteral("-fav-lives"), QStringLiteral("Error: GetFav Lives: "));
}

QList<ChannelMovie> FavoriteLocale::getFavMovies() const
{
    return StoredList::load<ChannelMovie>(QStringLiteral("-fav-movies"), QStringLiteral("Error: GetFav Movie: "));
}

QList<ChannelSerie> FavoriteLocale::getFavSeries() const
{
    return StoredList::load<ChannelSerie>(QStringLiteral("-fav-series"), QStringLiteral("Error: GetFav Series: "));
}
