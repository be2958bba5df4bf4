/*
 * Sends both public toast functions through one helper that picks a widget to anchor on and hands
 * a new ToastCard to the ToastHost of that widget's top-level window, in the anchor's layout
 * direction.
 */
#include "presentation/widgets/Toasts.h"

#include "platform/ui/ToastHost.h"
#include "platform/ui/Units.h"
#include "presentation/widgets/ToastCard.h"

#include <QApplication>
#include <QWidget>

namespace {

void showToast(QWidget *context, ToastKind kind, const QString &title, const QString &message)
{
    // Fallback order: `context`, then the application window, then the active window; when none
    // exists the toast is dropped without notice.
    QWidget *anchor = context ? context : Units::window();
    if (!anchor) anchor = QApplication::activeWindow();
    if (!anchor) return;  // nothing on screen to show it on
    // anchor->window() makes the toast belong to the top-level window even when `context` is a
    // child widget.
    ToastHost::forWindow(anchor->window())
        ->showToast(std::make_unique<ToastCard>(), ToastInfo{kind, title, message}, anchor->layoutDirection());
}

} // namespace

void showWarningToast(QWidget *context, const QString &title, const QString &message)
{
    showToast(context, ToastKind::Warning, title, message);
}

void showSoftToast(QWidget *context, const QString &title, const QString &message)
{
    showToast(context, ToastKind::Soft, title, message);
}
