#pragma once
#include "presentation/kit/PosterTile.h"
#include "presentation/kit/TextFit.h"
#include "presentation/kit/TileDelegate.h"
#include "presentation/kit/TileLayout.h"

#include <QFont>
#include <QHash>
#include <QList>

// The movie and series catalogues' poster tiles: width to height 0.7 in a fixed number of columns,
// 10 px apart inside 12 px of padding; the picture rounded inside the frame, the name below it.
class PosterDelegate final : public TileDelegate {
public:
    struct Entry {
        QString name;
        // The picture's address; empty for none.
        QString image;
    };
    static constexpr qreal kAspect = 0.7;
    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 10;

    explicit PosterDelegate(char32_t fallbackIcon) : m_fallback(fallbackIcon) {}
    static TileLayout layout(int columns) { return TileLayout::grid(columns, kAspect, kPadding, kSpacing); }

    void setEntries(QList<Entry> entries)
    {
        m_entries = std::move(entries);
        m_names.clear();
    }
    const QList<Entry> &entries() const { return m_entries; }
    // The name as the tile draws it, selected (bold) or not.
    QString shownName(int index, bool selected, const QRectF &box);

    int count() const override { return int(m_entries.size()); }
    QString pictureUrl(int index) const override;
    QSize pictureSize(QSizeF tile) const override;
    PictureCache::Prepare prepare() const override;
    void begin(QPainter &p, QSizeF tile, qreal devicePixelRatio) override;
    void paint(QPainter &p, const TileLook &tile) override;

    // The names laid out for drawing, kept for a few screenfuls of tiles.
    static constexpr int kMaxNames = 512;

private:
    const PosterTile::Name &nameOf(int index, bool selected, const QRectF &box, bool rightToLeft);

    char32_t m_fallback = 0;
    QList<Entry> m_entries;
    TextFit m_fits;
    // By index, selected and direction; for one name width and the fonts below.
    QHash<qint64, PosterTile::Name> m_names;
    qreal m_namesWidth = -1;
    QFont m_nameFonts[2];
    // The selected and focused looks at the current tile size.
    PosterTile::Decor m_decor;
};
