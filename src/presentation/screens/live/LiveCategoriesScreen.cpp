/*
 * Runs the live TV screen: a categories panel, a channels panel and a player panel side by side
 * under an app bar whose search filters the channels. Categories come from LiveCatyBloc with an
 * added all entry first. For that entry the channels come straight from IpTvApi; for the others
 * they come from ChannelsBloc, and m_pendingCategory lets only the answer for the last choice
 * through. The first loaded list starts playing its first channel. Remote keys go through
 * LiveCatalogueFocus, and full screen animates m_panelsFactor from 1 to 0, shrinking everything
 * but the player in layoutParts.
 */
#include "presentation/screens/live/LiveCategoriesScreen.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/LiveCatyBloc.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/player/AppVideoController.h"
#include "logic/player/StreamAddress.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SystemInterface.h"
#include "presentation/screens/live/ChannelLogoBadge.h"
#include "presentation/screens/live/LiveFullscreenControls.h"
#include "presentation/screens/live/LivePlayerPanel.h"
#include "presentation/screens/player/PlayerScreenBase.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/IptvFullBleedBackground.h"
#include "presentation/widgets/KidIptvListItem.h"
#include "presentation/widgets/KidIptvPanel.h"
#include "presentation/kit/TileRows.h"
#include "repository/api/IpTvApi.h"
#include "repository/api/IptvSessionApi.h"
#include "repository/api/UsageSessionApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"
#include "platform/ui/WindowFocus.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr char32_t kTowerIcon = 0xf519;
constexpr char32_t kListIcon = 0xf03a;
constexpr char32_t kPlayIcon = 0xf04b;
constexpr char32_t kTvIcon = 0xf26c;
constexpr int kGap = 10;

// The shared pointer moved into the coroutine keeps the controller alive until dispose has
// finished.
QCoro::Task<> release(std::shared_ptr<AppVideoController> controller)
{
    if (controller) co_await controller->dispose();
}

QCoro::Task<> logSection(qint64 memberId, QString detail)
{
    UsageSessionApi api;
    co_await api.logSection(memberId, QStringLiteral("tv"), detail);
}

QCoro::Task<> logWatch(QString title)
{
    IptvSessionApi api;
    co_await api.logWatchEvent(title, QStringLiteral("channel"));
}

// An added value that is not a whole number after trimming counts as 0 in the sort. For example, "
// 1700 " gives 1700 and "abc" gives 0.
qint64 addedOf(const ChannelLive &c)
{
    bool ok = false;
    const qint64 v = c.added.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace

LiveCategoriesScreen::LiveCategoriesScreen(QWidget *parent) : FocusPage(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Tab would otherwise walk the focus chain.
    setTakesTab(true);
    // m_content is handed to the background to hold; the app bar, panels and dividers are children
    // of m_content.
    m_background = new IptvFullBleedBackground(nullptr, true, this);
    m_content = new QWidget;
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    m_background->setChild(m_content);

    m_appBar = new IptvAppBar(m_content);
    m_appBar->setIcon(kTowerIcon);
    m_appBar->setOnBack([this] { popSelf(); });
    m_appBar->setFilterSearch({
        .filter = [this](const QString &text) { setFilter(text); },
        .stepped = [this](IptvAppBar::SearchStep step) { onSearchStep(step); },
        .takeKeys = [this] { takeKeys(); },
        .mayAct = [this] { return !isLeft(); },
        .clearOnLeave = false,
    });
    m_appBar->setActionLabel(std::nullopt);

    m_categoriesPanel = new KidIptvPanel(m_content);
    m_categoriesPanel->setEmptyText(QString());
    m_channelsPanel = new KidIptvPanel(m_content);
    for (QWidget **d : {&m_divider1, &m_divider2}) {
        *d = new QWidget(m_content);
        (*d)->setAutoFillBackground(true);
        QPalette p = (*d)->palette();
        p.setColor(QPalette::Window, MyThemApp::surface());
        (*d)->setPalette(p);
    }
    m_playerPanel = new LivePlayerPanel(m_content);

    // The animation drives m_panelsFactor, the scale layoutParts applies to the app bar, the gaps,
    // the side panels and the dividers.
    m_collapse.setDuration(kCollapseMs);
    m_collapse.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_collapse, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_panelsFactor = v.toReal();
        layoutParts();
    });

    // The live categories: any success already held starts the screen, also an empty one
    // (a failure); a later success starts it too while it has not started.
    if (LiveCatyBloc *bloc = holder<LiveCatyBloc>()) {
        bloc->listen(this, [this](const LiveCatyState &s) {
            if (const auto *success = std::get_if<LiveCatySuccess>(&s)) initCats(success->categories);
        });
        const auto state = bloc->state();
        if (const auto *success = std::get_if<LiveCatySuccess>(state.get())) initCats(success->categories);
        // Nobody asked yet (the screen opened without the hub): ask, or the spinner would stay.
        else if (std::holds_alternative<LiveCatyInitial>(*state)) bloc->add(GetLiveCategories{});
    }
    if (ChannelsBloc *channels = holder<ChannelsBloc>()) {
        channels->listen(this, [this](const ChannelsState &s) {
            const auto *success = std::get_if<ChannelsLiveSuccess>(&s);
            // Only the answer for the category chosen last, once.
            if (!success || !m_pendingCategory || *m_pendingCategory != success->categoryId) return;
            m_pendingCategory.reset();
            apply(success->channels);
            autoPlay();
        });
    }

    rebuildCategories();
    rebuildChannels();
    refreshTitles();
    refreshAppBar();
    refreshPlayer();
}

