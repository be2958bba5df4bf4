/*
 * Lays out a text with word wrapping, keeps at most a set number of lines, cuts the last kept line
 * with an ellipsis when more text remains, and paints those lines one line spacing apart. linesFor
 * does the layout for a given width, and both heightForWidth and paintEvent call it, so the height
 * the layout reserves always matches the lines drawn. Each line is placed on the start side of its
 * row by startSideBox, which follows the widget's layout direction.
 */
#include "presentation/screens/youtube/YoutubeClampedText.h"

#include "presentation/screens/youtube/YoutubeTextBox.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

// A maxLines of 0 or less is raised to 1, so any text that is not empty shows at least one line.
YoutubeClampedText::YoutubeClampedText(const QString &text, int maxLines, const QFont &font, const QColor &colour,
                                       QWidget *parent)
    : QWidget(parent), m_text(text), m_maxLines(std::max(1, maxLines)), m_font(font), m_colour(colour)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height-for-width lets parent layouts ask heightForWidth, so the box grows with the number of
    // wrapped lines.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList YoutubeClampedText::linesFor(int width) const
{
    QStringList lines;
    // A zero width or an empty text gives no lines, so heightForWidth returns 0.
    if (width <= 0 || m_text.isEmpty()) return lines;
    QTextLayout layout(m_text, m_font);
    QTextOption option;
    // A word wider than the line is broken mid-word instead of running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        lines << m_text.mid(line.textStart(), line.textLength());
        // Example: maxLines 2 and a text that wraps into four lines. The second line ends before
        // the text does, so it is replaced by everything from its start on, with whitespace
        // simplified and elided to the width.
        if (lines.size() == m_maxLines && line.textStart() + line.textLength() < m_text.size()) {
            // The rest of the text goes into the last line, cut with an ellipsis.
            lines.last() = QFontMetrics(m_font).elidedText(m_text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
        }
    }
    layout.endLayout();
    // Trimming drops the spaces left at the wrap points.
    for (QString &l : lines) l = l.trimmed();
    return lines;
}

int YoutubeClampedText::heightForWidth(int width) const
{
    // Example: three lines at a line spacing of 20 give 60.
    return int(linesFor(width).size()) * QFontMetrics(m_font).lineSpacing();
}

QSize YoutubeClampedText::sizeHint() const { return {200, QFontMetrics(m_font).lineSpacing()}; }

void YoutubeClampedText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(m_font);
    p.setPen(m_colour);
    const int step = QFontMetrics(m_font).lineSpacing();
    // AlignAbsolute keeps Left from being mirrored, because startSideBox has already placed the
    // box on the correct side.
    QTextOption option(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(layoutDirection());
    int y = 0;
    for (const QString &line : linesFor(width())) {
        p.drawText(startSideBox(QRectF(0, y, width(), step), QFontMetrics(m_font).horizontalAdvance(line), layoutDirection()),
                   line, option);
        y += step;
    }
}
