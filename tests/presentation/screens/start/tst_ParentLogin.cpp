// The pairing screen in a window of its own, with the holders it reads and one loopback server
// standing in for the backend ("/api/...") and the IPTV server ("/player_api.php").
#include "helpers/Translator.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/blocs/DeviceAuthBloc.h"
#include "logic/cubits/SettingsCubit.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "platform/ui/ToastHost.h"
#include "platform/ui/Units.h"
#include "platform/ui/ZelkaApplication.h"
#include "presentation/Routes.h"
#include "presentation/StartRoute.h"
#include "presentation/screens/start/PairingCodeField.h"
#include "presentation/screens/start/ParentLoginFocus.h"
#include "presentation/screens/start/ParentLoginScreen.h"
#include "presentation/screens/start/QrCodeView.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/ConfirmDialog.h"
#include "presentation/widgets/PinKeypad.h"
#include "presentation/widgets/ShakeFeedback.h"
#include "repository/api/IpTvApi.h"
#include "repository/locale/LocaleApi.h"
#include "support/AppHolders.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/SoundRecorder.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PngBytes.h"
#include "support/ui/QuietBackend.h"
#include "support/ui/Screenshot.h"
#include "support/ui/TestWindow.h"
#include "support/ui/StandInPage.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QVariantAnimation>
#include <nlohmann/json.hpp>

namespace {

// A game pad's A button: an unnamed key carrying the platform's code.
constexpr int kGamePadA = -1;

// Builds one key press for the focus-model rows. kGamePadA becomes Qt::Key_unknown with the
// platform's code in the native virtual key slot, so only code that reads native data can
// recognise it. Every other key is a plain press that can carry the auto-repeat flag.
QKeyEvent keyPress(int key, bool autoRepeat = false)
{
    if (key == kGamePadA) return QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, 0, 96, 0);
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
}

// Counts the quit requests recorded since World's constructor cleared them. The exit tests expect
// 0 after "no" and 1 after "yes".
int quitRequests() { return int(SystemInterface::requests().count(SystemInterface::Request::Quit)); }

// (Raw strings stay on one line: moc cannot read them across lines.)
QByteArray identityJson(const QString &iptvServer, bool pinEnabled, const QByteArray &password)
{
    // Joins the pairing reply as raw bytes with no JSON escaping, so the password and address must
    // contain no quote or backslash; the test password has neither. pinEnabled is written as a
    // bare true or false, and that decides whether a success routes to the device lock.
    return QByteArray(R"({"device_token":"tok-secret-77","device_id":42,"device_label":"Living room",)")
        + R"("owner_name":"Sara","iptv_username":"kid1","iptv_password":")" + password + R"(","iptv_server_url":")"
        + iptvServer.toUtf8() + R"(","pin_enabled":)" + (pinEnabled ? "true" : "false") + "}";
}

// The IPTV login reply echoes the password, so the test can check that AuthBloc keeps it byte for
// byte as the pairing reply gave it.
QByteArray loginJson(const QByteArray &password)
{
    return R"({"user_info":{"username":"kid1","password":")" + password
        + R"(","auth":1,"status":"Active"},"server_info":{"url":"127.0.0.1","port":"80"}})";
}

// A small solid PNG; the green used by backgroundPicture lets the bottom-corner pixel tell the
// picture from the plain dark background.
QByteArray pngOf(const QColor &color)
{
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(color);
    return pngBytes(image);
}

// One test's world: a fresh store, the loopback server, the holders of the screen and a
// 1280 × 720 window whose navigator follows the language as the shell's does.
struct World : LoopbackBackend {
    // Records the sound assets the screen plays. Tests clear it right before the step whose sounds
    // they check.
    SoundRecorder sounds;
    // Keeps the log lines, so a test can check that the password never reaches the log.
    LogCapture log;
    // The blocs and cubits the screen reads. Tests reach into them with get<T>() to inspect state
    // directly.
    AppHolders holders;
    // Hosts the navigator's pages and takes the key clicks when no widget has the focus.
    QWidget window;
    // Set by TestWindow::followingLanguage in the constructor and used by every test to open
    // routes and inspect the stack.
    Navigator *nav = nullptr;
    // Counts calls to the haptic hook installed below; one refusal must give exactly one.
    int vibrations = 0;

    explicit World(const QString &language)
    {
        // IpTvApi's catalogue memo is static, so it is cleared first; otherwise answers from an
        // earlier test's server could be reused.
        IpTvApi::clearCatalogueMemo();
        // Writes the test's language under the key that the language toggle later rewrites
        // (keysMoveBetweenCodeAndLanguage reads it back).
        store->write(QStringLiteral("language_code"), language.toStdString());
        // Every World answers the background request with no picture. backgroundPicture scripts
        // the same path again when it names one.
        server.script("GET", QStringLiteral("/api/auth-background"), ScriptReply::json(R"({"image_url":null})"));
        // The hook captures this, so the destructor must clear it before the World goes.
        ShakeFeedback::setHapticFeedback([this] { ++vibrations; });
        // A minute-long toast keeps the refusal toast on screen through the slow waits that come
        // before it is read.
        ToastHost::setDisplayDurationMs(60000);
        // QuietBackend takes the system requests, and clearRequests makes quitRequests start from
        // zero for this test.
        SystemInterface::setBackend(std::make_unique<QuietBackend>());
        SystemInterface::clearRequests();

        // The navigator follows the language as the shell's does, so a language toggle flips page
        // direction just as it does in the app.
        nav = TestWindow::followingLanguage(window);
        // Only this route builds the real screen. The routes a success can lead to are StandInPage
        // builds, so stackRouteNames alone shows where pairing went.
        nav->addRoute(QString::fromLatin1(Routes::parentLogin), [] { return new ParentLoginScreen; });
        nav->addRoute(QString::fromLatin1(Routes::tv), StandInPage::builder());
        nav->addRoute(QString::fromLatin1(Routes::deviceLock), StandInPage::builder());
        // The routes a launcher may start with.
        nav->addRoute(QString::fromLatin1(Routes::pin), StandInPage::builder());
        nav->addRoute(QString::fromLatin1(Routes::childSelection), StandInPage::builder());
        // Sets the translator to the same language as the store, so the first build of the screen
        // already shows its texts and direction.
        Translator::instance().setLocale(localeFromCode(language));
        QVERIFY(TestWindow::showActive(window));
    }
    // Undoes the global settings the constructor made (window units, haptic hook, system backend),
    // so the next World starts from the defaults.
    ~World()
    {
        Units::setWindow(nullptr);
        ShakeFeedback::setHapticFeedback({});
        SystemInterface::setBackend(nullptr);
    }

