/*
 * Paints one details-page button from its icon, label and look state. setFocused only sets a
 * target for m_look, which eases between 0 and 1; paintEvent reads its level to blend the glow,
 * fill and edge. sizeHint adds a glow margin on every side of the face so the rings are not
 * clipped. A tap fires on a left release inside the button unless it looks disabled.
 */
#include "presentation/screens/details/DetailsButton.h"

#include "presentation/theme/ColourMix.h"
#include "presentation/theme/MyThemApp.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kRadius = 12;
constexpr int kIcon = 18;
constexpr int kPadding = 14;
constexpr int kGap = 8;
constexpr int kGlow = 6;

QFont labelFont() { return MyThemApp::font(14, QFont::Bold); }

QColor alpha(QColor c, qreal a)
{
    // Keeps the computed opacities within 0 to 1, since they come from products of the rest alpha
    // and the level.
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return c;
}
} // namespace

DetailsButton::DetailsButton(char32_t icon, FaIcon::Style style, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_style(style)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void DetailsButton::setLabel(const QString &label)
{
    m_label = label;
    updateGeometry();
    update();
}

void DetailsButton::setIcon(char32_t icon, FaIcon::Style style)
{
    m_icon = icon;
    m_style = style;
    update();
}

void DetailsButton::setFocused(bool focused)
{
    if (m_focused == focused) return;
    m_focused = focused;
    // Repaints come from m_look as it eases toward the target, not from this call.
    m_look.setTarget(focused ? 1 : 0);
}

void DetailsButton::setFavouriteStyle(bool on, qreal restAlpha)
{
    m_favourite = on;
    m_restAlpha = restAlpha;
    update();
}

void DetailsButton::setRestAlpha(qreal alpha)
{
    m_restAlpha = alpha;
    update();
}

void DetailsButton::setDisabledLook(bool disabled)
{
    m_disabled = disabled;
    setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

void DetailsButton::setFixedButtonWidth(int width)
{
    m_width = width;
    updateGeometry();
}

void DetailsButton::finishAnimation()
{
    // Jumps the look straight to its target, skipping the 150 ms ease.
    m_look.finish();
}

QSize DetailsButton::sizeHint() const
{
    int w = m_width;
    if (w <= 0) {
        // A 60-pixel label gives 28 + 18 + 8 + 60 = 114 wide; the glow margin makes it 126 by 56.
        // An icon-only button is 44 wide, so 56 by 56.
        w = 2 * kPadding + kIcon;
        if (!m_label.isEmpty()) w += kGap + QFontMetrics(labelFont()).horizontalAdvance(m_label);
        // Icon-only buttons are square.
        if (m_label.isEmpty()) w = kHeight;
    }
    return QSize(w + 2 * kGlow, kHeight + 2 * kGlow);
}

void DetailsButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_disabled) p.setOpacity(0.4);
    // The face sits inside the glow margin reserved by sizeHint.
    const QRectF face = QRectF(rect()).adjusted(kGlow, kGlow, -kGlow, -kGlow);
    const qreal t = m_look.level();
    // The glow: a few widening rings fading out.
    if (t > 0) {
        // The rings overlap, so the area next to the face is covered by all six fills and the
        // outermost ring by one. The glow fades outward and scales with the level.
        for (int i = kGlow; i >= 1; --i) {
            QPainterPath ring;
            ring.addRoundedRect(face.adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
            p.fillPath(ring, alpha(MyThemApp::primary(), 0.06 * t));
        }
    }
    QPainterPath box;
    box.addRoundedRect(face, kRadius, kRadius);
    const qreal rest = m_restAlpha;
    if (m_favourite) {
        // At rest a faint plain red; lit the full gradient.
        p.fillPath(box, alpha(MyThemApp::primary(), rest * (1 - t)));
    }
    // Outside the favourite style the gradient eases from the rest alpha to full: with a rest of
    // 0.3 and a level of 0.5 it is 0.65. In the favourite style the plain red fades out as the
    // gradient fades in.
    const qreal gradientAlpha = m_favourite ? t : rest + (1 - rest) * t;
    if (gradientAlpha > 0) {
        QLinearGradient g(face.topLeft(), face.bottomRight());
        g.setColorAt(0, alpha(MyThemApp::primary(), gradientAlpha));
        g.setColorAt(1, alpha(MyThemApp::secondary(), gradientAlpha));
        p.fillPath(box, g);
    }
    if (t > 0) {
        p.setPen(QPen(alpha(MyThemApp::detailsBrightRed(), t), 2));
        p.drawPath(box);
    }

    // Icon, then the label, centred together along the reading order.
    const QFont font = labelFont();
    const int labelWidth = m_label.isEmpty() ? 0 : QFontMetrics(font).horizontalAdvance(m_label);
    const qreal content = kIcon + (labelWidth > 0 ? kGap + labelWidth : 0);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    qreal x = face.center().x() - content / 2;
    // With a 60-pixel label the content is 86 wide, starting 43 left of centre. Left-to-right puts
    // the icon first and the text 26 pixels later; right-to-left puts the text first and the icon
    // at the far end.
    QRectF iconRect(rtl ? x + content - kIcon : x, face.center().y() - kIcon / 2.0, kIcon, kIcon);
    FaIcon::paint(p, iconRect, m_icon, m_style, Qt::white);
    if (labelWidth > 0) {
        QRectF textRect(rtl ? x : x + kIcon + kGap, face.top(), labelWidth + 1, face.height());
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }
}

void DetailsButton::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes here too.
    if (event->button() == Qt::LeftButton) event->accept();
    else QWidget::mousePressEvent(event);
}

void DetailsButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A disabled look blocks the callback, even though the press was accepted.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !m_disabled && m_onTap) {
        event->accept();
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
