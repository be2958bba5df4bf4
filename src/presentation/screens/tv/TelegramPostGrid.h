#pragma once
#include "repository/models/TelegramPost.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <functional>

#include <qcoro/qcorotask.h>

class AnimationLoop;
class QVariantAnimation;

// The posts screen's grid: 5 columns of tiles of width to height 0.78, each the post's picture
// covering it under a dark caption with the title. Only the rows in view are drawn and only
// their pictures are asked for. It scrolls by wheel, and the screen scrolls it to keep the
// focused tile in view; a tap on a tile reports its index.
class TelegramPostGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr qreal kAspect = 0.78;
    static constexpr int kPadding = 10;
    static constexpr int kSpacing = 10;
    static constexpr int kScrollMs = 150;
    static constexpr int kFocusMs = 130;

    explicit TelegramPostGrid(QWidget *parent = nullptr);

    void setPosts(const QList<TelegramPost> &posts);
    int count() const { return int(m_posts.size()); }
    // The focused tile, or -1 for none.
    void setFocusedIndex(int index);
    int focusedIndex() const { return m_focused; }
    void setOnTap(std::function<void(int)> onTap) { m_onTap = std::move(onTap); }

    QSizeF tileSize() const;
    // Height of one row of tiles with the gap below it.
    qreal rowExtent() const { return tileSize().height() + kSpacing; }
    QRectF tileRect(int index) const; // in content coordinates
    qreal offset() const { return m_offset; }
    qreal maxOffset() const;
    // Animates so the row of `index` is in view, by the rows' real height.
    void scrollTo(int index);
    // The offset scrollTo goes to for `index`.
    qreal targetFor(int index) const;
    bool isScrolling() const;
    // The tile in view at a point of the widget, or -1.
    int indexAt(QPointF point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setOffset(qreal offset);
    QPointF tilePosition(int index) const; // mirrored under right-to-left
    void ensurePicture(const QString &url);
    QCoro::Task<> loadPicture(QString url);
    void drawTile(QPainter &p, int index, const QRectF &box);

    QList<TelegramPost> m_posts;
    int m_focused = -1;
    int m_previousFocused = -1;
    qreal m_focusLook = 1;
    qreal m_offset = 0;
    int m_pressed = -1;
    std::function<void(int)> m_onTap;
    QHash<QString, QPixmap> m_pictures;
    QSet<QString> m_loading;
    QSet<QString> m_failed;
    QHash<QString, QPixmap> m_scaled; // covering pictures at the current tile size
    QVariantAnimation *m_scroll = nullptr;
    QVariantAnimation *m_focusAnimation = nullptr;
    AnimationLoop *m_spinner = nullptr;
};
