#pragma once
#include "logic/player/MpvProfile.h"
#include "platform/core/SoundPlayer.h"

#include <QFutureWatcher>
#include <QHash>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>

class MpvEngine;

// The real short-sound player: one audio-only libmpv engine per player, made at the first play
// and let go once it has been quiet for a while (it holds some 25 MB that an idle screen does
// not need); the screens alive at a time share one player.
// libmpv cannot read Qt resources, so each bundled sound is copied once into the cache folder and
// played from there.
class MpvSoundPlayer final : public SoundPlayer {
public:
    // Makes MpvSoundPlayer the factory of SoundPlayer::create(); done once by the shell.
    static void install();

    // sourceRoot: folder the asset names are resolved in (the bundled resources by default);
    // cacheDir: where the playable copies go (the application cache by default).
    explicit MpvSoundPlayer(QString sourceRoot = QStringLiteral(":/assets"), QString cacheDir = {},
                            MpvProfile profile = MpvProfile::sound());
    ~MpvSoundPlayer() override;

    void play(const QString &asset) override;

    // The playable copy of the asset, made when missing or different; empty when the asset name
    // is not a plain sound name or the sound cannot be read or copied.
    QString cachedFile(const QString &asset) const;
    // Null until the first play and again once the engine has been let go; for tests.
    MpvEngine *engine() const { return m_engine.get(); }
    // How long the engine stays after the last sound has ended.
    static constexpr std::chrono::milliseconds kIdleRelease{3000};
    // Tests: a shorter wait.
    void setIdleRelease(std::chrono::milliseconds wait) { m_idle.setInterval(wait); }

private:
    void start(const QString &file);

    QString m_sourceRoot;
    QString m_cacheDir;
    MpvProfile m_profile;
    // Asset name -> its playable copy.
    QHash<QString, QString> m_copies;
    std::unique_ptr<MpvEngine> m_engine;
    // Runs from the end of the last sound; stopped by the next play.
    QTimer m_idle;
    // The library being mapped off the UI thread, and the sound that waits for it (the latest).
    QFutureWatcher<bool> m_preload;
    QString m_waiting;
};
