// The UI thread's longest gap while the TV hub animates: its two posts strips step every 30 ms,
// the carousel every 5 s (two steps, each a 500 ms cross-fade), and the circles glow, for 10 s in a
// 1280 x 720 window. A 1 ms timer on the UI thread notes the longest time between its ticks:
// that is the longest the thread was busy with something else. Target: at most 16 ms. On a loaded
// machine the wall-clock gap also holds time the system gave to other processes, so the thread's
// own CPU time between two ticks is reported beside it.
#include "logic/HolderRegistry.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Units.h"
#include "presentation/screens/tv/TelegramFeedPanel.h"
#include "presentation/screens/tv/TvHubScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"
#include "support/ScriptServer.h"
#include "support/TempStore.h"
#include "support/ui/PngBytes.h"

#include "ScreenBenchMain.h"
#include "UiThreadGaps.h"
#include "Verdict.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Time this thread has run, so a gap can be told apart from the machine running others.
qint64 threadCpuNs()
{
    return qint64(threadCpuMs() * 1e6);
}

// The probe waits 1 ms between ticks by design; the wall and CPU figures both leave it out.
constexpr qint64 kProbeNs = 1000000;

constexpr int kRunMs = 10000;
constexpr double kTargetMs = 16;

QByteArray picture(int i)
{
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 170, 210));
    QPainter p(&image);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(220, 120, 160, 160));
    p.end();
    return pngBytes(image);
}

// Forty posts, half movies and half series, each with its own picture.
void servePosts(ScriptServer &server)
{
    QByteArray body = "{\"posts\":[";
    for (int i = 0; i < 40; ++i) {
        const QString path = QStringLiteral("/b%1.png").arg(i);
        server.script("GET", path, ScriptReply{200, picture(i), "image/png"});
        const QByteArray type = i % 2 ? "يعرض الآن" : "أفلام كرتون";
        body += (i ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(i) + ",\"title\":\"Post number "
            + QByteArray::number(i) + "\",\"type\":\"" + type + "\",\"photo\":\""
            + (server.baseUrl().toString() + path).toUtf8() + "\",\"date\":\"2026-12-15T10:00:00Z\"}";
    }
    server.script("GET", QStringLiteral("/api/telegram/posts"), ScriptReply::json(body + "]}"));
}

void BM_TvHubLongestGap(benchmark::State &state)
{
    for (auto _ : state) {
        TempStore store;
        store.awaitOpen();
        ScriptServer server;
        servePosts(server);
        BackendClient::setBaseUrl(server.baseUrl().toString());
        LocaleApi::saveDeviceToken(QStringLiteral("bench"));
        HolderRegistry registry;

        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *nav = new Navigator(&window);
        layout->addWidget(nav);
        window.resize(1280, 720);
        Units::setWindow(&window);
        window.show();
        auto *hub = new TvHubScreen;
        DetachedTask::start(nav->push(hub));
        QTest::qWaitFor([&] { return hub->postsLoaded() && hub->movieStrip()->isTimerRunning(); }, 20000);
        // Let the pictures in view arrive, so the run measures the animation and not the downloads.
        QTest::qWait(1500);

        qint64 longestNs = 0;
        qint64 ticks = 0;
        qint64 longestCpuNs = 0;
        qint64 lastCpu = threadCpuNs();
        std::vector<qint64> gaps;
        gaps.reserve(20000);
        QElapsedTimer sinceTick;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, &probe, [&] {
            const qint64 gap = std::max<qint64>(0, sinceTick.nsecsElapsed() - kProbeNs);
            longestNs = std::max(longestNs, gap);
            gaps.push_back(gap);
            const qint64 cpu = threadCpuNs();
            longestCpuNs = std::max(longestCpuNs, cpu - lastCpu - kProbeNs);
            lastCpu = cpu;
            sinceTick.restart();
            ++ticks;
        });
        const qreal startOffset = hub->movieStrip()->offset();
        sinceTick.start();
        probe.start();
        runLoopFor(kRunMs);
        probe.stop();

        std::sort(gaps.begin(), gaps.end());
        const double p99 = gaps.empty() ? 0 : double(gaps[size_t(double(gaps.size() - 1) * 0.99)]) / 1e6;
        const auto over = std::count_if(gaps.begin(), gaps.end(), [](qint64 g) { return g > qint64(kTargetMs * 1e6); });
        state.counters["longest_gap_ms"] = double(longestNs) / 1e6;
        state.counters["p99_gap_ms"] = p99;
        state.counters["longest_busy_ms"] = double(longestCpuNs) / 1e6;
        state.counters["gaps_over_target"] = double(over);
        state.counters["target_ms"] = kTargetMs;
        state.counters["probe_ticks"] = double(ticks);
        state.counters["strip_moved_px"] = std::abs(hub->movieStrip()->offset() - startOffset);
        std::printf("longest UI-thread gap %.2f ms (target <= %.0f ms), 99th percentile %.2f ms, %lld gaps over the "
                    "target, over %d s, %lld probe ticks, carousel at %d; longest stretch of UI-thread work between "
                    "two ticks %.2f ms (its own CPU time, apart from time the machine gave to others)\n",
                    double(longestNs) / 1e6, kTargetMs, p99, qint64(over), kRunMs / 1000, ticks, hub->carouselIndex(),
                    double(longestCpuNs) / 1e6);
        printVerdict("hub animating, longest UI-thread gap", double(longestNs) / 1e6, kTargetMs, "ms");
        printVerdict("hub animating, longest UI-thread own work", double(longestCpuNs) / 1e6, kTargetMs, "ms");
        Units::setWindow(nullptr);
        BackendClient::restoreBaseUrl();
    }
}
BENCHMARK(BM_TvHubLongestGap)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv) { return runScreenBenchmarks(argc, argv); }
