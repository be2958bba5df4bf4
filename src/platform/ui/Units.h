#pragma once
#include <QObject>
#include <QPointer>
#include <QSizeF>

class QWidget;

// Screen-relative sizes measured on the application window: n width units are n % of its width,
// n height units n % of its height, n text units n × (h(n) + w(n) + dpr × width ÷ height) ÷ 2.08 ÷ 100.
// The shell names the window once; views listen to changed() to lay themselves out again.
class Units final : public QObject {
    Q_OBJECT
public:
    static Units *instance();

    // The window to measure (nullptr forgets it). It is followed through resizes and screen changes.
    static void setWindow(QWidget *window);
    static QWidget *window();

    static qreal w(qreal n);
    static qreal h(qreal n);
    static qreal sp(qreal n);

    // Logical size and device pixel ratio in use. Without a window the primary screen stands in,
    // so views built before the shell (and in tests) still get sensible sizes; a window of zero
    // width or height gives zero sizes.
    static QSizeF windowSize();
    static qreal devicePixelRatio();

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Units() = default;
    void remeasure();

    QPointer<QWidget> m_window;
    QSizeF m_lastSize;
    qreal m_lastRatio = 0;
};
