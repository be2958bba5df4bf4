/*
 * Paints one sidebar row for a section and turns a left click into its tap action. Painting reads
 * two levels from RowLooks, selectedLook and focusedLook, and scales colours by them: a focus glow
 * and ring, a primary tint and end dot, and a text colour from dimmed white to white. The row sits
 * inside a kMargin border left free for the glow. Icon, label and dot are placed from the start
 * side and mirrored for right-to-left layouts.
 */
#include "presentation/screens/tv/SectionSidebarRow.h"

#include "presentation/theme/ColourMix.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/RowLooks.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr qreal kRadius = 12;
constexpr qreal kPadding = 14;
constexpr qreal kIcon = 16;
constexpr qreal kGap = 12;
constexpr qreal kDot = 6;

// Returns a copy with only the alpha replaced, so the theme colour passed in is left as it was.
QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}
} // namespace

SectionSidebarRow::SectionSidebarRow(char32_t icon, const QString &label, bool selected, bool focused,
                                     std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_label(label), m_looks(new RowLooks(this, selected, focused)),
      m_onTap(std::move(onTap))
{
    // The row never takes keyboard focus; its lit look comes only from setFocused, so keys stay
    // with whatever owns the rows.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SectionSidebarRow::setLabel(const QString &label)
{
    m_label = label;
    update();
}

void SectionSidebarRow::setSelected(bool selected) { m_looks->setSelected(selected); }
void SectionSidebarRow::setFocused(bool focused) { m_looks->setFocused(focused); }
bool SectionSidebarRow::isSelected() const { return m_looks->selected(); }
bool SectionSidebarRow::isFocused() const { return m_looks->focused(); }

// 52 + 2·4 = 60 px high, so the glow margin is part of the widget's height; 170 is only the
// preferred width.
QSize SectionSidebarRow::sizeHint() const { return QSize(170, kHeight + 2 * kMargin); }

QRect SectionSidebarRow::rowRect() const
{
    // The clamp keeps the width at 0 rather than negative when the widget is narrower than the two
    // margins.
    return QRect(kMargin, kMargin, std::max(0, width() - 2 * kMargin), kHeight);
}

void SectionSidebarRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF row(rowRect());
    const qreal s = m_looks->selectedLook();
    const qreal f = m_looks->focusedLook();
    const QColor ring = MyThemApp::focusRing();
    QPainterPath shape;
    shape.addRoundedRect(row, kRadius, kRadius);

    if (f > 0) {
        // Three strokes from wide and faint to narrow and strong: i = 3 draws 6 px at alpha
        // 0.10·f/3, and i = 1 draws 2 px at 0.10·f. Half of the widest stroke, 3 px, falls outside
        // the row and inside the 4 px margin.
        for (int i = 3; i >= 1; --i) {
            p.setPen(QPen(withAlpha(ring, 0.10 * f * (4 - i) / 3.0), i * 2.0));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape);
        }
    }
    p.fillPath(shape, MyThemApp::card());
    if (s > 0) p.fillPath(shape, withAlpha(MyThemApp::primary(), 0.22 * s));
    if (f > 0) p.strokePath(shape, QPen(withAlpha(ring, f), 2));

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The text colour goes from dimmed white at s = 0 to white at s = 1, and the icon uses the
    // same colour.
    const QColor text = mix(MyThemApp::dimmedWhite(), Qt::white, s);
    const QRectF icon(rtl ? row.right() - kPadding - kIcon : row.left() + kPadding, row.center().y() - kIcon / 2, kIcon,
                      kIcon);
    FaIcon::paint(p, icon, m_icon, FaIcon::Style::Solid, text);

    // The dot at the end side, fading in with the selection; the label takes the room between.
    const QRectF dot(rtl ? row.left() + kPadding : row.right() - kPadding - kDot, row.center().y() - kDot / 2, kDot,
                     kDot);
    if (s > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(MyThemApp::primary(), s));
        p.drawEllipse(dot);
    }
    // Example with a 170 px widget: the row is 162 wide, start = 14 + 16 + 12 = 42 and end = 14 +
    // 6 + 12 = 32, so the label gets 162 − 74 = 88 px and is elided to fit.
    const qreal start = kPadding + kIcon + kGap;
    const qreal end = kPadding + kDot + kGap;
    const qreal w = std::max<qreal>(0, row.width() - start - end);
    const QRectF label(rtl ? row.left() + end : row.left() + start, row.top(), w, row.height());
    p.setFont(MyThemApp::font(15, m_looks->selected() ? QFont::Bold : QFont::Medium));
    p.setPen(text);
    // AlignAbsolute makes AlignRight mean the physical right, which is the start side in
    // right-to-left layouts.
    p.drawText(label, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
               QFontMetricsF(p.font()).elidedText(m_label, Qt::ElideRight, w));
}

void SectionSidebarRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void SectionSidebarRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A tap needs a left press on this row and a left release inside it. Releasing outside only
    // clears the press.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tap && m_onTap) m_onTap();
}
