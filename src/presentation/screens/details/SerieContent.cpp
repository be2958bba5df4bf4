#include "presentation/screens/details/SerieContent.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/WatchingCubit.h"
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
#include "presentation/screens/details/EpisodeCard.h"
#include "presentation/screens/details/SeasonChip.h"
#include "presentation/screens/details/TmdbCastSection.h"
#include "presentation/screens/player/ResolveStartPosition.h"
#include "presentation/screens/player/SeriesPlayerScreen.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/CardMovieImagesBackground.h"
#include "presentation/widgets/DialogTrailerYoutube.h"
#include "presentation/widgets/PlainLabel.h"
#include "repository/api/IpTvApi.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr char32_t kTv = 0xf26c;
constexpr char32_t kVideo = 0xf03d;
constexpr char32_t kCalendar = 0xf073;
constexpr char32_t kMasks = 0xf630;
constexpr char32_t kYoutube = 0xf167;
constexpr char32_t kHeart = 0xf004;
constexpr int kMargin = 16;

using CastLookup::shown;

QString firstOf(std::initializer_list<std::optional<QString>> candidates)
{
    for (const auto &c : candidates)
        if (c && !c->isEmpty()) return *c;
    return {};
}

// The header texts of the page: the details' info part, or the catalogue entry without one.
struct Header {
    QString title, cover, plot, director, release, genre;
};

Header headerOf(const SerieDetails &d, const ChannelSerie &serie)
{
    if (!d.info) return {shown(serie.name), serie.cover.value_or(QString()), shown(serie.plot), {}, {}, {}};
    const InfoSerie &i = *d.info;
    return {shown(i.name), i.cover.value_or(QString()), shown(i.plot), shown(i.director), shown(i.releaseDate),
            shown(i.genre)};
}
} // namespace

SerieContent::SerieContent(QString seriesId, ChannelSerie serie, QWidget *parent)
    : Page(parent), m_seriesId(std::move(seriesId)), m_serie(std::move(serie))
{
    setFocusPolicy(Qt::StrongFocus);
    if (FavoritesCubit *favourites = holder<FavoritesCubit>()) {
        favourites->listen(this, [this](const FavoritesState &s) { refreshFavourite(s); });
        refreshFavourite(*favourites->state());
    }
    startLoad();
}

SerieContent::~SerieContent() = default;

std::optional<Season> SerieContent::seasonInfo(const QString &key) const
{
    if (!m_details) return std::nullopt;
    for (const Season &s : m_details->seasons)
        if (s.seasonNumber == key || s.name == key) return s;
    return std::nullopt;
}

// ---- loading

void SerieContent::startLoad()
{
    const int serial = ++m_serial;
    m_focus.view = DetailsView::Loading;
    showStatusView();
    DetachedTask::start(load(QPointer<SerieContent>(this), m_seriesId, serial));
}

QCoro::Task<> SerieContent::load(QPointer<SerieContent> self, QString seriesId, int serial)
{
    IpTvApi api;
    std::optional<SerieDetails> details = co_await api.getSerieDetails(seriesId);
    if (!self || self->isLeft() || self->m_serial != serial) co_return;
    if (!details) {
        self->m_focus.view = DetailsView::Error;
        self->m_focus.errorButton = DetailsStatusFocus::kTryAgain;
        self->showStatusView();
        co_return;
    }
    self->applyDetails(std::move(*details));
}

void SerieContent::applyDetails(SerieDetails details)
{
    m_details = std::move(details);
    const std::optional<InfoSerie> &info = m_details->info;
    m_focus.view = DetailsView::Page;
    m_focus.hasTrailer = info && info->youtubeTrailer && !info->youtubeTrailer->isEmpty();
    m_focus.buttonIndex = 1;
    m_focus.backFocused = false;
    initSeasonsEpisodes();
    buildPageView();
    const QString title = CastLookup::seriesTitle(*m_details, m_serie);
    const std::optional<int> year =
        CastLookup::yearOf(info ? std::optional<QString>(shown(info->releaseDate)) : std::nullopt);
    if (!title.isEmpty()) DetachedTask::start(lookupCast(QPointer<SerieContent>(this), title, year, m_serial));
}

void SerieContent::initSeasonsEpisodes()
{
    if (!m_seasonKeys.isEmpty() || !m_details || m_details->episodes.isEmpty()) return;
    for (const auto &season : m_details->episodes) m_seasonKeys << season.first;
    m_focus.seasonCount = int(m_seasonKeys.size());
    loadEpisodes(m_seasonKeys.first());
}