    // Opens the screen and waits until its code field has the focus.
    ParentLoginScreen *open()
    {
        // replaceAllNamed leaves this screen alone on the stack. Tests that check routes depend on
        // that, for example "/parent-login" as the only name.
        nav->replaceAllNamed(QString::fromLatin1(Routes::parentLogin));
        auto *screen = qobject_cast<ParentLoginScreen *>(nav->currentPage());
        // The wait result is ignored: tests that need the focus check it themselves. A null screen
        // is returned as is, so the caller's QVERIFY(screen) fails.
        if (screen) [[maybe_unused]] bool ok = QTest::qWaitFor([&] { return screen->codeFieldHasFocus(); });
        return screen;
    }

    // One key as the keyboard would send it: to whatever has the focus.
    void type(Qt::Key key)
    {
        // Falls back to the window when nothing has the focus, for example while a code is out and
        // neither the field nor the button holds the keys.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &window, key, Qt::NoModifier);
    }
    void typeText(const QString &chars)
    {
        for (const QChar c : chars) {
            QWidget *target = QApplication::focusWidget();
            // Focus is looked up again for each character, because the sixth character submits and
            // moves the focus off the field. toLatin1 gives 0 for characters outside Latin-1, so
            // only such text is typed here.
            QTest::keyClick(target ? target : &window, c.toLatin1());
        }
    }

    // Every POST the loopback server saw on the pairing path, in order; tests count them to prove
    // a code is sent once.
    QList<RecordedRequest> pairings() const { return server.requestsTo(QStringLiteral("/api/devices/pair")); }
    // The toast currently shown in the window, or empty when there is none.
    std::optional<ToastInfo> toast() { return ToastHost::current(&window); }
};

} // namespace

// Each test builds its own World, so globals it sets last only for that test. Each *_data slot
// feeds rows to the test of the same name.
class tst_ParentLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sanitizing_data();
    void sanitizing();
    void keystrokesSendOneRequest();
    void pasteIsCutToSixAndSent();
    void refusalShowsErrorAndStartsOver_data();
    void refusalShowsErrorAndStartsOver();
    void successStoresProtectedAndRoutes_data();
    void successStoresProtectedAndRoutes();
    void focusModel_data();
    void focusModel();
    void keysMoveBetweenCodeAndLanguage();
    void tapOutsideTheBoxesKeepsTheKeys_data();
    void tapOutsideTheBoxesKeepsTheKeys();
    void builtWhileInactiveThenActivated();
    void refusalDuringTheExitQuestion();
    void heldBackKeepsTheExitQuestion();
    void exitIsAskedAndNoKeepsTheScreen_data();
    void exitIsAskedAndNoKeepsTheScreen();
    void boxesAndRowStayLeftToRight_data();
    void boxesAndRowStayLeftToRight();
    void qrCodeIsLevelLAndCrisp();
    void backgroundPicture_data();
    void backgroundPicture();
    void keyWalk_data();
    void keyWalk();
    void screenshots();
};

// Loads the app's fonts once before all tests, so the layout and pixel checks measure the same
// text the app draws.
void tst_ParentLogin::initTestCase() { MyThemApp::loadFonts(); }

void tst_ParentLogin::sanitizing_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Worked example: "ab-12 cd3" upper-cases to "AB-12 CD3". The dash and space are dropped,
    // giving "AB12CD3", which is cut to six: "AB12CD".
    QTest::newRow("typed with separators") << "ab-12 cd3" << "AB12CD";
    QTest::newRow("too long") << "x1y2z3w4" << "X1Y2Z3";
    QTest::newRow("short stays short") << "k9" << "K9";
    // Only Latin capitals and ASCII digits count, after upper-casing.
    QTest::newRow("arabic letters and digits") << u"زلكا١٢٣"_qs << "";
    // Upper-casing gives É, Å, a full-width A, a full-width 1 and B; only B is a Latin capital
    // A–Z, so "B" is left.
    QTest::newRow("accented and full-width") << u"éÅａ１b"_qs << "B";
    // "straße" upper-cases to "STRASSE" (ß becomes SS), seven characters, which are cut to the
    // first six.
    QTest::newRow("sharp s upper-cases to two letters") << u"straße"_qs << "STRASS";
    QTest::newRow("punctuation and spaces only") << " -_./\t" << "";
}

void tst_ParentLogin::sanitizing()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // sanitize is static, so these rows need no World or screen.
    QCOMPARE(PairingCodeField::sanitize(input), expected);
}

void tst_ParentLogin::keystrokesSendOneRequest()
{
    World world(QStringLiteral("en_US"));
    // Held long enough to see the loading state and the keys typed meanwhile.
    world.server.script("POST", QStringLiteral("/api/devices/pair"),
                        ScriptReply{422, R"({"message":"held"})", "application/json", 400});
    // A result from before the screen existed (the start-up check) is not the screen's.
    world.holders.get<DeviceAuthBloc>()->add(DeviceCheckSavedToken{});
    // With nothing saved, the start-up check ends in DeviceAuthFailed. The checks below prove the
    // screen does not take that as its own refusal: no red boxes, no vibration.
    QVERIFY(std::holds_alternative<DeviceAuthFailed>(*world.holders.get<DeviceAuthBloc>()->state()));
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    QVERIFY(!screen->errorLook());
    QCOMPARE(world.vibrations, 0);
    // Opening plays exactly one pop, when the focus enters the code field.
    QCOMPARE(world.sounds.assets(), QStringList{ParentLoginScreen::kPopSound});

    const QList<Qt::Key> keys{Qt::Key_A, Qt::Key_B, Qt::Key_Minus, Qt::Key_1, Qt::Key_2,
                              Qt::Key_Space, Qt::Key_C, Qt::Key_D, Qt::Key_3};
    QStringList seen;
    // The code is read after each key, so the list shows exactly when each character lands.
    for (const Qt::Key key : keys) {
        world.type(key);
        seen << screen->code();
    }
    // The boxes after each key: separators never land, the sixth character sends, the rest is ignored.
    QCOMPARE(seen, (QStringList{"A", "AB", "AB", "AB1", "AB12", "AB12", "AB12C", "AB12CD", "AB12CD"}));
    // The field's text matches the code, so the boxes and the field never disagree after the cut
    // at six.
    QCOMPARE(screen->codeField()->text(), QStringLiteral("AB12CD"));
    // The submission starts as soon as the sixth character lands, and the focus leaves the field
    // at once, before any reply.
    QVERIFY(screen->isSubmitting());
    QVERIFY(!screen->codeFieldHasFocus());
    // The loading look comes a little later, so it is polled rather than checked at once.
    QTRY_VERIFY(screen->isLoading());

    QTRY_COMPARE(world.pairings().size(), 1);
    const RecordedRequest request = world.pairings().first();
    QCOMPARE(request.method, QByteArray("POST"));
    const QByteArray identifier = LocaleApi::getOrCreateDeviceIdentifier().toUtf8();
    // The exact body: the sanitized code, the device name and the identifier LocaleApi keeps for
    // this device.
    QCOMPARE(request.body, R"({"pairing_code":"AB12CD","device_name":"Ruvo WIN App","device_identifier":")"
                               + identifier + R"("})");
    // The identifier is exactly 16 lowercase hex characters.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(QString::fromUtf8(identifier)).hasMatch());
    // The held 422 reply turns on the red boxes and turns off loading.
    QTRY_VERIFY(screen->errorLook());
    QVERIFY(!screen->isLoading());
    // Waits past the reply and the reset: still one request, so neither the ignored ninth key nor
    // the reset sends the code again.
    QTest::qWait(700);
    QCOMPARE(world.pairings().size(), 1);
}

