/*
 * Animates a picture that swings to and fro across the top of the widget. An AnimationLoop drives
 * the progress, poseAt turns that progress into a left-edge fraction and an angle through six
 * weighted, eased stretches, and paintEvent draws the cached pixmap rotated about its box centre.
 * m_shown and m_painted hold the pose on screen and its rotated bounds. onFrame changes them only
 * together with a repaint of the old and new areas. Showing the widget starts the ticking, hiding
 * it stops it, and a resize re-syncs.
 */
#include "presentation/widgets/DriftingMascot.h"

#include "presentation/widgets/AnimationLoop.h"
#include "presentation/widgets/SvgPixmapCache.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTransform>

#include <cmath>

// The weights add up to 100, so each one is a percentage of the 32 s cycle: the first stretch
// lasts 8 s. Each stretch starts where the previous one ends, and the last one ends at x 0.0 and
// 17°, where the first begins, so the loop has no jump.
const std::array<DriftingMascot::Stretch, 6> DriftingMascot::kStretches = {{
    {25, 0.0, 0.35, 17, 23},
    {25, 0.35, 0.85, 23, 17},
    {8, 0.85, 0.72, 17, -17},
    {17, 0.72, 0.35, -17, -23},
    {17, 0.35, 0.1, -23, 17},
    {8, 0.1, 0.0, 17, 17},
}};

DriftingMascot::DriftingMascot(QWidget *parent) : QWidget(parent)
{
    // The widget is a decoration laid over other content, so clicks pass through to whatever is
    // beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The loop is parented to the widget, so Qt deletes it along with the widget.
    m_controller = new AnimationLoop(kCycleMs, this);
    connect(m_controller, &AnimationLoop::frame, this, &DriftingMascot::onFrame);
}

QString DriftingMascot::assetPath()
{
    return QStringLiteral(":/assets/images/mascot.svg");
}

// Worked example: t = 0.6 lies in the fourth stretch, which runs from 0.58 to 0.75. There local =
// 0.02 / 0.17 ≈ 0.118, which is eased before it moves x from 0.72 towards 0.35 and the angle from
// -17 towards -23.
DriftingMascot::Pose DriftingMascot::poseAt(double t)
{
    int total = 0;
    for (const Stretch &s : kStretches) total += s.weight;
    t = std::clamp(t, 0.0, 1.0);
    double start = 0;
    for (std::size_t i = 0; i < kStretches.size(); ++i) {
        const Stretch &s = kStretches[i];
        const double end = start + double(s.weight) / total;
        // The last stretch also takes t = 1.0, in case the floating-point sum of the fractions
        // falls just short of 1.
        if (t < end || i + 1 == kStretches.size()) {
            const double local = std::clamp((t - start) / (end - start), 0.0, 1.0);
            const double eased = AnimationLoop::easeInOut(local);
            return {s.fromX + (s.toX - s.fromX) * eased, s.fromDeg + (s.toDeg - s.fromDeg) * eased};
        }
        start = end;
    }
    return {0, kStretches.front().fromDeg};
}

QRectF DriftingMascot::pictureRectAt(double x, QSizeF size)
{
    // For a 1000×600 area and x = 0.35, the box's left edge is at 350 and its top at 36 (6 % of
    // the height). The width is a fixed 80 px, and the height follows the SVG's aspect ratio.
    return QRectF(size.width() * x, size.height() * kTop, kWidth, SvgPixmapCache::heightForWidth(assetPath(), kWidth));
}

double DriftingMascot::progress() const
{
    return m_controller->value();
}

DriftingMascot::Pose DriftingMascot::pose() const
{
    return poseAt(progress());
}

QRectF DriftingMascot::pictureRect() const
{
    return pictureRectAt(pose().x, size());
}

QRect DriftingMascot::dirtyRect(const Pose &pose) const
{
    const QRectF box = pictureRectAt(pose.x, size());
    QTransform turn;
    turn.translate(box.center().x(), box.center().y());
    turn.rotate(pose.degrees);
    turn.translate(-box.center().x(), -box.center().y());
    // The bounds of the box rotated about its centre, rounded outwards to whole pixels and grown
    // by 2 px on each side so that antialiased edges are repainted too.
    return turn.mapRect(box).toAlignedRect().adjusted(-2, -2, 2, 2);
}

void DriftingMascot::sync()
{
    // The pose and the area it covers are always stored together, so paintEvent draws exactly what
    // the last update call marked dirty.
    m_shown = pose();
    m_painted = dirtyRect(m_shown);
}

void DriftingMascot::onFrame()
{
    // The sub-pixel test that follows scales the x difference by the width: 0.0002 of a 1000 px
    // width is 0.2 px, which is skipped.
    const Pose now = pose();
    // Skip frames that would draw the same picture again.
    if (std::abs(now.x - m_shown.x) * width() < 0.25 && std::abs(now.degrees - m_shown.degrees) < 0.05) return;
    // What is drawn changes only here, together with a redraw of its old and new places, so a
    // partial repaint of the window never leaves a stale copy behind.
    const QRect old = m_painted;
    sync();
    // Repainting the union of the old and new areas erases the previous position and draws the new
    // one in a single pass.
    update(old.united(m_painted));
}

void DriftingMascot::paintEvent(QPaintEvent *event)
{
    // Without frames (hidden, or rendered before being shown) nothing stale can be on screen.
    if (!m_controller->isTicking()) sync();
    // A repaint that does not touch the picture's area, such as one for a child widget elsewhere,
    // draws nothing.
    if (!event->region().intersects(m_painted)) return;

    const qreal ratio = devicePixelRatioF();
    // The pixmap is fetched again when the device pixel ratio changes, for example after the
    // window moves to a screen with another scale.
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio)
        m_picture = SvgPixmapCache::forWidth(assetPath(), kWidth, ratio);

    const QRectF box = pictureRectAt(m_shown.x, size());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving to the box centre, rotating, and then stepping back by half the size turns the
    // picture about its own centre, which matches how dirtyRect computes the bounds.
    painter.translate(box.center());
    painter.rotate(m_shown.degrees); // positive turns clockwise on screen (y grows downwards)
    painter.translate(-box.width() / 2, -box.height() / 2);
    painter.drawPixmap(QPointF(0, 0), m_picture);
}

void DriftingMascot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sync();
}

void DriftingMascot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Ticking starts first, then the pose is synced to the current progress, and a full update
    // removes whatever was drawn before the widget was hidden.
    m_controller->setTicking(true);
    sync();
    update();
}

void DriftingMascot::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // While frames are stopped, paintEvent syncs the pose itself before drawing.
    m_controller->setTicking(false);
}
