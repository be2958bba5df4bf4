/*
 * Implements the shared full-screen player base: it makes a controller through a swappable
 * factory, listens to its notifications, and mirrors playing, buffering, position, duration and
 * the track labels into member copies. start() builds the picture, tap area, spinner and overlay
 * grid once; from then on refresh() and applyButtons() re-read rows() and push each spec onto the
 * FsBtn made for the same cell, so the grid's shape is fixed when it is built. onFocusKey first
 * wakes a hidden overlay, then routes keys to PlayerTrackChooser while a panel is open and to
 * PlayerGridFocus otherwise. User actions restart the hide timer; it stays stopped while a panel
 * is open or the screen is leaving, and leaveOnce() runs leavingResult() at most once whichever
 * way the screen ends.
 */
#include "presentation/screens/player/PlayerScreenBase.h"

#include "helpers/Translator.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/PlayerIcons.h"
#include "presentation/screens/player/PlayerOverlay.h"
#include "presentation/screens/player/PlayerPositionRow.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/screens/player/PlayerGridFocus.h"
#include "presentation/screens/player/PlayerTrackChooser.h"
#include "presentation/screens/player/VodTrackPanel.h"
#include "presentation/widgets/player/AppVideoView.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <cmath>

namespace {

// A function-local static, so the seam exists on first use; while it holds an empty factory,
// makeController falls back to AppVideoController::network.
PlayerScreenBase::ControllerFactory &factorySlot()
{
    static PlayerScreenBase::ControllerFactory factory;
    return factory;
}

// The test override of the hide delay; nullopt makes hideDelay() return kDefaultHideDelay.
std::optional<PlayerScreenBase::Duration> &hideDelaySlot()
{
    static std::optional<PlayerScreenBase::Duration> delay;
    return delay;
}

constexpr PlayerScreenBase::Duration kDefaultHideDelay{5000};
// Side of the square the spinner gets, centred on the screen in layoutStack.
constexpr int kSpinnerSize = 44;
// Where the track panel sits: near the top right corner, under the top row.
constexpr int kPanelTop = 76;
constexpr int kPanelRight = 16;
constexpr int kEdge = 16;

// Leaving: pause, stop, then release; nobody waits for it and failures change nothing.
QCoro::Task<> releaseController(std::shared_ptr<AppVideoController> controller)
{
    // Each step is awaited before the next, so stop follows a finished pause and dispose comes
    // last; the shared_ptr parameter lives in the coroutine frame, keeping the controller alive
    // after the screen is gone.
    co_await controller->pause();
    co_await controller->stop();
    co_await controller->dispose();
}

} // namespace

// The order is the cycle order of cycleAspect; m_aspectIdx 0 is "16:9" and index 3 wraps back to
// 0.
const QStringList &PlayerScreenBase::aspects()
{
    static const QStringList list{QStringLiteral("16:9"), QStringLiteral("4:3"), QStringLiteral("1:1"),
                                  QStringLiteral("21:9")};
    return list;
}

std::optional<PlayerScreenBase::Duration> PlayerScreenBase::startPositionFor(std::optional<double> startSeconds)
{
    // The negated comparison also rejects NaN, and isfinite rejects infinity. Example: 12.5
    // becomes llround 13, so 13000 ms; 0 or -3 give nullopt.
    if (!startSeconds || !(*startSeconds > 0) || !std::isfinite(*startSeconds)) return std::nullopt;
    return std::chrono::duration_cast<Duration>(std::chrono::seconds(std::llround(*startSeconds)));
}

void PlayerScreenBase::setControllerFactory(ControllerFactory factory) { factorySlot() = std::move(factory); }

void PlayerScreenBase::setHideDelay(std::optional<Duration> delay) { hideDelaySlot() = delay; }

PlayerScreenBase::Duration PlayerScreenBase::hideDelay() { return hideDelaySlot().value_or(kDefaultHideDelay); }

std::shared_ptr<AppVideoController> PlayerScreenBase::makeController(const QString &url, std::optional<Duration> start)
{
    const ControllerFactory &factory = factorySlot();
    return factory ? factory(url, start) : AppVideoController::network(url, start);
}

