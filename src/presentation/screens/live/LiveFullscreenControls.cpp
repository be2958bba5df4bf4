/*
 * Full-screen controls for a playing live channel: a top row with back, subtitles and audio
 * buttons around the logo, name and live badge, and a bottom row of three or four buttons that is
 * rebuilt when the stream's seekability changes. Key presses go through LiveControlsFocus::read
 * and next, and the returned Action is run here. Taps set the focused cell and run the same
 * activate. The controller's listener feeds onValue, which caches play state, reloads track lists
 * when their revision changes and triggers the rebuild. A single-shot timer hides the overlay, but
 * it stays stopped while a track panel is open.
 */
#include "presentation/screens/live/LiveFullscreenControls.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/FavoritesCubit.h"
#include "presentation/screens/player/FsBtn.h"
#include "presentation/screens/player/LiveBadge.h"
#include "presentation/screens/player/PlayerIcons.h"
#include "presentation/screens/player/PlayerOverlay.h"
#include "presentation/screens/player/PlayerPositionRow.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "presentation/screens/player/PlayerTitleLabel.h"
#include "presentation/screens/player/VodTrackPanel.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/widgets/NetworkImageLoader.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace {

constexpr char32_t kDownChevron = 0xf078;
constexpr char32_t kHeart = 0xf004;
constexpr int kSpinnerSize = 44;
constexpr int kEdge = 16;
// Top offset of the track panel, used by placePanel.
constexpr int kPanelTop = 76;

// Awaits a controller command and drops its bool result, so the actions can start a command
// without using its success flag.
QCoro::Task<> ignoreResult(QCoro::Task<bool> task) { co_await std::move(task); }

bool isFavouriteIn(const FavoritesState &state, const QString &streamId)
{
    // True when any favourite live channel has the same streamId; an empty list gives false.
    return std::any_of(state.lives.cbegin(), state.lives.cend(),
                       [&](const ChannelLive &c) { return c.streamId == streamId; });
}

QWidget *rowBox(QWidget *parent)
{
    auto *w = new QWidget(parent);
    // The row boxes are see-through and never take focus, so keys stay with the controls widget.
    w->setAttribute(Qt::WA_TranslucentBackground);
    w->setFocusPolicy(Qt::NoFocus);
    return w;
}

} // namespace

bool LiveFullscreenControls::isLive(Duration duration)
{
    // Integer division drops the remainder: a count of 4999 gives 4, so the stream is live; 5000
    // gives 5, so it is not. A zero duration is also live.
    return duration.count() / 1000 < 5;
}