void tst_ParentLogin::pasteIsCutToSixAndSent()
{
    World world(QStringLiteral("en_US"));
    world.server.script("POST", QStringLiteral("/api/devices/pair"), ScriptReply::json(R"({"message":"no"})", 422));
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    QGuiApplication::clipboard()->setText(QStringLiteral("x1y2z3w4"));
    // A Ctrl+V of eight characters into the field is sanitized and cut to six in the same step,
    // and the sixth character sends.
    QTest::keyClick(screen->codeField(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(screen->codeField()->text(), QStringLiteral("X1Y2Z3"));
    QCOMPARE(screen->code(), QStringLiteral("X1Y2Z3"));
    QTRY_COMPARE(world.pairings().size(), 1);
    QVERIFY(world.pairings().first().body.contains(R"("pairing_code":"X1Y2Z3")"));
}

void tst_ParentLogin::refusalShowsErrorAndStartsOver_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // A backend text is shown as it came, never read as markup or as a translation.
    QTest::newRow("backend message")
        << 422 << QByteArray(R"({"message":"Code <b>expired</b>, ask again"})")
        << QStringLiteral("Code <b>expired</b>, ask again");
    // A refusal with no message falls back to the translated generic text.
    QTest::newRow("refused without message")
        << 422 << QByteArray("{}") << QStringLiteral("Check the code and try again");
    // A 503 with a body that is not JSON gives the connection message, not the refusal text.
    QTest::newRow("server failure") << 503 << QByteArray("oops")
                                    << QStringLiteral("Could not connect — check your internet connection and try again");
}

void tst_ParentLogin::refusalShowsErrorAndStartsOver()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    World world(QStringLiteral("en_US"));
    world.server.script("POST", QStringLiteral("/api/devices/pair"), ScriptReply::json(body, status));
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    // Cleared after opening, so only the pop of the reset is counted later.
    world.sounds.clear();
    // What the screen shows when the shake starts, recorded as it happens: a loaded machine may
    // run the whole shake, and even the reset, between two polls.
    QVariantAnimation *shake = nullptr;
    // The shake is found as the child animation whose duration is kShakeMs; if several matched,
    // the last one found is used.
    for (QVariantAnimation *a : screen->findChildren<QVariantAnimation *>())
        if (a->duration() == ParentLoginScreen::kShakeMs) shake = a;
    QVERIFY(shake);
    QStringList codeAtShake;
    QList<bool> focusAtShake;
    // Records the state at the moment the shake enters Running, because polling afterwards could
    // miss it.
    connect(shake, &QAbstractAnimation::stateChanged, screen, [&](QAbstractAnimation::State now) {
        if (now != QAbstractAnimation::Running) return;
        codeAtShake << screen->code();
        focusAtShake << screen->codeFieldHasFocus();
    });
    // Six characters, so this both fills the boxes and sends the code.
    world.typeText(QStringLiteral("zz1234"));

    QTRY_VERIFY(screen->errorLook());
    // Exactly one vibration for one refusal.
    QCOMPARE(world.vibrations, 1);
    QVERIFY(world.toast().has_value());
    // The toast title is the screen's own, whatever message the reply carried.
    QCOMPARE(world.toast()->title, QStringLiteral("Login"));
    QCOMPARE(world.toast()->message, message);
    // The shake runs on the refused code (its curve is the keypad's, tested there).
    QTRY_COMPARE_WITH_TIMEOUT(codeAtShake, QStringList{QStringLiteral("ZZ1234")}, 20000);
    // The focus was already off the field when the shake began.
    QCOMPARE(focusAtShake, QList<bool>{false});

    // Half a second later: empty red boxes and a focused field, with its pop.
    QTRY_VERIFY_WITH_TIMEOUT(screen->codeFieldHasFocus(), 20000);
    QVERIFY(screen->code().isEmpty());
    QVERIFY(screen->codeField()->text().isEmpty());
    QVERIFY(screen->errorLook());
    QVERIFY(!screen->isSubmitting());
    // Exactly one pop after the clear: the reset's return of the focus to the field.
    QCOMPARE(world.sounds.assets(), QStringList{ParentLoginScreen::kPopSound});
    // The shake offset is back at zero, so the boxes sit in place after the reset.
    QCOMPARE(screen->shakeOffset(), 0.0);

    // The next key starts a new code; the old one is not sent again.
    world.typeText(QStringLiteral("q"));
    // The first key after the reset starts a new code and clears the red look.
    QCOMPARE(screen->code(), QStringLiteral("Q"));
    QVERIFY(!screen->errorLook());
    // Gives a wrong resend 100 ms to show up before the count is checked.
    QTest::qWait(100);
    QCOMPARE(world.pairings().size(), 1);
    // A fresh six sends again.
    world.typeText(QStringLiteral("12345"));
    // The new six-character code is sent as a second request.
    QTRY_COMPARE(world.pairings().size(), 2);
    QVERIFY(world.pairings().last().body.contains(R"("pairing_code":"Q12345")"));
}

