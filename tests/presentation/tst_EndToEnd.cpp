// A newcomer's first start against the local stand-in service (tools/demo-service): the real
// shell with an empty store opens the splash, then pairing; the demo code typed key by key pairs
// the device, logs in to the IPTV server and opens the TV hub, whose strips and carousel show the
// demo posts. From the hub's live circle the live catalogue opens; by keys a demo channel plays to
// a real frame, the categories and channels are walked, and a channel goes full screen and back.
// Then every header button and circle, reached by keys, opens its page.
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/ZelkaApplication.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"
#include "presentation/Routes.h"
#include "presentation/screens/live/LiveCategoriesScreen.h"
#include "presentation/screens/live/LiveFullscreenControls.h"
#include "presentation/screens/live/LivePlayerPanel.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "presentation/screens/player/StreamPlayerPage.h"
#include "presentation/widgets/player/AppVideoView.h"
#include "presentation/widgets/player/PlayerSurface.h"
#include "logic/player/MpvProfile.h"
#include "logic/player/MpvVideoController.h"
#include "presentation/screens/start/ParentLoginScreen.h"
#include "presentation/screens/tv/TelegramCarousel.h"
#include "presentation/screens/tv/TelegramFeedPanel.h"
#include "presentation/screens/tv/TelegramPostsScreen.h"
#include "presentation/screens/tv/TvHubScreen.h"
#include "presentation/screens/details/MovieContent.h"
#include "presentation/screens/details/SerieContent.h"
#include "presentation/screens/player/MoviePlayerScreen.h"
#include "presentation/screens/player/ResumeChoiceDialog.h"
#include "presentation/screens/player/SeriesPlayerScreen.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/WatchingCubit.h"
#include "presentation/screens/details/DetailsPicture.h"
#include <cmath>
#include "presentation/screens/vod/MovieCategoriesScreen.h"
#include "presentation/screens/vod/PosterGrid.h"
#include "presentation/screens/vod/SeriesCategoriesScreen.h"
#include "presentation/screens/vod/VodGridPanel.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "presentation/widgets/AnimationClock.h"
#include "repository/api/BackendClient.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/DemoService.h"
#include "support/TempStore.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The hub's live circle. The hub is a plain page on this branch, so the route is pushed through
// the shell's navigator as the circle does; with the hub in place this becomes its keys.
// One key as the remote sends it: to whatever has the focus.
void remote(QWidget *window, int key)
{
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window, Qt::Key(key));
}

// Pairs a fresh start with the demo code and waits for the hub with the keys.
TvHubScreen *pairToHub(MyApp *app)
{
    Navigator *nav = app->navigator();
    if (!QTest::qWaitFor([&] { return nav->stackRouteNames() == QStringList{QStringLiteral("/parent-login")}; }, 20000))
        return nullptr;
    auto *login = qobject_cast<ParentLoginScreen *>(nav->currentPage());
    if (!login || !QTest::qWaitFor([&] { return login->codeFieldHasFocus(); }, 20000)) return nullptr;
    for (const char c : QByteArray("ZELKA1")) QTest::keyClick(QApplication::focusWidget(), c);
    if (!QTest::qWaitFor([&] { return nav->stackRouteNames() == QStringList{QStringLiteral("/tv")}; }, 20000))
        return nullptr;
    auto *hub = qobject_cast<TvHubScreen *>(nav->currentPage());
    if (!hub || !QTest::qWaitFor([&] { return hub->hasFocus(); }, 20000)) return nullptr;
    return hub;
}

// A player page shows a decoded frame of its stream and has played past two seconds.
bool playsToAFrame(PlayerScreenBase *player)
{
    return QTest::qWaitFor(
        [&] {
            return player->videoView() && player->videoView()->surface() && player->videoView()->surface()->hasFrame()
                && player->position() >= std::chrono::seconds(2);
        },
        40000);
}

} // namespace

class tst_EndToEnd final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void newcomerPairsWithTheDemoCodeAndReachesTheHub();
    void moviesAndSeriesFromTheHubByKeys();
    void movieFromTheHubPlaysAndResumes();
    void episodeFromTheHubPlaysAndResumes();

private:
    DemoService m_demo;
    QTemporaryDir m_cache;
};

