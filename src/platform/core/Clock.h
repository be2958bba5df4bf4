#pragma once
#include <QDateTime>
#include <memory>

// The application's one source of the current time; tests install their own instance.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime currentDateTime() const;

    static QDateTime now();
    static qint64 nowMs();
    // Installs a replacement (nullptr restores the system clock).
    static void setInstance(std::shared_ptr<Clock> clock);
    static Clock &instance();
};

// A clock that stands still until it is moved; used by tests.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start) : m_now(std::move(start)) {}
    QDateTime currentDateTime() const override { return m_now; }
    void set(QDateTime t) { m_now = std::move(t); }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};