LiveFullscreenControls::LiveFullscreenControls(AppVideoController *controller, ChannelLive channel,
                                               std::function<void()> onExit, QWidget *parent)
    : QWidget(parent), m_channel(std::move(channel)), m_onExit(std::move(onExit))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { setShown(false); });

    m_spinner = new ArcSpinner({Qt::white, 2.5, 0, 1000}, this);
    m_overlay = new PlayerOverlay(PlayerScreenBase::kFadeMs, this);
    // Presses on the overlay itself are handled in eventFilter.
    m_overlay->installEventFilter(this);
    m_column = new QVBoxLayout(m_overlay);
    m_column->setContentsMargins(kEdge, kEdge, kEdge, kEdge);
    m_column->setSpacing(0);
    m_topRow = rowBox(m_overlay);
    m_column->addWidget(m_topRow);
    // The stretch sits between the rows, so the bottom row that buildRows appends later lands at
    // the bottom edge.
    m_column->addStretch(1);

    auto *top = new QHBoxLayout(m_topRow);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    QList<FsBtn *> topButtons;
    // The three top buttons start empty; refresh gives them their icons, labels and states.
    for (int c = 0; c < 3; ++c) {
        auto *b = new FsBtn(0, QString(), {}, m_topRow);
        topButtons << b;
    }
    top->addWidget(topButtons.at(0));
    top->addSpacing(8);
    // The logo label exists only when the channel has an icon address; otherwise m_logo stays
    // null, and loadLogo checks for that.
    if (!m_channel.streamIcon.isEmpty()) {
        m_logo = new QLabel(m_topRow);
        m_logo->setFixedSize(kLogoSize, kLogoSize);
        m_logo->setAlignment(Qt::AlignCenter);
        m_logo->setAttribute(Qt::WA_TranslucentBackground);
        top->addWidget(m_logo);
        top->addSpacing(8);
        auto loading = loadLogo(m_channel.streamIcon);
        Q_UNUSED(loading);
    }
    m_name = new PlayerTitleLabel(15, true, Qt::white, m_topRow);
    m_name->setText(m_channel.name);
    top->addWidget(m_name, 1);
    top->addSpacing(8);
    m_badge = new LiveBadge(m_topRow);
    top->addWidget(m_badge, 0, Qt::AlignVCenter);
    top->addSpacing(12);
    top->addWidget(topButtons.at(1));
    top->addSpacing(8);
    top->addWidget(topButtons.at(2));
    // Index 0 holds the top row and index 1 an empty placeholder that buildRows fills; onValue
    // checks that emptiness to avoid building before the constructor does.
    m_buttons << topButtons << QList<FsBtn *>{};

    // Without a registered FavoritesCubit the heart keeps its default state; with one, it is read
    // now and re-read on each state change.
    if (FavoritesCubit *favourites = holder<FavoritesCubit>()) {
        m_favourite = isFavouriteIn(*favourites->state(), m_channel.streamId);
        favourites->listen(this, [this](const FavoritesState &state) {
            m_favourite = isFavouriteIn(state, m_channel.streamId);
            refresh();
        });
    }

    // setController runs onValue before any bottom row exists, so the guard in onValue skips the
    // build, and buildRows then builds it once.
    setController(controller);
    buildRows();
    scheduleHide();
    // After the first frame the controls take the keys.
    QPointer<LiveFullscreenControls> self(this);
    // Focus is taken only after the event loop runs; the QPointer covers the widget being deleted
    // before then.
    QTimer::singleShot(0, this, [self] {
        if (self) self->setFocus(Qt::OtherFocusReason);
    });
}

LiveFullscreenControls::~LiveFullscreenControls()
{
    m_hideTimer.stop();
    // Removing the listener stops the controller from calling into this widget after it is
    // destroyed.
    if (m_ctrl) m_ctrl->removeListener(m_listener);
}

void LiveFullscreenControls::setController(AppVideoController *controller)
{
    // On a new controller the old listener is dropped, and the track state is reset so onValue
    // reads the lists again from the new engine. An open panel is closed because its rows came
    // from the old one.
    if (m_ctrl) m_ctrl->removeListener(m_listener);
    m_ctrl = controller;
    m_audio.clear();
    m_spu.clear();
    m_tracksLoaded = false;
    m_tracksRevision = 0;
    if (m_panel != Panel::None) closePanel();
    if (m_ctrl) {
        QPointer<LiveFullscreenControls> self(this);
        m_listener = m_ctrl->addListener([self] {
            if (self) self->onValue();
        });
    }
    // Also runs with a null controller, which leaves the default AppVideoValue with buffering
    // shown.
    onValue();
}

void LiveFullscreenControls::setChannel(const ChannelLive &channel)
{
    m_channel = channel;
    m_name->setText(channel.name);
    if (FavoritesCubit *favourites = holder<FavoritesCubit>())
        m_favourite = isFavouriteIn(*favourites->state(), m_channel.streamId);
    refresh();
}

void LiveFullscreenControls::onValue()
{
    const AppVideoValue v = m_ctrl ? m_ctrl->value() : AppVideoValue{};
    m_playing = v.isPlaying;
    // Until the engine is initialized, the spinner stays on.
    m_buffering = v.isInitialized ? v.isBuffering : true;
    m_position = v.position;
    m_duration = v.duration;
    // Tracks are read once after initialization and again on every revision change, for example
    // when revision 0 becomes 2.
    if (v.isInitialized && (!m_tracksLoaded || v.tracksRevision != m_tracksRevision)) {
        // The engine's track lists come after the open: read the labels again when they change.
        m_tracksLoaded = true;
        m_tracksRevision = v.tracksRevision;
        loadTracks();
    }
    // A rebuild happens only when seekability differs from the built row and the bottom row
    // already exists.
    if (isSeekable() != m_builtSeekable && !m_buttons.at(1).isEmpty()) buildRows();
    refresh();
}

