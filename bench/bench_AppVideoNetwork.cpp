// Opening a movie as the player screens do: time from AppVideoController::network(url) (which
// starts the open at once) to the first decoded frame drawn by mpv's software renderer, for the
// 40 s 160x90 test movie served from loopback; and the process's resident memory growth once
// that frame is there. As in the application, whose TV hub loads libmpv on a worker thread and
// keeps it loaded, the library is loaded once before any open and stays loaded, so no open
// reloads it; that cold load is timed and reported on its own, and so is the first open of the
// process, which also loads the decoders. The engine keeps the application's profile, so sound goes to whatever output the
// host has; an open that shows no frame within 10 s is counted as stalled and tried again. Between
// two opens comes an untimed pause of 300 ms, as a viewer's between leaving one player and opening
// the next, in which the application starts the next engine ahead.
#include "logic/player/AppVideoController.h"
#include "logic/player/MpvLibrary.h"
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvRenderContext.h"
#include "support/MediaServer.h"
#include "support/TestMedia.h"

#include "platform/core/ProcessMemory.h"

#include "Verdict.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <mpv/client.h>
#include <mpv/render.h>
#include <qcoro/qcorotask.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QString g_url;
constexpr qint64 kLimitMs = 10000;

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

struct Open {
    bool drawn = false;
    double seconds = 0;
    double grownBytes = 0;
    // Of `seconds`: network() itself (the engine made on the calling thread) and the render context.
    double engineMs = 0;
    double contextMs = 0;
    // Page faults of the whole process over the open: each is the first touch of a page, which on
    // some virtual machines costs tens of microseconds.
    long faults = 0;
};

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A viewer's pause between leaving one player and opening the next (untimed): the application
// gets on with what a player left behind, such as starting the next engine, meanwhile.
void pauseBetweenPlayers()
{
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
}

// One open to the first frame; the controller is released afterwards.
Open openOnce()
{
    pauseBetweenPlayers();
    Open out;
    const double before = residentBytes();
    const long faultsBefore = minorFaults();
    QElapsedTimer clock;
    clock.start();
    std::shared_ptr<AppVideoController> controller = AppVideoController::network(g_url);
    out.engineMs = double(clock.nsecsElapsed()) / 1e6;
    std::unique_ptr<MpvRenderContext> context = controller->createRenderContext(MpvRenderContext::Api::Software);
    out.contextMs = double(clock.nsecsElapsed()) / 1e6 - out.engineMs;
    if (context) {
        QImage frame(640, 360, QImage::Format_RGBX8888);
        QEventLoop loop;
        QObject::connect(context.get(), &MpvRenderContext::updateRequested, &loop, [&] {
            if (context->takeFrameUpdate()) out.drawn = context->renderSoftware(frame) || out.drawn;
            if (out.drawn) loop.quit();
        });
        QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
        loop.exec();
        out.seconds = double(clock.nsecsElapsed()) / 1e9;
        out.faults = minorFaults() - faultsBefore;
        out.grownBytes = residentBytes() - before;
        if (!out.drawn) {
            const AppVideoValue v = controller->value();
            std::fprintf(stderr, "stalled open: initialised %d, playing %d, buffering %d, position %lld ms\n",
                         v.isInitialized, v.isPlaying, v.isBuffering, qint64(v.position.count()));
        }
    }
    context.reset();
    QCoro::waitFor(controller->dispose());
    controller.reset();
    // The released engine object goes on the next turn of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return out;
}

// mpv's own open of the same file, the reference: one engine with its software render context
// made once and kept, as a running mpv has them, and "loadfile" timed to the first frame drawn.
class OwnMpv final : public QObject {
public:
    explicit OwnMpv(const MpvProfile &profile)
    {
        m_mpv = MpvLibrary::get();
        if (!m_mpv) return;
        m_handle = m_mpv->create();
        if (!m_handle) return;
        for (const MpvProfile::Option &option : profile.options())
            m_mpv->set_option_string(m_handle, option.first.constData(), option.second.constData());
        m_mpv->set_option_string(m_handle, "vo", "libmpv");
        m_mpv->set_option_string(m_handle, "vid", "auto");
        m_mpv->set_option_string(m_handle, "hwdec", "auto");
        if (m_mpv->initialize(m_handle) < 0) return;
        m_mpv->set_wakeup_callback(m_handle, &OwnMpv::wake, this);
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (m_mpv->render_context_create(&m_render, m_handle, params) < 0) m_render = nullptr;
        if (m_render) m_mpv->render_context_set_update_callback(m_render, &OwnMpv::wake, this);
    }
    ~OwnMpv() override
    {
        if (m_render) m_mpv->render_context_free(m_render);
        if (m_handle) m_mpv->terminate_destroy(m_handle);
    }
    bool isValid() const { return m_render != nullptr; }
    // Page faults of the process over the last open.
    long lastFaults = 0;