LiveCategoriesScreen::~LiveCategoriesScreen()
{
    // The views let go of the player before it is released.
    std::shared_ptr<AppVideoController> forgotten = std::move(m_controller);
    delete m_controls;
    m_controls = nullptr;
    delete m_background;
    m_background = nullptr;
    // The system UI mode that full screen may have changed is set back to manual, and a
    // keep-screen-on taken by play is released.
    SystemInterface::setEnabledSystemUIMode(SystemInterface::UiMode::manual);
    if (m_keepScreenOn) SystemInterface::releaseKeepScreenOn(this);
    auto releasing = release(std::move(forgotten));
    Q_UNUSED(releasing);
}

QList<ChannelLive> LiveCategoriesScreen::sortedNewestFirst(QList<ChannelLive> channels)
{
    // stable_sort keeps the server's order among channels with equal added values; larger values
    // come first.
    std::stable_sort(channels.begin(), channels.end(),
                     [](const ChannelLive &a, const ChannelLive &b) { return addedOf(a) > addedOf(b); });
    return channels;
}

QList<ChannelLive> LiveCategoriesScreen::filteredChannels() const
{
    QList<ChannelLive> out;
    out.reserve(m_filtered.size());
    // m_filtered holds indices into m_channels, in the order of m_channels.
    for (int i : m_filtered) out << m_channels.at(i);
    return out;
}

KidIptvListItem *LiveCategoriesScreen::channelRow(int index) const
{
    return qobject_cast<KidIptvListItem *>(m_channelsPanel->item(index));
}

KidIptvListItem *LiveCategoriesScreen::categoryRow(int index) const
{
    return qobject_cast<KidIptvListItem *>(m_categoriesPanel->item(index));
}

// ---- loading

void LiveCategoriesScreen::initCats(const QList<CategoryModel> &list)
{
    // Only the first success is used; once the categories are in, later successes change nothing.
    if (!m_categories.isEmpty()) return;
    CategoryModel all;
    all.categoryId = kAllId;
    all.categoryName = i18n::tr(QStringLiteral("all_category"));
    // Example: three server categories give four rows, with all at index 0, and a categoryCount of
    // 4.
    m_categories = QList<CategoryModel>{all} + list;
    m_focus.categoryCount = int(m_categories.size());
    rebuildCategories();
    refreshTitles();
    fetchChannels(kAllId);
}

void LiveCategoriesScreen::fetchChannels(const QString &categoryId)
{
    // The old list is cleared before the request, so the channels panel shows only its loading
    // state in the meantime.
    m_channels.clear();
    m_lowerNames.clear();
    m_filtered.clear();
    m_focus.channelIndex = 0;
    m_focus.channelCount = 0;
    m_channelsLoading = true;
    // Both kinds of answer are matched against this id. A later fetchChannels overwrites it, so an
    // older answer finds a different id and is dropped.
    m_pendingCategory = categoryId;
    const RequestToken token = startRequest();
    rebuildChannels();
    if (categoryId == kAllId) {
        auto loading = fetchAll(token);
        Q_UNUSED(loading);
    } else if (ChannelsBloc *bloc = holder<ChannelsBloc>()) {
        bloc->add(GetLiveChannelsEvent{categoryId, TypeCategory::live});
    }
}

