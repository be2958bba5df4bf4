#pragma once
#include <QPixmap>
#include <QSize>

// `picture` scaled to cover `size` logical pixels at `devicePixelRatio`, keeping its proportions,
// centred and cropped to it; null for a null picture or an empty size. Scale once per size and
// keep the result: painting then only copies pixels.
QPixmap coverPixmap(const QPixmap &picture, QSize size, qreal devicePixelRatio);
