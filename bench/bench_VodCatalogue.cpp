// The movie catalogue with a capped catalogue of 5000 movies, each with its own poster served by
// a local IPTV stand-in (the pictures go through the shared network image loader: downloaded,
// decoded off the UI thread, kept on disk and in its bounded memory cache):
// - 300 Down steps through the poster grid as a held key sends them (a key-down, then
//   auto-repeats at 30 a second; the screen takes repeats): the longest gap of the UI thread,
//   measured by a 1 ms watchdog timer, in wall time and in the thread's own CPU time;
// - the process's resident memory at the end;
// - the application's own sequence, whose memory must level off once its caches are full: the TV
//   hub (which loads the player library and keeps it), the live catalogue playing a channel, then
//   600 rows down the movie grid, and back to the live catalogue and the grid again, three times;
//   resident memory sampled every 150 rows.
// Run by hand in a Release build (see CMakeLists.txt); QT_QPA_PLATFORM=offscreen on a headless host.
#include "logic/HolderRegistry.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/LiveCatyBloc.h"
#include "logic/blocs/MovieCatyBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/ProcessMemory.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/screens/live/LiveCategoriesScreen.h"
#include "presentation/screens/live/LivePlayerPanel.h"
#include "presentation/screens/player/StreamPlayerPage.h"
#include "presentation/screens/tv/TvHubScreen.h"
#include "presentation/screens/vod/MovieCategoriesScreen.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "presentation/kit/TileView.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "repository/api/BackendClient.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/FavoriteLocale.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/IptvStandIn.h"
#include "support/TempStore.h"
#include "support/TestMedia.h"
#include "support/ui/PngBytes.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/TestWindow.h"

#include "LiveChannels.h"
#include "UiThreadGaps.h"

#include "Verdict.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int kMovies = 5000;
constexpr int kSteps = 300;
constexpr int kRepeatMs = 33;
constexpr double kGapTargetMs = 16;
// The two bounded picture caches (the loader's 64 MiB, the grid's scaled 24 MiB) over the
// application's own start.
constexpr double kResidentTargetMiB = 350;
// The application's sequence: the same caches, and the player library, over the same start.
constexpr int kChannels = 50;
constexpr int kSequenceRows = 600;
constexpr int kSampleRows = 150;
constexpr int kSequenceRounds = 3;
constexpr double kSequenceTargetMiB = 300;
// "Flat": what the last round may add once the caches have filled in the rounds before it.
constexpr double kFlatTargetMiB = 5;

struct Fixture {
    QTemporaryDir dir;
    TempStore store;
    IptvStandIn iptv;
    HolderRegistry registry;
    QWidget window;
    Navigator *nav = nullptr;
    MovieCategoriesScreen *screen = nullptr;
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

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// A poster as large as a server's (300 × 450), a different one for each movie.
QByteArray poster(int i)
{
    QImage image(300, 450, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 150, 180));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((i * 91) % 360, 120, 240));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(40 + i % 60, 80 + i % 90, 200, 200));
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("Sans"), 28));
    p.drawText(QRectF(0, 330, 300, 80), Qt::AlignCenter, QString::number(i));
    p.end();
    return pngBytes(image);
}

