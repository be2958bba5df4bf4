// How long the UI thread stops answering while a picture surface plays: a 1 ms timer on the UI
// thread records how late each of its ticks comes, during 10 s of playback of the 40 s 25 fps
// test movie served from loopback, drawn into a 1280x720 window by the software surface and by
// the OpenGL surface. Target: no gap above 16 ms (one frame of the interface at 60 Hz).
//
// The OpenGL surface needs a display, e.g. with Mesa on a virtual one:
//   xvfb-run -a -s "-screen 0 1280x720x24" env QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 \
//     build/bench/bench_PlaybackUiGaps
// Without one (offscreen) only the software surface runs.
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"
#include "platform/ui/SystemInterface.h"
#include "presentation/widgets/player/MpvGlSurface.h"
#include "presentation/widgets/player/MpvSoftwareSurface.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "support/MediaServer.h"
#include "support/TestMedia.h"
#include "support/ui/QuietBackend.h"

#include "Verdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <qcoro/qcorotask.h>
#include <vector>

namespace {

QString g_url;
QString g_cacheDir;
constexpr qint64 kPlaybackMs = 10000;
constexpr qint64 kFirstFrameLimitMs = 15000;
constexpr double kTargetMs = 16.0;

enum class Kind { Software, OpenGl };

struct Run {
    bool played = false;
    double longestMs = 0;
    double p99Ms = 0;
    int over16 = 0;
    int ticks = 0;
    int frames = 0;
};

// Runs the loop until done() or the limit.
template <typename Done>
void spin(qint64 limitMs, Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

Run playOnce(Kind kind)
{
    Run out;
    MpvProfile profile = MpvProfile::iptv(g_cacheDir);
    profile.set("ao", "null");
    auto controller = MpvVideoController::create(g_url, std::nullopt, profile);

    QWidget window;
    window.resize(1280, 720);
    QWidget *surface = nullptr;
    int frames = 0;
    if (kind == Kind::Software) {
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
    if (frames == 0) {
        std::fprintf(stderr, "no frame within %lld ms\n", kFirstFrameLimitMs);
    } else {
        std::vector<double> late;
        late.reserve(12000);
        QElapsedTimer clock;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        qint64 last = 0;
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            const qint64 now = clock.nsecsElapsed();
            late.push_back(std::max(0.0, double(now - last) / 1e6 - 1.0));
            last = now;
        });
        const int framesBefore = frames;
        clock.start();
        tick.start();
        spin(kPlaybackMs + 1000, [&] { return clock.elapsed() >= kPlaybackMs; });
        tick.stop();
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
        std::printf("%s surface: longest UI-thread gap %.1f ms, 99th percentile %.1f ms, %d ticks late by more than "
                    "16 ms, %d frames in 10 s (target: no gap above %.0f ms)\n",
                    kind == Kind::Software ? "software" : "OpenGL", run.longestMs, run.p99Ms, run.over16, run.frames,
                    kTargetMs);
        std::fflush(stdout);
    }
    state.counters["longest_gap_ms"] = worst.longestMs;
    state.counters["p99_gap_ms"] = worst.p99Ms;
    state.counters["gaps_over_16ms"] = worst.over16;
    state.counters["frames"] = worst.frames;
    state.counters["target_ms"] = kTargetMs;
    printVerdict(kind == Kind::Software ? "playback, software surface, longest UI-thread gap"
                                        : "playback, OpenGL surface, longest UI-thread gap",
                 worst.longestMs, kTargetMs, "ms");
}

void BM_UiGapSoftwareSurface(benchmark::State &state)
{
    report(state, Kind::Software);
}
void BM_UiGapOpenGlSurface(benchmark::State &state)
{
    report(state, Kind::OpenGl);
}
// The reported time is the longest gap of the run.
BENCHMARK(BM_UiGapSoftwareSurface)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_UiGapOpenGlSurface)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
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

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SystemInterface::setBackend(nullptr);
    return 0;
}
