#include "logic/blocs/DeviceAuthBloc.h"

#include <QPointer>

#include "repository/api/AuthApi.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/DeviceIdentity.h"

DeviceAuthBloc::DeviceAuthBloc(std::shared_ptr<DeviceApi> deviceApi, QObject *parent)
    : Bloc(DeviceAuthInitial{}, parent), m_deviceApi(std::move(deviceApi))
{
    on<DeviceCheckSavedToken>([this](DeviceCheckSavedToken e) { return onCheckSavedToken(e); });
    on<DevicePair>([this](DevicePair e) { return onPair(std::move(e)); });
}

QCoro::Task<> DeviceAuthBloc::onCheckSavedToken(DeviceCheckSavedToken)
{
    emitState(DeviceAuthLoading{});
    const std::optional<QString> token = LocaleApi::getDeviceToken();
    if (!token) {
        emitState(DeviceAuthFailed{});
        co_return;
    }
    std::shared_ptr<DeviceApi> api = m_deviceApi;
    // The holder may be destroyed while the reply is awaited; then nothing is emitted.
    const QPointer<DeviceAuthBloc> self(this);
    const DeviceApi::MyDevice device = co_await api->checkMyDevice(*token);
    if (!self) co_return;
    if (device.refused) {
        // The backend no longer knows this device (removed, or its token revoked): the stored
        // session would open a device lock that no PIN opens. It goes as with signing out, the
        // device identifier staying, and pairing opens.
        LocaleApi::clearDeviceSession();
        emitState(DeviceAuthFailed{});
        co_return;
    }
    if (device.identity) {
        LocaleApi::saveDeviceIdentity(*device.identity);
        co_await loginToIptv(*device.identity);
        if (!self) co_return;
    }
    // Otherwise a saved token counts as paired: without the backend the stored session stays in use.
    emitState(DeviceAuthSuccess{});
}

QCoro::Task<> DeviceAuthBloc::onPair(DevicePair event)
{
    emitState(DeviceAuthLoading{});
    std::shared_ptr<DeviceApi> api = m_deviceApi;
    // The holder may be destroyed while the reply is awaited; then nothing is emitted.
    const QPointer<DeviceAuthBloc> self(this);
    DeviceApi::PairResult result = co_await api->pairDevice(LocaleApi::getOrCreateDeviceIdentifier(), event.code);
    if (!self) co_return;
    if (!result.identity) {
        // No reply is not a wrong code: the user is told to check the connection instead.
        const QString fallback = result.reached ? QStringLiteral("pairing_code_invalid") : QStringLiteral("network_error");
        emitState(DeviceAuthFailed{result.message.value_or(fallback)});
        co_return;
    }
    const DeviceIdentity &identity = *result.identity;
    if (!LocaleApi::saveDeviceToken(identity.deviceToken)) {
        // Without a stored token the device is not paired, whatever the backend said; the next
        // start would open pairing again. The user is told and can pair again with a new code.
        emitState(DeviceAuthFailed{QStringLiteral("pairing_not_saved")});
        co_return;
    }
    LocaleApi::saveDeviceIdentity(identity);
    co_await loginToIptv(identity);
    if (!self) co_return;
    emitState(DeviceAuthSuccess{});
}

QCoro::Task<> DeviceAuthBloc::loginToIptv(DeviceIdentity identity)
{
    if (!identity.iptvUsername || !identity.iptvPassword || !identity.iptvServerUrl) co_return;
    AuthApi auth;
    co_await auth.registerUser(*identity.iptvUsername, *identity.iptvPassword, *identity.iptvServerUrl);
}
