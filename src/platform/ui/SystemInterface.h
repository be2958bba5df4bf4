#pragma once
#include <QList>
#include <memory>

class QObject;

// The system requests of the application: user-interface modes, orientation, keeping the screen
// on and quitting. Every request is recorded (requests()) so tests can see what was asked; the
// effects go through a replaceable backend.
//
// On a desktop the modes act on the application window (Units::window()):
// - immersiveSticky makes it full screen;
// - edgeToEdge and manual (bars hidden) give back the window state it had before immersiveSticky,
//   and otherwise leave the window as the shell showed it (so the start-up request changes nothing).
// Orientation is recorded only: a desktop screen is not rotated by applications.
class SystemInterface final {
public:
    enum class UiMode { immersiveSticky, edgeToEdge, manual };

    enum class Request {
        UiModeImmersiveSticky,
        UiModeEdgeToEdge,
        UiModeManual,
        LandscapeOrientation,
        KeepScreenOnAcquire,
        KeepScreenOnRelease,
        Quit,
    };

    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void applyUiMode(UiMode mode) = 0;
        virtual void setLandscapeOrientation() {}
        // Called on the first holder's acquire (true) and the last holder's release (false).
        virtual void setScreenKeptOn(bool on) = 0;
        virtual void quit() = 0;
    };

    static void setEnabledSystemUIMode(UiMode mode);
    // Landscape left and landscape right allowed.
    static void setLandscapeOrientation();

    // The screen stays on while at least one owner holds a request. An owner counts once however
    // often it asks, and its request ends by itself when it is destroyed, so two players never end
    // each other's request.
    static void acquireKeepScreenOn(const QObject *owner);
    static void releaseKeepScreenOn(const QObject *owner);
    static bool isScreenKeptOn();
    static int keepScreenOnHolders();

    // Leaves the application after the current event has been handled.
    static void quit();

    static QList<Request> requests();
    static void clearRequests();
    // nullptr puts the desktop backend back.
    static void setBackend(std::unique_ptr<Backend> backend);
};

// Asks for landscape orientation (both landscape sides allowed).
void changeDeviceOrient();
