#include "platform/ui/GamepadInput.h"

#include "platform/core/DebugLog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLibrary>
#include <QStyleHints>
#include <QThread>
#include <QWidget>

#include <map>
#include <optional>
#include <type_traits>
#include <utility>

// Only SDL's declarations: the library is opened at run time (see Sdl below), and the application
// keeps its own main(), which SDL.h would replace on some platforms.
#define SDL_MAIN_HANDLED
#include <SDL.h>

namespace {
bool isDirection(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

// SDL, opened by the reader rather than linked: the thirty-odd sound and display libraries that
// it needs are then mapped off the start's path, on the reader's thread. Once opened it stays.
struct Sdl {
    decltype(&::SDL_SetHint) SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_PollEvent) PollEvent = nullptr;
    decltype(&::SDL_GameControllerOpen) GameControllerOpen = nullptr;
    decltype(&::SDL_GameControllerClose) GameControllerClose = nullptr;
    decltype(&::SDL_GameControllerGetJoystick) GameControllerGetJoystick = nullptr;
    decltype(&::SDL_JoystickInstanceID) JoystickInstanceID = nullptr;
    decltype(&::SDL_JoystickGetDeviceInstanceID) JoystickGetDeviceInstanceID = nullptr;

    // The functions, all resolved; null, with the reason in `error`, when the library or one of
    // them is missing.
    static const Sdl *get(QString *error)
    {
        static const std::pair<std::optional<Sdl>, QString> loaded = load();
        if (!loaded.first && error) *error = loaded.second;
        return loaded.first ? &*loaded.first : nullptr;
    }

private:
    static std::pair<std::optional<Sdl>, QString> load()
    {
        static QLibrary library;
#ifdef Q_OS_WIN
        library.setFileName(QStringLiteral("SDL2"));
#else
        library.setFileNameAndVersion(QStringLiteral("SDL2-2.0"), 0);
#endif
        if (!library.load()) return {std::nullopt, library.errorString()};
        Sdl sdl;
        QStringList missing;
        const auto resolve = [&](auto &target, const char *name) {
            target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(library.resolve(name));
            if (!target) missing << QString::fromLatin1(name);
        };
        resolve(sdl.SetHint, "SDL_SetHint");
        resolve(sdl.InitSubSystem, "SDL_InitSubSystem");
        resolve(sdl.QuitSubSystem, "SDL_QuitSubSystem");
        resolve(sdl.GetError, "SDL_GetError");
        resolve(sdl.PollEvent, "SDL_PollEvent");
        resolve(sdl.GameControllerOpen, "SDL_GameControllerOpen");
        resolve(sdl.GameControllerClose, "SDL_GameControllerClose");
        resolve(sdl.GameControllerGetJoystick, "SDL_GameControllerGetJoystick");
        resolve(sdl.JoystickInstanceID, "SDL_JoystickInstanceID");
        resolve(sdl.JoystickGetDeviceInstanceID, "SDL_JoystickGetDeviceInstanceID");
        if (!missing.isEmpty())
            return {std::nullopt, library.fileName() + QStringLiteral(" lacks ") + missing.join(u", ")};
        return {sdl, QString()};
    }
};
} // namespace

