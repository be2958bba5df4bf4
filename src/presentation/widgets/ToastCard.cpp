/*
 * Lays out and paints the toast card behind the ToastLook interface. layOut() works out every
 * rectangle once, in left-to-right terms, from the area's width. It then mirrors them all with
 * QStyle::visualRect for right-to-left, wraps and cuts the texts, and returns the region the toast
 * covers. paint() and closesAt() only read what layOut() stored, so layOut() must run before them
 * and again whenever the area, the toast or the direction changes. Windows wider than 768 px get
 * the larger fonts, heights and offsets.
 */
#include "presentation/widgets/ToastCard.h"

#include "presentation/theme/MyThemApp.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextLayout>

namespace {

constexpr int kRadius = 20;
constexpr int kBottomGap = 14;
constexpr int kBubblesSize = 50;
constexpr int kBadgeWidth = 42;
constexpr int kBadgeHeight = 45;
constexpr int kBadgeBodyHeight = 37;
constexpr int kKindIconHeight = 18;
constexpr int kCloseSize = 22;
constexpr int kEndPadding = 16;

// Strictly above 768, matching sideMarginFor's first band (768 and below).
bool isWide(int windowWidth) { return windowWidth > 768; }

QFont titleFont(bool wide) { return MyThemApp::font(wide ? 22 : 18, QFont::DemiBold); }
QFont messageFont(bool wide) { return MyThemApp::font(wide ? 16 : 14, QFont::Normal); }

// The toast colour with its HSL lightness lowered by 0.1, for the decorations.
QColor darker10(const QColor &color)
{
    const QColor hsl = color.toHsl();
    // Lightness is clamped at zero so an already dark colour stays valid; hue, saturation and
    // alpha are kept.
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), qMax(0.0f, hsl.lightnessF() - 0.1f), hsl.alphaF());
}

// Lays `text` out in lines of `width` and keeps at most `maxLines`, the last one cut with an
// ellipsis when text remains after it.
QStringList wrapWithEllipsis(const QString &text, const QFont &font, int width, int maxLines,
                             Qt::LayoutDirection direction)
{
    // Hard breaks become Unicode line separators, which QTextLayout breaks at inside one
    // paragraph; "\r\n" is replaced first so it yields one separator, not two.
    QString flowing = text;
    flowing.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextLayout layout(flowing, font);
    QTextOption option;
    option.setTextDirection(direction);
    // A word longer than the width is broken inside the word instead of running past the card.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<QPair<int, int>> spans;
    layout.beginLayout();
    // Only each line's start and length are kept; the lines are redrawn one by one later, so their
    // positions here do not matter.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();

    // A line that ends at a hard break still carries the separator, and wrapped lines can keep
    // edge spaces; both are removed for drawing.
    const auto clean = [](QString s) {
        s.remove(QChar::LineSeparator);
        return s.trimmed();
    };
    QStringList lines;
    // maxLines is capped at the number of lines actually laid out, so a short message keeps all
    // its lines.
    const int kept = qMin(maxLines, int(spans.size()));
    for (int i = 0; i < kept; ++i) lines << clean(flowing.mid(spans[i].first, spans[i].second));
    // Only when lines remain after the last kept one: that line is rebuilt from its start to the
    // end of the text (or to its next hard break) and elided to the width.
    if (kept > 0 && spans.size() > kept) {
        const int start = spans[kept - 1].first;
        QString rest = flowing.mid(start);
        const int breakAt = rest.indexOf(QChar::LineSeparator);
        const bool forced = breakAt >= 0;
        if (forced) rest = rest.left(breakAt);
        rest = rest.trimmed();
        const QFontMetrics fm(font);
        // After a hard line break the rest would fit; the ellipsis still tells that more was cut.
        QString last = fm.elidedText(rest, Qt::ElideRight, width);
        // Example: "A\nB\nC\nD\nE" with four lines kept makes the last line "D", which fits whole,
        // so it becomes "D…" to show that "E" was cut.
        if (last == rest) last = fm.elidedText(rest + QChar(0x2026), Qt::ElideRight, width);
        lines.last() = last;
    }
    return lines;
}

} // namespace

int ToastCard::cardHeightFor(int windowWidth) { return isWide(windowWidth) ? 130 : 100; }

int ToastCard::sideMarginFor(int windowWidth)
{
    // Example: 1000 px wide gives 300 per side and a 400 px card; 800 gives 160 and a 480 px card;
    // 500 gives 5 and a 490 px card.
    const qreal share = windowWidth <= 768 ? 0.01 : windowWidth <= 992 ? 0.20 : 0.30;
    return qRound(windowWidth * share);
}

