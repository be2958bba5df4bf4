#pragma once
#include "presentation/kit/TextFit.h"
#include "presentation/kit/TileDelegate.h"
#include "presentation/kit/TileLayout.h"
#include "repository/models/TelegramPost.h"

#include <QList>

// The posts screen's tiles: the post's picture covering the tile under a dark caption with the
// title in at most two lines, in 5 columns of width to height 0.78.
class PostDelegate final : public TileDelegate {
public:
    static constexpr int kColumns = 5;
    static constexpr qreal kAspect = 0.78;
    static constexpr int kPadding = 10;
    static constexpr int kSpacing = 10;

    static TileLayout layout() { return TileLayout::grid(kColumns, kAspect, kPadding, kSpacing); }

    void setPosts(QList<TelegramPost> posts) { m_posts = std::move(posts); }
    const QList<TelegramPost> &posts() const { return m_posts; }

    int count() const override { return int(m_posts.size()); }
    QString pictureUrl(int index) const override;
    void begin(QPainter &p, QSizeF tile, qreal devicePixelRatio) override;
    void paint(QPainter &p, const TileLook &tile) override;

private:
    QList<TelegramPost> m_posts;
    TextFit m_fits;
};
