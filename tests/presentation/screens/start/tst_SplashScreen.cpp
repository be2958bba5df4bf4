#include "helpers/AppLocale.h"
#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/OrientationRequest.h"
#include "logic/player/MpvEngine.h"
#include "logic/player/MpvSoundPlayer.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/blocs/DeviceAuthBloc.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "presentation/Routes.h"
#include "presentation/screens/start/SplashScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationClock.h"
#include "presentation/widgets/KidFloatyLogo.h"
#include "presentation/widgets/LoadingWidget.h"
#include "repository/api/BackendClient.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "support/LogCapture.h"
#include "support/ScriptServer.h"
#include "support/SoundRecorder.h"
#include "support/TempStore.h"
#include "support/ui/Screenshot.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kMe = QStringLiteral("/api/devices/me");

QByteArray identityJson(bool pinEnabled)
{
    return QByteArray(R"({"device_token":"tok-1","device_id":42,"device_label":"Hall","pin_enabled":)")
        + (pinEnabled ? "true" : "false") + "}";
}

QString unreachableAddress()
{
    ScriptServer closed;
    const QString address = closed.baseUrl().toString();
    closed.stop();
    return address;
}

UserModel storedUser(const QString &server, const QString &password)
{
    UserModel user;
    user.userInfo = UserInfo();
    user.userInfo->username = QStringLiteral("u1");
    user.userInfo->password = password;
    user.serverInfo = ServerInfo();
    user.serverInfo->serverUrl = server;
    return user;
}

// One start of the application: a fresh store, a loopback backend, the two holders the splash
// talks to, and a window with a navigator whose other routes are plain pages.
struct World {
    TempStore temp;
    KeyValueStore *store = temp.awaitOpen();
    ScriptServer server;
    LogCapture log;
    HolderRegistry holders;
    Navigator navigator;
    QElapsedTimer clock;
    // When the splash was first replaced, in ms since start(); -1 while it stays.
    qint64 routedAtMs = -1;
    QStringList stackWhenRouted;

    World()
    {
        BackendClient::setBaseUrl(server.baseUrl().toString());
        auto deviceApi = std::make_shared<DeviceApi>();
        holders.declare<AuthBloc>([] { return std::make_unique<AuthBloc>(); });
        holders.declare<DeviceAuthBloc>([deviceApi] { return std::make_unique<DeviceAuthBloc>(deviceApi); });
        for (const QString &name : Routes::all()) navigator.addRoute(name, nullptr);
        navigator.resize(1280, 720);
        QObject::connect(&navigator, &Navigator::pageChanged, &navigator, [this] {
            if (routedAtMs >= 0 || navigator.currentRouteName() == QLatin1String(Routes::splash)) return;
            routedAtMs = clock.elapsed();
            stackWhenRouted = navigator.stackRouteNames();
        });
    }
    ~World()
    {
        BackendClient::restoreBaseUrl();
        LocaleApi::setSessionClearedHook({});
        IpTvApi::clearCatalogueMemo();
    }

    SplashScreen *start(SplashScreen::Timing timing)
    {
        auto *splash = new SplashScreen(timing);
        splash->setRouteName(QString::fromLatin1(Routes::splash));
        auto task = navigator.push(splash);
        Q_UNUSED(task);
        clock.start();
        navigator.show();
        return splash;
    }
};

constexpr SplashScreen::Timing kShort{250, 800};

} // namespace

class tst_SplashScreen final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void emptyStoreOpensPairingAfterFiveSeconds();
    void route_data();
    void route();
    void userIsReadAgainAfterTheCheck_data();
    void userIsReadAgainAfterTheCheck();
    void splashGoneEarlyDoesNothing();
    void bundledSoundsPlay_data();
    void bundledSoundsPlay();
    void screenshots_data();
    void screenshots();
};

void tst_SplashScreen::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    MyThemApp::loadFonts();
}

void tst_SplashScreen::cleanup()
{
    OrientationRequest::setHandler({});
}

