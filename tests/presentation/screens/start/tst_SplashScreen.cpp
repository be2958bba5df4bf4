#include "helpers/AppLocale.h"
#include "helpers/Translator.h"
#include "logic/OrientationRequest.h"
#include "logic/player/MpvEngine.h"
#include "logic/player/MpvSoundPlayer.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/blocs/DeviceAuthBloc.h"
#include "platform/core/DetachedTask.h"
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
#include "support/AppHolders.h"
#include "support/LogCapture.h"
#include "support/ScriptServer.h"
#include "support/SoundRecorder.h"
#include "support/TempStore.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/Screenshot.h"
#include "support/ui/StandInPage.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QLabel>
#include <QStandardPaths>
#include <QPointer>
#include <QTest>
#include <QTimer>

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
    AppHolders holders;
    Navigator navigator;
    QElapsedTimer clock;
    // When the splash was first replaced, in ms since start(); -1 while it stays.
    qint64 routedAtMs = -1;
    QStringList stackWhenRouted;
    // What happened, in order: "result" (the check's first result), "routed", and what the tests
    // mark. Each mark is followed by "<mark>+1" once the turn of the event loop it happened in has
    // ended, so a test can tell "in the same turn" from "later" without reading the wall clock.
    QStringList events;
    QObject marks;

    void mark(const QString &name)
    {
        events << name;
        QTimer::singleShot(0, &marks, [this, name] { events << name + QStringLiteral("+1"); });
    }

    // Subscribed before the splash starts, so this listener hears a result before the splash does.
    void followTheCheck()
    {
        holders.get<DeviceAuthBloc>()->listen(&marks, [this](const DeviceAuthState &s) {
            const bool result = std::holds_alternative<DeviceAuthSuccess>(s) || std::holds_alternative<DeviceAuthFailed>(s);
            if (result && !events.contains(QStringLiteral("result"))) mark(QStringLiteral("result"));
        });
    }
    qsizetype indexOf(const QString &name) const { return events.indexOf(name); }

    World()
    {
        BackendClient::setBaseUrl(server.baseUrl().toString());
        StandInPage::addRoutes(navigator, Routes::all());
        navigator.resize(1280, 720);
        QObject::connect(&navigator, &Navigator::pageChanged, &navigator, [this] {
            if (routedAtMs >= 0 || navigator.currentRouteName() == QLatin1String(Routes::splash)) return;
            routedAtMs = clock.elapsed();
            stackWhenRouted = navigator.stackRouteNames();
            events << QStringLiteral("routed");
        });
    }
    ~World()
    {
        BackendClient::restoreBaseUrl();
        IpTvApi::clearCatalogueMemo();
    }

    SplashScreen *start(SplashScreen::Timing timing)
    {
        auto *splash = new SplashScreen(timing);
        splash->setRouteName(QString::fromLatin1(Routes::splash));
        DetachedTask::start(navigator.push(splash));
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
    void keyWalk_data();
    void keyWalk();
    void screenshots_data();
    void screenshots();

private:
    static QTimer &chimeTimer(SplashScreen *splash) { return splash->m_chimeTimer; }
    static QTimer &minimumTimer(SplashScreen *splash) { return splash->m_minimumTimer; }
    // Marks the minimum wait's end, after the splash's own handler: "minimum:routed" when the
    // splash left in that turn, "minimum:waiting" when it still waits for the check.
    static void followTheMinimum(World &w, SplashScreen *splash)
    {
        QObject::connect(&minimumTimer(splash), &QTimer::timeout, &w.marks, [&w] {
            w.mark(w.routedAtMs >= 0 ? QStringLiteral("minimum:routed") : QStringLiteral("minimum:waiting"));
        });
    }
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

// The one test on the application's own waits: the 3 s chime and the 5 s minimum. The order of
// events and the lower bounds are checked; how late a loaded machine runs a timer is not.
void tst_SplashScreen::emptyStoreOpensPairingAfterFiveSeconds()
{
    World w;
    int landscape = 0;
    OrientationRequest::setHandler([&] { ++landscape; });
    SoundRecorder sounds;
    w.followTheCheck();
    SplashScreen *splash = w.start({});
    QCOMPARE(chimeTimer(splash).interval(), 3000);
    QCOMPARE(minimumTimer(splash).interval(), 5000);
    followTheMinimum(w, splash);
    QObject::connect(&chimeTimer(splash), &QTimer::timeout, &w.marks, [&] {
        const bool played = sounds.assets() == QStringList{SplashScreen::kChimeSound};
        const bool shown = w.routedAtMs < 0;
        w.mark(played && shown ? QStringLiteral("chime:played") : QStringLiteral("chime:silent"));
    });

    QTRY_VERIFY_WITH_TIMEOUT(w.events.contains(QStringLiteral("minimum:routed+1")), 30000);
    // No token: the check fails at once; the chime plays on the splash; the splash leaves when
    // the minimum wait ends, in that very turn.
    QCOMPARE(w.events, (QStringList{"result", "result+1", "chime:played", "chime:played+1", "routed",
                                    "minimum:routed", "minimum:routed+1"}));
    QCOMPARE(landscape, 1);
    QVERIFY2(sounds.plays().at(0).elapsedMs >= 2950, qPrintable(QString::number(sounds.plays().at(0).elapsedMs)));
    QVERIFY2(w.routedAtMs >= 4950, qPrintable(QString::number(w.routedAtMs)));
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
    QTest::addColumn<int>("meStatus");

    const int minimum = kShort.minimumMs;
    QTest::newRow("late refresh sets the lock flag") << true << 300 << identityJson(true) << false << "/device-lock"
                                                     << minimum << 200;
    QTest::newRow("refresh clears the lock flag") << true << 0 << identityJson(false) << true << "/tv" << minimum
                                                  << 200;
    QTest::newRow("backend down, no flag") << false << 0 << QByteArray() << false << "/tv" << minimum << 200;
    QTest::newRow("backend down, flag stored") << false << 0 << QByteArray() << true << "/device-lock" << minimum
                                               << 200;
    QTest::newRow("check longer than the minimum") << true << 1600 << identityJson(false) << false << "/tv" << 1600
                                                   << 200;
    // A device removed at the backend: no PIN would open its lock, so pairing opens instead.
    QTest::newRow("token refused, flag stored") << true << 0 << QByteArray("{}") << true << "/parent-login"
                                                << minimum << 401;
    QTest::newRow("token forbidden, flag stored") << true << 0 << QByteArray("{}") << true << "/parent-login"
                                                  << minimum << 403;
    QTest::newRow("server error, flag stored") << true << 0 << QByteArray("{}") << true << "/device-lock" << minimum
                                               << 500;
}

void tst_SplashScreen::route()
{
    QFETCH(bool, reachable);
    QFETCH(int, meDelayMs);
    QFETCH(QByteArray, meBody);
    QFETCH(bool, storedPin);
    QFETCH(QString, expected);
    QFETCH(int, earliestMs);
    QFETCH(int, meStatus);

    World w;
    QVERIFY(LocaleApi::saveDeviceToken(QStringLiteral("tok-1")));
    w.store->write(QStringLiteral("device_pin_enabled"), storedPin);
    ScriptReply me = ScriptReply::json(meBody, meStatus);
    me.delayMs = meDelayMs;
    w.server.script("GET", kMe, me);
    if (!reachable) BackendClient::setBaseUrl(unreachableAddress());

    w.followTheCheck();
    SplashScreen *splash = w.start(kShort);
    followTheMinimum(w, splash);
    QTRY_VERIFY_WITH_TIMEOUT(w.routedAtMs >= 0 && w.events.contains(QStringLiteral("result+1"))
                                 && w.events.filter(QStringLiteral("minimum:")).size() == 2,
                             30000);
    QVERIFY2(w.routedAtMs >= earliestMs - 20, qPrintable(QString::number(w.routedAtMs)));
    // The splash leaves in the turn of whichever comes last, the check's result or the end of the
    // minimum wait: never before both, and not a turn later.
    QCOMPARE(w.events.count(QStringLiteral("routed")), 1);
    const qsizetype routed = w.indexOf(QStringLiteral("routed"));
    if (w.indexOf(QStringLiteral("minimum:routed")) >= 0) {
        QVERIFY2(w.indexOf(QStringLiteral("result")) < routed, qPrintable(w.events.join(u' ')));
        QCOMPARE(w.indexOf(QStringLiteral("minimum:routed")), routed + 1);
    } else {
        QVERIFY2(w.indexOf(QStringLiteral("minimum:waiting")) >= 0, qPrintable(w.events.join(u' ')));
        QVERIFY2(w.indexOf(QStringLiteral("minimum:waiting")) < w.indexOf(QStringLiteral("result")),
                 qPrintable(w.events.join(u' ')));
        QVERIFY2(w.indexOf(QStringLiteral("result")) < routed && routed < w.indexOf(QStringLiteral("result+1")),
                 qPrintable(w.events.join(u' ')));
    }
    // A check that takes longer than the minimum is what the splash waits for.
    if (earliestMs > kShort.minimumMs)
        QVERIFY2(w.indexOf(QStringLiteral("minimum:waiting")) >= 0, qPrintable(w.events.join(u' ')));
    // Nothing stays beneath, the splash included.
    QCOMPARE(w.stackWhenRouted, QStringList{expected});
    QCOMPARE(w.server.requestsTo(kMe).size(), reachable ? 1 : 0);
    // Pairing opens on a cleared session, so the next start goes there too.
    const bool pairing = expected == QLatin1String(Routes::parentLogin);
    QCOMPARE(LocaleApi::getDeviceToken().has_value(), !pairing);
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
    QTRY_VERIFY_WITH_TIMEOUT(w.routedAtMs >= 0, 30000);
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
    ScriptReply me = ScriptReply::json(identityJson(true));
    me.delayMs = 100;
    w.server.script("GET", kMe, me);
    w.followTheCheck();
    QPointer<SplashScreen> splash;
    // The check is the road's last step; in the turn right after it the splash is replaced,
    // before either wait can have ended (a zero timer is due before both).
    bool roadStarted = false;
    bool leaving = false;
    w.holders.get<DeviceAuthBloc>()->listen(&w.marks, [&](const DeviceAuthState &s) {
        if (!std::holds_alternative<DeviceAuthLoading>(s) || std::exchange(leaving, true)) return;
        QTimer::singleShot(0, &w.marks, [&] {
            roadStarted = splash && chimeTimer(splash).isActive() && minimumTimer(splash).isActive();
            w.navigator.replaceAllNamed(QString::fromLatin1(Routes::settings));
        });
    });
    splash = w.start(kShort);
    QTRY_VERIFY_WITH_TIMEOUT(!splash && w.events.contains(QStringLiteral("result+1")), 30000);
    QVERIFY(roadStarted);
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
    // Kept open at its end: a short sound has often played out and been unloaded, taking its
    // duration with it, before a loaded machine gets to read it. It still plays through.
    profile.set("keep-open", "yes");
    MpvSoundPlayer player(QStringLiteral(":/assets"), cache.path(), profile);
    player.play(asset);
    // The engine comes once the library has been loaded off the UI thread.
    QTRY_VERIFY_WITH_TIMEOUT(player.engine(), 20000);
    QVERIFY(player.engine()->isValid());
    // The file may have loaded while the engine was awaited, so its signal may be gone by now:
    // the duration, which the kept-open file holds, says it was loaded.
    QTRY_VERIFY_WITH_TIMEOUT(player.engine()->propertyText("duration").toDouble() > 0, 20000);
    const double seconds = player.engine()->propertyText("duration").toDouble();
    // And it plays to its end.
    QTRY_COMPARE_WITH_TIMEOUT(player.engine()->propertyText("eof-reached"), QByteArray("yes"), 20000);
    QVERIFY2(seconds > 0.05 && seconds < 2.5, qPrintable(QString::number(seconds)));
}

void tst_SplashScreen::keyWalk_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("arabic") << "ar_SA";
    QTest::newRow("english") << "en_US";
}

// The splash uses no key: while it waits, each key of the remote travels on and the splash keeps
// the focus, back included (it is the only page).
void tst_SplashScreen::keyWalk()
{
    QFETCH(QString, locale);
    World w;
    Translator::instance().setLocale(localeFromCode(locale));
    w.navigator.setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    QPointer<SplashScreen> splash = w.start({60000, 60000});
    QVERIFY(QTest::qWaitForWindowActive(&w.navigator));
    KeyWalk walk;
    walk.nav = &w.navigator;
    walk.start = [&] { QVERIFY(splash && w.navigator.currentPage() == splash); };
    walk.position = [&] { return splash && splash->hasFocus() ? QStringLiteral("splash") : QStringLiteral("elsewhere"); };
    walk.passesOn = [](const QString &, int) { return true; };
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(walk.visited, QStringList{QStringLiteral("splash")});
    QCOMPARE(w.navigator.currentPage(), splash.data());
    Translator::instance().setLocale(localeFromCode(QStringLiteral("ar_SA")));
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
