/*
 * Checks a video id, then makes the player through the factory that tests install or, when none is
 * installed, through the web player.
 */
#include "platform/ui/EmbeddedYoutubePlayer.h"

#include "platform/ui/WebYoutubePlayer.h"

namespace {

EmbeddedYoutubePlayer::Factory &factorySlot()
{
    static EmbeddedYoutubePlayer::Factory factory;
    return factory;
}

} // namespace

bool EmbeddedYoutubePlayer::isValidVideoId(const QString &videoId)
{
    // Length first, then each character: an id with a '.' or a space fails, as does any id of 10
    // or 12 characters.
    if (videoId.size() != 11)
        return false;
    for (const QChar c : videoId) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
        if (!ok)
            return false;
    }
    return true;
}

void EmbeddedYoutubePlayer::setFactory(Factory factory) { factorySlot() = std::move(factory); }

std::unique_ptr<EmbeddedYoutubePlayer> EmbeddedYoutubePlayer::create(const QString &videoId, QWidget *parent,
                                                                      QString *error)
{
    if (!isValidVideoId(videoId)) {
        if (error)
            *error = QStringLiteral("not a YouTube video id");
        return nullptr;
    }
    // An invalid id never reaches the factory, so an installed factory sees only valid ids.
    if (const Factory &factory = factorySlot())
        return factory(videoId, parent);
    return WebYoutubePlayer::make(videoId, parent, error);
}
