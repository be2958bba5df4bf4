#include "presentation/screens/youtube/YoutubePlayerScreen.h"

#include "platform/core/DebugLog.h"
#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/youtube/YoutubePlayerControls.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/IptvAppBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

YoutubePlayerScreen::YoutubePlayerScreen(QString videoId, QString title, QWidget *parent)
    : Page(parent), m_videoId(std::move(videoId)), m_title(std::move(title))
{
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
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
    m_area = new QWidget(this);
    m_area->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_area, 1);

    m_stage = new QWidget(m_area);
    m_stage->setFocusPolicy(Qt::NoFocus);
    m_stage->setAutoFillBackground(true);
    QPalette black = m_stage->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_stage->setPalette(black);

    QString error;
    m_player = EmbeddedYoutubePlayer::create(m_videoId, m_stage, &error);
    if (!m_player) debugLog(QStringLiteral("YoutubePlayerScreen: no player for ") + m_videoId + QStringLiteral(": ") + error);
    if (m_player) m_player->view()->setFocusPolicy(Qt::NoFocus);
    m_controls = new YoutubePlayerControls(m_stage);
    m_controls->setPlayer(m_player.get());
    m_controls->showControls();

    // The web view never keeps the keyboard focus: the remote talks to this page.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now != this && m_stage->isAncestorOf(now) && !m_exiting) setFocus(Qt::OtherFocusReason);
    });
}

YoutubePlayerScreen::~YoutubePlayerScreen()
{
    // The controls hold only a guarded pointer; the player goes with its view.
    m_player.reset();
}

void YoutubePlayerScreen::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    layoutStage();
}

void YoutubePlayerScreen::layoutStage()
{
    if (QLayout *l = layout()) l->activate();
    const QRect area = m_area->rect();
    int w = area.width();
    int h = w * 9 / 16;
    if (h > area.height()) {
        h = area.height();
        w = h * 16 / 9;
    }
    m_stage->setGeometry(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
    if (m_player) m_player->view()->setGeometry(m_stage->rect());
    m_controls->setGeometry(m_stage->rect());
    m_controls->raise();
}

bool YoutubePlayerScreen::onPopRequested()
{
    exit();
    return false;
}

void YoutubePlayerScreen::exit()
{
    if (m_exiting) return;
    m_exiting = true;
    // An empty box takes the player's place while it stops.
    m_stage->hide();
    if (m_player) m_player->pause();
    QTimer::singleShot(kExitDelayMs, this, [this] {
        if (Navigator *nav = Navigator::of(this)) nav->remove(this);
    });
}

void YoutubePlayerScreen::setMediaHeld(bool held)
{
    if (held == m_held) return;
    m_held = held;
    if (!m_player) return;
    if (held) {
        m_resumeAfterHold = m_player->isPlaying();
        if (m_resumeAfterHold) m_player->pause();
        return;
    }
    const bool resume = m_resumeAfterHold && !m_exiting;
    m_resumeAfterHold = false;
    if (resume) m_player->play();
}

void YoutubePlayerScreen::keyPressEvent(QKeyEvent *event)
{
    if (m_exiting) {
        // The page is going: nothing more for the player.
        event->accept();
        return;
    }
    const YoutubePlayerFocus::Result r = YoutubePlayerFocus::next(m_focus, Keys::physical(event));
    switch (r.action) {
    case YoutubePlayerFocus::Action::PassOn: event->ignore(); return;
    case YoutubePlayerFocus::Action::Handled: event->accept(); applyFocus(r.focus); return;
    case YoutubePlayerFocus::Action::Exit: event->accept(); exit(); return;
    case YoutubePlayerFocus::Action::TogglePlay:
        event->accept();
        if (m_player) {
            if (m_player->isPlaying()) m_player->pause();
            else m_player->play();
        }
        m_controls->showControls();
        return;
    case YoutubePlayerFocus::Action::SeekForward:
    case YoutubePlayerFocus::Action::SeekBack:
        event->accept();
        if (m_player) m_player->seekTo(YoutubePlayerFocus::seekTarget(m_player->position(), r.action));
        m_controls->showControls();
        return;
    }
}

void YoutubePlayerScreen::applyFocus(const YoutubePlayerFocus &next)
{
    m_focus = next;
    m_appBar->setFocusedIndex(m_focus.backFocused ? std::optional<int>(0) : std::nullopt);
}
