// How long the UI thread stops answering while a picture surface plays: a 1 ms timer on the UI
// thread records how late each of its ticks comes, during 10 s of playback of the 40 s 25 fps
// test movie served from loopback, drawn into a 1280x720 window by the software surface and by
// the OpenGL surface. Target: no gap above 16 ms (one frame of the interface at 60 Hz).
// The longest gap, and the longest single event, are split into the thread's own work, time it was
// runnable but preempted, and time asleep: sleep inside an event handler is a wait (a lock, another
// thread), preemption is the host's load.
//
// The OpenGL surface needs a display, e.g. with Mesa on a virtual one:
//   xvfb-run -a -s "-screen 0 1280x720x24" env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 \
//     build/bench/bench_PlaybackUiGaps
// Without one (offscreen) only the software surface runs.
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"
#include "platform/core/ProcessMemory.h"
#include "platform/ui/SystemInterface.h"
#include "presentation/widgets/player/MpvGlSurface.h"
#include "presentation/widgets/player/MpvSoftwareSurface.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "support/MediaServer.h"
#include "support/TestMedia.h"
#include "support/ui/QuietBackend.h"

#include "UiThreadGaps.h"
#include "Verdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QHash>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <qcoro/qcorotask.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QString g_url;
QString g_cacheDir;
constexpr qint64 kPlaybackMs = 10000;
constexpr qint64 kFirstFrameLimitMs = 15000;
constexpr double kTargetMs = 16.0;

// SoftwareDefaultScalers: the software surface with mpv's own scalers (the profile's cheap ones
// taken out), to show what they save in the same run.
enum class Kind { Software, SoftwareDefaultScalers, OpenGl };

const char *nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Software: return "software";
    case Kind::SoftwareDefaultScalers: return "software (mpv's default scalers)";
    case Kind::OpenGl: return "OpenGL";
    }
    return "";
}

// The calling thread's scheduler figures (Linux /proc/thread-self/schedstat): time on a processor
// and time spent runnable but waiting for one. What is left of a stretch of wall time is time
// asleep: the thread waited for something (an event, a lock, another thread).
class SchedClock {
public:
    SchedClock() : m_fd(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
    ~SchedClock()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    SchedClock(const SchedClock &) = delete;
    SchedClock &operator=(const SchedClock &) = delete;
    bool isValid() const { return m_fd >= 0; }
    // Milliseconds waiting for a processor since the thread started; 0 where unknown.
    double runDelayMs() const
    {
        char text[96];
        const ssize_t n = m_fd >= 0 ? ::pread(m_fd, text, sizeof text - 1, 0) : -1;
        if (n <= 0) return 0;
        text[n] = 0;
        unsigned long long onCpu = 0;
        unsigned long long waiting = 0;
        if (std::sscanf(text, "%llu %llu", &onCpu, &waiting) != 2) return 0;
        return double(waiting) / 1e6;
    }

private:
    int m_fd;
};

// One stretch of the UI thread's wall time, split up.
struct Split {
    double wallMs = 0;
    double ownMs = 0;      // on a processor (thread CPU time)
    double runQueueMs = 0; // runnable, waiting for a processor: preempted
    double asleepMs() const { return std::max(0.0, wallMs - ownMs - runQueueMs); }
};

// Times every UI-thread event in wall time, CPU time and run-queue time, to name the one that
// held the thread longest while recording: a long wait inside a handler (a lock, a wait on
// another thread) shows as sleep within that event.
class GapApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!recording || QThread::currentThread() != thread() || m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        // Named before delivery: the receiver may be gone once its event is handled.
        const int type = int(event->type());
        const char *className = receiver->metaObject()->className();
        const qint64 wall0 = m_clock.nsecsElapsed();
        const double cpu0 = threadCpuMs();
        const double queue0 = m_sched.runDelayMs();
        const bool r = QApplication::notify(receiver, event);
        const Split split{double(m_clock.nsecsElapsed() - wall0) / 1e6, threadCpuMs() - cpu0,
                          m_sched.runDelayMs() - queue0};
        --m_depth;
        const QString kind = QStringLiteral("event %1 to %2").arg(type).arg(QString::fromLatin1(className));
        Cost &cost = costs[kind];
        ++cost.count;
        cost.totalMs += split.ownMs;
        cost.maxMs = std::max(cost.maxMs, split.ownMs);
        if (split.wallMs > longest.wallMs) {
            longest = split;
            what = kind;
        }
        return r;
    }
    void startRecording()
    {
        longest = {};
        what.clear();
        costs.clear();
        m_clock.start();
        recording = true;
    }
    // The thread's own work per kind of event.
    struct Cost {
        int count = 0;
        double totalMs = 0;
        double maxMs = 0;
    };
    QHash<QString, Cost> costs;
    bool recording = false;
    Split longest;
    QString what;

