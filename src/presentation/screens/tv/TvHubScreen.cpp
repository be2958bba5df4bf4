/*
 * Builds the TV hub: a header bar of shortcut buttons, a centred row of catalogue circles, two
 * post strips and a post carousel, and starts the catalogue, list and post loads. Keys go through
 * TvHubFocus; applyFocus stores the result and rebuild pushes it, with the current posts and
 * circles, into every widget. Circles and post filters are rebuilt only when the hidden-feature
 * list changes, and a timer steps the carousel except while it holds the focus. The back key, the
 * pop request and the lock button all end in returnsToKidHome or lockOrOfferToQuit.
 */
#include "presentation/screens/tv/TvHubScreen.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/player/MpvLibrary.h"
#include "logic/blocs/LiveCatyBloc.h"
#include "logic/blocs/MovieCatyBloc.h"
#include "logic/blocs/SeriesCatyBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/HiddenFeatures.h"
#include "logic/cubits/SelectedChildCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "logic/update/UpdateService.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Navigator.h"
#include "presentation/Routes.h"
#include "presentation/screens/tv/HubDeviceIdentity.h"
#include "presentation/screens/tv/TelegramCarousel.h"
#include "presentation/screens/tv/TelegramFeedPanel.h"
#include "presentation/screens/tv/TelegramPostFilters.h"
#include "presentation/screens/tv/TelegramPostsScreen.h"
#include "presentation/screens/tv/TvHubCircleButton.h"
#include "presentation/screens/tv/TvPages.h"
#include "presentation/widgets/CardTallButton.h"
#include "presentation/widgets/ConfirmExit.h"
#include "presentation/widgets/IptvFullBleedBackground.h"
#include "presentation/widgets/KidScreenAppBar.h"
#include "presentation/widgets/KidTapEffect.h"
#include "repository/api/TelegramApi.h"
#include "repository/api/UsageSessionApi.h"
#include "repository/locale/LocaleApi.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct Shortcut {
    const char *name;
    char32_t icon;
    FaIcon::Style style;
};
// The names are also the top item keys that runTopItem matches, and the buttons in m_shortcuts
// follow this order.
constexpr Shortcut kShortcuts[] = {
    {"settings", 0xf013, FaIcon::Style::Solid}, {"favourites", 0xf004, FaIcon::Style::Regular},
    {"catch_up", 0xf1da, FaIcon::Style::Solid}, {"posts", 0xf1ea, FaIcon::Style::Regular},
    {"search", 0xf002, FaIcon::Style::Solid},
};
constexpr char32_t kTvIcon = 0xf26c;
constexpr char32_t kLockIcon = 0xf023;

} // namespace

QStringList TvHubScreen::topItemsFor(bool devicePinEnabled)
{
    QStringList items;
    // With the device pin on, "back" is item 0 and the shortcuts follow: six items instead of
    // five.
    if (devicePinEnabled) items << QStringLiteral("back");
    for (const Shortcut &s : kShortcuts) items << QString::fromLatin1(s.name);
    return items;
}

