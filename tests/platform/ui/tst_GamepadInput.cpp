// Game pads drive the app through SDL's virtual joystick: a pad with the standard game controller
// layout that the test plugs in, presses and unplugs, with no device and no display.
#include "platform/ui/GamepadInput.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Page.h"
#include "presentation/AppStartup.h"
#include "presentation/MyApp.h"
#include "presentation/widgets/PinKeypad.h"
#include "support/TempStore.h"
#include "support/ui/StandInPage.h"

#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <memory>

namespace {

constexpr int kWait = 10000;

// A virtual pad plugged in for the life of the object (SDL must be running). Its buttons are
// read when SDL next updates, so each change is waited for until SDL has seen it: a press and a
// release between two reads would be no press at all.
class VirtualPad {
public:
    VirtualPad()
    {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index >= 0) m_joystick = SDL_JoystickOpen(index);
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad &) = delete;
    VirtualPad &operator=(const VirtualPad &) = delete;

    bool plugged() const { return m_joystick; }
    static QString error() { return QString::fromUtf8(SDL_GetError()); }

    [[nodiscard]] bool set(int button, bool down)
    {
        const Uint8 state = down ? 1 : 0;
        SDL_JoystickSetVirtualButton(m_joystick, button, state);
        return QTest::qWaitFor([&] { return SDL_JoystickGetButton(m_joystick, button) == state; }, kWait);
    }
    [[nodiscard]] bool click(int button) { return set(button, true) && set(button, false); }
    [[nodiscard]] bool clickAll(const QList<int> &buttons)
    {
        for (int b : buttons)
            if (!click(b)) return false;
        return true;
    }

    void unplug()
    {
        if (!m_joystick) return;
        // Detached by the index it has now: other pads may have come and gone meanwhile.
        const SDL_JoystickID id = SDL_JoystickInstanceID(m_joystick);
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

private:
    SDL_Joystick *m_joystick = nullptr;
};

struct Key {
    QEvent::Type type;
    int key;
    bool repeat;
    bool operator==(const Key &) const = default;
};

// Takes the focus and records every key it is sent.
class KeyRecorder final : public QWidget {
public:
    QList<Key> keys;
    explicit KeyRecorder(QWidget *parent = nullptr) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    int presses(int key, bool repeat) const
    {
        return int(std::count(keys.begin(), keys.end(), Key{QEvent::KeyPress, key, repeat}));
    }
    bool released(int key) const { return keys.contains(Key{QEvent::KeyRelease, key, false}); }

protected:
    void keyPressEvent(QKeyEvent *e) override { keys << Key{QEvent::KeyPress, e->key(), e->isAutoRepeat()}; }
    void keyReleaseEvent(QKeyEvent *e) override { keys << Key{QEvent::KeyRelease, e->key(), e->isAutoRepeat()}; }
};

// Records the key presses an object is sent (installed as its event filter).
class PressLog final : public QObject {
public:
    QList<int> keys;
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent *>(e)->key();
        return false;
    }
};

// A page that is nothing but the keypad, with its two reports counted.
class KeypadPage final : public Page {
public:
    PinKeypad *keypad = nullptr;
    int exits = 0;
    KeypadPage()
    {
        auto *layout = new QVBoxLayout(this);
        keypad = new PinKeypad([](const QString &) {}, [this] { ++exits; });
        layout->addWidget(keypad, 0, Qt::AlignCenter);
        keypad->setFocusPolicy(Qt::StrongFocus);
    }
};

// A window for the test's content; setUp shows it, starts a game pad reader on it and plugs in a pad.
struct Fixture {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    std::unique_ptr<GamepadInput> input;
    std::unique_ptr<VirtualPad> pad;

    bool setUp()
    {
        window->resize(800, 600);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return false;
        input = std::make_unique<GamepadInput>(window.get());
        input->start();
        if (!QTest::qWaitFor([&] { return input->isRunning(); }, kWait)) return false;
        pad = std::make_unique<VirtualPad>();
        if (!pad->plugged()) qWarning("no virtual pad: %s", qPrintable(VirtualPad::error()));
        return pad->plugged() && QTest::qWaitFor([&] { return input->openPads() == 1; }, kWait);
    }
};

} // namespace

