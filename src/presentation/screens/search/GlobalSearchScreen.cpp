/*
 * Searches live channels, movies and series together. With a non-blank initial query the screen
 * loads the catalogue and searches at once; otherwise it puts the cursor in the field, and
 * performSearch starts the load when needed. loadAll fetches the three lists, retries the empty
 * ones, builds a CatalogueSearch index in slices and then runs any waiting search. Remote keys go
 * through GlobalSearchFocus::next, and the screen acts on the returned Action before refreshing
 * the app bar and the rows. The body stack shows loading, start, no-results or results, derived
 * from m_loading, m_hasSearched and m_results.
 */
#include "presentation/screens/search/GlobalSearchScreen.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/cubits/HiddenFeatures.h"
#include "logic/player/StreamAddress.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Units.h"
#include "presentation/screens/details/MovieContent.h"
#include "presentation/screens/details/SerieContent.h"
#include "presentation/screens/player/LivePlayerScreen.h"
#include "presentation/screens/search/SearchLoadWarning.h"
#include "presentation/screens/search/SearchResultTile.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/ArcSpinner.h"
#include "presentation/widgets/IptvAppBar.h"
#include "presentation/widgets/IptvEmptyState.h"
#include "presentation/kit/TileRows.h"
#include "repository/api/IpTvApi.h"
#include "platform/ui/WindowFocus.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include <qcoro/qcorotimer.h>

namespace {

constexpr char32_t kSearchIcon = 0xf002;
constexpr char32_t kFrownIcon = 0xf119;
// Each result row takes the tile height plus one gap; TileRows uses this as the row extent.
constexpr int kRowExtent = SearchResultTile::kHeight + SearchResultTile::kGap;
// Names whose keys are made between two turns of the event loop (a couple of milliseconds).
constexpr int kKeySlice = 1000;

// The kinds the current child may not reach.
QSet<SearchHit::Type> hiddenKinds()
{
    // These kinds are left out of the results and are not counted as missing after a load.
    QSet<SearchHit::Type> out;
    if (HiddenFeatures::isCatalogueHidden(TypeCategory::live)) out << SearchHit::Type::live;
    if (HiddenFeatures::isCatalogueHidden(TypeCategory::movies)) out << SearchHit::Type::movie;
    if (HiddenFeatures::isCatalogueHidden(TypeCategory::series)) out << SearchHit::Type::serie;
    return out;
}

} // namespace

