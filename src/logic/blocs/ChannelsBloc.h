#pragma once
#include "logic/StateHolder.h"
#include "repository/api/IpTvApi.h"
#include "repository/models/ChannelLive.h"
#include "repository/models/ChannelMovie.h"
#include "repository/models/ChannelSerie.h"
#include "repository/models/TypeCategory.h"

#include <QList>
#include <QString>
#include <memory>
#include <variant>

struct GetLiveChannelsEvent {
    QString categoryId;
    TypeCategory type = TypeCategory::live;
};

struct ChannelsLoading {};
// Each success names the category it answers: answers overtake each other, so a screen drops one
// whose category is no longer the chosen one. Empty lists on failure.
struct ChannelsLiveSuccess {
    QString categoryId;
    QList<ChannelLive> channels;
};
struct ChannelsMovieSuccess {
    QString categoryId;
    QList<ChannelMovie> channels;
};
struct ChannelsSeriesSuccess {
    QString categoryId;
    QList<ChannelSerie> channels;
};

using ChannelsState = std::variant<ChannelsLoading, ChannelsLiveSuccess, ChannelsMovieSuccess, ChannelsSeriesSuccess>;

// The items of one category, of any of the three catalogue kinds; screens check that a success
// is of their own kind and category.
class ChannelsBloc final : public Bloc<ChannelsState> {
    Q_OBJECT
public:
    explicit ChannelsBloc(std::shared_ptr<IpTvApi> iptvApi, QObject *parent = nullptr);

private:
    QCoro::Task<> onGet(GetLiveChannelsEvent event);

    std::shared_ptr<IpTvApi> m_iptvApi;
};
