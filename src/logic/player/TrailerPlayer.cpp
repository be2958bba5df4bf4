/*
 * Checks YouTube ids, builds their short links, and makes the trailer player, either from a
 * replaceable process-wide factory or as an engine player with default settings.
 */
#include "logic/player/TrailerPlayer.h"

#include "logic/player/MpvTrailerPlayer.h"

namespace {

TrailerPlayer::Factory &factory()
{
    // One factory per process, built on first use and empty until setFactory() fills it.
    static TrailerPlayer::Factory instance;
    return instance;
}

} // namespace

bool TrailerPlayer::isVideoId(const QString &id)
{
    if (id.size() != 11) return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        // Compares raw UTF-16 code units against ASCII ranges, so any non-ASCII letter or digit
        // fails.
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
                        u == '_';
        if (!ok) return false;
    }
    return true;
}

QString TrailerPlayer::shortLink(const QString &id)
{
    if (!isVideoId(id)) return {};
    return QStringLiteral("https://youtu.be/") + id;
}

std::unique_ptr<TrailerPlayer> TrailerPlayer::create()
{
    // An empty std::function tests false, so it falls through to the engine player.
    if (factory()) return factory()();
    return std::make_unique<MpvTrailerPlayer>(MpvTrailerPlayer::Settings{});
}

void TrailerPlayer::setFactory(Factory replacement)
{
    factory() = std::move(replacement);
}
