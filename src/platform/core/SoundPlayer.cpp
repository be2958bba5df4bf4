/*
 * Hands out sound players from one process-wide factory slot, falling back to a player that
 * ignores every sound when no factory is installed or it returns null.
 */
#include "platform/core/SoundPlayer.h"

namespace {

class SilentSoundPlayer final : public SoundPlayer {
public:
    void play(const QString &) override {}
};

SoundPlayer::Factory &factory()
{
    static SoundPlayer::Factory installed;
    return installed;
}

} // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::create()
{
    if (factory()) {
        if (auto player = factory()()) return player;
    }
    return std::make_unique<SilentSoundPlayer>();
}

void SoundPlayer::setFactory(Factory newFactory)
{
    factory() = std::move(newFactory);
}
