#include "presentation/screens/vod/VodCatalogueLayout.h"

#include <algorithm>

VodCatalogueLayout VodCatalogueLayout::place(QSize size, int barHeight, int panelWidth, Qt::LayoutDirection direction)
{
    VodCatalogueLayout out;
    const int w = size.width();
    const int h = std::max(0, size.height() - barHeight);
    out.bar = QRect(kGap, 0, std::max(0, w - 2 * kGap), barHeight);
    const int panel = std::min(panelWidth, w);
    const int divider = std::min(kDivider, std::max(0, w - panel));
    const int rest = std::max(0, w - panel - divider);
    // Measured from the start side, then mirrored under right-to-left.
    auto along = [&](int x, int width) {
        return direction == Qt::RightToLeft ? QRect(w - x - width, barHeight, width, h) : QRect(x, barHeight, width, h);
    };
    // The panel keeps a margin inside its column, as the other catalogue panels do.
    out.panel = along(0, panel).adjusted(kGap, kGap, -kGap, -kGap);
    out.divider = along(panel, divider);
    out.grid = along(panel + divider, rest);
    return out;
}
