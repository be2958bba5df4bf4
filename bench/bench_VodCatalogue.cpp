// The movie catalogue with a capped catalogue of 5000 movies, each with its own poster served by
// a local IPTV stand-in (the pictures go through the shared network image loader: downloaded,
// decoded off the UI thread, kept on disk and in its bounded memory cache):
// - 300 Down steps through the poster grid as a held key sends them (a key-down, then
//   auto-repeats at 30 a second; the screen takes repeats): the longest gap of the UI thread,
//   measured by a 1 ms watchdog timer, in wall time and in the thread's own CPU time;
// - the process's resident memory at the end.
// Run by hand in a Release build (see CMakeLists.txt); QT_QPA_PLATFORM=offscreen on a headless host.
#include "logic/HolderRegistry.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/MovieCatyBloc.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"
#include "presentation/screens/vod/MovieCategoriesScreen.h"
#include "presentation/screens/vod/PosterGrid.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/IptvStandIn.h"
#include "support/TempStore.h"
#include "support/ui/PngBytes.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/TestWindow.h"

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
// The two bounded picture caches (the loader's 100 MiB, the grid's scaled 24 MiB) over the
// application's own start.
constexpr double kResidentTargetMiB = 350;

struct Fixture {
    TempStore store;
    IptvStandIn iptv;
    HolderRegistry registry;
    QWidget window;
    Navigator *nav = nullptr;
    MovieCategoriesScreen *screen = nullptr;
};

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

template <class F>
bool waitFor(F done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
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

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    g_app = &app;
    QStandardPaths::setTestModeEnabled(true);
    MyThemApp::loadFonts();
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
    Fixture fixture;
    if (!setUp(fixture)) {
        std::fprintf(stderr, "the catalogue or its first posters did not load\n");
        return 1;
    }
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture.nav->pop();
    pump(300);
    Units::setWindow(nullptr);
    return 0;
}
