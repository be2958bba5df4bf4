#include "logic/blocs/LiveCatyBloc.h"

LiveCatyBloc::LiveCatyBloc(std::shared_ptr<IpTvApi> iptvApi, QObject *parent)
    : Bloc(LiveCatyInitial{}, parent), m_iptvApi(std::move(iptvApi))
{
    on<GetLiveCategories>([this](GetLiveCategories e) { return onGet(e); });
}

QCoro::Task<> LiveCatyBloc::onGet(GetLiveCategories)
{
    emitState(LiveCatyLoading{});
    std::shared_ptr<IpTvApi> api = m_iptvApi;
    QList<CategoryModel> categories = co_await api->getCategories(QStringLiteral("get_live_categories"));
    emitState(LiveCatySuccess{std::move(categories)});
}
