#pragma once
#include "repository/models/KidYoutubeVideo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// Reading the videos' "published_at" texts: ISO 8601 date-times, local when they carry no zone,
// converted to local time when they do.
namespace YoutubeDates {
// The local date-time of the text; nothing when it is absent or unreadable.
std::optional<QDateTime> localTime(const std::optional<QString> &text);
// The distinct local years of the videos, newest first; unreadable dates are left out.
QList<int> yearsNewestFirst(const QList<KidYoutubeVideo> &videos);
// The videos whose date falls in the local `year`, in their order.
QList<KidYoutubeVideo> videosOfYear(const QList<KidYoutubeVideo> &videos, int year);
// "05 Mar, 2024": day, English short month and year, whatever the interface language; the empty
// text for an absent or unreadable date.
QString publishedLabel(const std::optional<QString> &text);
} // namespace YoutubeDates