QCoro::Task<> LiveCategoriesScreen::fetchAll(RequestToken token)
{
    IpTvApi api;
    QList<ChannelLive> list = co_await api.getAllLiveChannels();
    // Gone, or another category was chosen meanwhile: that one's answer counts.
    auto *self = token.page<LiveCategoriesScreen>();
    if (!self || self->m_pendingCategory != kAllId) co_return;
    self->m_pendingCategory.reset();
    // Only the all list is sorted newest first; a category's list keeps the order the bloc gives.
    self->apply(sortedNewestFirst(std::move(list)));
    self->autoPlay();
}

void LiveCategoriesScreen::apply(QList<ChannelLive> list)
{
    m_channels = std::move(list);
    m_lowerNames.clear();
    m_lowerNames.reserve(m_channels.size());
    // m_lowerNames runs parallel to m_channels, index for index, so setFilter matches against
    // names lowered once per load.
    for (const ChannelLive &c : std::as_const(m_channels)) m_lowerNames << c.name.toLower();
    m_channelsLoading = false;
    // A loaded list moves the focus to the channels panel, on its first row.
    m_focus.zone = 1;
    m_focus.channelIndex = 0;
    // Filtering again with the kept text rebuilds m_filtered for the new list and rebuilds the
    // channels panel.
    setFilter(m_filter);
    // The guide follows the first row as shown: with a filter kept, the first channel that matches
    // it, and none when none does.
    m_focusedChannel =
        m_filtered.isEmpty() ? std::nullopt : std::optional<ChannelLive>(m_channels.at(m_filtered.first()));
    m_guideStreamId = m_focusedChannel ? std::optional<QString>(m_focusedChannel->streamId) : std::nullopt;
    if (auto *list = m_channelsPanel->virtualList()) list->setOffset(0);
    refreshRows();
    refreshPlayer();
}

void LiveCategoriesScreen::autoPlay()
{
    // While m_autoPlayPending is set, the first list with at least one channel plays
    // m_channels.first() as row 0; the flag is then cleared, so later lists never start playback.
    if (!m_autoPlayPending || m_channels.isEmpty()) return;
    m_autoPlayPending = false;
    play(m_channels.first(), 0);
}

// ---- playing

void LiveCategoriesScreen::play(const ChannelLive &channel, int index)
{
    // Nothing is reported before it is known that the stream can be asked for.
    const std::optional<UserModel> user = LocaleApi::getUser();
    if (!user) return;
    const QString address = StreamAddress::live(*user, channel);
    // The section is logged only when a selected child with a member exists. Its detail is the
    // translated live_tv text, an em dash and the channel name.
    if (SelectedChildCubit *child = holder<SelectedChildCubit>(); child && child->state()->member) {
        auto logging = logSection(child->state()->member->id,
                                  i18n::tr(QStringLiteral("live_tv")) + QStringLiteral(" \u2014 ") + channel.name);
        Q_UNUSED(logging);
    }
    // Keep-screen-on is taken once and held until the destructor.
    if (!m_keepScreenOn) {
        m_keepScreenOn = true;
        SystemInterface::acquireKeepScreenOn(this);
    }
    auto watching = logWatch(channel.name);
    Q_UNUSED(watching);
    auto playing = playTask(QPointer<LiveCategoriesScreen>(this), channel, index, address);
    Q_UNUSED(playing);
}