void tst_EndToEnd::initTestCase()
{
    const QString binary = DemoService::binary();
    if (!QFileInfo::exists(binary)) {
        const QString missing = QStringLiteral("demo service not built (%1)").arg(binary);
        // Built with the tools (the default), a missing service must not pass as a skip.
        if (DemoService::partOfTheBuild()) QFAIL(qPrintable(missing));
        QSKIP(qPrintable(missing));
    }
    QString error;
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    BackendClient::setBaseUrl(m_demo.baseUrl().toString());
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
    PlayerScreenBase::setHideDelay(std::chrono::milliseconds(60000));
    // The same engine settings with a null sound output: a test host has no sound device.
    const QString cache = m_cache.path();
    PlayerScreenBase::setControllerFactory([cache](const QString &url, std::optional<AppVideoValue::Duration> s) {
        MpvProfile profile = MpvProfile::iptv(cache);
        profile.set("ao", "null");
        return std::shared_ptr<AppVideoController>(MpvVideoController::create(url, s, profile));
    });
}

void tst_EndToEnd::cleanupTestCase()
{
    PlayerScreenBase::setControllerFactory({});
    PlayerScreenBase::setHideDelay(std::nullopt);
    SystemInterface::setBackend(nullptr);
    BackendClient::restoreBaseUrl();
    m_demo.stop();
}

