#pragma once
#include <QPair>
#include <QRectF>

// Where the tiles of a list or grid sit: `columns` equal columns inside `padding`, `spacing`
// apart, rows `rowGap` apart; a tile's height follows its width by `aspect` (width to height), or
// is `rowHeight` when `aspect` is 0. The first column is at the start side of the reading
// direction. Plain data, so the scroll rules and tests compute with it without a widget.
struct TileLayout {
    int columns = 1;
    qreal padding = 10;
    qreal spacing = 10;
    qreal rowGap = 10;
    qreal aspect = 0;
    qreal rowHeight = 0;

    static TileLayout grid(int columns, qreal aspect, qreal padding, qreal spacing);
    static TileLayout list(qreal rowHeight, qreal padding, qreal rowGap);

    qreal tileWidth(qreal viewWidth) const;
    // 0 when the view is too narrow for tiles.
    qreal tileHeight(qreal viewWidth) const;
    // One row with the gap below it.
    qreal rowExtent(qreal viewWidth) const { return tileHeight(viewWidth) + rowGap; }
    int rowOf(int index) const { return index / columns; }
    int rowCount(int count) const { return (count + columns - 1) / columns; }
    // In content coordinates, mirrored under right-to-left.
    QRectF rect(int index, qreal viewWidth, bool rightToLeft) const;
    qreal contentHeight(int count, qreal viewWidth) const;
    // The first and last index whose rows meet [offset, offset + height); {0, -1} for none.
    QPair<int, int> shownRange(int count, qreal offset, qreal viewWidth, qreal viewHeight) const;

    bool operator==(const TileLayout &) const = default;
};