// The starting focus cell is taken as given; nothing checks it against the grid built later.
PlayerScreenBase::PlayerScreenBase(int startRow, int startColumn, QWidget *parent)
    : FocusPage(parent), m_row(startRow), m_col(startColumn)
{
    setFocusPolicy(Qt::StrongFocus);
    // Tab included: it would otherwise walk the focus chain.
    setTakesTab(true);
    // The black window shows wherever the picture does not cover the screen.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // Single shot: each scheduleHide restarts it, so the overlay hides one delay after the last
    // action.
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { hideOverlay(); });
}

PlayerScreenBase::~PlayerScreenBase()
{
    m_hideTimer.stop();
    if (m_ctrl) {
        // The listener is removed first so no notification reaches the screen while it is being
        // destroyed.
        m_ctrl->removeListener(m_listener);
        // The picture lets go of the engine before the engine goes.
        delete m_view;
        m_view = nullptr;
        // The release runs detached; the destructor does not wait for it.
        DetachedTask::start(releaseController(m_ctrl));
    }
    // Only start() switched the system UI mode and keep-screen-on, so only a started screen
    // restores them.
    if (m_started) {
        SystemInterface::setEnabledSystemUIMode(SystemInterface::UiMode::manual);
        SystemInterface::releaseKeepScreenOn(this);
    }
}

void PlayerScreenBase::start(const QString &url, std::optional<Duration> startPosition)
{
    // A second call is ignored, so the controller and widgets are built once.
    if (m_started) return;
    m_started = true;
    m_ctrl = makeController(url, startPosition);
    if (m_ctrl) {
        // The guard makes a notification that arrives after this screen is deleted do nothing.
        QPointer<PlayerScreenBase> self(this);
        m_listener = m_ctrl->addListener([self] {
            if (self) self->onVlc();
        });
    }
    SystemInterface::setEnabledSystemUIMode(SystemInterface::UiMode::immersiveSticky);
    SystemInterface::acquireKeepScreenOn(this);

    // Picture stack, bottom to top.
    const double ratio = height() > 0 ? double(width()) / height() : 16.0 / 9.0;
    // Made first, so the later siblings (tap area, spinner, overlay) stack above it.
    m_view = buildPlayer(m_ctrl.get(), ratio, this);
    m_view->setBoxAlignment(Qt::AlignTop | Qt::AlignLeading);
    m_view->setFocusPolicy(Qt::NoFocus);
    // The tap area lies over the picture and takes presses through eventFilter; the overlay, made
    // after it, sits above, so its buttons get their own presses.
    m_tapArea = new QWidget(this);
    m_tapArea->setAttribute(Qt::WA_TranslucentBackground);
    m_tapArea->installEventFilter(this);
    m_spinner = new ArcSpinner({Qt::white, 2.5, 0, 1000}, this);
    // The overlay must exist before layoutStack gives it geometry, and refresh() needs m_started,
    // set above.
    buildOverlay();
    layoutStack();
    refresh();
    scheduleHide();

    // After the first frame this screen takes the keys.
    QPointer<PlayerScreenBase> self(this);
    // A zero-delay shot runs once control returns to the event loop.
    QTimer::singleShot(0, this, [self] {
        if (self) self->setFocus(Qt::OtherFocusReason);
    });
}

void PlayerScreenBase::buildOverlay()
{
    m_overlay = new PlayerOverlay(kFadeMs, this);
    auto *column = new QVBoxLayout(m_overlay);
    column->setContentsMargins(kEdge, 12, kEdge, 12);
    column->setSpacing(0);
    // rows() is read once here; this fixes the number of rows and buttons for the screen's life.
    const QList<QList<PlayerButton>> grid = rows();
    for (int r = 0; r < grid.size(); ++r) {
        QList<FsBtn *> buttons;
        for (int c = 0; c < grid.at(r).size(); ++c) {
            const PlayerButton &spec = grid.at(r).at(c);
            auto *btn = new FsBtn(spec.icon, spec.label, nullptr, m_overlay);
            // A tap does what the activate key does on that button.
            btn->setOnTap([this, r, c] { runButton(r, c); });
            buttons.append(btn);
        }
        m_buttons.append(buttons);
        QBoxLayout *row = buildRow(r, buttons);
        // With three rows the column is: row 0, stretch, row 1, 8 px, row 2; the stretch pushes
        // every row after the first to the bottom.
        if (r == 1) column->addStretch(1);
        else if (r > 1) column->addSpacing(8);
        // A null layout leaves that row's buttons out of the column, but they stay in m_buttons
        // and still count for focus and applyButtons.
        if (row) column->addLayout(row);
    }
    // With a single row the stretch goes after it, keeping row 0 at the top.
    if (grid.size() < 2) column->addStretch(1);
}

