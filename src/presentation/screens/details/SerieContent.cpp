/*
 * Runs a series' details page. requestDetails fetches the details, applyDetails stores them and
 * builds the page, and onFocusKey passes each remote key through SeriesDetailsFocus before
 * applying its effects. The effects are season loading, scroll motions, button presses, playback,
 * leaving and retrying. m_focus is the one focus state: the key handler and the tap callbacks both
 * write it, and refreshPageFocus paints it onto the trailer, favourite, chips and cards.
 * m_seasonKeys and m_episodes hold the chosen season's data. The chips and cards are rebuilt from
 * them, so indexes into m_episodes match card positions.
 */
#include "presentation/screens/details/SerieContent.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "presentation/screens/details/CastLookup.h"
#include "presentation/screens/details/DetailsButton.h"
#include "presentation/screens/details/DetailsHeading.h"
#include "presentation/screens/details/DetailsScroll.h"
#include "presentation/screens/details/DetailsScrollArea.h"
#include "presentation/screens/details/EpisodeCard.h"
#include "presentation/screens/details/SeasonChip.h"
#include "presentation/screens/player/SeriesPlayerScreen.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "presentation/widgets/PlainLabel.h"
#include "repository/api/IpTvApi.h"

#include <QHBoxLayout>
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

using CastLookup::shown;

// Returns the first candidate that is present and non-empty, or an empty string. For example,
// {nullopt, "", "a"} gives "a".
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
    // Without the info part, only the catalogue's name, cover and plot are known, and director,
    // release and genre stay empty.
    if (!d.info) return {shown(serie.name), serie.cover.value_or(QString()), shown(serie.plot), {}, {}, {}};
    const InfoSerie &i = *d.info;
    return {shown(i.name), i.cover.value_or(QString()), shown(i.plot), shown(i.director), shown(i.releaseDate),
            shown(i.genre)};
}
} // namespace

SerieContent::SerieContent(QString seriesId, ChannelSerie serie, QWidget *parent)
    : DetailsPage(shown(serie.name), parent), m_seriesId(std::move(seriesId)), m_serie(std::move(serie))
{
    start();
}

SerieContent::~SerieContent() = default;

// Returns the first season record whose number or name equals key. It gives nothing before the
// details arrive or when nothing matches.
std::optional<Season> SerieContent::seasonInfo(const QString &key) const
{
    if (!m_details) return std::nullopt;
    for (const Season &s : m_details->seasons)
        if (s.seasonNumber == key || s.name == key) return s;
    return std::nullopt;
}

// ---- loading

void SerieContent::requestDetails()
{
    // The callback runs only when the request succeeds, and it is the only path that fills
    // m_details.
    awaitDetails<SerieDetails>(IpTvApi().getSerieDetails(m_seriesId),
                               [this](SerieDetails details) { applyDetails(std::move(details)); });
}

// Order matters here: initSeasonsEpisodes must fill m_seasonKeys before buildPageView, which
// builds the seasons section only when keys exist.
void SerieContent::applyDetails(SerieDetails details)
{
    m_details = std::move(details);
    const std::optional<InfoSerie> &info = m_details->info;
    m_focus.view = DetailsView::Page;
    // A trailer field that is present but empty counts as no trailer, so the favourite becomes
    // button 1.
    m_focus.hasTrailer = info && info->youtubeTrailer && !info->youtubeTrailer->isEmpty();
    // The focus starts on button 1, which is the trailer when there is one and the favourite
    // otherwise.
    m_focus.buttonIndex = 1;
    m_focus.backFocused = false;
    initSeasonsEpisodes();
    buildPageView();
    lookupCast(CastLookup::seriesTitle(*m_details, m_serie), QStringLiteral("tv"),
               CastLookup::yearOf(info ? std::optional<QString>(shown(info->releaseDate)) : std::nullopt));
}

void SerieContent::initSeasonsEpisodes()
{
    // This runs only once per set of details: it stops if keys were already collected or the reply
    // has no episodes. The first key's season is shown first.
    if (!m_seasonKeys.isEmpty() || !m_details || m_details->episodes.isEmpty()) return;
    for (const auto &season : m_details->episodes) m_seasonKeys << season.first;
    m_focus.seasonCount = int(m_seasonKeys.size());
    // On this first call m_episodeList is still null, so buildEpisodeCards makes no cards yet.
    // buildPageView builds them later.
    loadEpisodes(m_seasonKeys.first());
}

