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
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/LivePlayerScreen.h"
#include "presentation/screens/player/MoviePlayerScreen.h"
#include "presentation/screens/player/ResumeChoiceDialog.h"
#include "presentation/screens/search/GlobalSearchScreen.h"
#include "presentation/screens/search/SearchResultTile.h"
#include "presentation/screens/details/MovieContent.h"
#include "presentation/screens/tv/FavouriteScreen.h"
#include "presentation/kit/SectionPosterTile.h"
#include "presentation/screens/tv/WatchHistoryScreen.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/screens/start/ParentLoginScreen.h"
#include "presentation/screens/tv/TelegramCarousel.h"
#include "presentation/screens/tv/TelegramFeedPanel.h"
#include "presentation/screens/tv/TelegramPostsScreen.h"
#include "presentation/screens/tv/TvHubScreen.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/screens/details/SerieContent.h"
#include "presentation/screens/vod/MovieCategoriesScreen.h"
#include "presentation/kit/TileView.h"
#include "presentation/screens/vod/SeriesCategoriesScreen.h"
#include "presentation/screens/vod/VodGridPanel.h"
#include "presentation/widgets/NetworkImageLoader.h"
#include "presentation/screens/children/ChildSelectionScreen.h"
#include "presentation/screens/comics/ComicsScreen.h"
#include "presentation/screens/comics/StorybookPager.h"
#include "presentation/screens/comics/StorybookViewer.h"
#include "presentation/screens/games/GameDetailScreen.h"
#include "presentation/screens/games/GamesScreen.h"
#include "presentation/screens/games/LettersMatchScreen.h"
#include "presentation/screens/games/MatchMessageCard.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/StartRoute.h"
#include "presentation/screens/welcome/BadgesRow.h"
#include "presentation/screens/welcome/WelcomeAppBar.h"
#include "presentation/screens/welcome/WelcomePill.h"
#include "presentation/screens/welcome/WelcomeScreen.h"
#include "presentation/widgets/PinKeypad.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "repository/locale/LanguageLocale.h"
#include "presentation/screens/player/SeriesPlayerScreen.h"
#include "presentation/screens/details/DetailsPicture.h"
#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "presentation/screens/youtube/YoutubeChannelScreen.h"
#include "presentation/screens/youtube/YoutubeChannelYearVideosScreen.h"
#include "presentation/screens/youtube/YoutubePlayerScreen.h"
#include "presentation/screens/youtube/YoutubeScreen.h"
#include "repository/api/DeviceApi.h"
#include "presentation/widgets/YoutubePlayerView.h"
#include "support/ui/YoutubeStandIn.h"
#include "platform/core/Clock.h"
#include "presentation/screens/gate/PrayerLockOverlay.h"
#include "presentation/screens/gate/ReminderGate.h"
#include "presentation/screens/settings/SettingsScreen.h"
#include "presentation/widgets/AnimationClock.h"
#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/DemoService.h"
#include "support/TempStore.h"
#include "support/ui/EndToEndSupport.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"

#include <QProcess>
#include <cmath>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>


class tst_EndToEnd final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void newcomerPairsWithTheDemoCodeAndReachesTheHub();
    void favouriteFromTheLiveCatalogueShowsAndPlays();
    void movieWatchedPartWayContinues();
    void arabicNameFoundWithoutItsVowelMarks();
    void moviesAndSeriesFromTheHubByKeys();
    void childPlaysAGameToItsStageDialogAndReadsAStory();
    void childAreaLauncherReachesTheKidHome();
    void refusedStartArgumentIsReportedOnStandardError();
    void movieFromTheHubPlaysAndResumes();
    void episodeFromTheHubPlaysAndResumes();
    void childWalksTheYoutubeAreaToAVideoAndBack();
    void prayerLockHoldsThePlayingChannel();
    void settingsSignOutByKeys();

private:
    // The shell with an empty store, paired with the demo code, on the hub with its posts.
    void startPaired(std::unique_ptr<MyApp> &app, TvHubScreen *&hub);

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
    std::unique_ptr<MyApp> app = startedShell();
    QVERIFY(app);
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
    auto *search = qobject_cast<GlobalSearchScreen *>(nav->currentPage());
    QVERIFY(search);
    QCOMPARE(search->query(), hub->carousel()->post()->title);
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

void tst_EndToEnd::startPaired(std::unique_ptr<MyApp> &app, TvHubScreen *&hub)
{
    app = startedShell();
    QVERIFY(app);
    hub = pairToHub(app.get());
    QVERIFY(hub);
    QTRY_VERIFY_WITH_TIMEOUT(hub->postsLoaded(), 20000);
}