QCoro::Task<> LiveCategoriesScreen::playTask(QPointer<LiveCategoriesScreen> self, ChannelLive channel, int index,
                                             QString address)
{
    std::shared_ptr<AppVideoController> current = self->m_controller;
    // A controller that is already initialised only switches its media. If that fails, or there is
    // no such controller, a new one is built below.
    if (current && current->value().isInitialized) {
        const bool ok = co_await current->setMediaFromNetwork(address);
        if (!self) co_return;
        if (ok) {
            self->m_playingChannel = channel;
            // The row is clamped into the shown list: index 7 with 5 rows gives 4, and any index
            // with no rows gives 0.
            self->m_focus.channelIndex = std::min(index, std::max(0, self->filteredCount() - 1));
            self->followChannelCursor();
            self->refreshRows();
            self->refreshPlayer();
            co_return;
        }
    }
    std::shared_ptr<AppVideoController> next = PlayerScreenBase::makeController(address, std::nullopt);
    if (!self || self->isLeft()) {
        // The screen went meanwhile: the new player must not keep running.
        auto releasing = release(std::move(next));
        Q_UNUSED(releasing);
        co_return;
    }
    self->m_playingChannel = channel;
    self->m_focus.channelIndex = std::min(index, std::max(0, self->filteredCount() - 1));
    self->followChannelCursor();
    // useController refreshes the player panel itself, so only the rows are refreshed here.
    self->useController(std::move(next));
    self->refreshRows();
}

void LiveCategoriesScreen::useController(std::shared_ptr<AppVideoController> next)
{
    // The old controller stays in a local until the player panel and the controls have moved to
    // the new one.
    std::shared_ptr<AppVideoController> previous = std::move(m_controller);
    m_controller = std::move(next);
    m_hold.follow(m_controller.get());
    // The views move to the new player before the old one is released.
    refreshPlayer();
    if (m_controls) {
        m_controls->setController(m_controller.get());
        if (m_playingChannel) m_controls->setChannel(*m_playingChannel);
    }
    auto releasing = release(std::move(previous));
    Q_UNUSED(releasing);
}

void LiveCategoriesScreen::setMediaHeld(bool held)
{
    if (held) m_hold.hold(m_controller.get());
    else m_hold.release();
}

// ---- full screen

void LiveCategoriesScreen::toggleFullscreen()
{
    // Entering full screen sets immersive sticky mode. Leaving it sets edge to edge and takes the
    // keys back on the next pass of the event loop, but only if the screen still exists and has
    // not been left.
    if (!m_fullscreen) {
        SystemInterface::setEnabledSystemUIMode(SystemInterface::UiMode::immersiveSticky);
        m_fullscreen = true;
    } else {
        SystemInterface::setEnabledSystemUIMode(SystemInterface::UiMode::edgeToEdge);
        m_fullscreen = false;
        QPointer<LiveCategoriesScreen> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && !self->isLeft()) self->takeKeys();
        });
    }
    m_collapse.stop();
    // Starting from the current factor lets a toggle made during the animation turn back from
    // where the panels are.
    m_collapse.setStartValue(m_panelsFactor);
    m_collapse.setEndValue(m_fullscreen ? 0.0 : 1.0);
    m_collapse.start();
    m_background->setShowDecor(!m_fullscreen);
    // Controls are made only when a controller exists and a channel plays; any older controls are
    // deleted and replaced.
    if (m_fullscreen && m_controller && m_playingChannel) {
        delete m_controls;
        m_controls = new LiveFullscreenControls(m_controller.get(), *m_playingChannel, [this] { toggleFullscreen(); }, this);
        m_controls->setGeometry(rect());
        m_controls->show();
        m_controls->raise();
    } else if (!m_fullscreen && m_controls) {
        // Removed after the key or tap that ended full screen has been handled.
        m_controls->hide();
        m_controls->deleteLater();
        m_controls = nullptr;
    }
    refreshPlayer();
    layoutParts();
}

bool LiveCategoriesScreen::onPopRequested()
{
    // Back in full screen only leaves full screen, and the screen stays open.
    if (!m_fullscreen) return true;
    toggleFullscreen();
    return false;
}

// ---- keys

bool LiveCategoriesScreen::takesKeys() const
{
    // Full screen the controls have the keys; while typing the field has them.
    return !m_fullscreen && !WindowFocus::holds(m_appBar->searchField());
}

