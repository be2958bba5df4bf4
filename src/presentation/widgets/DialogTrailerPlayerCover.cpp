/*
 * Draws everything that lies over the trailer's picture and turns taps on it into player commands.
 * paintEvent asks the owning DialogTrailerPlayerView which layer applies: the error view ends
 * painting, otherwise the backdrop is drawn while the view reports one, then the controls while
 * they are visible. paintControls and mouseReleaseEvent share playButtonRect and
 * progressTrackRect, so a tap hits exactly what was drawn. A tap on hidden controls only reveals
 * them, and only a later tap plays, pauses, seeks or hides.
 */
#include "presentation/widgets/DialogTrailerPlayerCover.h"

#include "helpers/Translator.h"
#include "logic/player/TrailerPlayer.h"
#include "platform/core/DetachedTask.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/DialogTrailerPlayerView.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {
constexpr char32_t kWarningIcon = 0xf071;
constexpr qreal kPlayButton = 48;
constexpr qreal kTrackInset = 12;
constexpr qreal kTrackBottom = 14;
constexpr qreal kTrackHeight = 4;
constexpr qreal kHandle = 12;

QString clock(AppVideoValue::Duration duration)
{
    // Formats minutes:seconds with two-digit seconds and clamps negatives to 0:00; 125000 ms gives
    // "2:05", and 3725000 ms gives "62:05" because there is no hour field.
    const qint64 seconds = std::max<qint64>(0, duration.count() / 1000);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

DialogTrailerPlayerCover::DialogTrailerPlayerCover(DialogTrailerPlayerView *view)
    : QWidget(view), m_view(view)
{
    setFocusPolicy(Qt::NoFocus);
    // Unpainted areas stay see-through, so the view's video child shows below whenever neither
    // backdrop nor controls are drawn.
    setAttribute(Qt::WA_TranslucentBackground);
    // A media timeline runs left to right in both languages.
    setLayoutDirection(Qt::LeftToRight);
}

QRectF DialogTrailerPlayerCover::playButtonRect() const
{
    const QPointF centre = QRectF(rect()).center();
    // A 48 px square centred on the cover; in a 400 × 200 cover it spans x 176 to 224 and y 76 to
    // 124.
    return QRectF(centre.x() - kPlayButton / 2, centre.y() - kPlayButton / 2, kPlayButton, kPlayButton);
}

QRectF DialogTrailerPlayerCover::progressTrackRect() const
{
    // For a 400 × 200 cover the track sits at x 12, y 184, 376 px wide; a cover narrower than 24
    // px gets width 0, which mouseReleaseEvent takes as no seeking.
    return QRectF(kTrackInset, height() - kTrackBottom - kTrackHeight / 2, std::max<qreal>(0, width() - 2 * kTrackInset),
                  kTrackHeight);
}

void DialogTrailerPlayerCover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_view->showsError()) {
        paintError(painter);
        return;
    }
    if (m_view->showsBackdrop()) {
        const QPixmap picture = m_view->backdrop();
        // Cropped to fill the player.
        const QSizeF scaled = QSizeF(picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        // A 1280 × 720 backdrop on a 400 × 300 cover expands to about 533 × 300, so x starts near
        // -67 and equal strips are cut from both sides.
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                            scaled.height());
        painter.drawPixmap(target, picture, QRectF(picture.rect()));
    }
    if (m_view->controlsVisible()) paintControls(painter);
}