// The channel playing in the live catalogue made a favourite by its full-screen heart: the
// favourites screen, reached by keys from the hub, lists it, and OK plays it.
void tst_EndToEnd::favouriteFromTheLiveCatalogueShowsAndPlays()
{
    TempStore store;
    std::unique_ptr<MyApp> app;
    TvHubScreen *hub = nullptr;
    startPaired(app, hub);
    if (QTest::currentTestFailed()) return;
    Navigator *nav = app->navigator();
    QWidget *window = app.get();

    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<LiveCategoriesScreen *>(nav->currentPage()));
    auto *live = qobject_cast<LiveCategoriesScreen *>(nav->currentPage());
    QTRY_VERIFY(live->hasFocus());
    QTRY_VERIFY_WITH_TIMEOUT(live->playingChannel() && live->controller(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(live->controller()->value().isInitialized, 30000);
    const ChannelLive chosen = *live->playingChannel();
    // OK on the playing channel: full screen; the heart (the one hollow icon of the lower row) is
    // after play, and forward is left in Arabic.
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(live->fullscreenControls() && live->fullscreenControls()->hasFocus());
    LiveFullscreenControls *controls = live->fullscreenControls();
    const auto onHeart = [&] {
        FsBtn *b = controls->button(controls->focusRow(), controls->focusColumn());
        return controls->focusRow() == 1 && b && b->iconStyle() == FaIcon::Style::Regular;
    };
    for (int i = 0; i < 4 && !onHeart(); ++i) remote(window, Qt::Key_Left);
    QVERIFY(onHeart());
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(controls->isFavourite());
    remote(window, Qt::Key_Escape);
    QTRY_VERIFY(live->hasFocus());
    remote(window, Qt::Key_Up);
    QVERIFY(live->focus().appBarFocused);
    remote(window, Qt::Key_Return);
    QTRY_COMPARE(nav->stackRouteNames(), QStringList{QStringLiteral("/tv")});
    QTRY_VERIFY(hub->hasFocus());

    // The hub's favourites button: up, then one forward.
    remote(window, Qt::Key_Up);
    remote(window, Qt::Key_Left);
    QCOMPARE(hub->focusModel().topIndex, 1);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<FavouriteScreen *>(nav->currentPage()));
    auto *favourites = qobject_cast<FavouriteScreen *>(nav->currentPage());
    QCOMPARE(nav->currentRouteName(), QStringLiteral("/favourite"));
    QTRY_VERIFY(favourites->hasFocus());
    QTRY_COMPARE(favourites->contentShown(), QStringLiteral("items"));
    QCOMPARE(favourites->itemsView()->count(), 1);
    QCOMPARE(favourites->shownEntries().first().title, chosen.name);
    remote(window, Qt::Key_Left);
    QCOMPARE(favourites->focus().zone, 2);
    Screenshot::save(app.get(), QStringLiteral("end-to-end-favourites"));
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<LivePlayerScreen *>(nav->currentPage()));
    auto *player = qobject_cast<LivePlayerScreen *>(nav->currentPage());
    QTRY_VERIFY_WITH_TIMEOUT(player->controller() && player->controller()->value().isPlaying, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(player->videoView() && player->videoView()->surface()->hasFrame(), 30000);
    for (int i = 0; i < 3 && nav->currentPage() == player; ++i) {
        remote(window, Qt::Key_Escape);
        QTest::qWaitFor([&] { return nav->currentPage() != player; }, 1000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(nav->currentPage() == favourites, 20000);
    QTRY_VERIFY(favourites->hasFocus());
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), hub);
}

