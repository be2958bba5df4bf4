/*
 * Renders SVG files into pixmaps at device resolution in three shapes: scaled to a width with the
 * file's own aspect ratio, scaled to cover a size and centred, or flattened to one colour. Results
 * live in one process-wide QCache keyed by kind, path, size and pixel ratio, with each entry's
 * cost in kilobytes. Natural sizes are kept in a separate hash without a bound. clear() empties
 * both.
 */
#include "presentation/widgets/SvgPixmapCache.h"

#include <QCache>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>

#include <cmath>

namespace {
// Cost in kilobytes; room for a few full-window skies and every small sprite.
constexpr int kCacheKilobytes = 96 * 1024;

QCache<QString, QPixmap> &cache()
{
    // QCache owns and deletes what it evicts, and object() returns a pointer valid only until the
    // next insert, so callers copy *hit at once.
    static QCache<QString, QPixmap> pixmaps(kCacheKilobytes);
    return pixmaps;
}

QHash<QString, QSizeF> &naturalSizes()
{
    // Failures are remembered too: an unreadable file stores an empty size, so it is not reopened
    // until clear().
    static QHash<QString, QSizeF> sizes;
    return sizes;
}

QPixmap render(const QString &path, QSize devicePixels, QRectF targetInDevicePixels, qreal devicePixelRatio)
{
    QSvgRenderer renderer(path);
    // A null result is not stored by remember(), so the next request renders again.
    if (!renderer.isValid() || devicePixels.isEmpty()) return {};
    QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, targetInDevicePixels);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // With the ratio set, the pixmap draws at its logical size.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QPixmap remember(const QString &key, const QPixmap &pixmap)
{
    if (!pixmap.isNull()) {
        // The cost is 4 bytes per pixel in kilobytes, at least 1; a 1920×1080 pixmap costs 8100.
        // Qt deletes an object whose cost exceeds the cache's maximum at once.
        const int cost = std::max(1, int(qint64(pixmap.width()) * pixmap.height() * 4 / 1024));
        cache().insert(key, new QPixmap(pixmap), cost);
    }
    // The caller gets the pixmap even when the cache does not keep it.
    return pixmap;
}
} // namespace

QSizeF SvgPixmapCache::naturalSize(const QString &path)
{
    auto it = naturalSizes().constFind(path);
    if (it != naturalSizes().constEnd()) return *it;
    QSvgRenderer renderer(path);
    QSizeF size;
    if (renderer.isValid()) {
        const QRectF box = renderer.viewBoxF();
        // The view box is preferred; the renderer's default size is used only when the view box is
        // empty.
        size = box.isEmpty() ? QSizeF(renderer.defaultSize()) : box.size();
    }
    naturalSizes().insert(path, size);
    return size;
}

qreal SvgPixmapCache::heightForWidth(const QString &path, qreal width)
{
    const QSizeF natural = naturalSize(path);
    if (natural.isEmpty()) return 0;
    // Keeps the file's aspect ratio; a file with a natural size of 200×50 drawn 100 wide is 25
    // high. An unknown size gives 0.
    return width * natural.height() / natural.width();
}

QPixmap SvgPixmapCache::forWidth(const QString &path, qreal width, qreal devicePixelRatio)
{
    // The prefix keeps the three kinds apart; width and ratio are part of the key, so each scale
    // has its own entry.
    const QString key = QStringLiteral("w|%1|%2|%3").arg(path).arg(width).arg(devicePixelRatio);
    if (QPixmap *hit = cache().object(key)) return *hit;
    const qreal height = heightForWidth(path, width);
    // Rounding up keeps fractional sizes whole; a width of 100.5 at ratio 2 gives 201 pixels.
    const QSize pixels(qCeil(width * devicePixelRatio), qCeil(height * devicePixelRatio));
    return remember(key, render(path, pixels, QRectF(0, 0, width * devicePixelRatio, height * devicePixelRatio),
                                devicePixelRatio));
}

QPixmap SvgPixmapCache::covering(const QString &path, QSize size, qreal devicePixelRatio)
{
    const QString key = QStringLiteral("c|%1|%2x%3|%4").arg(path).arg(size.width()).arg(size.height()).arg(devicePixelRatio);
    if (QPixmap *hit = cache().object(key)) return *hit;
    const QSizeF natural = naturalSize(path);
    if (natural.isEmpty() || size.isEmpty()) return {};
    const QSizeF target(size.width() * devicePixelRatio, size.height() * devicePixelRatio);
    // The larger scale makes the picture cover both sides. For a natural size of 100×50 and a
    // 300×300 target, the scale is 6 and the picture is 600×300, drawn from x = -150, so its sides
    // are cut.
    const qreal scale = std::max(target.width() / natural.width(), target.height() / natural.height());
    const QSizeF drawn = natural * scale;
    const QRectF where((target.width() - drawn.width()) / 2, (target.height() - drawn.height()) / 2, drawn.width(),
                       drawn.height());
    const QSize pixels(qCeil(target.width()), qCeil(target.height()));
    return remember(key, render(path, pixels, where, devicePixelRatio));
}

QPixmap SvgPixmapCache::tinted(const QString &path, QSize size, const QColor &tint, qreal devicePixelRatio)
{
    const QString key = QStringLiteral("t|%1|%2x%3|%4|%5")
                            .arg(path)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(tint.rgba())
                            .arg(devicePixelRatio);
    if (QPixmap *hit = cache().object(key)) return *hit;
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || size.isEmpty()) return {};
    // Drawn in logical pixels; the pixmap's ratio scales them to the device.
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    const QRectF target(QPointF(0, 0), QSizeF(size));
    QPainter painter(&pixmap);
    renderer.render(&painter, target);
    // SourceIn keeps the tint only where the SVG painted, with the SVG's alpha, giving a
    // one-colour silhouette.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(target, tint);
    painter.end();
    return remember(key, pixmap);
}

void SvgPixmapCache::clear()
{
    // Both stores are emptied, so the next request reopens the files as well as rendering them
    // again.
    cache().clear();
    naturalSizes().clear();
}
