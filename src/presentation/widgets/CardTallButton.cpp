/*
 * Draws a pill-shaped button as two rounded rects: a base in the secondary colour at the bottom of
 * its box, and a face in the primary colour offset downward by m_sink.level() times pressDepth().
 * A left press inside the box sets the sink target to 1; dragging out or releasing sets it back to
 * 0. A release still inside after such a press is a tap: it calls m_onTap, then emits tapped.
 * buttonWidthFor picks the width, and every setter that changes size goes through changed.
 */
#include "presentation/widgets/CardTallButton.h"

#include "platform/ui/Units.h"
#include "presentation/theme/MyThemApp.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
QEasingCurve easeOut()
{
    // The usual ease-out: cubic Bézier (0, 0) (0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}
} // namespace

// The sink is given this widget, the press duration and the ease-out curve; setPressed only moves
// its target.
CardTallButton::CardTallButton(QWidget *parent) : QWidget(parent), m_sink(this, kPressMs, easeOut())
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Label size and full width follow the window.
    connect(Units::instance(), &Units::changed, this, &CardTallButton::changed);
}

void CardTallButton::changed()
{
    // updateGeometry is needed because sizeHint depends on the label, icon, width, font and window
    // size, so layouts must ask again.
    updateGeometry();
    update();
}

void CardTallButton::setLabel(const QString &label)
{
    if (m_label == label) return;
    m_label = label;
    changed();
}

void CardTallButton::setIcon(char32_t codePoint, FaIcon::Style style)
{
    m_icon = codePoint;
    m_iconStyle = style;
    changed();
}

void CardTallButton::clearIcon()
{
    m_icon.reset();
    changed();
}

void CardTallButton::setFocused(bool focused)
{
    if (m_focused == focused) return;
    m_focused = focused;
    update(); // the ring is always reserved, so the size stays
}

void CardTallButton::setButtonWidth(std::optional<qreal> width)
{
    m_width = width;
    changed();
}

void CardTallButton::setFaceHeight(qreal height)
{
    // The face height is kept at least 1, so the radius and the icon size stay positive.
    m_height = std::max<qreal>(1, height);
    changed();
}

void CardTallButton::setFontSize(qreal size)
{
    m_fontSize = size;
    changed();
}

void CardTallButton::setCompact(bool compact)
{
    m_compact = compact;
    // A compact button takes a fixed width, so layouts cannot stretch it past its content.
    setSizePolicy(compact ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    changed();
}

QFont CardTallButton::labelFont() const
{
    // The font size passes through Units::sp and is rounded; it never drops below 1 px.
    return MyThemApp::font(std::max(1, qRound(Units::sp(m_fontSize))), QFont::ExtraBold);
}

qreal CardTallButton::contentWidth() const
{
    // With an icon, the content width equals the drawn icon size, 0.4 of the face height.
    if (m_icon) return 0.4 * m_height;
    return QFontMetricsF(labelFont()).horizontalAdvance(m_label);
}

qreal CardTallButton::buttonWidthFor(int available) const
{
    qreal wanted;
    // Compact width is content plus padding and border on both sides. Otherwise it is the set
    // width, or else the window width capped at kMaxFullWidth.
    if (m_compact) wanted = contentWidth() + 2 * kCompactPadding + 2 * kBorder;
    else if (m_width) wanted = *m_width;
    else wanted = std::min<qreal>(Units::windowSize().width(), kMaxFullWidth);
    // sizeHint passes -1 for no limit. Otherwise the widget's width caps the result; for example,
    // a wanted 500 in a 320 px widget gives 320.
    return available >= 0 ? std::min<qreal>(wanted, available) : wanted;
}

QSize CardTallButton::sizeHint() const
{
    // The height includes the press depth, so the face can sink without leaving the widget.
    return QSize(qCeil(buttonWidthFor(-1)), qCeil(m_height + pressDepth()));
}

QSize CardTallButton::minimumSizeHint() const
{
    if (m_compact) return sizeHint();
    // A full-width button may shrink to nothing across, but never below its height.
    return QSize(0, qCeil(m_height + pressDepth()));
}

QRectF CardTallButton::buttonRect() const
{
    const qreal w = buttonWidthFor(width());
    // The box is centred when the widget is wider than the button.
    return QRectF((width() - w) / 2.0, 0, w, m_height + pressDepth());
}

QRectF CardTallButton::faceRect() const
{
    const QRectF box = buttonRect();
    // At level 0 the face sits at the top of the box. At level 1 it is pressDepth lower, flush
    // with the base.
    return QRectF(box.left(), box.top() + m_sink.level() * pressDepth(), box.width(), m_height);
}

void CardTallButton::setPressed(bool pressed)
{
    if (m_pressed == pressed) return;
    m_pressed = pressed;
    m_sink.setTarget(pressed ? 1.0 : 0.0);
}

void CardTallButton::mousePressEvent(QMouseEvent *event)
{
    // Ignoring a press outside the box lets it pass to the parent.
    if (event->button() != Qt::LeftButton || !buttonRect().contains(event->position())) {
        event->ignore();
        return;
    }
    setPressed(true);
    event->accept();
}

void CardTallButton::mouseMoveEvent(QMouseEvent *event)
{
    // Dragged off the box: the gesture is cancelled.
    if (m_pressed && !buttonRect().contains(event->position())) setPressed(false);
    event->accept();
}

void CardTallButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A tap needs the press to have started inside and the release to land inside; a cancelled
    // drag has already cleared m_pressed.
    const bool tap = m_pressed && buttonRect().contains(event->position());
    setPressed(false);
    event->accept();
    if (!tap) return;
    // m_onTap may delete this button, so tapped is emitted only if the widget still exists.
    QPointer<CardTallButton> self(this);
    if (m_onTap) m_onTap();
    if (self) Q_EMIT tapped();
}

void CardTallButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_height / 2.0;
    const QRectF box = buttonRect();

    QPainterPath base;
    // The base fills the bottom m_height of the box, which the face shows as it sinks.
    base.addRoundedRect(QRectF(box.left(), box.bottom() - m_height, box.width(), m_height), radius, radius);
    p.fillPath(base, MyThemApp::secondary());

    const QRectF face = faceRect();
    QPainterPath facePath;
    facePath.addRoundedRect(face, radius, radius);
    p.fillPath(facePath, MyThemApp::primary());
    if (m_focused) {
        // The border lies inside the face, as a box border does.
        const qreal half = kBorder / 2.0;
        QPainterPath ring;
        // The radius shrinks by the same half-border, so the ring follows the face's curve.
        ring.addRoundedRect(face.adjusted(half, half, -half, -half), radius - half, radius - half);
        QColor white(Qt::white);
        white.setAlphaF(0.85);
        p.strokePath(ring, QPen(white, kBorder));
    }

    // Text and icon are laid inside the border band, so their place does not change with focus.
    const QRectF inner = face.adjusted(kBorder, kBorder, -kBorder, -kBorder);
    if (m_icon) {
        const qreal size = 0.4 * m_height;
        const QRectF iconBox(inner.center().x() - size / 2, inner.center().y() - size / 2, size, size);
        FaIcon::paint(p, iconBox, *m_icon, m_iconStyle, Qt::white);
    } else {
        p.setPen(Qt::white);
        p.setFont(labelFont());
        // The painter takes the widget's layout direction, so right-to-left labels are laid out
        // correctly.
        p.setLayoutDirection(layoutDirection());
        p.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, m_label);
    }
}
