/*
 * Shows and hides the layer by feeding a QVariantAnimation into a QGraphicsOpacityEffect.
 * m_opacity tracks the current value, so a reversal during a fade starts from where the fade
 * stands. Mouse transparency changes at once on setShown, not when the fade ends.
 */
#include "presentation/screens/player/PlayerOverlay.h"

#include "presentation/theme/MyThemApp.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

PlayerOverlay::PlayerOverlay(int fadeMs, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(1);
    setGraphicsEffect(m_effect);
    m_fade.setDuration(fadeMs);
    m_fade.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { applyOpacity(v.toReal()); });
}

void PlayerOverlay::setShown(bool shown)
{
    if (shown == m_shown) return;
    m_shown = shown;
    // A hidden overlay lets taps through immediately, even while it is still fading out.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    m_fade.stop();
    // Starting from the current opacity keeps a reversal smooth. For example, showing again at 0.4
    // fades from 0.4 to 1.
    m_fade.setStartValue(m_opacity);
    m_fade.setEndValue(shown ? 1.0 : 0.0);
    m_fade.start();
}

void PlayerOverlay::finishAnimation()
{
    m_fade.stop();
    // Jumps straight to the end value of the current shown state.
    applyOpacity(m_shown ? 1.0 : 0.0);
}

void PlayerOverlay::applyOpacity(qreal opacity)
{
    m_opacity = opacity;
    m_effect->setOpacity(opacity);
}

void PlayerOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Dark at the top and bottom edges, fading to clear at a quarter of the height from each edge.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, QColor::fromRgba(MyThemApp::kScrimEdge));
    g.setColorAt(0.25, QColor(Qt::transparent));
    g.setColorAt(0.75, QColor(Qt::transparent));
    g.setColorAt(1.0, QColor::fromRgba(MyThemApp::kScrimEdge));
    p.fillRect(rect(), g);
}

// Accepting the press and the release keeps taps from reaching the widgets beneath.
void PlayerOverlay::mousePressEvent(QMouseEvent *event) { event->accept(); }
void PlayerOverlay::mouseReleaseEvent(QMouseEvent *event) { event->accept(); }
