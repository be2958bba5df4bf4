#pragma once
#include "logic/player/AppVideoController.h"
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/player/MediaHold.h"
#include "presentation/theme/FaIcon.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppVideoView;
class FsBtn;
class PlayerOverlay;
class PlayerPositionRow;
class ArcSpinner;
class QBoxLayout;
class QHBoxLayout;
class QKeyEvent;
class QWidget;
class VodTrackPanel;

// One button of a player overlay's grid as the screen describes it for its current state.
struct PlayerButton {
    char32_t icon = 0;
    FaIcon::Style style = FaIcon::Style::Solid;
    QString label;
    std::optional<QString> badge = std::nullopt;
    // Dimmed; neither a tap nor the activate key runs the action.
    bool disabled = false;
    bool large = false;
    std::function<void()> action;
};

// What the three full-screen players share: the picture at the top start corner, a tap area that
// shows and hides the overlay, the buffering spinner, the overlay (top row, free space, lower rows,
// over a gradient; 250 ms fade; hidden after 5 s), the audio and subtitle panels, the key dispatch
// (the key rules are PlayerGridFocus and PlayerTrackChooser), and setup and leaving. A screen gives
// its rows of buttons (rows()), lays each row out (buildRow()), and says what leaving keeps and
// returns (leavingResult()), whichever way the screen goes.
//
// A subclass, in its constructor, sets up its own members and then calls start(); from then on
// the base calls rows() whenever the state changes and refreshRows() for the subclass's other
// widgets. The grid's shape (rows and their button counts) must stay the same for the screen's
// life; the buttons' looks and actions follow rows().
class PlayerScreenBase : public FocusPage {
    Q_OBJECT
public:
    using Duration = AppVideoController::Duration;
    using ControllerFactory =
        std::function<std::shared_ptr<AppVideoController>(const QString &url, std::optional<Duration> start)>;
    enum class Panel { None, Audio, Subtitles };

    static constexpr int kFadeMs = 250;
    static constexpr Duration kStep{30000};
    static const QStringList &aspects(); // "16:9", "4:3", "1:1", "21:9"

    // Test seam: how the screens make their controller (empty: AppVideoController::network).
    static void setControllerFactory(ControllerFactory factory);
    // Test seam: the overlay's auto-hide delay (5 s unless changed; empty restores it).
    static void setHideDelay(std::optional<Duration> delay);
    static Duration hideDelay();
    // A new controller as the screens make theirs (the test seam above, else
    // AppVideoController::network); the live catalogue makes its players with it too.
    static std::shared_ptr<AppVideoController> makeController(const QString &url, std::optional<Duration> start);

    ~PlayerScreenBase() override;

    // A system pop attempt runs the back action instead of closing the screen directly.
    bool onPopRequested() override;
    // Taken away by the navigator (replace-all when the screen time runs out, a replace, a
    // removal): leaves as the back action does, without closing anything itself.
    QVariant onTakenAway() override;
    void retranslate() override;
    // Pauses the video while an overlay covers the screen; plays it on after only if it was playing.
    void setMediaHeld(bool held) override;
    bool isMediaHeld() const { return m_hold.isHeld(); }

    // The key dispatch (key-down only; every key-down is consumed).

    // State, for the subclasses and tests.
    AppVideoController *controller() const { return m_ctrl.get(); }
    bool isPlaying() const { return m_playing; }
    bool isBufferingShown() const { return m_buffering; }
    Duration position() const { return m_position; }
    Duration duration() const { return m_duration; }
    bool isOverlayShown() const { return m_overlayShown; }
    // The overlay's current opacity (animating towards 1 or 0).
    qreal overlayOpacity() const;
    bool isHideTimerActive() const { return m_hideTimer.isActive(); }
    int focusRow() const { return m_row; }
    int focusColumn() const { return m_col; }
    Panel openPanel() const { return m_panel; }
    int highlightedTrack() const { return m_highlight; }
    const QMap<int, QString> &audioLabels() const { return m_audioLabels; }
    const QMap<int, QString> &spuLabels() const { return m_spuLabels; }
    bool tracksLoaded() const { return m_tracksLoaded; }
    QString aspectText() const { return aspects().at(m_aspectIdx); }
    FsBtn *button(int row, int column) const;
    int rowCount() const { return int(m_buttons.size()); }
    int lastColumn(int row) const;
    VodTrackPanel *trackPanel() const { return m_trackPanel; }
    AppVideoView *videoView() const { return m_view; }
    QWidget *overlay() const;
    QWidget *spinner() const;
    // Ends running fades and look changes at once (screenshots).
    void finishAnimations();

Q_SIGNALS:
    // The screen asked to close with this result (also when no navigator holds it).
    void closed(const QVariant &result);

protected:
    PlayerScreenBase(int startRow, int startColumn, QWidget *parent = nullptr);