void tst_ParentLogin::successStoresProtectedAndRoutes_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("pinEnabled");
    QTest::addColumn<QStringList>("launcher"); // the command line's start route
    QTest::addColumn<bool>("afterTheStartRoad"); // reached by a sign-out, not from the splash
    QTest::addColumn<QString>("route");
    QTest::newRow("no device lock, english") << "en_US" << false << QStringList() << false << "/tv";
    QTest::newRow("device lock on, arabic") << "ar_SA" << true << QStringList() << false << "/device-lock";
    // The launcher's start route wins over "/tv" while still on the start road.
    QTest::newRow("launcher route on the start road") << "en_US" << false << QStringList{"/pin"} << false << "/pin";
    // The device lock comes before the launcher's route when the pairing reply has pin_enabled
    // set.
    QTest::newRow("launcher route, device lock first")
        << "en_US" << true << QStringList{"/child-selection"} << false << "/device-lock";
    // Once the start road has finished, the launcher's route is ignored and success goes to "/tv".
    QTest::newRow("launcher route after the start road") << "en_US" << false << QStringList{"/pin"} << true << "/tv";
}

void tst_ParentLogin::successStoresProtectedAndRoutes()
{
    QFETCH(QString, language);
    QFETCH(bool, pinEnabled);
    QFETCH(QStringList, launcher);
    QFETCH(bool, afterTheStartRoad);
    QFETCH(QString, route);
    // Every row's launcher list, the empty one included, must be accepted: nullopt means no error.
    QCOMPARE(StartRoute::applyArguments(launcher), std::nullopt);
    // The road ended where the launcher pointed; pairing is met again after a sign-out.
    if (afterTheStartRoad) QCOMPARE(StartRoute::finishStartRoad(), launcher.first());
    // Declared before World, so it runs after World's destructor and resets StartRoute even when a
    // check fails.
    const auto resetRoute = qScopeGuard([] { StartRoute::reset(); });
    World world(language);
    // A password with every character that needs escaping in a query.
    const QByteArray password = "p@ss w/rd&=+%?#1";
    world.server.script("POST", QStringLiteral("/api/devices/pair"),
                        ScriptReply::json(identityJson(world.server.baseUrl().toString(), pinEnabled, password), 201));
    // The IPTV login the screen makes after pairing, answered with the same password.
    world.server.script("GET", QStringLiteral("/player_api.php"), ScriptReply::json(loginJson(password)));
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    // The QPointer becomes null once navigation deletes the screen.
    QPointer<ParentLoginScreen> alive(screen);
    world.typeText(QStringLiteral("abc123"));

    // The stack holds only the expected route, so pairing replaced the screen rather than pushing
    // onto it.
    QTRY_COMPARE(world.nav->stackRouteNames(), QStringList{route});
    QTRY_VERIFY(!alive);

    const QList<RecordedRequest> logins = world.server.requestsTo(QStringLiteral("/player_api.php"));
    QCOMPARE(logins.size(), 1);
    // The password reaches the query percent-encoded, and is sent exactly once.
    QVERIFY2(logins.first().query.contains("password=" + QUrl::toPercentEncoding(QString::fromUtf8(password))),
             logins.first().query.constData());
    QVERIFY(logins.first().query.contains("username=kid1"));

    // The IPTV user is loaded for the screens that build play addresses.
    auto *auth = world.holders.get<AuthBloc>();
    QTRY_VERIFY(std::holds_alternative<AuthSuccess>(*auth->state()));
    QCOMPARE(std::get<AuthSuccess>(*auth->state()).user.userInfo->password, QString::fromUtf8(password));
    // The language active at pairing is kept as the parent's language.
    QCOMPARE(world.store->readText(QStringLiteral("parent_language_code")), std::optional<QString>(language));
    // The device token from the reply is readable through LocaleApi.
    QCOMPARE(LocaleApi::getDeviceToken(), std::optional<QString>(QStringLiteral("tok-secret-77")));

    // After a flush, the stored file keeps the device label but neither the token nor the
    // password, plain or percent-encoded; the log must not hold the password either.
    world.temp.flush();
    const QByteArray file = world.temp.readFile(QStringLiteral("app.gs"));
    QVERIFY(file.contains("Living room"));
    QVERIFY2(!file.contains("tok-secret-77"), file.constData());
    QVERIFY2(!file.contains("p@ss"), file.constData());
    QVERIFY(!file.contains(QUrl::toPercentEncoding(QString::fromUtf8(password))));
    QVERIFY(!world.log.lines.join(QLatin1Char('\n')).contains("p@ss"));
}

void tst_ParentLogin::focusModel_data()
{
    using Zone = ParentLoginFocus::Zone;
    using Action = ParentLoginFocus::Action;
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("action");
    // Turns the enums into ints for the data table; the test turns them back.
    const auto row = [](const char *name, bool rtl, Zone from, QList<int> keys, Zone zone, Action action) {
        QTest::newRow(name) << rtl << int(from) << keys << int(zone) << int(action);
    };
    row("code, up: language", false, Zone::Code, {Qt::Key_Up}, Zone::Language, Action::Handled);
    // The right-to-left rows show that up and down do not depend on direction.
    row("code, down: stays", true, Zone::Code, {Qt::Key_Down}, Zone::Code, Action::Handled);
    row("language, down: code", true, Zone::Language, {Qt::Key_Down}, Zone::Code, Action::Handled);
    row("language, up: stays", false, Zone::Language, {Qt::Key_Up}, Zone::Language, Action::Handled);
    row("up then down: back on the code", false, Zone::Code, {Qt::Key_Up, Qt::Key_Down}, Zone::Code,
        Action::Handled);
    row("language, return: toggle", false, Zone::Language, {Qt::Key_Return}, Zone::Language, Action::ToggleLanguage);
    row("language, select: toggle", true, Zone::Language, {Qt::Key_Select}, Zone::Language, Action::ToggleLanguage);
    row("language, game pad A: toggle", true, Zone::Language, {kGamePadA}, Zone::Language, Action::ToggleLanguage);
    // Enter in the code zone is swallowed: it never toggles the language.
    row("code, enter: nothing", false, Zone::Code, {Qt::Key_Enter}, Zone::Code, Action::Handled);
    // The sideways keys are passed on from the button in both directions, so the page around it
    // can use them.
    row("language, left: passed on", false, Zone::Language, {Qt::Key_Left}, Zone::Language, Action::PassOn);
    row("language, right: passed on", true, Zone::Language, {Qt::Key_Right}, Zone::Language, Action::PassOn);
    // Letters are passed on, so the field can take them.
    row("code, letter: passed on", false, Zone::Code, {Qt::Key_A}, Zone::Code, Action::PassOn);
    row("code, escape: exit question", true, Zone::Code, {Qt::Key_Escape}, Zone::Code, Action::ConfirmExit);
    row("language, back: exit question", false, Zone::Language, {Qt::Key_Back}, Zone::Language,
        Action::ConfirmExit);
    // While a code is out neither the field nor the button has the keys.
    row("code out, up and down: nothing", false, Zone::None, {Qt::Key_Up, Qt::Key_Down}, Zone::None,
        Action::Handled);
    row("code out, OK: nothing", true, Zone::None, {Qt::Key_Return}, Zone::None, Action::Handled);
    row("code out, back: exit question", false, Zone::None, {Qt::Key_Back}, Zone::None, Action::ConfirmExit);
}

