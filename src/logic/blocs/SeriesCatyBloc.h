#pragma once
#include "logic/StateHolder.h"
#include "repository/api/IpTvApi.h"
#include "repository/models/CategoryModel.h"

#include <QList>
#include <memory>
#include <variant>

struct GetSeriesCategories {};

struct SeriesCatyInitial {};
struct SeriesCatyLoading {};
// Empty on any failure and without a stored IPTV user.
struct SeriesCatySuccess {
    QList<CategoryModel> categories;
};

using SeriesCatyState = std::variant<SeriesCatyInitial, SeriesCatyLoading, SeriesCatySuccess>;

// The categories of the series catalogue, sorted by name.
class SeriesCatyBloc final : public Bloc<SeriesCatyState> {
    Q_OBJECT
public:
    explicit SeriesCatyBloc(std::shared_ptr<IpTvApi> iptvApi, QObject *parent = nullptr);

private:
    QCoro::Task<> onGet(GetSeriesCategories event);

    std::shared_ptr<IpTvApi> m_iptvApi;
};
