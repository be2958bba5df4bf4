#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

// The track chooser of the player screens: a dark panel 220 px wide and at most 260 px high with a
// header (closed-captioning or speaker icon and its title) over the rows, which scroll when they
// do not fit. A row shows its label, or "track" and its position plus one when the label is empty;
// the highlighted row is tinted red with a ring, the others dimmed (100 ms changes). A tap on a row
// selects it. Keys are the screen's: it moves the highlight with setHighlighted().
class VodTrackPanel final : public QWidget {
    Q_OBJECT
public:
    using Tracks = QList<QPair<int, QString>>;

    static constexpr int kWidth = 220;
    static constexpr int kMaxHeight = 260;
    static constexpr int kAnimationMs = 100;

    VodTrackPanel(bool subtitles, Tracks tracks, int highlighted, std::function<void(int index)> onSelect,
                  QWidget *parent = nullptr);

    void setContent(bool subtitles, Tracks tracks, int highlighted);
    void setHighlighted(int position);
    bool isSubtitles() const { return m_subtitles; }
    const Tracks &tracks() const { return m_tracks; }
    int highlighted() const { return m_highlighted; }
    // The text the row at `position` shows.
    QString rowText(int position) const;
    // The row's place in the widget (scrolled), for taps.
    QRectF rowRect(int position) const;
    int scrollOffset() const { return qRound(m_scroll); }
    void finishAnimation();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qreal contentHeight() const;
    qreal listHeight() const;
    qreal maxScroll() const;
    void ensureVisible(int position);
    int rowAt(const QPointF &point) const;

    bool m_subtitles;
    Tracks m_tracks;
    int m_highlighted;
    int m_previous = -1;
    std::function<void(int)> m_onSelect;
    qreal m_scroll = 0;
    int m_pressedRow = -1;
    qreal m_t = 1;
    QVariantAnimation m_anim;
};
