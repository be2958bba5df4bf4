/*
 * Holds a row's selected and focused flags and drives one FocusLevel per flag towards 0 or 1 when
 * that flag changes.
 */
#include "presentation/widgets/RowLooks.h"

#include <QWidget>

RowLooks::RowLooks(QWidget *owner, bool selected, bool focused)
    : QObject(owner), m_selected(selected), m_focused(focused),
      m_selectedLook(owner, kLookMs, QEasingCurve::Linear, selected ? 1 : 0),
      m_focusedLook(owner, kLookMs, QEasingCurve::Linear, focused ? 1 : 0)
{
}

void RowLooks::setSelected(bool selected)
{
    // Only a real change retargets the look, so repeated calls with the same value leave it as it
    // is.
    if (m_selected == selected) return;
    m_selected = selected;
    m_selectedLook.setTarget(selected ? 1 : 0);
}

void RowLooks::setFocused(bool focused)
{
    if (m_focused == focused) return;
    m_focused = focused;
    m_focusedLook.setTarget(focused ? 1 : 0);
}
