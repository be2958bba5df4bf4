#include "logic/blocs/MovieCatyBloc.h"

MovieCatyBloc::MovieCatyBloc(std::shared_ptr<IpTvApi> iptvApi, QObject *parent)
    : Bloc(MovieCatyInitial{}, parent), m_iptvApi(std::move(iptvApi))
{
    on<GetMovieCategories>([this](GetMovieCategories e) { return onGet(e); });
}

QCoro::Task<> MovieCatyBloc::onGet(GetMovieCategories)
{
    emitState(MovieCatyLoading{});
    std::shared_ptr<IpTvApi> api = m_iptvApi;
    QList<CategoryModel> categories = co_await api->getCategories(QStringLiteral("get_vod_categories"));
    emitState(MovieCatySuccess{std::move(categories)});
}
