#pragma once
#include "presentation/kit/TileLayout.h"

// How a view follows its lit tile; each screen picks one.
enum class ScrollRule {
    // The tile's row in the middle, as far as the ends allow.
    centre,
    // Moves only as far as needed to show the tile's row with kKeepMargin to spare.
    keepInView,
    // The tile's row at the top, counted in rows of their real extent.
    rowToTop,
};

namespace ScrollRules {
constexpr qreal kKeepMargin = 8;

struct View {
    qreal width = 0;
    qreal height = 0;
    // Where the view is, or is already going.
    qreal offset = 0;
    qreal maxOffset = 0;
};

// The offset that shows `index` by `rule`, within 0 and the view's greatest offset.
qreal target(ScrollRule rule, const TileLayout &layout, int index, const View &view);
} // namespace ScrollRules
