/*
 * Feeds the favourites screen from FavoritesCubit and AuthBloc. The constructor builds the section
 * list from the catalogues that are not hidden, and every later change of either state calls
 * refreshContent of the SectionsScreen base. contentAvailable, entriesOf and openEntry are the
 * overrides that supply the data and act on it. Each of them switches on the SectionId value, so a
 * section's id stays the same even when other sections are left out.
 */
#include "presentation/screens/tv/FavouriteScreen.h"

#include "logic/HolderRegistry.h"
#include "logic/blocs/AuthBloc.h"
#include "logic/cubits/FavoritesCubit.h"
#include "logic/cubits/HiddenFeatures.h"
#include "logic/player/StreamAddress.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/details/MovieContent.h"
#include "presentation/screens/details/SerieContent.h"
#include "presentation/screens/player/LivePlayerScreen.h"

namespace {

constexpr char32_t kHeart = 0xf004;
constexpr char32_t kTv = 0xf26c;
constexpr char32_t kFilm = 0xf008;
constexpr char32_t kClapper = 0xe131;

// Adds the sections in the fixed order channels, movies, series, skipping any whose catalogue is
// hidden. With movies hidden, the list holds channels and series, still with ids 0 and 2. The 1
// and 5 match the channel list and the poster grids of five.
QList<SectionsScreen::Section> visibleSections()
{
    using K = SectionPosterDelegate::Kind;
    QList<SectionsScreen::Section> out;
    if (!HiddenFeatures::isCatalogueHidden(TypeCategory::live))
        out << SectionsScreen::Section{FavouriteScreen::channels, QStringLiteral("live_tv"), kTv,
                                       QStringLiteral("no_favourite_channels"), 1, K::channels};
    if (!HiddenFeatures::isCatalogueHidden(TypeCategory::movies))
        out << SectionsScreen::Section{FavouriteScreen::movies, QStringLiteral("movies"), kFilm,
                                       QStringLiteral("no_favourite_movies"), 5, K::posters};
    if (!HiddenFeatures::isCatalogueHidden(TypeCategory::series))
        out << SectionsScreen::Section{FavouriteScreen::series, QStringLiteral("series"), kClapper,
                                       QStringLiteral("no_favourite_series"), 5, K::posters};
    return out;
}

// Null for a missing state or any state other than AuthSuccess, so callers test a single pointer.
const AuthSuccess *signedIn(const std::shared_ptr<const AuthState> &state)
{
    return state ? std::get_if<AuthSuccess>(state.get()) : nullptr;
}

} // namespace

FavouriteScreen::FavouriteScreen(QWidget *parent)
    : SectionsScreen(QStringLiteral("favourites"), kHeart, FaIcon::Style::Regular, visibleSections(),
                     ScrollRule::keepInView, SidebarRows::sections, parent)
{
    setObjectName(QStringLiteral("FavouriteScreen"));
    // A missing cubit or auth bloc is simply not listened to; the screen then shows whatever
    // refreshContent finds.
    if (FavoritesCubit *cubit = holder<FavoritesCubit>())
        cubit->listen(this, [this](const FavoritesState &) { refreshContent(); });
    if (AuthBloc *auth = holder<AuthBloc>()) {
        auth->listen(this, [this](const AuthState &) { refreshContent(); });
        // Nobody asked for the user yet (the screen opened without the hub): ask, or nothing would show.
        if (std::holds_alternative<AuthInitial>(*auth->state())) auth->add(AuthGetUser{});
    }
    // Fills the sections at once rather than waiting for a state change.
    refreshContent();
}

// Content shows only while the auth bloc holds AuthSuccess; no bloc means no content.
bool FavouriteScreen::contentAvailable() const
{
    AuthBloc *auth = holder<AuthBloc>();
    return auth && signedIn(auth->state());
}

// Maps the cubit's current lists to tiles by section id. Missing pictures and names become empty
// strings, and an unknown id or a missing cubit yields an empty list.
QList<PosterTileData> FavouriteScreen::entriesOf(int id) const
{
    FavoritesCubit *cubit = holder<FavoritesCubit>();
    if (!cubit) return {};
    const auto state = cubit->state();
    QList<PosterTileData> out;
    switch (id) {
    case channels:
        for (const ChannelLive &c : state->lives) out << PosterTileData{c.streamIcon, c.name, std::nullopt};
        break;
    case movies:
        for (const ChannelMovie &m : state->movies)
            out << PosterTileData{m.streamIcon.value_or(QString()), m.name.value_or(QString()), std::nullopt};
        break;
    case series:
        for (const ChannelSerie &s : state->series) out << PosterTileData{s.cover.value_or(QString()), s.name, std::nullopt};
        break;
    default: break;
    }
    return out;
}

void FavouriteScreen::openEntry(int id, int index)
{
    AuthBloc *auth = holder<AuthBloc>();
    FavoritesCubit *cubit = holder<FavoritesCubit>();
    Navigator *nav = Navigator::of(this);
    // Returns quietly when a holder or the navigator is missing or the index is negative. An index
    // past the end of its list fails its branch below and leaves page null.
    if (!auth || !cubit || !nav || index < 0) return;
    const auto authState = auth->state();
    const AuthSuccess *success = signedIn(authState);
    if (!success) return;
    const auto state = cubit->state();
    Page *page = nullptr;
    if (id == channels && index < state->lives.size()) {
        const UserModel &user = success->user;
        // A stored user without its server or user part opens nothing.
        if (!user.serverInfo || !user.userInfo) return;
        const ChannelLive &c = state->lives.at(index);
        page = new LivePlayerScreen(StreamAddress::live(user, c), c.name, c.streamIcon);
    } else if (id == movies && index < state->movies.size()) {
        const ChannelMovie &m = state->movies.at(index);
        // A movie without a stream id is still opened, with an empty id.
        page = new MovieContent(m.streamId.value_or(QString()), m);
    } else if (id == series && index < state->series.size()) {
        const ChannelSerie &s = state->series.at(index);
        page = new SerieContent(s.seriesId, s);
    }
    if (!page) return;
    // The push is started as a detached task and not awaited, so openEntry returns before the page
    // is shown.
    DetachedTask::start(nav->push(page));
}