// Under right-to-left, visualRect mirrors `r` horizontally within m_area; under left-to-right it
// returns `r` unchanged.
QRect ToastCard::visual(const QRect &r) const { return QStyle::visualRect(m_direction, m_area, r); }

QRegion ToastCard::layOut(const QRect &area, const ToastInfo &toast, Qt::LayoutDirection direction)
{
    m_area = area;
    m_direction = direction;
    const int width = area.width();
    const bool wide = isWide(width);
    m_wide = wide;
    const int margin = sideMarginFor(width);
    const int cardHeight = cardHeightFor(width);

    // Laid out left-to-right, then mirrored as a whole for right-to-left.
    const QRect card(margin, area.height() - kBottomGap - cardHeight, width - 2 * margin, cardHeight);
    // The bubbles fill the card's bottom-start 50 × 50 corner; the badge starts 12 - 45 = 33 px
    // above the card's top, so it juts out over the card.
    const QRect bubbles(card.left(), card.bottom() + 1 - kBubblesSize, kBubblesSize, kBubblesSize);
    const QRect badge(card.left() + 14, card.top() + 12 - kBadgeHeight, kBadgeWidth, kBadgeHeight);

    const int textLeft = card.left() + (wide ? 72 : 62);
    const int textRight = card.right() - kEndPadding;
    const QFontMetrics titleMetrics(titleFont(wide));
    const int titleTop = card.top() + (wide ? 18 : 12);
    // The close mark is vertically centred on the title's line, with its right edge at the text's
    // right edge.
    const QRect close(textRight - kCloseSize + 1, titleTop + (titleMetrics.height() - kCloseSize) / 2, kCloseSize,
                      kCloseSize);
    // The title stops 8 px before the close mark, so a long title is elided before it reaches the
    // cross.
    const QRect title(QPoint(textLeft, titleTop), QPoint(close.left() - 8, titleTop + titleMetrics.height() - 1));

    const QFont bodyFont = messageFont(wide);
    const QFontMetrics bodyMetrics(bodyFont);
    m_messageLineHeight = bodyMetrics.lineSpacing();
    const int messageTop = title.bottom() + 1 + (wide ? 6 : 4);
    const int messageBottom = card.bottom() - (wide ? 12 : 8);
    // Counts the whole message lines between the title and the bottom padding; at least one, even
    // if the space is smaller.
    const int fitting = qMax(1, (messageBottom - messageTop + 1) / m_messageLineHeight);
    // Capped at six lines when wide and four otherwise, and never more than fit.
    const int maxLines = qMin(wide ? 6 : 4, fitting);
    const int messageWidth = textRight - textLeft + 1;
    m_lines = wrapWithEllipsis(toast.message, bodyFont, messageWidth, maxLines, m_direction);
    // The message box is exactly as tall as the lines kept, so the painted rows match it.
    const QRect message(textLeft, messageTop, messageWidth, int(m_lines.size()) * m_messageLineHeight);

    // Elided to the final title width, so paint() draws the stored text without measuring again.
    m_titleText = titleMetrics.elidedText(toast.title, Qt::ElideRight, title.width());
    m_card = visual(card);
    m_bubbles = visual(bubbles);
    m_badge = visual(badge);
    m_close = visual(close);
    m_title = visual(title);
    m_message = visual(message);

    // The card with its shadow, and the badge above it.
    return QRegion(m_card.adjusted(-8, -6, 8, 12)) + QRegion(m_badge);
}

