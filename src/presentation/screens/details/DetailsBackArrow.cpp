/*
 * Paints a 40-pixel rounded square with a white chevron that turns to face the start side under
 * right-to-left, and runs its callback on a tap. The page decides when it is lit through
 * setFocused. A left press is accepted so that the release also comes here.
 */
#include "presentation/screens/details/DetailsBackArrow.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr char32_t kChevronLeft = 0xf053;
constexpr char32_t kChevronRight = 0xf054;
} // namespace

DetailsBackArrow::DetailsBackArrow(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
}

void DetailsBackArrow::setFocused(bool focused)
{
    if (m_focused == focused) return;
    m_focused = focused;
    update();
}

void DetailsBackArrow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The one-pixel inset keeps the 2-pixel lit edge inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, 10, 10);
    if (m_focused) {
        p.fillPath(path, MyThemApp::primary());
        p.setPen(QPen(MyThemApp::detailsBrightRed(), 2));
        p.drawPath(path);
    } else {
        p.fillPath(path, MyThemApp::detailsBackIdle());
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The 38-pixel box less 11 pixels on each side leaves a 16-pixel chevron.
    FaIcon::paint(p, box.adjusted(11, 11, -11, -11), rtl ? kChevronRight : kChevronLeft, FaIcon::Style::Solid,
                  Qt::white);
}

void DetailsBackArrow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) event->accept();
    else QWidget::mousePressEvent(event);
}

void DetailsBackArrow::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the square, after dragging off, runs nothing. So does a tap before any
    // callback is set.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        event->accept();
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