void DialogTrailerPlayerCover::paintError(QPainter &painter)
{
    painter.fillRect(rect(), QColor::fromRgba(MyThemApp::kTrailerError));
    const QString text = i18n::tr(QStringLiteral("could_not_load_content"));
    QFont font = MyThemApp::font(15, QFont::Medium);
    const qreal lineHeight = QFontMetricsF(font).height();
    const qreal iconSize = 30;
    // Centres the 30 px icon, a 10 px gap and one text line as one block; with a 20 px line in a
    // 200 px cover the icon starts at 70 and the text at 110.
    const qreal top = (height() - iconSize - 10 - lineHeight) / 2;
    FaIcon::paint(painter, QRectF(0, top, width(), iconSize), kWarningIcon, FaIcon::Style::Solid,
                  QColor::fromRgba(MyThemApp::kRestingContent));
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(MyThemApp::kTrailerErrorText));
    painter.drawText(QRectF(12, top + iconSize + 10, width() - 24, lineHeight), Qt::AlignCenter, text);
}

void DialogTrailerPlayerCover::paintControls(QPainter &painter)
{
    // Shade at the bottom so that the bar and the times read over any picture.
    QLinearGradient shade(0, height() * 0.45, 0, height());
    shade.setColorAt(0, QColor(Qt::transparent));
    shade.setColorAt(1, QColor::fromRgba(MyThemApp::kVideoTextShade));
    painter.fillRect(rect(), QColor::fromRgba(MyThemApp::kTrailerDim));
    painter.fillRect(rect(), shade);

    const TrailerPlayer *player = m_view->player();
    const AppVideoValue value = player ? player->value() : AppVideoValue();

    const QRectF button = playButtonRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(MyThemApp::kTrailerPlayDisc));
    painter.drawEllipse(button);
    FaIcon::paint(painter, button.adjusted(15, 15, -15, -15), value.isPlaying ? FaIcon::kPause : FaIcon::kPlay,
                  FaIcon::Style::Solid, Qt::white);

    const QRectF track = progressTrackRect();
    // A zero or unknown duration gives 0 and avoids dividing by it; 30 s of 120 s gives 0.25, so
    // on a 376 px track the fill is 94 px and the handle sits at x 106.
    const qreal share = value.duration.count() > 0
                            ? std::clamp(qreal(value.position.count()) / qreal(value.duration.count()), 0.0, 1.0)
                            : 0.0;
    const QColor red = MyThemApp::progress();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(MyThemApp::kTrailerTrack));
    painter.drawRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);
    painter.setBrush(red);
    painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * share, track.height()), kTrackHeight / 2,
                            kTrackHeight / 2);
    const QPointF handle(track.left() + track.width() * share, track.center().y());
    painter.drawEllipse(handle, kHandle / 2, kHandle / 2);

    QFont font = MyThemApp::font(12, QFont::Medium);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QString times = clock(value.position) + QStringLiteral(" / ") + clock(value.duration);
    painter.drawText(QRectF(track.left(), track.top() - 24, track.width(), 18), Qt::AlignLeft | Qt::AlignVCenter,
                     times);
}

void DialogTrailerPlayerCover::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DialogTrailerPlayerCover::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs a left press and a left release, with the release still inside the cover.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (!tap || m_view->showsError()) return;
    if (!m_view->controlsVisible()) {
        m_view->setControlsVisible(true);
        return;
    }
    const QPointF at = event->position();
    if (playButtonRect().contains(at)) {
        m_view->togglePlay();
        return;
    }
    const QRectF track = progressTrackRect();
    TrailerPlayer *player = m_view->player();
    // Any tap from 12 px above the track down to the bottom edge seeks, at any x, since x is
    // clamped onto the track.
    if (player && at.y() >= track.top() - 12 && track.width() > 0) {
        const auto duration = player->value().duration;
        // With the track at x 12 and 376 px wide, a tap at x 200 gives 0.5, so a 120 s trailer
        // seeks to 60000 ms.
        const qreal share = std::clamp((at.x() - track.left()) / track.width(), 0.0, 1.0);
        // Showing the controls again restarts their hide timer from this seek.
        DetachedTask::start(player->seekTo(AppVideoValue::Duration(qint64(duration.count() * share))));
        m_view->setControlsVisible(true);
        return;
    }
    m_view->setControlsVisible(false);
}
