/*
 * Paints one information row directly instead of using child labels. The icon sits at the start
 * edge, followed by the label with a colon at its text's width and then the value filling what is
 * left; both texts are cut with an ellipsis when space runs short. Every x is measured from the
 * start edge and mirrored by place for right-to-left layouts. setLabel and setValue only store the
 * text and schedule a repaint.
 */
#include "presentation/screens/details/DetailsInfoRow.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kIcon = 14;
constexpr int kGap = 8;

QFont labelFont() { return MyThemApp::font(15, QFont::Bold); }
QFont valueFont() { return MyThemApp::font(15); }
} // namespace

DetailsInfoRow::DetailsInfoRow(char32_t icon, QColor labelColour, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_labelColour(std::move(labelColour))
{
    setFocusPolicy(Qt::NoFocus);
    // The fixed vertical policy keeps every row at kHeight while its width follows the column.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DetailsInfoRow::setLabel(const QString &label)
{
    m_label = label;
    update();
}

void DetailsInfoRow::setValue(const QString &value)
{
    m_value = value;
    update();
}

QSize DetailsInfoRow::sizeHint() const { return QSize(360, kHeight); }
QSize DetailsInfoRow::minimumSizeHint() const { return QSize(80, kHeight); }

void DetailsInfoRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int w = width();
    // place turns a start-relative x into a rect. In a right-to-left row 360 px wide, the icon at
    // x = 0 with width 14 lands at left = 360 − 0 − 14 = 346.
    auto place = [&](int x, int width) { return QRect(rtl ? w - x - width : x, 0, width, height()); };
    const QRect icon = place(0, kIcon);
    FaIcon::paint(p, QRectF(icon.left(), (height() - kIcon) / 2.0, kIcon, kIcon), m_icon, FaIcon::Style::Solid,
                  MyThemApp::primary());
    int x = kIcon + kGap;
    const QString label = m_label + QLatin1Char(':');
    const QFontMetrics lm(labelFont());
    const int full = lm.horizontalAdvance(label) + 2;
    // The label keeps its full width, capped by what remains after the icon and the gap and never
    // negative. With w = 100, x = 22 and full = 120, labelWidth is 78 and the label is elided.
    const int labelWidth = std::min(full, std::max(0, w - x));
    p.setFont(labelFont());
    p.setPen(m_labelColour);
    p.drawText(place(x, labelWidth), Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft),
               labelWidth < full ? lm.elidedText(label, Qt::ElideRight, labelWidth) : label);
    // 6 px separate the label from the value; rest is clamped to 0 when the label used up the row.
    x += labelWidth + 6;
    const int rest = std::max(0, w - x);
    const QFontMetrics vm(valueFont());
    p.setFont(valueFont());
    p.setPen(Qt::white);
    // The value is drawn whole only when it is narrower than the rest; otherwise it is elided to
    // fit.
    const QString value = vm.horizontalAdvance(m_value) < rest ? m_value : vm.elidedText(m_value, Qt::ElideRight, rest);
    p.drawText(place(x, rest), Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), value);
}
