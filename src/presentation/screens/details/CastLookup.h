#pragma once
#include "repository/models/ChannelMovie.h"
#include "repository/models/ChannelSerie.h"
#include "repository/models/MovieDetail.h"
#include "repository/models/SerieDetails.h"
#include "repository/models/TmdbCredits.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The cast lookup the details pages start once their details have arrived.
namespace CastLookup {
// The year of a release date: the part before its first "-" (all of it without one) read as a
// whole number; none when that is not a number or there is no date.
std::optional<int> yearOf(const std::optional<QString> &releaseDate);
// The movie's name in its details, else its catalogue name, else empty.
QString movieTitle(const MovieDetail &details, const ChannelMovie &movie);
// The series' name in its details (empty when the reply left it out), or the catalogue name when
// the details have no info part.
QString seriesTitle(const SerieDetails &details, const ChannelSerie &serie);
// A series text as the page shows it: a text the reply left out reads "null" in the record, and
// is shown as nothing.
QString shown(const QString &text);
// Asks the backend for the title's cast ("movie" or "tv"); nothing without a title.
QCoro::Task<std::optional<TmdbCredits>> run(QString title, QString type, std::optional<int> year);
} // namespace CastLookup
