/*
 * A single-line text widget with a themed font and a fixed colour. setText stores the text and
 * asks for a new layout and a repaint only when the text changes. sizeHint reports the full text
 * width, while minimumSizeHint allows zero width so layouts can shrink the label. paintEvent then
 * elides the text to whatever width the label got and aligns it to the leading side.
 */
#include "presentation/screens/player/PlayerTitleLabel.h"

#include "presentation/theme/MyThemApp.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

PlayerTitleLabel::PlayerTitleLabel(int pixelSize, bool bold, QColor color, QWidget *parent)
    : QWidget(parent), m_color(std::move(color))
{
    QFont f = MyThemApp::font(pixelSize, bold ? QFont::Bold : QFont::Normal);
    setFont(f);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PlayerTitleLabel::setText(const QString &text)
{
    if (text == m_text) return;
    m_text = text;
    updateGeometry();
    update();
}

QSize PlayerTitleLabel::sizeHint() const
{
    const QFontMetricsF m(font());
    // The fractional width and height are rounded up, plus a pixel or two of slack, so at its
    // preferred size the text fits without an ellipsis.
    return QSize(qCeil(m.horizontalAdvance(m_text)) + 1, qCeil(m.height()) + 2);
}

QSize PlayerTitleLabel::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void PlayerTitleLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(m_color);
    // Mixed texts ("episode 4 / 10" in Arabic) read in the page's direction.
    p.setLayoutDirection(layoutDirection());
    const QFontMetricsF m(font());
    const QString shown = m.elidedText(m_text, Qt::ElideRight, width());
    // The text starts on the row's start side: the right under a right-to-left page.
    p.drawText(rect(), Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading) | Qt::TextSingleLine,
               shown);
}
