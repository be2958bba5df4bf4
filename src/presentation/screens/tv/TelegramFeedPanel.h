#pragma once
#include "repository/models/TelegramPost.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

// One auto-scrolling strip of newest-addition posts on the TV hub: about three tiles in view,
// the posts repeated so the strip wraps without a seam, moved 1.4 px every 30 ms. It takes no
// focus and no taps. Only the tiles in view are drawn, each from a picture made once per size.
class TelegramFeedPanel final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepMs = 30;
    static constexpr qreal kStepPx = 1.4;
    static constexpr int kPadding = 8;
    static constexpr int kTileGap = 10;
    static constexpr int kCopies = 4;

    TelegramFeedPanel(const QString &title, bool tagOnRight, bool reverse, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    void setPosts(const QList<TelegramPost> &posts);
    const QList<TelegramPost> &posts() const { return m_posts; }
    bool tagOnRight() const { return m_tagOnRight; }
    bool isReverse() const { return m_reverse; }

    // The length of one tile (gap included) for a list `listWidth` wide.
    static qreal tileExtent(qreal listWidth) { return (listWidth - 20) / 3; }
    // One step of the scroll: forwards, or backwards when `reverse`, wrapped into [0, wrapExtent).
    static qreal nextOffset(qreal offset, qreal wrapExtent, bool reverse);

    qreal offset() const { return m_offset; }
    qreal wrapExtent() const { return m_wrapExtent; }
    bool isStarted() const { return m_started; }
    bool isTimerRunning() const { return m_timer.isActive(); }
    int stepIntervalMs() const { return m_timer.interval(); }
    // Index range of the tiles drawn now (k shows post k modulo the number of posts).
    QPair<int, int> tilesInView() const;
    // Whether a post's picture has arrived (false while it loads or when it failed).
    bool hasPicture(qint64 postId) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF listRect() const;
    void buildFrame();
    void ensureStarted(qreal listWidth);
    void tick();
    QCoro::Task<> loadPicture(QString url);
    QPixmap tilePicture(int postIndex, QSizeF size);

    QString m_title;
    bool m_tagOnRight;
    bool m_reverse;
    QList<TelegramPost> m_posts;
    QHash<QString, QPixmap> m_pictures; // by address
    // The tiles as drawn (picture, caption and corners), by post index, for m_tileSize.
    QHash<int, QPixmap> m_tiles;
    QSizeF m_tileSize;
    QPixmap m_frameBack;  // the panel's fill
    QPixmap m_frameFront; // its border and tag
    QTimer m_timer;
    qreal m_offset = 0;
    qreal m_wrapExtent = 0;
    bool m_started = false;
};
