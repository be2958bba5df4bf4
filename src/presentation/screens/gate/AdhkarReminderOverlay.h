#pragma once
#include "platform/ui/EmbeddedYoutubePlayer.h"
#include "repository/models/AdhkarReminder.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class CornerIconButton;
class YoutubePlayerView;

// The adhkar reminder: a plain dark page over the whole window with the slot's YouTube video
// centred at 16:9, playing at once. When the slot allows early closing a close button sits at the
// top right corner (the gate then lets a back request close it too). It also closes itself when
// the video has played to its end, cannot be played, or has not played for a long while (loading
// or buffering), so a video that may not be closed early never leaves the application covered for
// good.
class AdhkarReminderOverlay final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseInset = 12;
    static constexpr char32_t kCrossGlyph = 0xf00d;
    // How long the video may go without playing (loading, not started, buffering) before it
    // counts as unplayable; on the clock, and restarted each time it plays or is paused.
    static constexpr int kStallLimitMs = 3 * 60 * 1000;

    explicit AdhkarReminderOverlay(AdhkarReminder reminder, QWidget *parent = nullptr);
    ~AdhkarReminderOverlay() override;

    const AdhkarReminder &reminder() const { return m_reminder; }
    EmbeddedYoutubePlayer *player() const;
    // The player with its progress bar and controls (null when no player could be made).
    YoutubePlayerView *playerView() const { return m_view; }
    // The view the video is shown in (null when no player could be made).
    QWidget *videoView() const { return m_video; }
    // Null unless early closing is allowed.
    CornerIconButton *closeButton() const { return m_close; }

    // As large as the area it is laid over (the dialog layer sizes its dialogs by their hint).
    QSize sizeHint() const override;

Q_SIGNALS:
    // The overlay asked its navigator to close it (the button, the end of the video, a failure).
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void close();
    void layoutParts();
    void watchStall(EmbeddedYoutubePlayer::State state);

    AdhkarReminder m_reminder;
    YoutubePlayerView *m_view = nullptr;
    QPointer<QWidget> m_video;
    CornerIconButton *m_close = nullptr;
    bool m_closing = false;
    // Bumped at each state change, so that a stall bound set earlier no longer counts.
    quint64 m_stallRound = 0;
};