// The one test on real time: the 3 s chime and the 5 s minimum as the application has them.
void tst_SplashScreen::emptyStoreOpensPairingAfterFiveSeconds()
{
    World w;
    int landscape = 0;
    OrientationRequest::setHandler([&] { ++landscape; });
    SoundRecorder sounds;
    w.start({});

    QTest::qWait(4500);
    QCOMPARE(w.navigator.stackRouteNames(), QStringList{QString::fromLatin1(Routes::splash)});
    QCOMPARE(landscape, 1);
    QCOMPARE(sounds.assets(), QStringList{SplashScreen::kChimeSound});
    QVERIFY2(sounds.plays().at(0).elapsedMs >= 2950 && sounds.plays().at(0).elapsedMs < 3600,
             qPrintable(QString::number(sounds.plays().at(0).elapsedMs)));

    QTRY_VERIFY_WITH_TIMEOUT(w.routedAtMs >= 0, 3000);
    QVERIFY2(w.routedAtMs >= 4950 && w.routedAtMs < 6000, qPrintable(QString::number(w.routedAtMs)));
    QCOMPARE(w.stackWhenRouted, QStringList{QString::fromLatin1(Routes::parentLogin)});
    QVERIFY(w.server.requests().isEmpty());
    QCOMPARE(sounds.plays().size(), 1);
}

void tst_SplashScreen::route_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("meDelayMs");
    QTest::addColumn<QByteArray>("meBody");
    QTest::addColumn<bool>("storedPin");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("earliestMs");

    const int minimum = kShort.minimumMs;
    QTest::newRow("late refresh sets the lock flag") << true << 300 << identityJson(true) << false << "/device-lock"
                                                     << minimum;
    QTest::newRow("refresh clears the lock flag") << true << 0 << identityJson(false) << true << "/tv" << minimum;
    QTest::newRow("backend down, no flag") << false << 0 << QByteArray() << false << "/tv" << minimum;
    QTest::newRow("backend down, flag stored") << false << 0 << QByteArray() << true << "/device-lock" << minimum;
    QTest::newRow("check longer than the minimum") << true << 1600 << identityJson(false) << false << "/tv" << 1600;
}

void tst_SplashScreen::route()
{
    QFETCH(bool, reachable);
    QFETCH(int, meDelayMs);
    QFETCH(QByteArray, meBody);
    QFETCH(bool, storedPin);
    QFETCH(QString, expected);
    QFETCH(int, earliestMs);

    World w;
    QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("tok-1")));
    w.store->write(QStringLiteral("device_pin_enabled"), storedPin);
    ScriptReply me = ScriptReply::json(meBody);
    me.delayMs = meDelayMs;
    w.server.script("GET", kMe, me);
    if (!reachable) BackendClient::setBaseUrl(unreachableAddress());

    w.start(kShort);
    QTRY_VERIFY_WITH_TIMEOUT(w.routedAtMs >= 0, 5000);
    QVERIFY2(w.routedAtMs >= earliestMs - 20, qPrintable(QString::number(w.routedAtMs)));
    QVERIFY2(w.routedAtMs < earliestMs + 700, qPrintable(QString::number(w.routedAtMs)));
    // Nothing stays beneath, the splash included.
    QCOMPARE(w.stackWhenRouted, QStringList{expected});
    QCOMPARE(w.server.requestsTo(kMe).size(), reachable ? 1 : 0);
}

void tst_SplashScreen::userIsReadAgainAfterTheCheck_data()
{
    QTest::addColumn<bool>("storedBefore");
    QTest::newRow("password changed since the last run") << true;
    QTest::newRow("first login during this start") << false;
}

// The check logs in again and stores the IPTV user anew: the holder must not keep the user of
// the previous run (an outdated password), nor stay failed after a first login.
void tst_SplashScreen::userIsReadAgainAfterTheCheck()
{
    QFETCH(bool, storedBefore);
    World w;
    const QString iptv = w.server.baseUrl().toString();
    QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("tok-1")));
    if (storedBefore) QVERIFY(LocaleApi::saveUser(storedUser(iptv, QStringLiteral("old-pw"))));
    ScriptReply me = ScriptReply::json(R"({"device_token":"tok-1","device_id":42,"iptv_username":"u1",)"
                                       R"("iptv_password":"new-pw","iptv_server_url":")"
                                       + iptv.toUtf8() + R"(","pin_enabled":false})");
    me.delayMs = 200;
    w.server.script("GET", kMe, me);
    w.server.script("GET", QStringLiteral("/player_api.php"),
                    ScriptReply::json(R"({"user_info":{"username":"u1","password":"new-pw","auth":1,)"
                                      R"("status":"Active"},"server_info":{"url":"127.0.0.1","port":"80"}})"));

    auto *auth = w.holders.get<AuthBloc>();
    QStringList passwords;
    QObject context;
    auth->listen(&context, [&](const AuthState &s) {
        if (const auto *ok = std::get_if<AuthSuccess>(&s)) passwords << ok->user.userInfo->password;
        else if (std::holds_alternative<AuthFailed>(s)) passwords << QStringLiteral("failed");
    });

    w.start(kShort);
    QTRY_VERIFY_WITH_TIMEOUT(w.routedAtMs >= 0, 5000);
    QCOMPARE(w.server.requestsTo(QStringLiteral("/player_api.php")).size(), 1);
    const QString first = storedBefore ? QStringLiteral("old-pw") : QStringLiteral("failed");
    QCOMPARE(passwords, (QStringList{first, QStringLiteral("new-pw")}));
    QCOMPARE(std::get<AuthSuccess>(*auth->state()).user.userInfo->password, QStringLiteral("new-pw"));
}

