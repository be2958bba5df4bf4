#include "logic/blocs/SeriesCatyBloc.h"

SeriesCatyBloc::SeriesCatyBloc(std::shared_ptr<IpTvApi> iptvApi, QObject *parent)
    : Bloc(SeriesCatyInitial{}, parent), m_iptvApi(std::move(iptvApi))
{
    on<GetSeriesCategories>([this](GetSeriesCategories e) { return onGet(e); });
}

QCoro::Task<> SeriesCatyBloc::onGet(GetSeriesCategories)
{
    emitState(SeriesCatyLoading{});
    std::shared_ptr<IpTvApi> api = m_iptvApi;
    QList<CategoryModel> categories = co_await api->getCategories(QStringLiteral("get_series_categories"));
    emitState(SeriesCatySuccess{std::move(categories)});
}
