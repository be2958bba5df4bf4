/*
 * Paints a rounded icon-and-label button whose fill, outline, glow and content colour are blended
 * by an animated focus level, and runs its action on a left press followed by a release inside it.
 * setFocused retargets the level and asks for a new layout because the label's weight depends on
 * the focus. The box sits kGlow in from every edge, so the glow has room to be drawn. m_pressed
 * ties a release to a press this widget received.
 */
#include "presentation/widgets/DialogBtn.h"

#include "presentation/theme/ColourMix.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
constexpr int kPadX = 16;
constexpr int kIconSize = 16;
constexpr int kGap = 8;
constexpr int kRadius = 10;
constexpr int kLabelPx = 15;

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}
} // namespace

DialogBtn::DialogBtn(char32_t icon, const QString &label, bool primary, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_label(label), m_primary(primary), m_onTap(std::move(onTap))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
}

void DialogBtn::setContent(char32_t icon, const QString &label)
{
    // An unchanged pair skips both the new layout and the repaint.
    if (icon == m_icon && label == m_label) return;
    m_icon = icon;
    m_label = label;
    updateGeometry();
    update();
}

void DialogBtn::setFocused(bool focused)
{
    if (focused == m_focused) return;
    m_focused = focused;
    m_level.setTarget(focused ? 1.0 : 0.0);
    // The label's weight changes with the focus, and with it the width.
    updateGeometry();
}

QFont DialogBtn::labelFont() const
{
    // Bold while focused, Medium otherwise; paintEvent and sizeHint both start from this.
    return MyThemApp::font(kLabelPx, m_focused ? QFont::Bold : QFont::Medium);
}

QSize DialogBtn::sizeHint() const
{
    // Measured bold so that the button does not change width with the focus.
    QFont bold = labelFont();
    bold.setWeight(QFont::Bold);
    const qreal text = QFontMetricsF(bold).horizontalAdvance(m_label);
    // Example: a label 60 px wide in bold gives 16 + 16 + 8 + 60 + 16 = 116, so the hint is 128 ×
    // 56.
    const int box = kPadX + kIconSize + kGap + qCeil(text) + kPadX;
    return QSize(box + 2 * kGlow, kHeight + 2 * kGlow);
}

void DialogBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kGlow, kGlow, -kGlow, -kGlow);
    const qreal t = m_level.level();
    const QColor red = MyThemApp::primary();
    const QColor ring = m_primary ? MyThemApp::focusRing() : QColor(Qt::white);

    // Glow: a few widening, fading outlines, outside the box only (its fill is see-through).
    if (t > 0) {
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        QPainterPath inside;
        inside.addRoundedRect(box, kRadius, kRadius);
        p.save();
        // The clip is the whole widget minus the rounded box, so each ring's fill lands only in
        // the 6 px margin.
        p.setClipPath(outside.subtracted(inside));
        // Outermost first; at t = 1 alpha runs from 0.22 × 1/7 ≈ 0.03 (i = 6) to 0.22 × 6/7 ≈ 0.19
        // (i = 1). The corner radius grows with i so the rings stay concentric with the box.
        for (int i = kGlow; i >= 1; --i) {
            const qreal alpha = 0.22 * t * (1.0 - qreal(i) / (kGlow + 1));
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(ring, alpha));
            p.drawRoundedRect(box.adjusted(-i, -i, i, i), kRadius + i, kRadius + i);
        }
        p.restore();
    }

    const QColor faintFill = withAlpha(Qt::white, 0.08);
    // The primary button blends from faint white to full primary red; a secondary one only to a
    // slightly stronger white.
    const QColor fill = m_primary ? mix(faintFill, red, t) : mix(faintFill, withAlpha(Qt::white, 0.14), t);
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(box, kRadius, kRadius);
    // Faint outline when unfocused, the focus ring when focused.
    const QColor outline = mix(withAlpha(Qt::white, 0.12), ring, t);
    // The pen widens from 1 to 2 px, and the rect shrinks by half of it so the stroke stays inside
    // the box.
    p.setPen(QPen(outline, 1.0 + t));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(0.5 + t / 2, 0.5 + t / 2, -0.5 - t / 2, -0.5 - t / 2), kRadius, kRadius);

    const QColor idle = m_primary ? red : withAlpha(Qt::white, 0.7);
    // Primary content goes from red to white, secondary content from 70 % white to white.
    const QColor content = mix(idle, Qt::white, t);
    const QFont font = labelFont();
    // Measured with the font as drawn, so the content is centred within the wider, bold-sized box
    // even while unfocused.
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(m_label);
    const qreal contentWidth = kIconSize + kGap + textWidth;
    const qreal left = box.center().x() - contentWidth / 2;
    // Icon first in reading order: on the right under right-to-left.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF iconRect(rtl ? left + contentWidth - kIconSize : left, box.center().y() - kIconSize / 2.0, kIconSize,
                          kIconSize);
    const QRectF textRect(rtl ? left : left + kIconSize + kGap, box.top(), textWidth + 1, box.height());
    FaIcon::paint(p, iconRect, m_icon, FaIcon::Style::Solid, content);
    p.setFont(font);
    p.setPen(content);
    p.drawText(textRect, Qt::AlignCenter, m_label);
}

void DialogBtn::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored, so they go on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void DialogBtn::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs a press seen here and a left release inside the widget; dragging off before
    // release runs nothing.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Reset and accepted before the action runs, which comes last.
    m_pressed = false;
    event->accept();
    if (tap && m_onTap) m_onTap();
}
