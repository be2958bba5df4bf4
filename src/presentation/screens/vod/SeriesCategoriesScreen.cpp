/*
 * The series catalogue on top of the shared VodCatalogueScreen: it feeds the shared screen its
 * categories from SeriesCatyBloc and its items either from ChannelsBloc for one category or from
 * IpTvApi for the whole catalogue. The base drives the order: initCats calls fetchCategory, which
 * calls either fetchAll here or asks ChannelsBloc. Each accepted answer replaces m_series and then
 * calls itemsArrived, after which the base reads names, covers and details pages back by index.
 */
#include "presentation/screens/vod/SeriesCategoriesScreen.h"

#include "logic/HolderRegistry.h"
#include "logic/blocs/ChannelsBloc.h"
#include "logic/blocs/SeriesCatyBloc.h"
#include "presentation/screens/details/SerieContent.h"
#include "repository/api/IpTvApi.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr char32_t kTvIcon = 0xf26c;

const VodCatalogueScreen::Kind kSeries{
    "series", kTvIcon, "search_series_hint", SeriesCategoriesScreen::kPanelWidth, SeriesCategoriesScreen::kColumns,
    "no_series_found", kTvIcon, "series", TypeCategory::series,
};

} // namespace

SeriesCategoriesScreen::SeriesCategoriesScreen(QWidget *parent) : VodCatalogueScreen(kSeries, parent)
{
    if (SeriesCatyBloc *bloc = holder<SeriesCatyBloc>()) {
        // Only successes matter here; later repeats are harmless because initCats ignores any list
        // once categories are held.
        bloc->listen(this, [this](const SeriesCatyState &s) {
            if (const auto *success = std::get_if<SeriesCatySuccess>(&s)) initCats(success->categories);
        });
        const auto state = bloc->state();
        // Any success already held starts the screen, an empty one (a failure) too, so the
        // panel's spinner does not stay up for good.
        if (const auto *success = std::get_if<SeriesCatySuccess>(state.get())) initCats(success->categories);
        // Nobody asked yet (opened without the hub): ask.
        else if (std::holds_alternative<SeriesCatyInitial>(*state)) bloc->add(GetSeriesCategories{});
    }
    if (ChannelsBloc *channels = holder<ChannelsBloc>()) {
        channels->listen(this, [this](const ChannelsState &s) {
            const auto *success = std::get_if<ChannelsSeriesSuccess>(&s);
            // Drops answers for a category the screen is not waiting for, including any answer
            // tagged as "All".
            if (!success || !acceptsCategory(success->categoryId)) return;
            // A single category's list is kept in the bloc's order; only the whole catalogue is
            // sorted.
            m_series = success->channels;
            itemsArrived();
        });
    }
}

// Pairs each key with its index and sorts the pairs descending. The sort is stable, so equal keys,
// such as many zeros for missing values, keep their input order: keys 5, 0, 9 give the order 9, 5,
// 0.
QList<ChannelSerie> SeriesCategoriesScreen::sortedNewestFirst(QList<ChannelSerie> series)
{
    // Each key is read once, not at every comparison.
    std::vector<std::pair<qint64, qsizetype>> keys;
    keys.reserve(size_t(series.size()));
    for (qsizetype i = 0; i < series.size(); ++i) keys.emplace_back(sortKey(series.at(i).lastModified), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<ChannelSerie> out;
    out.reserve(series.size());
    // The list was taken by value, so its items can be moved out; the emptied local copy is
    // dropped on return.
    for (const auto &k : keys) out.append(std::move(series[k.second]));
    return out;
}

QString SeriesCategoriesScreen::itemName(int index) const { return m_series.at(index).name; }

QString SeriesCategoriesScreen::itemImage(int index) const { return m_series.at(index).cover.value_or(QString()); }

// Starts the request without waiting for it; fetchAllTask delivers its own result.
void SeriesCategoriesScreen::fetchAll(RequestToken token)
{
    auto loading = fetchAllTask(token);
    Q_UNUSED(loading);
}

// Static, reaching the screen only through the token after the await, since the page may have been
// destroyed meanwhile.
QCoro::Task<> SeriesCategoriesScreen::fetchAllTask(RequestToken token)
{
    IpTvApi api;
    QList<ChannelSerie> list = co_await api.getAllSeries();
    // Gone, or another category was chosen meanwhile: that one's answer counts.
    auto *self = token.page<SeriesCategoriesScreen>();
    // acceptsAll also demands that "All" is still awaited and the token is still the current one.
    if (!self || !self->acceptsAll(token)) co_return;
    self->m_series = sortedNewestFirst(std::move(list));
    self->itemsArrived();
}

Page *SeriesCategoriesScreen::detailsPage(int index) const
{
    const ChannelSerie &serie = m_series.at(index);
    // The new page is handed to the navigator by openItem.
    return new SerieContent(serie.seriesId, serie);
}
