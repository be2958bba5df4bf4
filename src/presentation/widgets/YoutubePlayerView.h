#pragma once
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

class EmbeddedYoutubePlayer;
class QLabel;
class YoutubePlayerControls;

// The embedded YouTube player as the screens show it: the video at 16:9, centred in this widget,
// under our own controls (YoutubePlayerControls), which hide kControlsHideDelay after they were
// last shown. The player is owned here and released with the widget. Nothing here takes the
// keyboard focus: the screen around it keeps the remote's keys. A video that cannot load (a null
// player, or one that failed) says so in words over the black box, without the controls.
class YoutubePlayerView final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kControlsHideDelay{3000};

    YoutubePlayerView(std::unique_ptr<EmbeddedYoutubePlayer> player, QWidget *parent = nullptr);
    ~YoutubePlayerView() override;

    EmbeddedYoutubePlayer *player() const { return m_player.get(); }
    // Shows the controls, and hides them kControlsHideDelay from now.
    void showControls();
    bool controlsShown() const;
    YoutubePlayerControls *controls() const { return m_controls; }
    // The words shown while the video cannot load; hidden otherwise.
    QLabel *failureLabel() const { return m_failure; }
    // The largest 16:9 rectangle centred in `area`.
    static QRect videoRect(const QRect &area);
    QRect videoRect() const { return videoRect(rect()); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void place();
    void refresh();

    std::unique_ptr<EmbeddedYoutubePlayer> m_player;
    YoutubePlayerControls *m_controls = nullptr;
    QLabel *m_failure = nullptr;
    QTimer m_hideTimer;
};
