#include "presentation/widgets/player/MpvGlSurface.h"

#include "logic/player/AppVideoController.h"
#include "logic/player/MpvRenderContext.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <memory>

namespace {

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
}

} // namespace

MpvGlSurface::MpvGlSurface(AppVideoController *controller, QWidget *parent)
    : QOpenGLWidget(parent), m_controller(controller)
{
    connect(this, &QOpenGLWidget::frameSwapped, this, [this] {
        if (m_context) m_context->reportSwap();
    });
}

MpvGlSurface::~MpvGlSurface()
{
    // The base class destroys the context after this part of the object is gone.
    if (context()) disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MpvGlSurface::detach);
    detach();
}

bool MpvGlSurface::isAttached() const
{
    return m_context && m_context->isActive();
}

void MpvGlSurface::initializeGL()
{
    // The widget's context is made again when it moves to another window: mpv's objects in it
    // must go first.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &MpvGlSurface::detach, Qt::UniqueConnection);
    attach();
}

void MpvGlSurface::attach()
{
    if (isAttached() || !m_controller || !context()) return;
    // Inside initializeGL() the context is current already and must stay so.
    const bool wasCurrent = QOpenGLContext::currentContext() == context();
    if (!wasCurrent) makeCurrent();
    m_context = m_controller->createRenderContext(MpvRenderContext::Api::OpenGl, &procAddress, nullptr);
    if (!wasCurrent) doneCurrent();
    if (!m_context) return;
    // The context is freed when another surface takes the picture over, from inside that
    // surface's own initialisation: the context current then (the other surface's) must be
    // current again afterwards, or mpv's new objects are made without one.
    struct Previous {
        QPointer<QOpenGLContext> context;
        QSurface *surface = nullptr;
    };
    auto previous = std::make_shared<Previous>();
    m_context->setCurrentHooks(
        [this, previous] {
            QOpenGLContext *current = QOpenGLContext::currentContext();
            previous->context = current;
            previous->surface = current ? current->surface() : nullptr;
            if (current != context()) makeCurrent();
        },
        [this, previous] {
            if (previous->context == context()) return;
            if (previous->context && previous->surface) previous->context->makeCurrent(previous->surface);
            else doneCurrent();
        });
    connect(m_context.get(), &MpvRenderContext::updateRequested, this, &MpvGlSurface::onUpdate);
    connect(m_context.get(), &MpvRenderContext::released, this, qOverload<>(&QWidget::update));
}

void MpvGlSurface::detach()
{
    m_context.reset();
}

void MpvGlSurface::onUpdate()
{
    if (!m_context || !m_context->takeFrameUpdate()) return;
    m_hasFrame = true;
    update();
}

void MpvGlSurface::paintGL()
{
    if (isAttached()) {
        const qreal ratio = devicePixelRatioF();
        m_context->renderOpenGl(int(defaultFramebufferObject()), (QSizeF(size()) * ratio).toSize(), true);
        if (m_hasFrame) Q_EMIT frameDrawn();
        return;
    }
    QOpenGLFunctions *gl = context()->functions();
    gl->glClearColor(0, 0, 0, 1);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

void MpvGlSurface::showEvent(QShowEvent *event)
{
    QOpenGLWidget::showEvent(event);
    if (context() && !isAttached()) attach();
}
