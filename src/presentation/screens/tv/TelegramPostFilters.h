#pragma once
#include "repository/models/TelegramPost.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

// How the TV screens sort the newest-addition posts: by the words of their `type` into the
// movies and series strips, and by their date into the recent ones.
class TelegramPostFilters final {
public:
    static constexpr qint64 kRecentSeconds = 259200; // three days

    // Exact substrings, no normalising of letters: both alef spellings are listed.
    static bool isMoviePost(const TelegramPost &post);
    static bool isSeriesPost(const TelegramPost &post);
    static QList<TelegramPost> moviePosts(const QList<TelegramPost> &posts);
    static QList<TelegramPost> seriesPosts(const QList<TelegramPost> &posts);
    // The posts a child may see: those of a hidden kind (a movie post while movies are hidden, a
    // series post while series are hidden) are left out; posts of neither kind stay.
    static QList<TelegramPost> withoutHidden(const QList<TelegramPost> &posts, const QStringList &hiddenFeatures);
    // Posts dated later than three days before `now`, in their order; undated ones are dropped.
    static QList<TelegramPost> recent(const QList<TelegramPost> &posts, const QDateTime &now);
};
