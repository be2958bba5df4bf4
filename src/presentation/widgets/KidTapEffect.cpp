#include "presentation/widgets/KidTapEffect.h"

#include <QMouseEvent>
#include <QVBoxLayout>

KidTapEffect::KidTapEffect(QWidget *child, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_child(child), m_onTap(std::move(onTap))
{
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child) {
        layout->addWidget(child);
        // The wrapper is as large as what it wraps and grows or shrinks the same way.
        setSizePolicy(child->sizePolicy());
    }
}

void KidTapEffect::mousePressEvent(QMouseEvent *event)
{
    // Presses the child did not take itself travel up to here, wherever in the box they land.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    event->accept();
}

void KidTapEffect::mouseMoveEvent(QMouseEvent *event)
{
    // A pointer that leaves the box cancels the tap, as a touch dragged off a tile does.
    if (m_pressed && !rect().contains(event->position().toPoint())) m_pressed = false;
    event->accept();
}

void KidTapEffect::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (!tap) return;
    // The action may close the view that holds this wrapper.
    QPointer<KidTapEffect> self(this);
    if (m_onTap) m_onTap();
    if (self) Q_EMIT tapped();
}
