#include "repository/locale/FavoriteLocale.h"

#include "platform/core/DebugLog.h"
#include "repository/locale/StoredList.h"

#include <exception>

namespace {

template <class T>
void save(const QList<T> &items, const QString &suffix, const QString &errorPrefix)
{
    try {
        const JsonResult<std::optional<StoredList::Place>> place = StoredList::locate(suffix);
        if (!place) {
            debugLog(errorPrefix + place.error());
            return;
        }
        if (!place.value()) return;
        QList<nlohmann::ordered_json> values;
        values.reserve(items.size());
        for (const T &item : items) values.append(item.toJson());
        StoredList::write(**place, StoredList::text(values));
    } catch (const std::exception &e) {
        debugLog(errorPrefix + QString::fromUtf8(e.what()));
    }
}

template <class T>
QList<T> load(const QString &suffix, const QString &errorPrefix)
{
    try {
        const JsonResult<std::optional<StoredList::Place>> place = StoredList::locate(suffix);
        if (!place) {
            debugLog(errorPrefix + place.error());
            return {};
        }
        if (!place.value()) return {};
        JsonResult<QList<T>> items = StoredList::read<T>(**place);
        if (!items) {
            debugLog(errorPrefix + items.error());
            return {};
        }
        return std::move(items).value();
    } catch (const std::exception &e) {
        debugLog(errorPrefix + QString::fromUtf8(e.what()));
        return {};
    }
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
    return load<ChannelLive>(QStringLiteral("-fav-lives"), QStringLiteral("Error: GetFav Lives: "));
}

QList<ChannelMovie> FavoriteLocale::getFavMovies() const
{
    return load<ChannelMovie>(QStringLiteral("-fav-movies"), QStringLiteral("Error: GetFav Movie: "));
}

QList<ChannelSerie> FavoriteLocale::getFavSeries() const
{
    return load<ChannelSerie>(QStringLiteral("-fav-series"), QStringLiteral("Error: GetFav Series: "));
}