void tst_EndToEnd::newcomerPairsWithTheDemoCodeAndReachesTheHub()
{
    TempStore store;
    IpTvApi::clearCatalogueMemo();
    auto startup = AppStartup::run(true);
    std::unique_ptr<MyApp> app(QCoro::waitFor(startup));
    QVERIFY(app);
    QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    app->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.get()));
    Navigator *nav = app->navigator();

    // The splash first, alone; pairing after its five seconds, alone too.
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(nav->stackRouteNames(), QStringList{QStringLiteral("/")});
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/parent-login")}, 20000);
    // The splash's own tests hold its exact timing; here only that it waited its seconds.
    QVERIFY2(clock.elapsed() >= 4000, qPrintable(QString::number(clock.elapsed())));
    auto *screen = qobject_cast<ParentLoginScreen *>(nav->currentPage());
    QVERIFY(screen);
    QTRY_VERIFY(screen->codeFieldHasFocus());
    QCOMPARE(app->layoutDirection(), Qt::RightToLeft);
    // The stand-in names a login background picture.
    QTRY_VERIFY(screen->hasBackgroundPicture());
    Screenshot::save(app.get(), QStringLiteral("end-to-end-pairing"));

    // The demo code, one key at a time, to whatever has the focus, as a keyboard would.
    for (const char c : QByteArray("ZELKA1")) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, c);
    }
    QCOMPARE(screen->code(), QStringLiteral("ZELKA1"));

    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/tv")}, 20000);
    // Paired and logged in: the device token and the demo IPTV account are stored.
    QVERIFY(LocaleApi::getDeviceToken());
    const std::optional<UserModel> user = LocaleApi::getUser();
    QVERIFY(user && user->userInfo);
    QCOMPARE(user->userInfo->username, QStringLiteral("zelkademo"));
    QCOMPARE(KeyValueStore::app()->readText(QStringLiteral("parent_language_code")),
             std::optional<QString>(QStringLiteral("ar_SA")));
    store.flush();
    const QByteArray file = store.readFile(QStringLiteral("app.gs"));
    QVERIFY2(!file.contains("kids2025"), "the IPTV password is stored protected");
    QVERIFY2(!file.contains(LocaleApi::getDeviceToken()->toUtf8()), "the device token is stored protected");

    // The hub with the demo posts: movies and series in their strips, the first post in the carousel.
    auto *hub = qobject_cast<TvHubScreen *>(nav->currentPage());
    QVERIFY(hub);
    QTRY_VERIFY_WITH_TIMEOUT(hub->postsLoaded(), 20000);
    QCOMPARE(hub->posts().size(), 21);
    QCOMPARE(hub->movieStrip()->posts().size(), 12);
    QCOMPARE(hub->seriesStrip()->posts().size(), 8);
    QCOMPARE(hub->carousel()->post()->title, QStringLiteral("Pip and the Pixels"));
    QTRY_VERIFY(hub->movieStrip()->isTimerRunning() && hub->seriesStrip()->isTimerRunning());
    QTRY_VERIFY_WITH_TIMEOUT(hub->carousel()->showsPhoto(), 20000);
    QTRY_VERIFY(hub->hasFocus());
    AnimationClock::instance()->setTime(0);
    Screenshot::save(app.get(), QStringLiteral("end-to-end-hub"));
    AnimationClock::instance()->resumeRealTime();

    // The live catalogue: the newest demo channel plays to a decoded frame.
    QWidget *window = app.get();
    QCOMPARE(hub->focusModel().circleIndex, 0);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<LiveCategoriesScreen *>(nav->currentPage()));
    auto *live = qobject_cast<LiveCategoriesScreen *>(nav->currentPage());
    QCOMPARE(nav->currentRouteName(), QStringLiteral("/categories-live"));
    QTRY_VERIFY(live->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(live->controller(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(live->playerPanel()->player()->videoView(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(live->playerPanel()->player()->videoView()->surface()->hasFrame(), 30000);
    const QString newest = live->playingChannel()->name;
    QCOMPARE(newest, live->channels().first().name);

    // Arabic: the categories panel lies backwards, that is to the right.
    remote(window, Qt::Key_Right);
    QCOMPARE(live->focus().zone, 0);
    remote(window, Qt::Key_Down);
    QCOMPARE(live->focus().categoryIndex, 1);
    const QString category = live->categories().at(1).categoryId;
    remote(window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!live->isChannelsLoading() && !live->channels().isEmpty(), 20000);
    QCOMPARE(live->channels().first().categoryId, category);
    QCOMPARE(live->focus().zone, 1);
    remote(window, Qt::Key_Down);
    QCOMPARE(live->focus().channelIndex, 1);
    const ChannelLive chosen = live->filteredChannels().at(1);
    remote(window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(live->playingChannel()->streamId, chosen.streamId, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(live->controller()->value().isPlaying, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(live->playerPanel()->player()->videoView()->surface()->hasFrame(), 30000);

    // OK again on the playing channel: full screen with its controls; Escape comes back.
    remote(window, Qt::Key_Return);
    QVERIFY(live->isFullscreen());
    QTRY_VERIFY(live->fullscreenControls() && live->fullscreenControls()->hasFocus());
    Screenshot::save(app.get(), QStringLiteral("end-to-end-live-fullscreen"));
    remote(window, Qt::Key_Escape);
    QVERIFY(!live->isFullscreen());
    QTRY_VERIFY(live->hasFocus());
    remote(window, Qt::Key_Up);
    QCOMPARE(live->focus().channelIndex, 0);
    Screenshot::save(app.get(), QStringLiteral("end-to-end-live"));

    // Back leaves the catalogue for the hub and lets go of the player.
    remote(window, Qt::Key_Up);
    QVERIFY(live->focus().appBarFocused);
    remote(window, Qt::Key_Return);
    QTRY_COMPARE(nav->stackRouteNames(), QStringList{QStringLiteral("/tv")});
    QTRY_VERIFY(!SystemInterface::isScreenKeptOn());
    QTRY_VERIFY(hub->hasFocus());

    // Keys as the remote sends them, to whatever has the focus; Arabic, so left is forward.
    const auto key = [](int k) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key(k));
    };
    const auto backToHub = [&] {
        key(Qt::Key_Back);
        QTRY_COMPARE(nav->currentPage(), hub);
        QTRY_VERIFY(hub->hasFocus());
    };
    const QStringList circles{"/categories-live", "/categories-movie", "/categories-series"};
    for (int i = 0; i < circles.size(); ++i) {
        QCOMPARE(hub->focusModel().circleIndex, i);
        key(Qt::Key_Return);
        QTRY_COMPARE(nav->stackRouteNames(), (QStringList{QStringLiteral("/tv"), circles[i]}));
        backToHub();
        key(Qt::Key_Left);
    }
    QVERIFY(hub->focusModel().onCarousel);
    key(Qt::Key_Return);
    QTRY_VERIFY(nav->currentPage() != hub);
    QCOMPARE(nav->currentPage()->property("initialQuery").toString(), hub->carousel()->post()->title);
    backToHub();

    key(Qt::Key_Up);
    const QStringList header{"/settings", "/favourite", "WatchHistoryScreen", "TelegramPostsScreen", "/global-search"};
    for (int i = 0; i < header.size(); ++i) {
        QCOMPARE(hub->focusModel().topIndex, i);
        key(Qt::Key_Return);
        QTRY_VERIFY(nav->currentPage() != hub);
        Page *page = nav->currentPage();
        if (header[i].startsWith(u'/')) QCOMPARE(page->routeName(), header[i]);
        else if (header[i] == QLatin1String("TelegramPostsScreen")) {
            auto *posts = qobject_cast<TelegramPostsScreen *>(page);
            QVERIFY(posts);
            // The demo feed holds posts older than three days and one without a date: left out.
            QTRY_VERIFY_WITH_TIMEOUT(!posts->isLoading(), 20000);
            QVERIFY(!posts->posts().isEmpty());
            QVERIFY(posts->posts().size() < hub->posts().size());
        } else QCOMPARE(page->objectName(), header[i]);
        backToHub();
        key(Qt::Key_Left);
    }
}

// Paired with the demo code, from the hub's circles by keys: the movie catalogue shows the demo
// movies newest first with their posters, the keys walk it and OK opens a movie's details; back,
// the keys go on in the grid; the same for the series catalogue.
void tst_EndToEnd::moviesAndSeriesFromTheHubByKeys()
{
    TempStore store;
    IpTvApi::clearCatalogueMemo();
    auto startup = AppStartup::run(true);
    std::unique_ptr<MyApp> app(QCoro::waitFor(startup));
    QVERIFY(app);
    QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    app->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.get()));
    Navigator *nav = app->navigator();
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/parent-login")}, 20000);
    auto *login = qobject_cast<ParentLoginScreen *>(nav->currentPage());
    QVERIFY(login);
    QTRY_VERIFY(login->codeFieldHasFocus());
    for (const char c : QByteArray("ZELKA1")) QTest::keyClick(QApplication::focusWidget(), c);
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/tv")}, 20000);
    auto *hub = qobject_cast<TvHubScreen *>(nav->currentPage());
    QVERIFY(hub);
    QTRY_VERIFY(hub->hasFocus());
    QWidget *window = app.get();

    // Arabic: Left is forward, from the live circle to the movies circle.
    remote(window, Qt::Key_Left);
    QCOMPARE(hub->focusModel().circleIndex, 1);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<MovieCategoriesScreen *>(nav->currentPage()));
    auto *movies = qobject_cast<MovieCategoriesScreen *>(nav->currentPage());
    QCOMPARE(nav->currentRouteName(), QStringLiteral("/categories-movie"));
    QTRY_VERIFY(movies->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(!movies->isLoading() && !movies->movies().isEmpty(), 30000);
    for (int i = 1; i < movies->movies().size(); ++i)
        QVERIFY(VodCatalogueScreen::sortKey(movies->movies().at(i - 1).added)
                >= VodCatalogueScreen::sortKey(movies->movies().at(i).added));
    movies->grid()->repaint();
    QTRY_COMPARE_WITH_TIMEOUT(movies->grid()->pictureState(0), PosterTile::Picture::Ready, 30000);
    remote(window, Qt::Key_Left);
    remote(window, Qt::Key_Left);
    QCOMPARE(movies->focus().zone, 1);
    QCOMPARE(movies->focus().gridIndex, 1);
    remote(window, Qt::Key_Down);
    QCOMPARE(movies->focus().gridIndex, 1 + MovieCategoriesScreen::kColumns);
    QTRY_COMPARE_WITH_TIMEOUT(NetworkImageLoader::instance().downloadsInFlight(), 0, 30000);
    movies->finishAnimations();
    Screenshot::save(app.get(), QStringLiteral("end-to-end-movies"));
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<MovieContent *>(nav->currentPage()));
    nav->pop();
    QTRY_VERIFY(movies->hasFocus());
    remote(window, Qt::Key_Left);
    QCOMPARE(movies->focus().gridIndex, 2 + MovieCategoriesScreen::kColumns);
    // Back in the grid is the system back request: to the hub.
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), hub);
    QTRY_VERIFY(hub->hasFocus());

    remote(window, Qt::Key_Left);
    QCOMPARE(hub->focusModel().circleIndex, 2);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<SeriesCategoriesScreen *>(nav->currentPage()));
    auto *series = qobject_cast<SeriesCategoriesScreen *>(nav->currentPage());
    QTRY_VERIFY(series->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(!series->isLoading() && !series->series().isEmpty(), 30000);
    // A category by keys: its own series only.
    remote(window, Qt::Key_Down);
    const QString categoryId = series->categories().at(1).categoryId;
    remote(window, Qt::Key_Return);
    QCOMPARE(series->focus().zone, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!series->isLoading(), 30000);
    for (const ChannelSerie &s : series->series()) QCOMPARE(s.categoryId, categoryId);
    if (!series->series().isEmpty()) {
        remote(window, Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<SerieContent *>(nav->currentPage()));
        nav->pop();
        QTRY_VERIFY(series->hasFocus());
    }
    remote(window, Qt::Key_Right);
    QCOMPARE(series->focus().zone, 0);
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), hub);
}