class tst_GamepadInput final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttonsComeAsTheRemotesKeys_data();
    void buttonsComeAsTheRemotesKeys();
    void keysGoToTheWindowsFocusWhileAnotherWindowIsActive();
    void screenKeyModelActsOnThePad_data();
    void screenKeyModelActsOnThePad();
    void backTravelsToTheNavigator();
    void heldDpadRepeatsUntilReleased();
    void unpluggedPadLetsGoOfWhatItHeld();
    void shellReadsPadsAndOkClicksButtons();
    void appStartsWhereSdlCannotBeUsed();
};

void tst_GamepadInput::buttonsComeAsTheRemotesKeys_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("D-pad up") << int(SDL_CONTROLLER_BUTTON_DPAD_UP) << int(Qt::Key_Up);
    QTest::newRow("D-pad down") << int(SDL_CONTROLLER_BUTTON_DPAD_DOWN) << int(Qt::Key_Down);
    QTest::newRow("D-pad left") << int(SDL_CONTROLLER_BUTTON_DPAD_LEFT) << int(Qt::Key_Left);
    QTest::newRow("D-pad right") << int(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) << int(Qt::Key_Right);
    QTest::newRow("A is OK") << int(SDL_CONTROLLER_BUTTON_A) << int(Qt::Key_Select);
    QTest::newRow("B is back") << int(SDL_CONTROLLER_BUTTON_B) << int(Qt::Key_Back);
    QTest::newRow("X is none") << int(SDL_CONTROLLER_BUTTON_X) << 0;
    QTest::newRow("start is none") << int(SDL_CONTROLLER_BUTTON_START) << 0;
}

void tst_GamepadInput::buttonsComeAsTheRemotesKeys()
{
    QFETCH(int, button);
    QFETCH(int, key);
    Fixture f;
    auto *recorder = new KeyRecorder(f.window.get());
    recorder->setFocus();
    QVERIFY(f.setUp());

    // A after it, so that a button that gives nothing is seen to give nothing.
    QVERIFY(f.pad->click(button));
    QVERIFY(f.pad->click(SDL_CONTROLLER_BUTTON_A));
    QList<Key> expected;
    if (key) expected << Key{QEvent::KeyPress, key, false} << Key{QEvent::KeyRelease, key, false};
    expected << Key{QEvent::KeyPress, Qt::Key_Select, false} << Key{QEvent::KeyRelease, Qt::Key_Select, false};
    QTRY_COMPARE_WITH_TIMEOUT(recorder->keys.size(), expected.size(), kWait);
    QCOMPARE(recorder->keys, expected);
}

void tst_GamepadInput::keysGoToTheWindowsFocusWhileAnotherWindowIsActive()
{
    Fixture f;
    auto *recorder = new KeyRecorder(f.window.get());
    recorder->setFocus();
    QVERIFY(f.setUp());

    // Another window of the application in front: the pad still drives the window it was given.
    QWidget other;
    auto *otherRecorder = new KeyRecorder(&other);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    otherRecorder->setFocus();
    QVERIFY(QApplication::activeWindow() != f.window.get());
    QCOMPARE(f.window->focusWidget(), recorder);

    QVERIFY(f.pad->click(SDL_CONTROLLER_BUTTON_DPAD_UP));
    QTRY_VERIFY_WITH_TIMEOUT(recorder->released(Qt::Key_Up), kWait);
    QCOMPARE(recorder->presses(Qt::Key_Up, false), 1);

    // Nothing focused in the window: the window itself gets the keys.
    recorder->setFocusPolicy(Qt::NoFocus);
    recorder->clearFocus();
    QVERIFY(!f.window->focusWidget());
    PressLog windowKeys;
    f.window->installEventFilter(&windowKeys);
    QVERIFY(f.pad->click(SDL_CONTROLLER_BUTTON_B));
    QTRY_COMPARE_WITH_TIMEOUT(windowKeys.keys, QList<int>{Qt::Key_Back}, kWait);
    QVERIFY(otherRecorder->keys.isEmpty());
}

