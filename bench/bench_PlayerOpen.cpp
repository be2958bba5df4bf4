// Opening a stream: time from the controller's creation (which starts the open) to the first
// decoded frame drawn by mpv's software renderer, for the 40 s 160x90 test movie served from
// loopback; and the engine's memory once that frame is there (resident set growth, and its
// peak over the iterations). Sound goes to mpv's null output (a bench host has no sound device).
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvRenderContext.h"
#include "logic/player/MpvVideoController.h"
#include "support/MediaServer.h"
#include "support/TestMedia.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <qcoro/qcorotask.h>
#include <unistd.h>

namespace {

QString g_url;
QString g_cacheDir;

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

void BM_OpenToFirstFrame(benchmark::State &state)
{
    MpvProfile profile = MpvProfile::iptv(g_cacheDir);
    profile.set("ao", "null");
    double grownSum = 0;
    double grownPeak = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        QElapsedTimer clock;
        clock.start();
        auto controller = MpvVideoController::create(g_url, std::nullopt, profile);
        auto context = controller->createRenderContext(MpvRenderContext::Api::Software);
        if (!context) {
            state.SkipWithError("no render context");
            break;
        }
        QImage frame(640, 360, QImage::Format_RGBX8888);
        bool drawn = false;
        QObject::connect(context.get(), &MpvRenderContext::updateRequested, context.get(), [&] {
            if (context->takeFrameUpdate()) drawn = context->renderSoftware(frame);
        });
        while (!drawn && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!drawn) {
            state.SkipWithError("no frame within 10 s");
            break;
        }
        const double grown = residentBytes() - before;
        grownSum += grown;
        grownPeak = std::max(grownPeak, grown);
        context.reset();
        QCoro::waitFor(controller->dispose());
        controller.reset();
        // The released engine object goes on the next turn of the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (state.iterations() > 0) {
        state.counters["rss_growth_MiB"] = grownSum / double(state.iterations()) / (1024.0 * 1024.0);
        state.counters["rss_growth_peak_MiB"] = grownPeak / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_OpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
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
    return 0;
}