void tst_ParentLogin::focusModel()
{
    QFETCH(bool, rtl);
    QFETCH(int, from);
    QFETCH(QList<int>, keys);
    QFETCH(int, zone);
    QFETCH(int, action);
    // Zone carries from key to key; the action is overwritten by each key, so only the last key's
    // action is compared.
    ParentLoginFocus::Result result{ParentLoginFocus::Zone(from), ParentLoginFocus::Action::PassOn};
    for (const int key : keys) {
        const QKeyEvent event = keyPress(key);
        // Keys::normalize turns the event into the key the focus model reads, given the layout
        // direction.
        result = ParentLoginFocus::next(result.zone, Keys::normalize(&event, rtl ? Qt::RightToLeft : Qt::LeftToRight));
    }
    QCOMPARE(int(result.zone), zone);
    QCOMPARE(int(result.action), action);
}

void tst_ParentLogin::keysMoveBetweenCodeAndLanguage()
{
    World world(QStringLiteral("ar_SA"));
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    // The button offers the other language, so in Arabic it reads "English".
    QCOMPARE(screen->languageButton()->label(), QStringLiteral("English"));
    world.typeText(QStringLiteral("ab"));
    // Cleared after typing, so only the sounds of the moves below are counted.
    world.sounds.clear();

    world.type(Qt::Key_Up);
    QVERIFY(screen->languageButtonHasFocus());
    QVERIFY(screen->languageButton()->isFocused());
    QVERIFY(!screen->codeFieldHasFocus());
    // Up again and sideways keys change nothing here.
    world.type(Qt::Key_Up);
    world.type(Qt::Key_Left);
    QVERIFY(screen->languageButtonHasFocus());

    // OK on the button switches the whole interface, keeping the code.
    world.type(Qt::Key_Return);
    // The toggle changes the settings language, flips the direction, swaps the button label,
    // translates the title and rewrites the stored code, while keeping both the typed code and the
    // focus.
    QCOMPARE(world.holders.get<SettingsCubit>()->state()->uiLanguage, QStringLiteral("en_US"));
    QCOMPARE(screen->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(screen->languageButton()->label(), QStringLiteral("العربية"));
    QCOMPARE(screen->titleLabel()->text(), QStringLiteral("Pair This TV"));
    QCOMPARE(world.store->readText(QStringLiteral("language_code")), std::optional<QString>(QStringLiteral("en_US")));
    QCOMPARE(screen->code(), QStringLiteral("AB"));
    QVERIFY(screen->languageButtonHasFocus());
    // Select toggles too, bringing back Arabic and right-to-left.
    world.type(Qt::Key_Select);
    QCOMPARE(world.holders.get<SettingsCubit>()->state()->uiLanguage, QStringLiteral("ar_SA"));
    QCOMPARE(screen->layoutDirection(), Qt::RightToLeft);

    world.type(Qt::Key_Down);
    QVERIFY(screen->codeFieldHasFocus());
    QVERIFY(!screen->languageButton()->isFocused());
    // Exactly one pop: the return to the field. The language switches made no sound.
    QCOMPARE(world.sounds.assets(), QStringList{ParentLoginScreen::kPopSound});
    // OK in the code field does not touch the language.
    world.type(Qt::Key_Return);
    QCOMPARE(world.holders.get<SettingsCubit>()->state()->uiLanguage, QStringLiteral("ar_SA"));

    // A tap on the button toggles too.
    QTest::mouseClick(screen->languageButton(), Qt::LeftButton, {}, screen->languageButton()->rect().center());
    QCOMPARE(world.holders.get<SettingsCubit>()->state()->uiLanguage, QStringLiteral("en_US"));
    // Two characters were typed, so nothing was sent.
    QCOMPARE(world.pairings().size(), 0);
}

void tst_ParentLogin::tapOutsideTheBoxesKeepsTheKeys_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("fromLanguage");
    QTest::newRow("language button") << "language" << false;
    QTest::newRow("QR card") << "qr" << false;
    QTest::newRow("background") << "background" << false;
    QTest::newRow("background, language button focused") << "background" << true;
    QTest::newRow("QR card, language button focused") << "qr" << true;
}

void tst_ParentLogin::tapOutsideTheBoxesKeepsTheKeys()
{
    QFETCH(QString, where);
    QFETCH(bool, fromLanguage);
    World world(QStringLiteral("en_US"));
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    // One character first, so the test can show that a tap keeps the code.
    world.typeText(QStringLiteral("a"));
    if (fromLanguage) world.type(Qt::Key_Up);
    QCOMPARE(screen->languageButtonHasFocus(), fromLanguage);

    // The tap lands on whatever lies there, as a real one would, and walks up to the page.
    QPoint point;
    // The point is the button's centre, the QR code's centre in screen coordinates, or 40 px in
    // from the bottom-left corner.
    if (where == QLatin1String("language")) point = screen->languageButton()->geometry().center();
    else if (where == QLatin1String("qr")) point = screen->qrCode()->mapTo(screen, screen->qrCode()->rect().center());
    else point = QPoint(40, screen->height() - 40);
    // childAt finds the deepest widget under the point; the tap must not land on the code field.
    QWidget *target = screen->childAt(point);
    QVERIFY(target);
    QVERIFY(target != screen->codeField());
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(screen, point));
    // Only a tap on the language button toggles, from en_US to ar_SA; the other taps leave the
    // language alone.
    QCOMPARE(world.holders.get<SettingsCubit>()->state()->uiLanguage,
             where == QLatin1String("language") ? QStringLiteral("ar_SA") : QStringLiteral("en_US"));

    // The keys go on from where they were.
    QCOMPARE(screen->codeFieldHasFocus(), !fromLanguage);
    QCOMPARE(screen->languageButtonHasFocus(), fromLanguage);
    // When the button had the focus, Down goes back to the field before the typing checks.
    if (fromLanguage) world.type(Qt::Key_Down);
    QVERIFY(screen->codeFieldHasFocus());
    world.typeText(QStringLiteral("b"));
    QCOMPARE(screen->code(), QStringLiteral("AB"));
    world.type(Qt::Key_Up);
    QVERIFY(screen->languageButtonHasFocus());
    QVERIFY(screen->languageButton()->isFocused());
    world.type(Qt::Key_Down);
    QVERIFY(screen->codeFieldHasFocus());
    world.typeText(QStringLiteral("c"));
    QCOMPARE(screen->code(), QStringLiteral("ABC"));
}

