#include "logic/blocs/FamilyMembersBloc.h"

#include <QPointer>

#include "repository/locale/LocaleApi.h"

FamilyMembersBloc::FamilyMembersBloc(std::shared_ptr<DeviceApi> deviceApi, QObject *parent)
    : Bloc(FamilyMembersInitial{}, parent), m_deviceApi(std::move(deviceApi))
{
    on<LoadFamilyMembers>([this](LoadFamilyMembers e) { return onLoad(e); });
}

QCoro::Task<> FamilyMembersBloc::onLoad(LoadFamilyMembers)
{
    emitState(FamilyMembersLoading{});
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token) {
        emitState(FamilyMembersFailed{QStringLiteral("invalid_credentials")});
        co_return;
    }
    std::shared_ptr<DeviceApi> api = m_deviceApi;
    // The holder may be destroyed while the reply is awaited; then nothing is emitted.
    const QPointer<FamilyMembersBloc> self(this);
    std::optional<QList<FamilyMember>> members = co_await api->loadFamilyMembers(*token);
    if (!self) co_return;
    // An unreachable backend is a failure the screen can name, not an empty family.
    if (!members) {
        emitState(FamilyMembersFailed{QStringLiteral("network_error")});
        co_return;
    }
    emitState(FamilyMembersSuccess{std::move(*members)});
}
