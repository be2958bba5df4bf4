// The live catalogue with a capped catalogue of 5000 channels, over the real engine (mpv's
// software renderer, as on a headless host), against a local IPTV stand-in that also serves the
// stream (a 4 s MPEG-TS test clip) at each channel's live address:
// - 200 Down steps through the channel list, posted at a held key's repeat rate (30 a second)
//   as separate key-downs (the screen acts on key-downs only): the longest gap of the UI thread,
//   measured by a 1 ms watchdog timer, and the longest single key's handling;
// - OK on a channel to the first frame of its own stream drawn, for channel after channel on the
//   reused player. Even channels serve a red clip and odd ones a blue one, so a drawn frame tells
//   which stream it is from: the reused player keeps drawing the old stream for a while after the
//   new address is acknowledged, and those frames do not count.
// Run by hand in a Release build (see CMakeLists.txt); QT_QPA_PLATFORM=offscreen on a headless host.
#include "logic/HolderRegistry.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/LiveCatyBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/screens/live/LiveCategoriesScreen.h"
#include "presentation/screens/live/LivePlayerPanel.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "presentation/screens/player/StreamPlayerPage.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/MpvSoftwareSurface.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/FavoriteLocale.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/IptvStandIn.h"
#include "support/TempStore.h"
#include "support/TestMedia.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/TestWindow.h"

#include "LiveChannels.h"
#include "UiThreadGaps.h"

#include "Verdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kChannels = 5000;
constexpr int kSteps = 200;
constexpr int kRepeatMs = 33;
constexpr double kGapTargetMs = 16;
constexpr double kFrameTargetMs = 400;

struct Fixture {
    QTemporaryDir dir;
    TempStore store;
    IptvStandIn iptv;
    HolderRegistry registry;
    QWidget window;
    Navigator *nav = nullptr;
    LiveCategoriesScreen *screen = nullptr;
};

void pump(int ms)
{
    runLoopFor(ms);
}

template <class F>
bool waitFor(F done, int ms)
{
    return runLoopUntil(done, ms);
}

bool setUp(Fixture &f)
{
    f.store.awaitOpen();
    f.store.awaitOpen(QStringLiteral("favorites"));
    const QString red = TestMedia::colourSegment(f.dir.path(), QStringLiteral("red"));
    const QString blue = TestMedia::colourSegment(f.dir.path(), QStringLiteral("blue"));
    if (red.isEmpty() || blue.isEmpty()) return false;
    const QByteArray clips[2] = {TestMedia::read(red), TestMedia::read(blue)};
    QByteArrayList items;
    for (int i = 0; i < kChannels + 1000; ++i) {
        items << liveChannelJson(i);
        f.iptv.serveFile(QStringLiteral("/bench/bench/%1").arg(i), clips[i % 2], "video/mp2t");
    }
    f.iptv.answer(QStringLiteral("get_live_categories"), QByteArray("[{\"category_id\":\"1\",\"category_name\":\"All kinds\"}]"));
    f.iptv.answer(QStringLiteral("get_live_streams"), "[" + items.join(',') + "]");
    UserModel user;
    UserInfo info;
    info.username = QStringLiteral("bench");
    info.password = QStringLiteral("bench");
    user.userInfo = info;
    ServerInfo server;
    server.serverUrl = f.iptv.baseUrl().toString();
    user.serverInfo = server;
    LocaleApi::saveUser(user);
    IpTvApi::clearCatalogueMemo();

    auto api = std::make_shared<IpTvApi>();
    f.registry.declare<LiveCatyBloc>([api] { return std::make_unique<LiveCatyBloc>(api); });
    f.registry.declare<ChannelsBloc>([api] { return std::make_unique<ChannelsBloc>(api); });
    f.registry.declare<SelectedChildCubit>([] { return std::make_unique<SelectedChildCubit>(); });
    f.registry.declare<FavoritesCubit>([] { return std::make_unique<FavoritesCubit>(std::make_shared<FavoriteLocale>()); });
    const QString cache = f.dir.path();
    PlayerScreenBase::setControllerFactory([cache](const QString &url, std::optional<AppVideoValue::Duration> s) {
        MpvProfile profile = MpvProfile::iptv(cache);
        profile.set("ao", "null");
        return std::shared_ptr<AppVideoController>(MpvVideoController::create(url, s, profile));
    });

    f.nav = TestWindow::withNavigator(f.window, false);
    f.window.activateWindow();
    auto first = f.nav->push(new Page);
    Q_UNUSED(first);
    f.screen = new LiveCategoriesScreen;
    auto pushed = f.nav->push(f.screen);
    Q_UNUSED(pushed);
    return waitFor([&] { return f.screen->channels().size() == kChannels && f.screen->controller(); }, 60000);
}

