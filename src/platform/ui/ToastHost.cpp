/*
 * Shows at most one toast in the whole application. A host is made as a direct child of a window
 * on first use, and a shared guarded pointer tracks the host on screen, so a new toast in any
 * window first dismisses the old one. Each toast gets a layout, a mask and a single-shot timer
 * that dismisses it. The window's own events keep the host sized and on top.
 */
#include "platform/ui/ToastHost.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
int g_durationMs = 4000;
// Guarded pointer: it becomes null by itself if the host it names is destroyed.
QPointer<ToastHost> g_onScreen;
} // namespace

ToastHost::ToastHost(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("ToastHost"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ToastHost::dismiss);
    // The host follows the window's resizes and new children through eventFilter.
    window->installEventFilter(this);
}

ToastHost *ToastHost::find(QWidget *window)
{
    return window ? window->findChild<ToastHost *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

ToastHost *ToastHost::forWindow(QWidget *window)
{
    if (ToastHost *host = find(window)) return host;
    return new ToastHost(window);
}

std::optional<ToastInfo> ToastHost::current(QWidget *window)
{
    const ToastHost *host = find(window);
    return host ? host->toast() : std::nullopt;
}

void ToastHost::setDisplayDurationMs(int ms) { g_durationMs = ms; }
int ToastHost::displayDurationMs() { return g_durationMs; }

void ToastHost::showToast(std::unique_ptr<ToastLook> look, const ToastInfo &toast, Qt::LayoutDirection direction)
{
    // Only another host is dismissed; showing again in this host overwrites its state and restarts
    // the timer.
    if (g_onScreen && g_onScreen != this) g_onScreen->dismiss();
    m_look = std::move(look);
    m_toast = toast;
    m_direction = direction;
    m_pressedOnClose = false;
    g_onScreen = this;
    relayout();
    show();
    raise();
    m_timer.start(g_durationMs);
    update();
}

void ToastHost::dismiss()
{
    m_timer.stop();
    m_toast.reset();
    m_pressedOnClose = false;
    if (g_onScreen == this) g_onScreen = nullptr;
    hide();
}

void ToastHost::relayout()
{
    setGeometry(parentWidget()->rect());
    if (!m_toast || !m_look) return;
    // Only the toast catches the mouse; the page underneath gets every other click.
    setMask(m_look->layOut(rect(), *m_toast, m_direction));
}

bool ToastHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            relayout();
            update();
        } else if (event->type() == QEvent::ChildAdded && isVisible()) {
            // Pages added later must not cover the toast.
            QTimer::singleShot(0, this, [this] {
                if (isVisible()) raise();
            });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ToastHost::mousePressEvent(QMouseEvent *event)
{
    m_pressedOnClose = m_toast && m_look && m_look->closesAt(event->position().toPoint());
    event->accept();
}

void ToastHost::mouseReleaseEvent(QMouseEvent *event)
{
    // A click closes the toast only when it both starts and ends on the close area; pressing there
    // and releasing elsewhere does nothing.
    const bool onClose = m_pressedOnClose && m_look && m_look->closesAt(event->position().toPoint());
    m_pressedOnClose = false;
    event->accept();
    if (onClose) dismiss();
}

void ToastHost::paintEvent(QPaintEvent *)
{
    if (!m_toast || !m_look) return;
    QPainter p(this);
    m_look->paint(p, *m_toast);
}
