/*
 * Sorts posts by looking for fixed words in their optional `type` string, and keeps posts whose
 * date is recent. Every filter returns a new list in the input order. A post's type may match both
 * the movie words and the series words, so a post can fall into both strips.
 */
#include "presentation/screens/tv/TelegramPostFilters.h"

#include "logic/cubits/HiddenFeatures.h"

#include <QStringList>

namespace {

// A missing type is treated as an empty string, which contains none of the words. Matching is
// case-sensitive and exact.
bool typeContainsAny(const TelegramPost &post, const QStringList &words)
{
    const QString type = post.type.value_or(QString());
    for (const QString &w : words)
        if (type.contains(w)) return true;
    return false;
}

QList<TelegramPost> keep(const QList<TelegramPost> &posts, bool (*belongs)(const TelegramPost &))
{
    QList<TelegramPost> out;
    for (const TelegramPost &p : posts)
        if (belongs(p)) out << p;
    return out;
}

} // namespace

bool TelegramPostFilters::isMoviePost(const TelegramPost &post)
{
    // The word lists are built once, on the first call.
    static const QStringList words{QStringLiteral("افلام"), QStringLiteral("أفلام")};
    return typeContainsAny(post, words);
}

bool TelegramPostFilters::isSeriesPost(const TelegramPost &post)
{
    static const QStringList words{QStringLiteral("مسلسلات"), QStringLiteral("يعرض الان"), QStringLiteral("يعرض الآن")};
    return typeContainsAny(post, words);
}

QList<TelegramPost> TelegramPostFilters::moviePosts(const QList<TelegramPost> &posts) { return keep(posts, &isMoviePost); }

QList<TelegramPost> TelegramPostFilters::seriesPosts(const QList<TelegramPost> &posts)
{
    return keep(posts, &isSeriesPost);
}

QList<TelegramPost> TelegramPostFilters::withoutHidden(const QList<TelegramPost> &posts, const QStringList &hiddenFeatures)
{
    const bool noMovies = hiddenFeatures.contains(HiddenFeatures::movies);
    const bool noSeries = hiddenFeatures.contains(HiddenFeatures::series);
    QList<TelegramPost> out;
    for (const TelegramPost &p : posts)
        if (!(noMovies && isMoviePost(p)) && !(noSeries && isSeriesPost(p))) out << p;
    return out;
}

QList<TelegramPost> TelegramPostFilters::recent(const QList<TelegramPost> &posts, const QDateTime &now)
{
    // The cut-off is exclusive. With `now` at noon, a post dated exactly at noon three days
    // earlier is dropped, and one a second later is kept. Posts with a missing or invalid date
    // never pass.
    const QDateTime cutOff = now.addSecs(-kRecentSeconds);
    QList<TelegramPost> out;
    for (const TelegramPost &p : posts)
        if (p.date && p.date->isValid() && *p.date > cutOff) out << p;
    return out;
}
