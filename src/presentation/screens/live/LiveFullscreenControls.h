#pragma once
#include "logic/player/AppVideoController.h"
#include "presentation/screens/live/LiveControlsFocus.h"
#include "repository/models/ChannelLive.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class ArcSpinner;
class FsBtn;
class PlayerOverlay;
class PlayerPositionRow;
class PlayerTitleLabel;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class VodTrackPanel;

// The overlay over the live catalogue's player while the playing channel is full screen: back,
// the channel's logo and name, the live badge, subtitles and audio on top; play/pause, the
// favourite heart and the aspect below, with a 30 s step back and the position slider when the
// stream has a duration. It fades out after the hide delay, comes back on any key or a tap, and
// never closes a page: back runs `onExit`. It does not own the controller.
class LiveFullscreenControls final : public QWidget {
    Q_OBJECT
public:
    using Duration = AppVideoController::Duration;
    enum class Panel { None, Audio, Subtitles };
    static constexpr int kLogoSize = 28;

    LiveFullscreenControls(AppVideoController *controller, ChannelLive channel, std::function<void()> onExit,
                           QWidget *parent = nullptr);
    ~LiveFullscreenControls() override;

    // Another controller (a play that completed while full screen): listens to it instead and
    // asks for its track labels again.
    void setController(AppVideoController *controller);
    void setChannel(const ChannelLive &channel);

    // Live: the duration is under 5 whole seconds.
    static bool isLive(Duration duration);
    bool isSeekable() const { return !isLive(m_duration); }
    bool isOverlayShown() const { return m_focus.overlayShown; }
    bool isHideTimerActive() const { return m_hideTimer.isActive(); }
    int focusRow() const { return m_focus.row; }
    int focusColumn() const { return m_focus.column; }
    Panel openPanel() const { return m_panel; }
    bool isFavourite() const { return m_favourite; }
    QString aspectText() const;
    FsBtn *button(int row, int column) const;
    int columnCount(int row) const;
    PlayerPositionRow *positionRow() const { return m_positionRow; }
    QWidget *overlay() const;
    QLabel *alertFill() const { return m_badge; }
    VodTrackPanel *trackPanel() const { return m_trackPanel; }
    const QMap<int, QString> &audioLabels() const { return m_audio; }
    const QMap<int, QString> &spuLabels() const { return m_spu; }
    void finishAnimations();
    void retranslate();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void onValue();
    void loadTracks();
    void buildRows();
    void refresh();
    void layoutChildren();
    void activate();
    void scheduleHide();
    void setShown(bool shown);
    void toggleControls();
    void togglePlay();
    void stepBack();
    void toggleFavourite();
    void cycleAspect();
    void openPanel(Panel panel);
    void closePanel();
    void selectTrack(int index);
    void placePanel();
    QList<QPair<int, QString>> panelTracks() const;
    QCoro::Task<> loadLogo(QString address);

    QPointer<AppVideoController> m_ctrl;
    AppVideoController::ListenerId m_listener = 0;
    ChannelLive m_channel;
    std::function<void()> m_onExit;

    bool m_playing = false;
    bool m_buffering = true;
    Duration m_position{0};
    Duration m_duration{0};
    bool m_tracksLoaded = false;
    int m_tracksRevision = 0;
    QMap<int, QString> m_audio;
    QMap<int, QString> m_spu;
    int m_aspectIdx = 0;
    bool m_favourite = false;
    LiveControlsFocus::Model m_focus;
    Panel m_panel = Panel::None;
    QTimer m_hideTimer;
    bool m_builtSeekable = false;

    ArcSpinner *m_spinner = nullptr;
    PlayerOverlay *m_overlay = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_topRow = nullptr;
    QWidget *m_bottomRow = nullptr;
    QList<QList<FsBtn *>> m_buttons;
    QLabel *m_logo = nullptr;
    PlayerTitleLabel *m_name = nullptr;
    QLabel *m_badge = nullptr;
    PlayerPositionRow *m_positionRow = nullptr;
    VodTrackPanel *m_trackPanel = nullptr;
};
