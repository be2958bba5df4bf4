#include "presentation/widgets/YoutubePlayerView.h"

#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "helpers/Translator.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/PlainLabel.h"
#include "presentation/widgets/YoutubePlayerControls.h"

#include <QLabel>

#include <QMouseEvent>

YoutubePlayerView::YoutubePlayerView(std::unique_ptr<EmbeddedYoutubePlayer> player, QWidget *parent)
    : QWidget(parent), m_player(std::move(player)), m_controls(new YoutubePlayerControls(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setTimerType(Qt::PreciseTimer);
    m_hideTimer.setInterval(kControlsHideDelay);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { m_controls->setShown(false); });
    m_failure = plainLabel(i18n::tr(QStringLiteral("could_not_load_content")), MyThemApp::font(18, QFont::Medium),
                           MyThemApp::whiteAt(0.7), this);
    m_failure->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_player) {
        if (QWidget *view = m_player->view()) {
            view->setParent(this);
            view->setFocusPolicy(Qt::NoFocus);
            view->show();
        }
        connect(m_player.get(), &EmbeddedYoutubePlayer::positionChanged, this, [this] { refresh(); });
        connect(m_player.get(), &EmbeddedYoutubePlayer::failed, this, [this] { refresh(); });
        // A start, a pause or a resume shows where the video is.
        connect(m_player.get(), &EmbeddedYoutubePlayer::stateChanged, this, [this] {
            refresh();
            showControls();
        });
    }
    m_failure->raise();
    m_controls->raise();
    refresh();
    place();
}

YoutubePlayerView::~YoutubePlayerView()
{
    // The player's view is a child here: the player goes first, and takes its view with it.
    m_player.reset();
}

void YoutubePlayerView::showControls()
{
    m_controls->setShown(true);
    m_hideTimer.start();
}

bool YoutubePlayerView::controlsShown() const { return m_controls->isShown(); }

QRect YoutubePlayerView::videoRect(const QRect &area)
{
    if (area.isEmpty()) return {};
    QSize size(area.width(), area.width() * 9 / 16);
    if (size.height() > area.height()) size = QSize(area.height() * 16 / 9, area.height());
    QRect video(QPoint(), size);
    video.moveCenter(area.center());
    return video;
}

void YoutubePlayerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void YoutubePlayerView::mousePressEvent(QMouseEvent *event)
{
    // A tap on the video shows the controls, as on any player; the video itself is not touched.
    showControls();
    event->accept();
}

void YoutubePlayerView::place()
{
    const QRect video = videoRect();
    if (m_player && m_player->view()) m_player->view()->setGeometry(video);
    m_controls->setGeometry(video);
    m_failure->setGeometry(video.adjusted(24, 0, -24, 0));
}

void YoutubePlayerView::refresh()
{
    const bool failed = !m_player || m_player->state() == EmbeddedYoutubePlayer::State::Failed;
    m_failure->setVisible(failed);
    // Nothing to play: the controls' play sign would sit on the words.
    m_controls->setVisible(!failed);
    if (!m_player) return;
    m_controls->setProgress(m_player->position(), m_player->duration());
    m_controls->setPlaying(m_player->isPlaying());
}
