#pragma once
#include "presentation/screens/tv/SectionPosterTile.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <functional>

#include <qcoro/qcorotask.h>

class AnimationLoop;
class QVariantAnimation;

// The content of one section of the favourites or continue-watching screens: a one-column list of
// 50 px channel rows, or a grid of poster tiles of width to height 0.7. Only the entries in view
// are drawn and only their pictures are asked for, so long lists cost one screenful. It holds no
// focus position: the screen sets the current entry and whether the content has the focus, and
// scrolls it. A tap reports the entry's index.
class SectionItemsView final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { channels, posters };
    static constexpr int kPadding = 10;
    static constexpr int kSpacing = 10;
    static constexpr int kChannelHeight = 50;
    static constexpr int kChannelGap = 6;
    static constexpr qreal kAspect = 0.7;
    static constexpr int kScrollMs = 150;
    static constexpr int kFocusMs = 130;

    explicit SectionItemsView(QWidget *parent = nullptr);

    void setItems(Kind kind, int columns, const QList<PosterTileData> &items, char32_t icon);
    Kind kind() const { return m_kind; }
    int columns() const { return m_columns; }
    int count() const { return int(m_items.size()); }
    const QList<PosterTileData> &items() const { return m_items; }
    void setCurrent(int index, bool focused);
    int current() const { return m_current; }
    bool isFocused() const { return m_focused; }
    void setOnTap(std::function<void(int)> onTap) { m_onTap = std::move(onTap); }

    // The height of one entry, and of one row with the gap below it.
    qreal itemExtent() const;
    qreal rowExtent() const;
    QRectF tileRect(int index) const; // in content coordinates
    qreal offset() const { return m_offset; }
    qreal maxOffset() const;
    void setOffset(qreal offset);
    // Keeps the entry's row in view with 8 px to spare, moving only as far as needed.
    void keepInView(int index);
    // Puts the entry's row at the top, counting rows by their real extent.
    void scrollToRow(int index);
    bool isScrolling() const;
    qreal scrollTarget() const;
    void finishScroll();
    int indexAt(QPointF point) const;
    // Whether the entry's picture shows, loads or failed (none given counts as failed).
    SectionPosterTile::Picture pictureState(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void animateTo(qreal target);
    void ensurePicture(const QString &url);
    QCoro::Task<> loadPicture(QString url);

    Kind m_kind = Kind::posters;
    int m_columns = 1;
    QList<PosterTileData> m_items;
    char32_t m_icon = 0;
    int m_current = 0;
    bool m_focused = false;
    qreal m_focusLook = 1;
    qreal m_offset = 0;
    int m_pressed = -1;
    std::function<void(int)> m_onTap;
    QHash<QString, QPixmap> m_pictures;
    QSet<QString> m_loading;
    QSet<QString> m_failed;
    QHash<QString, QPixmap> m_scaled;
    QVariantAnimation *m_scroll = nullptr;
    QVariantAnimation *m_focusAnimation = nullptr;
    AnimationLoop *m_spinner = nullptr;
};
