#include "presentation/screens/details/MovieContent.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "logic/player/StreamAddress.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/details/CastLookup.h"
#include "presentation/screens/details/DetailsBackArrow.h"
#include "presentation/screens/details/DetailsButton.h"
#include "presentation/screens/details/DetailsErrorView.h"
#include "presentation/screens/details/DetailsHeading.h"
#include "presentation/screens/details/DetailsInfoRow.h"
#include "presentation/screens/details/DetailsLoadingView.h"
#include "presentation/screens/details/DetailsPicture.h"
#include "presentation/screens/details/DetailsScroll.h"
#include "presentation/screens/details/DetailsScrollArea.h"
#include "presentation/screens/details/DetailsShade.h"
#include "presentation/screens/details/TmdbCastSection.h"
#include "presentation/screens/player/MoviePlayerScreen.h"
#include "presentation/screens/player/ResolveStartPosition.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardMovieImagesBackground.h"
#include "presentation/widgets/DialogTrailerYoutube.h"
#include <QScrollArea>
#include "presentation/widgets/PlainLabel.h"
#include "repository/api/IpTvApi.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr char32_t kFilm = 0xf008;
constexpr char32_t kVideo = 0xf03d;
constexpr char32_t kCalendar = 0xf073;
constexpr char32_t kClock = 0xf017;
constexpr char32_t kMasks = 0xf630;
constexpr char32_t kPlay = 0xf04b;
constexpr char32_t kYoutube = 0xf167;
constexpr char32_t kHeart = 0xf004;
constexpr int kMargin = 16;
constexpr int kPlayWidth = 130;

QString orEmpty(const std::optional<QString> &text) { return text.value_or(QString()); }
} // namespace

MovieContent::MovieContent(QString streamId, ChannelMovie movie, QWidget *parent)
    : Page(parent), m_streamId(std::move(streamId)), m_movie(std::move(movie))
{
    setFocusPolicy(Qt::StrongFocus);
    if (FavoritesCubit *favourites = holder<FavoritesCubit>()) {
        favourites->listen(this, [this](const FavoritesState &s) { refreshFavourite(s); });
        refreshFavourite(*favourites->state());
    }
    startLoad();
}

MovieContent::~MovieContent() = default;

bool MovieContent::canPlay() const { return m_details && m_details->movieData.has_value(); }

// ---- loading

void MovieContent::startLoad()
{
    const int serial = ++m_serial;
    m_focus.view = DetailsView::Loading;
    showStatusView();
    DetachedTask::start(load(QPointer<MovieContent>(this), m_streamId, serial));
}

QCoro::Task<> MovieContent::load(QPointer<MovieContent> self, QString streamId, int serial)
{
    IpTvApi api;
    std::optional<MovieDetail> details = co_await api.getMovieDetails(streamId);
    // Gone, or a retry asked again meanwhile: that answer counts.
    if (!self || self->isLeft() || self->m_serial != serial) co_return;
    if (!details) {
        self->m_focus.view = DetailsView::Error;
        self->m_focus.errorButton = DetailsStatusFocus::kTryAgain;
        self->showStatusView();
        co_return;
    }
    self->applyDetails(std::move(*details));
}

void MovieContent::applyDetails(MovieDetail details)
{
    m_details = std::move(details);
    const std::optional<Info> &info = m_details->info;
    m_focus.view = DetailsView::Page;
    m_focus.hasTrailer = info && info->youtubeTrailer && !info->youtubeTrailer->isEmpty();
    m_focus.focusIndex = 0;
    m_focus.backFocused = false;
    buildPageView();
    const QString title = CastLookup::movieTitle(*m_details, m_movie);
    const std::optional<int> year = CastLookup::yearOf(info ? info->releasedate : std::nullopt);
    if (!title.isEmpty()) DetachedTask::start(lookupCast(QPointer<MovieContent>(this), title, year, m_serial));
}

QCoro::Task<> MovieContent::lookupCast(QPointer<MovieContent> self, QString title, std::optional<int> year, int serial)
{
    std::optional<TmdbCredits> credits = co_await CastLookup::run(title, QStringLiteral("movie"), year);
    if (!credits || !self || self->isLeft() || self->m_serial != serial) co_return;
    self->m_credits = std::move(credits);
    if (self->m_cast) self->m_cast->setCredits(self->m_credits);
}

