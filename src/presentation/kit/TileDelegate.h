#pragma once
#include "presentation/kit/PictureCache.h"

#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// What a tile view hands a delegate for one tile.
struct TileLook {
    int index = 0;
    // In the painter's coordinates (the view's content).
    QRectF box;
    // Whether this is the lit tile, and its looks' levels, 0 to 1, while they change.
    bool selected = false;
    qreal selectedLevel = 0;
    qreal focusLevel = 0;
    PictureCache::State picture = PictureCache::State::missing;
    // Made for pictureSize() by prepare(), or null.
    QPixmap pixmap;
    // The loading spinner's phase, 0 to 1.
    qreal spinnerTurn = 0;
    bool rightToLeft = false;
};

// Draws one kind of tile and says what it needs: its entries, each one's picture address, and how
// the picture is made for the tile. A tile view owns one.
class TileDelegate {
public:
    virtual ~TileDelegate() = default;

    virtual int count() const = 0;
    // Empty for none.
    virtual QString pictureUrl(int index) const
    {
        Q_UNUSED(index);
        return {};
    }
    // The size a tile's picture is made for, in logical pixels.
    virtual QSize pictureSize(QSizeF tile) const { return tile.toSize(); }
    // How it is made (run off the UI thread); null: scaled to cover the size.
    virtual PictureCache::Prepare prepare() const { return nullptr; }
    // Once per paint, before the tiles: render hints, looks made once per tile size.
    virtual void begin(QPainter &p, QSizeF tile, qreal devicePixelRatio)
    {
        Q_UNUSED(p);
        Q_UNUSED(tile);
        Q_UNUSED(devicePixelRatio);
    }
    virtual void paint(QPainter &p, const TileLook &tile) = 0;
};
