/*
 * Moves one scroll bar to an offset with an ease-out animation and writes each animated value into
 * the bar. m_target holds where the running motion ends, so callers can add steps to target() and
 * not to a midway position, and finish() jumps straight there. The bar is held by QPointer, and
 * each method checks it.
 */
#include "presentation/screens/details/DetailsScroll.h"

#include <QScrollBar>
#include <QVariantAnimation>

DetailsScroll::DetailsScroll(QScrollBar *bar, QObject *parent) : QObject(parent), m_bar(bar)
{
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_bar) m_bar->setValue(v.toInt());
    });
}

void DetailsScroll::animateTo(int offset, int durationMs)
{
    if (!m_bar) return;
    // An offset of 900 on a bar whose maximum is 700 becomes 700, so target() never reports a
    // place the bar can't reach.
    const int to = std::clamp(offset, m_bar->minimum(), m_bar->maximum());
    m_animation->stop();
    // The target is stored even when no motion follows, so target() stays right.
    m_target = to;
    if (to == m_bar->value()) return;
    m_animation->setDuration(durationMs);
    m_animation->setStartValue(m_bar->value());
    m_animation->setEndValue(to);
    m_animation->start();
}

int DetailsScroll::target() const
{
    if (isRunning()) return m_target;
    return m_bar ? m_bar->value() : 0;
}

int DetailsScroll::maximum() const { return m_bar ? m_bar->maximum() : 0; }

bool DetailsScroll::isRunning() const { return m_animation->state() == QAbstractAnimation::Running; }

void DetailsScroll::finish()
{
    if (!isRunning()) return;
    m_animation->stop();
    if (m_bar) m_bar->setValue(m_target);
}
