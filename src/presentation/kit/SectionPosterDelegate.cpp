/*
 * Adapts a section's entries to the tile view: a grid or list layout by kind, the picture each
 * poster needs, and each tile's paint through SectionPosterTile, with the view's picture state and
 * levels mapped onto a poster look.
 */
#include "presentation/kit/SectionPosterDelegate.h"

#include <QPainter>

SectionPosterDelegate::SectionPosterDelegate(Kind kind, QList<PosterTileData> items, char32_t icon)
    : m_kind(kind), m_items(std::move(items)), m_icon(icon)
{
}

TileLayout SectionPosterDelegate::layoutFor(Kind kind, int columns)
{
    if (kind == Kind::channels) return TileLayout::list(kChannelHeight, kPadding, kChannelGap);
    return TileLayout::grid(columns, kAspect, kPadding, kSpacing);
}

QString SectionPosterDelegate::pictureUrl(int index) const
{
    // Channel rows show no picture.
    if (m_kind == Kind::channels || index < 0 || index >= m_items.size()) return {};
    return m_items.at(index).imageUrl;
}

void SectionPosterDelegate::begin(QPainter &p, QSizeF, qreal)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

void SectionPosterDelegate::paint(QPainter &p, const TileLook &tile)
{
    SectionPosterTile::Look look;
    look.selected = tile.selected;
    // A tile that is not selected gets no focus, so it never shows the focus ring, glow or badge,
    // whatever its focus level.
    look.focus = tile.selected ? tile.focusLevel : 0;
    look.icon = m_icon;
    look.rtl = tile.rightToLeft;
    const PosterTileData &data = m_items.at(tile.index);
    if (m_kind == Kind::channels) {
        SectionPosterTile::paintChannelRow(p, tile.box, data.title, look);
        return;
    }
    switch (tile.picture) {
    case PictureCache::State::ready: look.picture = SectionPosterTile::Picture::shown; break;
    case PictureCache::State::loading: look.picture = SectionPosterTile::Picture::loading; break;
    case PictureCache::State::missing: look.picture = SectionPosterTile::Picture::failed; break;
    }
    look.spinnerTurn = tile.spinnerTurn;
    // Passing m_fits lets a title be fitted once and reused on every frame of a fade or scroll.
    SectionPosterTile::paintPoster(p, tile.box, data, tile.pixmap, look, &m_fits);
}