void PlayerScreenBase::layoutStack()
{
    // Before start() nothing is built, so early resize events do nothing.
    if (!m_view) return;
    const QRect all = rect();
    m_view->setGeometry(all);
    // The fallback ratio follows the widget's current shape.
    if (height() > 0) m_view->setFallbackRatio(double(width()) / height());
    m_tapArea->setGeometry(all);
    m_spinner->setGeometry(QRect(all.center().x() - kSpinnerSize / 2, all.center().y() - kSpinnerSize / 2, kSpinnerSize,
                                 kSpinnerSize));
    m_overlay->setGeometry(all);
    if (m_trackPanel) {
        const QSize s = m_trackPanel->sizeHint();
        // Right-aligned under the top row: a width of 1280 and a sizeHint width of 300 give x =
        // 1280 - 16 - 300 = 964, y = 76.
        m_trackPanel->setGeometry(width() - kPanelRight - s.width(), kPanelTop, s.width(), s.height());
    }
    // Runs after the geometry changes, since the clearance depends on where the lower buttons now
    // sit.
    liftSubtitles();
}

void PlayerScreenBase::liftSubtitles()
{
    if (!m_view || !m_overlay) return;
    // Starting from the full height makes the clearance 0 while the overlay is hidden.
    int top = height();
    if (m_overlayShown) {
        // The rows' places, now rather than at the layout's next turn.
        if (QLayout *layout = m_overlay->layout()) layout->activate();
        // Every row after the first sits at the bottom.
        for (int r = 1; r < m_buttons.size(); ++r)
            for (const FsBtn *button : m_buttons.at(r)) top = std::min(top, button->geometry().top());
        // The position row counts only when lower rows exist, since it lives in one of them.
        if (m_positionRow && m_buttons.size() > 1) top = std::min(top, m_positionRow->geometry().top());
    }
    // Example: height 720, highest lower-row widget top at 640, clearance 80; hidden overlay,
    // clearance 0.
    m_view->setSubtitleClearance(height() - top);
}

void PlayerScreenBase::resizeEvent(QResizeEvent *event)
{
    FocusPage::resizeEvent(event);
    layoutStack();
}

bool PlayerScreenBase::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left press on the tap area toggles the controls, and it is consumed; every other
    // event goes on to FocusPage.
    if (watched == m_tapArea && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            toggleControls();
            return true;
        }
    }
    return FocusPage::eventFilter(watched, event);
}

FsBtn *PlayerScreenBase::button(int row, int column) const
{
    // Out-of-range cells give null instead of asserting.
    if (row < 0 || row >= m_buttons.size() || column < 0 || column >= m_buttons.at(row).size()) return nullptr;
    return m_buttons.at(row).at(column);
}

int PlayerScreenBase::lastColumn(int row) const
{
    if (row < 0 || row >= m_buttons.size()) return 0;
    // An empty row gives 0, not -1.
    return std::max(0, int(m_buttons.at(row).size()) - 1);
}

QWidget *PlayerScreenBase::overlay() const { return m_overlay; }
QWidget *PlayerScreenBase::spinner() const { return m_spinner; }

qreal PlayerScreenBase::overlayOpacity() const { return m_overlay ? m_overlay->opacity() : 0; }

void PlayerScreenBase::finishAnimations()
{
    if (m_overlay) m_overlay->finishAnimation();
    for (const auto &row : m_buttons)
        for (FsBtn *b : row) b->finishAnimation();
    if (m_trackPanel) m_trackPanel->finishAnimation();
}

// ---- keys