// A movie left part-way (saved as the movie player saves it) shows in continue-watching with its
// bar; OK asks, continues from there, and the new position is saved.
void tst_EndToEnd::movieWatchedPartWayContinues()
{
    TempStore store;
    std::unique_ptr<MyApp> app;
    TvHubScreen *hub = nullptr;
    startPaired(app, hub);
    if (QTest::currentTestFailed()) return;
    Navigator *nav = app->navigator();
    QWidget *window = app.get();
    const std::optional<UserModel> user = LocaleApi::getUser();
    QVERIFY(user && user->serverInfo);
    WatchingCubit *watching = HolderRegistry::current()->get<WatchingCubit>();
    WatchingModel entry;
    entry.streamId = QStringLiteral("20001");
    entry.title = QStringLiteral("Owl School");
    entry.image = m_demo.baseUrl().toString() + QStringLiteral("/assets/poster-m01.png");
    entry.stream = user->serverInfo->serverUrl + QStringLiteral("/movie/zelkademo/kids2025/20001.mp4");
    entry.sliderValue = 8;
    entry.durationStrm = 20;
    watching->addMovie(entry);

    remote(window, Qt::Key_Up);
    remote(window, Qt::Key_Left);
    remote(window, Qt::Key_Left);
    QCOMPARE(hub->focusModel().topIndex, 2);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<WatchHistoryScreen *>(nav->currentPage()));
    auto *history = qobject_cast<WatchHistoryScreen *>(nav->currentPage());
    QTRY_VERIFY(history->hasFocus());
    QCOMPARE(history->contentShown(), QStringLiteral("items"));
    const PosterTileData shown = history->shownEntries().first();
    QCOMPARE(shown.title, QStringLiteral("Owl School"));
    QCOMPARE(SectionPosterTile::watchedFraction(shown.progress->first, shown.progress->second), 0.4);
    remote(window, Qt::Key_Left);
    QTRY_VERIFY_WITH_TIMEOUT(history->itemsView()->pictureState(0) == PictureCache::State::ready, 20000);
    Screenshot::save(app.get(), QStringLiteral("end-to-end-continue-watching"));
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<ResumeChoiceDialog *>(nav->topDialog()));
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<MoviePlayerScreen *>(nav->currentPage()));
    auto *player = qobject_cast<MoviePlayerScreen *>(nav->currentPage());
    QTRY_VERIFY_WITH_TIMEOUT(player->controller() && player->controller()->value().isPlaying, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(player->controller()->value().position >= std::chrono::seconds(9), 30000);
    for (int i = 0; i < 3 && nav->currentPage() == player; ++i) {
        remote(window, Qt::Key_Escape);
        QTest::qWaitFor([&] { return nav->currentPage() != player; }, 1000);
    }
    QTRY_COMPARE(nav->currentPage(), history);
    QTRY_VERIFY(watching->state()->movies.first().sliderValue >= 9);
    QCOMPARE(watching->state()->movies.first().durationStrm, 20.0);
    QCOMPARE(watching->state()->movies.size(), 1);
    QTRY_VERIFY(history->hasFocus());
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), hub);
}

// The hub's search button: the name typed without its vowel marks finds the demo movie that is
// written with them, and OK opens its details.
void tst_EndToEnd::arabicNameFoundWithoutItsVowelMarks()
{
    TempStore store;
    std::unique_ptr<MyApp> app;
    TvHubScreen *hub = nullptr;
    startPaired(app, hub);
    if (QTest::currentTestFailed()) return;
    Navigator *nav = app->navigator();
    QWidget *window = app.get();
    remote(window, Qt::Key_Up);
    for (int i = 0; i < 4; ++i) remote(window, Qt::Key_Left);
    QCOMPARE(hub->focusModel().topIndex, 4);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<GlobalSearchScreen *>(nav->currentPage()));
    auto *search = qobject_cast<GlobalSearchScreen *>(nav->currentPage());
    QCOMPARE(nav->currentRouteName(), QStringLiteral("/global-search"));
    QTRY_VERIFY(search->appBar()->searchField()->hasFocus());
    // Typed letter by letter as a keyboard sends them (the letters have no key codes of their own).
    for (const QChar letter : QStringLiteral("مغامرات الفضاء")) {
        QKeyEvent press(QEvent::KeyPress, letter == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, letter == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
    QCOMPARE(search->query(), QStringLiteral("مغامرات الفضاء"));
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(search->hasFocus());
    remote(window, Qt::Key_Left);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(search->hasSearched(), 60000);
    QVERIFY(!search->results().isEmpty());
    QCOMPARE(search->results().first().name(), QStringLiteral("مُغَامَرَاتُ الفَضَاءِ"));
    QCOMPARE(search->results().first().type, SearchHit::Type::movie);
    QVERIFY(!search->showsWarning());
    QCOMPARE(search->focus().zone, 1);
    Screenshot::save(app.get(), QStringLiteral("end-to-end-search"));
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<MovieContent *>(nav->currentPage()));
    nav->pop();
    QTRY_VERIFY(search->hasFocus());
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), hub);
}

