/*
 * Paints one feature circle with its label and fixes its widget size to what that drawing needs.
 * The box leaves kRoom on each side of the circle for the glow and for focus growth. The label
 * below takes its text width, clamped between kLabelWidth and kMaxLabelWidth. setFocused only
 * retargets the FocusLevel; paintEvent reads its level t, from 0 to 1, to blend glow, tint, ring
 * and scale.
 */
#include "presentation/screens/welcome/WelcomeCircleButton.h"

#include "presentation/theme/MyThemApp.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

WelcomeCircleButton::WelcomeCircleButton(const QString &label, char32_t icon, FaIcon::Style iconStyle,
                                         const QColor &color, int size, QWidget *parent)
    : QWidget(parent), m_label(label), m_icon(icon), m_iconStyle(iconStyle), m_color(color), m_size(std::max(1, size))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size is fixed to the hint, so anything that changes the hint must call setFixedSize
    // again, as setLabel does.
    setFixedSize(sizeHint());
}

QFont WelcomeCircleButton::labelFont() const { return MyThemApp::font(kLabelPixelSize, QFont::Bold); }

void WelcomeCircleButton::setLabel(const QString &label)
{
    if (label == m_label) return;
    m_label = label;
    // Another language's label may need another width.
    setFixedSize(sizeHint());
    update();
}

int WelcomeCircleButton::labelWidth() const
{
    // A 150 px advance gives 151, within 116..232, so the box is 151 wide. A 40 px label still
    // gets 116, and a 300 px one is cut at 232 by shownLabel.
    const int text = QFontMetrics(labelFont()).horizontalAdvance(m_label) + 1;
    return std::clamp(text, kLabelWidth, kMaxLabelWidth);
}

QString WelcomeCircleButton::shownLabel() const
{
    return QFontMetrics(labelFont()).elidedText(m_label, Qt::ElideRight, labelWidth());
}

void WelcomeCircleButton::setFocused(bool focused)
{
    if (focused == m_focused) return;
    m_focused = focused;
    m_level.setTarget(focused ? 1.0 : 0.0);
}

QRect WelcomeCircleButton::circleRect() const
{
    // This is the unscaled square. At scale 1.08 the radius grows by about 3.5 px, which stays
    // within the 14 px room.
    return QRect((width() - m_size) / 2, kRoom, m_size, m_size);
}

QSize WelcomeCircleButton::sizeHint() const
{
    const int width = std::max(m_size + 2 * kRoom, labelWidth());
    const int height = kRoom + m_size + kRoom / 2 + kLabelGap + QFontMetrics(labelFont()).height();
    return QSize(width, height);
}

void WelcomeCircleButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_level.level();
    const QRectF base = circleRect();
    const QPointF centre = base.center();
    const qreal radius = m_size / 2.0 * scale();

    // Glow in the feature's colour, stronger when focused.
    p.setPen(Qt::NoPen);
    for (int i = kRoom - 1; i >= 1; --i) {
        QColor glow = m_color;
        // Alpha fades outward: when unfocused, ring 13 gets 0.06 × 1/14 ≈ 0.004 and ring 1 gets
        // 0.06 × 13/14 ≈ 0.056.
        glow.setAlphaF(float((0.06 + 0.14 * t) * (1.0 - qreal(i) / kRoom)));
        p.setBrush(glow);
        p.drawEllipse(centre, radius + i, radius + i);
    }
    QColor tint = m_color;
    tint.setAlphaF(float(0.82 + 0.18 * t));
    p.setBrush(tint);
    p.drawEllipse(centre, radius, radius);
    if (t > 0) {
        const qreal ring = 4.0 * t;
        QColor ringColour = MyThemApp::focusRing();
        ringColour.setAlphaF(float(t));
        p.setPen(QPen(ringColour, ring));
        p.setBrush(Qt::NoBrush);
        // The ring is inset by half the pen width so its outer edge lies on the tint's edge.
        p.drawEllipse(centre, radius - ring / 2, radius - ring / 2);
    }
    const qreal iconSize = m_size * 0.4 * scale();
    FaIcon::paint(p, QRectF(centre.x() - iconSize / 2, centre.y() - iconSize / 2, iconSize, iconSize), m_icon,
                  m_iconStyle, Qt::white);

    p.setFont(labelFont());
    p.setPen(QColor::fromRgba(MyThemApp::kPillText));
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    // This must match the height sum in sizeHint, or the label leaves the room reserved for it.
    const int labelTop = kRoom + m_size + kRoom / 2 + kLabelGap;
    const int label = labelWidth();
    p.drawText(QRectF((width() - label) / 2.0, labelTop, label, height() - labelTop), shownLabel(), option);
}