bool PlayerScreenBase::onFocusKey(NavKey key)
{
    // Every key-down is the player's; a held key does nothing more.
    if (keyEvent()->isAutoRepeat()) return true;

    // The first key while hidden only reveals the overlay, so it neither moves focus nor activates
    // a button.
    if (!m_overlayShown) {
        showOverlay();
        scheduleHide();
        return true;
    }

    // While a panel is open the grid sees no keys; openTrackPanel stopped the timer, so the
    // overlay stays up.
    if (m_panel != Panel::None) {
        const QList<QPair<int, QString>> tracks = panelTracks();
        const auto step = PlayerTrackChooser::next(m_highlight, int(tracks.size()), keyEvent(), layoutDirection());
        if (step.highlight != m_highlight) {
            m_highlight = step.highlight;
            if (m_trackPanel) m_trackPanel->setHighlighted(m_highlight);
        }
        switch (step.action) {
        // The map key, not the row, goes to selectTrack: labels {-1, 2} with highlight 1 select
        // track 2.
        case PlayerTrackChooser::Action::Choose: selectTrack(tracks.at(m_highlight).first); break;
        case PlayerTrackChooser::Action::Close: closeTrackPanel(); break;
        case PlayerTrackChooser::Action::None: break;
        }
        return true;
    }

    const auto step = PlayerGridFocus::next({m_row, m_col}, key, rowSizes());
    switch (step.action) {
    case PlayerGridFocus::Action::Activate: activate(); break;
    case PlayerGridFocus::Action::Back: goBack(); break;
    case PlayerGridFocus::Action::Move:
        // The buttons are redrawn only when the cell changes, but the timer restarts either way,
        // so a key at an edge still keeps the overlay up.
        if (step.focus != PlayerGridFocus::Focus{m_row, m_col}) moveFocus(step.focus.row, step.focus.column);
        scheduleHide();
        break;
    case PlayerGridFocus::Action::None: break;
    }
    return true;
}

QList<int> PlayerScreenBase::rowSizes() const
{
    QList<int> sizes;
    for (const auto &row : m_buttons) sizes.append(int(row.size()));
    return sizes;
}

void PlayerScreenBase::moveFocus(int row, int column)
{
    m_row = row;
    m_col = column;
    applyButtons();
}

void PlayerScreenBase::activate() { runButton(m_row, m_col); }

void PlayerScreenBase::runButton(int row, int column)
{
    // Read afresh so the disabled flag and the action reflect the current state.
    const QList<QList<PlayerButton>> grid = rows();
    if (row < 0 || row >= grid.size() || column < 0 || column >= grid.at(row).size()) return;
    const PlayerButton &b = grid.at(row).at(column);
    if (!b.disabled && b.action) b.action();
}

bool PlayerScreenBase::onPopRequested()
{
    goBack();
    // False keeps the caller from closing the screen; goBack removes it through the navigator
    // instead.
    return false;
}

QVariant PlayerScreenBase::leaveOnce()
{
    // m_closing is set once; it also stops scheduleHide from restarting the timer.
    if (!m_closing) {
        m_closing = true;
        m_hideTimer.stop();
        m_leavingResult = leavingResult();
    }
    return m_leavingResult;
}

void PlayerScreenBase::goBack()
{
    // A second back action does nothing; later calls to onTakenAway still get the cached result.
    if (m_closing) return;
    const QVariant result = leaveOnce();
    // This page, wherever it lies; the result goes with it, so the navigator does not ask again.
    if (Navigator *navigator = Navigator::of(this)) navigator->remove(this, result);
    // Emitted even when no navigator holds the screen.
    Q_EMIT closed(result);
}

// Caches the result without closing anything or emitting closed().
QVariant PlayerScreenBase::onTakenAway() { return leaveOnce(); }

// refresh() reads rows() again, and their labels go through i18n::tr, so they pick up the new
// language.
void PlayerScreenBase::retranslate() { refresh(); }

// ---- overlay and timer

void PlayerScreenBase::scheduleHide()
{
    m_hideTimer.stop();
    // Stopping first cancels any pending hide; none is started while a panel is open or the screen
    // is leaving.
    if (m_panel != Panel::None || m_closing) return;
    m_hideTimer.start(int(hideDelay().count()));
}

