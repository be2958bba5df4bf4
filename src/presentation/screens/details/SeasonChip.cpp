/*
 * Draws one pill-shaped season chip, with a picture at its leading edge and the label after it.
 * The label sits on the right in right-to-left layouts. setLook picks one of three looks: plain,
 * selected, or selected while the chips hold the remote's focus. A left click that is both pressed
 * and released inside the chip calls the tap callback.
 */
#include "presentation/screens/details/SeasonChip.h"

#include "presentation/screens/details/DetailsPicture.h"
#include "presentation/theme/MyThemApp.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr char32_t kTv = 0xf26c;
constexpr int kPicture = 26;
constexpr int kPad = 5;
constexpr int kGap = 8;
constexpr int kEnd = 14;
} // namespace

SeasonChip::SeasonChip(QString key, QString picture, QWidget *parent) : QWidget(parent), m_key(std::move(key))
{
    // The chip never takes keyboard focus itself. Its focused look comes only from setLook, and
    // the Fixed size policy makes the layout use sizeHint exactly.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    m_picture = new DetailsPicture(QSize(kPicture, kPicture), 7, kTv, this);
    QColor faint = MyThemApp::primary();
    faint.setAlphaF(0.25f);
    m_picture->setFill(faint, Qt::white);
    m_picture->setAddress(picture);
}

QFont SeasonChip::labelFont() const { return MyThemApp::font(14, m_selected ? QFont::Bold : QFont::Medium); }

void SeasonChip::setLabel(const QString &label)
{
    m_label = label;
    updateGeometry();
    update();
}

void SeasonChip::setLook(bool selected, bool focused)
{
    if (m_selected == selected && m_focused == focused) return;
    m_selected = selected;
    m_focused = focused;
    updateGeometry();
    update();
}

QSize SeasonChip::sizeHint() const
{
    // The width is measured with the bold font in every look, so a chip does not resize when its
    // label turns bold. A label advance of 70 px gives 5 + 26 + 8 + 70 + 14 = 123 px.
    return QSize(kPad + kPicture + kGap + QFontMetrics(MyThemApp::font(14, QFont::Bold)).horizontalAdvance(m_label) + kEnd,
                 kHeight);
}

void SeasonChip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The picture sits kPad from the leading edge. It is mirrored in right-to-left layouts and
    // centred vertically: (36 − 26) / 2 = 5 px.
    m_picture->move(rtl ? width() - kPad - kPicture : kPad, (height() - kPicture) / 2);
}

void SeasonChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1 px inset keeps the 1.5 px selected edge inside the widget, and a radius of half the
    // height makes the ends round.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, box.height() / 2, box.height() / 2);
    QColor ink;
    if (m_selected && m_focused) {
        p.fillPath(path, MyThemApp::detailsBrightRed());
        ink = Qt::white;
    } else if (m_selected) {
        p.fillPath(path, MyThemApp::whiteAt(0.06));
        p.setPen(QPen(MyThemApp::primary(), 1.5));
        p.drawPath(path);
        ink = MyThemApp::detailsBrightRed();
    } else {
        p.fillPath(path, MyThemApp::whiteAt(0.06));
        ink = MyThemApp::whiteAt(0.55);
    }
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int start = kPad + kPicture + kGap;
    // The text starts after pad, picture and gap (39 px) and leaves kEnd at the far side. In
    // right-to-left layouts the same width is placed from x = 14, so the text ends before the
    // picture.
    const QRect text(rtl ? kEnd : start, 0, std::max(0, width() - start - kEnd), height());
    p.setFont(labelFont());
    p.setPen(ink);
    // AlignAbsolute makes Left and Right mean physical sides, so the direction is chosen here and
    // not mirrored again.
    p.drawText(text, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_label);
}

void SeasonChip::mousePressEvent(QMouseEvent *event)
{
    // Accepting the left press makes the matching release come to this chip.
    if (event->button() == Qt::LeftButton) event->accept();
    else QWidget::mousePressEvent(event);
}

void SeasonChip::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap fires only if the release lands inside the chip and a callback is set. Any other
    // release goes to the base class.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        event->accept();
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
