#include "platform/ui/WebYoutubePlayer.h"

#include "BuildConfig.h"
#include "platform/core/ErrorReport.h"
#include "platform/ui/YoutubeWebModule.h"

#include <QUrl>
#include <cmath>

namespace {

QString &scriptOverride()
{
    static QString url;
    return url;
}

// The page takes the script's origin as its own: the player script runs as on its own site, and
// a plain-http script (a local stand-in) is not upgraded to https as a secure page would do.
QString pageUrlFor(const QString &scriptUrl)
{
    QUrl origin = QUrl(scriptUrl).adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!origin.isValid() || (origin.scheme() != u"https" && origin.scheme() != u"http")) return {};
    origin.setPath(QStringLiteral("/"));
    return origin.toString();
}

// YT.PlayerState values.
constexpr int kUnstarted = -1;
constexpr int kEnded = 0;
constexpr int kPlaying = 1;
constexpr int kPaused = 2;
constexpr int kBuffering = 3;
constexpr int kCued = 5;

} // namespace

WebYoutubePlayer::WebYoutubePlayer() = default;

WebYoutubePlayer::~WebYoutubePlayer()
{
    // The page first: it must not report into a half-destroyed player.
    m_page.reset();
}

std::unique_ptr<WebYoutubePlayer> WebYoutubePlayer::make(const QString &videoId, QWidget *parent, QString *error)
{
    const YoutubeWebPage::Factory factory = YoutubeWebModule::factory(error);
    if (!factory) return nullptr;
    std::unique_ptr<WebYoutubePlayer> player(new WebYoutubePlayer());
    YoutubeWebPage::Options options;
    options.videoId = videoId;
    options.scriptUrl = scriptUrl();
    options.pageUrl = pageUrlFor(options.scriptUrl);
    try {
        player->m_page.reset(factory(options, player.get(), parent));
    } catch (...) {
        // A web engine that fails while making its page leaves no player, as a missing one does.
        if (error) *error = QStringLiteral("the web player library failed: ") + ErrorReport::describe(std::current_exception());
        return nullptr;
    }
    if (!player->m_page) {
        if (error) *error = QStringLiteral("the web player library made no page");
        return nullptr;
    }
    return player;
}

QString WebYoutubePlayer::scriptUrl()
{
    return scriptOverride().isEmpty() ? QString::fromUtf8(BuildConfig::youtubeIframeApiUrl) : scriptOverride();
}

void WebYoutubePlayer::setScriptUrl(const QString &url) { scriptOverride() = url; }

void WebYoutubePlayer::restoreScriptUrl() { scriptOverride().clear(); }

QWidget *WebYoutubePlayer::view() const { return m_page ? m_page->view() : nullptr; }

void WebYoutubePlayer::play()
{
    if (m_state == State::Failed) return;
    if (!m_ready) {
        m_heldPlay = true;
        return;
    }
    m_page->play();
}

void WebYoutubePlayer::pause()
{
    if (m_state == State::Failed) return;
    if (!m_ready) {
        m_heldPlay = false;
        return;
    }
    m_page->pause();
}

void WebYoutubePlayer::seekTo(double seconds)
{
    if (m_state == State::Failed || !std::isfinite(seconds)) return;
    seconds = std::max(0.0, seconds);
    if (m_duration > 0) seconds = std::min(seconds, m_duration);
    // Taken at once, so that a second seek right after builds on this one, not on the last poll.
    setPosition(seconds);
    if (!m_ready) {
        m_heldSeek = seconds;
        return;
    }
    m_page->seekTo(seconds);
}

void WebYoutubePlayer::pageReady()
{
    if (m_ready || m_state == State::Failed) return;
    m_ready = true;
    if (m_state == State::Loading) setState(State::Ready);
    if (m_heldSeek) m_page->seekTo(*m_heldSeek);
    if (m_heldPlay) *m_heldPlay ? m_page->play() : m_page->pause();
    m_heldSeek.reset();
    m_heldPlay.reset();
}

void WebYoutubePlayer::pageReport(int playerState, double position, double duration)
{
    if (m_state == State::Failed) return;
    m_duration = duration;
    setPosition(position);
    switch (playerState) {
    case kUnstarted:
        break;
    case kEnded:
        if (m_state != State::Ended) {
            setState(State::Ended);
            Q_EMIT ended();
        }
        break;
    case kPlaying:
        setState(State::Playing);
        break;
    case kPaused:
        setState(State::Paused);
        break;
    case kBuffering:
        setState(State::Buffering);
        break;
    case kCued:
        setState(State::Ready);
        break;
    default:
        break;
    }
}

void WebYoutubePlayer::pageFailed(const QString &reason)
{
    if (m_state == State::Failed) return;
    setState(State::Failed);
    Q_EMIT failed(reason);
}

void WebYoutubePlayer::setState(State state)
{
    if (m_state == state) return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void WebYoutubePlayer::setPosition(double seconds)
{
    if (std::abs(seconds - m_position) < 0.001) return;
    m_position = seconds;
    Q_EMIT positionChanged(seconds);
}
