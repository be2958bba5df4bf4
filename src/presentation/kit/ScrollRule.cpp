/*
 * Finds the scroll offset that shows a tile by the chosen rule, working from the tile's rectangle
 * in the layout, and clamps the result to the view's range.
 */
#include "presentation/kit/ScrollRule.h"

#include <algorithm>

qreal ScrollRules::target(ScrollRule rule, const TileLayout &layout, int index, const View &view)
{
    const QRectF tile = layout.rect(index, view.width, false);
    qreal to = view.offset;
    switch (rule) {
    case ScrollRule::centre: to = tile.center().y() - view.height / 2.0; break;
    case ScrollRule::keepInView: {
        const qreal top = tile.top() - kKeepMargin;
        const qreal bottom = tile.bottom() + kKeepMargin;
        // Example: offset 100, height 300, tile from 420 to 480; the top with margin is 412, which
        // is not above 100, and the bottom with margin is 488, past 400, so the target is 188.
        if (top < view.offset) to = top;
        else if (bottom > view.offset + view.height) to = bottom - view.height;
        break;
    }
    case ScrollRule::rowToTop: to = layout.rowOf(index) * layout.rowExtent(view.width); break;
    }
    // The clamp holds a centred first row at 0 instead of a negative offset.
    return std::clamp<qreal>(to, 0, view.maxOffset);
}
