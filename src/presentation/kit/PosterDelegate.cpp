/*
 * Adapts PosterTile's drawing to the tile grid. It supplies picture addresses and the picture
 * size, and has the picture cache round covers off the UI thread. It keeps each tile's laid-out
 * name and the decor layers, so paint mostly draws prepared pixmaps. begin() runs before the tiles
 * are painted: it rebuilds the decor when the size or ratio no longer fit and drops the names when
 * the fonts change.
 */
#include "presentation/kit/PosterDelegate.h"

#include "presentation/widgets/CoverPixmap.h"

#include <QImage>

namespace {
// Runs on the thread pool through PictureCache; rounding the corners here lets paint skip a clip
// path.
QImage roundedCover(const QImage &full, QSize size, qreal devicePixelRatio)
{
    return PosterTile::roundedPicture(coverImage(full, size, devicePixelRatio));
}
} // namespace

QString PosterDelegate::pictureUrl(int index) const
{
    if (index < 0 || index >= m_entries.size()) return {};
    return m_entries.at(index).image;
}

QSize PosterDelegate::pictureSize(QSizeF tile) const
{
    // The picture rectangle of a tile placed at the origin, truncated to whole pixels by toSize.
    return PosterTile::pictureRect(QRectF(QPointF(), tile)).size().toSize();
}

PictureCache::Prepare PosterDelegate::prepare() const { return &roundedCover; }

QString PosterDelegate::shownName(int index, bool selected, const QRectF &box)
{
    if (index < 0 || index >= m_entries.size()) return {};
    const QString &name = m_entries.at(index).name;
    const qreal width = PosterTile::nameWidth(box);
    // PosterTile::fitName makes the two-line fit, through m_fits for this name, font and width.
    return m_fits.cached(name, PosterTile::nameFont(selected), QSizeF(width, 0),
                         [&] { return PosterTile::fitName(name, selected, width); });
}

const PosterTile::Name &PosterDelegate::nameOf(int index, bool selected, const QRectF &box, bool rightToLeft)
{
    const qreal width = PosterTile::nameWidth(box);
    // The table is cleared, not trimmed: at 512 names it starts over, as it does when the width
    // changes.
    if (width != m_namesWidth || m_names.size() >= kMaxNames) {
        m_names.clear();
        m_namesWidth = width;
    }
    // Index 7, selected, left-to-right gives 7*4+2 = 30, and right-to-left gives 31; non-negative
    // indices never collide.
    const qint64 key = qint64(index) * 4 + (selected ? 2 : 0) + (rightToLeft ? 1 : 0);
    auto it = m_names.find(key);
    if (it == m_names.end())
        it = m_names.insert(key, PosterTile::makeName(shownName(index, selected, box), selected, width, rightToLeft));
    return *it;
}

void PosterDelegate::begin(QPainter &, QSizeF tile, qreal devicePixelRatio)
{
    if (!m_decor.fits(tile, devicePixelRatio)) m_decor = PosterTile::makeDecor(tile, devicePixelRatio);
    // The names follow the fonts (the language picks them).
    const QFont fonts[2] = {PosterTile::nameFont(false), PosterTile::nameFont(true)};
    if (fonts[0] != m_nameFonts[0] || fonts[1] != m_nameFonts[1]) {
        m_names.clear();
        m_nameFonts[0] = fonts[0];
        m_nameFonts[1] = fonts[1];
    }
}

void PosterDelegate::paint(QPainter &p, const TileLook &tile)
{
    // Missing is the default for any state the switch does not list.
    PosterTile::Picture state = PosterTile::Picture::Missing;
    switch (tile.picture) {
    case PictureCache::State::ready: state = PosterTile::Picture::Ready; break;
    case PictureCache::State::loading: state = PosterTile::Picture::Loading; break;
    case PictureCache::State::missing: state = PosterTile::Picture::Missing; break;
    }
    // A picture made but already dropped from the cache shows the placeholder until made again.
    if (state == PosterTile::Picture::Ready && tile.pixmap.isNull()) state = PosterTile::Picture::Loading;
    // The name turns bold once the selection level reaches 0.5, halfway through its move.
    const PosterTile::Look look{tile.selectedLevel, tile.focusLevel};
    PosterTile::paint(p, tile.box, nameOf(tile.index, look.selected >= 0.5, tile.box, tile.rightToLeft), state, tile.pixmap,
                      m_fallback, tile.spinnerTurn, look, m_decor);
}
