/*
 * Computes where tiles go for a given view width. The tile width comes from the columns, padding
 * and spacing. The tile height follows that width by `aspect`, or is the fixed `rowHeight`. Every
 * rectangle, the content height and the visible index range are built from those two sizes and the
 * row extent. Because of that, a view too narrow for its padding gives zero or negative widths,
 * and callers check for these before using the results.
 */
#include "presentation/kit/TileLayout.h"

#include <algorithm>
#include <cmath>

TileLayout TileLayout::grid(int columns, qreal aspect, qreal padding, qreal spacing)
{
    TileLayout l;
    l.columns = std::max(1, columns);
    l.aspect = aspect;
    l.padding = padding;
    l.spacing = spacing;
    // A grid spaces its rows by the same amount as its columns; only list() sets a separate row
    // gap.
    l.rowGap = spacing;
    return l;
}

TileLayout TileLayout::list(qreal rowHeight, qreal padding, qreal rowGap)
{
    TileLayout l;
    l.columns = 1;
    l.rowHeight = rowHeight;
    l.padding = padding;
    l.spacing = 0;
    l.rowGap = rowGap;
    return l;
}

qreal TileLayout::tileWidth(qreal viewWidth) const
{
    // Example: view 400, padding 10, 3 columns, spacing 10 gives (400 - 20 - 20) / 3 = 120. The
    // result goes negative when padding and spacing exceed the view.
    return (viewWidth - 2 * padding - (columns - 1) * spacing) / qreal(columns);
}

qreal TileLayout::tileHeight(qreal viewWidth) const
{
    if (aspect <= 0) return rowHeight;
    const qreal w = tileWidth(viewWidth);
    return w > 0 ? w / aspect : 0;
}

QRectF TileLayout::rect(int index, qreal viewWidth, bool rightToLeft) const
{
    const int row = index / columns;
    int column = index % columns;
    // Mirrors the column and not the index order: with 3 columns, column 0 lands in the last slot
    // and column 2 in the first.
    if (rightToLeft) column = columns - 1 - column;
    const qreal w = std::max<qreal>(0, tileWidth(viewWidth));
    return {padding + column * (w + spacing), padding + row * rowExtent(viewWidth), w, tileHeight(viewWidth)};
}

qreal TileLayout::contentHeight(int count, qreal viewWidth) const
{
    if (count <= 0) return 0;
    // Every row counts its gap below it, but the last row has none, so one gap comes off. Example:
    // 5 tiles in 2 columns is 3 rows; with height 120, gap 10 and padding 10 this is 20 + 3 * 130
    // - 10 = 400.
    return 2 * padding + rowCount(count) * rowExtent(viewWidth) - rowGap;
}

QPair<int, int> TileLayout::shownRange(int count, qreal offset, qreal viewWidth, qreal viewHeight) const
{
    const qreal extent = rowExtent(viewWidth);
    // A zero-size tile would make the extent divide by zero or give nonsense rows, so that case
    // reports no tiles.
    if (count <= 0 || tileHeight(viewWidth) <= 0 || tileWidth(viewWidth) <= 0) return {0, -1};
    // An offset still inside the top padding gives a negative row, which is clamped to row 0.
    const int firstRow = std::max(0, int(std::floor((offset - padding) / extent)));
    const int lastRow = std::max(firstRow, int(std::floor((offset + viewHeight - padding) / extent)));
    const int first = std::min(count, firstRow * columns);
    // The last visible row may be partly filled, so its end is clamped to the last real index.
    const int last = std::min(count - 1, (lastRow + 1) * columns - 1);
    return {first, last};
}