GlobalSearchScreen::GlobalSearchScreen(std::optional<QString> initialQuery, QWidget *parent)
    : FocusPage(parent), m_initialQuery(std::move(initialQuery))
{
    setObjectName(QStringLiteral("GlobalSearchScreen"));
    setFocusPolicy(Qt::StrongFocus);
    // Tab included: it would otherwise walk the focus chain.
    setTakesTab(true);

    m_appBar = new IptvAppBar(this);
    m_appBar->setSearchMode(true);
    m_appBar->setIcon(kSearchIcon);
    m_appBar->setOnBack([this] { goBack(); });
    // An edit only records the query; it searches nothing.
    m_appBar->setOnChanged([this](const QString &text) { m_query = text; });
    m_appBar->setOnSubmitted([this](const QString &text) { onSearchSubmitted(text); });
    m_appBar->setOnSearchAction([this] { performSearch(); });
    m_appBar->setOnActivateInput([this] { activateSearchInput(); });

    m_body = new QStackedWidget(this);
    // The loading view centres a spinner and a translated hint between two equal stretches.
    m_loadingView = new QWidget;
    auto *loadingColumn = new QVBoxLayout(m_loadingView);
    loadingColumn->addStretch(1);
    m_spinner = new ArcSpinner(ArcSpinner::Look{MyThemApp::primary(), 3, 40, 1000});
    m_spinner->setFixedSize(44, 44);
    loadingColumn->addWidget(m_spinner, 0, Qt::AlignHCenter);
    loadingColumn->addSpacing(int(Units::h(2)));
    m_loadingText = new QLabel;
    m_loadingText->setTextFormat(Qt::PlainText);
    m_loadingText->setAlignment(Qt::AlignCenter);
    m_loadingText->setFont(MyThemApp::font(std::max(1, int(Units::sp(16))), QFont::Medium));
    QPalette white = m_loadingText->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_loadingText->setPalette(white);
    loadingColumn->addWidget(m_loadingText, 0, Qt::AlignHCenter);
    loadingColumn->addStretch(1);
    m_body->addWidget(m_loadingView);

    m_startView = new IptvEmptyState(kSearchIcon, FaIcon::Style::Solid, QString());
    m_body->addWidget(m_startView);

    m_resultsView = new QWidget;
    auto *column = new QVBoxLayout(m_resultsView);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(SearchResultTile::kGap);
    m_warning = new SearchLoadWarning;
    column->addWidget(m_warning);
    m_resultsStack = new QStackedWidget;
    m_noResults = new IptvEmptyState(kFrownIcon, FaIcon::Style::Regular, QString());
    m_resultsStack->addWidget(m_noResults);
    // Rows are counted by their real extent, the row and its gap: the lit one goes to the top.
    m_list = new TileRows(nullptr, ScrollRule::rowToTop);
    m_resultsStack->addWidget(m_list);
    column->addWidget(m_resultsStack, 1);
    m_body->addWidget(m_resultsView);

    // The field's keyboard focus: a tap on it is typing too; losing it ends the typing.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        QLineEdit *field = m_appBar->searchField();
        // Focus arriving in the field while not typing, e.g. from a tap, moves the focus model
        // onto the field.
        if (now == field && !m_inputActive) {
            m_inputActive = true;
            m_focus.zone = 0;
            m_focus.appBarIndex = 1;
            refreshAppBar();
            refreshRows();
        }
        // The window losing activation (focus to nowhere) is not leaving the field.
        if (old == field && now && now != field) onSearchFocusLost();
    });

    // Hits open with the stored user; nobody may have asked for it yet (the screen opened alone).
    if (AuthBloc *auth = holder<AuthBloc>(); auth && std::holds_alternative<AuthInitial>(*auth->state()))
        auth->add(AuthGetUser{});

    // A non-blank initial query fills the field, shows loading and starts the load with
    // autoSearch. m_loadStarted keeps ensureCatalogLoaded from starting a second load.
    if (m_initialQuery && !m_initialQuery->trimmed().isEmpty()) {
        m_query = *m_initialQuery;
        m_appBar->searchField()->setText(m_query);
        m_loading = true;
        m_loadStarted = true;
        // The task is not awaited; the QPointer lets the coroutine notice a destroyed screen after
        // each suspension.
        auto loading = loadAll(QPointer<GlobalSearchScreen>(this), true);
        Q_UNUSED(loading);
    } else {
        QPointer<GlobalSearchScreen> self(this);
        // Deferred to the next event-loop turn and guarded, so the field takes focus after
        // construction finishes, and only if the screen still exists.
        QTimer::singleShot(0, this, [self] {
            if (self) self->activateSearchInput();
        });
    }
    retranslate();
    refreshBody();
}

GlobalSearchScreen::~GlobalSearchScreen()
{
    // The field loses the focus while the views go: that must not reach a half-gone screen.
    disconnect(m_focusWatch);
}

QString GlobalSearchScreen::bodyShown() const
{
    // The order decides: loading wins, then "start" before any search, then no-results or results.
    if (m_loading) return QStringLiteral("loading");
    if (!m_hasSearched) return QStringLiteral("start");
    return m_results.isEmpty() ? QStringLiteral("no-results") : QStringLiteral("results");
}

// The partial-load warning shows only once a search has finished, never while loading.
bool GlobalSearchScreen::showsWarning() const { return bodyShown() != QLatin1String("loading") && m_hasSearched && m_partialLoad; }

// qobject_cast gives null when the row widget is not a SearchResultTile.
SearchResultTile *GlobalSearchScreen::resultRow(int index) const { return qobject_cast<SearchResultTile *>(m_list->row(index)); }

// ---- loading and searching

void GlobalSearchScreen::ensureCatalogLoaded()
{
    // One catalogue load per screen.
    if (m_loadStarted) return;
    m_loadStarted = true;
    auto loading = loadAll(QPointer<GlobalSearchScreen>(this), false);
    Q_UNUSED(loading);
}

