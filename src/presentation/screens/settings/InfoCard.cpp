/*
 * Lays out a settings card whose header is only painted. The column's top margin reserves the
 * header's height, and the body widget holding the rows sits beneath it. paintEvent draws the
 * card, the tinted strip, the icon and the title.
 */
#include "presentation/screens/settings/InfoCard.h"

#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr qreal kRadius = 14;
constexpr int kHeaderHeight = 36;
constexpr int kPad = 14;
constexpr int kIcon = 13;
} // namespace

InfoCard::InfoCard(char32_t icon, const QString &title, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_title(title)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(this);
    // The top margin equals kHeaderHeight, the strip that paintEvent draws, so no row overlaps it.
    column->setContentsMargins(0, kHeaderHeight, 0, 0);
    column->setSpacing(0);
    auto *body = new QWidget(this);
    body->setAttribute(Qt::WA_TranslucentBackground);
    m_content = new QVBoxLayout(body);
    m_content->setContentsMargins(kPad, kPad, kPad, kPad);
    m_content->setSpacing(10);
    column->addWidget(body);
}

void InfoCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(shape, MyThemApp::surface());
    // The header strip, clipped to the card's rounded top.
    p.save();
    // Clipping to the rounded shape keeps the tint's top corners inside the card's curve.
    p.setClipPath(shape);
    QColor tint = MyThemApp::primary();
    tint.setAlphaF(0.12);
    p.fillRect(QRectF(0, 0, width(), kHeaderHeight), tint);
    p.restore();
    p.setPen(QPen(MyThemApp::whiteAt(0.08), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The icon sits at the start side: 14 px from the left, or at width - 14 - 13 under
    // right-to-left.
    const qreal iconX = rtl ? width() - kPad - kIcon : kPad;
    FaIcon::paint(p, QRectF(iconX, (kHeaderHeight - kIcon) / 2.0, kIcon, kIcon), m_icon, FaIcon::Style::Regular,
                  MyThemApp::primary());
    QFont f = MyThemApp::font(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    p.setFont(f);
    p.setPen(Qt::white);
    // The title takes the rest of the strip, starting 8 px past the icon and running to the far
    // edge.
    const QRectF text = rtl ? QRectF(0, 0, iconX - 8, kHeaderHeight)
                            : QRectF(iconX + kIcon + 8, 0, width() - iconX - kIcon - 8, kHeaderHeight);
    // Upper-cased only when drawn; title() still returns the text as given.
    p.drawText(text, Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft), m_title.toUpper());
}
