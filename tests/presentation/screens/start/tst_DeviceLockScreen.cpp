#include "helpers/AppLocale.h"
#include "helpers/Translator.h"
#include "platform/core/DetachedTask.h"
#include "platform/core/KeyValueStore.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/ToastHost.h"
#include "presentation/Routes.h"
#include "presentation/StartRoute.h"
#include "presentation/screens/start/DeviceLockScreen.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/AnimationClock.h"
#include "presentation/widgets/PinKeypad.h"
#include "presentation/widgets/ShakeFeedback.h"
#include "repository/api/BackendClient.h"
#include "repository/locale/LocaleApi.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/ScriptServer.h"
#include "support/ui/KeyWalk.h"
#include "support/ui/PngBytes.h"
#include "support/ui/Screenshot.h"
#include "support/ui/StandInPage.h"

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

// Records the keys that travel past the page to the navigator.
class KeyRecorder final : public QObject {
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent *>(event)->key();
        return false;
    }
};

const QString kVerify = QStringLiteral("/api/iptv/verify-pin");

QString unreachableAddress()
{
    ScriptServer closed;
    const QString address = closed.baseUrl().toString();
    closed.stop();
    return address;
}

// Our own stand-in picture for a device avatar: a blue disc with a white screen shape.
QByteArray avatarPng()
{
    QImage image(240, 240, QImage::Format_ARGB32);
    image.fill(QColor(0x3b, 0x82, 0xc4));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(50, 70, 140, 90), 12, 12);
    p.end();
    return pngBytes(image);
}

// A keypad place named by the keypad's own focus: a key by its label, or the exit position above one.
QString keypadPlace(const PinKeypad *keypad)
{
    if (!keypad) return QString();
    const PinKeypad::Focus f = keypad->focusPosition();
    const QString label = PinKeypad::labelAt(f.row, f.column);
    return f.exit ? QStringLiteral("exit above ") + label : QStringLiteral("key ") + label;
}

// The keypad's key table: on the exit position the sideways keys and up have no use.
bool keypadPassesOn(const QString &at, int key)
{
    return at.startsWith(QLatin1String("exit")) && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up);
}

// A paired device: a stored token, a loopback backend, and a navigator whose other routes are
// plain pages; a page lies beneath the lock to show that nothing stays below the TV hub.
struct World : LoopbackBackend {
    LogCapture log;
    Navigator navigator;
    DeviceLockScreen *lock = nullptr;
    int vibrations = 0;
    // What the lock showed right after each vibration, recorded then: its error lasts 600 ms,
    // which a loaded machine may spend in one poll.
    struct AfterRefusal {
        bool error = false;
        bool errorLook = false;
    };
    QList<AfterRefusal> afterRefusals;

    World()
    {
        ShakeFeedback::setHapticFeedback([this] {
            ++vibrations;
            QTimer::singleShot(0, &navigator, [this, shown = QPointer<DeviceLockScreen>(lock)] {
                if (shown) afterRefusals << AfterRefusal{shown->error(), shown->keypad()->errorLook()};
            });
        });
        ToastHost::setDisplayDurationMs(60000);
        StandInPage::addRoutes(navigator, Routes::all());
        navigator.resize(1280, 720);
        LocaleApi::saveDeviceToken(QStringLiteral("tok-1"));
    }
    ~World() { ShakeFeedback::setHapticFeedback({}); }

    bool open()
    {
        DetachedTask::start(navigator.pushNamed(QString::fromLatin1(Routes::settings)));
        lock = new DeviceLockScreen;
        lock->setRouteName(QString::fromLatin1(Routes::deviceLock));
        DetachedTask::start(navigator.push(lock));
        navigator.show();
        navigator.activateWindow();
        return QTest::qWaitForWindowExposed(&navigator);
    }

    void key(Qt::Key k) { QTest::keyClick(lock->keypad(), k); }