void PlayerScreenBase::showOverlay()
{
    // Does nothing if already shown; applyButtons draws the focus ring and liftSubtitles measures
    // the bottom rows again.
    if (m_overlayShown) return;
    m_overlayShown = true;
    if (m_overlay) m_overlay->setShown(true);
    applyButtons();
    liftSubtitles();
}

void PlayerScreenBase::hideOverlay()
{
    // Does nothing if already hidden; the focus ring and the subtitle clearance are cleared with
    // it.
    if (!m_overlayShown) return;
    m_overlayShown = false;
    if (m_overlay) m_overlay->setShown(false);
    applyButtons();
    liftSubtitles();
}

void PlayerScreenBase::toggleControls()
{
    if (m_overlayShown) {
        // Hiding by tap also cancels the pending timer, so it cannot fire on a later show.
        m_hideTimer.stop();
        hideOverlay();
    } else {
        showOverlay();
        scheduleHide();
    }
}

// ---- actions

void PlayerScreenBase::setMediaHeld(bool held)
{
    if (held) m_hold.hold(m_ctrl.get());
    else m_hold.release();
}

void PlayerScreenBase::togglePlay()
{
    if (m_ctrl) {
        // The choice uses the copy from the last notification; the answer is not awaited, so the
        // icon changes only when a notification reports the new state.
        DetachedTask::start(m_playing ? m_ctrl->pause() : m_ctrl->play());
    }
    scheduleHide();
}

void PlayerScreenBase::rewind10s()
{
    // Clamped at 0: from 12 s the target is 0, not -18 s.
    seekTo(std::max(Duration(0), m_position - kStep));
    scheduleHide();
}

void PlayerScreenBase::forward10s()
{
    const Duration target = m_position + kStep;
    // A duration of 0 is not known yet (the stream has not said): there is nothing to stop at.
    seekTo(m_duration > Duration(0) ? std::min(m_duration, target) : target);
    scheduleHide();
}

void PlayerScreenBase::seekTo(Duration target)
{
    if (!m_ctrl) return;
    // Nobody waits for the answer; a failed seek changes nothing.
    DetachedTask::start(m_ctrl->seekTo(target));
}

void PlayerScreenBase::cycleAspect()
{
    // Wraps: index 3 goes to 0. The index advances even without a controller, so the label still
    // cycles.
    const int next = (m_aspectIdx + 1) % int(aspects().size());
    if (m_ctrl) m_ctrl->setVideoAspectRatio(aspects().at(next));
    m_aspectIdx = next;
    refresh();
    scheduleHide();
}

void PlayerScreenBase::openTrackPanel(Panel panel)
{
    const QMap<int, QString> &labels = panel == Panel::Subtitles ? m_spuLabels : m_audioLabels;
    // Opening a kind with no tracks does nothing, so this never opens a panel on an empty list.
    if (panel == Panel::None || labels.isEmpty()) return;
    m_panel = panel;
    // Each open starts on the first entry.
    m_highlight = 0;
    // The overlay stays up while a track is being chosen.
    m_hideTimer.stop();
    setPanelWidget();
    refresh();
}

void PlayerScreenBase::closeTrackPanel()
{
    m_panel = Panel::None;
    setPanelWidget();
    refresh();
    // Auto-hide resumes once the panel is closed.
    scheduleHide();
}

void PlayerScreenBase::selectTrack(int index)
{
    if (m_ctrl) {
        // m_panel is read before closeTrackPanel resets it to None; in the other order a subtitle
        // choice would go to setAudioTrack.
        DetachedTask::start(m_panel == Panel::Subtitles ? m_ctrl->setSpuTrack(index) : m_ctrl->setAudioTrack(index));
    }
    closeTrackPanel();
}

QList<QPair<int, QString>> PlayerScreenBase::panelTracks() const
{
    QList<QPair<int, QString>> out;
    if (m_panel == Panel::None) return out;
    const QMap<int, QString> &labels = m_panel == Panel::Subtitles ? m_spuLabels : m_audioLabels;
    // QMap iterates in ascending key order, so row n of the panel is the n-th smallest track id.
    for (auto it = labels.cbegin(); it != labels.cend(); ++it) out.append({it.key(), it.value()});
    return out;
}

