#pragma once
#include <QEasingCurve>
#include <QVariantAnimation>

#include <functional>

class QWidget;

// The shown "focus level" of a tile or button: a number that moves towards its target (usually 0
// plain, 1 focused) over the owner's duration, repainting the owner at every step. While the owner
// is hidden the level jumps to the target: no one would see the change, and a hidden widget must
// not keep timers running. Held by value in the owner widget.
class FocusLevel final {
public:
    FocusLevel(QWidget *owner, int durationMs, QEasingCurve curve = QEasingCurve::Linear, qreal level = 0);
    FocusLevel(const FocusLevel &) = delete;
    FocusLevel &operator=(const FocusLevel &) = delete;

    // Moves towards the target from the level shown now; the same target again changes nothing.
    void setTarget(qreal target);
    // Shows the target at once, stopping a running move.
    void finish();

    qreal target() const { return m_target; }
    qreal level() const { return m_level; }
    bool running() const { return m_animation.state() == QAbstractAnimation::Running; }

    void setDuration(int ms) { m_animation.setDuration(ms); }
    int duration() const { return m_animation.duration(); }
    // Replaces the default step (the owner's update()), for owners that repaint more than themselves.
    void setOnStep(std::function<void()> onStep) { m_onStep = std::move(onStep); }

private:
    void step();

    QWidget *m_owner;
    qreal m_target;
    qreal m_level;
    std::function<void()> m_onStep;
    QVariantAnimation m_animation;
};
