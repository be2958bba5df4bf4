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
#include "presentation/StartRoute.h"
#include "presentation/screens/children/ChildSelectionScreen.h"
#include "presentation/screens/welcome/BadgesRow.h"
#include "presentation/screens/welcome/WelcomeAppBar.h"
#include "presentation/screens/welcome/WelcomePill.h"
#include "presentation/screens/welcome/WelcomeScreen.h"
#include "presentation/widgets/PinKeypad.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "repository/locale/LanguageLocale.h"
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
#include "repository/api/BackendClient.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/DemoService.h"
#include "support/TempStore.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"

#include <QElapsedTimer>
#include <QProcess>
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
    void childAreaLauncherReachesTheKidHome();
    void refusedStartArgumentIsReportedOnStandardError();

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

// The child area's launcher entry: a device paired by the demo code is started again with
// "/child-selection", so the start road ends on child selection; يوسف is chosen and his PIN typed
// by keys; his home opens in Arabic with his demo rewards, badges and time, the TV circle opens the
// hub over the home (whose countdown runs on beneath it), and the home's keys go on after it.
void tst_EndToEnd::childAreaLauncherReachesTheKidHome()
{
    TempStore store;
    IpTvApi::clearCatalogueMemo();
    StartRoute::reset();
    {
        auto startup = AppStartup::run(true);
        std::unique_ptr<MyApp> first(QCoro::waitFor(startup));
        QVERIFY(first);
        QVERIFY(QTest::qWaitForWindowExposed(first.get()));
        first->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(first.get()));
        Navigator *nav = first->navigator();
        QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/parent-login")}, 20000);
        auto *pairing = qobject_cast<ParentLoginScreen *>(nav->currentPage());
        QVERIFY(pairing);
        QTRY_VERIFY(pairing->codeFieldHasFocus());
        for (const char c : QByteArray("ZELKA1")) QTest::keyClick(QApplication::focusWidget(), c);
        // Pairing itself opens the hub, as before.
        QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/tv")}, 20000);
        store.flush();
    }

    // Started again from the child area's entry.
    QCOMPARE(StartRoute::applyArguments({QStringLiteral("/child-selection")}), std::nullopt);
    auto startup = AppStartup::run(true);
    std::unique_ptr<MyApp> app(QCoro::waitFor(startup));
    QVERIFY(app);
    QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    app->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.get()));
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
    // The hub never pops itself: back offers to quit, and "no" leaves the hub on top.
    remote(app.get(), Qt::Key_Back);
    QTRY_VERIFY(nav->isDialogOpen());
    remote(app.get(), Qt::Key_Return);
    QTRY_VERIFY(!nav->isDialogOpen());
    QCOMPARE(nav->currentPage(), hub);
    // Back at the home (the hub taken away as a later activity's own back would): its keys go on
    // from the TV circle, into the storybooks and back by the back key.
    nav->pop();
    QTRY_COMPARE(nav->currentPage(), home);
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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DOCUMENTS_DIR"), home.filePath(QStringLiteral("documents")));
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

int main(int argc, char **argv)
{
    ZelkaApplication app(argc, argv);
    tst_EndToEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_EndToEnd.moc"
