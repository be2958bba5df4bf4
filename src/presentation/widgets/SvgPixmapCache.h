#pragma once
#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QSizeF>
#include <QString>

// Our SVG pictures rendered once per size and pixel ratio, so animated views only move pixmaps.
class SvgPixmapCache final {
public:
    // The picture `width` logical pixels wide, its height following the picture's proportions.
    static QPixmap forWidth(const QString &path, qreal width, qreal devicePixelRatio);
    // The picture scaled to cover `size` (keeping its proportions), centred and cropped to it.
    static QPixmap covering(const QString &path, QSize size, qreal devicePixelRatio);
    // The picture stretched to `size` with every painted pixel in `tint` (its coverage kept).
    static QPixmap tinted(const QString &path, QSize size, const QColor &tint, qreal devicePixelRatio);
    // The picture's own size; empty when the file is missing or not an SVG.
    static QSizeF naturalSize(const QString &path);
    // Logical height of the picture drawn `width` wide.
    static qreal heightForWidth(const QString &path, qreal width);

    static void clear();
};
