/*
 * For each tile whose look is changing, keeps the levels it started from and blends them toward
 * the lit tile's targets by one shared progress level from 0 to 1. change() records the levels
 * shown now and restarts the progress. Each step emits frame() and drops the recorded starts once
 * the progress reaches 1.
 */
#include "presentation/kit/TileFade.h"

#include <QWidget>

TileFade::TileFade(Style style, QWidget *owner)
    : QObject(owner), m_style(style), m_progress(owner, style.ms, QEasingCurve::Linear, 1)
{
    m_progress.setOnStep([this] {
        Q_EMIT frame();
        // Clearing at 1 makes levelsOf return the targets and leaves changing() empty.
        if (m_progress.level() >= 1) m_from.clear();
    });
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
    if (from == m_from.cend() || m_progress.level() >= 1) return to;
    const qreal t = m_progress.level();
    auto step = [&](qreal a, qreal b, bool fades) {
        // The level jumps when the selected look does not fade, or when a look going away has no
        // fade-out.
        if (!fades || (b < a && !m_style.fadeOut)) return b;
        // Example: from 0.4 toward 1 at t 0.5 gives 0.7.
        return a + (b - a) * t;
    };
    return {step(from->selected, to.selected, m_style.fadeSelected), step(from->focused, to.focused, true)};
}

void TileFade::change(int index, bool focused)
{
    if (index == m_current && focused == m_focused) return;
    // Every tile whose look changes starts from the look it shows now.
    QHash<int, Levels> from;
    // The old and new lit tiles, plus any tile still mid-fade, are read before m_current changes,
    // so an interrupted fade carries on from where it was.
    for (int i : {m_current, index})
        if (i >= 0) from.insert(i, levelsOf(i));
    for (auto it = m_from.cbegin(); it != m_from.cend(); ++it)
        if (!from.contains(it.key())) from.insert(it.key(), levelsOf(it.key()));
    m_current = index;
    m_focused = focused;
    m_from = std::move(from);
    // From the start again: down to 0 at once, then up to 1 over the duration.
    m_progress.setTarget(0);
    m_progress.finish();
    m_progress.setTarget(1);
}

bool TileFade::isRunning() const { return m_progress.running(); }

void TileFade::finish()
{
    m_progress.finish();
    m_from.clear();
}

void TileFade::reset() { finish(); }
