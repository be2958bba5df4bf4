/*
 * Draws a round icon button whose look follows a focus level that animates between 0 and 1, and
 * hands taps to a KidTapEffect child. setFocused only moves the level's target; paintEvent reads
 * the level as it is at that moment and derives from it the glow colour and spread, the circle's
 * opacity and radius, the ring width and the icon size. The tap effect sits over the circle at
 * rest, and its tapped signal is passed on as the button's own.
 */
#include "presentation/widgets/CornerIconButton.h"

#include "presentation/theme/ColourMix.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/KidTapEffect.h"

#include <QPainter>

namespace {
QColor withAlpha(QColor colour, qreal alpha)
{
    // The clamp keeps setAlphaF within its 0..1 range, whatever product the caller passes.
    colour.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    return colour;
}
} // namespace

CornerIconButton::CornerIconButton(char32_t icon, const QColor &color, std::function<void()> onTap, bool focused,
                                   FaIcon::Style iconStyle, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_color(color), m_iconStyle(iconStyle), m_focused(focused),
      m_level(this, kAnimationMs, QEasingCurve::OutCubic, focused ? 1.0 : 0.0)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // 44 + 2 × 10 gives a fixed 64 × 64 box, so the layout never resizes the button as it grows.
    setFixedSize(sizeHint());
    // An empty stand-in: the button paints itself, the wrapper makes the circle's box tappable.
    auto *area = new QWidget;
    area->setFocusPolicy(Qt::NoFocus);
    area->setFixedSize(kSize, kSize);
    m_tap = new KidTapEffect(area, std::move(onTap), this);
    // Placed over the circle at rest only, not over the room kept for the glow.
    m_tap->setGeometry(circleRect());
    connect(m_tap, &KidTapEffect::tapped, this, [this] { Q_EMIT tapped(); });
}

void CornerIconButton::setOnTap(std::function<void()> onTap)
{
    // The action lives in the tap effect, not in this widget.
    m_tap->setOnTap(std::move(onTap));
}

void CornerIconButton::setFocused(bool focused)
{
    // Repeating the current value leaves a running animation alone instead of retargeting it.
    if (focused == m_focused) return;
    m_focused = focused;
    m_level.setTarget(focused ? 1.0 : 0.0);
}

QRect CornerIconButton::circleRect() const
{
    // With kRoom 10, the circle at rest is (10, 10, 44, 44), centred at (32, 32).
    return QRect(kRoom, kRoom, kSize, kSize);
}

QSize CornerIconButton::sizeHint() const
{
    return QSize(kSize + 2 * kRoom, kSize + 2 * kRoom);
}

void CornerIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_level.level();
    const QPointF centre = QRectF(circleRect()).center();
    // Radius 22 at rest and 24.2 fully focused; the circle grows about a fixed centre.
    const qreal radius = kSize / 2.0 * scale();

    // Glow: widening, fading rings around the circle, soft and dark at rest, red and stronger when
    // focused.
    const QColor glow = mix(QColor(Qt::black), MyThemApp::focusRing(), t);
    const int reach = kRoom - 1;
    p.setPen(Qt::NoPen);
    // Outermost ring first, so the brighter inner rings paint over it. With reach 9, fade runs
    // from 0.1 (i = 9) to 0.9 (i = 1); at t = 1 the innermost alpha is 0.17 × 0.9 ≈ 0.15.
    for (int i = reach; i >= 1; --i) {
        const qreal fade = 1.0 - qreal(i) / (reach + 1);
        p.setBrush(withAlpha(glow, (0.05 + 0.12 * t) * fade));
        p.drawEllipse(centre, radius + i * (0.5 + 0.5 * t), radius + i * (0.5 + 0.5 * t));
    }

    // Set before the circle, so this opacity also applies to the ring and the icon.
    p.setOpacity(kRestOpacity + (1.0 - kRestOpacity) * t);
    p.setBrush(m_color);
    p.drawEllipse(centre, radius, radius);
    if (t > 0) {
        const qreal ring = 3.0 * t;
        p.setPen(QPen(withAlpha(MyThemApp::focusRing(), t), ring));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the ring's outer edge lies on the circle's edge (3 px
        // pen at radius − 1.5 when fully focused).
        p.drawEllipse(centre, radius - ring / 2, radius - ring / 2);
    }
    // 18 px at rest and 19.8 px focused, centred on the circle.
    const qreal iconSize = 18.0 * scale();
    const QRectF iconBox(centre.x() - iconSize / 2, centre.y() - iconSize / 2, iconSize, iconSize);
    FaIcon::paint(p, iconBox, m_icon, m_iconStyle, Qt::white);
}
