// Opening a movie as the player screens do: time from AppVideoController::network(url) (which
// starts the open at once) to the first decoded frame drawn by mpv's software renderer, for the
// 40 s 160x90 test movie served from loopback; and the process's resident memory growth once
// that frame is there. The first open of the process, which also loads the decoders, is reported
// on its own. The engine keeps the application's profile, so sound goes to whatever output the
// host has; an open that shows no frame within 10 s is counted as stalled and tried again.
#include "logic/player/AppVideoController.h"
#include "logic/player/MpvRenderContext.h"
#include "support/MediaServer.h"
#include "support/TestMedia.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <qcoro/qcorotask.h>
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
};

// One open to the first frame; the controller is released afterwards.
Open openOnce()
{
    Open out;
    const double before = residentBytes();
    QElapsedTimer clock;
    clock.start();
    std::shared_ptr<AppVideoController> controller = AppVideoController::network(g_url);
    std::unique_ptr<MpvRenderContext> context = controller->createRenderContext(MpvRenderContext::Api::Software);
    if (context) {
        QImage frame(640, 360, QImage::Format_RGBX8888);
        QObject::connect(context.get(), &MpvRenderContext::updateRequested, context.get(), [&] {
            if (context->takeFrameUpdate()) out.drawn = context->renderSoftware(frame) || out.drawn;
        });
        while (!out.drawn && clock.elapsed() < kLimitMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        out.seconds = double(clock.nsecsElapsed()) / 1e9;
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

void BM_NetworkToFirstFrame(benchmark::State &state)
{
    double grownSum = 0;
    double grownPeak = 0;
    int stalled = 0;
    for (auto _ : state) {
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
        grownSum += open.grownBytes;
        grownPeak = std::max(grownPeak, open.grownBytes);
    }
    if (state.iterations() > 0) {
        state.counters["rss_growth_MiB"] = grownSum / double(state.iterations()) / (1024.0 * 1024.0);
        state.counters["rss_growth_peak_MiB"] = grownPeak / (1024.0 * 1024.0);
        state.counters["stalled_opens"] = stalled;
    }
}
BENCHMARK(BM_NetworkToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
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