private:
    int m_depth = 0;
    QElapsedTimer m_clock;
    SchedClock m_sched;
};

GapApplication *g_app = nullptr;

// The machine's own floor, measured beside the UI thread in the same stretch: a bare thread of
// this process that only sleeps 1 ms at a time. Its longest gap is what the host's load (other
// processes, and the virtual machine's host) does to a thread with no work at all.
class BareThread {
public:
    void start()
    {
        m_stop = false;
        m_thread = std::thread([this] { run(); });
    }
    Split stop()
    {
        m_stop = true;
        m_thread.join();
        return m_longest;
    }

private:
    void run()
    {
        const SchedClock sched;
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        double lastCpu = threadCpuMs();
        double lastQueue = sched.runDelayMs();
        while (!m_stop) {
            const timespec oneMs{0, 1000000};
            nanosleep(&oneMs, nullptr);
            const qint64 now = clock.nsecsElapsed();
            const double cpu = threadCpuMs();
            const double queue = sched.runDelayMs();
            const double wall = double(now - last) / 1e6;
            if (wall > m_longest.wallMs) m_longest = {wall, cpu - lastCpu, queue - lastQueue};
            last = now;
            lastCpu = cpu;
            lastQueue = queue;
        }
    }
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    Split m_longest;
};

struct Run {
    bool played = false;
    double firstPictureMs = 0;
    double longestMs = 0;
    double longestBusyMs = 0;
    Split longestGap;       // the longest tick-to-tick stretch, its 1 ms wait included
    Split longestEvent;     // the UI-thread event that took longest (wall)
    QString longestEventName;
    Split bareThread;       // the reference: a bare thread's longest 1 ms sleep, same stretch
    double p99Ms = 0;
    int over16 = 0;
    int ticks = 0;
    int frames = 0;
};

// Runs the loop until done() or the limit.
template <typename Done>
void spin(qint64 limitMs, Done done)
{
    runLoopUntil(done, int(limitMs), 2);
}

