#pragma once
#include <QImage>
#include <QRect>

// Distinct colours on a coarse grid (16 columns, 12 rows, four bits a channel): a decoded test
// pattern has many, black or one flat colour has one. The first counts a region of the picture.
int colours(const QImage &image, const QRect &region);
int colours(const QImage &image);
