/*
 * Parses the videos' published_at texts into local date-times and groups videos by local year.
 * Every function here goes through localTime, so a date that cannot be read is dropped the same
 * way everywhere.
 */
#include "presentation/screens/youtube/YoutubeDates.h"

#include "helpers/IsoDateTime.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>

namespace YoutubeDates {

std::optional<QDateTime> localTime(const std::optional<QString> &text)
{
    const std::optional<IsoDateTimeParts> parts = matchIsoDateTime(text.value_or(QString()));
    if (!parts || !parts->date.isValid()) return std::nullopt;
    // A date with no time counts as midnight.
    const QTime time = parts->time.isValid() ? parts->time : QTime(0, 0);
    QDateTime at;
    switch (parts->zone) {
    // With no zone the time is taken as local. With UTC or an offset it is built in that zone and
    // then converted to local, so the year can change near midnight on New Year.
    case IsoDateTimeParts::Zone::None: at = QDateTime(parts->date, time, Qt::LocalTime); break;
    case IsoDateTimeParts::Zone::Utc: at = QDateTime(parts->date, time, Qt::UTC).toLocalTime(); break;
    case IsoDateTimeParts::Zone::Offset:
        at = QDateTime(parts->date, time, Qt::OffsetFromUTC, parts->offsetSeconds).toLocalTime();
        break;
    }
    // An invalid result is dropped like an unreadable text.
    if (!at.isValid()) return std::nullopt;
    return at;
}

QList<int> yearsNewestFirst(const QList<KidYoutubeVideo> &videos)
{
    QList<int> years;
    for (const KidYoutubeVideo &v : videos)
        if (const std::optional<QDateTime> at = localTime(v.publishedAt); at && !years.contains(at->date().year()))
            years << at->date().year();
    // Example: years found in the order 2022, 2024, 2023 come out as 2024, 2023, 2022.
    std::sort(years.begin(), years.end(), std::greater<int>());
    return years;
}

QList<KidYoutubeVideo> videosOfYear(const QList<KidYoutubeVideo> &videos, int year)
{
    QList<KidYoutubeVideo> out;
    for (const KidYoutubeVideo &v : videos)
        if (const std::optional<QDateTime> at = localTime(v.publishedAt); at && at->date().year() == year) out << v;
    return out;
}

QString publishedLabel(const std::optional<QString> &text)
{
    const std::optional<QDateTime> at = localTime(text);
    if (!at) return QString();
    // A fixed US English locale keeps the month abbreviations the same whatever the interface
    // language is.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The year has at least three digits, as the date pattern's "yyy" gives.
    return english.toString(at->date(), QStringLiteral("dd MMM, "))
        + QStringLiteral("%1").arg(at->date().year(), 3, 10, QLatin1Char('0'));
}

} // namespace YoutubeDates