void SerieContent::loadEpisodes(const QString &key)
{
    if (!m_details) return;
    m_episodes.clear();
    for (const auto &season : m_details->episodes)
        if (season.first == key) m_episodes = season.second;
    // A new season always starts at its first episode, and its list scrolls back to the start.
    m_focus.episodeIndex = 0;
    m_focus.episodeCount = int(m_episodes.size());
    buildEpisodeCards();
    if (m_episodeList) m_episodeList->horizontalScrollBar()->setValue(0);
}

void SerieContent::forgetDetails()
{
    m_details.reset();
    m_seasonKeys.clear();
    m_episodes.clear();
    // The error view's focused button survives the reset, so a failed retry keeps the same button
    // focused.
    const int errorButton = m_focus.errorButton;
    m_focus = SeriesDetailsFocus::Model{};
    m_focus.errorButton = errorButton;
}

// ---- keys

bool SerieContent::pageAtEnd() const
{
    // With no body scroll there is nothing to scroll, so the page counts as already at its end.
    if (!bodyScroll()) return true;
    // This compares the animation target, not the current value, so a scroll still in motion
    // counts where it will stop. With a maximum of 1000, a target of 996 or more is at the end.
    return bodyScroll()->target() >= bodyScroll()->maximum() - kEndSlack;
}

bool SerieContent::onFocusKey(NavKey key)
{
    using A = SeriesDetailsFocus::Action;
    SeriesDetailsFocus::Model model = m_focus;
    // These fields are filled from the live page before each key, because the focus logic cannot
    // see the views or lists.
    model.atPageEnd = pageAtEnd();
    model.seasonCount = int(m_seasonKeys.size());
    model.episodeCount = int(m_episodes.size());
    const SeriesDetailsFocus::Result r = SeriesDetailsFocus::next(model, key);
    // Only PassOn leaves the state untouched and returns false, so the key can go elsewhere.
    if (r.action == A::PassOn) return false;
    // The old season is kept so episodes reload only when the index really changed. The bound
    // check guards the list lookup.
    const int season = m_focus.seasonIndex;
    m_focus = r.model;
    if (r.seasonChanged && m_focus.seasonIndex != season && m_focus.seasonIndex < m_seasonKeys.size())
        loadEpisodes(m_seasonKeys.at(m_focus.seasonIndex));
    // The page looks are refreshed and scrolled before the action runs, so a press or playback
    // starts from the focus the user sees.
    refreshFocus();
    scrollPage(r.page);
    if (r.scrollSeason) scrollSeasonTo(m_focus.seasonIndex);
    if (r.scrollEpisode) scrollEpisodeTo(m_focus.episodeIndex);
    switch (r.action) {
    case A::Press: handleButtonPress(); break;
    case A::PlayEpisode: playEpisode(); break;
    case A::Leave: popSelf(); break;
    case A::Retry: reload(); break;
    default: break;
    }
    return true;
}

void SerieContent::scrollPage(SeriesDetailsFocus::PageScroll motion)
{
    DetailsScroll *page = bodyScroll();
    if (!page) return;
    switch (motion) {
    case SeriesDetailsFocus::PageScroll::Top: page->animateTo(0, kPageJumpMs); break;
    case SeriesDetailsFocus::PageScroll::End: page->animateTo(page->maximum(), kPageJumpMs); break;
    // This steps from the target rather than the current value, so quick presses add up. From 0,
    // two presses during one animation aim at 260 and then 520.
    case SeriesDetailsFocus::PageScroll::Down: page->animateTo(page->target() + kScrollStep, kPageStepMs); break;
    case SeriesDetailsFocus::PageScroll::None: break;
    }
}

void SerieContent::scrollSeasonTo(int index)
{
    // Each chip is taken as a fixed stride, so index 3 scrolls to 3 × 130 = 390 px.
    if (m_seasonScroll) m_seasonScroll->animateTo(index * kSeasonStride, kListMs);
}

void SerieContent::scrollEpisodeTo(int index)
{
    // For example, episode 2 scrolls to 2 × 162 = 324 px.
    if (m_episodeScroll) m_episodeScroll->animateTo(index * kEpisodeStride, kListMs);
}

void SerieContent::handleButtonPress()
{
    if (!m_details) return;
    // Button 1 opens the trailer only when there is one. Every other button index, including 1
    // without a trailer, toggles the favourite.
    if (m_focus.buttonIndex == 1 && m_focus.hasTrailer) {
        const InfoSerie &info = *m_details->info;
        openTrailer(info.youtubeTrailer.value_or(QString()), info.backdropPath, shown(info.name));
        return;
    }
    toggleFavourite();
}