bool setUp(Fixture &f)
{
    f.store.awaitOpen();
    f.store.awaitOpen(QStringLiteral("favorites"));
    // Every poster comes over the network in the timed walk, none from an earlier run's disk copy.
    QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
    QByteArrayList items;
    const QString base = f.iptv.baseUrl().toString();
    for (int i = 0; i < kMovies + 1000; ++i) {
        const QString path = QStringLiteral("/posters/%1.png").arg(i);
        if (i < kMovies) f.iptv.serveFile(path, poster(i), "image/png");
        items << QStringLiteral("{\"num\":%1,\"name\":\"Movie number %1 of the big catalogue\",\"stream_type\":\"movie\","
                                "\"stream_id\":%1,\"stream_icon\":\"%2\",\"rating\":\"7\",\"rating_5based\":3.5,"
                                "\"added\":\"%3\",\"is_adult\":\"0\",\"category_id\":\"1\",\"container_extension\":\"mkv\","
                                "\"custom_sid\":\"\",\"direct_source\":\"\"}")
                     .arg(i)
                     .arg(base + path)
                     .arg(2000000000 - i)
                     .toUtf8();
    }
    // A few live channels, each serving a short clip, for the application's sequence.
    const QString clip = TestMedia::segment(f.dir.path());
    if (clip.isEmpty()) return false;
    const QByteArray clipBytes = TestMedia::read(clip);
    QByteArrayList channels;
    for (int i = 0; i < kChannels; ++i) {
        channels << liveChannelJson(i);
        f.iptv.serveFile(QStringLiteral("/bench/bench/%1").arg(i), clipBytes, "video/mp2t");
    }
    f.iptv.answer(QStringLiteral("get_live_categories"), QByteArray("[{\"category_id\":\"1\",\"category_name\":\"All kinds\"}]"));
    f.iptv.answer(QStringLiteral("get_live_streams"), "[" + channels.join(',') + "]");
    f.iptv.answer(QStringLiteral("get_vod_categories"), QByteArray("[{\"category_id\":\"1\",\"category_name\":\"All kinds\"}]"));
    f.iptv.answer(QStringLiteral("get_vod_streams"), "[" + items.join(',') + "]");
    UserModel user;
    UserInfo info;
    info.username = QStringLiteral("bench");
    info.password = QStringLiteral("bench");
    user.userInfo = info;
    ServerInfo server;
    server.serverUrl = base;
    user.serverInfo = server;
    LocaleApi::saveUser(user);
    IpTvApi::clearCatalogueMemo();

    auto api = std::make_shared<IpTvApi>();
    f.registry.declare<MovieCatyBloc>([api] { return std::make_unique<MovieCatyBloc>(api); });
    f.registry.declare<LiveCatyBloc>([api] { return std::make_unique<LiveCatyBloc>(api); });
    f.registry.declare<FavoritesCubit>([] { return std::make_unique<FavoritesCubit>(std::make_shared<FavoriteLocale>()); });
    f.registry.declare<ChannelsBloc>([api] { return std::make_unique<ChannelsBloc>(api); });
    f.registry.declare<SelectedChildCubit>([] { return std::make_unique<SelectedChildCubit>(); });

    f.nav = TestWindow::withNavigator(f.window, false);
    f.window.activateWindow();
    auto first = f.nav->push(new Page);
    Q_UNUSED(first);
    f.screen = new MovieCategoriesScreen;
    auto pushed = f.nav->push(f.screen);
    Q_UNUSED(pushed);
    if (!waitFor([&] { return f.screen->movies().size() == kMovies && !f.screen->isLoading(); }, 60000)) return false;
    // Into the grid; the first screenful of posters loaded.
    waitFor([&] { return f.screen->hasFocus(); }, 5000);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(f.screen, &right);
    f.screen->grid()->repaint();
    return waitFor([&] { return NetworkImageLoader::instance().downloadsInFlight() == 0; }, 30000);
}

Fixture *g_fixture = nullptr;

TimedApplication *g_app = nullptr;

void sendDown(QWidget *screen, bool repeat)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : screen;
    QApplication::sendEvent(target, &press);
}

