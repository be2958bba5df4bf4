#include "presentation/kit/TileFade.h"

#include <QVariantAnimation>

TileFade::TileFade(Style style, QObject *parent) : QObject(parent), m_style(style)
{
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(m_style.ms);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toReal();
        Q_EMIT frame();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { m_from.clear(); });
}

TileFade::Levels TileFade::targetOf(int index) const
{
    const bool selected = index == m_current;
    return {selected ? 1.0 : 0.0, selected && m_focused ? 1.0 : 0.0};
}

TileFade::Levels TileFade::levelsOf(int index) const
{
    const Levels to = targetOf(index);
    const auto from = m_from.constFind(index);
    if (from == m_from.cend() || m_progress >= 1) return to;
    const qreal t = m_animation->easingCurve().valueForProgress(m_progress);
    auto step = [&](qreal a, qreal b, bool fades) {
        if (!fades || (b < a && !m_style.fadeOut)) return b;
        return a + (b - a) * t;
    };
    return {step(from->selected, to.selected, m_style.fadeSelected), step(from->focused, to.focused, true)};
}

void TileFade::change(int index, bool focused)
{
    if (index == m_current && focused == m_focused) return;
    // Every tile whose look changes starts from the look it shows now.
    QHash<int, Levels> from;
    for (int i : {m_current, index})
        if (i >= 0) from.insert(i, levelsOf(i));
    for (auto it = m_from.cbegin(); it != m_from.cend(); ++it)
        if (!from.contains(it.key())) from.insert(it.key(), levelsOf(it.key()));
    m_current = index;
    m_focused = focused;
    m_from = std::move(from);
    m_progress = 0;
    m_animation->stop();
    m_animation->start();
}

bool TileFade::isRunning() const { return m_animation->state() == QAbstractAnimation::Running; }

void TileFade::finish()
{
    m_animation->stop();
    m_from.clear();
    m_progress = 1;
}

void TileFade::reset() { finish(); }
