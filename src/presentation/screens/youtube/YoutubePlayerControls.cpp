/*
 * Paints an overlay bar over the embedded player: the play or pause icon, the elapsed time, a
 * track with the played part and a handle, and the duration. It never handles input. setPlayer
 * ties the player's position and state signals to repaints, and showControls makes the bar visible
 * and restarts a single-shot timer that hides it again. trackRect and paintEvent work out the same
 * geometry from the icon width and the width of a "00:00:00" sample, so the track always sits
 * between the two time texts.
 */
#include "presentation/screens/youtube/YoutubePlayerControls.h"

#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "presentation/screens/player/TimeText.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <chrono>

namespace {
constexpr int kTimeSize = 13;
constexpr int kHandle = 12;

// Negative seconds count as 0. Example: 75.4 s becomes 75400 ms for fmt.
QString timeText(double seconds)
{
    return fmt(std::chrono::milliseconds(qint64(std::max(0.0, seconds) * 1000)));
}
} // namespace

YoutubePlayerControls::YoutubePlayerControls(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Mouse events pass through to the video below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    m_hide.setSingleShot(true);
    m_hide.setInterval(kHideMs);
    // Once the timer fires, paintEvent draws nothing until showControls is called again.
    connect(&m_hide, &QTimer::timeout, this, [this] {
        m_shown = false;
        update();
    });
}

void YoutubePlayerControls::setPlayer(EmbeddedYoutubePlayer *player)
{
    // The old player's signals are cut so it no longer causes repaints. With a null player nothing
    // is connected.
    if (m_player) disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    if (!player) return;
    connect(player, &EmbeddedYoutubePlayer::positionChanged, this, [this] { update(); });
    connect(player, &EmbeddedYoutubePlayer::stateChanged, this, [this] { update(); });
}

void YoutubePlayerControls::showControls()
{
    m_shown = true;
    // Restarting a running timer pushes the hide time to kHideMs from now.
    m_hide.start();
    update();
}

double YoutubePlayerControls::playedFraction() const
{
    // A duration of 0 or less gives 0 instead of dividing by it. Example: 30 s of 120 s gives
    // 0.25.
    if (!m_player || m_player->duration() <= 0) return 0;
    return std::clamp(m_player->position() / m_player->duration(), 0.0, 1.0);
}

QRectF YoutubePlayerControls::trackRect() const
{
    const QFont font = MyThemApp::font(kTimeSize, QFont::Bold);
    // The widest time text reserves the same width at both ends, whatever the video's length.
    const int timeWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("00:00:00"));
    const qreal y = height() - kInset - kBarHeight / 2.0;
    // Example: with a width of 800 and a time width of 60, left is 8+28+8+60+8 = 112 and right is
    // 800-8-60-8 = 724, so the track is 612 wide and 4 high on the bar's midline.
    const qreal left = kInset + 28 + 8 + timeWidth + 8;
    const qreal right = width() - kInset - timeWidth - 8;
    // On a very narrow widget the width stays at 0 instead of going negative.
    return {left, y - 2, std::max(0.0, right - left), 4};
}

void YoutubePlayerControls::paintEvent(QPaintEvent *)
{
    // While hidden nothing is painted, and the translucent widget shows the video through.
    if (!m_shown) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A shade under the bar so it reads over any picture.
    QLinearGradient shade(0, height() - kBarHeight - 2 * kInset, 0, height());
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, MyThemApp::captionShade());
    p.fillRect(QRectF(0, height() - kBarHeight - 2 * kInset, width(), kBarHeight + 2 * kInset), shade);

    // The bar reads left to right in both languages: it is the video's time line.
    const qreal mid = height() - kInset - kBarHeight / 2.0;
    const bool playing = m_player && m_player->isPlaying();
    FaIcon::paint(p, QRectF(kInset, mid - 12, 28, 24), playing ? FaIcon::kPause : FaIcon::kPlay, FaIcon::Style::Solid,
                  Qt::white);
    const QFont font = MyThemApp::font(kTimeSize, QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    const int timeWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("00:00:00"));
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(Qt::LeftToRight);
    const double position = m_player ? m_player->position() : 0;
    const double duration = m_player ? m_player->duration() : 0;
    // kInset + 36 is the 28-wide icon plus an 8 gap, the same offset trackRect uses.
    p.drawText(QRectF(kInset + 36, mid - 10, timeWidth, 20), timeText(position), option);
    p.drawText(QRectF(width() - kInset - timeWidth, mid - 10, timeWidth, 20), timeText(duration), option);

    const QRectF track = trackRect();
    p.setPen(Qt::NoPen);
    p.setBrush(MyThemApp::whiteAt(0.3));
    p.drawRoundedRect(track, 2, 2);
    const qreal played = track.width() * playedFraction();
    p.setBrush(MyThemApp::primary());
    p.drawRoundedRect(QRectF(track.left(), track.top(), played, track.height()), 2, 2);
    p.setBrush(MyThemApp::focusRing());
    // The handle is centred on the end of the played part, at the track's left edge when nothing
    // has played.
    p.drawEllipse(QPointF(track.left() + played, track.center().y()), kHandle / 2.0, kHandle / 2.0);
}
