/*
 * Hosts one embedded YouTube player under an app bar and turns remote keys into play, pause and
 * seek through YoutubePlayerFocus. Leaving always runs exit: it pauses, swaps the player view for
 * an empty widget, and removes the page from the navigator after kExitDelayMs. From then on
 * m_exiting blocks keys, focus reclaiming and resuming. While an overlay holds the media,
 * setMediaHeld pauses a playing video and resumes it only if it was playing.
 */
#include "presentation/screens/youtube/YoutubePlayerScreen.h"

#include "platform/core/DebugLog.h"
#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "platform/ui/Navigator.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/YoutubePlayerView.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

YoutubePlayerScreen::YoutubePlayerScreen(QString videoId, QString title, QWidget *parent)
    : FocusPage(parent), m_videoId(std::move(videoId)), m_title(std::move(title))
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // Left and Right seek on the bar, which runs left to right in both languages.
    setKeysBySide(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(MyThemApp::kPlainBackground));
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new IptvAppBar(this);
    m_appBar->setTitle(m_title);
    m_appBar->setIcon(kYoutubeIcon, FaIcon::Style::Brands);
    m_appBar->setOnBack([this] { exit(); });
    m_appBar->setSearchMode(false);
    m_appBar->setInputActive(false);
    m_appBar->setHint(QString());
    m_appBar->setFocusedIndex(std::nullopt);
    column->addWidget(m_appBar);
    QString error;
    // When create fails the screen is still built, with a null player and the error logged. Every
    // later use of player() checks for null.
    std::unique_ptr<EmbeddedYoutubePlayer> player = EmbeddedYoutubePlayer::create(m_videoId, this, &error);
    if (!player) debugLog(QStringLiteral("YoutubePlayerScreen: no player for ") + m_videoId + QStringLiteral(": ") + error);
    // The view takes ownership of the player.
    m_view = new YoutubePlayerView(std::move(player), this);
    column->addWidget(m_view, 1);
    // The controls appear at once and hide after their timer runs out.
    m_view->showControls();

    // The web view never keeps the keyboard focus: the remote talks to this page.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus that lands inside the player view, such as the web view, is pulled back to the
        // page. This stops once exit has begun.
        if (now && now != this && m_view->isAncestorOf(now) && !m_exiting) setFocus(Qt::OtherFocusReason);
    });
}

YoutubePlayerScreen::~YoutubePlayerScreen()
{
    // The children go after this body, and the focus may move while they do.
    disconnect(m_focusWatch);
}

EmbeddedYoutubePlayer *YoutubePlayerScreen::player() const { return m_view->player(); }

bool YoutubePlayerScreen::onPopRequested()
{
    exit();
    // Returning false refuses the pop; the page goes when the exit timer removes it.
    return false;
}

void YoutubePlayerScreen::exit()
{
    // The guard makes repeated Back keys or pop requests during the delay do nothing.
    if (m_exiting) return;
    m_exiting = true;
    // An empty box takes the player's place while it stops.
    if (EmbeddedYoutubePlayer *p = player()) p->pause();
    // The view is hidden and its layout slot given to an empty box, so the header keeps its place.
    // The view stays a child of this page.
    m_view->hide();
    auto *box = new QWidget(this);
    box->setFocusPolicy(Qt::NoFocus);
    layout()->replaceWidget(m_view, box);
    // The timer is bound to this page, so it does not fire if the page is destroyed first.
    QTimer::singleShot(kExitDelayMs, this, [this] {
        if (Navigator *nav = Navigator::of(this)) nav->remove(this);
    });
}

void YoutubePlayerScreen::setMediaHeld(bool held)
{
    // Repeating the same state is ignored, so a second hold cannot overwrite the remembered
    // playing state with false.
    if (held == m_held) return;
    m_held = held;
    EmbeddedYoutubePlayer *p = player();
    if (!p) return;
    if (held) {
        // Only a video that was playing is resumed later; a paused one stays paused.
        m_resumeAfterHold = p->isPlaying();
        if (m_resumeAfterHold) p->pause();
        return;
    }
    // A release after exit has begun does not restart playback.
    const bool resume = m_resumeAfterHold && !m_exiting;
    m_resumeAfterHold = false;
    if (resume) p->play();
}

bool YoutubePlayerScreen::onFocusKey(NavKey key)
{
    // The page is going: nothing more for the player.
    if (m_exiting) return true;
    const YoutubePlayerFocus::Result r = YoutubePlayerFocus::next(m_focus, key);
    switch (r.action) {
    case YoutubePlayerFocus::Action::PassOn: return false;
    case YoutubePlayerFocus::Action::Handled: applyFocus(r.focus); return true;
    case YoutubePlayerFocus::Action::Exit: exit(); return true;
    case YoutubePlayerFocus::Action::TogglePlay:
        if (EmbeddedYoutubePlayer *p = player()) {
            if (p->isPlaying()) p->pause();
            else p->play();
        }
        // The controls show after every play or pause, even with no player.
        m_view->showControls();
        return true;
    case YoutubePlayerFocus::Action::SeekForward:
    case YoutubePlayerFocus::Action::SeekBack:
        // Example: SeekBack at 95 s seeks to 85 s.
        if (EmbeddedYoutubePlayer *p = player()) p->seekTo(YoutubePlayerFocus::seekTarget(p->position(), r.action));
        m_view->showControls();
        return true;
    }
    return false;
}

void YoutubePlayerScreen::applyFocus(const YoutubePlayerFocus &next)
{
    m_focus = next;
    // A focused back button lights app bar item 0; nullopt lights none.
    m_appBar->setFocusedIndex(m_focus.backFocused ? std::optional<int>(0) : std::nullopt);
}