void tst_SplashScreen::splashGoneEarlyDoesNothing()
{
    World w;
    SoundRecorder sounds;
    QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("tok-1")));
    w.server.script("GET", kMe, ScriptReply::json(identityJson(true)));
    w.start(kShort);
    QTest::qWait(100);
    w.navigator.replaceAllNamed(QString::fromLatin1(Routes::settings));
    QTest::qWait(kShort.minimumMs + 300);
    QCOMPARE(w.navigator.stackRouteNames(), QStringList{QString::fromLatin1(Routes::settings)});
    QVERIFY(sounds.plays().isEmpty());
}

void tst_SplashScreen::bundledSoundsPlay_data()
{
    QTest::addColumn<QString>("asset");
    QTest::newRow("chime") << SplashScreen::kChimeSound;
    QTest::newRow("pop") << "sounds/pop.wav";
    QTest::newRow("match") << "sounds/match.wav";
}

// The sounds are bundled, and the engine can open the copy it is given of each.
void tst_SplashScreen::bundledSoundsPlay()
{
    QFETCH(QString, asset);
    QTemporaryDir cache;
    MpvProfile profile = MpvProfile::sound();
    profile.set("ao", "null");
    MpvSoundPlayer player(QStringLiteral(":/assets"), cache.path(), profile);
    player.play(asset);
    QVERIFY(player.engine() && player.engine()->isValid());
    QSignalSpy loaded(player.engine(), &MpvEngine::fileLoaded);
    QVERIFY(loaded.wait(5000));
    const double seconds = player.engine()->propertyText("duration").toDouble();
    QVERIFY2(seconds > 0.05 && seconds < 2.5, qPrintable(QString::number(seconds)));
}

void tst_SplashScreen::screenshots_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en") << "en_US";
    QTest::newRow("ar") << "ar_SA";
}

void tst_SplashScreen::screenshots()
{
    QFETCH(QString, locale);
    World w;
    Translator::instance().setLocale(localeFromCode(locale));
    w.navigator.setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    SplashScreen *splash = w.start({60000, 60000});
    QVERIFY(QTest::qWaitForWindowExposed(&w.navigator));
    AnimationClock::instance()->setTime(1000);
    LoadingWidget *view = splash->loadingView();
    QCOMPARE(view->geometry(), QRect(0, 0, 1280, 720));
    QCOMPARE(view->versionLabel()->text(), QStringLiteral("Version 02.11"));
    // The column sits 32 px above the bottom edge, the spinner 12 above the text, both centred.
    QCOMPARE(view->versionLabel()->geometry().bottom() + 1, 720 - LoadingWidget::kBottomMargin);
    QCOMPARE(view->spinner()->geometry().bottom() + 1 + LoadingWidget::kGap, view->versionLabel()->geometry().top());
    QCOMPARE(view->spinner()->geometry().center().x(), 640 - 1);
    QCOMPARE(view->logo()->height(), view->logo()->sizeHint().height());
    QVERIFY(qAbs(view->logo()->geometry().center().y() - 360) <= 1);
    Screenshot::save(&w.navigator, QStringLiteral("splash-") + locale.left(2));
    AnimationClock::instance()->resumeRealTime();
    Translator::instance().setLocale(localeFromCode(QStringLiteral("ar_SA")));
}

QTEST_MAIN(tst_SplashScreen)
#include "tst_SplashScreen.moc"
