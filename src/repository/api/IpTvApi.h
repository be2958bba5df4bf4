#pragma once
#include "repository/models/CategoryModel.h"
#include "repository/models/ChannelLive.h"
#include "repository/models/ChannelMovie.h"
#include "repository/models/ChannelSerie.h"
#include "repository/models/EpgModel.h"
#include "repository/models/MovieDetail.h"
#include "repository/models/SerieDetails.h"

#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The IPTV server's player API, for the stored IPTV user. An instance holds nothing of its own;
// the only state is the process-wide memo of the three whole-catalogue loads. Every failure is
// caught: it writes one debug-log line and gives the empty result.
class IpTvApi final {
public:
    // Whole catalogues, category lists and one category's items keep at most this many items.
    static constexpr qsizetype kCatalogueCap = 5000;

    // action: "get_live_categories", "get_vod_categories" or "get_series_categories". Sorted by name.
    QCoro::Task<QList<CategoryModel>> getCategories(QString action);
    // One category's items, sorted by name (the first kCatalogueCap of the server's order).
    QCoro::Task<QList<ChannelLive>> getLiveChannels(QString categoryId);
    QCoro::Task<QList<ChannelMovie>> getMovieChannels(QString categoryId);
    QCoro::Task<QList<ChannelSerie>> getSeriesChannels(QString categoryId);

    // Whole catalogues: one bulk request, or per-category requests when the bulk reply is empty.
    // Loaded once per process and shared by every caller, also while still loading.
    QCoro::Task<QList<ChannelLive>> getAllLiveChannels();
    QCoro::Task<QList<ChannelMovie>> getAllMovies();
    QCoro::Task<QList<ChannelSerie>> getAllSeries();

    QCoro::Task<std::optional<MovieDetail>> getMovieDetails(QString vodId);
    QCoro::Task<std::optional<SerieDetails>> getSerieDetails(QString seriesId);
    // The short programme guide, in the server's order.
    QCoro::Task<QList<EpgModel>> getEPGbyStreamId(QString streamId);

    // Forgets the three whole catalogues, so that the next request loads again. The memo
    // forgets by itself when another IPTV account is stored or the device session is cleared;
    // this is for a fresh start beyond that. Loads still running finish for their own callers only.
    static void clearCatalogueMemo();
};