// Paired with the demo code, from the hub's circles by keys: the movie catalogue shows the demo
// movies newest first with their posters, the keys walk it and OK opens a movie's details; back,
// the keys go on in the grid; the same for the series catalogue.
void tst_EndToEnd::moviesAndSeriesFromTheHubByKeys()
{
    TempStore store;
    std::unique_ptr<MyApp> app = pairedShell();
    QVERIFY(app);
    Navigator *nav = app->navigator();
    auto *hub = qobject_cast<TvHubScreen *>(nav->currentPage());
    QVERIFY(hub);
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
    QTRY_COMPARE_WITH_TIMEOUT(movies->grid()->pictureState(0), PictureCache::State::ready, 30000);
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

// A paired shell with a child chosen at child selection by keys; from her kid home: a game played
// by keys to its stage dialog, then the storybooks from the home's circle by keys.
void tst_EndToEnd::childPlaysAGameToItsStageDialogAndReadsAStory()
{
    TempStore store;
    std::unique_ptr<MyApp> app = pairedShell();
    QVERIFY(app);
    Navigator *nav = app->navigator();
    const auto key = [](int k) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key(k));
    };

    // Lina, the second child, has no PIN: forward (left, in Arabic) and OK enter her.
    auto pick = nav->pushNamed(QString::fromLatin1(Routes::childSelection));
    Q_UNUSED(pick);
    QTRY_VERIFY(qobject_cast<ChildSelectionScreen *>(nav->currentPage()));
    auto *children = qobject_cast<ChildSelectionScreen *>(nav->currentPage());
    QTRY_VERIFY_WITH_TIMEOUT(children->children().size() == 2 && children->hasFocus(), 20000);
    key(Qt::Key_Left);
    QCOMPARE(children->focusIndex(), 1);
    key(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QString::fromLatin1(Routes::welcome)}, 20000);
    // Her interface is English: right is forward from here on.
    QTRY_COMPARE(app->layoutDirection(), Qt::LeftToRight);

    auto *home = qobject_cast<WelcomeScreen *>(nav->currentPage());
    QVERIFY(home);
    // The demo hides Lina's games circle, so her games are opened by their route, as the circle
    // would; the storybooks below are opened from the circle by keys.
    QCOMPARE(home->visibleFeatures(), (QList<int>{1, 2, 4}));
    auto games = nav->pushNamed(QString::fromLatin1(Routes::games));
    Q_UNUSED(games);
    QTRY_VERIFY(qobject_cast<GamesScreen *>(nav->currentPage()));
    auto *list = qobject_cast<GamesScreen *>(nav->currentPage());
    QTRY_VERIFY(list->hasFocus());
    QCOMPARE(list->games().size(), 1);
    QCOMPARE(list->games().first().key, std::optional<QString>(QStringLiteral("letters_match")));
    key(Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<GameDetailScreen *>(nav->currentPage()));
    QTRY_VERIFY(nav->currentPage()->hasFocus());
    key(Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<LettersMatchScreen *>(nav->currentPage()));
    auto *game = qobject_cast<LettersMatchScreen *>(nav->currentPage());
    QTRY_VERIFY(game->hasFocus());
    QCOMPARE(nav->stackRouteNames().size(), 3);
    // The demo card back arrives from the demo service.
    QTRY_VERIFY_WITH_TIMEOUT(game->hasCardBack(), 20000);

    // Every pair turned by walking the board with the arrows and OK, as a child would.
    const auto walkTo = [&](int target) {
        while (game->focusIndex() / 4 < target / 4) key(Qt::Key_Down);
        while (game->focusIndex() / 4 > target / 4) key(Qt::Key_Up);
        while (game->focusIndex() < target) key(Qt::Key_Right);
        while (game->focusIndex() > target) key(Qt::Key_Left);
        QCOMPARE(game->focusIndex(), target);
    };
    for (;;) {
        int a = -1, b = -1;
        const auto &cards = game->cards();
        for (int i = 0; i < cards.size() && a < 0; ++i)
            for (int j = i + 1; j < cards.size(); ++j)
                if (!cards[i].matched && cards[i].value == cards[j].value) {
                    a = i;
                    b = j;
                    break;
                }
        if (a < 0) break;
        walkTo(a);
        key(Qt::Key_Return);
        walkTo(b);
        key(Qt::Key_Return);
        QVERIFY(game->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!game->isBusy(), 20000);
        QVERIFY(game->cards()[a].matched && game->cards()[b].matched);
    }
    QTRY_VERIFY_WITH_TIMEOUT(game->stageDialog() && game->stageDialog()->hasFocus(), 20000);
    Screenshot::save(app.get(), QStringLiteral("end-to-end-stage-dialog"));
    key(Qt::Key_Return);
    QTRY_VERIFY(!game->stageDialog());
    QCOMPARE(game->stage(), 2);
    QCOMPARE(game->cards().size(), 6);
    QTRY_VERIFY(game->hasFocus());
    // Back leaves the game for the games list, not the detail page, and then the list.
    key(Qt::Key_Escape);
    QTRY_COMPARE(nav->currentPage(), list);
    QTRY_VERIFY(list->hasFocus());
    key(Qt::Key_Escape);
    QTRY_COMPARE(nav->stackRouteNames(), QStringList{QString::fromLatin1(Routes::welcome)});

    // The storybooks: Lina's second story is the three-page demo book.
    QTRY_COMPARE(nav->currentPage(), home);
    QVERIFY(openHomeCircle(home, 2));
    QTRY_VERIFY(qobject_cast<ComicsScreen *>(nav->currentPage()));
    auto *shelf = qobject_cast<ComicsScreen *>(nav->currentPage());
    QTRY_VERIFY(shelf->hasFocus());
    QCOMPARE(shelf->stories().size(), 2);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<StorybookViewer *>(nav->currentPage()));
    auto *viewer = qobject_cast<StorybookViewer *>(nav->currentPage());
    QTRY_VERIFY(viewer->hasFocus());
    QTRY_COMPARE_WITH_TIMEOUT(viewer->pageTotal(), 3, 20000);
    QCOMPARE(viewer->pageLabelText(), QStringLiteral("Page 1 of 3"));
    QTRY_VERIFY_WITH_TIMEOUT(viewer->pager()->hasRendered(1), 20000);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    QCOMPARE(viewer->currentPage(), 3);
    QCOMPARE(viewer->pageLabelText(), QStringLiteral("Page 3 of 3"));
    QVERIFY(viewer->nextButton()->isHidden());
    QCOMPARE(viewer->focusIndex(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(viewer->pager()->hasRendered(3) && !viewer->pager()->isAnimating(), 20000);
    Screenshot::save(app.get(), QStringLiteral("end-to-end-storybook"));
    key(Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), shelf);
    QTRY_VERIFY(shelf->hasFocus());
    key(Qt::Key_Back);
    QTRY_COMPARE(nav->stackRouteNames(), QStringList{QString::fromLatin1(Routes::welcome)});
}

