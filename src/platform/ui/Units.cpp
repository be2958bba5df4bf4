/*
 * Turns percentages of the window's size into lengths and tells views when those lengths change.
 * setWindow watches one window, and each resize, show or screen change remeasures it, emitting
 * changed() only when the size or pixel ratio really moved.
 */
#include "platform/ui/Units.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

Units *Units::instance()
{
    static Units *units = new Units;  // lives as long as the process; views connect to it freely
    return units;
}

void Units::setWindow(QWidget *window)
{
    Units *self = instance();
    if (self->m_window == window) return;
    // The filter moves with the window, so the old window's events no longer remeasure.
    if (self->m_window) self->m_window->removeEventFilter(self);
    self->m_window = window;
    if (window) window->installEventFilter(self);
    self->remeasure();
}

QWidget *Units::window() { return instance()->m_window; }

QSizeF Units::windowSize()
{
    if (QWidget *win = instance()->m_window) return QSizeF(win->size());
    if (QScreen *screen = QGuiApplication::primaryScreen()) return QSizeF(screen->size());
    return {};
}

qreal Units::devicePixelRatio()
{
    if (QWidget *win = instance()->m_window) return win->devicePixelRatioF();
    if (QScreen *screen = QGuiApplication::primaryScreen()) return screen->devicePixelRatio();
    return 1.0;
}

qreal Units::w(qreal n) { return n * windowSize().width() / 100.0; }

qreal Units::h(qreal n) { return n * windowSize().height() / 100.0; }

qreal Units::sp(qreal n)
{
    const QSizeF size = windowSize();
    if (size.width() <= 0 || size.height() <= 0) return 0;
    const qreal aspect = size.width() / size.height();
    // Example: a 1000 × 500 window at ratio 1 gives h(10) = 50, w(10) = 100 and aspect 2, so
    // sp(10) = 10 × 152 ÷ 2.08 ÷ 100 ≈ 7.31. Because n is both the factor and the argument of h
    // and w, sp grows with the square of n.
    return n * (h(n) + w(n) + devicePixelRatio() * aspect) / 2.08 / 100.0;
}

bool Units::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ScreenChangeInternal:
            remeasure();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void Units::remeasure()
{
    const QSizeF size = windowSize();
    const qreal ratio = devicePixelRatio();
    if (size == m_lastSize && qFuzzyCompare(ratio, m_lastRatio)) return;
    m_lastSize = size;
    m_lastRatio = ratio;
    Q_EMIT changed();
}
