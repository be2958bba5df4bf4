#include "logic/blocs/SeriesCatyBloc.h"

#include <QPointer>

SeriesCatyBloc::SeriesCatyBloc(std::shared_ptr<IpTvApi> iptvApi, QObject *parent)
    : Bloc(SeriesCatyInitial{}, parent), m_iptvApi(std::move(iptvApi))
{
    on<GetSeriesCategories>([this](GetSeriesCategories e) { return onGet(e); });
}

QCoro::Task<> SeriesCatyBloc::onGet(GetSeriesCategories)
{
    emitState(SeriesCatyLoading{});
    std::shared_ptr<IpTvApi> api = m_iptvApi;
    // The holder may be destroyed while the reply is awaited; then nothing is emitted.
    const QPointer<SeriesCatyBloc> self(this);
    QList<CategoryModel> categories = co_await api->getCategories(QStringLiteral("get_series_categories"));
    if (!self) co_return;
    emitState(SeriesCatySuccess{std::move(categories)});
}