QCoro::Task<> GlobalSearchScreen::loadAll(QPointer<GlobalSearchScreen> self, bool autoSearch)
{
    IpTvApi api;
    // All three lists are requested before the first co_await.
    auto liveTask = api.getAllLiveChannels();
    auto movieTask = api.getAllMovies();
    auto seriesTask = api.getAllSeries();
    QList<ChannelLive> lives = co_await liveTask;
    QList<ChannelMovie> movies = co_await movieTask;
    QList<ChannelSerie> series = co_await seriesTask;
    // One more try, together, for exactly the kinds that came back empty.
    std::optional<QCoro::Task<QList<ChannelLive>>> liveAgain;
    std::optional<QCoro::Task<QList<ChannelMovie>>> moviesAgain;
    std::optional<QCoro::Task<QList<ChannelSerie>>> seriesAgain;
    if (lives.isEmpty()) liveAgain.emplace(api.getAllLiveChannels());
    if (movies.isEmpty()) moviesAgain.emplace(api.getAllMovies());
    if (series.isEmpty()) seriesAgain.emplace(api.getAllSeries());
    if (liveAgain) lives = co_await *liveAgain;
    if (moviesAgain) movies = co_await *moviesAgain;
    if (seriesAgain) series = co_await *seriesAgain;
    // The screen may have closed during the network waits; nothing of it is touched then.
    if (!self) co_return;
    // The keys of every name are made once, a slice at a time (some 30 ms for 15,000 names in
    // all): the keys of the remote are handled between the slices.
    auto index = std::make_shared<CatalogueSearch>();
    index->reserve(lives.size() + movies.size() + series.size());
    int made = 0;
    // The counter runs across all three loops and yields after every 1000th name, e.g. 2,500 names
    // yield twice.
    auto breather = [&]() -> bool { return ++made % kKeySlice == 0; };
    for (const ChannelLive &c : std::as_const(lives)) {
        index->add(c);
        if (breather()) {
            // A zero sleep returns to the event loop so queued keys are handled; the screen may be
            // gone afterwards.
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!self) co_return;
        }
    }
    for (const ChannelMovie &m : std::as_const(movies)) {
        index->add(m);
        if (breather()) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!self) co_return;
        }
    }
    for (const ChannelSerie &s : std::as_const(series)) {
        index->add(s);
        if (breather()) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
            if (!self) co_return;
        }
    }
    if (!self) co_return;
    const QSet<SearchHit::Type> hidden = hiddenKinds();
    // A kind the child may not see is not missed.
    self->m_partialLoad = (lives.isEmpty() && !hidden.contains(SearchHit::Type::live))
        || (movies.isEmpty() && !hidden.contains(SearchHit::Type::movie))
        || (series.isEmpty() && !hidden.contains(SearchHit::Type::serie));
    self->m_index = std::shared_ptr<const CatalogueSearch>(std::move(index));
    self->m_catalogLoaded = true;
    // A search asked for during the load runs now as a user search. Otherwise the initial-query
    // path either leaves loading, when the query was cleared meanwhile, or searches keeping the
    // field's state.
    if (self->m_searchWaiting) {
        self->m_searchWaiting = false;
        self->runSearch(false);
    } else if (autoSearch) {
        if (self->m_query.isEmpty()) {
            self->m_loading = false;
            self->refreshBody();
        } else {
            self->runSearch(true);
        }
    }
}

void GlobalSearchScreen::performSearch()
{
    // A blank query does nothing.
    if (m_query.trimmed().isEmpty()) return;
    if (!m_catalogLoaded) {
        // Before the index exists, show loading and mark the search as waiting; loadAll runs it
        // when the index is built.
        m_loading = true;
        m_searchWaiting = true;
        refreshBody();
        ensureCatalogLoaded();
        return;
    }
    runSearch(false);
}

void GlobalSearchScreen::runSearch(bool autoSearch)
{
    // About a millisecond over 15,000 names, some five on the suggestion path (the benchmark):
    // well inside a frame, so it runs here.
    QList<SearchHit> hits;
    // Without an index the hit list stays empty and the body shows no results.
    if (m_index) hits = m_index->search(m_query, hiddenKinds());
    applyResults(std::move(hits), autoSearch);
}