void ToastCard::paint(QPainter &p, const ToastInfo &toast) const
{
    const bool wide = m_wide;
    // ToastKind::Soft uses the success colour; every other kind uses the primary colour.
    const QColor base = QColor::fromRgba(toast.kind == ToastKind::Soft ? MyThemApp::kSuccess : MyThemApp::kPrimary);
    const QColor tint = darker10(base);

    p.setRenderHint(QPainter::Antialiasing);

    // A soft shadow under the card stands for its raised look.
    for (int i = 0; i < 6; ++i) {
        QPainterPath shadow;
        // At most (i = 5) the shadow reaches 5 px to each side, 2 px above and 9 px below the
        // card, which lies inside the region layOut() returns (8, 6, 8 and 12 px).
        shadow.addRoundedRect(QRectF(m_card).adjusted(-i, -i + 3, i, i + 4), kRadius + i, kRadius + i);
        p.fillPath(shadow, QColor::fromRgba(MyThemApp::kToastShadow));
    }

    QPainterPath card;
    card.addRoundedRect(QRectF(m_card), kRadius, kRadius);
    p.fillPath(card, base);

    // Clipping to the rounded card cuts the big circle at the bottom corner along the card's edge;
    // save/restore drops the clip before the badge, which lies partly above the card.
    p.save();
    p.setClipPath(card);
    paintBubbles(p, tint);
    p.restore();

    paintBadge(p, tint, toast.kind);

    // Texts are never mirrored as pictures; only their places and alignment follow the direction.
    const Qt::Alignment side = Qt::AlignAbsolute | (m_direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    // With AlignAbsolute, AlignLeft and AlignRight are physical sides, so right-to-left text is
    // set against the right edge of its mirrored box.
    p.setLayoutDirection(m_direction);
    p.setPen(Qt::white);
    p.setFont(titleFont(wide));
    p.drawText(m_title, int(side | Qt::AlignVCenter) | Qt::TextSingleLine, m_titleText);

    QPen closePen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(closePen);
    // A 6 px inset on each side of the 22 px box leaves a 10 × 10 cross.
    const QRectF cross = QRectF(m_close).adjusted(6, 6, -6, -6);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());

    p.setPen(Qt::white);
    p.setFont(messageFont(wide));
    // Each line gets its own row of lineSpacing() height, the same height layOut() used to count
    // how many lines fit.
    for (int i = 0; i < m_lines.size(); ++i) {
        const QRect line(m_message.left(), m_message.top() + i * m_messageLineHeight, m_message.width(),
                         m_messageLineHeight);
        p.drawText(line, int(side | Qt::AlignVCenter) | Qt::TextSingleLine, m_lines.at(i));
    }
}

void ToastCard::paintBubbles(QPainter &p, const QColor &tint) const
{
    // Drawn in left-to-right terms inside the 50 × 50 corner; mirrored for right-to-left.
    const bool rtl = m_direction == Qt::RightToLeft;
    const QRectF box(m_bubbles);
    // Offsets are measured from the box's left edge, or from its right edge under right-to-left,
    // so the pattern mirrors.
    const auto at = [&](qreal dx, qreal dy) { return QPointF(rtl ? box.right() + 1 - dx : box.left() + dx, box.top() + dy); };
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawEllipse(at(6, 48), 21, 21);
    p.drawEllipse(at(34, 22), 7.5, 7.5);
    p.drawEllipse(at(41, 42), 4.5, 4.5);
    p.drawEllipse(at(18, 8), 3.5, 3.5);
}

void ToastCard::paintBadge(QPainter &p, const QColor &tint, ToastKind kind) const
{
    const bool rtl = m_direction == Qt::RightToLeft;
    const QRectF box(m_badge);
    const auto at = [&](qreal dx, qreal dy) { return QPointF(rtl ? box.right() + 1 - dx : box.left() + dx, box.top() + dy); };

    // A round speech bubble whose tail points down towards the start side.
    QPainterPath body;
    // The body ellipse fills the box's width and so is the same in both directions; only the tail
    // is placed through the mirroring at().
    body.addEllipse(QRectF(box.left(), box.top(), kBadgeWidth, kBadgeBodyHeight));
    QPainterPath tail;
    // The tail's tip at (3, 45) reaches the badge's full height at the start side.
    tail.moveTo(at(9, 27));
    tail.quadTo(at(9, 38), at(3, kBadgeHeight));
    tail.quadTo(at(17, 42), at(24, 34));
    tail.closeSubpath();
    p.fillPath(body.united(tail), tint);

    // The mark is centred on the round body, not on the whole badge with its tail: (42 - 18) / 2 =
    // 12 across, (37 - 18) / 2 = 9.5 down.
    const qreal iconLeft = box.left() + (kBadgeWidth - kKindIconHeight) / 2.0;
    const qreal iconTop = box.top() + (kBadgeBodyHeight - kKindIconHeight) / 2.0;
    paintKindMark(p, QRectF(iconLeft, iconTop, kKindIconHeight, kKindIconHeight), kind);
}

void ToastCard::paintKindMark(QPainter &p, const QRectF &box, ToastKind kind)
{
    // save/restore keeps this pen and empty brush from reaching the text that paint() draws
    // afterwards.
    p.save();
    QPen pen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Points are given as fractions of the mark's box, so the mark scales with the box.
    const auto at = [&](qreal fx, qreal fy) { return QPointF(box.left() + fx * box.width(), box.top() + fy * box.height()); };
    if (kind == ToastKind::Soft) {
        // A check mark for Soft, a cross for every other kind.
        const QPointF check[] = {at(0.12, 0.54), at(0.40, 0.80), at(0.88, 0.22)};
        p.drawPolyline(check, 3);
    } else {
        p.drawLine(at(0.18, 0.18), at(0.82, 0.82));
        p.drawLine(at(0.82, 0.18), at(0.18, 0.82));
    }
    p.restore();
}