void SerieContent::toggleFavourite()
{
    // It asks for the opposite of the current favourite state. Without a registered
    // FavoritesCubit, nothing happens.
    if (FavoritesCubit *favourites = holder<FavoritesCubit>()) favourites->addSerie(m_serie, !isFavourite());
}

void SerieContent::playEpisode()
{
    // This stops on an index outside the episode list, such as a season with no episodes, or while
    // a player is already running.
    if (m_episodes.isEmpty() || m_focus.episodeIndex < 0 || m_focus.episodeIndex >= m_episodes.size() || isPlaying())
        return;
    const std::optional<UserModel> user = signedInUser();
    // The episode addresses need the whole IPTV user.
    if (!user || !user->serverInfo || !user->userInfo) return;
    WatchingCubit *watching = holder<WatchingCubit>();
    // Without a WatchingCubit, an empty list of saved positions is passed on.
    const QList<WatchingModel> entries = watching ? watching->state()->series : QList<WatchingModel>();
    const QList<Episode> episodes = m_episodes;
    const int index = m_focus.episodeIndex;
    const QString cover = m_details && m_details->info ? m_details->info->cover.value_or(QString()) : QString();
    // The factory captures its own copies of the season's episodes and the index. A season change
    // after the resume question therefore does not change what plays. startPlayer supplies the
    // start position.
    startPlayer(entries, episodes.at(index).id, [episodes, index, user = *user, cover](std::optional<double> start) {
        return new SeriesPlayerScreen(episodes, index, user.serverInfo->serverUrl, user.userInfo->username,
                                      user.userInfo->password, cover, start);
    });
}

// ---- views

void SerieContent::clearPageViews()
{
    // The two DetailsScroll helpers are children of this page, not of the views, so they are
    // deleted here. The widget pointers are only forgotten.
    delete m_seasonScroll;
    m_seasonScroll = nullptr;
    delete m_episodeScroll;
    m_episodeScroll = nullptr;
    m_trailer = nullptr;
    m_seasonsSection = nullptr;
    m_seasonsHeading = m_episodesHeading = nullptr;
    m_seasonList = m_episodeList = nullptr;
    m_noEpisodes = nullptr;
    m_chips.clear();
    m_cards.clear();
}

void SerieContent::buildPageView()
{
    // This needs m_details to be set, and applyDetails calls it only after storing them.
    const Header header = headerOf(*m_details, m_serie);
    QVBoxLayout *column = buildPageFrame(m_details->info ? m_details->info->backdropPath : QStringList());
    // The column's own widget is the parent for the buttons created below.
    QWidget *content = column->parentWidget();
    QVBoxLayout *facts = addHeader(column, kTv, header.cover, header.title,
                                   {{kVideo, QStringLiteral("director"), header.director},
                                    {kCalendar, QStringLiteral("release"), header.release},
                                    {kMasks, QStringLiteral("genre"), header.genre}},
                                   MyThemApp::muted());
    facts->addStretch(1);

    column->addSpacing(24);
    addPlot(column, QStringLiteral("plot_header"), header.plot);
    column->addSpacing(18);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    if (m_focus.hasTrailer) {
        m_trailer = new DetailsButton(kYoutube, FaIcon::Style::Brands, content);
        m_trailer->setRestAlpha(0.2);
        // A tap first moves the remote focus onto the trailer, so the look matches and
        // handleButtonPress sees button 1.
        m_trailer->setOnTap([this] {
            m_focus.zone = SeriesDetailsFocus::kButtons;
            m_focus.buttonIndex = 1;
            refreshFocus();
            handleButtonPress();
        });
        buttons->addWidget(m_trailer);
    }
    addFavouriteButton(content, buttons, [this] {
        m_focus.zone = SeriesDetailsFocus::kButtons;
        // favouriteIndex is 2 with a trailer and 1 without, so a tap on the favourite presses the
        // right index.
        m_focus.buttonIndex = favouriteIndex();
        refreshFocus();
        handleButtonPress();
    });
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addSpacing(20);

    addCast(column);
    // A series with no episodes gets no seasons section, so m_episodeList stays null and no cards
    // are built.
    if (!m_seasonKeys.isEmpty()) buildSeasonsSection(column, header.cover);
    setPageContent(column);
    // The cards are built only after the seasons section exists, because buildEpisodeCards needs
    // m_episodeList.
    buildEpisodeCards();
    showPageView();
}

