// A newcomer's first start against the local stand-in service (tools/demo-service): the real
// shell with an empty store opens the splash, then pairing; the demo code typed key by key pairs
// the device, logs in to the IPTV server and opens the TV hub, whose strips and carousel show the
// demo posts; every header button and circle, reached by keys, opens its page.
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/ZelkaApplication.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"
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
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

class tst_EndToEnd final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void newcomerPairsWithTheDemoCodeAndReachesTheHub();

private:
    DemoService m_demo;
};

void tst_EndToEnd::initTestCase()
{
    const QString binary = DemoService::binary();
    if (!QFileInfo::exists(binary))
        QSKIP(qPrintable(QStringLiteral("demo service not built (%1)").arg(binary)));
    QString error;
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    BackendClient::setBaseUrl(m_demo.baseUrl().toString());
    SystemInterface::setBackend(std::make_unique<QuietBackend>());
}

void tst_EndToEnd::cleanupTestCase()
{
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
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/parent-login")}, 15000);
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

    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/tv")}, 15000);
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

int main(int argc, char **argv)
{
    ZelkaApplication app(argc, argv);
    tst_EndToEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_EndToEnd.moc"