bool LiveCategoriesScreen::onFocusKey(NavKey key)
{
    // Held keys travel on, also in the app bar, which keeps every other key.
    if (keyEvent()->isAutoRepeat()) return false;
    LiveCatalogueFocus::Model model = m_focus;
    model.searchMode = m_appBar->searchMode();
    // The counts are read from the current data on every key, so the focus logic sees the sizes
    // after any load or filter.
    model.categoryCount = int(m_categories.size());
    model.channelCount = filteredCount();
    const LiveCatalogueFocus::Result r = LiveCatalogueFocus::next(model, key);
    switch (r.action) {
    case LiveCatalogueFocus::Action::PassOn: return false;
    case LiveCatalogueFocus::Action::Handled:
        moveCursorTo(r.model, false);
        break;
    case LiveCatalogueFocus::Action::CursorMoved:
        moveCursorTo(r.model, true);
        break;
    case LiveCatalogueFocus::Action::Select: dpadSelect(); break;
    case LiveCatalogueFocus::Action::AppBarSelect: m_appBar->select(m_focus.appBarIndex); break;
    case LiveCatalogueFocus::Action::Back: popSelf(); break;
    }
    return true;
}

void LiveCategoriesScreen::moveCursorTo(const LiveCatalogueFocus::Model &next, bool scroll)
{
    // A change of channel row moves the guide and the player panel. Titles also refresh while the
    // categories panel has focus, since the channels title follows the category cursor.
    const bool channelMoved = next.channelIndex != m_focus.channelIndex;
    m_focus = next;
    if (channelMoved) followChannelCursor();
    refreshRows();
    refreshAppBar();
    if (channelMoved || next.zone == 0) refreshTitles();
    if (scroll) {
        KidIptvPanel *panel = m_focus.zone == 0 ? m_categoriesPanel : m_channelsPanel;
        const int index = m_focus.zone == 0 ? m_focus.categoryIndex : m_focus.channelIndex;
        // Only CursorMoved scrolls, animated over kScrollMs.
        if (auto *list = panel->virtualList()) list->bringIntoView(index, kScrollMs);
    }
    if (channelMoved) refreshPlayer();
}

void LiveCategoriesScreen::followChannelCursor()
{
    // The guide follows the highlighted row of the list as shown (filtered or not).
    const int i = m_focus.channelIndex;
    // An out-of-range cursor, as in an empty filtered list, leaves the last focused channel and
    // guide in place.
    if (i >= 0 && i < m_filtered.size()) {
        m_focusedChannel = m_channels.at(m_filtered.at(i));
        m_guideStreamId = m_focusedChannel->streamId;
    }
}

void LiveCategoriesScreen::dpadSelect()
{
    if (m_focus.zone == 0) {
        // OK on a category loads its channels; the list of categories is empty until the first
        // success.
        if (m_categories.isEmpty()) return;
        fetchChannels(m_categories.at(m_focus.categoryIndex).categoryId);
        return;
    }
    selectChannel(m_focus.channelIndex);
}

void LiveCategoriesScreen::selectChannel(int index)
{
    if (index < 0 || index >= m_filtered.size()) return;
    const ChannelLive channel = m_channels.at(m_filtered.at(index));
    // OK on the channel already playing toggles full screen instead of restarting it.
    if (m_playingChannel && m_playingChannel->streamId == channel.streamId) {
        toggleFullscreen();
        return;
    }
    play(channel, index);
}

bool LiveCategoriesScreen::isSearchMode() const { return m_appBar->searchMode(); }
bool LiveCategoriesScreen::isInputActive() const { return m_appBar->inputActive(); }

void LiveCategoriesScreen::onSearchStep(IptvAppBar::SearchStep step)
{
    using Step = IptvAppBar::SearchStep;
    // followStep updates the app bar fields of m_focus for this step.
    IptvAppBar::followStep(step, m_focus.appBarFocused, m_focus.appBarIndex);
    if (step != Step::Filtered) refreshAppBar();
    if (step != Step::Left) refreshRows();
    if (step != Step::Opened && step != Step::Left) refreshPlayer();
}

void LiveCategoriesScreen::setFilter(const QString &text)
{
    const bool changed = text != m_filter;
    m_filter = text;
    m_filtered.clear();
    m_filtered.reserve(m_channels.size());
    // Example: lowered names "news 24" and "sport" with the filter "news" give m_filtered [0]. An
    // empty filter keeps every index.
    for (int i = 0; i < m_channels.size(); ++i)
        if (m_filter.isEmpty() || m_lowerNames.at(i).contains(m_filter)) m_filtered << i;
    m_focus.channelCount = int(m_filtered.size());
    // The cursor stays inside the list: back to the first row when the filter changes.
    if (changed || m_focus.channelIndex >= m_filtered.size()) m_focus.channelIndex = 0;
    // Only a new filter moves the guide to the new first row.
    if (changed) followChannelCursor();
    rebuildChannels();
}

