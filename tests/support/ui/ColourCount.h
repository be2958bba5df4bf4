#pragma once
#include <QColor>
#include <QImage>
#include <QRect>

// Distinct colours on a coarse grid (16 columns, 12 rows, four bits a channel): a decoded test
// pattern has many, black or one flat colour has one. The first counts a region of the picture.
int colours(const QImage &image, const QRect &region);
int colours(const QImage &image);

// Pixels of the region that no blend of `ink` over `ground` explains (farther than `tolerance`
// in RGB from every mix of the two). Text in the ink, and an empty box for a missing glyph, has
// none; a glyph drawn in colours of its own (a colour emoji) has many.
int pixelsOffBlend(const QImage &image, const QRect &region, const QColor &ink, const QColor &ground,
                   int tolerance = 48);
