#pragma once
#include "logic/StateHolder.h"
#include "repository/api/IpTvApi.h"
#include "repository/models/CategoryModel.h"

#include <QList>
#include <memory>
#include <variant>

struct GetMovieCategories {};

struct MovieCatyInitial {};
struct MovieCatyLoading {};
// Empty on any failure and without a stored IPTV user.
struct MovieCatySuccess {
    QList<CategoryModel> categories;
};

using MovieCatyState = std::variant<MovieCatyInitial, MovieCatyLoading, MovieCatySuccess>;

// The categories of the movie catalogue, sorted by name.
class MovieCatyBloc final : public Bloc<MovieCatyState> {
    Q_OBJECT
public:
    explicit MovieCatyBloc(std::shared_ptr<IpTvApi> iptvApi, QObject *parent = nullptr);

private:
    QCoro::Task<> onGet(GetMovieCategories event);

    std::shared_ptr<IpTvApi> m_iptvApi;
};
