#pragma once
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

// The application's one source of the current time; tests install their own instance.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime currentDateTime() const;
    // Runs `fn` once `delay` has passed on this clock, unless `context` has gone by then (no
    // context: it always runs). The system clock uses a real timer; a test clock runs it when moved.
    virtual void schedule(std::chrono::milliseconds delay, QObject *context, std::function<void()> fn);

    static QDateTime now();
    static qint64 nowMs();
    // Installs a replacement (nullptr restores the system clock).
    static void setInstance(std::shared_ptr<Clock> clock);
    static Clock &instance();

    // Clock::instance().schedule(...) of the clock installed now.
    static void singleShot(std::chrono::milliseconds delay, QObject *context, std::function<void()> fn);

    // `co_await Clock::delay(ms)`: resumes after the delay on the installed clock. The awaiting
    // code checks its own QPointers afterwards, as after any other await.
    struct Delay {
        std::chrono::milliseconds ms;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const { singleShot(ms, nullptr, [h] { h.resume(); }); }
        void await_resume() const noexcept {}
    };
    static Delay delay(std::chrono::milliseconds ms) { return Delay{ms}; }
};

// A clock that stands still until it is moved; used by tests.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start) : m_now(std::move(start)) {}
    QDateTime currentDateTime() const override { return m_now; }
    void set(QDateTime t) { m_now = std::move(t); }
    // Moves the time on and runs, in time order, every scheduled step that has come due (steps
    // scheduled meanwhile included).
    void advanceMs(qint64 ms);
    void schedule(std::chrono::milliseconds delay, QObject *context, std::function<void()> fn) override;
    int pendingCount() const { return int(m_pending.size()); }

private:
    struct Pending {
        QDateTime due;
        quint64 order;
        bool hasContext;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    QDateTime m_now;
    QList<Pending> m_pending;
    quint64 m_nextOrder = 0;
};