// From the hub by keys: a movie's details, play to a real frame, back with its position saved,
// and the resume question on the next play.
void tst_EndToEnd::movieFromTheHubPlaysAndResumes()
{
    TempStore store;
    IpTvApi::clearCatalogueMemo();
    auto startup = AppStartup::run(true);
    std::unique_ptr<MyApp> app(QCoro::waitFor(startup));
    QVERIFY(app);
    QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    app->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.get()));
    Navigator *nav = app->navigator();
    TvHubScreen *hub = pairToHub(app.get());
    QVERIFY(hub);
    QWidget *window = app.get();

    // Arabic: Left is forward, to the movies circle; then into the grid, OK on the first poster.
    remote(window, Qt::Key_Left);
    QCOMPARE(hub->focusModel().circleIndex, 1);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<MovieCategoriesScreen *>(nav->currentPage()));
    auto *movies = qobject_cast<MovieCategoriesScreen *>(nav->currentPage());
    QTRY_VERIFY(movies->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(!movies->isLoading() && !movies->movies().isEmpty(), 30000);
    remote(window, Qt::Key_Left);
    QCOMPARE(movies->focus().zone, 1);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<MovieContent *>(nav->currentPage()));
    auto *details = qobject_cast<MovieContent *>(nav->currentPage());
    QTRY_VERIFY(details->hasFocus());
    QTRY_COMPARE_WITH_TIMEOUT(details->view(), DetailsView::Page, 30000);
    QVERIFY(details->canPlay());
    QCOMPARE(details->focus().focusIndex, 0);
    const QString id = *details->movie().streamId;
    QTRY_VERIFY_WITH_TIMEOUT(details->poster()->hasPicture(), 30000);
    details->finishAnimations();
    Screenshot::save(window, QStringLiteral("end-to-end-movie-details"));

    // Play: nothing saved yet, so no question; a real frame.
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(nav->currentPage()));
    QVERIFY(!nav->topDialog());
    auto *player = qobject_cast<MoviePlayerScreen *>(nav->currentPage());
    QVERIFY2(player->url().contains(QStringLiteral("/movie/zelkademo/")), qPrintable(player->url().section('/', 0, 3)));
    QVERIFY(playsToAFrame(player));
    QTRY_VERIFY(player->hasFocus());
    remote(window, Qt::Key_Escape);
    QTRY_COMPARE(nav->currentPage(), details);
    WatchingCubit *watching = HolderRegistry::current()->get<WatchingCubit>();
    QTRY_VERIFY(!watching->state()->movies.isEmpty());
    const WatchingModel entry = watching->state()->movies.first();
    QCOMPARE(entry.streamId, id);
    QVERIFY2(entry.sliderValue >= 2, qPrintable(QString::number(entry.sliderValue)));
    QCOMPARE(entry.sliderValue, std::floor(entry.sliderValue));
    QTRY_VERIFY(details->hasFocus());

    // The next play asks first; continue plays on from the saved position.
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<ResumeChoiceDialog *>(nav->topDialog()));
    Screenshot::save(window, QStringLiteral("end-to-end-movie-resume"));
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(nav->currentPage()));
    player = qobject_cast<MoviePlayerScreen *>(nav->currentPage());
    QTRY_VERIFY_WITH_TIMEOUT(player->position() >= std::chrono::milliseconds(qint64(entry.sliderValue * 1000)), 40000);
    QTRY_VERIFY(player->hasFocus());
    remote(window, Qt::Key_Escape);
    QTRY_COMPARE(nav->currentPage(), details);
    QTRY_VERIFY(details->hasFocus());
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), movies);
    QTRY_VERIFY(movies->hasFocus());
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), hub);
    QTRY_VERIFY(!SystemInterface::isScreenKeptOn());
}

