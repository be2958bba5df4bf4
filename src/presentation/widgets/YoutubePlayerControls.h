#pragma once
#include <QWidget>

// What YoutubePlayerView draws over the video: while shown, a shade along the bottom with the
// played time, the progress bar (played part and handle) and the total time, inset 8 px, and
// the play or pause sign in the middle; while hidden, only a thin progress line at the foot.
// It only draws: clicks go through it and it never takes the focus.
class YoutubePlayerControls final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 8;

    explicit YoutubePlayerControls(QWidget *parent = nullptr);

    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    void setProgress(double position, double duration);
    void setPlaying(bool playing);

    // The bar's track and its handle's centre in this widget (empty while hidden).
    QRectF barRect() const;
    QPointF handleCentre() const;
    // "m:ss", or "h:mm:ss" from an hour on, in Latin digits.
    static QString formatTime(double seconds);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double fraction() const;

    bool m_shown = false;
    bool m_playing = false;
    double m_position = 0;
    double m_duration = 0;
};
