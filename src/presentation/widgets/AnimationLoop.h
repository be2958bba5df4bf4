#pragma once
#include <QObject>

// An endless repeating animation controller: its value runs from 0 to 1 over `durationMs` and
// starts over from 0. The cycle starts when the loop is made (when its view is mounted); time keeps
// running while no frames are asked for, so a view shown again continues where time stands.
class AnimationLoop final : public QObject {
    Q_OBJECT
public:
    explicit AnimationLoop(qint64 durationMs, QObject *parent = nullptr);
    ~AnimationLoop() override;

    qint64 durationMs() const { return m_durationMs; }
    qint64 elapsedMs() const;
    // Progress through the current cycle, in [0, 1).
    double value() const;
    // The value a loop of `durationMs` has after `elapsedMs`.
    static double valueAt(qint64 elapsedMs, qint64 durationMs);

    // Frames are sent only while ticking (views tick while they are visible).
    void setTicking(bool ticking);
    bool isTicking() const { return m_ticking; }

    // The standard ease-in-out curve, cubic Bézier (0.42, 0) (0.58, 1).
    static double easeInOut(double t);

Q_SIGNALS:
    void frame();

private:
    qint64 m_durationMs;
    qint64 m_startMs;
    bool m_ticking = false;
};
