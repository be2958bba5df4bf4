#pragma once
#include "platform/ui/ToastLook.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

// Window-level layer that shows the one toast of the application above every page. It spans the
// window but takes the mouse only on the toast itself (its mask), never takes focus, and survives
// page changes because it belongs to the window, not to a page. What the toast looks like is the
// given ToastLook's.
class ToastHost final : public QWidget {
    Q_OBJECT
public:
    // The host of `window` (a top-level widget), created on first use.
    static ToastHost *forWindow(QWidget *window);
    static ToastHost *find(QWidget *window);
    // The toast on screen in `window`, or nothing.
    static std::optional<ToastInfo> current(QWidget *window);

    // How long a toast stays (4 s); tests shorten it.
    static void setDisplayDurationMs(int ms);
    static int displayDurationMs();

    // Replaces any toast on screen, in this window or another, at once.
    void showToast(std::unique_ptr<ToastLook> look, const ToastInfo &toast, Qt::LayoutDirection direction);
    void dismiss();
    std::optional<ToastInfo> toast() const { return m_toast; }
    // The look of the toast on screen, or of the last one shown.
    const ToastLook *look() const { return m_look.get(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ToastHost(QWidget *window);
    void relayout();

    std::optional<ToastInfo> m_toast;
    std::unique_ptr<ToastLook> m_look;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    QTimer m_timer;
    bool m_pressedOnClose = false;
};
