/*
 * Animates three clouds drifting across the widget, repainting only the areas they leave and
 * enter. Each cloud has its own AnimationLoop whose progress places it along its path through
 * cloudRectAt. onFrame compares the new padded rect with the last painted one and, when it moved,
 * records it through sync and updates both areas. paintEvent draws from m_shown, so the drawn
 * places change only through sync; the loops tick only while the widget is shown.
 */
#include "presentation/widgets/DriftingClouds.h"

#include "presentation/widgets/AnimationLoop.h"
#include "presentation/widgets/SvgPixmapCache.h"

#include <QPaintEvent>
#include <QPainter>

// Paths reaching past 0 and 1 start and end beyond the widget's edges; the second cloud crosses
// right to left.
const std::array<DriftingClouds::Cloud, 3> DriftingClouds::kClouds = {{
    {"cloud1.svg", -0.3, 1.3, 70, 0.08, 140},
    {"cloud2.svg", 1.4, -0.4, 70, 0.18, 100},
    {"cloud3.svg", -0.2, 1.4, 78, 0.05, 90},
}};

DriftingClouds::DriftingClouds(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < int(kClouds.size()); ++i) {
        auto *loop = new AnimationLoop(qint64(kClouds[i].seconds) * 1000, this);
        connect(loop, &AnimationLoop::frame, this, [this, i] { onFrame(i); });
        m_controllers.push_back(loop);
    }
}

QString DriftingClouds::assetPath(const Cloud &cloud)
{
    return QStringLiteral(":/assets/images/") + QLatin1String(cloud.asset);
}

QRectF DriftingClouds::cloudRectAt(int index, double t, QSizeF size)
{
    const Cloud &cloud = kClouds.at(index);
    // At t 0.5 on an 800 px wide widget the first cloud's left edge is 800 × (-0.3 + 1.6 × 0.5) =
    // 400.
    const qreal x = size.width() * (cloud.from + (cloud.to - cloud.from) * t);
    const qreal y = size.height() * cloud.top;
    return QRectF(x, y, cloud.width, SvgPixmapCache::heightForWidth(assetPath(cloud), cloud.width));
}

double DriftingClouds::progress(int index) const
{
    return m_controllers.at(index)->value();
}

QRectF DriftingClouds::cloudRect(int index) const
{
    return cloudRectAt(index, progress(index), size());
}

QRect DriftingClouds::dirtyRect(const QRectF &drawn) const
{
    // One extra pixel on each side takes in antialiased edges of a cloud at fractional positions.
    return drawn.toAlignedRect().adjusted(-1, -1, 1, 1);
}

const QPixmap &DriftingClouds::picture(int index)
{
    const qreal ratio = devicePixelRatioF();
    QPixmap &pixmap = m_pictures[index];
    // The picture is rebuilt when the device pixel ratio changes.
    if (pixmap.isNull() || pixmap.devicePixelRatio() != ratio)
        pixmap = SvgPixmapCache::forWidth(assetPath(kClouds[index]), kClouds[index].width, ratio);
    return pixmap;
}

void DriftingClouds::sync(int index)
{
    m_shown[index] = cloudRect(index);
    m_painted[index] = dirtyRect(m_shown[index]);
}

void DriftingClouds::onFrame(int index)
{
    // Only this cloud's old and new places are redrawn; what is drawn changes only here, so a
    // partial repaint of the window never leaves a stale copy behind.
    const QRect next = dirtyRect(cloudRect(index));
    // A move of less than a pixel needs no repaint.
    if (next == m_painted[index]) return;
    const QRect old = m_painted[index];
    sync(index);
    update(old.united(m_painted[index]));
}

void DriftingClouds::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setOpacity(kOpacity);
    for (int i = 0; i < int(kClouds.size()); ++i) {
        // Without frames (hidden, or rendered before being shown) nothing stale can be on screen.
        if (!m_controllers[i]->isTicking()) sync(i);
        if (!event->region().intersects(m_painted[i])) continue;
        // Draws at the recorded place, not the current one, so the picture matches the area last
        // announced to update.
        painter.drawPixmap(m_shown[i].topLeft(), picture(i));
    }
}

void DriftingClouds::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (int i = 0; i < int(kClouds.size()); ++i) sync(i);
}

void DriftingClouds::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    for (AnimationLoop *loop : m_controllers) loop->setTicking(true);
    for (int i = 0; i < int(kClouds.size()); ++i) sync(i);
    update();
}

void DriftingClouds::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    for (AnimationLoop *loop : m_controllers) loop->setTicking(false);
}
