/*
 * Paints a one-line label and value after an icon, measuring and eliding both itself. sizeHint
 * asks for their full widths, while minimumSizeHint lets a layout shrink the row to nothing. In
 * that case paintEvent cuts first the value and then the label to fit.
 */
#include "presentation/screens/settings/InfoRow.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kIcon = 12;
constexpr int kIconGap = 8;
constexpr int kLabelGap = 6;
constexpr int kHeight = 22;

QFont labelFont() { return MyThemApp::font(12); }
QFont valueFont() { return MyThemApp::font(12, QFont::DemiBold); }
} // namespace

InfoRow::InfoRow(char32_t icon, QWidget *parent) : QWidget(parent), m_icon(icon)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void InfoRow::setTexts(const QString &label, const QString &value)
{
    if (label == m_label && value == m_value) return;
    m_label = label;
    m_value = value;
    // The width hint depends on both texts, so the layout is told to ask for it again.
    updateGeometry();
    update();
}

QSize InfoRow::sizeHint() const
{
    const QString label = m_label + QLatin1Char(':');
    return QSize(kIcon + kIconGap + QFontMetrics(labelFont()).horizontalAdvance(label) + kLabelGap +
                     QFontMetrics(valueFont()).horizontalAdvance(m_value),
                 kHeight);
}

// With zero width allowed, a layout may narrow the row below its texts, and paintEvent then elides
// them.
QSize InfoRow::minimumSizeHint() const { return QSize(0, kHeight); }

void InfoRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Laid out from the start edge; mirrored boxes under right-to-left.
    // Absolute: the sides are worked out here already, the painter must not mirror them again.
    const Qt::Alignment side = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    // Maps a start-side offset to a box: with width 200, box(0, 12) is at x 0 in left-to-right and
    // at x 188 in right-to-left.
    const auto box = [&](int x, int w) { return rtl ? QRect(width() - x - w, 0, w, height()) : QRect(x, 0, w, height()); };
    QColor iconColour = MyThemApp::primary();
    iconColour.setAlphaF(0.7);
    const QRect icon = box(0, kIcon);
    FaIcon::paint(p, QRectF(icon.x(), (height() - kIcon) / 2.0, kIcon, kIcon), m_icon, FaIcon::Style::Solid,
                  iconColour);
    int x = kIcon + kIconGap;
    const QString label = m_label + QLatin1Char(':');
    const QFontMetrics lfm(labelFont());
    // A pixel of room: the advance is rounded, and the label must not be cut when it fits.
    const int labelWidth = std::min(lfm.horizontalAdvance(label) + 2, std::max(0, width() - x));
    p.setFont(labelFont());
    p.setPen(MyThemApp::whiteAt(0.45));
    p.drawText(box(x, labelWidth), Qt::AlignVCenter | side, lfm.elidedText(label, Qt::ElideRight, labelWidth));
    x += labelWidth + kLabelGap;
    // The value takes whatever remains after the label and its 6 px gap, or zero when nothing
    // remains.
    const int valueWidth = std::max(0, width() - x);
    const QFontMetrics vfm(valueFont());
    p.setFont(valueFont());
    p.setPen(Qt::white);
    p.drawText(box(x, valueWidth), Qt::AlignVCenter | side,
               vfm.elidedText(m_value, Qt::ElideRight, valueWidth));
}
