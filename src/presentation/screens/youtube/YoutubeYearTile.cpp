/*
 * Paints a fixed-size year badge. sizeHint is the circle plus `kGlowRoom` on every side, and the
 * circle sits at that offset. Paint order is the glow (when focused), the white disc, the border,
 * then the digits. setFocused repaints only when the state changes.
 */
#include "presentation/screens/youtube/YoutubeYearTile.h"

#include "presentation/theme/MyThemApp.h"

#include <QPainter>
#include <QRadialGradient>

YoutubeYearTile::YoutubeYearTile(int year, QWidget *parent) : QWidget(parent), m_year(year)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void YoutubeYearTile::setFocused(bool focused)
{
    if (focused == m_focused) return;
    m_focused = focused;
    update();
}

// 110 + 2 × 14 = 138 px square, so the glow has room around the circle.
QSize YoutubeYearTile::sizeHint() const { return {kSize + 2 * kGlowRoom, kSize + 2 * kGlowRoom}; }

QRect YoutubeYearTile::circleRect() const { return {kGlowRoom, kGlowRoom, kSize, kSize}; }

void YoutubeYearTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();
    if (m_focused) {
        // A soft glow of the focus colour around the circle.
        const qreal outer = kSize / 2.0 + kGlowRoom;
        QRadialGradient glow(circle.center(), outer);
        QColor c = MyThemApp::focusRing();
        // The disc's rim as a fraction of the glow radius: 55 / 69 ≈ 0.797. The opaque stop sits
        // 0.02 inside it, so the glow starts under the rim and fades to transparent at the outer
        // radius.
        const qreal edge = (kSize / 2.0) / outer;
        c.setAlphaF(0.55);
        glow.setColorAt(edge - 0.02, c);
        c.setAlphaF(0);
        glow.setColorAt(1, c);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(circle.center(), outer, outer);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(circle);
    // The border is 6 px when focused and 3 px otherwise.
    const int border = m_focused ? 6 : 3;
    p.setPen(QPen(m_focused ? MyThemApp::focusRing() : MyThemApp::primary(), border));
    p.setBrush(Qt::NoBrush);
    // The circle is inset by half the border (3 px for a 6 px pen) so the stroke stays inside the
    // circle's rectangle.
    p.drawEllipse(circle.adjusted(border / 2.0, border / 2.0, -border / 2.0, -border / 2.0));

    p.setFont(MyThemApp::font(26, QFont::Bold));
    p.setPen(MyThemApp::primary());
    // The painter and the text option are both left to right, so the digits are never mirrored
    // under a right-to-left layout.
    p.setLayoutDirection(Qt::LeftToRight);
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(Qt::LeftToRight);
    p.drawText(circle, QString::number(m_year), option);
}