// The child area's launcher entry: a device paired by the demo code is started again with
// "/child-selection", so the start road ends on child selection; يوسف is chosen and his PIN typed
// by keys; his home opens in Arabic with his demo rewards, badges and time, the TV circle opens the
// hub over the home (whose countdown runs on beneath it), and the home's keys go on after it.
void tst_EndToEnd::childAreaLauncherReachesTheKidHome()
{
    TempStore store;
    StartRoute::reset();
    {
        // Pairing itself opens the hub, as before.
        std::unique_ptr<MyApp> first = pairedShell();
        QVERIFY(first);
        store.flush();
    }

    // Started again from the child area's entry.
    QCOMPARE(StartRoute::applyArguments({QStringLiteral("/child-selection")}), std::nullopt);
    std::unique_ptr<MyApp> app = startedShell();
    QVERIFY(app);
    Navigator *nav = app->navigator();
    QCOMPARE(nav->stackRouteNames(), QStringList{QStringLiteral("/")});
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/child-selection")}, 20000);
    StartRoute::reset();
    auto *children = qobject_cast<ChildSelectionScreen *>(nav->currentPage());
    QVERIFY(children);
    QTRY_VERIFY_WITH_TIMEOUT(children->isLoaded() && children->children().size() == 2, 20000);
    QCOMPARE(children->children().first().name, QStringLiteral("يوسف"));
    QTRY_VERIFY(children->hasFocus());
    remote(app.get(), Qt::Key_Return);
    QTRY_VERIFY(children->keypad() && children->keypad()->hasFocus());
    // 1, 2, 3, 4 along the keypad's top row, forward being left in Arabic.
    for (const int k : {Qt::Key_Return, Qt::Key_Left, Qt::Key_Return, Qt::Key_Left, Qt::Key_Return, Qt::Key_Left,
                        Qt::Key_Return})
        remote(app.get(), k);

    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/welcome")}, 20000);
    auto *home = qobject_cast<WelcomeScreen *>(nav->currentPage());
    QVERIFY(home);
    QTRY_VERIFY(home->hasFocus());
    QCOMPARE(getSavedLanguageCode(), QStringLiteral("ar_SA"));
    QCOMPARE(home->layoutDirection(), Qt::RightToLeft);
    WelcomeAppBar *bar = home->appBar();
    QCOMPARE(bar->childChip()->text(), QStringLiteral("يوسف"));
    QCOMPARE(bar->rewardPill()->text(), QStringLiteral("متبقٍ 60 نقطة للجائزة"));
    QTRY_VERIFY_WITH_TIMEOUT(bar->childChip()->showsPicture() && bar->rewardPill()->showsPicture(), 20000);
    QVERIFY(bar->birthdayPill()->isVisible());
    QCOMPARE(home->badgesRow()->count(), 5);
    QCOMPARE(home->circles().size(), 4);
    QVERIFY(home->isCountdownRunning());
    QVERIFY(home->secondsLeft() && *home->secondsLeft() <= 2700 && *home->secondsLeft() > 2600);
    QVERIFY(bar->countdownChip()->text().startsWith(QStringLiteral("4")));
    AnimationClock::instance()->setTime(0);
    Screenshot::save(app.get(), QStringLiteral("end-to-end-kid-home"));
    AnimationClock::instance()->resumeRealTime();

    // The TV circle, focused first: the hub over the home, whose countdown runs on beneath it.
    QCOMPARE(home->focusModel().focused, 1);
    remote(app.get(), Qt::Key_Return);
    QTRY_COMPARE(nav->stackRouteNames(), (QStringList{QStringLiteral("/welcome"), QStringLiteral("/tv")}));
    auto *hub = qobject_cast<TvHubScreen *>(nav->currentPage());
    QVERIFY(hub);
    QTRY_VERIFY(hub->hasFocus());
    const qint64 before = *home->secondsLeft();
    QTRY_VERIFY_WITH_TIMEOUT(*home->secondsLeft() < before, 20000);
    // The child came from the home: back returns to it, with no question.
    remote(app.get(), Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), home);
    QVERIFY(!nav->isDialogOpen());
    QCOMPARE(nav->stackRouteNames(), QStringList{QStringLiteral("/welcome")});
    // Back at the home: its keys go on from the TV circle, into the storybooks and back by the
    // back key.
    QTRY_VERIFY(home->hasFocus());
    remote(app.get(), Qt::Key_Left);
    QCOMPARE(home->focusModel().focused, 2);
    remote(app.get(), Qt::Key_Return);
    QTRY_COMPARE(nav->stackRouteNames(), (QStringList{QStringLiteral("/welcome"), QStringLiteral("/comics")}));
    remote(app.get(), Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), home);
    QTRY_VERIFY(home->hasFocus());
    QCOMPARE(home->focusModel().focused, 2);
    // Switch child: the bottom-left corner, then child selection with no child.
    remote(app.get(), Qt::Key_Down);
    for (int i = 0; i < 6; ++i) remote(app.get(), Qt::Key_Right);
    QCOMPARE(home->focusModel().focused, WelcomeFocus::kSwitchChild);
    remote(app.get(), Qt::Key_Return);
    QTRY_COMPARE(nav->stackRouteNames(), QStringList{QStringLiteral("/child-selection")});
    QVERIFY(!app->holders().get<SelectedChildCubit>()->state()->member);
}