// The same for an episode: the series' details, down to the episodes, play to a real frame, the
// episode's position saved by the player, and the resume question on the next play.
void tst_EndToEnd::episodeFromTheHubPlaysAndResumes()
{
    TempStore store;
    IpTvApi::clearCatalogueMemo();
    auto startup = AppStartup::run(true);
    std::unique_ptr<MyApp> app(QCoro::waitFor(startup));
    QVERIFY(app);
    QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    app->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.get()));
    Navigator *nav = app->navigator();
    TvHubScreen *hub = pairToHub(app.get());
    QVERIFY(hub);
    QWidget *window = app.get();

    remote(window, Qt::Key_Left);
    remote(window, Qt::Key_Left);
    QCOMPARE(hub->focusModel().circleIndex, 2);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<SeriesCategoriesScreen *>(nav->currentPage()));
    auto *series = qobject_cast<SeriesCategoriesScreen *>(nav->currentPage());
    QTRY_VERIFY(series->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(!series->isLoading() && !series->series().isEmpty(), 30000);
    remote(window, Qt::Key_Left);
    QCOMPARE(series->focus().zone, 1);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<SerieContent *>(nav->currentPage()));
    auto *details = qobject_cast<SerieContent *>(nav->currentPage());
    QTRY_VERIFY(details->hasFocus());
    QTRY_COMPARE_WITH_TIMEOUT(details->view(), DetailsView::Page, 30000);
    QVERIFY(!details->seasonKeys().isEmpty());
    QVERIFY(!details->episodes().isEmpty());

    // Down through the page to the season chips, then to the episodes.
    for (int i = 0; i < 20 && details->focus().zone == 0; ++i) remote(window, Qt::Key_Down);
    QCOMPARE(details->focus().zone, 1);
    remote(window, Qt::Key_Down);
    QCOMPARE(details->focus().zone, 2);
    QCOMPARE(details->focus().episodeIndex, 0);
    details->finishAnimations();
    Screenshot::save(window, QStringLiteral("end-to-end-series-details"));
    const QString id = details->episodes().first().id;

    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<SeriesPlayerScreen *>(nav->currentPage()));
    QVERIFY(!nav->topDialog());
    auto *player = qobject_cast<SeriesPlayerScreen *>(nav->currentPage());
    QCOMPARE(player->episodeIndex(), 0);
    QCOMPARE(player->episodes().size(), details->episodes().size());
    QVERIFY(playsToAFrame(player));
    QTRY_VERIFY(player->hasFocus());
    remote(window, Qt::Key_Escape);
    QTRY_COMPARE(nav->currentPage(), details);
    WatchingCubit *watching = HolderRegistry::current()->get<WatchingCubit>();
    QTRY_VERIFY(!watching->state()->series.isEmpty());
    const WatchingModel entry = watching->state()->series.first();
    QCOMPARE(entry.streamId, id);
    QVERIFY2(entry.sliderValue >= 2, qPrintable(QString::number(entry.sliderValue)));
    QTRY_VERIFY(details->hasFocus());
    QCOMPARE(details->focus().zone, 2);

    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<ResumeChoiceDialog *>(nav->topDialog()));
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<SeriesPlayerScreen *>(nav->currentPage()));
    player = qobject_cast<SeriesPlayerScreen *>(nav->currentPage());
    QTRY_VERIFY_WITH_TIMEOUT(player->position() >= std::chrono::milliseconds(qint64(entry.sliderValue * 1000)), 40000);
    QTRY_VERIFY(player->hasFocus());
    remote(window, Qt::Key_Escape);
    QTRY_COMPARE(nav->currentPage(), details);
    QTRY_VERIFY(details->hasFocus());
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), series);
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), hub);
}

int main(int argc, char **argv)
{
    ZelkaApplication app(argc, argv);
    tst_EndToEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_EndToEnd.moc"