void PlayerScreenBase::setPanelWidget()
{
    if (m_panel == Panel::None) {
        // Closing deletes the widget; the next open builds a new one.
        delete m_trackPanel;
        m_trackPanel = nullptr;
        return;
    }
    const bool subtitles = m_panel == Panel::Subtitles;
    if (!m_trackPanel) {
        m_trackPanel = new VodTrackPanel(subtitles, panelTracks(), m_highlight,
                                         [this](int index) { selectTrack(index); }, this);
        m_trackPanel->show();
    } else {
        m_trackPanel->setContent(subtitles, panelTracks(), m_highlight);
    }
    // Raised above the overlay, which was built before it.
    m_trackPanel->raise();
    // Places the panel with its new sizeHint, since its content may have changed.
    layoutStack();
}

PlayerButton PlayerScreenBase::backButton()
{
    PlayerButton b;
    b.icon = PlayerIcons::kBack;
    b.label = i18n::tr(QStringLiteral("back"));
    b.action = [this] { goBack(); };
    return b;
}

PlayerButton PlayerScreenBase::subtitlesButton()
{
    PlayerButton b;
    b.icon = PlayerIcons::kSubtitles;
    b.style = FaIcon::Style::Regular;
    b.label = i18n::tr(QStringLiteral("sub_short"));
    // Disabled with no badge while empty; three tracks give the badge "3".
    b.disabled = m_spuLabels.isEmpty();
    if (!m_spuLabels.isEmpty()) b.badge = QString::number(m_spuLabels.size());
    b.action = [this] { openTrackPanel(Panel::Subtitles); };
    return b;
}

PlayerButton PlayerScreenBase::audioButton()
{
    PlayerButton b;
    b.icon = PlayerIcons::kAudio;
    b.label = i18n::tr(QStringLiteral("aud_short"));
    b.disabled = m_audioLabels.isEmpty();
    if (!m_audioLabels.isEmpty()) b.badge = QString::number(m_audioLabels.size());
    b.action = [this] { openTrackPanel(Panel::Audio); };
    return b;
}

PlayerButton PlayerScreenBase::rewindButton()
{
    PlayerButton b;
    b.icon = PlayerIcons::kRewind;
    b.action = [this] { rewind10s(); };
    return b;
}

PlayerButton PlayerScreenBase::playPauseButton(bool withLabel)
{
    PlayerButton b;
    b.icon = m_playing ? PlayerIcons::kPause : PlayerIcons::kPlay;
    if (withLabel) b.label = i18n::tr(m_playing ? QStringLiteral("pause") : QStringLiteral("play"));
    b.large = true;
    b.action = [this] { togglePlay(); };
    return b;
}

PlayerButton PlayerScreenBase::forwardButton()
{
    PlayerButton b;
    b.icon = PlayerIcons::kForward;
    b.action = [this] { forward10s(); };
    return b;
}

PlayerButton PlayerScreenBase::aspectButton()
{
    PlayerButton b;
    b.icon = PlayerIcons::kAspect;
    // The label is the current aspect text; cycleAspect calls refresh, so it follows each step.
    b.label = aspectText();
    b.action = [this] { cycleAspect(); };
    return b;
}

// ---- controller

void PlayerScreenBase::onVlc()
{
    if (!m_ctrl) return;
    const AppVideoValue v = m_ctrl->value();
    const bool playing = v.isPlaying;
    // Until the controller is initialized, buffering counts as true, so the spinner shows while
    // the media opens.
    const bool buffering = v.isInitialized ? v.isBuffering : true;
    // Most notifications only move the position: the buttons, the rows' texts and the spinner are
    // drawn again only when something they show has changed.
    bool changed = playing != m_playing || buffering != m_buffering;
    m_playing = playing;
    m_buffering = buffering;
    m_position = v.position;
    m_duration = v.duration;
    // The first initialized notification loads the tracks once and records the revision that later
    // changes are compared with.
    if (v.isInitialized && !m_tracksLoaded) {
        m_tracksLoaded = true;
        m_tracksRevision = v.tracksRevision;
        loadTracks();
        changed = true;
    } else if (m_tracksLoaded && v.tracksRevision != m_tracksRevision) {
        // The engine's track list arrives after the open has completed: read the maps again
        // when it changes, or the subtitle and audio buttons would stay disabled.
        m_tracksRevision = v.tracksRevision;
        loadTracks();
        changed = true;
    }
    // Subclasses see every notification, after the copies have been updated.
    onNotified(v);
    if (changed) refresh();
    else if (m_started && m_positionRow) m_positionRow->setTimes(m_position, m_duration);
}

