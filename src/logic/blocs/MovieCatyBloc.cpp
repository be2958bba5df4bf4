#include "logic/blocs/MovieCatyBloc.h"

#include <QPointer>

MovieCatyBloc::MovieCatyBloc(std::shared_ptr<IpTvApi> iptvApi, QObject *parent)
    : Bloc(MovieCatyInitial{}, parent), m_iptvApi(std::move(iptvApi))
{
    on<GetMovieCategories>([this](GetMovieCategories e) { return onGet(e); });
}

QCoro::Task<> MovieCatyBloc::onGet(GetMovieCategories)
{
    emitState(MovieCatyLoading{});
    std::shared_ptr<IpTvApi> api = m_iptvApi;
    // The holder may be destroyed while the reply is awaited; then nothing is emitted.
    const QPointer<MovieCatyBloc> self(this);
    QList<CategoryModel> categories = co_await api->getCategories(QStringLiteral("get_vod_categories"));
    if (!self) co_return;
    emitState(MovieCatySuccess{std::move(categories)});
}
