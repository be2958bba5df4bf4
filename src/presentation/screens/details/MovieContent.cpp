/*
 * A movie's details page built on DetailsPage. requestDetails asks for the movie by stream id.
 * applyDetails stores the reply, puts the focus model in the page view, notes whether there is a
 * trailer, builds the page and starts the cast lookup; forgetDetails clears that state again. Keys
 * go through MovieDetailsFocus::next and the page carries out the action it returns. Taps go
 * through pressButton with the same index, so both paths end in onButtonPressed: 0 plays, 1 opens
 * the trailer when there is one, and any other index toggles the favourite.
 */
#include "presentation/screens/details/MovieContent.h"

#include "helpers/Translator.h"
#include "logic/HolderRegistry.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/WatchingCubit.h"
#include "logic/player/StreamAddress.h"
#include "presentation/screens/details/CastLookup.h"
#include "presentation/screens/details/DetailsButton.h"
#include "presentation/screens/details/DetailsScroll.h"
#include "presentation/screens/player/MoviePlayerScreen.h"
#include "presentation/theme/FaIcon.h"
#include "presentation/theme/MyThemApp.h"
#include "repository/api/IpTvApi.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr char32_t kFilm = 0xf008;
constexpr char32_t kVideo = 0xf03d;
constexpr char32_t kCalendar = 0xf073;
constexpr char32_t kClock = 0xf017;
constexpr char32_t kMasks = 0xf630;
constexpr char32_t kPlay = 0xf04b;
constexpr char32_t kYoutube = 0xf167;
constexpr int kPlayWidth = 130;

// A missing optional text becomes an empty string, so callers need no checks.
QString orEmpty(const std::optional<QString> &text) { return text.value_or(QString()); }
} // namespace

MovieContent::MovieContent(QString streamId, ChannelMovie movie, QWidget *parent)
    : DetailsPage(orEmpty(movie.name), parent), m_streamId(std::move(streamId)), m_movie(std::move(movie))
{
    start();
}

MovieContent::~MovieContent() = default;

// Play needs the reply's movie_data part, since the stream address is built from it.
bool MovieContent::canPlay() const { return m_details && m_details->movieData.has_value(); }

// ---- loading

void MovieContent::requestDetails()
{
    awaitDetails<MovieDetail>(IpTvApi().getMovieDetails(m_streamId),
                              [this](MovieDetail details) { applyDetails(std::move(details)); });
}

void MovieContent::applyDetails(MovieDetail details)
{
    m_details = std::move(details);
    const std::optional<Info> &info = m_details->info;
    m_focus.view = DetailsView::Page;
    // A trailer counts only when its address is present and not empty. This flag decides whether
    // index 1 is the trailer and where favouriteIndex() puts the favourite button.
    m_focus.hasTrailer = info && info->youtubeTrailer && !info->youtubeTrailer->isEmpty();
    // The page opens with the play button lit and the back arrow unlit.
    m_focus.focusIndex = 0;
    m_focus.backFocused = false;
    buildPageView();
    lookupCast(CastLookup::movieTitle(*m_details, m_movie), QStringLiteral("movie"),
               CastLookup::yearOf(info ? info->releasedate : std::nullopt));
}

void MovieContent::forgetDetails()
{
    m_details.reset();
    // -1 means no button is lit.
    m_focus.focusIndex = -1;
    m_focus.backFocused = false;
    m_focus.hasTrailer = false;
    m_focus.scrolledDown = false;
}

// ---- keys

bool MovieContent::onFocusKey(NavKey key)
{
    MovieDetailsFocus::Model model = m_focus;
    // scrolledDown is read fresh from the scroll's target, so a key pressed during an animation
    // sees where the animation ends: a motion from 0 aimed at 260 already counts as scrolled down.
    model.scrolledDown = bodyScroll() && bodyScroll()->target() > 0;
    const MovieDetailsFocus::Result r = MovieDetailsFocus::next(model, key);
    // On PassOn the focus is left untouched and false reports the key as not taken.
    if (r.action == MovieDetailsFocus::Action::PassOn) return false;
    // Every other action first commits the new model and repaints the focus, then acts.
    m_focus = r.model;
    refreshFocus();
    switch (r.action) {
    case MovieDetailsFocus::Action::ScrollUp: scrollBy(-kScrollStep); break;
    case MovieDetailsFocus::Action::ScrollDown: scrollBy(kScrollStep); break;
    case MovieDetailsFocus::Action::Press: onButtonPressed(); break;
    case MovieDetailsFocus::Action::Leave: popSelf(); break;
    case MovieDetailsFocus::Action::Retry: reload(); break;
    default: break;
    }
    return true;
}

void MovieContent::scrollBy(int delta)
{
    // Stepping from target() and not from the bar's value lets quick presses add up: two presses
    // from 0 during one motion aim at 520. animateTo clamps the sum to the bar's range.
    if (DetailsScroll *scroll = bodyScroll()) scroll->animateTo(scroll->target() + delta, kScrollMs);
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
    // Nothing happens before the details arrive or without a signed-in user.
    if (!m_details) return;
    const std::optional<UserModel> user = signedInUser();
    if (!user) return;
    if (m_focus.focusIndex == 0) {
        // The address needs the stream part of the reply and the whole IPTV user.
        if (canPlay() && user->serverInfo && user->userInfo) playMovie(*user);
        return;
    }
    // Index 1 is the trailer only when there is one; without a trailer, index 1 is the favourite
    // button and falls through.
    if (m_focus.focusIndex == 1 && m_focus.hasTrailer) {
        const Info &info = *m_details->info;
        openTrailer(orEmpty(info.youtubeTrailer), info.backdropPath, orEmpty(m_movie.name));
        return;
    }
    // The remaining index belongs to the favourite button.
    toggleFavourite();
}