// Owns SDL's game controller layer from start to shut-down on one thread (on Windows its helper
// windows belong to the thread that starts it) and hands what the pads do to the UI thread.
class GamepadInput::Reader final : public QThread {
public:
    explicit Reader(GamepadInput *input) : m_input(input) {}

protected:
    void run() override
    {
        QString error;
        if (!startSdl(&error)) {
            debugLog(QStringLiteral("GamepadInput.start error: ") + error);
            tell([input = m_input] { input->onStarted(false); });
            return;
        }
        {
            // Pads already plugged in announce themselves as added at the first read.
            QTimer timer;
            QObject::connect(&timer, &QTimer::timeout, &timer, [this, &timer] { poll(timer); });
            timer.start(kIdlePollMs);
            tell([input = m_input] { input->onStarted(true); });
            exec();
        }
        for (const auto &[id, pad] : m_pads) m_sdl->GameControllerClose(pad);
        m_pads.clear();
        m_sdl->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

private:
    bool startSdl(QString *error)
    {
        m_sdl = Sdl::get(error);
        if (!m_sdl) return false;
        // No window may ever be active (no window manager), and the toolkit keeps its own handling
        // of interrupt and terminate signals.
        m_sdl->SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        m_sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Windows: raw input and device changes on SDL's own thread, as nothing pumps this one's
        // messages.
        m_sdl->SetHint(SDL_HINT_JOYSTICK_THREAD, "1");
        if (m_sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) return true;
        *error = QString::fromUtf8(m_sdl->GetError());
        return false;
    }

    template <typename F>
    void tell(F f)
    {
        QMetaObject::invokeMethod(m_input, std::move(f), Qt::QueuedConnection);
    }

    void poll(QTimer &timer)
    {
        SDL_Event event;
        while (m_sdl->PollEvent(&event)) handle(event);
        const int interval = m_pads.empty() ? kIdlePollMs : kPadPollMs;
        if (timer.interval() != interval) timer.setInterval(interval);
    }

    void handle(const SDL_Event &event)
    {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: openPad(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closePad(event.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const int key = keyForButton(event.cbutton.button)) {
                const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
                tell([input = m_input, pad = event.cbutton.which, key, down] {
                    if (down) input->press(pad, key);
                    else input->release(pad, key);
                });
            }
            break;
        default: break;
        }
    }

    void openPad(int deviceIndex)
    {
        if (m_pads.count(m_sdl->JoystickGetDeviceInstanceID(deviceIndex))) return;
        SDL_GameController *pad = m_sdl->GameControllerOpen(deviceIndex);
        if (!pad) {
            debugLog(QStringLiteral("GamepadInput.openPad error: ") + QString::fromUtf8(m_sdl->GetError()));
            return;
        }
        m_pads[m_sdl->JoystickInstanceID(m_sdl->GameControllerGetJoystick(pad))] = pad;
        tell([input = m_input, count = int(m_pads.size())] { input->onPadsChanged(count); });
    }

    void closePad(SDL_JoystickID id)
    {
        const auto it = m_pads.find(id);
        if (it == m_pads.end()) return;
        m_sdl->GameControllerClose(it->second);
        m_pads.erase(it);
        // SDL has let go of what the pad held before it tells that the pad went.
        tell([input = m_input, count = int(m_pads.size())] { input->onPadsChanged(count); });
    }

    GamepadInput *m_input;
    const Sdl *m_sdl = nullptr;
    std::map<SDL_JoystickID, SDL_GameController *> m_pads;
};

GamepadInput::GamepadInput(QWidget *window, QObject *parent) : QObject(parent), m_window(window)
{
    connect(&m_repeat, &QTimer::timeout, this, &GamepadInput::repeatHeld);
    // The reader thread must be gone before the application object is.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &GamepadInput::stop);
}

GamepadInput::~GamepadInput() { stop(); }

int GamepadInput::keyForButton(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Qt::Key_Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Qt::Key_Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Qt::Key_Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Qt::Key_Right;
    case SDL_CONTROLLER_BUTTON_A: return Qt::Key_Select;
    case SDL_CONTROLLER_BUTTON_B: return Qt::Key_Back;
    default: return 0;
    }
}

void GamepadInput::start()
{
    if (m_reader) return;
    m_reader = std::make_unique<Reader>(this);
    m_reader->setObjectName(QStringLiteral("GamepadInput"));
    m_reader->start(QThread::LowPriority);
}

void GamepadInput::stop()
{
    if (!m_reader) return;
    m_reader->quit();
    m_reader->wait();
    m_reader.reset();
    // What the reader told before it ended is void now.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    m_repeat.stop();
    m_heldKey = 0;
    m_heldBy = -1;
    m_running = false;
    m_openPads = 0;
}

void GamepadInput::onStarted(bool ok) { m_running = ok; }

void GamepadInput::onPadsChanged(int count)
{
    m_openPads = count;
    Q_EMIT padsChanged(count);
}

void GamepadInput::press(qint32 pad, int key)
{
    if (isDirection(key)) {
        m_heldKey = key;
        m_heldBy = pad;
        m_repeat.start(kRepeatDelayMs);
    }
    send(true, key, false);
}

void GamepadInput::release(qint32 pad, int key)
{
    if (key == m_heldKey && pad == m_heldBy) {
        m_repeat.stop();
        m_heldKey = 0;
        m_heldBy = -1;
    }
    send(false, key, false);
}

void GamepadInput::repeatHeld()
{
    const int rate = qMax(1, QGuiApplication::styleHints()->keyboardAutoRepeatRate());
    m_repeat.setInterval(qMax(1, 1000 / rate));
    send(true, m_heldKey, true);
}

void GamepadInput::send(bool press, int key, bool autoRepeat)
{
    if (!m_window) return;
    // The window's own focus widget: the application's is none while the window is not active.
    QWidget *target = m_window->focusWidget();
    if (!target) target = m_window;
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(target, &event);
}
