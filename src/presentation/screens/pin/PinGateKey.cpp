/*
 * Paints one round PIN key: a dim filled circle at rest, and a tinted circle with a thick focus
 * ring and larger text when focused. The back label gets the backspace glyph instead of text. The
 * screen sets the focus state, which also switches an outer glow effect on or off.
 */
#include "presentation/screens/pin/PinGateKey.h"

#include "presentation/screens/pin/PinGateFocus.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

PinGateKey::PinGateKey(const QString &label, QWidget *parent) : QWidget(parent), m_label(label)
{
    setFixedSize(kSize, kSize);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PinGateKey::setFocused(bool focused)
{
    // The early return avoids building a new glow effect when the state is unchanged.
    if (focused == m_focused) return;
    m_focused = focused;
    if (focused) {
        // The glow reaches past the key, so an effect draws it rather than the clipped paint.
        auto *glow = new QGraphicsDropShadowEffect(this);
        QColor c = MyThemApp::focusRing();
        c.setAlphaF(0.45);
        glow->setColor(c);
        glow->setBlurRadius(18);
        glow->setOffset(0, 0);
        // setGraphicsEffect takes the effect and deletes any earlier one; passing null below
        // removes and deletes the glow.
        setGraphicsEffect(glow);
    } else {
        setGraphicsEffect(nullptr);
    }
    update();
}

void PinGateKey::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, kSize, kSize);
    if (m_focused) {
        QColor fill = MyThemApp::primary();
        fill.setAlphaF(0.35);
        p.setBrush(fill);
        p.setPen(QPen(MyThemApp::focusRing(), 3));
        // The 3 px pen is inset by half its width so the ring is not cut at the widget's edge; the
        // 1 px ring below is inset by 0.5 for the same reason.
        p.drawEllipse(circle.adjusted(1.5, 1.5, -1.5, -1.5));
    } else {
        p.setBrush(MyThemApp::surface());
        p.setPen(QPen(MyThemApp::surfaceDim(), 1));
        p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    if (m_label == PinGateFocus::kBackLabel) {
        // A 26×20 box centred on the circle: its corner is the centre minus half the box's size.
        const QRectF glyph(circle.center() - QPointF(13, 10), QSizeF(26, 20));
        FaIcon::paint(p, glyph, kBackspaceGlyph, FaIcon::Style::Solid,
                      m_focused ? QColor(Qt::white) : MyThemApp::danger());
        return;
    }
    p.setFont(MyThemApp::font(m_focused ? 26 : 22, QFont::Bold));
    p.setPen(Qt::white);
    p.drawText(circle, Qt::AlignCenter, m_label);
}
