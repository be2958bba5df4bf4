#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QWidget;

// Game pads as the remote: the D-pad gives the arrow keys, A the OK key (select) and B the back
// key, as key events to the window's focus widget, so every screen's key table takes them as it
// takes a remote's. Desktops deliver no key events for a pad, so SDL's game controller layer reads
// them, on a thread of its own that also opens the library (opening and starting it take tens of
// milliseconds); only its joystick and event parts are started, never its video or audio, and
// pads are read while the window is not active too (a bare X session never makes it so).
// One per process: SDL's event queue is the process's.
class GamepadInput final : public QObject {
    Q_OBJECT
public:
    // A held D-pad repeats as a held keyboard key does: after this delay, then at the system's
    // keyboard repeat rate.
    static constexpr int kRepeatDelayMs = 500;
    // How often SDL's events are read: often while a pad is open, seldom while none is (only to
    // see one plugged in).
    static constexpr int kPadPollMs = 16;
    static constexpr int kIdlePollMs = 250;

    explicit GamepadInput(QWidget *window, QObject *parent = nullptr);
    ~GamepadInput() override;

    // Starts SDL's game controller layer and reading it, in the background. When SDL cannot
    // start, one log line is written and the application goes on without pads. Starting again
    // while it runs does nothing.
    void start();
    // Stops reading and shuts SDL's layer down; also done when the application quits.
    void stop();
    // True once SDL's layer has started, until stop().
    bool isRunning() const { return m_running; }
    int openPads() const { return m_openPads; }

    // The key a game controller button stands for (0: none of the remote's).
    static int keyForButton(int button);

Q_SIGNALS:
    void padsChanged(int openPads);

private:
    class Reader;

    void onStarted(bool ok);
    void onPadsChanged(int count);
    void press(qint32 pad, int key);
    void release(qint32 pad, int key);
    void repeatHeld();
    // Sends one key event to the focus widget of the window, or to the window itself.
    void send(bool press, int key, bool autoRepeat);

    QPointer<QWidget> m_window;
    std::unique_ptr<Reader> m_reader;
    bool m_running = false;
    int m_openPads = 0;
    QTimer m_repeat;
    // The D-pad key that repeats: the last one pressed, as on a keyboard.
    int m_heldKey = 0;
    qint32 m_heldBy = -1;
};