// Any other argument is refused on one line of standard error, and the app starts as usual.
void tst_EndToEnd::refusedStartArgumentIsReportedOnStandardError()
{
    QTemporaryDir home;
    QProcessEnvironment env = appEnvironment(home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ZELKA_APP_BINARY), {QStringLiteral("/settings")});
    QVERIFY(app.waitForStarted(20000));
    QByteArray err;
    const QByteArray refusal("ignoring \"/settings\"");
    QTRY_VERIFY_WITH_TIMEOUT((err += app.readAllStandardError()).contains(refusal)
                                 && err.indexOf('\n', err.indexOf(refusal)) > 0, 20000);
    const qsizetype start = err.lastIndexOf('\n', err.indexOf(refusal)) + 1;
    const QByteArray line = err.mid(start, err.indexOf('\n', start) - start);
    QVERIFY2(line.contains("ignoring \"/settings\""), line.constData());
    QVERIFY2(line.contains("/child-selection"), line.constData());
    // It goes on as usual: still running.
    QCOMPARE(app.state(), QProcess::Running);
    app.kill();
    QVERIFY(app.waitForFinished(20000));

    // The two accepted routes are taken silently; anything else is refused.
    QCOMPARE(StartRoute::applyArguments({}), std::nullopt);
    QCOMPARE(StartRoute::destination(), QStringLiteral("/tv"));
    QCOMPARE(StartRoute::applyArguments({QStringLiteral("/pin")}), std::nullopt);
    QCOMPARE(StartRoute::destination(), QStringLiteral("/pin"));
    QVERIFY(StartRoute::applyArguments({QStringLiteral("/child-selection"), QStringLiteral("x")}));
    QCOMPARE(StartRoute::destination(), QStringLiteral("/tv"));
    QVERIFY(StartRoute::applyArguments({QStringLiteral("/welcome")}));
    QCOMPARE(StartRoute::destination(), QStringLiteral("/tv"));
    const std::optional<QString> multi = StartRoute::applyArguments({QStringLiteral("a\nb")});
    QVERIFY(multi && !multi->contains(u'\n'));
    StartRoute::reset();
}