    // Setup, in this order: creates the controller (start position when given), listens to it,
    // immersive sticky mode, keep-screen-on, builds the picture stack and the overlay, starts the
    // hide timer, and gives this screen the key focus after the first frame.
    void start(const QString &url, std::optional<Duration> startPosition);
    // The start position handed to the controller: the seconds taken to the nearest whole second
    // (halves away from zero) when above 0, else none.
    static std::optional<Duration> startPositionFor(std::optional<double> startSeconds);

    // The grid for the current state: rows()[row][column]. Row 0 is the top row. Not const: the
    // buttons' actions act on this screen.
    virtual QList<QList<PlayerButton>> rows() = 0;
    // The layout of one row, holding that row's buttons (in order) and the subclass's own widgets.
    // Row 0 goes at the top, the other rows at the bottom 8 px apart.
    virtual QBoxLayout *buildRow(int row, const QList<FsBtn *> &buttons) = 0;
    // What leaving does for this screen, run once whichever way it goes (its back action or being
    // taken away): keeps what the screen keeps itself and gives the result its caller gets.
    virtual QVariant leavingResult() { return {}; }
    // Called on every controller notification while the screen is alive, after the copies have
    // been refreshed (watch events).
    virtual void onNotified(const AppVideoValue &value) { Q_UNUSED(value); }
    // Called after every state change the overlay shows, for the subclass's own widgets (titles,
    // counters); a notification that only moves the position does not call it.
    virtual void refreshRows() {}

    // The back action (back button, Escape/go-back while the overlay is shown, a system pop
    // attempt): leaves (once) and closes the screen through its navigator with the leaving result;
    // emits closed() as well.
    void goBack();

    // Shared actions.
    void activate();
    void togglePlay();
    // Despite their names both step by kStep (30 s).
    void rewind10s();
    void forward10s();
    void cycleAspect();
    void openTrackPanel(Panel panel);
    void closeTrackPanel();
    void selectTrack(int index);
    void scheduleHide();
    void toggleControls();
    void showOverlay();
    void hideOverlay();
    // Buttons every screen has; their actions are the shared ones.
    PlayerButton backButton();
    PlayerButton subtitlesButton();
    PlayerButton audioButton();
    PlayerButton rewindButton();
    // With the "pause"/"play" text as label when `withLabel` (the live player).
    PlayerButton playPauseButton(bool withLabel);
    PlayerButton forwardButton();
    PlayerButton aspectButton();

    // For an episode switch: buffering copy true, both label maps empty and not loaded, the panel
    // closed, position and duration copies 0. Overlay and focus stay.
    void resetForNewMedia();
    // The position row of the movie and episode screens (made once, kept up to date by the base).
    PlayerPositionRow *positionRow();
    // The top row of the movie and episode screens: back, 12 px, `middle` taking the free width,
    // 12 px, subtitles, 8 px, audio.
    QBoxLayout *titleRow(const QList<FsBtn *> &buttons, QWidget *middle, Qt::Alignment middleAlignment = {});
    // Their bottom row: rewind, 8 px, play/pause, 8 px, forward, 12 px, the position row, 12 px,
    // aspect.
    QBoxLayout *transportRow(const QList<FsBtn *> &buttons);
    // Redraws everything from the state (calls rows() and refreshRows()).
    void refresh();

    bool onFocusKey(NavKey key) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onVlc();
    void loadTracks();
    void buildOverlay();
    void layoutStack();
    // Keeps the subtitles above the bottom rows of buttons while they show.
    void liftSubtitles();
    void applyButtons();
    void moveFocus(int row, int column);
    // The button count of each row of the grid.
    QList<int> rowSizes() const;
    // Runs the action of the button at (row, column) for the current state, unless it is disabled.
    void runButton(int row, int column);
    // Asks the controller for the position and lets the answer go.
    void seekTo(Duration target);
    void setPanelWidget();
    QList<QPair<int, QString>> panelTracks() const;
    // The first call stops the screen's timer and runs leavingResult(); every call gives its result.
    QVariant leaveOnce();

    std::shared_ptr<AppVideoController> m_ctrl;
    AppVideoController::ListenerId m_listener = 0;
    MediaHold m_hold;
    bool m_started = false;
    bool m_closing = false;
    QVariant m_leavingResult;

    bool m_playing = false;
    bool m_buffering = true;
    Duration m_position{0};
    Duration m_duration{0};

    bool m_overlayShown = true;
    QTimer m_hideTimer;
    int m_row;
    int m_col;
    Panel m_panel = Panel::None;
    int m_highlight = 0;
    QMap<int, QString> m_audioLabels;
    QMap<int, QString> m_spuLabels;
    bool m_tracksLoaded = false;
    int m_tracksRevision = 0;
    int m_aspectIdx = 0;

    AppVideoView *m_view = nullptr;
    QWidget *m_tapArea = nullptr;
    ArcSpinner *m_spinner = nullptr;
    PlayerOverlay *m_overlay = nullptr;
    VodTrackPanel *m_trackPanel = nullptr;
    PlayerPositionRow *m_positionRow = nullptr;
    QList<QList<FsBtn *>> m_buttons;
};
