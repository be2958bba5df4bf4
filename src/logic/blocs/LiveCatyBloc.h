#pragma once
#include "logic/StateHolder.h"
#include "repository/api/IpTvApi.h"
#include "repository/models/CategoryModel.h"

#include <QList>
#include <memory>
#include <variant>

struct GetLiveCategories {};

struct LiveCatyInitial {};
struct LiveCatyLoading {};
// Empty on any failure and without a stored IPTV user.
struct LiveCatySuccess {
    QList<CategoryModel> categories;
};

using LiveCatyState = std::variant<LiveCatyInitial, LiveCatyLoading, LiveCatySuccess>;

// The categories of the live catalogue, sorted by name.
class LiveCatyBloc final : public Bloc<LiveCatyState> {
    Q_OBJECT
public:
    explicit LiveCatyBloc(std::shared_ptr<IpTvApi> iptvApi, QObject *parent = nullptr);

private:
    QCoro::Task<> onGet(GetLiveCategories event);

    std::shared_ptr<IpTvApi> m_iptvApi;
};
