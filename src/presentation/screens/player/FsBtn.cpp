/*
 * Draws and drives one overlay button. Setters change the look state, then call updateGeometry
 * when the width can change and update or animateTo when only the look does. Two FocusLevel
 * values, one for focus and one for enabled, are read by paintEvent to mix the colours, the
 * opacity and the glow. sizeHint measures the label in bold so focusing never changes the width,
 * and boxRect centres the box inside a margin that leaves room for the badge and the glow. A tap
 * counts only when a left press and its release both land on the enabled widget, and the callback
 * runs on release.
 */
#include "presentation/screens/player/FsBtn.h"

#include "presentation/theme/ColourMix.h"
#include "presentation/theme/MyThemApp.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Room around the box for the badge that sits over its top-right corner and for the glow.
constexpr qreal kMargin = 8;
// Corner radius of the box; each glow ring adds its own growth to it so the outer edges stay
// parallel to the box.
constexpr qreal kRadius = 10;
// Height of the badge; a long badge text makes it wider than this but never taller.
constexpr qreal kBadgeDiameter = 18;
} // namespace

FsBtn::FsBtn(char32_t icon, const QString &label, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_label(label), m_onTap(std::move(onTap))
{
    // Focus is set from outside through setFocused, so the widget never takes Qt focus for itself.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FsBtn::setIcon(char32_t icon, FaIcon::Style style)
{
    if (m_icon == icon && m_style == style) return;
    m_icon = icon;
    m_style = style;
    update();
}

void FsBtn::setLabel(const QString &label)
{
    if (m_label == label) return;
    m_label = label;
    updateGeometry();
    update();
}

void FsBtn::setFocused(bool focused)
{
    if (m_focused == focused) return;
    m_focused = focused;
    // The label turns bold when focused, so the width may change.
    updateGeometry();
    animateTo();
}

void FsBtn::setBadge(const std::optional<QString> &badge)
{
    if (m_badge == badge) return;
    m_badge = badge;
    update();
}

void FsBtn::setDisabled(bool disabled)
{
    if (m_disabled == disabled) return;
    m_disabled = disabled;
    // Clearing the armed press means a press that began before disabling cannot fire on release.
    m_pressed = false;
    animateTo();
}

void FsBtn::setLarge(bool large)
{
    if (m_large == large) return;
    m_large = large;
    updateGeometry();
    update();
}

void FsBtn::animateTo()
{
    // Both targets are set from the current flags, so one call serves a focus change and a disable
    // change alike.
    m_focusT.setTarget(m_focused ? 1.0 : 0.0);
    m_enabledT.setTarget(m_disabled ? 0.0 : 1.0);
    update();
}

void FsBtn::finishAnimation()
{
    m_focusT.finish();
    m_enabledT.finish();
}

FsBtn::Metrics FsBtn::metrics() const
{
    // Fields in order: height, horizontal padding, icon size, icon-to-label gap, font size.
    if (m_large) return {52, 18, 22, 10, 15};
    return {40, 12, 16, 8, 13};
}

QFont FsBtn::labelFont(bool bold) const
{
    return MyThemApp::font(metrics().font, bold ? QFont::Bold : QFont::Medium);
}

QSize FsBtn::sizeHint() const
{
    const Metrics m = metrics();
    // Example for a small button with no label: 12 * 2 + 16 = 40 wide, raised to the 40 height,
    // plus 8 on each side, gives 56 x 56.
    qreal width = m.padX * 2 + m.icon;
    // Measured bold so that focusing does not make the row jump.
    if (!m_label.isEmpty()) width += m.gap + QFontMetricsF(labelFont(true)).horizontalAdvance(m_label);
    // An icon-only button is kept at least square.
    if (m_label.isEmpty()) width = std::max(width, m.height);
    return QSize(qCeil(width + 2 * kMargin), qCeil(m.height + 2 * kMargin));
}

QRectF FsBtn::boxRect() const
{
    const Metrics m = metrics();
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QSize hint = sizeHint();
    // The box keeps its hinted width even when the widget is stretched wider, and shrinks only
    // when the widget is narrower than the hint.
    const qreal w = std::min(area.width(), qreal(hint.width()) - 2 * kMargin);
    const qreal h = std::min(area.height(), m.height);
    return QRectF(area.center().x() - w / 2, area.center().y() - h / 2, w, h);
}

void FsBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const Metrics m = metrics();
    const QRectF box = boxRect();
    const QColor focusColor = MyThemApp::focusRing();
    // Disabled is fainter than resting, whatever the focus.
    p.setOpacity(0.4 + 0.6 * m_enabledT.level());

    // Glow, then the box and its ring.
    if (m_focusT.level() > 0) {
        // Three rings are drawn from the widest inward and painted under the box. At full focus
        // the outermost ring grows 6 px with alpha 0.04 and the innermost grows 2 px with alpha
        // 0.12; they overlap, so the glow darkens towards the box.
        for (int i = 3; i >= 1; --i) {
            QColor glow = focusColor;
            glow.setAlphaF(float(0.12 * m_focusT.level() * (4 - i) / 3.0));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            const qreal grow = i * 2.0;
            p.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), kRadius + grow, kRadius + grow);
        }
    }
    // The resting fill is translucent black, blended towards the focus colour at 0.55 alpha as
    // focus rises.
    QColor resting(0, 0, 0, 115);
    QColor tint = focusColor;
    tint.setAlphaF(0.55f);
    p.setBrush(mix(resting, tint, m_focusT.level()));
    QColor ring = focusColor;
    ring.setAlphaF(float(m_focusT.level()));
    QColor restRing(255, 255, 255, 30);
    // The ring widens from 1 px at rest to 2 px when fully focused. The half-pixel inset keeps a 1
    // px stroke inside the box.
    p.setPen(QPen(mix(restRing, ring, m_focusT.level()), 1.0 + m_focusT.level()));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    // Content: icon then label, in the reading direction.
    const QColor content = mix(QColor::fromRgba(MyThemApp::kRestingContent), QColor(Qt::white), m_focusT.level());
    // The label is bold exactly when focused, which matches the bold width that sizeHint reserves.
    const QFont font = labelFont(m_focused);
    const qreal textWidth = m_label.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(m_label);
    const qreal contentWidth = m.icon + (m_label.isEmpty() ? 0 : m.gap + textWidth);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The icon and label are centred together as one block. In right-to-left layouts the icon
    // takes the block's right end and the text its left end.
    const qreal start = box.center().x() - contentWidth / 2;
    QRectF iconRect(rtl ? start + contentWidth - m.icon : start, box.center().y() - m.icon / 2, m.icon, m.icon);
    FaIcon::paint(p, iconRect, m_icon, m_style, content);
    if (!m_label.isEmpty()) {
        QRectF textRect(rtl ? start : start + m.icon + m.gap, box.top(), textWidth + 1, box.height());
        p.setFont(font);
        p.setPen(content);
        p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, m_label);
    }

    if (m_badge) {
        QFont bf = MyThemApp::font(11, QFont::Bold);
        const qreal textW = QFontMetricsF(bf).horizontalAdvance(*m_badge);
        // The badge is a circle for short text and a pill otherwise. For example, text 20 px wide
        // gives a badge 28 px wide.
        const qreal d = std::max(kBadgeDiameter, textW + 8);
        // The badge is centred 2 px inside the box's right edge and 2 px below its top edge, so it
        // overhangs the corner into the margin.
        const QRectF badge(box.right() - d / 2 - 2, box.top() - kBadgeDiameter / 2 + 2, d, kBadgeDiameter);
        p.setPen(Qt::NoPen);
        p.setBrush(MyThemApp::primary());
        p.drawRoundedRect(badge, kBadgeDiameter / 2, kBadgeDiameter / 2);
        p.setFont(bf);
        p.setPen(Qt::white);
        p.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, *m_badge);
    }
}

void FsBtn::mousePressEvent(QMouseEvent *event)
{
    // The overlay beneath must not read a press on a button as a tap of its own.
    event->accept();
    // Only a left press on an enabled button arms a tap.
    m_pressed = event->button() == Qt::LeftButton && !m_disabled;
}

void FsBtn::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The release must also be with the left button and inside the widget, so dragging off the
    // button cancels the tap.
    const bool tap = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap && !m_disabled && m_onTap) m_onTap();
}

void FsBtn::changeEvent(QEvent *event)
{
    // Only paintEvent places the icon and label according to direction, so a direction change just
    // needs a repaint.
    if (event->type() == QEvent::LayoutDirectionChange) update();
    QWidget::changeEvent(event);
}