// From the hub by keys: a movie's details, play to a real frame, back with its position saved,
// and the resume question on the next play.
void tst_EndToEnd::movieFromTheHubPlaysAndResumes()
{
    TempStore store;
    std::unique_ptr<MyApp> app = startedShell();
    QVERIFY(app);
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
    std::unique_ptr<MyApp> app = startedShell();
    QVERIFY(app);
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

// A paired shell with Lina (the demo child without a PIN) selected, on her kid home. By keys: the
// YouTube circle, a channel, a year, a video
// that plays in the web player over the stand-in of the iframe API, and back page by page to
// where the walk began.
void tst_EndToEnd::childWalksTheYoutubeAreaToAVideoAndBack()
{
    TempStore store;
    YoutubeStandIn standIn;
    QString standInError;
    QVERIFY2(standIn.isReady(&standInError), qPrintable(standInError));
    std::unique_ptr<MyApp> app = pairedShell();
    QVERIFY(app);
    Navigator *nav = app->navigator();

    const QList<FamilyMember> members = QCoro::waitFor(DeviceApi().fetchFamilyMembers(*LocaleApi::getDeviceToken()));
    const auto lina = std::find_if(members.begin(), members.end(), [](const FamilyMember &m) { return m.id == 17; });
    QVERIFY(lina != members.end());
    QVERIFY(lina->youtubeChannels && lina->youtubeChannels->size() == 2);
    app->holders().get<SelectedChildCubit>()->select(*lina);

    QWidget *window = app.get();
    // The kid home, as child selection opens it for her; from there on, keys only.
    auto opening = nav->pushNamed(QString::fromLatin1(Routes::welcome));
    Q_UNUSED(opening);
    auto *home = qobject_cast<WelcomeScreen *>(nav->currentPage());
    QVERIFY(openHomeCircle(home, 4));
    QTRY_VERIFY(qobject_cast<YoutubeScreen *>(nav->currentPage()));
    auto *area = qobject_cast<YoutubeScreen *>(nav->currentPage());
    QCOMPARE(nav->stackRouteNames(),
             (QStringList{QStringLiteral("/tv"), QStringLiteral("/welcome"), QStringLiteral("/youtube")}));
    QTRY_VERIFY(area->hasFocus());
    QCOMPARE(area->channels().size(), 2);
    // Arabic: forward is the left arrow.
    remote(window, Qt::Key_Left);
    QCOMPARE(area->focusModel().index, 1);
    Screenshot::save(window, QStringLiteral("end-to-end-youtube-channels"));
    remote(window, Qt::Key_Return);

    auto *channel = qobject_cast<YoutubeChannelScreen *>(nav->currentPage());
    QVERIFY(channel);
    QCOMPARE(channel->channel().youtubeId, QStringLiteral("UCk8DemoStoryTime00004"));
    QTRY_VERIFY_WITH_TIMEOUT(!channel->isLoading(), 20000);
    QCOMPARE(channel->videos().size(), 21);
    QCOMPARE(channel->years().size(), 5);
    QTRY_VERIFY(channel->hasFocus());
    remote(window, Qt::Key_Left);
    QCOMPARE(channel->focusModel().index, 1);
    remote(window, Qt::Key_Right);
    QCOMPARE(channel->focusModel().index, 0);
    const int year = channel->years().at(0);
    QCOMPARE(year, 2025);
    Screenshot::save(window, QStringLiteral("end-to-end-youtube-channel"));
    remote(window, Qt::Key_Return);

    auto *videos = qobject_cast<YoutubeChannelYearVideosScreen *>(nav->currentPage());
    QVERIFY(videos);
    QCOMPARE(videos->year(), year);
    QVERIFY(!videos->videos().isEmpty());
    QTRY_VERIFY(videos->hasFocus());
    remote(window, Qt::Key_Return);

    auto *player = qobject_cast<YoutubePlayerScreen *>(nav->currentPage());
    QVERIFY(player);
    QCOMPARE(player->videoId(), videos->videos().first().videoId);
    QCOMPARE(player->videoId(), QString::fromLatin1(YoutubeStandIn::kClipId));
    QTRY_VERIFY(player->hasFocus());
    QVERIFY(player->player());
    // The clip plays by itself and the bar follows it; the keys stay with the screen.
    QTRY_COMPARE_WITH_TIMEOUT(player->player()->state(), EmbeddedYoutubePlayer::State::Playing, 30000);
    const double start = player->player()->position();
    QTRY_VERIFY_WITH_TIMEOUT(player->player()->position() > start + 0.5, 30000);
    QVERIFY(player->hasFocus());
    remote(window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(player->player()->state(), EmbeddedYoutubePlayer::State::Paused, 30000);
    player->playerView()->showControls();
    Screenshot::save(window, QStringLiteral("end-to-end-youtube-player"));

    // Back, page by page, to where the walk began; each list keeps its focus.
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), videos);
    QTRY_VERIFY(videos->hasFocus());
    remote(window, Qt::Key_Escape);
    QTRY_COMPARE(nav->currentPage(), channel);
    QTRY_VERIFY(channel->hasFocus());
    QCOMPARE(channel->focusModel().index, 0);
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->currentPage(), area);
    QTRY_VERIFY(area->hasFocus());
    QCOMPARE(area->focusModel().index, 1);
    remote(window, Qt::Key_Back);
    QTRY_COMPARE(nav->stackRouteNames(), (QStringList{QStringLiteral("/tv"), QStringLiteral("/welcome")}));
    QTRY_VERIFY(home->hasFocus());
    QCOMPARE(home->focusModel().focused, 4);
}

