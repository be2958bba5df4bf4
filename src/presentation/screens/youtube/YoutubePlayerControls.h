#pragma once
#include <QPointer>
#include <QTimer>
#include <QWidget>

class EmbeddedYoutubePlayer;

// Our own controls over the iframe player (which runs without its own): a bar along the bottom
// with the play state, the position, a progress bar (played part and handle) and the duration.
// They hide 3 s after they were last shown. They draw only; the screen handles the keys, and
// clicks go through to the video.
class YoutubePlayerControls final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHideMs = 3000;
    static constexpr int kInset = 8;
    static constexpr int kBarHeight = 44;

    explicit YoutubePlayerControls(QWidget *parent = nullptr);

    void setPlayer(EmbeddedYoutubePlayer *player);
    void showControls();
    bool controlsShown() const { return m_shown; }
    const QTimer &hideTimer() const { return m_hide; }
    // The played share of the video, 0 to 1, as the bar draws it.
    double playedFraction() const;
    QRectF trackRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<EmbeddedYoutubePlayer> m_player;
    QTimer m_hide;
    bool m_shown = false;
};
