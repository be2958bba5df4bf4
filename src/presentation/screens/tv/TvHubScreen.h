#pragma once
#include "presentation/kit/FocusPage.h"
#include "presentation/screens/tv/HubCircle.h"
#include "presentation/screens/tv/TvHubFocus.h"
#include "repository/models/TelegramPost.h"

#include <QList>
#include <QStringList>
#include <QTimer>

#include <qcoro/qcorotask.h>

class CardTallButton;
class HubDeviceIdentity;
class KidScreenAppBar;
class KidTapEffect;
class QHBoxLayout;
class QWidget;
class TelegramCarousel;
class TelegramFeedPanel;
class TvHubCircleButton;

// The landing page of the TV side (route "/tv"): the device's identity and five shortcut
// buttons, the catalogue circles the current child may see, two strips of newest-addition posts
// and the posts carousel, all driven by the remote. Opening it starts the catalogue preloads and
// the favourites and continue-watching loads. Back returns to the kid home when a selected child
// came from it; otherwise the hub never pops itself: back goes to the device lock while the device
// PIN is on, else offers to quit. The lock pill always locks.
class TvHubScreen final : public FocusPage {
    Q_OBJECT
public:
    static constexpr int kCarouselStepMs = 5000;
    // The header items in order; "back" (the lock pill) only while the device PIN is on.
    static QStringList topItemsFor(bool devicePinEnabled);

    explicit TvHubScreen(QWidget *parent = nullptr);
    ~TvHubScreen() override;

    bool onPopRequested() override;
    void retranslate() override;
    void onShownOnTop() override;

    // For tests and screenshots.
    const TvHubFocus &focusModel() const { return m_focus; }
    QStringList topItems() const;
    const QList<HubCircle> &visibleCircles() const { return m_circles; }
    QList<TvHubCircleButton *> circleButtons() const { return m_circleButtons; }
    QList<KidTapEffect *> circleTaps() const { return m_circleTaps; }
    KidScreenAppBar *appBar() const { return m_appBar; }
    HubDeviceIdentity *deviceIdentity() const { return m_identity; }
    // The five shortcut buttons: settings, favourites, catch_up, posts, search.
    QList<CardTallButton *> shortcutButtons() const { return m_shortcuts; }
    TelegramFeedPanel *movieStrip() const { return m_movieStrip; }
    TelegramFeedPanel *seriesStrip() const { return m_seriesStrip; }
    TelegramCarousel *carousel() const { return m_carousel; }
    // The loaded posts the current child may see (all of them while no child is selected).
    const QList<TelegramPost> &posts() const { return m_posts; }
    bool postsLoaded() const { return m_postsLoaded; }
    int carouselIndex() const { return m_carouselIndex; }
    const QTimer &carouselTimer() const { return m_carouselTimer; }

protected:
    bool onFocusKey(NavKey key) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyFocus(const TvHubFocus &next);
    // Reads the child, the device-PIN flag and the posts afresh and redraws what changed.
    void rebuild();
    void rebuildCircles();
    // The posts the current child may see, out of those loaded.
    void rebuildPosts();
    TvHubFocus::Layout layout() const;
    void activate(int index);
    void activateTopItem();
    void runTopItem(const QString &name);
    void onBackAction();
    bool returnsToKidHome() const;
    void lockOrOfferToQuit();
    QCoro::Task<> loadPosts();
    void startCarouselTimer();
    void setOnCarousel(bool value);
    void openCurrentPost();
    void stepCarousel();

    TvHubFocus m_focus;
    QList<TelegramPost> m_loadedPosts;
    QList<TelegramPost> m_posts; // those the current child may see
    QStringList m_postsFor;       // the hidden features m_posts were chosen for
    bool m_postsBuilt = false;
    bool m_postsLoaded = false;
    int m_carouselIndex = 0;
    QTimer m_carouselTimer;
    bool m_firstShow = true;

    QList<HubCircle> m_circles;
    QStringList m_circlesFor; // the hidden features the circles were built for
    bool m_circlesBuilt = false;
    KidScreenAppBar *m_appBar = nullptr;
    HubDeviceIdentity *m_identity = nullptr;
    QList<CardTallButton *> m_shortcuts;
    QWidget *m_circleRow = nullptr;
    QHBoxLayout *m_circleLayout = nullptr;
    QList<TvHubCircleButton *> m_circleButtons;
    QList<KidTapEffect *> m_circleTaps;
    TelegramFeedPanel *m_movieStrip = nullptr;
    TelegramFeedPanel *m_seriesStrip = nullptr;
    TelegramCarousel *m_carousel = nullptr;
};
