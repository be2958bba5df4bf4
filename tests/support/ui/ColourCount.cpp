/*
 * Pixel checks on grabbed frames. colours() samples a coarse grid and counts distinct colours;
 * pixelsOffBlend() counts pixels lying off the line between two colours.
 */
#include "support/ui/ColourCount.h"

#include <QSet>
#include <algorithm>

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
    // The step is a sixteenth of the width plus one, so it is never zero: 160x90 gives steps 11
    // and 8, sampling x = 0, 11, …, 154 and y = 0, 8, …, 88.
    return coloursIn(image, 0, 0, image.width(), image.height(), image.width() / 16 + 1, image.height() / 12 + 1);
}

int pixelsOffBlend(const QImage &image, const QRect &region, const QColor &ink, const QColor &ground, int tolerance)
{
    const double gr = ground.red(), gg = ground.green(), gb = ground.blue();
    const double dr = ink.red() - gr, dg = ink.green() - gg, db = ink.blue() - gb;
    const double length = dr * dr + dg * dg + db * db;
    // Clipped to the image, so pixelColor is only asked for points inside it.
    const QRect area = region & image.rect();
    int off = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double pr = c.red() - gr, pg = c.green() - gg, pb = c.blue() - gb;
            // The nearest mix: the pixel projected onto the line from the ground to the ink.
            const double t = length > 0 ? std::clamp((pr * dr + pg * dg + pb * db) / length, 0.0, 1.0) : 0.0;
            const double er = pr - t * dr, eg = pg - t * dg, eb = pb - t * db;
            // Example with a black ground and white ink: grey (128,128,128) projects to t ≈ 0.5
            // with no error. Pure red projects to t = 1/3 and lies about 208 away, beyond 48, so
            // it counts.
            if (er * er + eg * eg + eb * eb > double(tolerance) * tolerance) ++off;
        }
    return off;
}
