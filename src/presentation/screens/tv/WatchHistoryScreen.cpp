/*
 * Shows the continue-watching lists as poster sections and plays an entry on OK. The sections come
 * from visibleSections, and the tiles from entriesOf, which reads WatchingCubit's current state;
 * every state change redraws them through refreshContent. openEntry hands the chosen entry to the
 * detached openPlayer coroutine. That coroutine asks whether to resume, pushes the movie player
 * and writes the returned position back to the cubit. m_opening spans that whole path, so repeated
 * OKs start nothing more.
 */
#include "presentation/screens/tv/WatchHistoryScreen.h"

#include "logic/HolderRegistry.h"
#include "logic/cubits/HiddenFeatures.h"
#include "logic/cubits/WatchingCubit.h"
#include "platform/core/DetachedTask.h"
#include "platform/ui/Navigator.h"
#include "presentation/screens/player/MoviePlayerScreen.h"
#include "presentation/screens/player/ResumeChoiceDialog.h"

#include <QVariantList>

namespace {

constexpr char32_t kHistory = 0xf1da;
constexpr char32_t kFilm = 0xf008;
constexpr char32_t kClapper = 0xe131;

// A section is added only for a catalogue the current child may reach, and movies come before
// series when both are shown.
QList<SectionsScreen::Section> visibleSections()
{
    using K = SectionPosterDelegate::Kind;
    QList<SectionsScreen::Section> out;
    if (!HiddenFeatures::isCatalogueHidden(TypeCategory::movies))
        out << SectionsScreen::Section{WatchHistoryScreen::movies, QStringLiteral("movies"), kFilm,
                                       QStringLiteral("no_movies_in_progress"), 4, K::posters};
    if (!HiddenFeatures::isCatalogueHidden(TypeCategory::series))
        out << SectionsScreen::Section{WatchHistoryScreen::series, QStringLiteral("series"), kClapper,
                                       QStringLiteral("no_series_in_progress"), 4, K::posters};
    return out;
}

// Any id other than series reads the movies list.
QList<WatchingModel> listOf(const WatchingState &state, int id)
{
    return id == WatchHistoryScreen::series ? state.series : state.movies;
}

} // namespace

WatchHistoryScreen::WatchHistoryScreen(QWidget *parent)
    : SectionsScreen(QStringLiteral("catch_up"), kHistory, FaIcon::Style::Solid, visibleSections(),
                     ScrollRule::rowToTop, SidebarRows::panel, parent)
{
    setObjectName(QStringLiteral("WatchHistoryScreen"));
    // Without a cubit the sections stay empty, because entriesOf returns nothing and no state
    // change ever triggers a refresh.
    if (WatchingCubit *cubit = holder<WatchingCubit>())
        cubit->listen(this, [this](const WatchingState &) { refreshContent(); });
    refreshContent();
}

QList<PosterTileData> WatchHistoryScreen::entriesOf(int id) const
{
    WatchingCubit *cubit = holder<WatchingCubit>();
    if (!cubit) return {};
    QList<PosterTileData> out;
    // Each tile carries the entry's sliderValue and durationStrm as a pair, which the tile draws
    // as its progress.
    for (const WatchingModel &e : listOf(*cubit->state(), id))
        out << PosterTileData{e.image, e.title, std::make_pair(e.sliderValue, e.durationStrm)};
    return out;
}

void WatchHistoryScreen::openEntry(int id, int index)
{
    WatchingCubit *cubit = holder<WatchingCubit>();
    if (!cubit || m_opening) return;
    const QList<WatchingModel> list = listOf(*cubit->state(), id);
    // The list is read afresh here, so an index from a grid drawn before the list shrank opens
    // nothing.
    if (index < 0 || index >= list.size()) return;
    // The QPointer lets the coroutine notice when the screen is destroyed while it waits on the
    // question or the player.
    DetachedTask::start(openPlayer(QPointer<WatchHistoryScreen>(this), id, list.at(index)));
}

QCoro::Task<> WatchHistoryScreen::openPlayer(QPointer<WatchHistoryScreen> self, int id, WatchingModel entry)
{
    // Kept at hand: the position is saved also when this screen has gone by the player's end.
    QPointer<WatchingCubit> cubit = holder<WatchingCubit>();
    self->m_opening = true;
    std::optional<double> start;
    // Only an entry with a saved position asks the question; an entry at zero opens the player
    // straight away.
    if (entry.sliderValue > 0) {
        const std::optional<bool> answer = co_await ResumeChoiceDialog::ask(self);
        if (!self) co_return;
        // No answer means the question was dismissed: nothing opens and OK works again.
        if (!answer) {
            self->m_opening = false;
            co_return;
        }
        // Declining leaves start empty, so the player gets no start position.
        if (*answer) start = entry.sliderValue;
    }
    Navigator *nav = Navigator::of(self);
    if (!nav) {
        self->m_opening = false;
        co_return;
    }
    const QVariant result = co_await nav->push(new MoviePlayerScreen(entry.stream, entry.title, start));
    if (self) self->m_opening = false;
    // Nothing played past the start: the entry and its place stay.
    if (!result.isValid() || result.isNull() || !cubit) co_return;
    bool ok = false;
    // The result is read either as a list whose first item is the position or as a plain number;
    // for example, a list {754.0} saves 754.
    const double position = result.typeId() == QMetaType::QVariantList
        ? result.toList().value(0).toDouble(&ok)
        : result.toDouble(&ok);
    if (!ok) co_return;
    entry.sliderValue = position;
    // A series entry plays as one stream and stays in the series list.
    if (id == series) cubit->addSerie(entry);
    else cubit->addMovie(entry);
}