void MovieContent::reload()
{
    m_details.reset();
    m_credits.reset();
    m_focus.focusIndex = -1;
    m_focus.backFocused = false;
    m_focus.hasTrailer = false;
    m_focus.scrolledDown = false;
    startLoad();
}

// ---- keys

bool MovieContent::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        onKey(key);
        // Unused keys travel on to the navigator.
        return key->isAccepted();
    }
    return Page::event(event);
}

void MovieContent::onKey(QKeyEvent *event)
{
    const NavKey key = Keys::normalize(event, layoutDirection());
    MovieDetailsFocus::Model model = m_focus;
    model.scrolledDown = m_bodyScroll && m_bodyScroll->target() > 0;
    const MovieDetailsFocus::Result r = MovieDetailsFocus::next(model, key);
    if (r.action == MovieDetailsFocus::Action::PassOn) {
        event->ignore();
        return;
    }
    event->accept();
    m_focus = r.model;
    refreshFocus();
    switch (r.action) {
    case MovieDetailsFocus::Action::ScrollUp: scrollBy(-kScrollStep); break;
    case MovieDetailsFocus::Action::ScrollDown: scrollBy(kScrollStep); break;
    case MovieDetailsFocus::Action::Press: onButtonPressed(); break;
    case MovieDetailsFocus::Action::Leave: leave(); break;
    case MovieDetailsFocus::Action::Retry: reload(); break;
    default: break;
    }
}

void MovieContent::scrollBy(int delta)
{
    if (!m_bodyScroll) return;
    m_bodyScroll->animateTo(m_bodyScroll->target() + delta, kScrollMs);
}

void MovieContent::leave()
{
    if (Navigator *nav = Navigator::of(this); nav && nav->currentPage() == this) nav->pop();
}

void MovieContent::pressButton(int index)
{
    // A tap is that button's OK; the back arrow keeps its light as it was.
    m_focus.focusIndex = index;
    refreshFocus();
    onButtonPressed();
}

void MovieContent::onButtonPressed()
{
    if (!m_details) return;
    AuthBloc *auth = holder<AuthBloc>();
    const auto state = auth ? auth->state() : nullptr;
    const auto *success = state ? std::get_if<AuthSuccess>(state.get()) : nullptr;
    if (!success) return;
    if (m_focus.focusIndex == 0) {
        // The address needs the stream part of the reply and the whole IPTV user.
        if (!canPlay() || !success->user.serverInfo || !success->user.userInfo || m_playing) return;
        m_playing = true;
        DetachedTask::start(playMovie(QPointer<MovieContent>(this), success->user));
        return;
    }
    if (m_focus.focusIndex == 1 && m_focus.hasTrailer) {
        openTrailer();
        return;
    }
    toggleFavourite();
}

void MovieContent::toggleFavourite()
{
    if (FavoritesCubit *favourites = holder<FavoritesCubit>()) favourites->addMovie(m_movie, !m_favourite);
}

void MovieContent::openTrailer()
{
    const Info &info = *m_details->info;
    const QString backdrop = info.backdropPath.isEmpty() ? QString() : info.backdropPath.first();
    DetachedTask::start(DialogTrailerYoutube::open(this, orEmpty(info.youtubeTrailer), backdrop, orEmpty(m_movie.name)));
}

QCoro::Task<> MovieContent::playMovie(QPointer<MovieContent> self, UserModel user)
{
    QPointer<WatchingCubit> watching = holder<WatchingCubit>();
    const MovieData data = *self->m_details->movieData;
    const QString address = StreamAddress::movie(user, data);
    const QString id = self->m_movie.streamId.value_or(QStringLiteral("null"));
    const QString image = orEmpty(self->m_movie.streamIcon);
    const QString name = orEmpty(self->m_movie.name);
    const QList<WatchingModel> entries = watching ? watching->state()->movies : QList<WatchingModel>();
    const std::optional<double> start = co_await resolveStartPosition(self, entries, id);
    if (!self || self->isLeft()) co_return;
    Navigator *nav = Navigator::of(self);
    if (!nav) {
        self->m_playing = false;
        co_return;
    }
    const QVariant result = co_await nav->push(new MoviePlayerScreen(address, orEmpty(data.name), start));
    // The position is kept whether or not this page is still there.
    const QVariantList list = result.toList();
    if (list.size() != 2 || !watching) co_return;
    WatchingModel entry;
    entry.streamId = id;
    entry.image = image;
    entry.title = name;
    entry.stream = address;
    entry.sliderValue = list.at(0).toDouble();
    entry.durationStrm = list.at(1).toDouble();
    watching->addMovie(entry);
}

