/*
 * A scripted YouTube player. install() swaps in a factory that makes these fakes and tracks the
 * newest one and how many were made. The test then calls the setters, which emit the signals the
 * real page would. play, pause and seekTo record a call and move the state or the position.
 */
#include "FakeYoutubePlayer.h"

namespace {
// A QPointer, so last() becomes null once that fake is destroyed instead of dangling.
QPointer<FakeYoutubePlayer> lastMade;
int made = 0;
} // namespace

FakeYoutubePlayer::FakeYoutubePlayer(QString videoId, QWidget *parent)
    : m_videoId(std::move(videoId)), m_view(new QWidget(parent))
{
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setObjectName(QStringLiteral("fakeYoutubeView"));
}

// The view is a child of `parent`; if the parent was destroyed first, the QPointer is null and the
// delete does nothing.
FakeYoutubePlayer::~FakeYoutubePlayer() { delete m_view.data(); }

void FakeYoutubePlayer::install()
{
    // Reset on each install, so madeCount and last() cover only fakes made since then.
    made = 0;
    lastMade = nullptr;
    EmbeddedYoutubePlayer::setFactory([](const QString &videoId, QWidget *parent) {
        auto player = std::make_unique<FakeYoutubePlayer>(videoId, parent);
        lastMade = player.get();
        ++made;
        return std::unique_ptr<EmbeddedYoutubePlayer>(std::move(player));
    });
}

void FakeYoutubePlayer::uninstall() { EmbeddedYoutubePlayer::setFactory({}); }

FakeYoutubePlayer *FakeYoutubePlayer::last() { return lastMade.data(); }

int FakeYoutubePlayer::madeCount() { return made; }

void FakeYoutubePlayer::setPosition(double seconds)
{
    m_position = seconds;
    Q_EMIT positionChanged(seconds);
}

void FakeYoutubePlayer::setState(State state)
{
    m_state = state;
    Q_EMIT stateChanged(state);
}

void FakeYoutubePlayer::finish()
{
    setState(State::Ended);
    Q_EMIT ended();
}

void FakeYoutubePlayer::fail(const QString &reason)
{
    setState(State::Failed);
    Q_EMIT failed(reason);
}

void FakeYoutubePlayer::play()
{
    m_calls << QStringLiteral("play");
    setState(State::Playing);
}

void FakeYoutubePlayer::pause()
{
    m_calls << QStringLiteral("pause");
    setState(State::Paused);
}

void FakeYoutubePlayer::seekTo(double seconds)
{
    m_calls << QStringLiteral("seekTo:%1").arg(seconds);
    setPosition(seconds);
}
