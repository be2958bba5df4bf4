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
    // A frame of an earlier context being drawn is dropped with it.
    m_rendering = m_renderAgain = m_redrawAgain = false;
    m_context = m_controller->createRenderContext(MpvRenderContext::Api::Software);
    if (!m_context) return;
    // mpv waits for its frames to be drawn, also while the widget is hidden.
    connect(m_context.get(), &MpvRenderContext::updateRequested, this, [this] { render(false); });
    connect(m_context.get(), &MpvRenderContext::released, this, [this] {
        m_image = QImage();
        m_spare = QImage();
        m_rendering = m_renderAgain = m_redrawAgain = false;
        update();
    });
}

void MpvSoftwareSurface::render(bool redraw)
{
    if (!isAttached()) return;
    if (m_rendering) {
        // Asked again once the frame being drawn is in.
        m_renderAgain = true;
        m_redrawAgain = m_redrawAgain || redraw;
        return;
    }
    m_rendering = true;
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(16, 16));
    m_context->renderSoftwareAsync(std::exchange(m_spare, QImage()), pixels, redraw,
                                   [this](MpvRenderContext::SoftwareFrame frame) {
                                       onRendered(std::move(frame.image), frame.newFrame, frame.drawn);
                                   });
}

void MpvSoftwareSurface::onRendered(QImage image, bool newFrame, bool drawn)
{
    m_rendering = false;
    if (newFrame) m_hasFrame = true;
    if (drawn) {
        image.setDevicePixelRatio(devicePixelRatioF());
        m_spare = std::exchange(m_image, std::move(image));
        update();
    } else {
        m_spare = std::move(image);
    }
    if (newFrame) Q_EMIT frameDrawn();
    if (m_renderAgain) {
        const bool redraw = m_redrawAgain;
        m_renderAgain = m_redrawAgain = false;
        render(redraw);
    }
}

void MpvSoftwareSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_image.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Drawn at its own size: no filtering, and a plain copy (opaque, in the backing store's
    // format). Just after a resize, until the picture drawn at the new size is in, the one of the
    // size before is stretched over the widget, not shown small in a corner of black.
    if (m_image.deviceIndependentSize() == QSizeF(size())) painter.drawImage(QPointF(0, 0), m_image);
    else painter.drawImage(QRectF(rect()), m_image);
}

void MpvSoftwareSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_hasFrame) render(true);
}

void MpvSoftwareSurface::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Takes the picture back from a surface that took it over meanwhile.
    if (!isAttached()) attach();
}