void GlobalSearchScreen::applyResults(QList<SearchHit> hits, bool autoSearch)
{
    m_loading = false;
    m_hasSearched = true;
    m_results = std::move(hits);
    m_focus.resultCount = int(m_results.size());
    // The cursor goes to the results when there are any, otherwise stays in the app bar.
    m_focus.zone = m_results.isEmpty() ? 0 : 1;
    // A new search starts on its first result.
    m_focus.resultIndex = 0;
    // A user search ends the typing and pulls the keys to the screen; the automatic initial search
    // leaves the field as it is.
    if (!autoSearch) {
        m_inputActive = false;
        takeKeys();
    }
    // Rows are built on demand through makeRow, and the list starts at the top.
    m_list->setRows(int(m_results.size()), kRowExtent, [this](int i) { return makeRow(i); });
    m_list->setOffset(0);
    refreshBody();
    refreshAppBar();
    Q_EMIT resultsShown();
}

// ---- opening

void GlobalSearchScreen::openHit(int index)
{
    if (index < 0 || index >= m_results.size()) return;
    // Opening needs a signed-in user (AuthSuccess); otherwise the call does nothing.
    AuthBloc *auth = holder<AuthBloc>();
    const auto state = auth ? auth->state() : nullptr;
    const auto *success = state ? std::get_if<AuthSuccess>(state.get()) : nullptr;
    if (!success) return;
    Navigator *nav = Navigator::of(this);
    if (!nav) return;
    const SearchHit &hit = m_results.at(index);
    Page *page = nullptr;
    if (const auto *c = std::get_if<ChannelLive>(&hit.item)) {
        // A live hit opens the player on a stream address built from the user, a movie its details
        // with its stream id or an empty one, and anything else is a series.
        page = new LivePlayerScreen(StreamAddress::live(success->user, *c), c->name, c->streamIcon);
    } else if (const auto *m = std::get_if<ChannelMovie>(&hit.item)) {
        page = new MovieContent(m->streamId.value_or(QString()), *m);
    } else {
        const auto &s = std::get<ChannelSerie>(hit.item);
        page = new SerieContent(s.seriesId, s);
    }
    // The push is started and not awaited.
    DetachedTask::start(nav->push(page));
}

void GlobalSearchScreen::goBack() { popSelf(); }

// ---- keys and field

bool GlobalSearchScreen::takesKeys() const
{
    // While the field has the keys they are its own; what it leaves travels on. That includes the
    // Return that submitted it, which the field passes up after ending the typing.
    return !WindowFocus::holds(m_appBar->searchField());
}

bool GlobalSearchScreen::onFocusKey(NavKey key)
{
    GlobalSearchFocus::Model model = m_focus;
    // The result count is taken from the current list before each step, so the model cannot point
    // past it.
    model.resultCount = int(m_results.size());
    const GlobalSearchFocus::Result r = GlobalSearchFocus::next(model, key);
    m_focus = r.model;
    switch (r.action) {
    case GlobalSearchFocus::Action::Handled: break;
    case GlobalSearchFocus::Action::ResultMoved: scrollToResult(); break;
    case GlobalSearchFocus::Action::Open: openHit(m_focus.resultIndex); break;
    case GlobalSearchFocus::Action::PerformSearch: performSearch(); break;
    case GlobalSearchFocus::Action::ActivateInput: activateSearchInput(); break;
    // Back returns at once without refreshing, since the screen is leaving.
    case GlobalSearchFocus::Action::Back: goBack(); return true;
    }
    // After every other action both the app bar and the rows are refreshed to the new model.
    refreshAppBar();
    refreshRows();
    return true;
}

void GlobalSearchScreen::activateSearchInput()
{
    // The field gets keyboard focus on the next loop turn, skipped if the screen was left or
    // destroyed. Because m_inputActive is already true, the focus watcher does not refresh again.
    m_focus.zone = 0;
    m_inputActive = true;
    refreshAppBar();
    refreshRows();
    QPointer<GlobalSearchScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->isLeft()) self->m_appBar->searchField()->setFocus(Qt::OtherFocusReason);
    });
}

