/*
 * Picks a title and a year from a movie's or a series' details and asks the TMDB API for the cast.
 * The details pages call run once their details have arrived.
 */
#include "presentation/screens/details/CastLookup.h"

#include "repository/api/TmdbApi.h"

namespace CastLookup {

std::optional<int> yearOf(const std::optional<QString> &releaseDate)
{
    if (!releaseDate) return std::nullopt;
    // "2019-05-03" yields "2019" and so 2019. A date whose first part is not a whole number yields
    // none.
    const QString part = releaseDate->section(QLatin1Char('-'), 0, 0);
    bool ok = false;
    const int year = part.toInt(&ok);
    if (!ok) return std::nullopt;
    return year;
}

QString movieTitle(const MovieDetail &details, const ChannelMovie &movie)
{
    if (details.movieData && details.movieData->name && !details.movieData->name->isEmpty())
        return *details.movieData->name;
    return movie.name.value_or(QString());
}

QString seriesTitle(const SerieDetails &details, const ChannelSerie &serie)
{
    if (details.info) return shown(details.info->name);
    return shown(serie.name);
}

// Only the exact text "null" is blanked; any other text passes through unchanged.
QString shown(const QString &text) { return text == QLatin1String("null") ? QString() : text; }

QCoro::Task<std::optional<TmdbCredits>> run(QString title, QString type, std::optional<int> year)
{
    if (title.isEmpty()) co_return std::nullopt;
    // Each lookup makes its own TmdbApi; the title and type are moved into the request.
    TmdbApi api;
    co_return co_await api.getCredits(std::move(title), std::move(type), year);
}

} // namespace CastLookup
