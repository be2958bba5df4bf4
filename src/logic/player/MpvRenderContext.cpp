#include "logic/player/MpvRenderContext.h"

#include "logic/player/MpvEngine.h"

#include "logic/player/MpvLibrary.h"

#include <QMetaObject>
#include <QThreadPool>
#include <mpv/render_gl.h>
#include <mutex>

struct MpvRenderContext::Shared {
    std::mutex lock;
    mpv_render_context *context = nullptr;
    const MpvLibrary *mpv = nullptr;
};

namespace {

// mpv's name of the same byte order as Qt's RGB32 (0xffRRGGBB in a native 32-bit word).
constexpr const char *kRgb32Name = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "bgr0" : "0rgb";

// mpv leaves the padding byte at 0, where RGB32 wants 0xff: painted as it is, the picture would be
// transparent wherever the backing store keeps alpha.
void makeOpaque(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0, width = image.width(); x < width; ++x) line[x] |= 0xff000000u;
    }
}

// Into an image of Format_RGBX8888 or Format_RGB32; mpv's result code.
int renderSoftwareInto(const MpvLibrary *mpv, mpv_render_context *context, QImage &target)
{
    int size[2] = {target.width(), target.height()};
    size_t stride = size_t(target.bytesPerLine());
    char format[8] = {};
    qstrncpy(format, target.format() == QImage::Format_RGB32 ? kRgb32Name : "rgb0", sizeof format);
    int block = 0;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, target.bits()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    return mpv->render_context_render(context, params);
}

} // namespace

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
    if (mpv_render_context *ready = std::exchange(engine->m_readyContext, nullptr)) {
        if (api == Api::Software)
            context = ready;
        else
            mpv->render_context_free(ready); // mpv allows one context per handle
    }
    if (!context && (mpv->render_context_create(&context, engine->m_handle, params) < 0 || !context)) return nullptr;
    s_lastApi.store(int(api), std::memory_order_relaxed);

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

std::optional<MpvRenderContext::Api> MpvRenderContext::lastApi()
{
    const int api = s_lastApi.load(std::memory_order_relaxed);
    if (api < 0) return std::nullopt;
    return Api(api);
}

MpvRenderContext::MpvRenderContext(MpvEngine *engine, Api api, mpv_render_context *context, const MpvLibrary *mpv)
    : m_engine(engine), m_api(api), m_context(context), m_mpv(mpv), m_shared(std::make_shared<Shared>())
{
    m_shared->context = context;
    m_shared->mpv = mpv;
}

MpvRenderContext::~MpvRenderContext()
{
    release();
    // A frame being drawn posts its result to this object: it must be done before this goes.
    if (m_worker) m_worker->waitForDone();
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
    const std::lock_guard guard(m_shared->lock);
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
    const std::lock_guard guard(m_shared->lock);
    return renderSoftwareInto(m_mpv, m_context, target) >= 0;
}

void MpvRenderContext::renderSoftwareAsync(QImage target, QSize pixels, bool redraw,
                                           std::function<void(SoftwareFrame)> done)
{
    if (!m_context || m_api != Api::Software || pixels.isEmpty()) return;
    if (!m_worker) {
        m_worker = std::make_unique<QThreadPool>();
        m_worker->setMaxThreadCount(1);
        // One thread for the context's whole life, not one started per frame.
        m_worker->setExpiryTimeout(-1);
    }
    m_worker->start([this, shared = m_shared, target = std::move(target), pixels, redraw,
                     done = std::move(done)]() mutable {
        SoftwareFrame out;
        {
            const std::lock_guard guard(shared->lock);
            if (!shared->context) return;
            out.newFrame = (shared->mpv->render_context_update(shared->context) & MPV_RENDER_UPDATE_FRAME) != 0;
            if (out.newFrame || redraw) {
                // A target still shared (e.g. a copy of the last picture kept by a caller) is
                // copied by bits(); one of another size or format is made afresh.
                if (target.size() != pixels || target.format() != QImage::Format_RGB32)
                    target = QImage(pixels, QImage::Format_RGB32);
                out.drawn = renderSoftwareInto(shared->mpv, shared->context, target) >= 0;
            }
        }
        if (out.drawn) makeOpaque(target);
        out.image = std::move(target);
        // The destructor waits for this job, so the object is alive here; an event still queued
        // when it goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, done = std::move(done), out = std::move(out)]() mutable {
                if (m_context) done(std::move(out));
            },
            Qt::QueuedConnection);
    });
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
    {
        // Waits for a software frame being drawn on the worker thread, if any.
        const std::lock_guard guard(m_shared->lock);
        m_shared->context = nullptr;
        if (m_makeCurrent) m_makeCurrent();
        m_mpv->render_context_free(context);
        if (m_doneCurrent) m_doneCurrent();
    }
    Q_EMIT released();
}