// firstPictureOnly: stops at the first picture (the process's first open, which also loads the
// library and the decoders, so that the timed runs compare warm opens).
Run playOnce(Kind kind, bool firstPictureOnly = false)
{
    Run out;
    MpvProfile profile = MpvProfile::iptv(g_cacheDir);
    profile.set("ao", "null");
    if (kind == Kind::SoftwareDefaultScalers)
        for (const char *name : {"zimg-scaler", "zimg-dither", "sws-scaler"}) profile.remove(name);
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    auto controller = MpvVideoController::create(g_url, std::nullopt, profile);

    QWidget window;
    window.resize(1280, 720);
    QWidget *surface = nullptr;
    int frames = 0;
    if (kind != Kind::OpenGl) {
        auto *software = new MpvSoftwareSurface(controller.get(), &window);
        QObject::connect(software, &MpvSoftwareSurface::frameDrawn, software, [&frames] { ++frames; });
        surface = software;
    } else {
        auto *gl = new MpvGlSurface(controller.get(), &window);
        QObject::connect(gl, &MpvGlSurface::frameDrawn, gl, [&frames] { ++frames; });
        surface = gl;
    }
    surface->setGeometry(window.rect());
    window.show();

    // Timing starts with the picture, not with the open.
    spin(kFirstFrameLimitMs, [&] { return frames > 0; });
    out.firstPictureMs = double(sinceOpen.nsecsElapsed()) / 1e6;
    if (frames == 0) {
        std::fprintf(stderr, "no frame within %lld ms\n", kFirstFrameLimitMs);
    } else if (!firstPictureOnly) {
        std::vector<double> late;
        // Room for every tick (about 1.3 per ms): growing the vector inside a tick maps fresh
        // memory, and the map call can wait on the process's memory lock held by mpv's threads.
        late.reserve(size_t(kPlaybackMs) * 3);
        QElapsedTimer clock;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        qint64 last = 0;
        double lastCpu = 0;
        const SchedClock sched;
        double lastQueue = 0;
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            const qint64 now = clock.nsecsElapsed();
            const double cpu = threadCpuMs();
            const double queue = sched.runDelayMs();
            const double wall = double(now - last) / 1e6;
            late.push_back(std::max(0.0, wall - 1.0));
            out.longestBusyMs = std::max(out.longestBusyMs, cpu - lastCpu - 1.0);
            if (wall > out.longestGap.wallMs) out.longestGap = {wall, cpu - lastCpu, queue - lastQueue};
            last = now;
            lastCpu = cpu;
            lastQueue = queue;
        });
        const int framesBefore = frames;
        BareThread bare;
        bare.start();
        g_app->startRecording();
        clock.start();
        lastCpu = threadCpuMs();
        lastQueue = sched.runDelayMs();
        tick.start();
        spin(kPlaybackMs + 1000, [&] { return clock.elapsed() >= kPlaybackMs; });
        tick.stop();
        g_app->recording = false;
        out.bareThread = bare.stop();
        out.longestEvent = g_app->longest;
        out.longestEventName = g_app->what;
        // The kinds that make up most of the thread's work.
        for (auto it = g_app->costs.cbegin(); it != g_app->costs.cend(); ++it)
            if (it->totalMs > 20)
                std::printf("  UI-thread work, %s: %d times, %.1f ms in all, at most %.2f ms\n", qPrintable(it.key()),
                            it->count, it->totalMs, it->maxMs);
        out.frames = frames - framesBefore;
        out.ticks = int(late.size());
        if (!late.empty()) {
            out.played = true;
            std::sort(late.begin(), late.end());
            out.longestMs = late.back();
            out.p99Ms = late[std::min(late.size() - 1, late.size() * 99 / 100)];
            out.over16 = int(late.end() - std::upper_bound(late.begin(), late.end(), kTargetMs));
        }
    }
    window.hide();
    QCoro::waitFor(controller->dispose());
    delete surface;
    controller.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return out;
}