    // Walks the keypad focus to a key with the arrows and presses OK, as a remote would. The
    // bottom row holds only the backspace key, so the walk changes columns outside that row.
    void pressAt(int row, int column)
    {
        // Left and right follow the reading direction: under right-to-left, Right goes back.
        const bool rtl = lock->keypad()->layoutDirection() == Qt::RightToLeft;
        const Qt::Key forward = rtl ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key backward = rtl ? Qt::Key_Right : Qt::Key_Left;
        const int bottom = PinKeypad::kRows - 1;
        for (int guard = 0; guard < 12; ++guard) {
            const PinKeypad::Focus f = lock->keypad()->focusPosition();
            if (f.row == row && f.column == column) break;
            if (f.row == bottom) key(Qt::Key_Up);
            else if (f.column < column) key(forward);
            else if (f.column > column) key(backward);
            else key(f.row < row ? Qt::Key_Down : Qt::Key_Up);
        }
        key(Qt::Key_Select);
    }
    void typePin(const QString &pin)
    {
        for (const QChar digit : pin) {
            const int index = digit == u'0' ? 9 : digit.digitValue() - 1;
            pressAt(index / PinKeypad::kColumns, index % PinKeypad::kColumns);
        }
    }
    void pressBackspace() { pressAt(PinKeypad::kRows - 1, 2); }

    std::optional<ToastInfo> toast() { return ToastHost::current(&navigator); }
};

} // namespace

class tst_DeviceLockScreen final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void refusal_data();
    void refusal();
    void rightPinOpensTvAlone();
    void launcherRouteOnlyOnTheStartRoad();
    void keypadStaysUsableWhileChecking();
    void background_data();
    void background();
    void devicePanel_data();
    void devicePanel();
    void arrowsWalkTheKeypadOrTravelOn_data();
    void arrowsWalkTheKeypadOrTravelOn();
    void leavingAsksToQuit_data();
    void leavingAsksToQuit();
    void keyWalk_data();
    void keyWalk();
    void screenshots_data();
    void screenshots();
};

void tst_DeviceLockScreen::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    MyThemApp::loadFonts();
}

void tst_DeviceLockScreen::init()
{
    Translator::instance().setLocale(localeFromCode(QStringLiteral("en_US")));
}

void tst_DeviceLockScreen::refusal_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("toast");

    QTest::newRow("backend message") << true << 422 << QByteArray(R"({"message":"Wrong PIN, try again"})")
                                     << "Wrong PIN, try again";
    QTest::newRow("message naming a key") << true << 422 << QByteArray(R"({"message":"network_error"})")
                                          << "tr:network_error";
    QTest::newRow("refusal without message") << true << 401 << QByteArray("{}") << QString();
    QTest::newRow("server error") << true << 500 << QByteArray(R"({"message":"boom"})") << QString();
    QTest::newRow("backend down") << false << 0 << QByteArray() << QString();
}

// Each refusal vibrates and shakes again, because the error goes back to off after 600 ms.
void tst_DeviceLockScreen::refusal()
{
    QFETCH(bool, reachable);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, toast);
    // A message that names a translation key is shown translated.
    if (toast.startsWith(QLatin1String("tr:"))) toast = i18n::tr(toast.mid(3));

    World w;
    w.server.script("POST", kVerify, ScriptReply::json(body, status));
    if (!reachable) BackendClient::setBaseUrl(unreachableAddress());
    QVERIFY(w.open());

    for (const QString pin : {QStringLiteral("1234"), QStringLiteral("5670")}) {
        const int before = w.vibrations;
        w.typePin(pin);
        QTRY_COMPARE_WITH_TIMEOUT(w.afterRefusals.size(), before + 1, 20000);
        QCOMPARE(w.vibrations, before + 1);
        QVERIFY(w.afterRefusals.last().error);
        QVERIFY(w.afterRefusals.last().errorLook);
        if (toast.isEmpty()) {
            QVERIFY(!w.toast());
        } else {
            QVERIFY(w.toast());
            QCOMPARE(w.toast()->title, QStringLiteral("Login"));
            QCOMPARE(w.toast()->message, toast);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w.lock->error(), 20000);
        QTRY_VERIFY(w.lock->keypad()->digits().isEmpty());
        QCOMPARE(w.navigator.currentPage(), w.lock);
    }
    const QList<RecordedRequest> sent = w.server.requestsTo(kVerify);
    QCOMPARE(sent.size(), reachable ? 2 : 0);
    if (reachable) {
        QCOMPARE(sent.at(0).body, QByteArray(R"({"pin":"1234"})"));
        QCOMPARE(sent.at(1).body, QByteArray(R"({"pin":"5670"})"));
        QCOMPARE(sent.at(0).header("Authorization"), QByteArray("Bearer tok-1"));
    }
}

