#pragma once
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

struct mpv_render_context;
class MpvEngine;
class MpvLibrary;

// mpv's render API for one engine: OpenGL (for the application's surface) or mpv's software
// renderer into a QImage (where OpenGL is missing: headless runs and screenshots). libmpv allows
// one render context per engine, so creating one releases the one another surface held.
//
// OpenGL render calls are made on the owner's thread (the UI thread); updateRequested() arrives
// there too. Software frames are drawn on a worker thread of the context (renderSoftwareAsync):
// mpv's software scaler hands slices to its own threads and waits for them, a wait that must not
// fall on the UI thread. Render calls never wait for a frame's display time: mpv hands each frame
// over when it is due (the profiles set no timing offset) and says so through updateRequested(),
// and the surfaces draw it then.
class MpvRenderContext final : public QObject {
    Q_OBJECT
public:
    enum class Api { OpenGl, Software };
    using GetProcAddress = void *(*)(void *context, const char *name);

    // Null when the engine is gone or mpv refuses. For OpenGl the surface's context must be
    // current and getProcAddress resolve its functions. Attaching turns the engine's video on.
    static std::unique_ptr<MpvRenderContext> create(MpvEngine *engine, Api api, GetProcAddress getProcAddress = nullptr,
                                                    void *getProcAddressContext = nullptr);
    ~MpvRenderContext() override;
    // The kind of the last context made in this process, if any: an engine made ahead comes with
    // a software context when that is what the surfaces use.
    static std::optional<Api> lastApi();

    Api api() const { return m_api; }
    // False once released (engine gone, or taken over by another surface).
    bool isActive() const { return m_context != nullptr; }

    // An OpenGL context must be current while it is freed: the surface gives the calls that
    // make its context current and done again.
    void setCurrentHooks(std::function<void()> makeCurrent, std::function<void()> doneCurrent);

    // Asks mpv what changed; true when a new video frame waits to be drawn.
    bool takeFrameUpdate();
    // Draws into the framebuffer object (0: the default) of the current context.
    void renderOpenGl(int fbo, QSize pixelSize, bool flipY);
    // Draws the current frame into target (Format_RGBX8888, any size); false when nothing was drawn.
    bool renderSoftware(QImage &target);

    struct SoftwareFrame {
        QImage image;          // the target given, drawn into when `drawn`
        bool newFrame = false; // mpv had a new video frame
        bool drawn = false;
    };
    // On the context's worker thread: asks mpv what changed and, when a new frame waits (or
    // `redraw`), draws it into an RGB32 image of `pixels` (`target` reused when it fits: RGB32 is
    // the format of the window's backing store, so painting it is a plain copy); `done` then
    // runs on the owner's thread, unless the context is gone by then. One call at a time: the next
    // waits for this one's `done`.
    void renderSoftwareAsync(QImage target, QSize pixels, bool redraw, std::function<void(SoftwareFrame)> done);
    void reportSwap();

    // Frees the context now (after a software frame being drawn, if any); released() follows.
    // Safe to call more than once.
    void release();

Q_SIGNALS:
    // mpv has something new to draw (a frame or a redraw).
    void updateRequested();
    void released();

private:
    MpvRenderContext(MpvEngine *engine, Api api, mpv_render_context *context, const MpvLibrary *mpv);
    // -1 until a context is made.
    static inline std::atomic<int> s_lastApi{-1};
    static void onUpdate(void *self);
    void deliverUpdate();

    // What the worker thread shares: render calls and the free happen under its lock.
    struct Shared;

    QPointer<MpvEngine> m_engine;
    Api m_api;
    mpv_render_context *m_context = nullptr;
    const MpvLibrary *m_mpv = nullptr;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QThreadPool> m_worker;
    std::function<void()> m_makeCurrent;
    std::function<void()> m_doneCurrent;
    std::atomic<bool> m_updateQueued{false};
};
