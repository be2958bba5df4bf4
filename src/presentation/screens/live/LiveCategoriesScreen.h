#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/KidIptvListItem.h"
#include "presentation/screens/live/LiveCatalogueFocus.h"
#include "presentation/screens/player/MediaHold.h"
#include "repository/models/CategoryModel.h"
#include "logic/player/AppVideoController.h"
#include "repository/models/ChannelLive.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantAnimation>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class AppVideoController;
class IptvFullBleedBackground;
class KidIptvListItem;
class KidIptvPanel;
class LiveFullscreenControls;
class LivePlayerPanel;

// The live-TV screen ("/categories-live"): the live categories ("All" first), the channels of
// the loaded category (filterable by name) and a player panel that plays one channel while showing
// the guide of the channel under the cursor. The newest channel of the whole catalogue plays by
// itself; OK on the playing channel puts it full screen with its own controls.
//
// The channel list is virtual (widgets only for the rows in view), so a capped catalogue of
// 5000 channels scrolls with the remote as one of ten does.
class LiveCategoriesScreen final : public FocusPage {
    Q_OBJECT
public:
    static constexpr int kCategoriesWidth = 210;
    static constexpr int kChannelsWidth = 260;
    static constexpr int kDivider = 1;
    static constexpr int kRowHeight = KidIptvListItem::kSlot;
    static constexpr int kCollapseMs = 280;
    static constexpr int kScrollMs = 150;
    static inline const QString kAllId = QStringLiteral("__all__");

    explicit LiveCategoriesScreen(QWidget *parent = nullptr);
    ~LiveCategoriesScreen() override;

    bool onPopRequested() override;
    void retranslate() override;
    // Pauses the playing channel while an overlay covers the screen; plays it on after only if it
    // was playing.
    void setMediaHeld(bool held) override;
    bool isMediaHeld() const { return m_hold.isHeld(); }

    // Newest first by `added` read as an integer (0 for a text that is not one).
    static QList<ChannelLive> sortedNewestFirst(QList<ChannelLive> channels);

    // State, for tests.
    const QList<CategoryModel> &categories() const { return m_categories; }
    const QList<ChannelLive> &channels() const { return m_channels; }
    // The channels shown: all of them, or those whose lower-cased name holds the filter.
    QList<ChannelLive> filteredChannels() const;
    int filteredCount() const { return int(m_filtered.size()); }
    LiveCatalogueFocus::Model focus() const { return m_focus; }
    std::optional<ChannelLive> focusedChannel() const { return m_focusedChannel; }
    std::optional<QString> guideStreamId() const { return m_guideStreamId; }
    std::optional<ChannelLive> playingChannel() const { return m_playingChannel; }
    AppVideoController *controller() const { return m_controller.get(); }
    QString filter() const { return m_filter; }
    bool isChannelsLoading() const { return m_channelsLoading; }
    bool isAutoPlayPending() const { return m_autoPlayPending; }
    bool isFullscreen() const { return m_fullscreen; }
    bool isSearchMode() const;
    bool isInputActive() const;

    IptvAppBar *appBar() const { return m_appBar; }
    KidIptvPanel *categoriesPanel() const { return m_categoriesPanel; }
    KidIptvPanel *channelsPanel() const { return m_channelsPanel; }
    LivePlayerPanel *playerPanel() const { return m_playerPanel; }
    LiveFullscreenControls *fullscreenControls() const { return m_controls; }
    KidIptvListItem *channelRow(int index) const;
    KidIptvListItem *categoryRow(int index) const;
    // Ends running collapses and scrolls at once (screenshots, benchmarks).
    void finishAnimations();

    // The steps the keys and taps run.
    void toggleFullscreen();

protected:
    bool onFocusKey(NavKey key) override;
    bool takesKeys() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initCats(const QList<CategoryModel> &list);
    void fetchChannels(const QString &categoryId);
    static QCoro::Task<> fetchAll(RequestToken token);
    void apply(QList<ChannelLive> list);
    void autoPlay();
    void play(const ChannelLive &channel, int index);
    static QCoro::Task<> playTask(QPointer<LiveCategoriesScreen> self, ChannelLive channel, int index, QString address);
    void useController(std::shared_ptr<AppVideoController> next);
    void dpadSelect();
    void selectChannel(int index);
    void onSearchStep(IptvAppBar::SearchStep step);
    void setFilter(const QString &text);
    void takeKeys();

    void moveCursorTo(const LiveCatalogueFocus::Model &next, bool scroll);
    void followChannelCursor();
    void rebuildCategories();
    void rebuildChannels();
    void refreshRows();
    void refreshAppBar();
    void refreshPlayer();
    void refreshTitles();
    void layoutParts();
    QWidget *makeCategoryRow(int index);
    QWidget *makeChannelRow(int index);

    // State.
    QList<CategoryModel> m_categories;
    QList<ChannelLive> m_channels;
    QStringList m_lowerNames;
    QList<int> m_filtered;
    LiveCatalogueFocus::Model m_focus;
    std::optional<ChannelLive> m_focusedChannel;
    std::optional<QString> m_guideStreamId;
    std::optional<ChannelLive> m_playingChannel;
    std::shared_ptr<AppVideoController> m_controller;
    MediaHold m_hold;
    QString m_filter;
    bool m_channelsLoading = false;
    bool m_autoPlayPending = true;
    bool m_fullscreen = false;
    // The category whose answer is awaited (the whole catalogue's also needs the latest request
    // token): answers for any other are dropped.
    std::optional<QString> m_pendingCategory;
    bool m_keepScreenOn = false;

    // Views.
    IptvFullBleedBackground *m_background = nullptr;
    QWidget *m_content = nullptr;
    IptvAppBar *m_appBar = nullptr;
    KidIptvPanel *m_categoriesPanel = nullptr;
    QWidget *m_divider1 = nullptr;
    KidIptvPanel *m_channelsPanel = nullptr;
    QWidget *m_divider2 = nullptr;
    LivePlayerPanel *m_playerPanel = nullptr;
    LiveFullscreenControls *m_controls = nullptr;
    // 1 with the panels shown, 0 in full screen.
    qreal m_panelsFactor = 1;
    QVariantAnimation m_collapse;
};