void tst_ParentLogin::builtWhileInactiveThenActivated()
{
    World world(QStringLiteral("en_US"));
    // Another window has the activation while the page is built and takes the focus.
    QWidget other;
    other.resize(200, 200);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!world.window.isActiveWindow());
    world.nav->replaceAllNamed(QString::fromLatin1(Routes::parentLogin));
    auto *screen = qobject_cast<ParentLoginScreen *>(world.nav->currentPage());
    QVERIFY(screen);
    // The window keeps its own focus widget while inactive, and the field gets it as soon as the
    // page is built.
    QTRY_COMPARE(world.window.focusWidget(), static_cast<QWidget *>(screen->codeField()));

    world.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&world.window));
    // Once the window is active, the application focus is the field as well.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(screen->codeField()));
    QVERIFY(screen->codeFieldHasFocus());
    world.typeText(QStringLiteral("k"));
    QCOMPARE(screen->code(), QStringLiteral("K"));
    world.type(Qt::Key_Up);
    QVERIFY(screen->languageButtonHasFocus());

    // Losing and regaining the activation on the language button keeps it there.
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    world.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&world.window));
    // Losing and regaining activation does not move the focus back to the field.
    QVERIFY(screen->languageButtonHasFocus());
    world.type(Qt::Key_Down);
    QVERIFY(screen->codeFieldHasFocus());
    world.typeText(QStringLiteral("9"));
    QCOMPARE(screen->code(), QStringLiteral("K9"));
}

void tst_ParentLogin::refusalDuringTheExitQuestion()
{
    World world(QStringLiteral("en_US"));
    // The refusal comes while the question is open.
    world.server.script("POST", QStringLiteral("/api/devices/pair"),
                        ScriptReply{422, R"({"message":"no"})", "application/json", 200});
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    world.typeText(QStringLiteral("abc123"));
    QVERIFY(screen->isSubmitting());
    // Escape while the code is out opens the exit question.
    world.type(Qt::Key_Escape);
    auto *dialog = qobject_cast<ConfirmDialog *>(world.nav->topDialog());
    QVERIFY(dialog);
    QTRY_VERIFY(screen->errorLook());
    // The reset hands the focus back to the field while the question still holds the keys.
    QTRY_VERIFY_WITH_TIMEOUT(!screen->isSubmitting(), 20000);
    QVERIFY(world.nav->isDialogOpen());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog));
    QVERIFY(screen->code().isEmpty());
    world.sounds.clear();

    // No: the keys are the field's again.
    QTest::keyClick(dialog, Qt::Key_Return);
    QTRY_VERIFY(!world.nav->isDialogOpen());
    QCOMPARE(quitRequests(), 0);
    QTRY_VERIFY(screen->codeFieldHasFocus());
    // Closing the question plays one pop as the field gets the keys again.
    QCOMPARE(world.sounds.assets(), QStringList{ParentLoginScreen::kPopSound});
    world.typeText(QStringLiteral("q"));
    QCOMPARE(screen->code(), QStringLiteral("Q"));
    world.type(Qt::Key_Up);
    QVERIFY(screen->languageButtonHasFocus());
    world.type(Qt::Key_Down);
    world.typeText(QStringLiteral("12345"));
    // The next six characters make a second request, after the refused code.
    QTRY_COMPARE(world.pairings().size(), 2);
    QVERIFY(world.pairings().last().body.contains(R"("pairing_code":"Q12345")"));
    // The second refusal lands before the world goes: a holder must not go while its request is out.
    QTRY_VERIFY_WITH_TIMEOUT(screen->errorLook(), 20000);
}

void tst_ParentLogin::heldBackKeepsTheExitQuestion()
{
    World world(QStringLiteral("en_US"));
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    // The first press opens the question; the repeats of the held key land on it.
    QKeyEvent first = keyPress(Qt::Key_Back);
    // Events go straight to the focus widget, so each press can carry its auto-repeat flag.
    QApplication::sendEvent(QApplication::focusWidget(), &first);
    auto *dialog = qobject_cast<ConfirmDialog *>(world.nav->topDialog());
    QVERIFY(dialog);
    // Three repeats of the held key reach the question and neither close it nor quit.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat = keyPress(Qt::Key_Back, true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Back, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
    // The same dialog is still on top and still has the focus.
    QCOMPARE(world.nav->topDialog(), static_cast<QWidget *>(dialog));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dialog));
    QCOMPARE(quitRequests(), 0);

    // A fresh press is a new back request: it closes the question, and the field has the keys.
    QKeyEvent again = keyPress(Qt::Key_Back);
    // A new press with no repeat flag answers "no", and the field gets the keys back.
    QApplication::sendEvent(QApplication::focusWidget(), &again);
    QTRY_VERIFY(!world.nav->isDialogOpen());
    QCOMPARE(quitRequests(), 0);
    QTRY_VERIFY(screen->codeFieldHasFocus());
    world.typeText(QStringLiteral("z"));
    QCOMPARE(screen->code(), QStringLiteral("Z"));
}

void tst_ParentLogin::exitIsAskedAndNoKeepsTheScreen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("throughNavigator");
    QTest::newRow("escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("system back") << int(Qt::Key_Back) << true;
}