void LiveFullscreenControls::loadTracks()
{
    if (!m_ctrl) return;
    m_audio = m_ctrl->getAudioTracks();
    m_spu = m_ctrl->getSpuTracks();
    // An open panel whose list has just become empty is closed.
    if (m_panel != Panel::None && panelTracks().isEmpty()) closePanel();
}

void LiveFullscreenControls::buildRows()
{
    const bool seekable = isSeekable();
    m_builtSeekable = seekable;
    // The old row is taken out of the layout, hidden and deleted later. Its position row goes with
    // it, so the pointer is cleared.
    if (m_bottomRow) {
        m_column->removeWidget(m_bottomRow);
        m_bottomRow->hide();
        m_bottomRow->deleteLater();
        m_positionRow = nullptr;
    }
    m_bottomRow = rowBox(m_overlay);
    m_column->addWidget(m_bottomRow);
    auto *row = new QHBoxLayout(m_bottomRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QList<FsBtn *> buttons;
    const int count = seekable ? 4 : 3;
    for (int c = 0; c < count; ++c) buttons << new FsBtn(0, QString(), {}, m_bottomRow);
    // Seekable order: rewind, play/pause, favourite, a stretching position row, then aspect. Live
    // order: play/pause, favourite, a stretch, then aspect.
    if (seekable) {
        row->addWidget(buttons.at(0));
        row->addWidget(buttons.at(1));
        row->addWidget(buttons.at(2));
        // Dragging or tapping the position row seeks the controller to the chosen target.
        m_positionRow = new PlayerPositionRow(
            [this](Duration target) {
                if (m_ctrl) {
                    auto seeking = ignoreResult(m_ctrl->seekTo(target));
                    Q_UNUSED(seeking);
                }
            },
            m_bottomRow, PlayerPositionRow::Shape::stacked);
        row->addWidget(m_positionRow, 1);
        row->addWidget(buttons.at(3));
    } else {
        row->addWidget(buttons.at(0));
        row->addWidget(buttons.at(1));
        row->addStretch(1);
        row->addWidget(buttons.at(2));
    }
    m_buttons[1] = buttons;
    m_focus.seekable = seekable;
    // The focus is clamped to the new row: focus on column 3 (aspect) when the stream turns live
    // becomes min(3, 2) = 2, which is still aspect.
    m_focus.column = std::min(m_focus.column, LiveControlsFocus::lastColumn(m_focus.row, seekable));
    // Taps run the same actions as the keys.
    for (int r = 0; r < m_buttons.size(); ++r)
        for (int c = 0; c < m_buttons.at(r).size(); ++c)
            m_buttons[r][c]->setOnTap([this, r, c] {
                m_focus.row = r;
                m_focus.column = c;
                activate();
            });
    m_bottomRow->show();
    refresh();
}

FsBtn *LiveFullscreenControls::button(int row, int column) const
{
    // Out-of-range cells give null, so refresh's setter simply skips buttons that are not built.
    if (row < 0 || row >= m_buttons.size() || column < 0 || column >= m_buttons.at(row).size()) return nullptr;
    return m_buttons.at(row).at(column);
}

int LiveFullscreenControls::columnCount(int row) const
{
    return row >= 0 && row < m_buttons.size() ? int(m_buttons.at(row).size()) : 0;
}

QWidget *LiveFullscreenControls::overlay() const { return m_overlay; }

QString LiveFullscreenControls::aspectText() const { return PlayerScreenBase::aspects().at(m_aspectIdx); }

void LiveFullscreenControls::refresh()
{
    m_spinner->setVisible(m_buffering);
    if (m_positionRow) m_positionRow->setTimes(m_position, m_duration);
    m_badge->setText(i18n::tr(QStringLiteral("live_badge")));
    auto set = [this](int r, int c, char32_t icon, FaIcon::Style style, const QString &label, bool disabled,
                      std::optional<QString> badge, bool large) {
        FsBtn *b = button(r, c);
        if (!b) return;
        b->setIcon(icon, style);
        b->setLabel(label);
        b->setDisabled(disabled);
        b->setBadge(badge);
        b->setLarge(large);
        // A button is drawn focused only while the overlay is shown.
        b->setFocused(m_focus.overlayShown && m_focus.row == r && m_focus.column == c);
    };
    auto count = [](const QMap<int, QString> &m) {
        // The badge shows the number of tracks, and nothing when there are none; empty lists also
        // disable their buttons.
        return m.isEmpty() ? std::nullopt : std::optional<QString>(QString::number(m.size()));
    };
    set(0, 0, kDownChevron, FaIcon::Style::Solid, i18n::tr(QStringLiteral("back")), false, std::nullopt, false);
    set(0, 1, PlayerIcons::kSubtitles, FaIcon::Style::Regular, i18n::tr(QStringLiteral("sub_short")), m_spu.isEmpty(),
        count(m_spu), false);
    set(0, 2, PlayerIcons::kAudio, FaIcon::Style::Solid, i18n::tr(QStringLiteral("aud_short")), m_audio.isEmpty(),
        count(m_audio), false);
    // The offset needs both a seekable stream and a built four-button row. Until a rebuild
    // happens, the labels follow the row that is actually shown: with offset 1, play sits at
    // column 1, the heart at 2 and aspect at 3.
    const int offset = isSeekable() && columnCount(1) == 4 ? 1 : 0;
    if (offset)
        set(1, 0, PlayerIcons::kRewind, FaIcon::Style::Solid, i18n::tr(QStringLiteral("rewind_label")), false,
            std::nullopt, false);
    set(1, offset, m_playing ? PlayerIcons::kPause : PlayerIcons::kPlay, FaIcon::Style::Solid,
        i18n::tr(m_playing ? QStringLiteral("pause") : QStringLiteral("play")), false, std::nullopt, true);
    set(1, offset + 1, kHeart, m_favourite ? FaIcon::Style::Solid : FaIcon::Style::Regular,
        i18n::tr(QStringLiteral("favourites")), false, std::nullopt, false);
    set(1, offset + 2, PlayerIcons::kAspect, FaIcon::Style::Solid, aspectText(), false, std::nullopt, false);
}

void LiveFullscreenControls::retranslate() { refresh(); }

void LiveFullscreenControls::finishAnimations()
{
    m_overlay->finishAnimation();
    for (const auto &row : m_buttons)
        for (FsBtn *b : row) b->finishAnimation();
    if (m_trackPanel) m_trackPanel->finishAnimation();
}

// ---- keys and taps

bool LiveFullscreenControls::event(QEvent *event)
{
    // Every key-down is the controls' own, Tab included.
    if (event->type() == QEvent::KeyPress) {
        // Handling the key here, before QWidget::event, keeps Tab and Backtab from moving focus
        // out of the controls.
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QWidget::event(event);
}

void LiveFullscreenControls::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    // The model's panel and seekable fields are taken from the widget's actual state at each key,
    // so next always sees the real panel and the real built row.
    LiveControlsFocus::Model model = m_focus;
    model.panelOpen = m_panel != Panel::None;
    model.panelRows = int(panelTracks().size());
    model.seekable = isSeekable() && columnCount(1) == 4;
    const LiveControlsFocus::Result r =
        LiveControlsFocus::next(model, LiveControlsFocus::read(event, layoutDirection()));
    // A highlight change matters only inside the panel, where it is passed on to the track panel's
    // drawing.
    const bool highlightMoved = r.model.highlight != m_focus.highlight;
    m_focus = r.model;
    switch (r.action) {
    case LiveControlsFocus::Action::None:
        if (highlightMoved && m_trackPanel) m_trackPanel->setHighlighted(m_focus.highlight);
        break;
    case LiveControlsFocus::Action::ShowOverlay:
        m_focus.overlayShown = false;
        setShown(true);
        scheduleHide();
        break;
    case LiveControlsFocus::Action::RestartTimer:
        refresh();
        scheduleHide();
        break;
    case LiveControlsFocus::Action::Activate: activate(); break;
    case LiveControlsFocus::Action::Exit:
        if (m_onExit) m_onExit();
        break;
    case LiveControlsFocus::Action::SelectTrack: {
        const auto tracks = panelTracks();
        // The bounds check guards against a highlight beyond the list. selectTrack receives the
        // track's key from the map, not the row index.
        if (m_focus.highlight >= 0 && m_focus.highlight < tracks.size()) selectTrack(tracks.at(m_focus.highlight).first);
        break;
    }
    case LiveControlsFocus::Action::ClosePanel:
        m_focus.panelOpen = true;
        closePanel();
        break;
    }
}

void LiveFullscreenControls::activate()
{
    const int r = m_focus.row;
    const int c = m_focus.column;
    if (r == 0) {
        if (c == 0) {
            if (m_onExit) m_onExit();
        } else if (c == 1) {
            openPanel(Panel::Subtitles);
        } else {
            openPanel(Panel::Audio);
        }
        return;
    }
    // The offset comes from the built columns: with four columns, column 0 steps back and column 1
    // toggles play.
    const int offset = columnCount(1) == 4 ? 1 : 0;
    if (offset && c == 0) stepBack();
    else if (c == offset) togglePlay();
    else if (c == offset + 1) toggleFavourite();
    else if (c == offset + 2) cycleAspect();
}

bool LiveFullscreenControls::eventFilter(QObject *watched, QEvent *event)
{
    // The overlay takes the taps beside its buttons while it is shown.
    if (watched == m_overlay && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            toggleControls();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LiveFullscreenControls::mousePressEvent(QMouseEvent *event)
{
    // Presses other than the left button are ignored, so they pass on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    toggleControls();
}

void LiveFullscreenControls::toggleControls()
{
    // Hiding also stops the timer, and showing starts it again.
    if (m_focus.overlayShown) {
        m_hideTimer.stop();
        setShown(false);
    } else {
        setShown(true);
        scheduleHide();
    }
}

void LiveFullscreenControls::setShown(bool shown)
{
    m_focus.overlayShown = shown;
    m_overlay->setShown(shown);
    refresh();
}

void LiveFullscreenControls::scheduleHide()
{
    m_hideTimer.stop();
    // While a track panel is open, the timer stays stopped and the overlay remains on screen.
    if (m_panel != Panel::None) return;
    m_hideTimer.start(int(PlayerScreenBase::hideDelay().count()));
}

// ---- actions

void LiveFullscreenControls::togglePlay()
{
    if (m_ctrl) {
        // Pause or play is chosen from the last state the controller reported.
        auto command = ignoreResult(m_playing ? m_ctrl->pause() : m_ctrl->play());
        Q_UNUSED(command);
    }
    scheduleHide();
}

void LiveFullscreenControls::stepBack()
{
    if (m_ctrl) {
        // The target is clamped at zero, so a position shorter than one step seeks to the start
        // instead of a negative time.
        auto command = ignoreResult(m_ctrl->seekTo(std::max(Duration(0), m_position - PlayerScreenBase::kStep)));
        Q_UNUSED(command);
    }
    scheduleHide();
}

void LiveFullscreenControls::toggleFavourite()
{
    // Passes the opposite of the current flag. The heart changes when the cubit's next state
    // reaches the listener set in the constructor.
    if (FavoritesCubit *favourites = holder<FavoritesCubit>()) favourites->addLive(m_channel, !m_favourite);
    scheduleHide();
}

void LiveFullscreenControls::cycleAspect()
{
    // The index wraps around, so the last aspect goes back to the first. The same text goes both
    // to the controller and to the button label.
    m_aspectIdx = (m_aspectIdx + 1) % int(PlayerScreenBase::aspects().size());
    if (m_ctrl) m_ctrl->setVideoAspectRatio(aspectText());
    refresh();
    scheduleHide();
}

QList<QPair<int, QString>> LiveFullscreenControls::panelTracks() const
{
    QList<QPair<int, QString>> out;
    if (m_panel == Panel::None) return out;
    const QMap<int, QString> &labels = m_panel == Panel::Subtitles ? m_spu : m_audio;
    // Pairs of track key and label in map key order; empty when no panel is open.
    for (auto it = labels.cbegin(); it != labels.cend(); ++it) out.append({it.key(), it.value()});
    return out;
}

void LiveFullscreenControls::openPanel(Panel panel)
{
    const QMap<int, QString> &labels = panel == Panel::Subtitles ? m_spu : m_audio;
    // An empty map: nothing happens, the timer is left as it was.
    if (labels.isEmpty()) return;
    m_panel = panel;
    // The highlight starts at 0, which matches the initial highlight given to the new panel.
    m_focus.highlight = 0;
    m_hideTimer.stop();
    const bool subtitles = panel == Panel::Subtitles;
    // Any earlier panel is replaced rather than stacked.
    delete m_trackPanel;
    m_trackPanel = new VodTrackPanel(subtitles, panelTracks(), 0, [this](int index) { selectTrack(index); }, this);
    m_trackPanel->show();
    m_trackPanel->raise();
    placePanel();
    refresh();
}

void LiveFullscreenControls::closePanel()
{
    m_panel = Panel::None;
    if (m_trackPanel) {
        m_trackPanel->hide();
        // Deletion is deferred because closePanel can run from inside the panel's own selection
        // callback.
        m_trackPanel->deleteLater();
        m_trackPanel = nullptr;
    }
    refresh();
    scheduleHide();
}

void LiveFullscreenControls::selectTrack(int index)
{
    if (m_ctrl) {
        // The panel kind still decides subtitles or audio here, so this must run before closePanel
        // clears m_panel.
        auto command =
            ignoreResult(m_panel == Panel::Subtitles ? m_ctrl->setSpuTrack(index) : m_ctrl->setAudioTrack(index));
        Q_UNUSED(command);
    }
    closePanel();
}

// ---- drawing

void LiveFullscreenControls::placePanel()
{
    if (!m_trackPanel) return;
    const QSize s = m_trackPanel->sizeHint();
    // The panel is right-aligned with a kEdge margin and sized from its size hint; it is placed
    // again on each resize.
    m_trackPanel->setGeometry(width() - kEdge - s.width(), kPanelTop, s.width(), s.height());
}

void LiveFullscreenControls::layoutChildren()
{
    m_overlay->setGeometry(rect());
    m_spinner->setGeometry(QRect(rect().center() - QPoint(kSpinnerSize / 2, kSpinnerSize / 2),
                                 QSize(kSpinnerSize, kSpinnerSize)));
    // Stacking order from bottom to top: spinner, overlay, then any track panel.
    m_spinner->raise();
    m_overlay->raise();
    placePanel();
    if (m_trackPanel) m_trackPanel->raise();
}

void LiveFullscreenControls::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

QCoro::Task<> LiveFullscreenControls::loadLogo(QString address)
{
    QPointer<LiveFullscreenControls> self(this);
    const QUrl url(address);
    // A cached picture is used first. Only on a miss with a loadable address is a network load
    // awaited.
    QPixmap pixmap = NetworkImageLoader::instance().cached(url);
    if (pixmap.isNull() && NetworkImageLoader::isLoadable(url)) pixmap = co_await NetworkImageLoader::instance().load(url, this);
    // A picture that cannot be loaded leaves nothing.
    if (!self || pixmap.isNull() || !m_logo) co_return;
    const qreal dpr = devicePixelRatioF();
    // Scaled to device pixels and tagged with the ratio, so at a ratio of 2 the picture has twice
    // kLogoSize pixels per side and is drawn at kLogoSize.
    QPixmap fitted = pixmap.scaled(QSize(kLogoSize, kLogoSize) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(dpr);
    m_logo->setPixmap(fitted);
}