    // Milliseconds from loadfile to the first frame of this file drawn; negative when none came in
    // time. Like a picture surface, it draws whenever the engine asks, also between files: an engine
    // whose render requests go unanswered holds its next command back (about 200 ms after "stop").
    double open(const QString &url)
    {
        const long faultsBefore = minorFaults();
        QElapsedTimer clock;
        clock.start();
        // A frame counts only once the engine has loaded this file and set its video up for it, so
        // the last file's final frame, or the clearing after "stop", is never taken for its first.
        drawFrame();
        m_loaded = false;
        m_videoReady = false;
        m_drawn = false;
        const QByteArray address = url.toUtf8();
        const char *load[] = {"loadfile", address.constData(), nullptr};
        m_mpv->command_async(m_handle, 0, load);
        // Started playing, as the application's open does (the profile creates the engine paused).
        const char *no = "no";
        m_mpv->set_property_async(m_handle, 0, "pause", MPV_FORMAT_STRING, &no);
        const bool drawn = until([this] { return m_drawn; });
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        lastFaults = minorFaults() - faultsBefore;
        // Back to idle before the next open.
        m_ended = false;
        const char *stop[] = {"stop", nullptr};
        m_mpv->command_async(m_handle, 0, stop);
        if (!until([this] { return m_ended; })) return -1;
        return drawn ? ms : -1;
    }

private:
    static void wake(void *self)
    {
        QMetaObject::invokeMethod(static_cast<OwnMpv *>(self), [self] { static_cast<OwnMpv *>(self)->drain(); },
                                  Qt::QueuedConnection);
    }
    void drain()
    {
        for (;;) {
            const mpv_event *event = m_mpv->wait_event(m_handle, 0);
            if (!event || event->event_id == MPV_EVENT_NONE) break;
            if (event->event_id == MPV_EVENT_END_FILE) m_ended = true;
            if (event->event_id == MPV_EVENT_FILE_LOADED) m_loaded = true;
            if (event->event_id == MPV_EVENT_VIDEO_RECONFIG && m_loaded) m_videoReady = true;
        }
        if (drawFrame() && m_videoReady) m_drawn = true;
        if (m_step && m_step()) m_loop.quit();
    }
    bool drawFrame()
    {
        if (!(m_mpv->render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME)) return false;
        int size[2] = {m_frame.width(), m_frame.height()};
        size_t stride = size_t(m_frame.bytesPerLine());
        char format[] = "rgb0";
        int block = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
            {MPV_RENDER_PARAM_SW_SIZE, size},
            {MPV_RENDER_PARAM_SW_FORMAT, format},
            {MPV_RENDER_PARAM_SW_STRIDE, &stride},
            {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        return m_mpv->render_context_render(m_render, params) >= 0;
    }
    template <class F>
    bool until(F step)
    {
        bool done = false;
        m_step = [&] { return done = done || step(); };
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        limit.start(kLimitMs);
        m_loop.exec();
        m_step = nullptr;
        return done;
    }

    const MpvLibrary *m_mpv = nullptr;
    mpv_handle *m_handle = nullptr;
    mpv_render_context *m_render = nullptr;
    QImage m_frame{640, 360, QImage::Format_RGBX8888};
    QEventLoop m_loop;
    std::function<bool()> m_step;
    bool m_ended = false;
    bool m_loaded = false;
    bool m_videoReady = false;
    bool m_drawn = false;
};

double g_ownMedianMs = -1;
constexpr double kWithinOwnMs = 5;

double median(QList<double> values)
{
    if (values.isEmpty()) return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void BM_MpvOwnOpen(benchmark::State &state)
{
    OwnMpv mpv(MpvProfile::iptv(MpvProfile::defaultCacheDir()));
    if (!mpv.isValid()) {
        state.SkipWithError("libmpv refused the engine or its render context");
        return;
    }
    // Its own first open loads the decoders, as the application's first open does.
    mpv.open(g_url);
    QList<double> times;
    QList<double> faults;
    for (auto _ : state) {
        const double ms = mpv.open(g_url);
        faults << double(mpv.lastFaults);
        if (ms < 0) {
            state.SkipWithError("no frame, or no stop, within 10 s");
            return;
        }
        times << ms;
        state.SetIterationTime(ms / 1000.0);
    }
    g_ownMedianMs = median(times);
    state.counters["median_ms"] = g_ownMedianMs;
    std::printf("mpv's own open of the same file (engine and render context kept): median %.1f ms to the first frame "
                "(the reference), page faults over an open: median %.0f\n",
                g_ownMedianMs, median(faults));
}
BENCHMARK(BM_MpvOwnOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_NetworkToFirstFrame(benchmark::State &state)
{
    double grownSum = 0;
    double grownPeak = 0;
    int stalled = 0;
    QList<double> times;
    QList<double> engines;
    QList<double> contexts;
    QList<double> faults;
    // mpv's own open again, one just before each of ours, so that both see the same load of a
    // shared machine: the reference of the verdict.
    OwnMpv mpv(MpvProfile::iptv(MpvProfile::defaultCacheDir()));
    if (!mpv.isValid() || mpv.open(g_url) < 0) {
        state.SkipWithError("libmpv refused the reference engine, or it showed no frame");
        return;
    }
    QList<double> own;
    for (auto _ : state) {
        if (const double ms = mpv.open(g_url); ms >= 0) own << ms;
        Open open = openOnce();
        for (int retry = 0; !open.drawn && retry < 9; ++retry) {
            ++stalled;
            open = openOnce();
        }
        if (!open.drawn) {
            state.SkipWithError("no frame within 10 s, ten times in a row");
            break;
        }
        state.SetIterationTime(open.seconds);
        times << open.seconds * 1000.0;
        engines << open.engineMs;
        contexts << open.contextMs;
        faults << double(open.faults);
        grownSum += open.grownBytes;
        grownPeak = std::max(grownPeak, open.grownBytes);
    }
    if (state.iterations() > 0) {
        state.counters["rss_growth_MiB"] = grownSum / double(state.iterations()) / (1024.0 * 1024.0);
        state.counters["rss_growth_peak_MiB"] = grownPeak / (1024.0 * 1024.0);
        state.counters["stalled_opens"] = stalled;
    }
    const double warm = median(times);
    if (warm < 0) return;
    state.counters["median_ms"] = warm;
    const double ownBeside = median(own);
    state.counters["own_median_ms"] = ownBeside;
    std::printf("AppVideoController::network to the first frame, warm: median %.1f ms against mpv's own %.1f ms "
                "in turns with it (%.1f ms on its own before; target: within %.0f ms of mpv's)\n",
                warm, ownBeside, g_ownMedianMs, kWithinOwnMs);
    std::printf("of which network() itself (making the engine): median %.1f ms; the render context: median %.1f ms; "
                "page faults over an open: median %.0f\n",
                median(engines), median(contexts), median(faults));
    if (ownBeside >= 0)
        printVerdict("player, network() to the first frame, warm, median", warm, ownBeside + kWithinOwnMs, "ms");
}
BENCHMARK(BM_NetworkToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    // As the application's main() does first.
    ProcessMemory::configure();
    QGuiApplication app(argc, argv);
    // The engine's disk cache goes to a test folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    const QString movie = TestMedia::movie(dir.path());
    if (movie.isEmpty()) {
        std::fprintf(stderr, "ffmpeg could not make the test movie\n");
        return 1;
    }
    MediaServer server;
    server.serve(QStringLiteral("/movie/bench/bench/1.mkv"), TestMedia::read(movie), "video/x-matroska");
    g_url = server.baseUrl().toString() + QStringLiteral("/movie/bench/bench/1.mkv");

    // Loaded and kept as the TV hub does.
    const double rssBeforeLibrary = residentBytes();
    QElapsedTimer libraryClock;
    libraryClock.start();
    MpvLibrary::pin();
    if (!MpvLibrary::preload().result()) {
        std::fprintf(stderr, "libmpv could not be loaded\n");
        return 1;
    }
    std::printf("cold load of libmpv (on a worker thread, kept loaded from then on): %.1f ms, resident memory "
                "+%.1f MiB\n",
                double(libraryClock.nsecsElapsed()) / 1e6, (residentBytes() - rssBeforeLibrary) / (1024.0 * 1024.0));
    const double rssBefore = residentBytes();
    const Open cold = openOnce();
    if (cold.drawn) {
        std::printf("first open of the process: %.1f ms to the first decoded frame, resident memory +%.1f MiB "
                    "(+%.1f MiB after release)\n",
                    cold.seconds * 1000.0, cold.grownBytes / (1024.0 * 1024.0),
                    (residentBytes() - rssBefore) / (1024.0 * 1024.0));
    } else {
        std::printf("first open of the process: no frame within 10 s\n");
    }
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
