/*
 * Paints the overlay's text as centred, wrapped lines stacked upward from the bottom padding and
 * inset. Each line sits on its own shaded box, as wide as its glyphs. setText and setBottomInset
 * repaint only when the value changes, and paintEvent lays the text out again on every paint.
 */
#include "presentation/widgets/player/PlayerSubtitleOverlay.h"

#include "presentation/theme/MyThemApp.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kSidePadding = 16;
constexpr int kBottomPadding = 24;
constexpr int kFontPixels = 32;
constexpr qreal kLineHeight = 1.4;
const QColor kBackground = QColor::fromRgba(MyThemApp::kVideoTextShade);

} // namespace

PlayerSubtitleOverlay::PlayerSubtitleOverlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void PlayerSubtitleOverlay::setText(const QString &text)
{
    if (text == m_text) return;
    m_text = text;
    update();
}

void PlayerSubtitleOverlay::setBottomInset(int inset)
{
    inset = std::max(0, inset);
    if (inset == m_bottomInset) return;
    m_bottomInset = inset;
    update();
}

void PlayerSubtitleOverlay::paintEvent(QPaintEvent *)
{
    // Text that is only whitespace paints nothing. So does a view narrower than the two side
    // paddings together (32 px).
    const QString text = m_text.trimmed();
    const qreal width = this->width() - 2 * kSidePadding;
    if (text.isEmpty() || width <= 0) return;

    QFont font = this->font();
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Normal);
    QString lines = text;
    // Hard line breaks become Unicode line separators, so QTextLayout breaks there within one
    // paragraph.
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);

    // Every line takes 32 × 1.4 = 44.8 px whatever its own font height, so y ends as the block's
    // total height.
    const qreal lineHeight = kFontPixels * kLineHeight;
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Each line sits in the middle of its 1.4 line box.
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        y += lineHeight;
    }
    layout.endLayout();

    // The block's bottom edge rests kBottomPadding plus the inset above the view's bottom. With
    // two lines in a 720 px view and no inset, origin.y is 720 − 24 − 89.6 = 606.4.
    const QPointF origin(kSidePadding, height() - kBottomPadding - m_bottomInset - y);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF glyphs = line.naturalTextRect();
        // The shade spans the full 44.8 px line box, while naturalTextRect supplies only the
        // horizontal extent of the centred glyphs.
        const QRectF box(origin.x() + glyphs.x(), origin.y() + i * lineHeight, glyphs.width(), lineHeight);
        painter.fillRect(box, kBackground);
    }
    painter.setPen(Qt::white);
    layout.draw(&painter, origin);
}
