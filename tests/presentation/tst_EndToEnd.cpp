// A newcomer's first start against the local stand-in service (tools/demo-service): the real
// shell with an empty store opens the splash, then pairing; the demo code typed key by key pairs
// the device, logs in to the IPTV server and opens the TV hub, whose strips and carousel show the
// demo posts. From the hub's live circle the live catalogue opens; by keys a demo channel plays to
// a real frame, the categories and channels are walked, and a channel goes full screen and back.
// Then every header button and circle, reached by keys, opens its page.
#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "platform/core/Clock.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/ZelkaApplication.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"
#include "presentation/Routes.h"
#include "presentation/screens/gate/PrayerLockOverlay.h"
#include "presentation/screens/gate/ReminderGate.h"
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
#include "presentation/screens/settings/SettingsScreen.h"
#include "presentation/screens/tv/TvHubScreen.h"
#include "presentation/widgets/AnimationClock.h"
#include "repository/api/BackendClient.h"
#include "repository/api/DeviceApi.h"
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

// Starts the real shell on an empty store and pairs it with the demo code by keys, up to the TV hub.
std::unique_ptr<MyApp> pairedShell()
{
    IpTvApi::clearCatalogueMemo();
    auto startup = AppStartup::run(true);
    std::unique_ptr<MyApp> app(QCoro::waitFor(startup));
    if (!app) return app;
    if (!QTest::qWaitForWindowExposed(app.get())) return nullptr;
    app->activateWindow();
    if (!QTest::qWaitForWindowActive(app.get())) return nullptr;
    Navigator *nav = app->navigator();
    if (!QTest::qWaitFor([&] { return nav->stackRouteNames() == QStringList{QStringLiteral("/parent-login")}; }, 20000))
        return nullptr;
    auto *screen = qobject_cast<ParentLoginScreen *>(nav->currentPage());
    if (!screen || !QTest::qWaitFor([&] { return screen->codeFieldHasFocus(); }, 20000)) return nullptr;
    for (const char c : QByteArray("ZELKA1")) QTest::keyClick(QApplication::focusWidget(), c);
    if (!QTest::qWaitFor([&] { return nav->stackRouteNames() == QStringList{QStringLiteral("/tv")}; }, 20000))
        return nullptr;
    auto *hub = qobject_cast<TvHubScreen *>(nav->currentPage());
    if (!hub || !QTest::qWaitFor([&] { return hub->hasFocus(); }, 20000)) return nullptr;
    return app;
}

// The demo family's child of that id, as the backend sends it.
std::optional<FamilyMember> demoChild(qint64 id)
{
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token) return std::nullopt;
    const std::optional<QList<FamilyMember>> members = QCoro::waitFor(DeviceApi().loadFamilyMembers(*token));
    if (!members) return std::nullopt;
    for (const FamilyMember &m : *members)
        if (m.id == id) return m;
    return std::nullopt;
}

} // namespace

class tst_EndToEnd final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void newcomerPairsWithTheDemoCodeAndReachesTheHub();
    void prayerLockHoldsThePlayingChannel();
    void settingsSignOutByKeys();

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