void tst_DeviceLockScreen::rightPinOpensTvAlone()
{
    World w;
    ScriptReply accepted = ScriptReply::json("{}");
    accepted.delayMs = 150;
    w.server.script("POST", kVerify, accepted);
    QVERIFY(w.open());
    w.typePin(QStringLiteral("2468"));
    QTRY_COMPARE(w.navigator.stackRouteNames(), QStringList{QString::fromLatin1(Routes::tv)});
    QCOMPARE(w.vibrations, 0);
}

// Started with a launcher's route, the lock on the start road opens that route; the same lock
// reached later from the hub's back opens the hub again.
void tst_DeviceLockScreen::launcherRouteOnlyOnTheStartRoad()
{
    QCOMPARE(StartRoute::applyArguments({QString::fromLatin1(Routes::pin)}), std::nullopt);
    const auto resetRoute = qScopeGuard([] { StartRoute::reset(); });
    World w;
    w.server.script("POST", kVerify, ScriptReply::json("{}"));
    QVERIFY(w.open());
    w.typePin(QStringLiteral("2468"));
    QTRY_COMPARE(w.navigator.stackRouteNames(), QStringList{QString::fromLatin1(Routes::pin)});

    w.navigator.replaceAllNamed(QString::fromLatin1(Routes::tv));
    QVERIFY(w.open());
    w.typePin(QStringLiteral("2468"));
    QTRY_COMPARE(w.navigator.stackRouteNames(), QStringList{QString::fromLatin1(Routes::tv)});
}

// A second PIN typed while the first is still being checked is checked too; the late refusal of
// the first finds the page gone and does nothing.
void tst_DeviceLockScreen::keypadStaysUsableWhileChecking()
{
    World w;
    ScriptReply slowRefusal = ScriptReply::json(R"({"message":"Wrong PIN"})", 422);
    slowRefusal.delayMs = 500;
    w.server.script("POST", kVerify, {slowRefusal, ScriptReply::json("{}")});
    QVERIFY(w.open());
    QPointer<DeviceLockScreen> lock = w.lock;
    w.typePin(QStringLiteral("1111"));
    QTRY_COMPARE(w.server.requestsTo(kVerify).size(), 1);
    w.pressBackspace();
    QCOMPARE(w.lock->keypad()->digits(), QStringLiteral("111"));
    w.typePin(QStringLiteral("2"));
    QTRY_COMPARE(w.navigator.stackRouteNames(), QStringList{QString::fromLatin1(Routes::tv)});
    QTest::qWait(700);
    QCOMPARE(w.server.requestsTo(kVerify).size(), 2);
    QCOMPARE(w.server.requestsTo(kVerify).at(1).body, QByteArray(R"({"pin":"1112"})"));
    QVERIFY(!w.toast());
    QCOMPARE(w.vibrations, 0);
    QVERIFY(!lock);
}

void tst_DeviceLockScreen::background_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("picture");
    QTest::newRow("no address") << 404 << QString() << false;
    QTest::newRow("address with a picture") << 200 << "/avatar.png" << true;
    QTest::newRow("address without a picture") << 200 << "/missing.png" << false;
}

