#include "support/ui/ColourCount.h"

#include <QSet>

namespace {

// Samples x in [left, right) by `stepX` and y in [top, bottom) by `stepY`.
int coloursIn(const QImage &image, int left, int top, int right, int bottom, int stepX, int stepY)
{
    QSet<QRgb> seen;
    for (int y = top; y < bottom; y += stepY)
        for (int x = left; x < right; x += stepX) seen.insert(image.pixel(x, y) >> 4 & 0x0F0F0F);
    return int(seen.size());
}

} // namespace

int colours(const QImage &image, const QRect &region)
{
    return coloursIn(image, region.left(), region.top(), region.right(), region.bottom(), region.width() / 16 + 1,
                     region.height() / 12 + 1);
}

int colours(const QImage &image)
{
    return coloursIn(image, 0, 0, image.width(), image.height(), image.width() / 16 + 1, image.height() / 12 + 1);
}