void PlayerScreenBase::loadTracks()
{
    if (!m_ctrl) return;
    m_audioLabels = m_ctrl->getAudioTracks();
    m_spuLabels = m_ctrl->getSpuTracks();
    // An open panel is kept in step: it closes if its list emptied, otherwise the highlight is
    // clamped and the widget refilled.
    if (m_panel != Panel::None) {
        if (panelTracks().isEmpty()) {
            closeTrackPanel();
            return;
        }
        // Example: highlight 3 with a new list of 2 entries becomes 1.
        m_highlight = std::min(m_highlight, int(panelTracks().size()) - 1);
        setPanelWidget();
    }
}

void PlayerScreenBase::resetForNewMedia()
{
    // Clearing m_tracksLoaded makes the next initialized notification load the new media's tracks;
    // m_playing is left as it was.
    m_buffering = true;
    m_audioLabels.clear();
    m_spuLabels.clear();
    m_tracksLoaded = false;
    m_tracksRevision = 0;
    m_panel = Panel::None;
    // With m_panel None this deletes any open panel widget.
    setPanelWidget();
    m_position = Duration(0);
    m_duration = Duration(0);
    refresh();
}

QBoxLayout *PlayerScreenBase::titleRow(const QList<FsBtn *> &buttons, QWidget *middle, Qt::Alignment middleAlignment)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Needs at least three buttons, taken by index.
    layout->addWidget(buttons.at(0));
    layout->addSpacing(12);
    layout->addWidget(middle, 1, middleAlignment);
    layout->addSpacing(12);
    layout->addWidget(buttons.at(1));
    layout->addSpacing(8);
    layout->addWidget(buttons.at(2));
    return layout;
}

QBoxLayout *PlayerScreenBase::transportRow(const QList<FsBtn *> &buttons)
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Needs at least four buttons, taken by index.
    layout->addWidget(buttons.at(0));
    layout->addSpacing(8);
    layout->addWidget(buttons.at(1));
    layout->addSpacing(8);
    layout->addWidget(buttons.at(2));
    layout->addSpacing(12);
    layout->addWidget(positionRow(), 1);
    layout->addSpacing(12);
    layout->addWidget(buttons.at(3));
    return layout;
}

PlayerPositionRow *PlayerScreenBase::positionRow()
{
    if (!m_positionRow) {
        // Called from buildRow, so the overlay exists and the row belongs to it, fading with it;
        // it is made once and reused.
        m_positionRow = new PlayerPositionRow(
            [this](Duration target) { seekTo(target); },
            m_overlay ? static_cast<QWidget *>(m_overlay) : this);
    }
    return m_positionRow;
}

// ---- drawing

void PlayerScreenBase::refresh()
{
    // Before start() none of the widgets exist.
    if (!m_started) return;
    if (m_spinner) m_spinner->setVisible(m_buffering);
    if (m_positionRow) m_positionRow->setTimes(m_position, m_duration);
    applyButtons();
    refreshRows();
}

void PlayerScreenBase::applyButtons()
{
    if (m_buttons.isEmpty()) return;
    const QList<QList<PlayerButton>> grid = rows();
    // Both bounds apply, so a rows() whose shape differs from the built grid cannot index past
    // either list; extra specs are ignored.
    for (int r = 0; r < m_buttons.size() && r < grid.size(); ++r) {
        for (int c = 0; c < m_buttons.at(r).size() && c < grid.at(r).size(); ++c) {
            const PlayerButton &spec = grid.at(r).at(c);
            FsBtn *btn = m_buttons.at(r).at(c);
            btn->setIcon(spec.icon, spec.style);
            btn->setLabel(spec.label);
            btn->setBadge(spec.badge);
            btn->setDisabled(spec.disabled);
            btn->setLarge(spec.large);
            // Drawn focused only while the overlay is shown.
            btn->setFocused(m_overlayShown && r == m_row && c == m_col);
        }
    }
}