void MovieContent::onShownOnTop()
{
    // Back from the player (its result reaches the awaiting play only a moment later): a new
    // play may start.
    m_playing = false;
}

// ---- views

void MovieContent::clearViews()
{
    delete m_loading;
    m_loading = nullptr;
    delete m_error;
    m_error = nullptr;
    delete m_pageView;
    m_pageView = nullptr;
    m_backdrop = nullptr;
    m_shade = nullptr;
    m_back = nullptr;
    m_body = nullptr;
    delete m_bodyScroll;
    m_bodyScroll = nullptr;
    m_poster = nullptr;
    m_title = nullptr;
    m_rows.clear();
    m_play = m_trailer = m_favouriteButton = nullptr;
    m_plotHeading = m_plot = nullptr;
    m_cast = nullptr;
}

void MovieContent::showStatusView()
{
    clearViews();
    if (m_focus.view == DetailsView::Loading) {
        m_loading = new DetailsLoadingView(orEmpty(m_movie.name), [this] { leave(); }, this);
        m_loading->show();
    } else {
        m_error = new DetailsErrorView([this] { leave(); }, [this] { reload(); }, this);
        m_error->show();
    }
    layoutViews();
    refreshFocus();
}

void MovieContent::buildPageView()
{
    clearViews();
    const Info info = m_details->info.value_or(Info());
    const MovieData data = m_details->movieData.value_or(MovieData());

    m_pageView = new QWidget(this);
    m_pageView->setAutoFillBackground(true);
    QPalette pal = m_pageView->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(MyThemApp::kPlainBackground));
    m_pageView->setPalette(pal);
    m_backdrop = new CardMovieImagesBackground(info.backdropPath, m_pageView);
    m_shade = new DetailsShade(m_pageView);
    m_back = new DetailsBackArrow(m_pageView);
    m_back->setOnTap([this] { leave(); });

    m_body = detailsScrollArea(m_pageView);
    m_bodyScroll = new DetailsScroll(m_body->verticalScrollBar(), this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(20);
    m_poster = new DetailsPicture(QSize(140, 200), 12, kFilm, content);
    m_poster->setAddress(orEmpty(info.movieImage));
    top->addWidget(m_poster, 0, Qt::AlignTop);
    auto *facts = new QVBoxLayout;
    facts->setSpacing(6);
    m_title = plainTextLabel(MyThemApp::font(28, QFont::Bold), Qt::white, content);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // Without the stream part the catalogue's name stands in, so the page is never untitled.
    m_title->setText(m_details->movieData ? orEmpty(data.name) : orEmpty(m_movie.name));
    facts->addWidget(m_title);
    facts->addSpacing(4);
    const std::pair<char32_t, QString> rows[] = {
        {kVideo, orEmpty(info.director)}, {kCalendar, orEmpty(info.releasedate)},
        {kClock, orEmpty(info.duration)}, {kMasks, orEmpty(info.genre)}};
    for (const auto &[icon, value] : rows) {
        auto *row = new DetailsInfoRow(icon, MyThemApp::primary(), content);
        row->setValue(value);
        m_rows << row;
        facts->addWidget(row);
    }
    facts->addSpacing(14);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10 - 12); // the buttons' glow margins already part them
    m_play = new DetailsButton(kPlay, FaIcon::Style::Solid, content);
    m_play->setFixedButtonWidth(kPlayWidth);
    m_play->setDisabledLook(!canPlay());
    m_play->setOnTap([this] { pressButton(0); });
    buttons->addWidget(m_play);
    if (m_focus.hasTrailer) {
        m_trailer = new DetailsButton(kYoutube, FaIcon::Style::Brands, content);
        m_trailer->setOnTap([this] { pressButton(1); });
        buttons->addWidget(m_trailer);
    }
    m_favouriteButton = new DetailsButton(kHeart, m_favourite ? FaIcon::Style::Solid : FaIcon::Style::Regular, content);
    m_favouriteButton->setFavouriteStyle(true, 0.25);
    m_favouriteButton->setOnTap([this] { pressButton(favouriteIndex()); });
    buttons->addWidget(m_favouriteButton);
    buttons->addStretch(1);
    facts->addLayout(buttons);
    facts->addStretch(1);
    top->addLayout(facts, 1);
    column->addLayout(top);

    column->addSpacing(26);
    m_plotHeading = detailsHeading(content);
    column->addWidget(m_plotHeading);
    column->addSpacing(8);
    m_plot = detailsParagraph(content);
    m_plot->setText(orEmpty(info.plot));
    column->addWidget(m_plot);
    column->addSpacing(26);
    m_cast = new TmdbCastSection(content);
    m_cast->setCredits(m_credits);
    column->addWidget(m_cast);
    column->addSpacing(40);
    column->addStretch(1);
    m_body->setWidget(content);

    retranslate();
    layoutViews();
    refreshFocus();
    m_pageView->show();
}

