#pragma once
#include <QImage>
#include <QPixmap>
#include <QSize>

// `picture` scaled to cover `size` logical pixels at `devicePixelRatio`, keeping its proportions,
// centred and cropped to it; null for a null picture or an empty size. Scale once per size and
// keep the result: painting then only copies pixels.
QPixmap coverPixmap(const QPixmap &picture, QSize size, qreal devicePixelRatio);
// The same for an image, which (unlike a pixmap) may be scaled off the UI thread.
QImage coverImage(const QImage &picture, QSize size, qreal devicePixelRatio);