void SerieContent::buildSeasonsSection(QVBoxLayout *column, const QString &seriesCover)
{
    m_seasonsSection = new QWidget(column->parentWidget());
    auto *section = new QVBoxLayout(m_seasonsSection);
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(10);
    m_seasonsHeading = detailsHeading(m_seasonsSection);
    section->addWidget(m_seasonsHeading);
    m_seasonList = detailsScrollArea(m_seasonsSection);
    // The extra 4 px match the 2 px top and bottom margins of the chip row.
    m_seasonList->setFixedHeight(SeasonChip::kHeight + 4);
    m_seasonScroll = new DetailsScroll(m_seasonList->horizontalScrollBar(), this);
    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 2, 0, 2);
    chipRow->setSpacing(8);
    for (int i = 0; i < m_seasonKeys.size(); ++i) {
        const QString key = m_seasonKeys.at(i);
        const std::optional<Season> s = seasonInfo(key);
        // A chip's picture is the season cover, then the big season cover, then the series cover.
        const QString picture = s ? firstOf({s->cover, s->coverBig, seriesCover}) : seriesCover;
        auto *chip = new SeasonChip(key, picture, chips);
        // A tap selects the season and moves focus to the chips. It reloads the episodes even for
        // the chip already selected.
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

void SerieContent::buildEpisodeCards()
{
    // Before the page is built there is no list to fill, so the old cards are dropped and no new
    // ones are made.
    m_cards.clear();
    if (!m_episodeList) return;
    const QString cover = m_details && m_details->info ? m_details->info->cover.value_or(QString()) : QString();
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (int i = 0; i < m_episodes.size(); ++i) {
        const Episode &e = m_episodes.at(i);
        // An untitled episode is named by its 1-based position, so index 0 becomes the translated
        // word followed by " 1".
        const QString title = e.title && !e.title->isEmpty()
                                  ? *e.title
                                  : i18n::tr(QStringLiteral("episode")) + QLatin1Char(' ') + QString::number(i + 1);
        // A card's picture is the episode's own image when present, then the series cover.
        const QString picture = firstOf({e.info ? e.info->movieImage : std::nullopt, cover});
        auto *card = new EpisodeCard(i + 1, title, picture, strip);
        // A tap focuses the card and starts playback straight away. No separate press is needed,
        // unlike the remote.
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
    // Only one of the card strip and the "no episodes" label is shown.
    m_episodeList->setVisible(!m_episodes.isEmpty());
    if (m_noEpisodes) m_noEpisodes->setVisible(m_episodes.isEmpty());
    refreshFocus();
}

void SerieContent::refreshPageFocus()
{
    const bool back = m_focus.backFocused;
    // While the back arrow holds focus, no button, chip or card shows the focused look.
    const bool buttons = !back && m_focus.zone == SeriesDetailsFocus::kButtons;
    if (m_trailer) m_trailer->setFocused(buttons && m_focus.buttonIndex == 1);
    if (favouriteButton()) favouriteButton()->setFocused(buttons && m_focus.buttonIndex == favouriteIndex());
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setLook(i == m_focus.seasonIndex,
                               i == m_focus.seasonIndex && !back && m_focus.zone == SeriesDetailsFocus::kSeasons);
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards.at(i)->setLook(i == m_focus.episodeIndex,
                               i == m_focus.episodeIndex && !back && m_focus.zone == SeriesDetailsFocus::kEpisodes);
}

bool SerieContent::isFavouriteIn(const FavoritesState &state) const
{
    // A series counts as a favourite when any favourite series has the same series id.
    const QString id = m_serie.seriesId;
    return std::any_of(state.series.cbegin(), state.series.cend(),
                       [&id](const ChannelSerie &s) { return s.seriesId == id; });
}

void SerieContent::retranslatePage()
{
    if (m_seasonsHeading) setHeadingText(m_seasonsHeading, i18n::tr(QStringLiteral("seasons_header")));
    if (m_episodesHeading) setHeadingText(m_episodesHeading, i18n::tr(QStringLiteral("episodes_header")));
    if (m_noEpisodes) m_noEpisodes->setText(i18n::tr(QStringLiteral("no_episodes_available")));
    for (SeasonChip *chip : std::as_const(m_chips))
        chip->setLabel(i18n::tr(QStringLiteral("season")) + QLatin1Char(' ') + chip->key());
}

void SerieContent::finishAnimations()
{
    DetailsPage::finishAnimations();
    // Each list scroll may be absent before the page is built, so each is checked.
    for (DetailsScroll *s : {m_seasonScroll, m_episodeScroll})
        if (s) s->finish();
    if (m_trailer) m_trailer->finishAnimation();
}
