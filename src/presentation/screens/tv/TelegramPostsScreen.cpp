/*
 * Builds the posts page as a header bar over a status view that switches between loading, empty
 * state and tile grid, then loads the posts once in the background. Keys go through
 * TelegramPostsFocus, and showBody mirrors m_loading, m_posts and m_focus into the widgets after
 * every change.
 */
#include "presentation/screens/tv/TelegramPostsScreen.h"

#include "helpers/Translator.h"
#include "platform/core/Clock.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/kit/StatusView.h"
#include "presentation/screens/tv/TelegramPostDetailScreen.h"
#include "presentation/screens/tv/TelegramPostFilters.h"
#include "presentation/kit/PostDelegate.h"
#include "presentation/kit/TileView.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/IptvEmptyState.h"
#include "presentation/widgets/IptvFullBleedBackground.h"
#include "repository/api/TelegramApi.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr char32_t kNewspaper = 0xf1ea;
}

TelegramPostsScreen::TelegramPostsScreen(QWidget *parent) : FocusPage(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new IptvAppBar(content);
    m_appBar->setIcon(kNewspaper, FaIcon::Style::Regular);
    m_appBar->setOnBack([this] { back(); });
    m_appBar->setSearchMode(false);
    m_appBar->setHint(QString());
    column->addWidget(m_appBar);

    m_body = new StatusView(content);
    m_empty = new IptvEmptyState(kNewspaper, FaIcon::Style::Regular, QString(), m_body);
    m_grid = new TileView(PostDelegate::layout(), ScrollRule::rowToTop, TileFade::Style{130, true, true}, m_body);
    m_grid->setDelegate(std::make_unique<PostDelegate>());
    // A tap moves the focus to the tile first, so the grid marks it as current before the detail
    // page is pushed.
    m_grid->setOnTap([this](int index) {
        m_focus.index = index;
        applyFocus(m_focus);
        openPost(index);
    });
    m_body->setEmptyView(m_empty);
    m_body->setContent(m_grid);
    column->addWidget(m_body, 1);

    auto *background = new IptvFullBleedBackground(content, true, this);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(background);

    retranslate();
    // The first call shows the loading phase, since m_loading starts true.
    showBody();
    DetachedTask::start(load());
}

void TelegramPostsScreen::retranslate()
{
    m_appBar->setTitle(i18n::tr(QStringLiteral("latest_posts")));
    m_empty->setText(i18n::tr(QStringLiteral("no_posts_available")));
}

QCoro::Task<> TelegramPostsScreen::load()
{
    QPointer<TelegramPostsScreen> self(this);
    TelegramApi api;
    const QList<TelegramPost> posts = co_await api.getPosts();
    // The screen may be destroyed while the request is pending; the guard stops any use of its
    // members then.
    if (!self) co_return;
    m_posts = TelegramPostFilters::recent(posts, Clock::now());
    m_loading = false;
    // The delegate gets the new list before reload so the grid rebuilds from it, and the offset
    // goes back to the top.
    static_cast<PostDelegate *>(m_grid->delegate())->setPosts(m_posts);
    m_grid->reload();
    m_grid->setOffset(0);
    showBody();
}

void TelegramPostsScreen::showBody()
{
    using Phase = StatusView::Phase;
    // Loading wins over empty, so the empty state never shows while the request runs.
    m_body->setPhase(m_loading ? Phase::Loading : m_posts.isEmpty() ? Phase::Empty : Phase::Content);
    m_appBar->setFocusedIndex(m_focus.appBarFocused ? std::optional<int>(0) : std::nullopt);
    // -1 clears the grid's current tile while the header bar holds the focus.
    m_grid->setCurrent(m_focus.appBarFocused ? -1 : m_focus.index, true);
}

void TelegramPostsScreen::applyFocus(const TelegramPostsFocus &next)
{
    const bool moved = next.index != m_focus.index;
    m_focus = next;
    showBody();
    // Moving into the header bar keeps index, so the grid does not scroll then.
    if (moved) m_grid->bringIntoView(m_focus.index);
}

bool TelegramPostsScreen::onFocusKey(NavKey key)
{
    if (key == NavKey::None) return false;
    // While loading, count 0 keeps every grid move out and only Up and Back act.
    const int count = m_loading ? 0 : int(m_posts.size());
    const TelegramPostsFocus::Result r = TelegramPostsFocus::next(m_focus, key, count);
    if (r.action == TelegramPostsFocus::Action::PassOn) return false;
    // The focus is applied before Back or Open, so the widgets already show it when the action
    // runs.
    applyFocus(r.focus);
    if (r.action == TelegramPostsFocus::Action::Back) back();
    else if (r.action == TelegramPostsFocus::Action::Open) openPost(m_focus.index);
    return true;
}

void TelegramPostsScreen::openPost(int index)
{
    // Guards taps and keys against an index past the list, the empty list included.
    if (index < 0 || index >= m_posts.size()) return;
    if (Navigator *nav = Navigator::of(this)) {
        DetachedTask::start(nav->push(new TelegramPostDetailScreen(m_posts.at(index))));
    }
}

void TelegramPostsScreen::back()
{
    popSelf();
}
