#pragma once
#include "presentation/kit/PictureCache.h"
#include "presentation/kit/ScrollRule.h"
#include "presentation/kit/TileDelegate.h"
#include "presentation/kit/TileFade.h"
#include "presentation/kit/TileLayout.h"

#include <QWidget>
#include <functional>
#include <memory>

class AnimationLoop;
class QVariantAnimation;

// The one view of tiles for grids and lists: a layout, a scroll rule, a bounded picture cache and a
// delegate that draws the tiles. Only the rows in view are drawn and only their pictures asked for,
// so a list of thousands costs one screenful. It holds no focus: the screen sets the lit tile and
// whether the view has the remote's focus, and asks it to bring a tile into view by its rule. It
// scrolls by the wheel; a tap on a tile reports its index.
class TileView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kScrollMs = 150;

    explicit TileView(TileLayout layout, ScrollRule rule, TileFade::Style fade = {}, QWidget *parent = nullptr,
                      int pictureKilobytes = PictureCache::kDefaultKilobytes);
    ~TileView() override;

    // Takes the delegate; the scroll position goes back to the top.
    void setDelegate(std::unique_ptr<TileDelegate> delegate);
    TileDelegate *delegate() const { return m_delegate.get(); }
    // The delegate's entries changed; the scroll position stays as far as they reach.
    void reload();
    void setTileLayout(const TileLayout &layout);
    const TileLayout &tileLayout() const { return m_layout; }
    void setScrollRule(ScrollRule rule) { m_rule = rule; }
    ScrollRule scrollRule() const { return m_rule; }
    void setOnTap(std::function<void(int)> onTap) { m_onTap = std::move(onTap); }

    int count() const;
    int columns() const { return m_layout.columns; }
    // The lit tile (-1 or past the end: none), and whether the view holds the remote's focus.
    void setCurrent(int index, bool focused);
    int current() const { return m_fade->current(); }
    bool isFocused() const { return m_fade->isFocused(); }
    TileFade::Levels levelsOf(int index) const { return m_fade->levelsOf(index); }
    void finishLook();

    QSizeF tileSize() const;
    // In content coordinates, mirrored under right-to-left.
    QRectF tileRect(int index) const;
    qreal rowExtent() const { return m_layout.rowExtent(width()); }
    qreal offset() const { return m_offset; }
    qreal maxOffset() const;
    void setOffset(qreal offset);
    // Scrolls to show the tile by the view's rule, over `ms` with an ease-out; 0 jumps. A hidden
    // view jumps.
    void bringIntoView(int index, int ms = kScrollMs);
    // Where bringIntoView() would go.
    qreal targetFor(int index) const;
    bool isScrolling() const;
    // Where the view is going (or is).
    qreal scrollTarget() const;
    void finishScroll();
    // The tiles whose rows are in view, first to last (what painting draws); {0, -1} for none.
    QPair<int, int> shownRange() const;
    // The tile at a point of the widget, or -1.
    int indexAt(QPointF point) const;
    PictureCache::State pictureState(int index) const;
    const PictureCache &pictures() const { return *m_pictures; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void animateTo(qreal target, int ms);
    void updateTile(int index);
    void updateTilesOf(const QString &url);
    bool isShown(const QString &url) const;
    void keepDownloadsInView();
    void tickSpinner();

    TileLayout m_layout;
    ScrollRule m_rule;
    std::unique_ptr<TileDelegate> m_delegate;
    qreal m_offset = 0;
    int m_pressed = -1;
    std::function<void(int)> m_onTap;
    PictureCache *m_pictures = nullptr;
    TileFade *m_fade = nullptr;
    QVariantAnimation *m_scroll = nullptr;
    AnimationLoop *m_spinner = nullptr;
};
