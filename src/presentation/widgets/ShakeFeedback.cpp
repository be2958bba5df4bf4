/*
 * A shake animation with a process-wide vibration hook: play() runs a 0 to 1 QVariantAnimation,
 * offset() maps its value through offsetAt to a damped sine, and moved() is emitted on each frame
 * and at the end.
 */
#include "presentation/widgets/ShakeFeedback.h"

#include <QVariantAnimation>
#include <cmath>

namespace {
std::function<void()> &hapticHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

// The hook is shared by every instance; an empty function disables vibration.
void ShakeFeedback::setHapticFeedback(std::function<void()> vibrate) { hapticHook() = std::move(vibrate); }

void ShakeFeedback::vibrate()
{
    if (const auto &hook = hapticHook()) hook();
}

// sin(6πt) makes three full swings over [0, 1], and (1 - t) damps them to 0 at the end; at t =
// 1/12 the offset is 1 * 11/12 * 10 ≈ 9.2 pixels.
qreal ShakeFeedback::offsetAt(qreal t) { return std::sin(6 * M_PI * t) * (1 - t) * kAmplitude; }

ShakeFeedback::ShakeFeedback(QObject *parent) : QObject(parent), m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(kDurationMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { Q_EMIT moved(); });
    // The last frame puts the row back at rest.
    connect(m_animation, &QVariantAnimation::finished, this, [this] { Q_EMIT moved(); });
}

void ShakeFeedback::play()
{
    vibrate();
    // Stopping first restarts a running shake from its beginning.
    m_animation->stop();
    m_animation->start();
}

void ShakeFeedback::stop()
{
    if (m_animation->state() != QAbstractAnimation::Running) return;
    m_animation->stop();
    Q_EMIT moved();
}

qreal ShakeFeedback::offset() const
{
    // When the animation is stopped or finished, the offset is 0, so the row rests.
    if (m_animation->state() != QAbstractAnimation::Running) return 0;
    return offsetAt(m_animation->currentValue().toReal());
}
