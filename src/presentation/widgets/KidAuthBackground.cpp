/*
 * Stacks a cloud layer and a mascot layer, both sized to the window, beneath a child that fills
 * the widget, and paints a cached sky pixmap covering the window size behind them. layoutLayers
 * resizes the three whenever the widget is resized or shown and whenever Units reports a change.
 * paintEvent copies only the dirty part of the sky and fills anything beyond the window size with
 * the sky's top colour.
 */
#include "presentation/widgets/KidAuthBackground.h"

#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/DriftingClouds.h"
#include "presentation/widgets/DriftingMascot.h"
#include "presentation/widgets/SvgPixmapCache.h"

#include <QPaintEvent>
#include <QPainter>

KidAuthBackground::KidAuthBackground(QWidget *child, QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // The sky is painted whole from a cached pixmap; nothing beneath needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_clouds = new DriftingClouds(this);
    m_mascot = new DriftingMascot(this);
    connect(Units::instance(), &Units::changed, this, &KidAuthBackground::layoutLayers);
    setChild(child);
}

QString KidAuthBackground::skyPath()
{
    return QStringLiteral(":/assets/images/pg-mobile.svg");
}

void KidAuthBackground::setChild(QWidget *child)
{
    if (child == m_child) return;
    if (m_child) m_child->deleteLater();
    m_child = child;
    if (m_child) {
        m_child->setParent(this);
        // The child is raised above the two layers created in the constructor, so it stays on top
        // of them.
        m_child->setGeometry(rect());
        m_child->raise();
        m_child->show();
    }
}

QSize KidAuthBackground::decorSize() const
{
    // When Units reports a window, its size is used; otherwise the size of this widget's top-level
    // window is used.
    if (Units::window()) return Units::windowSize().toSize();
    return window()->size();
}

void KidAuthBackground::layoutLayers()
{
    const QRect decor(QPoint(0, 0), decorSize());
    // The geometry is set only when it differs, so an unchanged layout sends the layers no resize
    // and their sync step does not run.
    if (m_clouds->geometry() != decor) m_clouds->setGeometry(decor);
    if (m_mascot->geometry() != decor) m_mascot->setGeometry(decor);
    if (m_child) m_child->setGeometry(rect());
    update();
}

void KidAuthBackground::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void KidAuthBackground::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layoutLayers();
}

void KidAuthBackground::paintEvent(QPaintEvent *event)
{
    const QSize decor = decorSize();
    const qreal ratio = devicePixelRatioF();
    // The sky is rebuilt only when the window size or the pixel ratio no longer matches the cached
    // pixmap.
    if (m_sky.isNull() || m_sky.deviceIndependentSize().toSize() != decor || m_sky.devicePixelRatio() != ratio)
        m_sky = SvgPixmapCache::covering(skyPath(), decor, ratio);
    QPainter painter(this);
    // Beyond a window-sized sky (an area larger than the window) the sky's own top colour is used.
    if (width() > decor.width() || height() > decor.height()) painter.fillRect(event->rect(), QColor::fromRgba(MyThemApp::kSkyTop));
    // Only the part to repaint is copied from the cached sky.
    const QRectF part = QRectF(event->rect()) & QRectF(QPointF(0, 0), QSizeF(decor));
    if (!part.isEmpty())
        painter.drawPixmap(part, m_sky, QRectF(part.topLeft() * ratio, part.size() * ratio));
}