TvHubScreen::TvHubScreen(QWidget *parent) : FocusPage(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Every player of the TV side starts from here: libmpv is loaded now, off the UI thread, and
    // kept, so that opening a channel or a movie never waits for it.
    MpvLibrary::pin();
    MpvLibrary::preload();
    m_carouselTimer.setInterval(kCarouselStepMs);
    connect(&m_carouselTimer, &QTimer::timeout, this, &TvHubScreen::stepCarousel);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_appBar = new KidScreenAppBar(content);
    m_appBar->setIcon(kTvIcon);
    m_identity = new HubDeviceIdentity;
    m_appBar->setIdentity(m_identity);
    m_appBar->setBackIcon(kLockIcon);
    m_appBar->setOnBack([this] { lockOrOfferToQuit(); });
    QList<QWidget *> actions;
    const int count = int(std::size(kShortcuts));
    for (int i = 0; i < count; ++i) {
        auto *button = new CardTallButton;
        button->setCompact(true);
        button->setFaceHeight(40);
        button->setFontSize(16);
        button->setIcon(kShortcuts[i].icon, kShortcuts[i].style);
        const QString name = QString::fromLatin1(kShortcuts[i].name);
        // A tap runs the item's step without moving the focus.
        button->setOnTap([this, name] { runTopItem(name); });
        m_shortcuts << button;
        actions << button;
        // A 10 px gap goes between neighbours only, so five buttons get four gaps.
        if (i + 1 < count) {
            auto *gap = new QWidget;
            gap->setFixedSize(10, 1);
            actions << gap;
        }
    }
    m_appBar->setActions(actions);
    column->addWidget(m_appBar);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto *left = new QVBoxLayout;
    left->setContentsMargins(16, 16, 16, 16);
    left->setSpacing(0);
    m_circleRow = new QWidget(content);
    m_circleLayout = new QHBoxLayout(m_circleRow);
    m_circleLayout->setContentsMargins(0, 0, 0, 0);
    m_circleLayout->setSpacing(0);
    left->addWidget(m_circleRow);
    left->addSpacing(20);
    m_movieStrip = new TelegramFeedPanel(QString(), false, true, content);
    m_seriesStrip = new TelegramFeedPanel(QString(), true, false, content);
    left->addWidget(m_movieStrip, 1);
    left->addSpacing(16);
    left->addWidget(m_seriesStrip, 1);
    body->addLayout(left, 1);

    auto *carouselBox = new QVBoxLayout;
    carouselBox->setContentsMargins(0, 12, 16, 16);
    m_carousel = new TelegramCarousel(content);
    carouselBox->addWidget(m_carousel);
    body->addLayout(carouselBox);
    column->addLayout(body, 1);

    auto *background = new IptvFullBleedBackground(content, true, this);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(background);

    retranslate();
    // This first rebuild runs before any posts are loaded, so the strips and the carousel start
    // empty.
    rebuild();

    // Start: the catalogue preloads, the two list loads and the posts, none awaited.
    if (auto *b = holder<LiveCatyBloc>()) b->add(GetLiveCategories{});
    if (auto *b = holder<MovieCatyBloc>()) b->add(GetMovieCategories{});
    if (auto *b = holder<SeriesCatyBloc>()) b->add(GetSeriesCategories{});
    if (auto *c = holder<FavoritesCubit>()) c->initialData();
    if (auto *c = holder<WatchingCubit>()) c->initialData();
    DetachedTask::start(loadPosts());
}

TvHubScreen::~TvHubScreen() = default;

QStringList TvHubScreen::topItems() const { return topItemsFor(LocaleApi::isDevicePinEnabled()); }

TvHubFocus::Layout TvHubScreen::layout() const
{
    // topCount is read afresh on each call, so it follows the pin setting as it is now.
    return {int(m_circles.size()), int(topItems().size()), !m_posts.isEmpty()};
}

void TvHubScreen::retranslate()
{
    m_appBar->setTitle(i18n::tr(QStringLiteral("tv")));
    m_identity->refresh();
    m_movieStrip->setTitle(i18n::tr(QStringLiteral("new_movies_tag")));
    m_seriesStrip->setTitle(i18n::tr(QStringLiteral("new_series_tag")));
    for (int i = 0; i < m_circleButtons.size(); ++i)
        m_circleButtons[i]->setLabel(i18n::tr(m_circles.at(i).titleKey));
}

void TvHubScreen::onShownOnTop()
{
    m_identity->refresh();
    // rebuild reads the hidden features and the pin setting again, so changes made while the hub
    // was covered show now.
    rebuild();
}

void TvHubScreen::showEvent(QShowEvent *event)
{
    FocusPage::showEvent(event);
    if (!m_firstShow) return;
    m_firstShow = false;
    // After the first frame, when the hub is still there.
    QTimer::singleShot(0, this, [this] {
        if (stillShown()) UpdateService::checkOnLaunch(this);
    });
}

void TvHubScreen::rebuildCircles()
{
    const QStringList hidden = HiddenFeatures::current();
    // With an unchanged hidden list the existing circle widgets already match and are kept.
    if (m_circlesBuilt && hidden == m_circlesFor) return;
    m_circlesBuilt = true;
    m_circlesFor = hidden;
    m_circles = HubCircle::visible(hidden);
    // The old tap effects are deleted later, outside this call; takeAt then deletes only the
    // layout items.
    for (KidTapEffect *tap : m_circleTaps) tap->deleteLater();
    m_circleTaps.clear();
    m_circleButtons.clear();
    while (QLayoutItem *item = m_circleLayout->takeAt(0)) delete item;
    // Stretches on both sides keep the circles centred.
    m_circleLayout->addStretch(1);
    for (int i = 0; i < m_circles.size(); ++i) {
        auto *circle = new TvHubCircleButton(i18n::tr(m_circles.at(i).titleKey), m_circles.at(i).icon);
        auto *tap = new KidTapEffect(circle, [this, i] { activate(i); }, m_circleRow);
        m_circleButtons << circle;
        m_circleTaps << tap;
        m_circleLayout->addWidget(tap);
    }
    m_circleLayout->addStretch(1);
    // No circle row at all when every circle is hidden.
    m_circleRow->setVisible(!m_circles.isEmpty());
}