void MovieContent::refreshFocus()
{
    const bool page = m_focus.view == DetailsView::Page;
    if (m_loading) m_loading->backArrow()->setFocused(m_focus.backFocused);
    if (m_error) {
        m_error->backArrow()->setFocused(m_focus.backFocused);
        m_error->setFocusedButton(m_focus.backFocused ? -1 : m_focus.errorButton);
    }
    if (!page) return;
    if (m_back) m_back->setFocused(m_focus.backFocused);
    if (m_play) m_play->setFocused(!m_focus.backFocused && m_focus.focusIndex == 0);
    if (m_trailer) m_trailer->setFocused(!m_focus.backFocused && m_focus.focusIndex == 1);
    if (m_favouriteButton)
        m_favouriteButton->setFocused(!m_focus.backFocused && m_focus.focusIndex == favouriteIndex());
}

void MovieContent::refreshFavourite(const FavoritesState &state)
{
    const std::optional<QString> id = m_movie.streamId;
    m_favourite = std::any_of(state.movies.cbegin(), state.movies.cend(),
                              [&id](const ChannelMovie &m) { return m.streamId == id; });
    if (m_favouriteButton)
        m_favouriteButton->setIcon(kHeart, m_favourite ? FaIcon::Style::Solid : FaIcon::Style::Regular);
}

void MovieContent::retranslate()
{
    if (m_loading) m_loading->retranslate();
    if (m_error) m_error->retranslate();
    if (m_play) m_play->setLabel(i18n::tr(QStringLiteral("play")).toUpper());
    const QString labels[] = {QStringLiteral("director"), QStringLiteral("release"), QStringLiteral("duration"),
                              QStringLiteral("genre")};
    for (int i = 0; i < m_rows.size() && i < 4; ++i) m_rows.at(i)->setLabel(i18n::tr(labels[i]));
    if (m_plotHeading) setHeadingText(m_plotHeading, i18n::tr(QStringLiteral("plot")));
    if (m_cast) m_cast->retranslate();
}

void MovieContent::finishAnimations()
{
    if (m_bodyScroll) m_bodyScroll->finish();
    for (DetailsButton *b : {m_play, m_trailer, m_favouriteButton})
        if (b) b->finishAnimation();
}

void MovieContent::layoutViews()
{
    if (m_loading) m_loading->setGeometry(rect());
    if (m_error) m_error->setGeometry(rect());
    if (!m_pageView) return;
    alignToStart(m_title);
    alignToStart(m_plot);
    if (m_cast) m_cast->alignTexts();
    m_pageView->setGeometry(rect());
    m_backdrop->setGeometry(rect());
    m_shade->setGeometry(rect());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int arrow = DetailsBackArrow::kSize;
    m_back->move(rtl ? width() - kMargin - arrow : kMargin, 24);
    const int start = kMargin + arrow + kMargin;
    const int end = 24;
    const int bodyWidth = std::max(0, width() - start - end);
    m_body->setGeometry(rtl ? end : start, 0, bodyWidth, height());
}

bool MovieContent::isLeft() const
{
    if (!m_shownOnce) return false;
    const Navigator *nav = Navigator::of(this);
    return nav ? !nav->holds(this) : !stillShown();
}

void MovieContent::showEvent(QShowEvent *event)
{
    Page::showEvent(event);
    m_shownOnce = true;
}

void MovieContent::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    layoutViews();
}
