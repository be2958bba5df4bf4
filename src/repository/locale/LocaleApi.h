#pragma once
#include <QDateTime>
#include <QString>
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
    // How many times clearDeviceSession has run in this process: what is remembered for a
    // session (the IPTV catalogues) tells by it that the session has ended.
    static quint64 clearedSessionCount();
};
