/*
 * Paints the pill-shaped buttons of the details error view: a tinted fill, a bright edge while
 * lit, then the icon and text centred together. The red tone uses red ink and fill; the other tone
 * uses a white fill and softened white ink. As with the other details buttons, the page sets the
 * lit state and a left release inside runs the callback.
 */
#include "presentation/screens/details/DetailsErrorButton.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kHeight = 46;
constexpr int kPadding = 20;
constexpr int kIcon = 16;
constexpr int kGap = 10;
constexpr char32_t kChevronLeft = 0xf053;
constexpr char32_t kChevronRight = 0xf054;

QFont textFont() { return MyThemApp::font(15, QFont::Bold); }
} // namespace

DetailsErrorButton::DetailsErrorButton(char32_t icon, Tone tone, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_tone(tone)
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void DetailsErrorButton::setText(const QString &text)
{
    m_text = text;
    updateGeometry();
    update();
}

void DetailsErrorButton::setFocused(bool focused)
{
    if (m_focused == focused) return;
    m_focused = focused;
    update();
}

QSize DetailsErrorButton::sizeHint() const
{
    // Sized to its content: text 100 pixels wide gives 40 + 16 + 10 + 100 = 166 by 46.
    return QSize(2 * kPadding + kIcon + kGap + QFontMetrics(textFont()).horizontalAdvance(m_text), kHeight);
}

void DetailsErrorButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1.5-pixel inset keeps the 2.5-pixel lit edge inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath path;
    // A corner radius of half the height turns the box into a pill.
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    QColor fill = m_tone == Tone::Red ? MyThemApp::primary() : QColor(Qt::white);
    // The red tone fills at 0.18 resting and 0.35 lit; the white tone at 0.1 and 0.2.
    fill.setAlphaF(m_tone == Tone::Red ? (m_focused ? 0.35f : 0.18f) : (m_focused ? 0.2f : 0.1f));
    p.fillPath(path, fill);
    if (m_focused) {
        p.setPen(QPen(MyThemApp::detailsBrightRed(), 2.5));
        p.drawPath(path);
    }
    const QColor ink = m_tone == Tone::Red ? MyThemApp::detailsBrightRed() : MyThemApp::whiteAt(0.85);
    const QFont font = textFont();
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_text);
    const qreal content = kIcon + kGap + textWidth;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal x = box.center().x() - content / 2;
    // A chevron points to the start side.
    const char32_t icon = rtl && m_icon == kChevronLeft ? kChevronRight : m_icon;
    FaIcon::paint(p, QRectF(rtl ? x + content - kIcon : x, box.center().y() - kIcon / 2.0, kIcon, kIcon), icon,
                  FaIcon::Style::Solid, ink);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(rtl ? x : x + kIcon + kGap, box.top(), textWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_text);
}

void DetailsErrorButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) event->accept();
    else QWidget::mousePressEvent(event);
}

void DetailsErrorButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the button, after dragging off, falls through without running the
    // callback.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        event->accept();
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
