/*
 * Records each system request in a list and passes it to a replaceable backend, a desktop one by
 * default. Keep-screen-on is counted per owner: the first owner turns it on, and the last owner
 * released or destroyed turns it off. The desktop backend enters full screen for immersive mode
 * and restores only the state it changed, and keeps the screen on with SetThreadExecutionState on
 * Windows or a freedesktop screen saver inhibition over D-Bus elsewhere. All state lives in a
 * function-local static made on first use.
 */
#include "platform/ui/SystemInterface.h"

#include "platform/ui/Units.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace {

#if !defined(Q_OS_WIN)
// org.freedesktop.ScreenSaver inhibition, asked asynchronously. Without a session bus or without
// the service nothing happens: the screen then simply follows the system's own settings.
class ScreenSaverInhibitor final : public QObject {
public:
    void setWanted(bool wanted)
    {
        // Stored first, so a reply still in flight settles by the latest wish.
        m_wanted = wanted;
        // At most one Inhibit is in flight; a wish that changes while it travels is settled by its
        // reply handler, not by a second call.
        if (wanted && !m_cookie && !m_pending) inhibit();
        if (!wanted && m_cookie) {
            unInhibit(*m_cookie);
            m_cookie.reset();
        }
    }

private:
    static QDBusMessage call(const QString &method)
    {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                              QStringLiteral("/org/freedesktop/ScreenSaver"),
                                              QStringLiteral("org.freedesktop.ScreenSaver"), method);
    }

    void inhibit()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        QDBusMessage message = call(QStringLiteral("Inhibit"));
        const QString app = QCoreApplication::applicationName();
        // An empty application name falls back to a fixed name.
        message << (app.isEmpty() ? QStringLiteral("ZELKA Kids") : app) << QStringLiteral("Playing video");
        m_pending = true;
        // The watcher is parented to the inhibitor, so it goes away with it.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            m_pending = false;
            const QDBusPendingReply<uint> reply = *w;
            // On an error no cookie is kept; with m_pending cleared, the next setWanted(true) asks
            // again.
            if (reply.isError()) return;
            // The request may have ended (or ended and started again) while the reply travelled.
            if (m_wanted) m_cookie = reply.value();
            else unInhibit(reply.value());
        });
    }

    static void unInhibit(uint cookie)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        QDBusMessage message = call(QStringLiteral("UnInhibit"));
        message << cookie;
        // The reply to UnInhibit is not waited for or checked.
        bus.asyncCall(message);
    }

    bool m_wanted = false;
    bool m_pending = false;
    std::optional<uint> m_cookie;
};
#endif

class DesktopBackend final : public SystemInterface::Backend {
public:
    void applyUiMode(SystemInterface::UiMode mode) override
    {
        QWidget *window = Units::window();
        if (!window) return;
        if (mode == SystemInterface::UiMode::immersiveSticky) {
            // A window already full screen, by the shell or an earlier call, is not recorded, so
            // the later restore leaves it as it is.
            if (window->isFullScreen()) return;
            m_window = window;
            m_restoreState = window->windowState();
            window->setWindowState(m_restoreState | Qt::WindowFullScreen);
            return;
        }
        // Only a full screen that we made is given back; the shell's own choice stays.
        if (m_window == window && window->isFullScreen())
            window->setWindowState(m_restoreState & ~Qt::WindowFullScreen);
        // Cleared either way, so a second non-immersive call changes nothing.
        m_window.clear();
    }

    void setScreenKeptOn(bool on) override
    {
#if defined(Q_OS_WIN)
        // ES_CONTINUOUS alone clears the display requirement set earlier from this thread.
        SetThreadExecutionState(on ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED) : ES_CONTINUOUS);
#else
        m_inhibitor.setWanted(on);
#endif
    }

    void quit() override
    {
        // Queued, so quitting waits until control is back in the event loop.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }

private:
    QPointer<QWidget> m_window;
    Qt::WindowStates m_restoreState;
#if !defined(Q_OS_WIN)
    ScreenSaverInhibitor m_inhibitor;
#endif
};

struct State {
    std::unique_ptr<SystemInterface::Backend> backend = std::make_unique<DesktopBackend>();
    QList<SystemInterface::Request> requests;
    QSet<const QObject *> holders;
    // Used as the receiver of the destroyed connections, so forget can cut exactly these.
    QObject watcher;  // context of the holders' destroyed connections
};

State &state()
{
    static State s;
    return s;
}

void forget(const QObject *owner)
{
    State &s = state();
    // Unknown owners are ignored, so a release without an acquire, or a second release, changes
    // nothing.
    if (!s.holders.remove(owner)) return;
    // Cut so a released owner's later destruction records no extra release.
    QObject::disconnect(owner, &QObject::destroyed, &s.watcher, nullptr);
    if (s.holders.isEmpty()) s.backend->setScreenKeptOn(false);
}

} // namespace

void SystemInterface::setEnabledSystemUIMode(UiMode mode)
{
    switch (mode) {
    // Each mode is recorded before the backend applies it.
    case UiMode::immersiveSticky: state().requests.append(Request::UiModeImmersiveSticky); break;
    case UiMode::edgeToEdge: state().requests.append(Request::UiModeEdgeToEdge); break;
    case UiMode::manual: state().requests.append(Request::UiModeManual); break;
    }
    state().backend->applyUiMode(mode);
}

void SystemInterface::setLandscapeOrientation()
{
    state().requests.append(Request::LandscapeOrientation);
    state().backend->setLandscapeOrientation();
}

void SystemInterface::acquireKeepScreenOn(const QObject *owner)
{
    State &s = state();
    s.requests.append(Request::KeepScreenOnAcquire);
    // A null or repeated owner is still recorded but does not count: acquire(a), acquire(a),
    // acquire(b) gives three Acquire records, two holders, and one call to the backend.
    if (!owner || s.holders.contains(owner)) return;
    const bool first = s.holders.isEmpty();
    s.holders.insert(owner);
    // The owner pointer serves only as a key here; it is never used to reach the object.
    QObject::connect(owner, &QObject::destroyed, &s.watcher, [owner] {
        state().requests.append(Request::KeepScreenOnRelease);
        forget(owner);
    });
    if (first) s.backend->setScreenKeptOn(true);
}

void SystemInterface::releaseKeepScreenOn(const QObject *owner)
{
    state().requests.append(Request::KeepScreenOnRelease);
    forget(owner);
}

bool SystemInterface::isScreenKeptOn() { return !state().holders.isEmpty(); }

int SystemInterface::keepScreenOnHolders() { return int(state().holders.size()); }

void SystemInterface::quit()
{
    state().requests.append(Request::Quit);
    state().backend->quit();
}

QList<SystemInterface::Request> SystemInterface::requests() { return state().requests; }

void SystemInterface::clearRequests() { state().requests.clear(); }

void SystemInterface::setBackend(std::unique_ptr<Backend> backend)
{
    State &s = state();
    const bool on = !s.holders.isEmpty();
    // The old backend turns the screen setting off and the new one turns it on, so a held keep-on
    // carries over; a null backend means the desktop one.
    if (on) s.backend->setScreenKeptOn(false);
    s.backend = backend ? std::move(backend) : std::make_unique<DesktopBackend>();
    if (on) s.backend->setScreenKeptOn(true);
}

void changeDeviceOrient() { SystemInterface::setLandscapeOrientation(); }