MpvSoftwareSurface *surfaceOf(LiveCategoriesScreen *screen)
{
    AppVideoView *view = screen->playerPanel()->player()->videoView();
    return view ? dynamic_cast<MpvSoftwareSurface *>(view->surface()) : nullptr;
}

void sendKey(LiveCategoriesScreen *screen, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : screen;
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

Fixture *g_fixture = nullptr;

TimedApplication *g_app = nullptr;

void BM_HeldDownThrough5000(benchmark::State &state)
{
    LiveCategoriesScreen *screen = g_fixture->screen;
    Gaps worst;
    double worstKey = 0;
    // The same time with no key pressed: what the host alone costs the thread.
    const Gaps idle = watched([] { pump(kSteps * kRepeatMs / 4); });
    for (auto _ : state) {
        // BENCH_PAUSED=1: the same with the picture held still, to tell the list's cost from the video's.
        if (qEnvironmentVariableIsSet("BENCH_PAUSED")) {
            auto pausing = screen->controller()->pause();
            Q_UNUSED(pausing);
        }
        // Back to the top without timing it.
        while (screen->focus().channelIndex > 0) sendKey(screen, Qt::Key_Up);
        pump(300);
        int sent = 0;
        double keyMax = 0;
        QElapsedTimer all;
        all.start();
        g_app->recording = true;
        const Gaps gaps = watched([&] {
            QTimer repeat;
            repeat.setTimerType(Qt::PreciseTimer);
            repeat.setInterval(kRepeatMs);
            QObject::connect(&repeat, &QTimer::timeout, [&] {
                QElapsedTimer one;
                one.start();
                sendKey(screen, Qt::Key_Down);
                keyMax = std::max(keyMax, double(one.nsecsElapsed()) / 1e6);
                if (++sent == kSteps) repeat.stop();
            });
            repeat.start();
            waitFor([&] { return sent == kSteps; }, 60000);
            pump(300); // the last scroll settles
        });
        g_app->recording = false;
        worst.wall = std::max(worst.wall, gaps.wall);
        worst.busy = std::max(worst.busy, gaps.busy);
        worstKey = std::max(worstKey, keyMax);
        state.SetIterationTime(double(all.nsecsElapsed()) / 1e9);
        if (screen->focus().channelIndex != kSteps) state.SkipWithError("the cursor did not follow the keys");
    }
    state.counters["longest_ui_gap_ms"] = worst.wall;
    state.counters["longest_ui_busy_ms"] = worst.busy;
    state.counters["longest_key_ms"] = worstKey;
    std::printf("held Down, %d steps through %d channels: longest UI-thread gap %.1f ms wall (idle host: %.1f ms), "
                "%.1f ms of the thread's own work (target <= %.0f ms); longest key %.1f ms\n",
                kSteps, kChannels, worst.wall, idle.wall, worst.busy, kGapTargetMs, worstKey);
    std::printf("longest single event: %.1f ms (event type %s)\n", g_app->longest, qPrintable(g_app->what));
    printVerdict("live list, held Down, longest UI-thread gap", worst.wall, kGapTargetMs, "ms");
    printVerdict("live list, held Down, longest UI-thread own work", worst.busy, kGapTargetMs, "ms");
}
BENCHMARK(BM_HeldDownThrough5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Which clip the surface's last picture comes from: 0 red (even channels), 1 blue (odd), -1
// neither (none yet, or a picture between the two).
int clipOf(const MpvSoftwareSurface *surface)
{
    const QImage frame = surface->frame();
    if (frame.isNull()) return -1;
    const QColor c = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    if (c.red() > 160 && c.blue() < 90) return 0;
    if (c.blue() > 160 && c.red() < 90) return 1;
    return -1;
}

void BM_OkToFirstFrame(benchmark::State &state)
{
    LiveCategoriesScreen *screen = g_fixture->screen;
    QList<double> times;
    QList<double> acknowledged;
    int oldFramesAfterOk = 0;
    for (auto _ : state) {
        sendKey(screen, Qt::Key_Down);
        pump(200);
        const QString wanted = screen->focusedChannel()->streamId;
        const int wantedClip = wanted.toInt() % 2;
        double ackMs = -1;
        double frameMs = -1;
        QElapsedTimer clock;
        QEventLoop loop;
        QPointer<MpvSoftwareSurface> watchedSurface;
        QMetaObject::Connection drawn;
        // The surface may be replaced with the controller: follow it.
        const auto follow = [&] {
            MpvSoftwareSurface *surface = surfaceOf(screen);
            if (surface == watchedSurface) return;
            QObject::disconnect(drawn);
            watchedSurface = surface;
            if (!surface) return;
            drawn = QObject::connect(surface, &MpvSoftwareSurface::frameDrawn, &loop, [&, surface] {
                const bool playing = screen->playingChannel() && screen->playingChannel()->streamId == wanted;
                if (!playing) return;
                if (clipOf(surface) != wantedClip) {
                    ++oldFramesAfterOk;
                    return;
                }
                frameMs = double(clock.nsecsElapsed()) / 1e6;
                loop.quit();
            });
        };
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            follow();
            if (ackMs < 0 && screen->playingChannel() && screen->playingChannel()->streamId == wanted &&
                screen->controller() && screen->controller()->value().isInitialized)
                ackMs = double(clock.nsecsElapsed()) / 1e6;
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        follow();
        clock.start();
        sendKey(screen, Qt::Key_Return);
        poll.start();
        if (frameMs < 0) loop.exec();
        poll.stop();
        QObject::disconnect(drawn);
        if (frameMs < 0) {
            state.SkipWithError("no frame of the new stream within 10 s");
            break;
        }
        times << frameMs;
        if (ackMs >= 0) acknowledged << ackMs;
        state.SetIterationTime(frameMs / 1000.0);
    }
    if (times.isEmpty()) return;
    std::sort(times.begin(), times.end());
    std::sort(acknowledged.begin(), acknowledged.end());
    const double median = times.at(times.size() / 2);
    state.counters["median_ms"] = median;
    state.counters["max_ms"] = times.last();
    state.counters["old_frames_after_ok"] = oldFramesAfterOk;
    std::printf("OK on a channel to the first frame of its own stream: median %.0f ms, longest %.0f ms (target <= %.0f "
                "ms); the open acknowledged after a median %.0f ms; %d frames of the channel before drawn meanwhile\n",
                median, times.last(), kFrameTargetMs,
                acknowledged.isEmpty() ? -1.0 : acknowledged.at(acknowledged.size() / 2), oldFramesAfterOk);
    printVerdict("live, OK to the first frame of the new stream, longest", times.last(), kFrameTargetMs, "ms");
}
BENCHMARK(BM_OkToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    g_app = &app;
    QStandardPaths::setTestModeEnabled(true);
    MyThemApp::loadFonts();
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
    PlayerScreenBase::setHideDelay(std::chrono::milliseconds(600000));
    Fixture fixture;
    if (!setUp(fixture)) {
        std::fprintf(stderr, "the catalogue did not load (or ffmpeg could not make the test clip)\n");
        return 1;
    }
    // The first channel's own first frame, so the engine has its decoders loaded.
    waitFor([&] { return surfaceOf(fixture.screen) && surfaceOf(fixture.screen)->hasFrame(); }, 20000);
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture.nav->pop();
    pump(300);
    PlayerScreenBase::setControllerFactory({});
    Units::setWindow(nullptr);
    return 0;
}