void SerieContent::loadEpisodes(const QString &key)
{
    if (!m_details) return;
    m_episodes.clear();
    for (const auto &season : m_details->episodes)
        if (season.first == key) m_episodes = season.second;
    m_focus.episodeIndex = 0;
    m_focus.episodeCount = int(m_episodes.size());
    buildEpisodeCards();
    if (m_episodeList) m_episodeList->horizontalScrollBar()->setValue(0);
}

QCoro::Task<> SerieContent::lookupCast(QPointer<SerieContent> self, QString title, std::optional<int> year, int serial)
{
    std::optional<TmdbCredits> credits = co_await CastLookup::run(title, QStringLiteral("tv"), year);
    if (!credits || !self || self->isLeft() || self->m_serial != serial) co_return;
    self->m_credits = std::move(credits);
    if (self->m_cast) self->m_cast->setCredits(self->m_credits);
}

void SerieContent::reload()
{
    m_details.reset();
    m_credits.reset();
    m_seasonKeys.clear();
    m_episodes.clear();
    const int errorButton = m_focus.errorButton;
    m_focus = SeriesDetailsFocus::Model{};
    m_focus.errorButton = errorButton;
    startLoad();
}

// ---- keys

bool SerieContent::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        onKey(key);
        return key->isAccepted();
    }
    return Page::event(event);
}

bool SerieContent::pageAtEnd() const
{
    if (!m_pageScroll) return true;
    return m_pageScroll->target() >= m_pageScroll->maximum() - kEndSlack;
}

void SerieContent::onKey(QKeyEvent *event)
{
    using A = SeriesDetailsFocus::Action;
    const NavKey key = Keys::normalize(event, layoutDirection());
    SeriesDetailsFocus::Model model = m_focus;
    model.atPageEnd = pageAtEnd();
    model.seasonCount = int(m_seasonKeys.size());
    model.episodeCount = int(m_episodes.size());
    const SeriesDetailsFocus::Result r = SeriesDetailsFocus::next(model, key);
    if (r.action == A::PassOn) {
        event->ignore();
        return;
    }
    event->accept();
    const int season = m_focus.seasonIndex;
    m_focus = r.model;
    if (r.seasonChanged && m_focus.seasonIndex != season && m_focus.seasonIndex < m_seasonKeys.size())
        loadEpisodes(m_seasonKeys.at(m_focus.seasonIndex));
    refreshFocus();
    scrollPage(r.page);
    if (r.scrollSeason) scrollSeasonTo(m_focus.seasonIndex);
    if (r.scrollEpisode) scrollEpisodeTo(m_focus.episodeIndex);
    switch (r.action) {
    case A::Press: handleButtonPress(); break;
    case A::PlayEpisode: playEpisode(); break;
    case A::Leave: leave(); break;
    case A::Retry: reload(); break;
    default: break;
    }
}

void SerieContent::scrollPage(SeriesDetailsFocus::PageScroll motion)
{
    if (!m_pageScroll) return;
    switch (motion) {
    case SeriesDetailsFocus::PageScroll::Top: m_pageScroll->animateTo(0, kPageJumpMs); break;
    case SeriesDetailsFocus::PageScroll::End: m_pageScroll->animateTo(m_pageScroll->maximum(), kPageJumpMs); break;
    case SeriesDetailsFocus::PageScroll::Down:
        m_pageScroll->animateTo(m_pageScroll->target() + kScrollStep, kPageStepMs);
        break;
    case SeriesDetailsFocus::PageScroll::None: break;
    }
}

void SerieContent::scrollSeasonTo(int index)
{
    if (m_seasonScroll) m_seasonScroll->animateTo(index * kSeasonStride, kListMs);
}

void SerieContent::scrollEpisodeTo(int index)
{
    if (m_episodeScroll) m_episodeScroll->animateTo(index * kEpisodeStride, kListMs);
}

void SerieContent::leave()
{
    if (Navigator *nav = Navigator::of(this); nav && nav->currentPage() == this) nav->pop();
}

void SerieContent::handleButtonPress()
{
    if (!m_details) return;
    if (m_focus.buttonIndex == 1 && m_focus.hasTrailer) {
        openTrailer();
        return;
    }
    toggleFavourite();
}

void SerieContent::toggleFavourite()
{
    if (FavoritesCubit *favourites = holder<FavoritesCubit>()) favourites->addSerie(m_serie, !m_favourite);
}

void SerieContent::openTrailer()
{
    const InfoSerie &info = *m_details->info;
    const QString backdrop = info.backdropPath.isEmpty() ? QString() : info.backdropPath.first();
    DetachedTask::start(
        DialogTrailerYoutube::open(this, info.youtubeTrailer.value_or(QString()), backdrop, shown(info.name)));
}

