/*
 * Loads the items of one category for any of the three catalogue kinds. Each GetLiveChannelsEvent
 * emits loading, awaits the IpTvApi call that matches its type, and then emits a success of that
 * kind. The success carries the requested category id, so a screen can drop an answer that arrives
 * after another category was chosen.
 */
#include "logic/blocs/ChannelsBloc.h"

#include <QPointer>

ChannelsBloc::ChannelsBloc(std::shared_ptr<IpTvApi> iptvApi, QObject *parent)
    : Bloc(ChannelsLoading{}, parent), m_iptvApi(std::move(iptvApi))
{
    on<GetLiveChannelsEvent>([this](GetLiveChannelsEvent e) { return onGet(std::move(e)); });
}

QCoro::Task<> ChannelsBloc::onGet(GetLiveChannelsEvent event)
{
    emitState(ChannelsLoading{});
    // The local copy of the shared pointer keeps the client alive across the await, even if the
    // bloc and its member are destroyed first.
    std::shared_ptr<IpTvApi> api = m_iptvApi;
    // The holder may be destroyed while the reply is awaited; then nothing is emitted.
    const QPointer<ChannelsBloc> self(this);
    switch (event.type) {
    case TypeCategory::live: {
        QList<ChannelLive> items = co_await api->getLiveChannels(event.categoryId);
        if (!self) co_return;
        emitState(ChannelsLiveSuccess{event.categoryId, std::move(items)});
        break;
    }
    case TypeCategory::movies: {
        QList<ChannelMovie> items = co_await api->getMovieChannels(event.categoryId);
        if (!self) co_return;
        emitState(ChannelsMovieSuccess{event.categoryId, std::move(items)});
        break;
    }
    case TypeCategory::series: {
        QList<ChannelSerie> items = co_await api->getSeriesChannels(event.categoryId);
        if (!self) co_return;
        emitState(ChannelsSeriesSuccess{event.categoryId, std::move(items)});
        break;
    }
    }
}