void tst_ParentLogin::exitIsAskedAndNoKeepsTheScreen()
{
    QFETCH(int, key);
    QFETCH(bool, throughNavigator);
    World world(QStringLiteral("en_US"));
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    world.typeText(QStringLiteral("x7"));
    // The screen refuses the navigator's pop (maybePop returns false) and asks instead.
    if (throughNavigator) QVERIFY(!world.nav->maybePop());
    else world.type(Qt::Key(key));
    auto *dialog = qobject_cast<ConfirmDialog *>(world.nav->topDialog());
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), QStringLiteral("Exit"));
    // Opens on "no": OK answers no.
    QTest::keyClick(dialog, Qt::Key_Return);
    QTRY_VERIFY(!world.nav->isDialogOpen());
    QCOMPARE(quitRequests(), 0);
    // The screen stays the only route, with its code.
    QCOMPARE(world.nav->stackRouteNames(), QStringList{QStringLiteral("/parent-login")});
    QCOMPARE(screen->code(), QStringLiteral("X7"));

    // Yes quits.
    world.type(Qt::Key_Escape);
    dialog = qobject_cast<ConfirmDialog *>(world.nav->topDialog());
    QVERIFY(dialog);
    QTest::keyClick(dialog, Qt::Key_Left);
    QTest::keyClick(dialog, Qt::Key_Return);
    QTRY_COMPARE(quitRequests(), 1);
}

void tst_ParentLogin::boxesAndRowStayLeftToRight_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << "en_US";
    QTest::newRow("arabic") << "ar_SA";
}

