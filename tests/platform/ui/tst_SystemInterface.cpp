/*
 * Tests SystemInterface by installing a recording backend before each test, so every UI-mode,
 * orientation, keep-screen-on and quit call lands in a Recorded struct that the checks compare
 * with the facade's own request log. The desktop tests clear the backend to reach the default path
 * instead. That path acts on the window handed to Units and, for keeping the screen on, calls
 * org.freedesktop.ScreenSaver on the session bus. initTestCase starts a private dbus-daemon and
 * points DBUS_SESSION_BUS_ADDRESS at it before anything connects, and the bus tests skip when that
 * failed. A FakeScreenSaver registered on that bus counts the Inhibit and UnInhibit calls it
 * receives.
 */
#include "platform/ui/SystemInterface.h"
#include "platform/ui/Units.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QtTest>

using Request = SystemInterface::Request;
using UiMode = SystemInterface::UiMode;

namespace {

// What the backend was asked, in call order; init resets it, so each test starts from empty lists
// and zero counts.
struct Recorded {
    QList<UiMode> modes;
    QList<bool> screenKeptOn;
    int landscape = 0;
    int quits = 0;
};

// Writes into a Recorded it does not own, so that object must outlive the backend; m_recorded is a
// test member, and cleanupTestCase drops the backend before the test object goes away.
class RecordingBackend final : public SystemInterface::Backend {
public:
    explicit RecordingBackend(Recorded *out) : m_out(out) {}
    void applyUiMode(UiMode mode) override { m_out->modes << mode; }
    void setLandscapeOrientation() override { ++m_out->landscape; }
    void setScreenKeptOn(bool on) override { m_out->screenKeptOn << on; }
    void quit() override { ++m_out->quits; }

private:
    Recorded *m_out;
};

// Plays the desktop's screen saver on a private session bus.
class FakeScreenSaver final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Cookies handed out and not yet returned, so its size is the number of inhibitions still in
    // force.
    QList<uint> active;
    int inhibits = 0;
    int unInhibits = 0;

public Q_SLOTS:
    // Each call hands out the current m_next and then increments it, so cookies within one run
    // never repeat and a stale cookie cannot match a newer inhibition.
    uint Inhibit(const QString &application, const QString &reason)
    {
        Q_UNUSED(application);
        Q_UNUSED(reason);
        ++inhibits;
        active << m_next;
        return m_next++;
    }
    // removeAll drops every copy of the cookie; an unknown cookie removes nothing but still bumps
    // the counter, so unInhibits counts calls, not successful releases.
    void UnInhibit(uint cookie)
    {
        ++unInhibits;
        active.removeAll(cookie);
    }

private:
    uint m_next = 41;
};

} // namespace

class tst_SystemInterface final : public QObject {
    Q_OBJECT

private:
    Recorded m_recorded;
    QProcess m_bus;
    QString m_busAddress;