void tst_GamepadInput::screenKeyModelActsOnThePad_data()
{
    QTest::addColumn<bool>("rtl");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<QString>("digits");
    const int up = SDL_CONTROLLER_BUTTON_DPAD_UP, down = SDL_CONTROLLER_BUTTON_DPAD_DOWN,
              left = SDL_CONTROLLER_BUTTON_DPAD_LEFT, right = SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
              a = SDL_CONTROLLER_BUTTON_A;
    QTest::newRow("ltr: A types the first key") << false << QList<int>{a} << "1";
    QTest::newRow("ltr: down, right, A") << false << QList<int>{down, right, a} << "7";
    QTest::newRow("ltr: right twice, up, down, A") << false << QList<int>{right, right, up, down, a} << "3";
    // Right to left, the start of a row is on the right: the left arrow goes forward.
    QTest::newRow("rtl: left, A") << true << QList<int>{left, a} << "2";
    QTest::newRow("rtl: right stays at the start") << true << QList<int>{right, a} << "1";
    QTest::newRow("rtl: A, down, left, left, A") << true << QList<int>{a, down, left, left, a} << "18";
}

void tst_GamepadInput::screenKeyModelActsOnThePad()
{
    QFETCH(bool, rtl);
    QFETCH(QList<int>, buttons);
    QFETCH(QString, digits);
    Fixture f;
    f.window->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    auto *layout = new QVBoxLayout(f.window.get());
    auto *page = new KeypadPage;
    layout->addWidget(page);
    page->keypad->setFocus();
    QVERIFY(f.setUp());

    QVERIFY(f.pad->clickAll(buttons));
    QTRY_COMPARE_WITH_TIMEOUT(page->keypad->digits(), digits, kWait);
    // B is the keypad's own back action.
    QVERIFY(f.pad->click(SDL_CONTROLLER_BUTTON_B));
    QTRY_COMPARE_WITH_TIMEOUT(page->exits, 1, kWait);
}

void tst_GamepadInput::backTravelsToTheNavigator()
{
    Fixture f;
    auto *layout = new QVBoxLayout(f.window.get());
    auto *nav = new Navigator;
    layout->addWidget(nav);
    StandInPage::addRoutes(*nav, {QStringLiteral("/"), QStringLiteral("/next")});
    nav->replaceAllNamed(QStringLiteral("/"));
    nav->pushNamed(QStringLiteral("/next"));
    QCOMPARE(nav->depth(), 2);
    nav->currentPage()->setFocusPolicy(Qt::StrongFocus);
    nav->currentPage()->setFocus();
    QVERIFY(f.setUp());

    // The page has no use for back: it travels up to the navigator, which pops the page.
    QVERIFY(f.pad->click(SDL_CONTROLLER_BUTTON_B));
    QTRY_COMPARE_WITH_TIMEOUT(nav->stackRouteNames(), QStringList{QStringLiteral("/")}, kWait);
}

void tst_GamepadInput::heldDpadRepeatsUntilReleased()
{
    Fixture f;
    auto *recorder = new KeyRecorder(f.window.get());
    recorder->setFocus();
    QVERIFY(f.setUp());

    QVERIFY(f.pad->set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true));
    QTRY_COMPARE_WITH_TIMEOUT(recorder->presses(Qt::Key_Down, false), 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(recorder->presses(Qt::Key_Down, true) >= 3, kWait);
    QVERIFY(f.pad->set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false));
    QTRY_VERIFY_WITH_TIMEOUT(recorder->released(Qt::Key_Down), kWait);
    QCOMPARE(recorder->keys.last(), (Key{QEvent::KeyRelease, Qt::Key_Down, false}));
    // No press after the release, even well past a repeat's interval.
    const qsizetype seen = recorder->keys.size();
    QTest::qWait(300);
    QCOMPARE(recorder->keys.size(), seen);

    // A does not repeat.
    recorder->keys.clear();
    QVERIFY(f.pad->set(SDL_CONTROLLER_BUTTON_A, true));
    QTest::qWait(GamepadInput::kRepeatDelayMs + 300);
    QVERIFY(f.pad->set(SDL_CONTROLLER_BUTTON_A, false));
    QTRY_VERIFY_WITH_TIMEOUT(recorder->released(Qt::Key_Select), kWait);
    QCOMPARE(recorder->keys, (QList<Key>{{QEvent::KeyPress, Qt::Key_Select, false},
                                         {QEvent::KeyRelease, Qt::Key_Select, false}}));
}