void SerieContent::playEpisode()
{
    if (m_episodes.isEmpty() || m_focus.episodeIndex < 0 || m_focus.episodeIndex >= m_episodes.size() || m_playing)
        return;
    AuthBloc *auth = holder<AuthBloc>();
    const auto state = auth ? auth->state() : nullptr;
    const auto *success = state ? std::get_if<AuthSuccess>(state.get()) : nullptr;
    // The episode addresses need the whole IPTV user.
    if (!success || !success->user.serverInfo || !success->user.userInfo) return;
    m_playing = true;
    DetachedTask::start(openEpisodePlayer(QPointer<SerieContent>(this), success->user, m_episodes, m_focus.episodeIndex));
}

QCoro::Task<> SerieContent::openEpisodePlayer(QPointer<SerieContent> self, UserModel user, QList<Episode> episodes,
                                              int index)
{
    WatchingCubit *watching = holder<WatchingCubit>();
    const QList<WatchingModel> entries = watching ? watching->state()->series : QList<WatchingModel>();
    const QString id = episodes.at(index).id;
    const QString cover = self->m_details && self->m_details->info ? self->m_details->info->cover.value_or(QString())
                                                                    : QString();
    const std::optional<double> start = co_await resolveStartPosition(self, entries, id);
    if (!self || self->isLeft()) co_return;
    Navigator *nav = Navigator::of(self);
    if (!nav) {
        self->m_playing = false;
        co_return;
    }
    auto *player = new SeriesPlayerScreen(episodes, index, user.serverInfo->serverUrl, user.userInfo->username,
                                          user.userInfo->password, cover, start);
    co_await nav->push(player);
}

void SerieContent::onShownOnTop()
{
    // Back from the player (its result reaches the awaiting play only a moment later): a new
    // play may start.
    m_playing = false;
}

// ---- views

void SerieContent::clearViews()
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
    delete m_pageScroll;
    m_pageScroll = nullptr;
    delete m_seasonScroll;
    m_seasonScroll = nullptr;
    delete m_episodeScroll;
    m_episodeScroll = nullptr;
    m_poster = nullptr;
    m_title = nullptr;
    m_rows.clear();
    m_plotHeading = m_plot = nullptr;
    m_trailer = m_favouriteButton = nullptr;
    m_cast = nullptr;
    m_seasonsSection = nullptr;
    m_seasonsHeading = m_episodesHeading = nullptr;
    m_seasonList = m_episodeList = nullptr;
    m_noEpisodes = nullptr;
    m_chips.clear();
    m_cards.clear();
}

void SerieContent::showStatusView()
{
    clearViews();
    if (m_focus.view == DetailsView::Loading) {
        m_loading = new DetailsLoadingView(shown(m_serie.name), [this] { leave(); }, this);
        m_loading->show();
    } else {
        m_error = new DetailsErrorView([this] { leave(); }, [this] { reload(); }, this);
        m_error->show();
    }
    layoutViews();
    refreshFocus();
}

