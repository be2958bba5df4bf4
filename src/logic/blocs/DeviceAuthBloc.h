#pragma once
#include "logic/StateHolder.h"
#include "repository/api/DeviceApi.h"

#include <QString>
#include <memory>
#include <optional>
#include <variant>

class DeviceIdentity;

struct DeviceCheckSavedToken {};
struct DevicePair {
    QString code;
    // Passed by the pairing screen; the backend always gets the app's own device name.
    QString deviceName;
};

struct DeviceAuthInitial {};
struct DeviceAuthLoading {};
struct DeviceAuthSuccess {};
struct DeviceAuthFailed {
    // The backend's refusal text, a translation key, or none after a failed saved-token check.
    std::optional<QString> message;
};

using DeviceAuthState = std::variant<DeviceAuthInitial, DeviceAuthLoading, DeviceAuthSuccess, DeviceAuthFailed>;

// The device's pairing with the backend: the start-up check of a saved token and the pairing
// with a code, each followed by the IPTV login with the credentials the backend hands out.
class DeviceAuthBloc final : public Bloc<DeviceAuthState> {
    Q_OBJECT
public:
    explicit DeviceAuthBloc(std::shared_ptr<DeviceApi> deviceApi, QObject *parent = nullptr);

    // The shell's client; the pairing screen loads its background picture with it.
    DeviceApi &deviceApi() const { return *m_deviceApi; }

private:
    QCoro::Task<> onCheckSavedToken(DeviceCheckSavedToken event);
    QCoro::Task<> onPair(DevicePair event);
    // Logs in when the identity carries all three IPTV credentials; the result is not looked at.
    static QCoro::Task<> loginToIptv(DeviceIdentity identity);

    std::shared_ptr<DeviceApi> m_deviceApi;
};