void tst_ParentLogin::boxesAndRowStayLeftToRight()
{
    QFETCH(QString, language);
    World world(language);
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    // Only the Arabic row is right-to-left.
    const bool rtl = language.startsWith(QLatin1String("ar"));
    QCOMPARE(screen->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // The card is on the left of the QR panel in both languages, and the boxes read left to right.
    const QPoint card = screen->pairingCard()->mapTo(screen, QPoint(0, 0));
    const QPoint panel = screen->qrPanel()->mapTo(screen, QPoint(0, 0));
    // The card's right edge is at or before the panel's left edge, whatever the language.
    QVERIFY2(card.x() + screen->pairingCard()->width() <= panel.x(), "card left of the QR panel");
    // The boxes are always laid out left to right, while the card and panel follow the screen's
    // direction.
    QCOMPARE(screen->codeArea()->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(screen->pairingCard()->layoutDirection(), screen->layoutDirection());
    QCOMPARE(screen->qrPanel()->layoutDirection(), screen->layoutDirection());
    // Language button 12 from the top right corner in both languages.
    const QRect button(screen->languageButton()->mapTo(screen, QPoint(0, 0)), screen->languageButton()->size());
    // QRect::right() is inclusive, hence width - 1 - right as the gap to the right edge.
    QCOMPARE(button.top(), 12);
    QCOMPARE(screen->width() - 1 - button.right(), 12);
    QVERIFY(screen->pairingCard()->width() > screen->qrPanel()->width());
    // The card is the wider part, and the two together with 32 px between them fit in 900 px.
    QVERIFY(screen->pairingCard()->width() + screen->qrPanel()->width() + 32 <= 900);

    // Typed characters fill the boxes from the left: box 0 shows the first one.
    world.typeText(QStringLiteral("m"));
    const QImage shot =
        screen->grab(QRect(screen->codeArea()->mapTo(screen, QPoint(0, 0)), screen->codeArea()->size())).toImage();
    const qreal dpr = shot.devicePixelRatio();
    // The boxes are centred in the code area, so their row starts at half of the spare width.
    const int boxesLeft = (screen->codeArea()->width() - ParentLoginScreen::kCodeAreaWidth) / 2;
    const auto whiteInBox = [&](int box) {
        int count = 0;
        // Box n is sampled from boxesLeft + 74n + 19 up to boxesLeft + 74n + 55; box 5, for
        // example, covers boxesLeft + 389 to boxesLeft + 425, with rows 25 to 54.
        const int x0 = boxesLeft + box * 74 + 5 + 14, x1 = boxesLeft + box * 74 + 5 + 50;
        for (int y = 25; y < 55; ++y)
            for (int x = x0; x < x1; ++x)
                if (QColor(shot.pixel(int(x * dpr), int(y * dpr))).lightness() > 200) ++count;
        return count;
    };
    // Box 0 holds the glyph and box 5 is blank.
    QVERIFY(whiteInBox(0) > 20);
    QCOMPARE(whiteInBox(5), 0);
}

void tst_ParentLogin::qrCodeIsLevelLAndCrisp()
{
    // The level stays L even where a higher one would fit the same version.
    QrCodeView shortText;
    // A short text fits version 1 at level 0, even though a higher level would fit too.
    shortText.setText(QStringLiteral("https://a.b"));
    QCOMPARE(shortText.version(), 1);
    QCOMPARE(shortText.errorCorrectionLevel(), 0);

    World world(QStringLiteral("en_US"));
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    QrCodeView *qr = screen->qrCode();
    QCOMPARE(qr->text(), QStringLiteral("https://zelka.tv"));
    QCOMPARE(qr->size(), QSize(130, 130));
    QCOMPARE(qr->errorCorrectionLevel(), 0);
    // 21 modules per side is the size of a version 1 QR code.
    QCOMPARE(qr->moduleCount(), 21);
    const QImage image = qr->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = image.devicePixelRatio();
    // Sharp: every pixel is either the module colour or white, nothing in between.
    const QRgb dark = qRgb(0x3A, 0x3A, 0x3A);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to opaque, so only RGB is compared.
            const QRgb px = image.pixel(x, y) | 0xFF000000;
            QVERIFY2(px == dark || px == 0xFFFFFFFF, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    // The quiet zone is white and each module's centre has its colour.
    for (int i = 0; i < 10; ++i) QCOMPARE(image.pixel(int(i * dpr), int(65 * dpr)) | 0xFF000000, 0xFFFFFFFFu);
    for (int y = 0; y < qr->moduleCount(); ++y)
        for (int x = 0; x < qr->moduleCount(); ++x) {
            // The centre of each module, scaled by dpr, must have the dark colour exactly where
            // isDark says so.
            const QPointF c = qr->moduleRect(x, y).center() * dpr;
            const bool drawnDark = (image.pixel(c.toPoint()) | 0xFF000000) == dark;
            QCOMPARE(drawnDark, qr->isDark(x, y));
        }
    // Finder pattern corners are dark, the module inside the finder's white ring is not.
    QVERIFY(qr->isDark(0, 0) && qr->isDark(6, 6) && !qr->isDark(1, 1) && qr->isDark(3, 3));
}

void tst_ParentLogin::backgroundPicture_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("loads");
    QTest::newRow("picture named and loaded") << true << true;
    QTest::newRow("picture named, broken") << true << false;
    QTest::newRow("no picture named") << false << false;
}

void tst_ParentLogin::backgroundPicture()
{
    QFETCH(bool, named);
    QFETCH(bool, loads);
    World world(QStringLiteral("en_US"));
    // A new address each time: the picture cache outlives the test.
    const QString address = world.server.baseUrl().toString()
        + QStringLiteral("/bg-%1.png").arg(QDateTime::currentMSecsSinceEpoch());
    if (named)
        world.server.script("GET", QStringLiteral("/api/auth-background"),
                            ScriptReply::json(R"({"image_url":")" + address.toUtf8() + R"("})"));
    // The picture path is scripted in every row; in the unnamed row the screen has no address and
    // should not ask for it.
    world.server.script("GET", QUrl(address).path(),
                        loads ? ScriptReply{200, pngOf(QColor(0, 200, 0)), "image/png"}
                              : ScriptReply{200, "not a picture", "image/png"});
    ParentLoginScreen *screen = world.open();
    QVERIFY(screen);
    // The screen reports the address named by the backend, then requests it once.
    if (named) QTRY_COMPARE_WITH_TIMEOUT(screen->backgroundAddress(), std::optional<QString>(address), 20000);
    if (named) QTRY_COMPARE_WITH_TIMEOUT(world.server.requestsTo(QUrl(address).path()).size(), 1, 20000);
    // The picture is read and drawn a while after the request: a loaded machine takes its time.
    if (loads && named) QTRY_VERIFY_WITH_TIMEOUT(screen->hasBackgroundPicture(), 20000);
    // A short settle, so the exact comparison also holds for the broken and unnamed rows.
    QTest::qWait(100);
    QCOMPARE(screen->hasBackgroundPicture(), loads && named);
    if (!named) QVERIFY(!screen->backgroundAddress());
    // Near the bottom the shade lets 60 % of the picture through.
    const QImage shot = screen->grab().toImage();
    // Sampled 4 px in from the left edge and 3 rows up from the bottom.
    const QColor bottomLeft = shot.pixelColor(int(4 * shot.devicePixelRatio()), shot.height() - 3);
    if (loads && named) {
        // The green picture shows through the shade, with little red.
        QVERIFY2(bottomLeft.green() > 100 && bottomLeft.red() < 30, qPrintable(bottomLeft.name()));
    } else {
        // The plain 0xFF171A1D under the same shade.
        QVERIFY2(bottomLeft.green() < 20 && qAbs(bottomLeft.blue() - bottomLeft.green()) <= 3,
                 qPrintable(bottomLeft.name()));
    }
}

void tst_ParentLogin::keyWalk_data()
{
    // Adds one row per language, each with a language column.
    KeyWalk::languageRows();
}

// The code field and the language button tried with each arrow, OK and back (letters are the
// field's own): back asks whether to quit, the sideways keys travel on from the button and stay
// with the field's caret in the code zone.
void tst_ParentLogin::keyWalk()
{
    QFETCH(QString, language);
    World world(language);
    QPointer<ParentLoginScreen> screen;
    KeyWalk walk;
    walk.nav = world.nav;
    // Each walk opens a fresh screen through the navigator.
    walk.start = [&] { screen = world.open(); };
    walk.position = [&] {
        if (!screen) return QString();
        // Names the focus-model zone and whether Qt's focus agrees with it; a disagreement shows
        // up as its own position.
        switch (screen->zone()) {
        case ParentLoginFocus::Zone::Code:
            return screen->codeFieldHasFocus() ? QStringLiteral("code") : QStringLiteral("code, Qt focus elsewhere");
        case ParentLoginFocus::Zone::Language:
            return screen->languageButtonHasFocus() ? QStringLiteral("language")
                                                    : QStringLiteral("language, Qt focus elsewhere");
        case ParentLoginFocus::Zone::None: break;
        }
        return QStringLiteral("none");
    };
    // Only the sideways keys on the language button may leave the screen's keys to the page.
    walk.passesOn = [](const QString &at, int key) {
        return at == QLatin1String("language") && (key == Qt::Key_Left || key == Qt::Key_Right);
    };
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // The walk reaches exactly the two zones, and no key sent a code.
    QCOMPARE(walk.visited, (QStringList{QStringLiteral("code"), QStringLiteral("language")}));
    QCOMPARE(world.pairings().size(), 0);
}

void tst_ParentLogin::screenshots()
{
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("ar_SA")}) {
        // A World per language, destroyed at the end of each pass, so its globals reset before the
        // next.
        World world(language);
        world.server.script("POST", QStringLiteral("/api/devices/pair"),
                            ScriptReply::json(R"({"message":"Invalid pairing code."})", 422));
        ParentLoginScreen *screen = world.open();
        QVERIFY(screen);
        world.typeText(QStringLiteral("ab1"));
        // "en" or "ar", used as the file name suffix.
        const QString tag = language.left(2);
        Screenshot::save(&world.window, QStringLiteral("parent-login-") + tag);
        world.type(Qt::Key_Up);
        Screenshot::save(&world.window, QStringLiteral("parent-login-language-focused-") + tag);
        world.type(Qt::Key_Down);
        // "c2d" completes six characters, which sends the code and brings the scripted refusal.
        world.typeText(QStringLiteral("c2d"));
        QTRY_VERIFY(screen->errorLook());
        // After the shake, before the reset: the red boxes still show the refused code.
        QTest::qWait(ParentLoginScreen::kShakeMs + 20);
        Screenshot::save(&world.window, QStringLiteral("parent-login-error-") + tag);
        QTRY_VERIFY_WITH_TIMEOUT(screen->codeFieldHasFocus(), 20000);
        // After the reset: empty red boxes with the field focused.
        Screenshot::save(&world.window, QStringLiteral("parent-login-error-reset-") + tag);
    }
}

int main(int argc, char **argv)
{
    // The application is created before the test object, and qExec runs the slots in the order
    // they are declared.
    ZelkaApplication app(argc, argv);
    tst_ParentLogin test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ParentLogin.moc"