void tst_DeviceLockScreen::background()
{
    QFETCH(int, status);
    QFETCH(QString, image);
    QFETCH(bool, picture);
    World w;
    const QString address = w.server.baseUrl().toString() + image;
    w.server.script("GET", QStringLiteral("/avatar.png"), ScriptReply{200, avatarPng(), "image/png"});
    w.server.script("GET", QStringLiteral("/api/auth-background"),
                    ScriptReply::json(R"({"image_url":")" + address.toUtf8() + R"("})", status));
    QVERIFY(w.open());
    QTRY_COMPARE(w.server.requestsTo(QStringLiteral("/api/auth-background")).size(), 1);
    if (status == 200) {
        QTRY_COMPARE(w.lock->backgroundAddress().value_or(QString()), address);
        QTRY_COMPARE(w.server.requestsTo(image).size(), 1);
    }
    QTRY_COMPARE(w.lock->hasBackgroundPicture(), picture);
    QTest::qWait(100);
    QCOMPARE(w.lock->hasBackgroundPicture(), picture);
    if (status != 200) QVERIFY(!w.lock->backgroundAddress());
}

void tst_DeviceLockScreen::devicePanel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("avatar");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing stored") << QString() << false << "TV";
    QTest::newRow("label and avatar") << "Living room" << true << "Living room";
}

void tst_DeviceLockScreen::devicePanel()
{
    QFETCH(QString, label);
    QFETCH(bool, avatar);
    QFETCH(QString, shown);
    World w;
    w.server.script("GET", QStringLiteral("/avatar.png"), ScriptReply{200, avatarPng(), "image/png"});
    if (!label.isEmpty()) w.store->write(QStringLiteral("device_label"), label.toStdString());
    if (avatar)
        w.store->write(QStringLiteral("device_avatar_url"),
                       (w.server.baseUrl().toString() + QStringLiteral("/avatar.png")).toStdString());
    QVERIFY(w.open());
    QCOMPARE(w.lock->deviceLabel()->text(), shown);
    if (avatar) QTRY_VERIFY(!w.lock->showsTvIcon());
    else QVERIFY(w.lock->showsTvIcon());
    if (!avatar) Screenshot::save(&w.navigator, QStringLiteral("device-lock-no-device-en"));
    QCOMPARE(w.lock->deviceLabel()->textFormat(), Qt::PlainText);
}

void tst_DeviceLockScreen::arrowsWalkTheKeypadOrTravelOn_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::newRow("ltr") << false;
    QTest::newRow("rtl") << true;
}

void tst_DeviceLockScreen::arrowsWalkTheKeypadOrTravelOn()
{
    QFETCH(bool, rtl);
    World w;
    Translator::instance().setLocale(localeFromCode(rtl ? QStringLiteral("ar_SA") : QStringLiteral("en_US")));
    w.navigator.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(w.open());
    KeyRecorder past;
    w.navigator.installEventFilter(&past);
    const auto press = [&w](Qt::Key k) { w.key(k); };
    const Qt::Key forward = rtl ? Qt::Key_Left : Qt::Key_Right;
    const Qt::Key backward = rtl ? Qt::Key_Right : Qt::Key_Left;

    // On the grid the arrows are the keypad's, even where they move nothing.
    press(forward);
    press(Qt::Key_Down);
    QCOMPARE(w.lock->keypad()->focusPosition(), (PinKeypad::Focus{1, 1, false}));
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    QCOMPARE(w.lock->keypad()->focusPosition(), (PinKeypad::Focus{0, 1, true}));
    QVERIFY(past.keys.isEmpty());

    // On the exit position the sideways keys and up are not the keypad's: they travel on past
    // the page, and the scroll area beneath does not take them.
    press(backward);
    press(forward);
    press(Qt::Key_Up);
    QCOMPARE(past.keys, (QList<int>{backward, forward, Qt::Key_Up}));
    QCOMPARE(w.lock->keypad()->focusPosition(), (PinKeypad::Focus{0, 1, true}));
    press(Qt::Key_Down);
    QCOMPARE(w.lock->keypad()->focusPosition(), (PinKeypad::Focus{0, 1, false}));
    QCOMPARE(past.keys.size(), 3);
}

void tst_DeviceLockScreen::leavingAsksToQuit_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("up from the top row, then OK") << "exit position";
    QTest::newRow("escape on the keypad") << "escape";
    QTest::newRow("system back request") << "back";
}

