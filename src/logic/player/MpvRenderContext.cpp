#include "logic/player/MpvRenderContext.h"

#include "logic/player/MpvEngine.h"

#include "logic/player/MpvLibrary.h"

#include <QMetaObject>
#include <mpv/render_gl.h>

std::unique_ptr<MpvRenderContext> MpvRenderContext::create(MpvEngine *engine, Api api, GetProcAddress getProcAddress,
                                                           void *getProcAddressContext)
{
    if (!engine || !engine->m_handle) return nullptr;
    if (api == Api::OpenGl && !getProcAddress) return nullptr;
    if (engine->m_renderContext) engine->m_renderContext->release();

    mpv_opengl_init_params glInit{getProcAddress, getProcAddressContext};
    mpv_render_param params[3] = {};
    params[0].type = MPV_RENDER_PARAM_API_TYPE;
    params[0].data = const_cast<char *>(api == Api::OpenGl ? MPV_RENDER_API_TYPE_OPENGL : MPV_RENDER_API_TYPE_SW);
    if (api == Api::OpenGl) {
        params[1].type = MPV_RENDER_PARAM_OPENGL_INIT_PARAMS;
        params[1].data = &glInit;
    }
    mpv_render_context *context = nullptr;
    const MpvLibrary *mpv = engine->m_mpv;
    if (mpv->render_context_create(&context, engine->m_handle, params) < 0 || !context) return nullptr;

    std::unique_ptr<MpvRenderContext> out(new MpvRenderContext(engine, api, context, mpv));
    engine->m_renderContext = out.get();
    connect(engine, &MpvEngine::aboutToTerminate, out.get(), &MpvRenderContext::release);
    mpv->render_context_set_update_callback(context, &MpvRenderContext::onUpdate, out.get());
    // Freeing an earlier context switched video off for good; selecting "no" first makes the
    // "auto" below a real change.
    engine->setProperty("vid", "no");
    engine->setProperty("vo", "libmpv");
    engine->setProperty("hwdec", "auto");
    engine->setProperty("vid", "auto");
    return out;
}

MpvRenderContext::MpvRenderContext(MpvEngine *engine, Api api, mpv_render_context *context, const MpvLibrary *mpv)
    : m_engine(engine), m_api(api), m_context(context), m_mpv(mpv)
{
}

MpvRenderContext::~MpvRenderContext()
{
    release();
}

void MpvRenderContext::setCurrentHooks(std::function<void()> makeCurrent, std::function<void()> doneCurrent)
{
    m_makeCurrent = std::move(makeCurrent);
    m_doneCurrent = std::move(doneCurrent);
}

void MpvRenderContext::onUpdate(void *self)
{
    // Called on one of mpv's threads; render calls are not allowed here.
    auto *context = static_cast<MpvRenderContext *>(self);
    if (context->m_updateQueued.exchange(true)) return;
    QMetaObject::invokeMethod(context, &MpvRenderContext::deliverUpdate, Qt::QueuedConnection);
}

void MpvRenderContext::deliverUpdate()
{
    m_updateQueued = false;
    if (m_context) Q_EMIT updateRequested();
}

bool MpvRenderContext::takeFrameUpdate()
{
    if (!m_context) return false;
    return (m_mpv->render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME) != 0;
}

void MpvRenderContext::renderOpenGl(int fbo, QSize pixelSize, bool flipY)
{
    if (!m_context || m_api != Api::OpenGl || pixelSize.isEmpty()) return;
    mpv_opengl_fbo target{fbo, pixelSize.width(), pixelSize.height(), 0};
    int flip = flipY ? 1 : 0;
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &target},
        {MPV_RENDER_PARAM_FLIP_Y, &flip},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    m_mpv->render_context_render(m_context, params);
}

bool MpvRenderContext::renderSoftware(QImage &target)
{
    if (!m_context || m_api != Api::Software || target.isNull()) return false;
    if (target.format() != QImage::Format_RGBX8888) target = target.convertToFormat(QImage::Format_RGBX8888);
    int size[2] = {target.width(), target.height()};
    size_t stride = size_t(target.bytesPerLine());
    char format[] = "rgb0";
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, target.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    return m_mpv->render_context_render(m_context, params) >= 0;
}

void MpvRenderContext::reportSwap()
{
    if (m_context) m_mpv->render_context_report_swap(m_context);
}

void MpvRenderContext::release()
{
    if (!m_context) return;
    mpv_render_context *context = std::exchange(m_context, nullptr);
    m_mpv->render_context_set_update_callback(context, nullptr, nullptr);
    if (m_makeCurrent) m_makeCurrent();
    m_mpv->render_context_free(context);
    if (m_doneCurrent) m_doneCurrent();
    Q_EMIT released();
}
