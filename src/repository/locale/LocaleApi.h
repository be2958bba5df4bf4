#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class DeviceIdentity;
class UserModel;

// Static operations over the default store container for the device session.
// The record-based ones (identity, IPTV user) are defined in LocaleApiRecords.cpp.
class LocaleApi final {
public:
    static std::optional<QString> getDeviceToken();
    static bool saveDeviceToken(const QString &token);
    static bool clearDeviceToken();
    static QString getOrCreateDeviceIdentifier();

    static void saveDeviceIdentity(const DeviceIdentity &identity);
    static std::optional<QString> getDeviceLabel();
    static std::optional<QString> getDeviceAvatarUrl();
    static std::optional<QString> getOwnerName();
    static bool isDevicePinEnabled();
    static std::optional<QDateTime> getIptvExpiresAt();

    static bool saveUser(const UserModel &user);
    static std::optional<UserModel> getUser();

    static void clearDeviceSession();
    // Run at the end of every clearDeviceSession. The IPTV client's catalogue memo belongs to the
    // session, but that client reads this store, so it is reached through this hook.
    static void setSessionClearedHook(std::function<void()> hook);
};