void SerieContent::buildPageView()
{
    clearViews();
    const Header header = headerOf(*m_details, m_serie);
    const QStringList backdrops = m_details->info ? m_details->info->backdropPath : QStringList();

    m_pageView = new QWidget(this);
    m_pageView->setAutoFillBackground(true);
    QPalette pal = m_pageView->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(MyThemApp::kPlainBackground));
    m_pageView->setPalette(pal);
    m_backdrop = new CardMovieImagesBackground(backdrops, m_pageView);
    m_shade = new DetailsShade(m_pageView);
    m_back = new DetailsBackArrow(m_pageView);
    m_back->setOnTap([this] { leave(); });
    m_body = detailsScrollArea(m_pageView);
    m_pageScroll = new DetailsScroll(m_body->verticalScrollBar(), this);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(20);
    m_poster = new DetailsPicture(QSize(140, 200), 12, kTv, content);
    m_poster->setAddress(header.cover);
    top->addWidget(m_poster, 0, Qt::AlignTop);
    auto *facts = new QVBoxLayout;
    facts->setSpacing(6);
    m_title = plainTextLabel(MyThemApp::font(28, QFont::Bold), Qt::white, content);
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    m_title->setText(header.title);
    facts->addWidget(m_title);
    facts->addSpacing(4);
    const std::pair<char32_t, QString> rows[] = {{kVideo, header.director}, {kCalendar, header.release}, {kMasks, header.genre}};
    for (const auto &[icon, value] : rows) {
        auto *row = new DetailsInfoRow(icon, MyThemApp::muted(), content);
        row->setValue(value);
        m_rows << row;
        facts->addWidget(row);
    }
    facts->addStretch(1);
    top->addLayout(facts, 1);
    column->addLayout(top);

    column->addSpacing(24);
    m_plotHeading = detailsHeading(content);
    column->addWidget(m_plotHeading);
    column->addSpacing(8);
    m_plot = detailsParagraph(content);
    m_plot->setText(header.plot);
    column->addWidget(m_plot);
    column->addSpacing(18);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    if (m_focus.hasTrailer) {
        m_trailer = new DetailsButton(kYoutube, FaIcon::Style::Brands, content);
        m_trailer->setRestAlpha(0.2);
        m_trailer->setOnTap([this] {
            m_focus.zone = SeriesDetailsFocus::kButtons;
            m_focus.buttonIndex = 1;
            refreshFocus();
            handleButtonPress();
        });
        buttons->addWidget(m_trailer);
    }
    m_favouriteButton = new DetailsButton(kHeart, m_favourite ? FaIcon::Style::Solid : FaIcon::Style::Regular, content);
    m_favouriteButton->setFavouriteStyle(true, 0.25);
    m_favouriteButton->setOnTap([this] {
        m_focus.zone = SeriesDetailsFocus::kButtons;
        m_focus.buttonIndex = favouriteIndex();
        refreshFocus();
        handleButtonPress();
    });
    buttons->addWidget(m_favouriteButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addSpacing(20);

    m_cast = new TmdbCastSection(content);
    m_cast->setCredits(m_credits);
    column->addWidget(m_cast);

    if (!m_seasonKeys.isEmpty()) {
        m_seasonsSection = new QWidget(content);
        auto *section = new QVBoxLayout(m_seasonsSection);
        section->setContentsMargins(0, 0, 0, 0);
        section->setSpacing(10);
        m_seasonsHeading = detailsHeading(m_seasonsSection);
        section->addWidget(m_seasonsHeading);
        m_seasonList = detailsScrollArea(m_seasonsSection);
        m_seasonList->setFixedHeight(SeasonChip::kHeight + 4);
        m_seasonScroll = new DetailsScroll(m_seasonList->horizontalScrollBar(), this);
        auto *chips = new QWidget;
        auto *chipRow = new QHBoxLayout(chips);
        chipRow->setContentsMargins(0, 2, 0, 2);
        chipRow->setSpacing(8);
        const QString seriesCover = header.cover;
        for (int i = 0; i < m_seasonKeys.size(); ++i) {
            const QString key = m_seasonKeys.at(i);
            const std::optional<Season> s = seasonInfo(key);
            const QString picture = s ? firstOf({s->cover, s->coverBig, seriesCover}) : seriesCover;
            auto *chip = new SeasonChip(key, picture, chips);
            chip->setOnTap([this, i] {
                m_focus.seasonIndex = i;
                m_focus.zone = SeriesDetailsFocus::kSeasons;
                m_focus.buttonIndex = -1;
                m_focus.backFocused = false;
                loadEpisodes(m_seasonKeys.at(i));
                refreshFocus();
            });
            m_chips << chip;
            chipRow->addWidget(chip);
        }
        chipRow->addStretch(1);
        m_seasonList->setWidget(chips);
        section->addWidget(m_seasonList);
        section->addSpacing(8);
        m_episodesHeading = detailsHeading(m_seasonsSection);
        section->addWidget(m_episodesHeading);
        m_noEpisodes = plainTextLabel(MyThemApp::font(15), MyThemApp::muted(), m_seasonsSection);
        section->addWidget(m_noEpisodes);
        m_episodeList = detailsScrollArea(m_seasonsSection);
        m_episodeList->setFixedHeight(EpisodeCard::kHeight);
        m_episodeScroll = new DetailsScroll(m_episodeList->horizontalScrollBar(), this);
        section->addWidget(m_episodeList);
        column->addWidget(m_seasonsSection);
    }
    column->addSpacing(40);
    column->addStretch(1);
    m_body->setWidget(content);
    buildEpisodeCards();

    retranslate();
    layoutViews();
    refreshFocus();
    m_pageView->show();
}