void TvHubScreen::rebuild()
{
    rebuildCircles();
    rebuildPosts();
    const QStringList items = topItems();
    const bool pin = LocaleApi::isDevicePinEnabled();
    m_appBar->setShowBack(pin);
    const auto lit = [&](const QString &name) {
        // Matched by name, so the right shortcut lights for a topIndex whether "back" is item 0 or
        // absent.
        return m_focus.topIndex >= 0 && m_focus.topIndex < items.size() && items.at(m_focus.topIndex) == name;
    };
    m_appBar->setBackFocused(lit(QStringLiteral("back")));
    for (int i = 0; i < m_shortcuts.size(); ++i) m_shortcuts[i]->setFocused(lit(QString::fromLatin1(kShortcuts[i].name)));
    for (int i = 0; i < m_circleButtons.size(); ++i) m_circleButtons[i]->setFocused(m_focus.circleLit(i));
    m_carousel->setFocused(m_focus.carouselLit());
    if (m_posts.isEmpty()) {
        m_carousel->setPost(std::nullopt);
        m_carousel->setOnTap({});
    } else {
        // The modulo keeps the index in range if the list got shorter; openCurrentPost uses the
        // same expression.
        m_carousel->setPost(m_posts.at(m_carouselIndex % m_posts.size()));
        m_carousel->setOnTap([this] { openCurrentPost(); });
    }
}

void TvHubScreen::applyFocus(const TvHubFocus &next)
{
    const bool carouselChanged = next.onCarousel != m_focus.onCarousel;
    m_focus = next;
    // setOnCarousel rebuilds too, so each branch rebuilds once; it also stops or restarts the
    // timer.
    if (carouselChanged) setOnCarousel(next.onCarousel);
    else rebuild();
}

bool TvHubScreen::onFocusKey(NavKey key)
{
    if (key == NavKey::None) return false;
    const TvHubFocus::Result r = TvHubFocus::next(m_focus, key, layout());
    if (r.action == TvHubFocus::Action::PassOn) return false;
    // The focus is applied before the action, so the widgets show it when the action runs.
    applyFocus(r.focus);
    switch (r.action) {
    case TvHubFocus::Action::Back: onBackAction(); break;
    case TvHubFocus::Action::ActivateTop: activateTopItem(); break;
    case TvHubFocus::Action::ActivateCircle: activate(m_focus.circleIndex); break;
    case TvHubFocus::Action::OpenPost: openCurrentPost(); break;
    case TvHubFocus::Action::Handled:
    case TvHubFocus::Action::PassOn: break;
    }
    return true;
}

void TvHubScreen::activate(int index)
{
    // A tap moves the focus onto the circle, and the rebuild marks it, even before the range
    // check.
    m_focus.circleIndex = index;
    rebuild();
    if (index < 0 || index >= m_circles.size()) return;
    const HubCircle circle = m_circles.at(index);
    if (auto *cubit = holder<SelectedChildCubit>()) {
        if (const std::optional<FamilyMember> &child = cubit->state()->member) {
            // Fire and forget: a failed report never holds up the navigation.
            UsageSessionApi api;
            // The section is logged only while a child is selected, under its translated title.
            DetachedTask::start(api.logSection(child->id, QStringLiteral("tv"), i18n::tr(circle.titleKey)));
        }
    }
    if (Navigator *nav = Navigator::of(this)) {
        DetachedTask::start(nav->pushNamed(circle.route));
    }
}

void TvHubScreen::activateTopItem()
{
    const QStringList items = topItems();
    if (m_focus.topIndex < 0 || m_focus.topIndex >= items.size()) return;
    runTopItem(items.at(m_focus.topIndex));
}

void TvHubScreen::runTopItem(const QString &name)
{
    if (name == QLatin1String("back")) {
        lockOrOfferToQuit();
        return;
    }
    Navigator *nav = Navigator::of(this);
    if (!nav) return;
    // The lambda runs at once and hands back the push's task; any name not matched above, "search"
    // included, goes to global search.
    DetachedTask::start([&]() -> QCoro::Task<QVariant> {
        if (name == QLatin1String("settings")) return nav->pushNamed(QString::fromLatin1(Routes::settings));
        if (name == QLatin1String("favourites")) return nav->pushNamed(QString::fromLatin1(Routes::favourite));
        if (name == QLatin1String("catch_up")) return nav->push(TvPages::watchHistory());
        if (name == QLatin1String("posts")) return nav->push(new TelegramPostsScreen);
        return nav->pushNamed(QString::fromLatin1(Routes::globalSearch));
    }());
}

