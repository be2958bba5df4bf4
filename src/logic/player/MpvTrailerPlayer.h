#pragma once
#include "logic/player/AppVideoController.h"
#include "logic/player/MpvProfile.h"
#include "logic/player/TrailerPlayer.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <memory>

class MpvVideoController;

// The trailer player on a second engine instance: the engine's youtube-dl hook runs yt-dlp on
// the video's short link and plays what it names, in the best of 1080p, 720p and 360p. The
// engine is made by open() (never for an id that is not one) and let go of by release().
class MpvTrailerPlayer final : public TrailerPlayer {
    Q_OBJECT
public:
    struct Settings {
        // The yt-dlp program the hook runs; empty: "yt-dlp" found on PATH.
        QString ytdlPath;
        // Folder of the engine's stream cache; empty: the application's.
        QString cacheDir;
        // Audio output of the engine; empty: the engine's own choice.
        QByteArray audioOutput;
    };

    // The program the hook will run as an absolute path: an executable file whose path fits
    // fitsHookOptions(). Empty when there is none that fits.
    static QString resolveYtdlPath(const QString &configured);
    // True when the path holds neither "," (it would split the engine's script options) nor the
    // platform's list separator (the hook splits its list of programs on it: ";" on Windows, where
    // absolute paths hold ":", and ":" elsewhere), nor control characters.
    static bool fitsHookOptions(const QString &path, QChar listSeparator = QDir::listSeparator());
    // The engine's options for these settings, running `ytdlProgram`.
    static MpvProfile profile(const Settings &settings, const QString &ytdlProgram);

    explicit MpvTrailerPlayer(Settings settings, QObject *parent = nullptr);
    ~MpvTrailerPlayer() override;

    bool open(const QString &videoId) override;
    Phase phase() const override { return m_phase; }
    AppVideoValue value() const override;

    QCoro::Task<bool> play() override;
    QCoro::Task<bool> pause() override;
    QCoro::Task<bool> seekTo(Duration position) override;

    AppVideoController *video() const override;
    void release() override;

    // The engine's controller; null before open() and after release().
    MpvVideoController *controller() const { return m_controller.get(); }

private:
    void setPhase(Phase phase);
    void onEnded(int reason, int error);

    Settings m_settings;
    std::shared_ptr<MpvVideoController> m_controller;
    AppVideoController::ListenerId m_listener = 0;
    Phase m_phase = Phase::Idle;
    bool m_released = false;
};