void tst_EndToEnd::prayerLockHoldsThePlayingChannel()
{
    TempStore store;
    std::unique_ptr<MyApp> app = pairedShell();
    QVERIFY(app);
    Navigator *nav = app->navigator();
    QWidget *window = app.get();
    QVERIFY(app->findChild<ReminderGate *>());

    // The live catalogue's newest channel plays to a decoded frame.
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<LiveCategoriesScreen *>(nav->currentPage()));
    auto *live = qobject_cast<LiveCategoriesScreen *>(nav->currentPage());
    QTRY_VERIFY_WITH_TIMEOUT(live->controller(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(live->controller()->value().isPlaying, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(live->playerPanel()->player()->videoView()->surface()->hasFrame(), 30000);

    // The demo child selected, five seconds before the end of its two-minute fajr lock (04:35).
    const std::optional<FamilyMember> child = demoChild(12);
    QVERIFY(child && child->prayerReminder);
    QCOMPARE(child->prayerReminder->times.value(QStringLiteral("fajr")), QStringLiteral("04:35"));
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate::currentDate(), QTime(4, 36, 55)));
    Clock::setInstance(clock);
    app->holders().get<SelectedChildCubit>()->select(*child);

    // The gate's next check (every 20 s) covers the page and holds its player.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<PrayerLockOverlay *>(nav->topDialog()), 30000);
    auto *lock = qobject_cast<PrayerLockOverlay *>(nav->topDialog());
    // Past the window from now on, so that the check after the lock finds nothing (the adhkar
    // slots come later in the day).
    clock->set(QDateTime(QDate::currentDate(), QTime(4, 40, 0)));
    QVERIFY(lock->remaining() <= 5);
    QVERIFY(lock->isVisible());
    QCOMPARE(lock->mapTo(window, QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(lock->size(), window->size());
    QVERIFY(live->isMediaHeld());
    QTRY_VERIFY_WITH_TIMEOUT(!live->controller()->value().isPlaying, 20000);
    // The remote's keys reach neither the page nor the navigator.
    remote(window, Qt::Key_Back);
    remote(window, Qt::Key_Escape);
    QCOMPARE(nav->currentPage(), live);
    QCOMPARE(nav->topDialog(), lock);
    Screenshot::save(app.get(), QStringLiteral("end-to-end-prayer-lock"));

    // The lock ends by itself; the channel plays on and the keys go on with the catalogue.
    QTRY_VERIFY_WITH_TIMEOUT(!nav->isDialogOpen(), 30000);
    QVERIFY(!live->isMediaHeld());
    QTRY_VERIFY_WITH_TIMEOUT(live->controller()->value().isPlaying, 20000);
    QTRY_VERIFY(live->hasFocus());
    const int channel = live->focus().channelIndex;
    remote(window, Qt::Key_Down);
    QCOMPARE(live->focus().channelIndex, channel + 1);

    app->holders().get<SelectedChildCubit>()->clear();
    Clock::setInstance(nullptr);
}

void tst_EndToEnd::settingsSignOutByKeys()
{
    TempStore store;
    std::unique_ptr<MyApp> app = pairedShell();
    QVERIFY(app);
    Navigator *nav = app->navigator();
    QWidget *window = app.get();
    const std::optional<FamilyMember> child = demoChild(17);
    QVERIFY(child);
    app->holders().get<SelectedChildCubit>()->select(*child);
    const QString identifier = LocaleApi::getOrCreateDeviceIdentifier();

    // The header's first button is the settings page.
    remote(window, Qt::Key_Up);
    remote(window, Qt::Key_Return);
    QTRY_COMPARE(nav->stackRouteNames(), (QStringList{QStringLiteral("/tv"), QStringLiteral("/settings")}));
    auto *settings = qobject_cast<SettingsScreen *>(nav->currentPage());
    QVERIFY(settings);
    QTRY_VERIFY(settings->hasFocus());
    settings->finishAnimations();
    Screenshot::save(app.get(), QStringLiteral("end-to-end-settings"));

    // Down twice to sign-out, OK, and yes (the start side: right in Arabic).
    remote(window, Qt::Key_Down);
    remote(window, Qt::Key_Down);
    remote(window, Qt::Key_Return);
    QTRY_VERIFY(nav->isDialogOpen());
    remote(window, Qt::Key_Right);
    remote(window, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/parent-login")}, 20000);
    QVERIFY(!LocaleApi::getDeviceToken());
    QVERIFY(!LocaleApi::getUser());
    QVERIFY(!app->holders().get<SelectedChildCubit>()->state()->member);
    // The device keeps its identifier for the next pairing.
    QCOMPARE(LocaleApi::getOrCreateDeviceIdentifier(), identifier);
}

int main(int argc, char **argv)
{
    ZelkaApplication app(argc, argv);
    tst_EndToEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_EndToEnd.moc"
