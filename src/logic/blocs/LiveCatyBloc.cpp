#include "logic/blocs/LiveCatyBloc.h"

#include <QPointer>

LiveCatyBloc::LiveCatyBloc(std::shared_ptr<IpTvApi> iptvApi, QObject *parent)
    : Bloc(LiveCatyInitial{}, parent), m_iptvApi(std::move(iptvApi))
{
    on<GetLiveCategories>([this](GetLiveCategories e) { return onGet(e); });
}

QCoro::Task<> LiveCatyBloc::onGet(GetLiveCategories)
{
    emitState(LiveCatyLoading{});
    std::shared_ptr<IpTvApi> api = m_iptvApi;
    // The holder may be destroyed while the reply is awaited; then nothing is emitted.
    const QPointer<LiveCatyBloc> self(this);
    QList<CategoryModel> categories = co_await api->getCategories(QStringLiteral("get_live_categories"));
    if (!self) co_return;
    emitState(LiveCatySuccess{std::move(categories)});
}