void tst_DeviceLockScreen::leavingAsksToQuit()
{
    QFETCH(QString, how);
    World w;
    QVERIFY(w.open());
    if (how == QLatin1String("exit position")) {
        w.key(Qt::Key_Up);
        QVERIFY(w.lock->keypad()->focusPosition().exit);
        w.key(Qt::Key_Select);
    } else if (how == QLatin1String("escape")) {
        w.key(Qt::Key_Escape);
    } else {
        QVERIFY(!w.navigator.maybePop());
    }
    QTRY_VERIFY(w.navigator.isDialogOpen());
    QCOMPARE(w.navigator.currentPage(), w.lock);
    QCOMPARE(w.navigator.depth(), 2);
    QVERIFY(w.server.requestsTo(kVerify).isEmpty());
}

void tst_DeviceLockScreen::keyWalk_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("arabic") << QStringLiteral("ar_SA");
    QTest::newRow("english") << QStringLiteral("en_US");
}

// Every key of the keypad and the exit position above its top row tried with each key of the
// remote; every PIN typed on the way is refused, back and the exit ask whether to quit.
void tst_DeviceLockScreen::keyWalk()
{
    QFETCH(QString, locale);
    World w;
    Translator::instance().setLocale(localeFromCode(locale));
    w.navigator.setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    w.server.script("POST", kVerify, ScriptReply::json(R"({"message":"Wrong PIN"})", 422));
    QVERIFY(w.open());
    QVERIFY(QTest::qWaitForWindowActive(&w.navigator));
    KeyWalk walk;
    walk.nav = &w.navigator;
    walk.start = [&] {
        // A fresh lock at its starting place, over the same page.
        w.lock = new DeviceLockScreen;
        w.lock->setRouteName(QString::fromLatin1(Routes::deviceLock));
        w.navigator.replace(w.lock);
        [[maybe_unused]] const bool focused = QTest::qWaitFor([&] { return w.lock->keypad()->hasFocus(); });
    };
    walk.position = [&] { return w.navigator.holds(w.lock) ? keypadPlace(w.lock->keypad()) : QString(); };
    walk.passesOn = keypadPassesOn;
    const QStringList problems = walk.run();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // Ten digits and the backspace, and the exit above each of the five keys of the top row.
    QCOMPARE(walk.visited.size(), 11 + 5);
    QCOMPARE(w.navigator.currentPage(), w.lock);
}

void tst_DeviceLockScreen::screenshots_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en") << "en_US";
    QTest::newRow("ar") << "ar_SA";
}

void tst_DeviceLockScreen::screenshots()
{
    QFETCH(QString, locale);
    World w;
    Translator::instance().setLocale(localeFromCode(locale));
    w.navigator.setLayoutDirection(Translator::instance().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    w.server.script("GET", QStringLiteral("/avatar.png"), ScriptReply{200, avatarPng(), "image/png"});
    w.store->write(QStringLiteral("device_label"), "Living room");
    w.store->write(QStringLiteral("device_avatar_url"),
                   (w.server.baseUrl().toString() + QStringLiteral("/avatar.png")).toStdString());
    QVERIFY(w.open());
    QTRY_VERIFY(!w.lock->showsTvIcon());
    w.typePin(QStringLiteral("12"));
    AnimationClock::instance()->setTime(0);
    Screenshot::save(&w.navigator, QStringLiteral("device-lock-") + locale.left(2));
    AnimationClock::instance()->resumeRealTime();
    // The keypad stays on the left and the device on the right in both languages.
    const QPoint keypad = w.lock->keypad()->mapTo(w.lock, QPoint());
    const QPoint label = w.lock->deviceLabel()->mapTo(w.lock, QPoint());
    QVERIFY(keypad.x() < label.x());
    QCOMPARE(w.lock->keypad()->layoutDirection(), w.navigator.layoutDirection());
    QCOMPARE(w.lock->keypad()->digits(), QStringLiteral("12"));
}

QTEST_MAIN(tst_DeviceLockScreen)
#include "tst_DeviceLockScreen.moc"
