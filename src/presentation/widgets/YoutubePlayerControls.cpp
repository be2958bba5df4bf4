/*
 * Paints the video overlay from four values its owner sets: shown, playing, position and duration.
 * Each setter repaints through update(), and barRect() and handleCentre() work from the widget's
 * current size, so what paintEvent draws and what callers read from the helpers agree. While
 * hidden only a 3 px progress line at the foot is drawn; while shown, the bottom shade, the bar
 * with its handle, both times and the central play or pause sign.
 */
#include "presentation/widgets/YoutubePlayerControls.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr int kBarHeight = 4;
constexpr int kHandleRadius = 7;
constexpr int kHiddenLine = 3;
constexpr int kShadeHeight = 56;
constexpr int kTextSize = 14;
constexpr int kTimeWidth = 64;
constexpr int kSignDiameter = 64;

} // namespace

YoutubePlayerControls::YoutubePlayerControls(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Mouse events pass to the widgets underneath, and with no system background the video shows
    // through wherever nothing is painted.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void YoutubePlayerControls::setShown(bool shown)
{
    // An unchanged value does not repaint; setProgress always repaints, since the position changes
    // with playback.
    if (m_shown == shown) return;
    m_shown = shown;
    update();
}

void YoutubePlayerControls::setProgress(double position, double duration)
{
    // NaN, infinite and negative values become zero, so an unknown duration gives an empty bar and
    // 0:00.
    m_position = std::isfinite(position) ? std::max(0.0, position) : 0.0;
    m_duration = std::isfinite(duration) ? std::max(0.0, duration) : 0.0;
    update();
}

void YoutubePlayerControls::setPlaying(bool playing)
{
    if (m_playing == playing) return;
    m_playing = playing;
    update();
}

double YoutubePlayerControls::fraction() const
{
    // A zero duration gives 0 instead of dividing by zero; the clamp keeps the handle at the end
    // when the position passes the duration.
    return m_duration > 0 ? std::clamp(m_position / m_duration, 0.0, 1.0) : 0.0;
}

QRectF YoutubePlayerControls::barRect() const
{
    if (!m_shown) return {};
    // The row is one handle diameter tall above the bottom inset; the bar keeps kTimeWidth free on
    // both sides for the times and is centred in the row. Example: 640 × 360 gives a row at (8,
    // 338, 624 × 14) and a bar at x 72, 496 wide, top 343.
    const QRectF row(kInset, height() - kInset - 2 * kHandleRadius, width() - 2 * kInset, 2 * kHandleRadius);
    // The width never goes below zero on a very narrow widget.
    return QRectF(row.left() + kTimeWidth, row.center().y() - kBarHeight / 2.0,
                  std::max(0.0, row.width() - 2 * kTimeWidth), kBarHeight);
}

QPointF YoutubePlayerControls::handleCentre() const
{
    const QRectF bar = barRect();
    // Hidden, or too narrow for a bar: a default point.
    if (bar.isEmpty()) return {};
    // The bar runs left to right in both languages, as the video's time does.
    return {bar.left() + bar.width() * fraction(), bar.center().y()};
}

QString YoutubePlayerControls::formatTime(double seconds)
{
    // Fractions of a second are dropped. Example: 65 s gives "1:05", 3725 s gives "1:02:05"; a
    // negative or non-finite value gives "0:00".
    const qint64 total = std::isfinite(seconds) && seconds > 0 ? qint64(seconds) : 0;
    const qint64 h = total / 3600, m = (total / 60) % 60, s = total % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h > 0) return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(m).arg(ss);
}

void YoutubePlayerControls::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor played = QColor::fromRgba(MyThemApp::kProgress);

    if (!m_shown) {
        // The hidden line runs across the full width, with no inset.
        const QRectF line(0, height() - kHiddenLine, width(), kHiddenLine);
        painter.fillRect(line, MyThemApp::whiteAt(0.25));
        painter.fillRect(QRectF(line.left(), line.top(), line.width() * fraction(), line.height()), played);
        return;
    }

    // The shade fades from clear to the caption shade over the bottom 56 + 8 = 64 px.
    QLinearGradient shade(0, height() - kShadeHeight - kInset, 0, height());
    shade.setColorAt(0, Qt::transparent);
    shade.setColorAt(1, MyThemApp::captionShade());
    painter.fillRect(QRectF(0, height() - kShadeHeight - kInset, width(), kShadeHeight + kInset), shade);

    const QRectF bar = barRect();
    QPainterPath track;
    track.addRoundedRect(bar, kBarHeight / 2.0, kBarHeight / 2.0);
    painter.fillPath(track, MyThemApp::whiteAt(0.3));
    QPainterPath done;
    done.addRoundedRect(QRectF(bar.left(), bar.top(), bar.width() * fraction(), bar.height()), kBarHeight / 2.0,
                        kBarHeight / 2.0);
    painter.fillPath(done, played);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(MyThemApp::kFocusRing));
    painter.drawEllipse(handleCentre(), kHandleRadius, kHandleRadius);

    painter.setFont(MyThemApp::font(kTextSize, QFont::Medium));
    painter.setPen(Qt::white);
    // The times sit in a row centred on the bar, each in a 56 px box inside its kTimeWidth slot at
    // the row's ends.
    const QRectF row(kInset, bar.center().y() - kTextSize, width() - 2 * kInset, 2 * kTextSize);
    painter.drawText(QRectF(row.left(), row.top(), kTimeWidth - kInset, row.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, formatTime(m_position));
    painter.drawText(QRectF(row.right() - kTimeWidth + kInset, row.top(), kTimeWidth - kInset, row.height()),
                     Qt::AlignRight | Qt::AlignVCenter, formatTime(m_duration));

    // A 64 px circle centred on the widget; the icon takes the 24 px square left after a 20 px
    // inset.
    const QRectF sign(width() / 2.0 - kSignDiameter / 2.0, height() / 2.0 - kSignDiameter / 2.0, kSignDiameter,
                      kSignDiameter);
    painter.setBrush(MyThemApp::captionShade());
    painter.drawEllipse(sign);
    FaIcon::paint(painter, sign.adjusted(20, 20, -20, -20), m_playing ? FaIcon::kPause : FaIcon::kPlay,
                  FaIcon::Style::Solid, Qt::white);
}
