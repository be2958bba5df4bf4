/*
 * Answers focus questions through each widget's own window: holder reads the window's focus
 * widget, holds also accepts the end of the widget's focus-proxy chain, and activate acts only on
 * a visible, inactive window.
 */
#include "platform/ui/WindowFocus.h"

#include <QWidget>

namespace WindowFocus {

QWidget *holder(const QWidget *widget)
{
    if (!widget) return nullptr;
    return widget->window()->focusWidget();
}

bool holds(const QWidget *widget)
{
    if (!widget) return false;
    const QWidget *target = widget;
    while (target->focusProxy()) target = target->focusProxy();
    QWidget *now = holder(widget);
    return now && (now == widget || now == target);
}

void activate(QWidget *widget)
{
    if (!widget) return;
    QWidget *window = widget->window();
    if (window->isVisible() && !window->isActiveWindow()) window->activateWindow();
}

} // namespace WindowFocus