void SerieContent::buildEpisodeCards()
{
    m_cards.clear();
    if (!m_episodeList) return;
    const QString cover = m_details && m_details->info ? m_details->info->cover.value_or(QString()) : QString();
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (int i = 0; i < m_episodes.size(); ++i) {
        const Episode &e = m_episodes.at(i);
        const QString title = e.title && !e.title->isEmpty()
                                  ? *e.title
                                  : i18n::tr(QStringLiteral("episode")) + QLatin1Char(' ') + QString::number(i + 1);
        const QString picture = firstOf({e.info ? e.info->movieImage : std::nullopt, cover});
        auto *card = new EpisodeCard(i + 1, title, picture, strip);
        card->setOnTap([this, i] {
            m_focus.episodeIndex = i;
            m_focus.zone = SeriesDetailsFocus::kEpisodes;
            m_focus.buttonIndex = -1;
            m_focus.backFocused = false;
            refreshFocus();
            playEpisode();
        });
        m_cards << card;
        row->addWidget(card);
    }
    row->addStretch(1);
    m_episodeList->setWidget(strip); // deletes the previous strip
    m_episodeList->setVisible(!m_episodes.isEmpty());
    if (m_noEpisodes) m_noEpisodes->setVisible(m_episodes.isEmpty());
    refreshFocus();
}

void SerieContent::refreshFocus()
{
    if (m_loading) m_loading->backArrow()->setFocused(m_focus.backFocused);
    if (m_error) {
        m_error->backArrow()->setFocused(m_focus.backFocused);
        m_error->setFocusedButton(m_focus.backFocused ? -1 : m_focus.errorButton);
    }
    if (m_focus.view != DetailsView::Page) return;
    const bool back = m_focus.backFocused;
    const bool buttons = !back && m_focus.zone == SeriesDetailsFocus::kButtons;
    if (m_back) m_back->setFocused(back);
    if (m_trailer) m_trailer->setFocused(buttons && m_focus.buttonIndex == 1);
    if (m_favouriteButton) m_favouriteButton->setFocused(buttons && m_focus.buttonIndex == favouriteIndex());
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setLook(i == m_focus.seasonIndex,
                               i == m_focus.seasonIndex && !back && m_focus.zone == SeriesDetailsFocus::kSeasons);
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards.at(i)->setLook(i == m_focus.episodeIndex,
                               i == m_focus.episodeIndex && !back && m_focus.zone == SeriesDetailsFocus::kEpisodes);
}

void SerieContent::refreshFavourite(const FavoritesState &state)
{
    const QString id = m_serie.seriesId;
    m_favourite = std::any_of(state.series.cbegin(), state.series.cend(),
                              [&id](const ChannelSerie &s) { return s.seriesId == id; });
    if (m_favouriteButton)
        m_favouriteButton->setIcon(kHeart, m_favourite ? FaIcon::Style::Solid : FaIcon::Style::Regular);
}

void SerieContent::retranslate()
{
    if (m_loading) m_loading->retranslate();
    if (m_error) m_error->retranslate();
    const QString labels[] = {QStringLiteral("director"), QStringLiteral("release"), QStringLiteral("genre")};
    for (int i = 0; i < m_rows.size() && i < 3; ++i) m_rows.at(i)->setLabel(i18n::tr(labels[i]));
    if (m_plotHeading) setHeadingText(m_plotHeading, i18n::tr(QStringLiteral("plot_header")));
    if (m_seasonsHeading) setHeadingText(m_seasonsHeading, i18n::tr(QStringLiteral("seasons_header")));
    if (m_episodesHeading) setHeadingText(m_episodesHeading, i18n::tr(QStringLiteral("episodes_header")));
    if (m_noEpisodes) m_noEpisodes->setText(i18n::tr(QStringLiteral("no_episodes_available")));
    for (SeasonChip *chip : std::as_const(m_chips))
        chip->setLabel(i18n::tr(QStringLiteral("season")) + QLatin1Char(' ') + chip->key());
    if (m_cast) m_cast->retranslate();
}

void SerieContent::finishAnimations()
{
    for (DetailsScroll *s : {m_pageScroll, m_seasonScroll, m_episodeScroll})
        if (s) s->finish();
    for (DetailsButton *b : {m_trailer, m_favouriteButton})
        if (b) b->finishAnimation();
}

void SerieContent::layoutViews()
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
    m_body->setGeometry(rtl ? end : start, 0, std::max(0, width() - start - end), height());
}

bool SerieContent::isLeft() const
{
    if (!m_shownOnce) return false;
    const Navigator *nav = Navigator::of(this);
    return nav ? !nav->holds(this) : !stillShown();
}

void SerieContent::showEvent(QShowEvent *event)
{
    Page::showEvent(event);
    m_shownOnce = true;
}

void SerieContent::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    layoutViews();
}