void LiveCategoriesScreen::takeKeys() { setFocus(Qt::OtherFocusReason); }

// ---- views

QWidget *LiveCategoriesScreen::makeCategoryRow(int index)
{
    const CategoryModel &c = m_categories.at(index);
    // The panel's virtual list builds rows on demand, so each row takes its look from m_focus at
    // that moment; refreshRows updates rows already shown.
    const bool selected = index == m_focus.categoryIndex;
    auto *row = new KidIptvListItem(kListIcon, c.categoryName, selected, selected && m_focus.zone == 0,
                                    [this, index] {
                                        m_focus.categoryIndex = index;
                                        m_focus.zone = 0;
                                        refreshRows();
                                        refreshTitles();
                                        fetchChannels(m_categories.at(index).categoryId);
                                    });
    return row;
}

QWidget *LiveCategoriesScreen::makeChannelRow(int index)
{
    const ChannelLive &c = m_channels.at(m_filtered.at(index));
    const bool cursor = index == m_focus.channelIndex;
    // The cursor row shows kPlayIcon and the others kTvIcon. A row is focused only while the
    // channels panel has the focus.
    const char32_t icon = cursor ? kPlayIcon : kTvIcon;
    auto *row = new KidIptvListItem(icon, c.name, cursor, cursor && m_focus.zone == 1, [this, index] {
        // A tap is OK on that row.
        m_focus.zone = 1;
        m_focus.appBarFocused = false;
        if (index != m_focus.channelIndex) {
            m_focus.channelIndex = index;
            followChannelCursor();
        }
        refreshRows();
        refreshAppBar();
        refreshPlayer();
        selectChannel(index);
    });
    // A logo badge is added only when the channel has a streamIcon address, and it falls back to
    // the row's icon.
    if (!c.streamIcon.isEmpty()) row->setLeading(new ChannelLogoBadge(c.streamIcon, icon, cursor));
    return row;
}

void LiveCategoriesScreen::rebuildCategories()
{
    // The categories panel shows loading until the first success, because m_categories stays empty
    // until then.
    m_categoriesPanel->setLoading(m_categories.isEmpty());
    m_categoriesPanel->setVirtualItems(int(m_categories.size()), kRowHeight,
                                       [this](int i) { return makeCategoryRow(i); });
}

void LiveCategoriesScreen::rebuildChannels()
{
    m_channelsPanel->setLoading(m_channelsLoading);
    m_channelsPanel->setVirtualItems(int(m_filtered.size()), kRowHeight, [this](int i) { return makeChannelRow(i); });
}

void LiveCategoriesScreen::refreshRows()
{
    if (TileRows *list = m_categoriesPanel->virtualList()) {
        // Only the rows shown on screen are updated here; rows built later read the same state in
        // makeCategoryRow or makeChannelRow.
        for (int i : list->shownRows()) {
            auto *row = qobject_cast<KidIptvListItem *>(list->row(i));
            if (!row) continue;
            const bool selected = i == m_focus.categoryIndex;
            row->setSelected(selected);
            row->setFocused(selected && m_focus.zone == 0);
        }
    }
    if (TileRows *list = m_channelsPanel->virtualList()) {
        for (int i : list->shownRows()) {
            auto *row = qobject_cast<KidIptvListItem *>(list->row(i));
            if (!row) continue;
            const bool cursor = i == m_focus.channelIndex;
            const char32_t icon = cursor ? kPlayIcon : kTvIcon;
            row->setIcon(icon);
            row->setSelected(cursor);
            row->setFocused(cursor && m_focus.zone == 1);
            // The badge's fallback icon and colour follow the cursor, just as the row's own icon
            // does.
            if (auto *badge = qobject_cast<ChannelLogoBadge *>(row->leading())) badge->setFallback(icon, cursor);
        }
    }
}

