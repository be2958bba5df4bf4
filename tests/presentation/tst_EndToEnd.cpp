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
#include "presentation/widgets/AnimationClock.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "presentation/screens/youtube/YoutubeChannelScreen.h"
#include "presentation/screens/youtube/YoutubeChannelYearVideosScreen.h"
#include "presentation/screens/youtube/YoutubePlayerScreen.h"
#include "presentation/screens/youtube/YoutubeScreen.h"
#include "repository/api/DeviceApi.h"
#include "presentation/widgets/YoutubePlayerView.h"
#include "support/ui/YoutubeStandIn.h"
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

} // namespace

class tst_EndToEnd final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void newcomerPairsWithTheDemoCodeAndReachesTheHub();
    void childWalksTheYoutubeAreaToAVideoAndBack();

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

// A paired shell with Lina (the demo child without a PIN) selected; the walk starts by pushing
// "/youtube" by name, as the kid home's YouTube corner does. By keys: a channel, a year, a video
// that plays in the web player over the stand-in of the iframe API, and back page by page to
// where the walk began.
void tst_EndToEnd::childWalksTheYoutubeAreaToAVideoAndBack()
{
    TempStore store;
    IpTvApi::clearCatalogueMemo();
    YoutubeStandIn standIn;
    QString standInError;
    QVERIFY2(standIn.isReady(&standInError), qPrintable(standInError));
    auto startup = AppStartup::run(true);
    std::unique_ptr<MyApp> app(QCoro::waitFor(startup));
    QVERIFY(app);
    QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    app->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.get()));
    Navigator *nav = app->navigator();
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/parent-login")}, 20000);
    QTRY_VERIFY(qobject_cast<ParentLoginScreen *>(nav->currentPage())->codeFieldHasFocus());
    for (const char c : QByteArray("ZELKA1")) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, c);
    }
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/tv")}, 20000);

    const QList<FamilyMember> members = QCoro::waitFor(DeviceApi().fetchFamilyMembers(*LocaleApi::getDeviceToken()));
    const auto lina = std::find_if(members.begin(), members.end(), [](const FamilyMember &m) { return m.id == 17; });
    QVERIFY(lina != members.end());
    QVERIFY(lina->youtubeChannels && lina->youtubeChannels->size() == 2);
    app->holders().get<SelectedChildCubit>()->select(*lina);

    QWidget *window = app.get();
    auto pushing = nav->pushNamed(QString::fromLatin1(Routes::youtube));
    Q_UNUSED(pushing);
    auto *area = qobject_cast<YoutubeScreen *>(nav->currentPage());
    QVERIFY(area);
    QCOMPARE(nav->stackRouteNames(), (QStringList{QStringLiteral("/tv"), QStringLiteral("/youtube")}));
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
    QTRY_COMPARE(nav->stackRouteNames(), QStringList{QStringLiteral("/tv")});
}

int main(int argc, char **argv)
{
    ZelkaApplication app(argc, argv);
    tst_EndToEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_EndToEnd.moc"
