#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <optional>

// The time base of the endless decorative animations and their frame ticks. It runs on real time
// by default; tests stop it at a chosen moment (setTime) so a grab shows an exact frame.
class AnimationClock final : public QObject {
    Q_OBJECT
public:
    static constexpr int kFrameIntervalMs = 16;

    static AnimationClock *instance();

    // Milliseconds on this clock's own monotonic scale.
    qint64 nowMs() const;
    // Stops the clock at `ms` and sends one frame so every running view redraws at that time.
    void setTime(qint64 ms);
    // Back to real time, running on from the time it was stopped at.
    void resumeRealTime();

    // Frames are ticked only while some view asks for them and the clock is running.
    void addTicker();
    void removeTicker();
    int tickerCount() const { return m_tickers; }

Q_SIGNALS:
    void frame();

private:
    AnimationClock();
    void updateTimer();

    QElapsedTimer m_elapsed;
    std::optional<qint64> m_stoppedAt;
    qint64 m_offsetMs = 0;
    QTimer m_timer;
    int m_tickers = 0;
};