void LiveCategoriesScreen::refreshTitles()
{
    m_appBar->setTitle(i18n::tr(QStringLiteral("live_tv")));
    m_categoriesPanel->setTitle(i18n::tr(QStringLiteral("categories_header")));
    // The channels panel is named after the category cursor, not after the loaded category.
    const int i = m_focus.categoryIndex;
    // Before any category has loaded, or with the cursor out of range, the generic channels_header
    // is used.
    m_channelsPanel->setTitle(m_categories.isEmpty() || i >= m_categories.size()
                                  ? i18n::tr(QStringLiteral("channels_header"))
                                  : m_categories.at(i).categoryName.toUpper());
    m_channelsPanel->setEmptyText(i18n::tr(QStringLiteral("no_channels")));
}

void LiveCategoriesScreen::refreshAppBar()
{
    m_appBar->setHint(i18n::tr(QStringLiteral("search_channels_hint")));
    m_appBar->setFocusedIndex(m_focus.appBarFocused ? std::optional<int>(m_focus.appBarIndex) : std::nullopt);
}

void LiveCategoriesScreen::refreshPlayer()
{
    m_playerPanel->setState(m_playingChannel, m_focusedChannel, m_controller.get(), m_fullscreen, m_guideStreamId);
}

void LiveCategoriesScreen::retranslate()
{
    if (!m_categories.isEmpty()) {
        // The all entry is the first category, so only its name is translated again; the server's
        // names are kept.
        m_categories.first().categoryName = i18n::tr(QStringLiteral("all_category"));
        rebuildCategories();
    }
    refreshTitles();
    refreshAppBar();
    m_playerPanel->retranslate();
    if (m_controls) m_controls->retranslate();
}

void LiveCategoriesScreen::finishAnimations()
{
    // A running collapse jumps straight to its end value: 0 in full screen, 1 otherwise.
    if (m_collapse.state() == QAbstractAnimation::Running) {
        m_collapse.stop();
        m_panelsFactor = m_fullscreen ? 0 : 1;
        layoutParts();
    }
    if (auto *l = m_channelsPanel->virtualList()) l->finishScroll();
    if (auto *l = m_categoriesPanel->virtualList()) l->finishScroll();
    if (m_controls) m_controls->finishAnimations();
}

void LiveCategoriesScreen::layoutParts()
{
    m_background->setGeometry(rect());
    const qreal f = m_panelsFactor;
    // Example: at factor 0.5 the gap of 10 becomes 5. At factor 0 every side part has width 0 and
    // is hidden, and the player fills the screen from the top.
    auto scaled = [f](int v) { return int(std::lround(v * f)); };
    const int bar = scaled(IptvAppBar::kHeight);
    const int gap = scaled(kGap);
    m_appBar->setVisible(bar > 0);
    m_appBar->setGeometry(gap, 0, std::max(0, width() - 2 * gap), bar);
    const int top = bar;
    const int h = std::max(0, height() - top);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    int x = 0;
    // Along the row from the start side: categories, divider, channels, divider, player.
    auto place = [&](QWidget *w, int width, int inset) {
        // In right to left, x is measured from the right edge, so the row is mirrored.
        const int left = rtl ? this->width() - x - width : x;
        w->setVisible(width > 0);
        // The inset is applied only when the width is more than twice the inset. Near the end of a
        // collapse, a narrow part is then placed without an inset instead of getting a negative
        // size.
        w->setGeometry(left + (width > 2 * inset ? inset : 0), top + (width > 2 * inset ? inset : 0),
                       std::max(0, width > 2 * inset ? width - 2 * inset : width),
                       std::max(0, width > 2 * inset ? h - 2 * inset : h));
        x += width;
    };
    place(m_categoriesPanel, scaled(kCategoriesWidth), gap);
    place(m_divider1, scaled(kDivider), 0);
    place(m_channelsPanel, scaled(kChannelsWidth), gap);
    place(m_divider2, scaled(kDivider), 0);
    const int rest = std::max(0, width() - x);
    // The player takes whatever width the other parts leave, on the end side.
    const int left = rtl ? 0 : x;
    m_playerPanel->setGeometry(left, top, rest, h);
    if (m_controls) {
        // The controls cover the whole screen and stay above the parts just placed.
        m_controls->setGeometry(rect());
        m_controls->raise();
    }
}

void LiveCategoriesScreen::resizeEvent(QResizeEvent *event)
{
    FocusPage::resizeEvent(event);
    // Every resize lays the parts out again at the current factor.
    layoutParts();
}
