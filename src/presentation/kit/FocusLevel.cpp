#include "presentation/kit/FocusLevel.h"

#include <QWidget>

FocusLevel::FocusLevel(QWidget *owner, int durationMs, QEasingCurve curve, qreal level)
    : m_owner(owner), m_target(level), m_level(level)
{
    m_animation.setDuration(durationMs);
    m_animation.setEasingCurve(curve);
    // The animation itself is the context: it goes with this object, so no step outlives it.
    QObject::connect(&m_animation, &QVariantAnimation::valueChanged, &m_animation, [this](const QVariant &v) {
        // Hidden in the middle of a move: show the end instead of animating unseen.
        if (!m_owner->isVisible()) {
            finish();
            return;
        }
        m_level = v.toReal();
        step();
    });
}

void FocusLevel::setTarget(qreal target)
{
    if (qFuzzyCompare(target + 1.0, m_target + 1.0)) return;
    m_target = target;
    m_animation.stop();
    if (!m_owner->isVisible()) {
        finish();
        return;
    }
    m_animation.setStartValue(m_level);
    m_animation.setEndValue(target);
    m_animation.start();
}

void FocusLevel::finish()
{
    m_animation.stop();
    m_level = m_target;
    step();
}

void FocusLevel::step()
{
    if (m_onStep)
        m_onStep();
    else
        m_owner->update();
}
