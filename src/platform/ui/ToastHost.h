#pragma once
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>

enum class ToastKind { Warning, Soft };

struct ToastInfo {
    ToastKind kind = ToastKind::Warning;
    QString title;
    QString message;
};

// Window-level layer that draws the one toast of the application above every page. It spans the
// window but takes the mouse only on the toast itself (its mask), never takes focus, and survives
// page changes because it belongs to the window, not to a page.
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

    // Sizes by window width: card height 100 up to 768 wide, else 130; side margins 1 %, 20 % up to 992, else 30 %.
    static int cardHeightFor(int windowWidth);
    static int sideMarginFor(int windowWidth);

    // Replaces any toast on screen, in this window or another, at once.
    void showToast(ToastKind kind, const QString &title, const QString &message, Qt::LayoutDirection direction);
    void dismiss();
    std::optional<ToastInfo> toast() const { return m_toast; }

    // Geometry of the toast on screen, in this widget's (= the window's) coordinates.
    QRect cardRect() const { return m_card; }
    QRect badgeRect() const { return m_badge; }
    QRect bubblesRect() const { return m_bubbles; }
    QRect closeRect() const { return m_close; }
    QRect titleRect() const { return m_title; }
    QRect messageRect() const { return m_message; }
    // Message lines drawn, after the ellipsis cut.
    QStringList messageLines() const { return m_lines; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ToastHost(QWidget *window);
    void relayout();
    QRect visual(const QRect &r) const;
    QColor color() const;
    void paintBubbles(QPainter &p, const QColor &tint) const;
    void paintBadge(QPainter &p, const QColor &tint) const;
    void paintKindMark(QPainter &p, const QRectF &box) const;

    std::optional<ToastInfo> m_toast;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    QTimer m_timer;
    bool m_pressedOnClose = false;

    QRect m_card;
    QRect m_badge;
    QRect m_bubbles;
    QRect m_close;
    QRect m_title;
    QRect m_message;
    QString m_titleText;
    QStringList m_lines;
    int m_messageLineHeight = 0;
};
