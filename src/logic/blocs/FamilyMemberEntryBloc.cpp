/*
 * Enters one child profile. onEnter reads the stored device token and sends it to the backend with
 * the member id and the optional PIN, then emits entered or failed. onReset goes back to the
 * initial state, for example so that a shown failure can be cleared before another try.
 */
#include "logic/blocs/FamilyMemberEntryBloc.h"

#include <QPointer>

#include "repository/locale/LocaleApi.h"

FamilyMemberEntryBloc::FamilyMemberEntryBloc(std::shared_ptr<DeviceApi> deviceApi, QObject *parent)
    : Bloc(FamilyMemberEntryInitial{}, parent), m_deviceApi(std::move(deviceApi))
{
    on<EnterFamilyMember>([this](EnterFamilyMember e) { return onEnter(std::move(e)); });
    on<ResetFamilyMemberEntry>([this](ResetFamilyMemberEntry e) { return onReset(e); });
}

QCoro::Task<> FamilyMemberEntryBloc::onEnter(EnterFamilyMember event)
{
    emitState(FamilyMemberEntering{});
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token) {
        emitState(FamilyMemberEntryFailed{QStringLiteral("invalid_credentials")});
        co_return;
    }
    std::shared_ptr<DeviceApi> api = m_deviceApi;
    // The holder may be destroyed while the reply is awaited; then nothing is emitted.
    const QPointer<FamilyMemberEntryBloc> self(this);
    DeviceApi::EnterResult result = co_await api->enterFamilyMember(*token, event.memberId, event.pin);
    if (!self) co_return;
    // The result pairs an optional member with an optional refusal text. A member counts as
    // success even when a text is also present.
    if (result.first) {
        emitState(FamilyMemberEntered{std::move(*result.first)});
        co_return;
    }
    // When neither part is set, the backend gave no answer, and that is reported as network_error.
    emitState(FamilyMemberEntryFailed{result.second ? *result.second : QStringLiteral("network_error")});
}

QCoro::Task<> FamilyMemberEntryBloc::onReset(ResetFamilyMemberEntry)
{
    emitState(FamilyMemberEntryInitial{});
    co_return;
}
