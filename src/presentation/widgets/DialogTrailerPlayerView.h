#pragma once
#include "logic/player/TrailerPlayer.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class AppVideoView;
class DialogTrailerPlayerCover;

// The trailer player's own view: the picture (16:9, fitted inside, the rest black), the backdrop
// in its place until the trailer has started, its own controls (a play/pause button and the
// progress bar, shown by a tap and hidden again 3 s later) and its error view when the trailer
// cannot be played. It takes no key focus.
class DialogTrailerPlayerView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kControlsHideMs = 3000;

    // A null player shows the error view.
    explicit DialogTrailerPlayerView(TrailerPlayer *player, QWidget *parent = nullptr);
    ~DialogTrailerPlayerView() override;

    // An image address (http or https) shown, cropped to fill, until the trailer has started.
    void setBackdrop(const QString &address);
    QPixmap backdrop() const { return m_backdrop; }

    TrailerPlayer *player() const { return m_player; }
    AppVideoView *videoView() const { return m_video; }
    bool hasStarted() const { return m_started; }
    bool showsError() const;
    bool showsBackdrop() const { return !m_started && !m_backdrop.isNull() && !showsError(); }
    bool controlsVisible() const { return m_controlsVisible && !showsError(); }
    void setControlsVisible(bool visible);
    // The player's own play/pause (the dialog's footer does not follow it).
    void togglePlay();
    // Lets go of the picture before the player is released.
    void detach();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onPlayerChanged();

    QPointer<TrailerPlayer> m_player;
    AppVideoView *m_video = nullptr;
    DialogTrailerPlayerCover *m_cover = nullptr;
    QPixmap m_backdrop;
    QString m_backdropAddress;
    bool m_started = false;
    bool m_controlsVisible = false;
    QTimer m_hideTimer;
};
