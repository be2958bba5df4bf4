/*
 * Plays one YouTube trailer through an mpv video controller that opens the link with the
 * youtube-dl hook. open() checks the video id and the yt-dlp program, builds the trailer profile,
 * makes the controller and pauses it at once. The phase then moves from Idle to Opening, then to
 * Ready when the engine signals fileLoaded, or to Failed on an error. play, pause and seekTo pass
 * through to the controller, each gated by the phase. release() cuts the engine signals and
 * disposes of the controller, and after it the player cannot open again.
 */
#include "logic/player/MpvTrailerPlayer.h"

#include "logic/player/MpvEngine.h"
#include "logic/player/MpvLibrary.h"
#include "logic/player/MpvVideoController.h"
#include "platform/core/DebugLog.h"
#include "platform/core/DetachedTask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

} // namespace

// The path goes into "script-opts", a comma-separated list of key=value pairs, so a comma would
// start a new option; for example "/opt/a,b/yt-dlp" gives false.
bool MpvTrailerPlayer::fitsHookOptions(const QString &path, QChar listSeparator)
{
    for (const QChar c : path)
        if (c == QLatin1Char(',') || c == listSeparator || c.unicode() < 0x20) return false;
    return true;
}

// Empty when no program is found or when the result is not an absolute executable file. A name
// with a slash, such as "tools/yt-dlp", skips the PATH lookup, stays relative and is refused.
QString MpvTrailerPlayer::resolveYtdlPath(const QString &configured)
{
    QString program = configured.isEmpty() ? QStringLiteral("yt-dlp") : configured;
    // A bare name is looked up on PATH, as the shell would.
    if (!QDir::fromNativeSeparators(program).contains(QLatin1Char('/'))) program = QStandardPaths::findExecutable(program);
    if (program.isEmpty()) return {};
    const QFileInfo info(program);
    if (!info.isAbsolute() || !info.isFile() || !info.isExecutable()) return {};
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    return fitsHookOptions(path) ? path : QString();
}

MpvProfile MpvTrailerPlayer::profile(const Settings &settings, const QString &ytdlProgram)
{
    MpvProfile profile = MpvProfile::trailer(settings.cacheDir.isEmpty() ? MpvProfile::defaultCacheDir()
                                                                         : settings.cacheDir);
    // The hook runs only after the engine's own open has failed unless told to go first; it runs
    // this program and no other from its search list.
    profile.set("script-opts",
                "ytdl_hook-try_ytdl_first=yes,ytdl_hook-ytdl_path=" + QFile::encodeName(ytdlProgram));
    // set() replaces the profile's own "ao" (the Linux output list) or appends it where there is
    // none.
    if (!settings.audioOutput.isEmpty()) profile.set("ao", settings.audioOutput);
    return profile;
}

MpvTrailerPlayer::MpvTrailerPlayer(Settings settings, QObject *parent)
    : TrailerPlayer(parent), m_settings(std::move(settings))
{
}

MpvTrailerPlayer::~MpvTrailerPlayer()
{
    release();
}

bool MpvTrailerPlayer::open(const QString &videoId)
{
    // Each player opens at most once: any earlier open, even a failed one, leaves the phase off
    // Idle.
    if (m_phase != Phase::Idle || m_released) return false;
    const QString link = shortLink(videoId);
    if (link.isEmpty()) {
        debugLog(QStringLiteral("trailer: not a YouTube video id, nothing opened"));
        setPhase(Phase::Failed);
        return false;
    }
    const QString program = resolveYtdlPath(m_settings.ytdlPath);
    if (program.isEmpty()) {
        debugLog(QStringLiteral("trailer: no usable yt-dlp program"));
        setPhase(Phase::Failed);
        return false;
    }

    m_controller = MpvVideoController::create(link, std::nullopt, profile(m_settings, program));
    // Every open of the controller starts playback; the trailer waits for play instead. The engine
    // takes its commands in order, so this comes after the open's own start.
    DetachedTask::start(m_controller->pause());

    m_listener = m_controller->addListener([this] { Q_EMIT changed(); });
    MpvEngine *engine = m_controller->engine();
    if (!engine || !engine->isValid()) {
        debugLog(QStringLiteral("trailer: the engine could not be started"));
        setPhase(Phase::Failed);
        // The controller exists and stays held, so video() and value() still answer while the
        // phase is Failed.
        return true;
    }
    connect(engine, &MpvEngine::fileLoaded, this, [this] {
        // Only Opening moves on, so a load after a failure does not bring the player back.
        if (m_phase == Phase::Opening) setPhase(Phase::Ready);
    });
    connect(engine, &MpvEngine::fileEnded, this, &MpvTrailerPlayer::onEnded);
    setPhase(Phase::Opening);
    return true;
}

void MpvTrailerPlayer::onEnded(int reason, int error)
{
    // End of file and stops leave the phase as it is; only errors fail the trailer.
    if (reason != MPV_END_FILE_REASON_ERROR) return;
    const MpvLibrary *mpv = MpvLibrary::get();
    debugLog(QStringLiteral("trailer: could not be played (%1)")
                 .arg(mpv ? QString::fromUtf8(mpv->error_string(error)) : QString::number(error)));
    setPhase(Phase::Failed);
}

void MpvTrailerPlayer::setPhase(Phase phase)
{
    // Repeating a phase emits nothing, so changed() fires once per transition.
    if (m_phase == phase) return;
    m_phase = phase;
    Q_EMIT changed();
}

AppVideoValue MpvTrailerPlayer::value() const
{
    return m_controller ? m_controller->value() : AppVideoValue();
}

QCoro::Task<bool> MpvTrailerPlayer::play()
{
    // The local copy is awaited on, even if release() resets the member in the meantime.
    const auto controller = m_controller;
    if (!controller || m_phase == Phase::Failed) co_return false;
    co_return co_await controller->play();
}

QCoro::Task<bool> MpvTrailerPlayer::pause()
{
    const auto controller = m_controller;
    if (!controller) co_return false;
    co_return co_await controller->pause();
}

QCoro::Task<bool> MpvTrailerPlayer::seekTo(Duration position)
{
    const auto controller = m_controller;
    // play refuses only Failed, but seeking also waits for Ready.
    if (!controller || m_phase != Phase::Ready) co_return false;
    co_return co_await controller->seekTo(position);
}

AppVideoController *MpvTrailerPlayer::video() const
{
    return m_controller.get();
}

void MpvTrailerPlayer::release()
{
    if (m_released) return;
    m_released = true;
    if (!m_controller) return;
    // Without this, fileEnded or fileLoaded could still set the phase and emit after release.
    if (MpvEngine *engine = m_controller->engine()) disconnect(engine, nullptr, this, nullptr);
    m_controller->removeListener(m_listener);
    // The controller keeps itself alive until the engine is gone.
    auto disposing = m_controller->dispose();
    Q_UNUSED(disposing);
    m_controller.reset();
}