void BM_HeldDownThroughPosters(benchmark::State &state)
{
    MovieCategoriesScreen *screen = g_fixture->screen;
    Gaps worst;
    const Gaps idle = watched([] { pump(kSteps * kRepeatMs / 4); });
    for (auto _ : state) {
        // Back to the top without timing it; the memory cache starts empty, so every poster of
        // the walk is fetched and decoded during it.
        while (screen->focus().gridIndex >= MovieCategoriesScreen::kColumns) {
            QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
            QApplication::sendEvent(screen, &up);
        }
        screen->finishAnimations();
        NetworkImageLoader::instance().clearMemoryCache();
        QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
        pump(300);
        int sent = 0;
        QElapsedTimer all;
        all.start();
        g_app->recording = true;
        const Gaps gaps = watched([&] {
            QTimer repeat;
            repeat.setTimerType(Qt::PreciseTimer);
            repeat.setInterval(kRepeatMs);
            QObject::connect(&repeat, &QTimer::timeout, [&] {
                sendDown(screen, sent > 0);
                if (++sent == kSteps) repeat.stop();
            });
            repeat.start();
            waitFor([&] { return sent == kSteps; }, 60000);
            pump(500); // the last scroll settles and its posters arrive
        });
        g_app->recording = false;
        worst.wall = std::max(worst.wall, gaps.wall);
        worst.busy = std::max(worst.busy, gaps.busy);
        state.SetIterationTime(double(all.nsecsElapsed()) / 1e9);
        if (screen->focus().gridIndex != kSteps * MovieCategoriesScreen::kColumns)
            state.SkipWithError("the cursor did not follow the keys");
    }
    waitFor([] { return NetworkImageLoader::instance().downloadsInFlight() == 0; }, 30000);
    const double resident = residentMiB();
    state.counters["longest_ui_gap_ms"] = worst.wall;
    state.counters["longest_ui_busy_ms"] = worst.busy;
    state.counters["resident_MiB"] = resident;
    std::printf("held Down, %d steps through %d posters: longest UI-thread gap %.1f ms wall (idle host: %.1f ms), "
                "%.1f ms of the thread's own work (target <= %.0f ms)\n",
                kSteps, kMovies, worst.wall, idle.wall, worst.busy, kGapTargetMs);
    std::printf("longest single event: %.1f ms (event type %s)\n", g_app->longest, qPrintable(g_app->what));
    std::printf("resident memory at the end: %.0f MiB (target <= %.0f MiB)\n", resident, kResidentTargetMiB);
    printVerdict("poster grid, held Down, longest UI-thread gap", worst.wall, kGapTargetMs, "ms");
    printVerdict("poster grid, held Down, longest UI-thread own work", worst.busy, kGapTargetMs, "ms");
    printVerdict("poster grid, resident memory at the end", resident, kResidentTargetMiB, "MiB");
}
BENCHMARK(BM_HeldDownThroughPosters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// Down through the grid at the key-repeat rate, `rows` rows, sampling resident memory every
// kSampleRows rows.
void walkRows(MovieCategoriesScreen *screen, int rows, QList<double> &samples)
{
    int sent = 0;
    QEventLoop loop;
    QTimer repeat;
    repeat.setTimerType(Qt::PreciseTimer);
    repeat.setInterval(kRepeatMs);
    QObject::connect(&repeat, &QTimer::timeout, &loop, [&] {
        sendDown(screen, sent > 0);
        if (++sent % kSampleRows == 0) samples << residentMiB();
        if (sent == rows) loop.quit();
    });
    repeat.start();
    loop.exec();
}

// The channel list shown and its first channel playing: the player library and an engine in use.
bool showLive(Navigator *nav)
{
    auto *live = new LiveCategoriesScreen;
    auto pushed = nav->push(live);
    Q_UNUSED(pushed);
    const bool playing = waitFor(
        [&] {
            if (live->channels().size() != kChannels || !live->controller()) return false;
            AppVideoView *view = live->playerPanel()->player()->videoView();
            return view && view->surface() && view->surface()->hasFrame();
        },
        20000);
    pump(1000);
    nav->pop();
    pump(500);
    return playing;
}

void BM_AppSequenceMemory(benchmark::State &state)
{
    Navigator *nav = g_fixture->nav;
    // The grid of the walk above goes; the sequence starts from the hub, as the application does.
    nav->pop();
    pump(300);
    NetworkImageLoader::instance().clearMemoryCache();
    QDir(NetworkImageLoader::diskCacheFolder()).removeRecursively();
    auto *hub = new TvHubScreen;
    auto onHub = nav->push(hub);
    Q_UNUSED(onHub);
    pump(2000);
    QList<double> samples;
    QList<double> roundEnds;
    for (auto _ : state) {
        for (int round = 0; round < kSequenceRounds; ++round) {
            if (!showLive(nav)) {
                state.SkipWithError("the live catalogue showed no picture");
                return;
            }
            auto *movies = new MovieCategoriesScreen;
            auto pushed = nav->push(movies);
            Q_UNUSED(pushed);
            if (!waitFor([&] { return movies->movies().size() == kMovies && !movies->isLoading() && movies->hasFocus(); },
                         60000)) {
                state.SkipWithError("the movie catalogue did not load");
                return;
            }
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(movies, &right);
            walkRows(movies, kSequenceRows, samples);
            waitFor([] { return NetworkImageLoader::instance().downloadsInFlight() == 0; }, 30000);
            pump(500);
            roundEnds << residentMiB();
            std::printf("round %d: resident memory every %d rows:", round + 1, kSampleRows);
            for (qsizetype i = samples.size() - kSequenceRows / kSampleRows; i < samples.size(); ++i)
                std::printf(" %.0f", samples.at(i));
            std::printf(" MiB; %.0f MiB at the end (load %s)\n", roundEnds.last(), qPrintable(loadAverage()));
            std::fflush(stdout);
            nav->pop();
            pump(500);
        }
    }
    const double peak = *std::max_element(samples.begin(), samples.end());
    const double lastRound = roundEnds.size() > 1 ? roundEnds.last() - roundEnds.at(roundEnds.size() - 2) : 0;
    state.counters["peak_resident_MiB"] = peak;
    state.counters["last_round_growth_MiB"] = lastRound;
    std::printf("hub, live catalogue, %d grid rows, back and forth %d times: peak resident memory %.0f MiB (target <= "
                "%.0f MiB), the last round added %.1f MiB (target <= %.0f MiB)\n",
                kSequenceRows, kSequenceRounds, peak, kSequenceTargetMiB, lastRound, kFlatTargetMiB);
    printVerdict("app sequence (hub, live, movie grid, back and forth), peak resident memory", peak, kSequenceTargetMiB,
                 "MiB");
    printVerdict("app sequence, growth over the last round", lastRound, kFlatTargetMiB, "MiB");
}
BENCHMARK(BM_AppSequenceMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // As the application's main() does first.
    ProcessMemory::configure();
    TimedApplication app(argc, argv);
    g_app = &app;
    QStandardPaths::setTestModeEnabled(true);
    MyThemApp::loadFonts();
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
    Fixture fixture;
    // The hub's posts ask the stand-in, which has none: the hub shows without them.
    BackendClient::setBaseUrl(fixture.iptv.baseUrl().toString());
    if (!setUp(fixture)) {
        std::fprintf(stderr, "the catalogue or its first posters did not load\n");
        return 1;
    }
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    while (fixture.nav->depth() > 1) fixture.nav->pop();
    pump(300);
    BackendClient::restoreBaseUrl();
    Units::setWindow(nullptr);
    return 0;
}
