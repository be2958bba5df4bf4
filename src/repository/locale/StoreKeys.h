#pragma once
#include <QString>

// The app-store keys LocaleApi keeps its session under, shared by LocaleApi.cpp and
// LocaleApiRecords.cpp. Internal to LocaleApi: other code goes through its functions.
namespace LocaleStoreKeys {
inline const QString kDeviceToken = QStringLiteral("device_token");
inline const QString kDeviceIdentifier = QStringLiteral("device_identifier");
inline const QString kDeviceLabel = QStringLiteral("device_label");
inline const QString kDeviceAvatarUrl = QStringLiteral("device_avatar_url");
inline const QString kDevicePinEnabled = QStringLiteral("device_pin_enabled");
inline const QString kOwnerName = QStringLiteral("owner_name");
inline const QString kIptvExpiresAt = QStringLiteral("iptv_expires_at");
inline const QString kUser = QStringLiteral("user");

inline const QString kNotOpen = QStringLiteral("the store is not open");
} // namespace LocaleStoreKeys
