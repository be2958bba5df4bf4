/*
 * Places layout items in lines that wrap at the available width, each line centred horizontally
 * and mirrored under right-to-left. A single private pass, arrange(), both measures and places:
 * heightForWidth and sizeHint call it without an output list to get only the height, and
 * setGeometry calls it with one to get each item's box, then moves those boxes into the layout's
 * rectangle. The layout owns its items and deletes those still held when it is destroyed.
 */
#include "presentation/widgets/TileFlowLayout.h"

#include <QWidget>

#include <algorithm>

TileFlowLayout::TileFlowLayout(QWidget *parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

// takeAt returns nullptr once the list is empty, which ends the loop after every remaining item is
// deleted.
TileFlowLayout::~TileFlowLayout()
{
    while (QLayoutItem *item = takeAt(0)) delete item;
}

void TileFlowLayout::setGaps(int horizontal, int vertical)
{
    // Negative gaps become zero; invalidate() makes Qt ask for the sizes again.
    m_hGap = std::max(0, horizontal);
    m_vGap = std::max(0, vertical);
    invalidate();
}

void TileFlowLayout::setPreferredPerLine(int count)
{
    // A count below one becomes one, so sizeHint always asks for at least one tile's width.
    m_preferredPerLine = std::max(1, count);
    invalidate();
}

void TileFlowLayout::addItem(QLayoutItem *item) { m_items.append(item); }

QLayoutItem *TileFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *TileFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int TileFlowLayout::heightForWidth(int width) const { return arrange(width, Qt::LeftToRight, nullptr); }

QSize TileFlowLayout::sizeHint() const
{
    if (m_items.isEmpty()) return {0, 0};
    // The first item's size hint stands for every tile, so this assumes the tiles share one size.
    const QSize box = m_items.first()->sizeHint();
    // As wide as the preferred count of tiles in one line when there is room; narrower places wrap.
    const int perLine = std::min<int>(m_preferredPerLine, int(m_items.size()));
    // Example: four tiles 100 wide with a 10 px gap give 4 * 100 + 3 * 10 = 430.
    const int width = perLine * box.width() + (perLine - 1) * m_hGap;
    return {width, heightForWidth(width)};
}

// One tile is the minimum, so a narrow place ends up with one tile per line.
QSize TileFlowLayout::minimumSize() const { return m_items.isEmpty() ? QSize() : m_items.first()->sizeHint(); }

void TileFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QWidget *owner = parentWidget();
    QList<QRect> boxes;
    arrange(rect.width(), owner ? owner->layoutDirection() : Qt::LeftToRight, &boxes);
    for (int i = 0; i < boxes.size(); ++i) {
        // arrange() gives boxes relative to (0, 0); they are moved to the layout's own rectangle
        // here.
        const QRect box = boxes[i].translated(rect.topLeft());
        // Tiles are placed as they are, also where a tile is wider than the line or not shown yet.
        if (QWidget *tile = m_items[i]->widget()) tile->setGeometry(box);
        else m_items[i]->setGeometry(box);
    }
}

int TileFlowLayout::arrange(int width, Qt::LayoutDirection direction, QList<QRect> *out) const
{
    const int count = int(m_items.size());
    int y = 0;
    int i = 0;
    while (i < count) {
        int lineWidth = 0;
        int lineHeight = 0;
        int end = i;
        // The first item of a line is always taken, even when it is wider than `width`, so each
        // line holds at least one item and the outer loop always advances.
        while (end < count) {
            const int w = m_items[end]->sizeHint().width();
            // Example: width 300, tiles 100 wide, gap 10: the running widths are 100, 210, then
            // 320 > 300 breaks, so two tiles go in each line.
            const int next = lineWidth == 0 ? w : lineWidth + m_hGap + w;
            if (end > i && next > width) break;
            lineWidth = next;
            lineHeight = std::max(lineHeight, m_items[end]->sizeHint().height());
            ++end;
        }
        if (out) {
            // A line wider than `width` (a single oversized tile) gets a negative x and sticks out
            // on both sides.
            int x = (width - lineWidth) / 2;
            for (int k = i; k < end; ++k) {
                const QSize s = m_items[k]->sizeHint();
                // Mirroring example: in width 300, a box at x 40 and 100 wide (right 139) moves to
                // x 300 - 139 - 1 = 160.
                QRect r(x, y, s.width(), s.height());
                // Reading order runs from the right under right-to-left.
                if (direction == Qt::RightToLeft) r.moveLeft(width - r.right() - 1);
                out->append(r);
                x += s.width() + m_hGap;
            }
        }
        y += lineHeight;
        i = end;
        // The vertical gap goes only between lines, so the height is the sum of the line heights
        // plus the gaps; no items gives 0.
        if (i < count) y += m_vGap;
    }
    return y;
}
