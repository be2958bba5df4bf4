#include "presentation/widgets/player/MpvSoftwareSurface.h"

#include "logic/player/AppVideoController.h"
#include "logic/player/MpvRenderContext.h"

#include <QPainter>

MpvSoftwareSurface::MpvSoftwareSurface(AppVideoController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    attach();
}

MpvSoftwareSurface::~MpvSoftwareSurface()
{
    // Released first and unheard: its "released" handler touches members already gone otherwise.
    if (m_context) {
        disconnect(m_context.get(), nullptr, this, nullptr);
        m_context.reset();
    }
}

bool MpvSoftwareSurface::isAttached() const
{
    return m_context && m_context->isActive();
}

void MpvSoftwareSurface::attach()
{
    if (isAttached() || !m_controller) return;
    m_context = m_controller->createRenderContext(MpvRenderContext::Api::Software);
    if (!m_context) return;
    connect(m_context.get(), &MpvRenderContext::updateRequested, this, &MpvSoftwareSurface::onUpdate);
    connect(m_context.get(), &MpvRenderContext::released, this, [this] {
        m_image = QImage();
        update();
    });
}

void MpvSoftwareSurface::onUpdate()
{
    // mpv waits for its frames to be drawn, also while the widget is hidden.
    if (!m_context || !m_context->takeFrameUpdate()) return;
    m_hasFrame = true;
    render();
    Q_EMIT frameDrawn();
}

void MpvSoftwareSurface::render()
{
    if (!isAttached()) return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(16, 16));
    if (m_image.size() != pixels) m_image = QImage(pixels, QImage::Format_RGBX8888);
    m_image.setDevicePixelRatio(ratio);
    if (!m_context->renderSoftware(m_image)) return;
    update();
}

void MpvSoftwareSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Drawn at its own size: no filtering.
    if (!m_image.isNull()) painter.drawImage(QPointF(0, 0), m_image);
}

void MpvSoftwareSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_hasFrame) render();
}

void MpvSoftwareSurface::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Takes the picture back from a surface that took it over meanwhile.
    if (!isAttached()) attach();
}