bool TvHubScreen::returnsToKidHome() const
{
    // A child who came from the kid home goes back to it; otherwise the child would be held on
    // the hub with no way out but signing the device out.
    const auto *cubit = holder<SelectedChildCubit>();
    if (!cubit || !cubit->state()->member) return false;
    const Navigator *nav = Navigator::of(this);
    if (!nav || nav->currentPage() != this) return false;
    const QStringList stack = nav->stackRouteNames();
    // True only when this hub is the top page, a child is selected and the route right below is
    // the welcome route.
    return stack.size() >= 2 && stack.at(stack.size() - 2) == QLatin1String(Routes::welcome);
}

void TvHubScreen::onBackAction()
{
    if (returnsToKidHome()) {
        Navigator::of(this)->pop();
        return;
    }
    lockOrOfferToQuit();
}

void TvHubScreen::lockOrOfferToQuit()
{
    if (LocaleApi::isDevicePinEnabled()) {
        // The whole stack gives way to the device lock page.
        if (Navigator *nav = Navigator::of(this)) nav->replaceAllNamed(QString::fromLatin1(Routes::deviceLock));
        return;
    }
    // The question, or the "exit_not_allowed" warning for a child who may not close the app.
    DetachedTask::start(confirmExit(this));
}

bool TvHubScreen::onPopRequested()
{
    // Only the kid home below is returned to; any other page below stays covered.
    if (returnsToKidHome()) return true;
    lockOrOfferToQuit();
    return false;
}

QCoro::Task<> TvHubScreen::loadPosts()
{
    QPointer<TvHubScreen> self(this);
    TelegramApi api;
    QList<TelegramPost> posts = co_await api.getPosts();
    // A page pushed on top meanwhile only covers the hub; the posts are still its own.
    if (!self) co_return;
    m_loadedPosts = std::move(posts);
    m_postsLoaded = true;
    // Cleared so rebuildPosts filters the new list even with an unchanged hidden list; on that
    // pass again is false, so the carousel index is kept and the timer is started here.
    m_postsBuilt = false;
    rebuild();
    if (!m_posts.isEmpty()) startCarouselTimer();
}

void TvHubScreen::rebuildPosts()
{
    const QStringList hidden = HiddenFeatures::current();
    if (m_postsBuilt && hidden == m_postsFor) return;
    // True only when the hidden list changed after an earlier build; a fresh load clears
    // m_postsBuilt and so gives false.
    const bool again = m_postsBuilt;
    m_postsBuilt = true;
    m_postsFor = hidden;
    m_posts = TelegramPostFilters::withoutHidden(m_loadedPosts, hidden);
    m_movieStrip->setPosts(TelegramPostFilters::moviePosts(m_posts));
    m_seriesStrip->setPosts(TelegramPostFilters::seriesPosts(m_posts));
    // A child who may not see a kind does not see its strip either.
    m_movieStrip->setVisible(!hidden.contains(HiddenFeatures::movies));
    m_seriesStrip->setVisible(!hidden.contains(HiddenFeatures::series));
    if (!again) return;
    // Another child since the last build: the carousel starts over on what this one may see.
    m_carouselIndex = 0;
    if (m_posts.isEmpty()) {
        m_carouselTimer.stop();
        // With nothing to show, the carousel cannot keep the focus, which falls back to the
        // circles.
        m_focus.onCarousel = false;
    } else if (!m_focus.onCarousel) {
        startCarouselTimer();
    }
}

// QTimer::start on a running timer restarts it, which is what gives the full step.
void TvHubScreen::startCarouselTimer()
{
    // Always a full step from now.
    m_carouselTimer.start();
}

void TvHubScreen::stepCarousel()
{
    if (m_posts.isEmpty()) return;
    // Wraps: with 3 posts the index runs 0, 1, 2, 0.
    m_carouselIndex = (m_carouselIndex + 1) % int(m_posts.size());
    rebuild();
}

void TvHubScreen::setOnCarousel(bool value)
{
    m_focus.onCarousel = value;
    rebuild();
    // The carousel stands still while it holds the focus, and restarts a full step after.
    if (value) m_carouselTimer.stop();
    else if (!m_posts.isEmpty()) startCarouselTimer();
}

void TvHubScreen::openCurrentPost()
{
    if (m_posts.isEmpty()) return;
    const TelegramPost &post = m_posts.at(m_carouselIndex % m_posts.size());
    if (Navigator *nav = Navigator::of(this)) {
        // The carousel post opens as a global search for its title, not as a detail page.
        DetachedTask::start(nav->push(TvPages::globalSearch(post.title)));
    }
}
