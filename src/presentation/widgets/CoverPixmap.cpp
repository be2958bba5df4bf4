/*
 * Scales a picture to fill a box without distorting it, then crops the overflow equally from both
 * sides; the pixmap and image versions follow the same steps.
 */
#include "presentation/widgets/CoverPixmap.h"

QPixmap coverPixmap(const QPixmap &picture, QSize size, qreal devicePixelRatio)
{
    if (picture.isNull() || size.isEmpty()) return {};
    // The target is in device pixels: 100 × 50 at ratio 2 gives 200 × 100.
    const QSize target = size * devicePixelRatio;
    const QPixmap scaled = picture.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Example: a 400 × 400 picture scaled for 200 × 100 becomes 200 × 200 and is cropped at y 50.
    QPixmap cropped = scaled.copy((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2,
                                  target.width(), target.height());
    // Lets it paint at its logical size.
    cropped.setDevicePixelRatio(devicePixelRatio);
    return cropped;
}

QImage coverImage(const QImage &picture, QSize size, qreal devicePixelRatio)
{
    if (picture.isNull() || size.isEmpty()) return {};
    const QSize target = size * devicePixelRatio;
    const QImage scaled = picture.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage cropped = scaled.copy((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2,
                                 target.width(), target.height());
    cropped.setDevicePixelRatio(devicePixelRatio);
    return cropped;
}
