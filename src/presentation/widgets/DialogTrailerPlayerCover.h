#pragma once
#include <QRectF>
#include <QWidget>

class DialogTrailerPlayerView;

// What lies over the trailer's picture: the backdrop before it starts, the error view, and the
// player's own controls, which take the taps on the player.
class DialogTrailerPlayerCover final : public QWidget {
    Q_OBJECT
public:
    explicit DialogTrailerPlayerCover(DialogTrailerPlayerView *view);

    QRectF playButtonRect() const;
    // The progress bar's track (its full length).
    QRectF progressTrackRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintError(QPainter &painter);
    void paintControls(QPainter &painter);

    DialogTrailerPlayerView *m_view;
    bool m_pressed = false;
};