void report(benchmark::State &state, Kind kind)
{
    if (kind == Kind::OpenGl && !PlayerSurface::openGlAvailable()) {
        state.SkipWithError("no OpenGL context can be made here (run under a display)");
        return;
    }
    Run worst;
    for (auto _ : state) {
        const Run run = playOnce(kind);
        if (!run.played) {
            state.SkipWithError("the test movie showed no picture");
            return;
        }
        state.SetIterationTime(run.longestMs / 1000.0);
        if (run.longestMs >= worst.longestMs) worst = run;
        std::printf("%s surface: first picture %.0f ms after the open; longest UI-thread gap %.1f ms (%.1f ms of the "
                    "thread's own work), 99th percentile %.1f ms, %d ticks late by more than 16 ms, %d frames in 10 s "
                    "(target: no gap above %.0f ms); load %s\n",
                    nameOf(kind), run.firstPictureMs, run.longestMs, run.longestBusyMs, run.p99Ms, run.over16,
                    run.frames, kTargetMs, qPrintable(loadAverage()));
        const Split &g = run.longestGap;
        const Split &e = run.longestEvent;
        std::printf("  longest gap, where its %.1f ms went (1 ms of it the timer's wait): %.1f ms own work, %.1f ms "
                    "runnable but preempted, %.1f ms asleep\n"
                    "  longest UI-thread event (%s): %.1f ms, of it %.1f ms own work, %.1f ms preempted, %.1f ms asleep "
                    "(waiting inside the handler)\n",
                    g.wallMs, g.ownMs, g.runQueueMs, g.asleepMs(), qPrintable(e.wallMs > 0 ? run.longestEventName : QStringLiteral("none")),
                    e.wallMs, e.ownMs, e.runQueueMs, e.asleepMs());
        const Split &b = run.bareThread;
        std::printf("  reference, same 10 s: a bare thread sleeping 1 ms at a time had a longest gap of %.1f ms (%.1f ms "
                    "own, %.1f ms preempted, %.1f ms asleep)\n",
                    b.wallMs - 1.0, b.ownMs, b.runQueueMs, b.asleepMs());
        std::fflush(stdout);
    }
    state.counters["longest_gap_ms"] = worst.longestMs;
    state.counters["longest_busy_ms"] = worst.longestBusyMs;
    state.counters["p99_gap_ms"] = worst.p99Ms;
    state.counters["gaps_over_16ms"] = worst.over16;
    state.counters["frames"] = worst.frames;
    state.counters["target_ms"] = kTargetMs;
    state.counters["first_picture_ms"] = worst.firstPictureMs;
    state.counters["gap_preempted_ms"] = worst.longestGap.runQueueMs;
    state.counters["gap_asleep_ms"] = worst.longestGap.asleepMs();
    state.counters["longest_event_asleep_ms"] = worst.longestEvent.asleepMs();
    state.counters["bare_thread_gap_ms"] = worst.bareThread.wallMs - 1.0;
    // mpv's default scalers are the comparison, not a way the application plays.
    if (kind == Kind::SoftwareDefaultScalers) return;
    const QByteArray surface = kind == Kind::Software ? "software" : "OpenGL";
    printVerdict(("playback, " + surface + " surface, longest UI-thread gap").constData(), worst.longestMs, kTargetMs,
                 "ms");
    printVerdict(("playback, " + surface + " surface, longest UI-thread own work").constData(), worst.longestBusyMs,
                 kTargetMs, "ms");
}

void BM_UiGapSoftwareSurface(benchmark::State &state)
{
    report(state, Kind::Software);
}
void BM_UiGapSoftwareSurfaceDefaultScalers(benchmark::State &state)
{
    report(state, Kind::SoftwareDefaultScalers);
}
void BM_UiGapOpenGlSurface(benchmark::State &state)
{
    report(state, Kind::OpenGl);
}
// The reported time is the longest gap of the run.
BENCHMARK(BM_UiGapSoftwareSurface)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UiGapSoftwareSurfaceDefaultScalers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UiGapOpenGlSurface)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // As the application's main() does first.
    ProcessMemory::configure();
    GapApplication app(argc, argv);
    g_app = &app;
    // The engine's disk cache goes to a test folder, not the user's.
    QStandardPaths::setTestModeEnabled(true);
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
    QTemporaryDir dir;
    g_cacheDir = dir.path();
    const QString movie = TestMedia::movie(dir.path());
    if (movie.isEmpty()) {
        std::fprintf(stderr, "ffmpeg could not make the test movie\n");
        return 1;
    }
    MediaServer server;
    server.serve(QStringLiteral("/movie/bench/bench/1.mkv"), TestMedia::read(movie), "video/x-matroska");
    g_url = server.baseUrl().toString() + QStringLiteral("/movie/bench/bench/1.mkv");

    if (PlayerSurface::openGlAvailable()) {
        const QByteArray renderer = PlayerSurface::openGlRenderer();
        std::printf("OpenGL renderer here: %s; the application draws the picture with the %s surface\n",
                    renderer.constData(), PlayerSurface::isSoftwareRenderer(renderer) ? "software" : "OpenGL");
    } else {
        std::printf("no OpenGL context here; the application draws the picture with the software surface\n");
    }
    const Run warmUp = playOnce(Kind::Software, true);
    std::printf("first open of the process (library and decoders loaded): first picture after %.0f ms\n",
                warmUp.firstPictureMs);
    std::fflush(stdout);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SystemInterface::setBackend(nullptr);
    return 0;
}