void tst_GamepadInput::unpluggedPadLetsGoOfWhatItHeld()
{
    Fixture f;
    auto *recorder = new KeyRecorder(f.window.get());
    recorder->setFocus();
    QVERIFY(f.setUp());
    QSignalSpy pads(f.input.get(), &GamepadInput::padsChanged);

    QVERIFY(f.pad->set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    QTRY_COMPARE_WITH_TIMEOUT(recorder->presses(Qt::Key_Left, false), 1, kWait);
    f.pad->unplug();
    QTRY_COMPARE_WITH_TIMEOUT(f.input->openPads(), 0, kWait);
    QVERIFY(recorder->released(Qt::Key_Left));
    const qsizetype seen = recorder->keys.size();
    QTest::qWait(GamepadInput::kRepeatDelayMs + 300);
    QCOMPARE(recorder->keys.size(), seen);
    QCOMPARE(pads.last().value(0).toInt(), 0);

    // Plugged in again, it is opened again.
    f.pad = std::make_unique<VirtualPad>();
    QVERIFY(f.pad->plugged());
    QTRY_COMPARE_WITH_TIMEOUT(f.input->openPads(), 1, kWait);
    QVERIFY(f.pad->click(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    QTRY_VERIFY_WITH_TIMEOUT(recorder->released(Qt::Key_Right), kWait);
}

void tst_GamepadInput::shellReadsPadsAndOkClicksButtons()
{
    TempStore store;
    std::unique_ptr<MyApp> app(QCoro::waitFor(AppStartup::run(false)));
    QVERIFY(app);
    app->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.get()));
    auto *input = app->findChild<GamepadInput *>();
    QVERIFY(input);
    QTRY_VERIFY_WITH_TIMEOUT(input->isRunning(), kWait);
    VirtualPad pad;
    QVERIFY2(pad.plugged(), qPrintable(VirtualPad::error()));
    QTRY_COMPARE_WITH_TIMEOUT(input->openPads(), 1, kWait);

    auto *button = new QPushButton(QStringLiteral("ok"), app->navigator()->currentPage());
    button->show();
    button->setFocus();
    int clicks = 0;
    connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
    QVERIFY(pad.click(SDL_CONTROLLER_BUTTON_A));
    QTRY_COMPARE_WITH_TIMEOUT(clicks, 1, kWait);
}

// The application itself, with a library that lacks SDL's functions found first: one log line,
// and it goes on (the executable is not linked to SDL, or it would not start at all).
void tst_GamepadInput::appStartsWhereSdlCannotBeUsed()
{
#ifndef Q_OS_LINUX
    QSKIP("puts a library first through the Linux loader's search path");
#endif
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char *xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        env.remove(QString::fromLatin1(xdg));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(ZELKA_NOT_SDL_DIR));
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(ZELKA_APP_BINARY), {});
    QVERIFY(app.waitForStarted(kWait));
    const QByteArray failure("GamepadInput.start error: ");
    QByteArray err;
    QTRY_VERIFY_WITH_TIMEOUT((err += app.readAllStandardError()).contains(failure)
                                 && err.indexOf('\n', err.indexOf(failure)) > 0, 3 * kWait);
    QCOMPARE(err.count(failure), 1);
    QCOMPARE(app.state(), QProcess::Running);
    app.kill();
    QVERIFY(app.waitForFinished(kWait));
}

QTEST_MAIN(tst_GamepadInput)
#include "tst_GamepadInput.moc"