void GlobalSearchScreen::onSearchSubmitted(const QString &text)
{
    // Marks the focus loss that takeKeys is about to cause, so onSearchFocusLost skips it once.
    m_searchSubmitted = true;
    m_query = text;
    m_inputActive = false;
    // After the field's own handling of the key, so that key does not reach the screen too.
    QPointer<GlobalSearchScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && !self->isLeft()) self->takeKeys();
    });
    refreshAppBar();
}

void GlobalSearchScreen::onSearchFocusLost()
{
    // The flag is used up by the first focus loss after a submit.
    if (m_searchSubmitted) {
        m_searchSubmitted = false;
        return;
    }
    m_inputActive = false;
    refreshAppBar();
}

// Gives the screen keyboard focus, which takes it away from the field.
void GlobalSearchScreen::takeKeys() { setFocus(Qt::OtherFocusReason); }

// ---- views

void GlobalSearchScreen::scrollToResult() { m_list->bringIntoView(m_focus.resultIndex, kScrollMs); }

QWidget *GlobalSearchScreen::makeRow(int index)
{
    // A row is lit only while the cursor is in the results and on its index.
    const bool focused = m_focus.zone == 1 && index == m_focus.resultIndex;
    return new SearchResultTile(m_results.at(index), focused, [this, index] {
        // A tap moves the cursor to the tapped row before opening it.
        m_focus.zone = 1;
        m_focus.resultIndex = index;
        refreshRows();
        refreshAppBar();
        openHit(index);
    });
}

void GlobalSearchScreen::refreshRows()
{
    // Only rows already built are updated; later ones take their state from makeRow.
    for (int i : m_list->shownRows())
        if (auto *row = resultRow(i)) row->setFocused(m_focus.zone == 1 && i == m_focus.resultIndex);
}

void GlobalSearchScreen::refreshAppBar()
{
    m_appBar->setInputActive(m_inputActive);
    // The app bar shows a highlight only in zone 0; nullopt clears it.
    m_appBar->setFocusedIndex(m_focus.zone == 0 ? std::optional<int>(m_focus.appBarIndex) : std::nullopt);
}

void GlobalSearchScreen::refreshBody()
{
    const QString shown = bodyShown();
    // The spinner runs only while loading.
    m_spinner->setActive(m_loading);
    if (shown == QLatin1String("loading")) m_body->setCurrentWidget(m_loadingView);
    else if (shown == QLatin1String("start")) m_body->setCurrentWidget(m_startView);
    else {
        m_body->setCurrentWidget(m_resultsView);
        m_warning->setVisible(m_partialLoad);
        // The cast gives both branches the common type QWidget *.
        m_resultsStack->setCurrentWidget(m_results.isEmpty() ? static_cast<QWidget *>(m_noResults) : m_list);
    }
}

void GlobalSearchScreen::retranslate()
{
    m_appBar->setTitle(i18n::tr(QStringLiteral("search")));
    m_appBar->setHint(i18n::tr(QStringLiteral("search_everywhere_hint")));
    m_appBar->setActionLabel(i18n::tr(QStringLiteral("search")));
    m_loadingText->setText(i18n::tr(QStringLiteral("search_loading_hint")));
    m_startView->setText(i18n::tr(QStringLiteral("start_typing_to_search")));
    m_noResults->setText(i18n::tr(QStringLiteral("no_results_found")));
    m_warning->retranslate();
    // The rows carry the kinds' names.
    const qreal offset = m_list->offset();
    m_list->setRows(int(m_results.size()), kRowExtent, [this](int i) { return makeRow(i); });
    // The offset saved before the rebuild is restored, so a language change does not jump the
    // list.
    m_list->setOffset(offset);
    refreshAppBar();
}

void GlobalSearchScreen::finishAnimations()
{
    m_list->finishScroll();
}

void GlobalSearchScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kDecorBackground(QRectF(rect())));
}

void GlobalSearchScreen::resizeEvent(QResizeEvent *event)
{
    FocusPage::resizeEvent(event);
    constexpr int kInset = 10;
    // The app bar is inset 10 px on each side at the top; the body fills the rest, with sizes
    // clamped at zero on tiny windows.
    m_appBar->setGeometry(kInset, 0, std::max(0, width() - 2 * kInset), IptvAppBar::kHeight);
    m_body->setGeometry(0, IptvAppBar::kHeight, width(), std::max(0, height() - IptvAppBar::kHeight));
}