void MovieContent::toggleFavourite()
{
    // It passes the opposite of isFavourite() as the new state.
    if (FavoritesCubit *favourites = holder<FavoritesCubit>()) favourites->addMovie(m_movie, !isFavourite());
}

void MovieContent::playMovie(const UserModel &user)
{
    // The QPointer lets the player's callback check that the cubit still exists when the player
    // closes.
    QPointer<WatchingCubit> watching = holder<WatchingCubit>();
    const MovieData data = *m_details->movieData;
    const QString address = StreamAddress::movie(user, data);
    const QString title = orEmpty(data.name);
    WatchingModel entry;
    // A movie without a stream id is saved under the text "null".
    entry.streamId = m_movie.streamId.value_or(QStringLiteral("null"));
    entry.image = orEmpty(m_movie.streamIcon);
    entry.title = orEmpty(m_movie.name);
    entry.stream = address;
    // Without the cubit the saved list is empty.
    const QList<WatchingModel> entries = watching ? watching->state()->movies : QList<WatchingModel>();
    startPlayer(
        entries, entry.streamId,
        [address, title](std::optional<double> start) { return new MoviePlayerScreen(address, title, start); },
        // The position is kept whether or not this page is still there.
        [watching, entry](const QVariant &result) mutable {
            const QVariantList list = result.toList();
            // The result must be a two-item list, the position first and the duration second;
            // anything else is ignored.
            if (list.size() != 2 || !watching) return;
            entry.sliderValue = list.at(0).toDouble();
            entry.durationStrm = list.at(1).toDouble();
            watching->addMovie(entry);
        });
}

// ---- views

void MovieContent::clearPageViews()
{
    // Nulling these lets refreshPageFocus and finishAnimations skip buttons whose view is gone.
    m_play = m_trailer = nullptr;
}

void MovieContent::buildPageView()
{
    // Missing parts fall back to default-built values, so the builder reads their fields without
    // checks.
    const Info info = m_details->info.value_or(Info());
    const MovieData data = m_details->movieData.value_or(MovieData());
    QVBoxLayout *column = buildPageFrame(info.backdropPath);
    QWidget *content = column->parentWidget();

    // Without the stream part the catalogue's name stands in, so the page is never untitled.
    const QString title = m_details->movieData ? orEmpty(data.name) : orEmpty(m_movie.name);
    QVBoxLayout *facts = addHeader(column, kFilm, orEmpty(info.movieImage), title,
                                   {{kVideo, QStringLiteral("director"), orEmpty(info.director)},
                                    {kCalendar, QStringLiteral("release"), orEmpty(info.releasedate)},
                                    {kClock, QStringLiteral("duration"), orEmpty(info.duration)},
                                    {kMasks, QStringLiteral("genre"), orEmpty(info.genre)}},
                                   MyThemApp::primary());
    facts->addSpacing(14);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10 - 12); // the buttons' glow margins already part them
    m_play = new DetailsButton(kPlay, FaIcon::Style::Solid, content);
    m_play->setFixedButtonWidth(kPlayWidth);
    // A dimmed play button stays in the row, so the indexes of the other buttons don't shift.
    m_play->setDisabledLook(!canPlay());
    m_play->setOnTap([this] { pressButton(0); });
    buttons->addWidget(m_play);
    // The trailer button exists only when hasTrailer is set, which matches favouriteIndex().
    if (m_focus.hasTrailer) {
        m_trailer = new DetailsButton(kYoutube, FaIcon::Style::Brands, content);
        m_trailer->setOnTap([this] { pressButton(1); });
        buttons->addWidget(m_trailer);
    }
    addFavouriteButton(content, buttons, [this] { pressButton(favouriteIndex()); });
    buttons->addStretch(1);
    facts->addLayout(buttons);
    facts->addStretch(1);

    column->addSpacing(26);
    addPlot(column, QStringLiteral("plot"), orEmpty(info.plot));
    column->addSpacing(26);
    addCast(column);
    setPageContent(column);
    showPageView();
}

void MovieContent::refreshPageFocus()
{
    // While the back arrow is lit, no button shows focus.
    const bool buttons = !m_focus.backFocused;
    if (m_play) m_play->setFocused(buttons && m_focus.focusIndex == 0);
    if (m_trailer) m_trailer->setFocused(buttons && m_focus.focusIndex == 1);
    if (favouriteButton()) favouriteButton()->setFocused(buttons && m_focus.focusIndex == favouriteIndex());
}

bool MovieContent::isFavouriteIn(const FavoritesState &state) const
{
    const std::optional<QString> id = m_movie.streamId;
    // A movie counts as a favourite when any saved movie has an equal stream id, compared as
    // optionals.
    return std::any_of(state.movies.cbegin(), state.movies.cend(),
                       [&id](const ChannelMovie &m) { return m.streamId == id; });
}

void MovieContent::retranslatePage()
{
    // The label is the translation of "play", in capitals.
    if (m_play) m_play->setLabel(i18n::tr(QStringLiteral("play")).toUpper());
}

void MovieContent::finishAnimations()
{
    // The base class's animations finish first, then the page's own play and trailer buttons,
    // skipping any that weren't built.
    DetailsPage::finishAnimations();
    for (DetailsButton *b : {m_play, m_trailer})
        if (b) b->finishAnimation();
}
