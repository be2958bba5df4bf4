#include "presentation/widgets/DialogTrailerPlayerView.h"

#include "logic/player/TrailerPlayer.h"
#include "platform/core/DetachedTask.h"
#include "presentation/widgets/DialogTrailerPlayerCover.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "presentation/widgets/player/AppVideoView.h"

#include <QPainter>
#include <QUrl>

using namespace std::chrono_literals;

DialogTrailerPlayerView::DialogTrailerPlayerView(TrailerPlayer *player, QWidget *parent)
    : QWidget(parent), m_player(player)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The picture is attached from the start, so that the engine opens the trailer with video on.
    if (m_player && m_player->video()) m_video = buildPlayer(m_player->video(), 16.0 / 9.0, this);
    m_cover = new DialogTrailerPlayerCover(this);
    m_cover->raise();
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kControlsHideMs);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { setControlsVisible(false); });
    if (m_player) connect(m_player, &TrailerPlayer::changed, this, &DialogTrailerPlayerView::onPlayerChanged);
    onPlayerChanged();
}

DialogTrailerPlayerView::~DialogTrailerPlayerView()
{
    detach();
}

void DialogTrailerPlayerView::detach()
{
    if (m_player) disconnect(m_player, nullptr, this, nullptr);
    m_player = nullptr;
    delete m_video;
    m_video = nullptr;
    m_hideTimer.stop();
    if (m_cover) m_cover->update();
}

void DialogTrailerPlayerView::setBackdrop(const QString &address)
{
    m_backdropAddress = address;
    m_backdrop = QPixmap();
    m_cover->update();
    const QUrl url(address);
    if (address.isEmpty() || !NetworkImageLoader::isLoadable(url)) return;
    const QPixmap cached = NetworkImageLoader::instance().cached(url);
    if (!cached.isNull()) {
        m_backdrop = cached;
        return;
    }
    DetachedTask::start([](QPointer<DialogTrailerPlayerView> self, QUrl url) -> QCoro::Task<> {
        const QPixmap picture = co_await NetworkImageLoader::instance().load(url, self.data());
        if (!self || self->m_backdropAddress != url.toString()) co_return;
        // A picture that cannot be loaded leaves the player black.
        self->m_backdrop = picture;
        self->m_cover->update();
    }(QPointer<DialogTrailerPlayerView>(this), url));
}

bool DialogTrailerPlayerView::showsError() const
{
    return !m_player || m_player->phase() == TrailerPlayer::Phase::Failed;
}

void DialogTrailerPlayerView::setControlsVisible(bool visible)
{
    m_controlsVisible = visible;
    if (visible) m_hideTimer.start();
    else m_hideTimer.stop();
    m_cover->update();
}

void DialogTrailerPlayerView::togglePlay()
{
    if (!m_player || showsError()) return;
    DetachedTask::start(m_player->isPlaying() ? m_player->pause() : m_player->play());
    // The controls stay while the viewer is using them.
    if (m_controlsVisible) m_hideTimer.start();
}

void DialogTrailerPlayerView::onPlayerChanged()
{
    const bool wasStarted = m_started;
    if (m_player && !m_started) {
        const auto value = m_player->value();
        // Playing and past its first moment: from here on the picture is the trailer's.
        if (value.isPlaying && value.position > 0ms) m_started = true;
    }
    // With its controls hidden the cover shows nothing of the position ticks: only the start and
    // the error view change it.
    if (m_started != wasStarted || showsError() || controlsVisible()) m_cover->update();
}

void DialogTrailerPlayerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void DialogTrailerPlayerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_video) m_video->setGeometry(rect());
    m_cover->setGeometry(rect());
}
