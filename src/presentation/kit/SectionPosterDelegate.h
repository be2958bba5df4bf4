#pragma once
#include "presentation/kit/SectionPosterTile.h"
#include "presentation/kit/TextFit.h"
#include "presentation/kit/TileDelegate.h"
#include "presentation/kit/TileLayout.h"

#include <QList>

// The entries of a favourites or continue-watching section: poster tiles of width to height 0.7 in
// a grid, or the favourites' 50 px channel rows in one column.
class SectionPosterDelegate final : public TileDelegate {
public:
    enum class Kind { channels, posters };
    static constexpr int kPadding = 10;
    static constexpr int kSpacing = 10;
    static constexpr int kChannelHeight = 50;
    static constexpr int kChannelGap = 6;
    static constexpr qreal kAspect = 0.7;

    SectionPosterDelegate(Kind kind, QList<PosterTileData> items, char32_t icon);
    static TileLayout layoutFor(Kind kind, int columns);

    Kind kind() const { return m_kind; }
    char32_t icon() const { return m_icon; }
    const QList<PosterTileData> &items() const { return m_items; }
    void setItems(QList<PosterTileData> items) { m_items = std::move(items); }

    int count() const override { return int(m_items.size()); }
    QString pictureUrl(int index) const override;
    void begin(QPainter &p, QSizeF tile, qreal devicePixelRatio) override;
    void paint(QPainter &p, const TileLook &tile) override;

private:
    Kind m_kind;
    QList<PosterTileData> m_items;
    char32_t m_icon = 0;
    TextFit m_fits;
};