    // With --print-address the daemon writes its address as its first output line; this waits up
    // to 3 s for the process and another 3 s for that line, polling every 100 ms. On any failure
    // m_busAddress stays empty and the environment is left alone, which is what the bus tests
    // check before skipping.
    void startPrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) return;
        m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_bus.waitForStarted(3000)) return;
        QElapsedTimer waited;
        waited.start();
        while (!m_bus.canReadLine() && waited.elapsed() < 3000) m_bus.waitForReadyRead(100);
        m_busAddress = QString::fromUtf8(m_bus.readLine()).trimmed();
        if (!m_busAddress.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", m_busAddress.toUtf8());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Before anything touches the session bus, so the product code only ever sees the private one.
        startPrivateBus();
    }
    // Clears the backend first so it no longer points into m_recorded, then kills the private
    // daemon if it is still running.
    void cleanupTestCase()
    {
        SystemInterface::setBackend(nullptr);
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.kill();
            m_bus.waitForFinished(3000);
        }
    }
    // Runs before every test: m_recorded is emptied before the new backend is installed, and the
    // request log is cleared so requests() counts only this test's calls.
    void init()
    {
        m_recorded = {};
        SystemInterface::setBackend(std::make_unique<RecordingBackend>(&m_recorded));
        SystemInterface::clearRequests();
    }

    // Expects the log to mirror each call in order, with each UiMode mapped to its own Request
    // value, and the backend to receive the same calls: three modes, one orientation change, one
    // quit.
    void recordsEveryRequest()
    {
        SystemInterface::setEnabledSystemUIMode(UiMode::manual);
        changeDeviceOrient();
        SystemInterface::setEnabledSystemUIMode(UiMode::immersiveSticky);
        SystemInterface::setEnabledSystemUIMode(UiMode::edgeToEdge);
        SystemInterface::quit();
        QCOMPARE(SystemInterface::requests(),
                 QList<Request>({Request::UiModeManual, Request::LandscapeOrientation, Request::UiModeImmersiveSticky,
                                 Request::UiModeEdgeToEdge, Request::Quit}));
        QCOMPARE(m_recorded.modes, QList<UiMode>({UiMode::manual, UiMode::immersiveSticky, UiMode::edgeToEdge}));
        QCOMPARE(m_recorded.landscape, 1);
        QCOMPARE(m_recorded.quits, 1);
        SystemInterface::clearRequests();
        QVERIFY(SystemInterface::requests().isEmpty());
    }

    // Holders are counted per owner object: a second acquire by the same owner adds no holder, the
    // backend hears true only when the first holder arrives and false only when the last leaves,
    // yet the log keeps every call, so 3 acquires and 3 releases.
    void keepScreenOnIsCountedPerOwner()
    {
        QObject first;
        QObject second;
        SystemInterface::acquireKeepScreenOn(&first);
        SystemInterface::acquireKeepScreenOn(&first);  // the same owner again counts once
        SystemInterface::acquireKeepScreenOn(&second);
        QCOMPARE(m_recorded.screenKeptOn, QList<bool>({true}));
        QCOMPARE(SystemInterface::keepScreenOnHolders(), 2);

        SystemInterface::releaseKeepScreenOn(&first);
        SystemInterface::releaseKeepScreenOn(&first);  // a repeated release must not end the other's request
        QVERIFY(SystemInterface::isScreenKeptOn());
        QCOMPARE(m_recorded.screenKeptOn, QList<bool>({true}));

        SystemInterface::releaseKeepScreenOn(&second);
        QVERIFY(!SystemInterface::isScreenKeptOn());
        QCOMPARE(m_recorded.screenKeptOn, QList<bool>({true, false}));
        QCOMPARE(SystemInterface::requests().count(Request::KeepScreenOnAcquire), 3);
        QCOMPARE(SystemInterface::requests().count(Request::KeepScreenOnRelease), 3);
    }

    // A destroyed owner must end its hold as if released. Trace: stays and player give one true;
    // player's destruction leaves 1 holder; releasing stays sends false; a lone player acquiring
    // and then dying adds true and false, giving four entries.
    void destroyedOwnerEndsItsRequest()
    {
        QObject stays;
        SystemInterface::acquireKeepScreenOn(&stays);
        {
            QObject player;
            SystemInterface::acquireKeepScreenOn(&player);
        }
        QCOMPARE(SystemInterface::keepScreenOnHolders(), 1);
        SystemInterface::releaseKeepScreenOn(&stays);
        QCOMPARE(m_recorded.screenKeptOn, QList<bool>({true, false}));
        {
            QObject player;
            SystemInterface::acquireKeepScreenOn(&player);
        }
        QCOMPARE(m_recorded.screenKeptOn, QList<bool>({true, false, true, false}));
        QVERIFY(!SystemInterface::isScreenKeptOn());
    }

    // With no backend the modes act on the Units window: immersiveSticky makes it full screen,
    // while manual and edgeToEdge bring back the state it had before, so a maximized window is
    // maximized again.
    void desktopModesActOnTheApplicationWindow()
    {
        SystemInterface::setBackend(nullptr);
        QWidget window;
        window.resize(640, 360);
        Units::setWindow(&window);
        window.show();

        SystemInterface::setEnabledSystemUIMode(UiMode::manual);  // start-up: the window stays as shown
        QVERIFY(!window.isFullScreen());
        SystemInterface::setEnabledSystemUIMode(UiMode::immersiveSticky);
        QVERIFY(window.isFullScreen());
        SystemInterface::setEnabledSystemUIMode(UiMode::manual);
        QVERIFY(!window.isFullScreen());

        window.showMaximized();
        SystemInterface::setEnabledSystemUIMode(UiMode::immersiveSticky);
        QVERIFY(window.isFullScreen());
        SystemInterface::setEnabledSystemUIMode(UiMode::edgeToEdge);
        QVERIFY(!window.isFullScreen());
        QVERIFY(window.isMaximized());

        // A window the shell itself put in full screen keeps it.
        window.showFullScreen();
        SystemInterface::setEnabledSystemUIMode(UiMode::immersiveSticky);
        SystemInterface::setEnabledSystemUIMode(UiMode::manual);
        QVERIFY(window.isFullScreen());

        Units::setWindow(nullptr);
        SystemInterface::setEnabledSystemUIMode(UiMode::immersiveSticky);  // no window: nothing to do
        QVERIFY(!SystemInterface::isScreenKeptOn());
    }

    // No client owns org.freedesktop.ScreenSaver on the private bus, so the inhibit call fails;
    // acquire and release must still complete quietly. The waits give the asynchronous bus calls
    // time to fail before the check.
    void screenSaverMissingIsSilent()
    {
        if (m_busAddress.isEmpty()) QSKIP("dbus-daemon is not available");
        SystemInterface::setBackend(nullptr);
        QObject player;
        SystemInterface::acquireKeepScreenOn(&player);
        QTest::qWait(100);
        SystemInterface::releaseKeepScreenOn(&player);
        QTest::qWait(50);
        QVERIFY(!SystemInterface::isScreenKeptOn());
    }

    // Two holders must lead to one Inhibit; releasing the first changes nothing, and the last
    // release sends one UnInhibit with that cookie.
    void screenSaverIsInhibitedOncePerHolders()
    {
        if (m_busAddress.isEmpty()) QSKIP("dbus-daemon is not available");
        // A named connection of its own makes the fake service a separate bus client from the
        // product's session connection; the same name is used to disconnect at the end.
        QDBusConnection service = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("fake-screensaver"));
        QVERIFY(service.isConnected());
        FakeScreenSaver saver;
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
        SystemInterface::setBackend(nullptr);

        QObject first;
        QObject second;
        SystemInterface::acquireKeepScreenOn(&first);
        SystemInterface::acquireKeepScreenOn(&second);
        // QTRY is needed because the Inhibit call and its reply travel over the bus
        // asynchronously.
        QTRY_COMPARE(saver.active.size(), 1);
        SystemInterface::releaseKeepScreenOn(&first);
        // The fixed wait gives an unwanted UnInhibit time to arrive before checking that the
        // inhibition is still active.
        QTest::qWait(100);
        QCOMPARE(saver.active.size(), 1);
        SystemInterface::releaseKeepScreenOn(&second);
        QTRY_COMPARE(saver.active.size(), 0);
        QCOMPARE(saver.inhibits, 1);
        QCOMPARE(saver.unInhibits, 1);

        // Released before the bus answered: the cookie that arrives later is handed back.
        {
            QObject quick;
            SystemInterface::acquireKeepScreenOn(&quick);
        }
        QTRY_COMPARE(saver.inhibits, 2);
        QTRY_COMPARE(saver.unInhibits, 2);
        QVERIFY(saver.active.isEmpty());

        // Released and asked again before the answer: one inhibition stays.
        QObject again;
        // Acquire, release and acquire again before the reply: only one Inhibit is expected, and
        // 100 ms later its cookie is still active because a holder is back when the answer
        // arrives.
        SystemInterface::acquireKeepScreenOn(&again);
        SystemInterface::releaseKeepScreenOn(&again);
        SystemInterface::acquireKeepScreenOn(&again);
        QTRY_COMPARE(saver.inhibits, 3);
        QTest::qWait(100);
        QCOMPARE(saver.active.size(), 1);
        SystemInterface::releaseKeepScreenOn(&again);
        QTRY_VERIFY(saver.active.isEmpty());

        // Removes the fake service and closes its connection so nothing from this test stays on
        // the bus.
        service.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-screensaver"));
    }
};

QTEST_MAIN(tst_SystemInterface)
#include "tst_SystemInterface.moc"
