#include "presentation/widgets/RowLooks.h"

#include <QVariantAnimation>
#include <QWidget>

RowLooks::RowLooks(QWidget *owner, bool selected, bool focused)
    : QObject(owner), m_owner(owner), m_selected(selected), m_focused(focused), m_selectedLook(selected ? 1 : 0),
      m_focusedLook(focused ? 1 : 0)
{
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(130);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const qreal t = v.toReal();
        m_selectedLook = m_fromSelected + ((m_selected ? 1.0 : 0.0) - m_fromSelected) * t;
        m_focusedLook = m_fromFocused + ((m_focused ? 1.0 : 0.0) - m_fromFocused) * t;
        m_owner->update();
    });
}

void RowLooks::setSelected(bool selected)
{
    if (m_selected == selected) return;
    m_selected = selected;
    animate();
}

void RowLooks::setFocused(bool focused)
{
    if (m_focused == focused) return;
    m_focused = focused;
    animate();
}

void RowLooks::animate()
{
    m_fromSelected = m_selectedLook;
    m_fromFocused = m_focusedLook;
    m_animation->stop();
    m_animation->start();
}
