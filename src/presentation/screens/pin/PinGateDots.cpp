/*
 * Paints the PIN gate's row of dots itself, centred in a fixed-size widget that is widened by the
 * shake's room on both sides. setState only stores the digit count and the error look. The shake's
 * moved signal triggers a repaint, and paintEvent adds the shake's current offset.
 */
#include "presentation/screens/pin/PinGateDots.h"

#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/PinKeypad.h"
#include "presentation/widgets/ShakeFeedback.h"

#include <QPainter>

namespace {
// One cell is a dot plus its margin on each side.
constexpr int kCell = PinKeypad::kDotSize + 2 * PinKeypad::kDotMargin;
} // namespace

PinGateDots::PinGateDots(ShakeFeedback *shake, QWidget *parent) : QWidget(parent), m_shake(shake)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // Room on both sides for the shake, so the moved row is never cut.
    setFixedSize(kCount * kCell + 2 * ShakeFeedback::kRoom, PinKeypad::kDotSize + 2);
    connect(m_shake, &ShakeFeedback::moved, this, [this] { update(); });
}

void PinGateDots::setState(int filled, bool errorLook)
{
    if (filled == m_filled && errorLook == m_errorLook) return;
    m_filled = filled;
    m_errorLook = errorLook;
    update();
}

void PinGateDots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the row of cells in the widget, so the shake room is split evenly on both sides,
    // then shifts the whole row by the shake's offset.
    const qreal left = (width() - kCount * kCell) / 2.0 + m_shake->offset();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < kCount; ++i) {
        // Dots fill in reading order, so from the right under right-to-left.
        const int slot = rtl ? kCount - 1 - i : i;
        const QRectF box(left + slot * kCell + PinKeypad::kDotMargin, 1, PinKeypad::kDotSize, PinKeypad::kDotSize);
        QColor border = MyThemApp::focusRing();
        QColor fill = i < m_filled ? border : QColor(Qt::transparent);
        // The error look overrides the count: every dot, typed or not, is drawn fully in the
        // danger colour.
        if (m_errorLook) border = fill = MyThemApp::danger();
        p.setPen(QPen(border, 2));
        p.setBrush(fill);
        // Inset by 1 px so the 2 px pen stays inside the box and is not clipped at the widget's
        // edge.
        p.drawEllipse(box.adjusted(1, 1, -1, -1));
    }
}
