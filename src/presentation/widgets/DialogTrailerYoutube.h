#pragma once
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>

#include <qcoro/qcorotask.h>

class DialogBtn;
class DialogTrailerPlayerView;
class TrailerPlayer;

// The dialog in which the movie and series details play a title's YouTube trailer: a header
// (trailer badge, the title, a close box), the trailer player and a footer with play/pause and
// close. It opens with play/pause focused and the trailer waiting for play. Forward and backward
// (mirrored under right-to-left) move between the two buttons, OK presses the focused one,
// Escape and the back key close; other keys are passed on. The player is released on closing.
//
// A video id that is not an 11-character YouTube id never reaches a player: the player's error
// view is shown instead, and closing still works.
class DialogTrailerYoutube final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPlayPause = 0;
    static constexpr int kClose = 1;
    static constexpr int kPlayerHeight = 200;

    DialogTrailerYoutube(const QString &videoId, const QString &backdrop = {}, const QString &title = {},
                         QWidget *parent = nullptr);
    ~DialogTrailerYoutube() override;

    // Shows the dialog over the page of `context` (a tap outside closes it); completes when it
    // has closed.
    static QCoro::Task<> open(QWidget *context, QString videoId, QString backdrop = {}, QString title = {});
    static QCoro::Task<> present(QWidget *context, DialogTrailerYoutube *dialog);

    QString videoId() const { return m_videoId; }
    QString title() const { return m_title; }
    int focusedButton() const { return m_focused; }
    DialogBtn *playButton() const { return m_play; }
    DialogBtn *closeButton() const { return m_close; }
    DialogTrailerPlayerView *playerView() const { return m_playerView; }
    // Null when the id was refused, and once released.
    TrailerPlayer *player() const { return m_player.get(); }
    QRect closeBoxRect() const;
    QRect badgeRect() const;
    QRect titleRect() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // Once, when one of the dialog's close actions ran.
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setFocusedButton(int index);
    // Redraws the footer; the play/pause button reads the player's state unless told it.
    void refreshFooter(std::optional<bool> playing = std::nullopt);
    void togglePlay();
    void closeDialog();
    void releasePlayer();
    void placeChildren();

    QString m_videoId;
    QString m_title;
    std::unique_ptr<TrailerPlayer> m_player;
    DialogTrailerPlayerView *m_playerView = nullptr;
    DialogBtn *m_play = nullptr;
    DialogBtn *m_close = nullptr;
    int m_focused = kPlayPause;
    bool m_closed = false;
    bool m_closeBoxPressed = false;
};
