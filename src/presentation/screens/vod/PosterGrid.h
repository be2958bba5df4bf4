#pragma once
#include "presentation/screens/vod/PosterTile.h"

#include <QCache>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

#include <qcoro/qcorotask.h>

class AnimationLoop;
class QVariantAnimation;

// The poster grid of the movie and series catalogues: tiles of width to height 0.7 in a fixed
// number of columns, 10 px apart inside 12 px of padding, the first column at the start side.
// Only the rows in view are drawn and only their pictures are asked for (through the shared
// network image loader), so a catalogue of 5000 posters costs one screenful; the pictures are
// scaled for the tiles off the UI thread and kept in a bounded cache. It holds no focus: the screen sets the
// selected tile and whether the grid is the current zone, and scrolls the selected tile into view.
class PosterGrid final : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString name;
        // The picture's address; empty for none.
        QString image;
    };

    static constexpr qreal kAspect = 0.7;
    static constexpr int kPadding = 12;
    static constexpr int kSpacing = 10;
    static constexpr int kLookMs = 130;
    // Scaled pictures kept, in kilobytes: a few screenfuls.
    static constexpr int kScaledKilobytes = 24 * 1024;

    explicit PosterGrid(int columns, char32_t fallbackIcon, QWidget *parent = nullptr);

    // Replaces the tiles; the scroll position stays as far as the new tiles reach.
    void setEntries(QList<Entry> entries);
    int count() const { return int(m_entries.size()); }
    int columns() const { return m_columns; }
    // The selected tile (-1 or an index past the end: none), and whether the grid holds the
    // remote-control focus (the selected tile is then the focused one).
    void setSelection(int index, bool focused);
    int selectedIndex() const { return m_selected; }
    bool isFocusedZone() const { return m_focused; }
    void setOnTap(std::function<void(int)> onTap) { m_onTap = std::move(onTap); }

    QSizeF tileSize() const;
    // In content coordinates, mirrored under right-to-left.
    QRectF tileRect(int index) const;
    qreal offset() const { return m_offset; }
    qreal maxOffset() const;
    void setOffset(qreal offset);
    // Scrolls so that the tile's row sits in the middle (as far as the ends allow), over `ms`
    // milliseconds with an ease-out; 0 jumps.
    void centreOn(int index, int ms);
    void finishScroll();
    bool isScrolling() const;
    // The tiles whose rows are in view, first to last (what painting draws).
    QPair<int, int> shownRange() const;
    // The tile at a point of the widget, or -1.
    int indexAt(QPointF point) const;
    // What a tile shows for its picture now.
    PosterTile::Picture pictureState(int index) const;
    // The name as the tile draws it.
    QString shownName(int index) const;
    void finishLook();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    PosterTile::Look targetLook(int index) const;
    PosterTile::Look lookOf(int index) const;
    // The size pictures are scaled to for the tiles, in logical pixels.
    QSize pictureSize() const;
    // Scales `full` for the tiles on the thread pool and keeps it; the tiles showing it are
    // repainted once it is there.
    void scaleLater(const QString &url, const QPixmap &full);
    QCoro::Task<> scale(QString url, QImage full, QSize size, qreal devicePixelRatio);
    void ask(const QString &url);
    QCoro::Task<> load(QString url);
    void updateTilesOf(const QString &url);
    void spinWhileBusy();
    void tickSpinner();

    int m_columns = 5;
    char32_t m_fallback = 0;
    QList<Entry> m_entries;
    int m_selected = 0;
    bool m_focused = false;
    // Looks of the tiles whose look is changing, as they were when the change began.
    QHash<int, PosterTile::Look> m_lookFrom;
    qreal m_lookProgress = 1;
    qreal m_offset = 0;
    int m_pressed = -1;
    std::function<void(int)> m_onTap;
    // Keyed by address, at the current tile size.
    QCache<QString, QPixmap> m_scaled{kScaledKilobytes};
    QSet<QString> m_loading;
    // Being scaled off the UI thread.
    QSet<QString> m_scaling;
    QSet<QString> m_failed;
    // Names fitted to the tile width, by index and weight.
    mutable QHash<qint64, QString> m_names;
    // The selected and focused looks at the current tile size.
    PosterTile::Decor m_decor;
    QVariantAnimation *m_scroll = nullptr;
    QVariantAnimation *m_look = nullptr;
    AnimationLoop *m_spinner = nullptr;
};
