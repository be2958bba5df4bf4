#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The device as the backend knows it: the reply of pairing and of the device refresh.
// The token and the IPTV password are credentials: never log them.
class DeviceIdentity final {
public:
    QString deviceToken;
    std::optional<QString> deviceLabel;
    std::optional<QString> deviceAvatarUrl;
    std::optional<QString> ownerName;
    std::optional<QString> iptvUsername;
    std::optional<QString> iptvPassword;
    std::optional<QString> iptvServerUrl;
    std::optional<QDateTime> iptvExpiresAt;
    bool pinEnabled = false;

    static JsonResult<DeviceIdentity> fromJson(JsonReaders::Element value);

    bool operator==(const DeviceIdentity &) const = default;
};
