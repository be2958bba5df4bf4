/*
 * Stores and reads the records of the device session: the identity fields from DeviceIdentity, and
 * the IPTV user as one JSON object. A text password at user_info.password is sealed with Protector
 * before writing and opened after reading; a password found in clear, left so by an older
 * installation, is taken as it is and sealed by saving the user again. Reading needs
 * server_info.server_url, which is handed to the UserModel reader with the root. Failures are
 * logged and give false or nullopt.
 */
#include "repository/locale/LocaleApi.h"

#include "platform/core/DebugLog.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Protector.h"
#include "repository/locale/StoreKeys.h"
#include "repository/models/DeviceIdentity.h"
#include "repository/models/JsonReaders.h"
#include "repository/models/UserModel.h"

#include <exception>

// The operations of LocaleApi that store or read whole records.

using namespace LocaleStoreKeys;

namespace {

// The account's password inside a stored or written "user" object, when it is a text.
nlohmann::ordered_json *passwordOf(nlohmann::ordered_json &user)
{
    // Any other shape, such as a missing user_info or a numeric password, gives null, and the
    // value is then stored or read without sealing.
    if (!user.is_object())
        return nullptr;
    const auto info = user.find("user_info");
    if (info == user.end() || !info->is_object())
        return nullptr;
    const auto password = info->find("password");
    if (password == info->end() || !password->is_string())
        return nullptr;
    // The pointer points into user, so it is only usable while that object lives and its members
    // are not added or removed.
    return &*password;
}

QString toQString(const nlohmann::ordered_json &text)
{
    // Callers pass only string values, as passwordOf checks; get<std::string> throws on any other
    // type.
    return QString::fromStdString(text.get<std::string>());
}
} // namespace

void LocaleApi::saveDeviceIdentity(const DeviceIdentity &identity)
{
    KeyValueStore *store = KeyValueStore::app();
    if (!store) {
        debugLog(QStringLiteral("Error save device identity: ") + kNotOpen);
        return;
    }
    using JsonReaders::write;
    // Every field is written on each save, replacing what was stored before.
    store->write(kDeviceLabel, write(identity.deviceLabel));
    store->write(kDeviceAvatarUrl, write(identity.deviceAvatarUrl));
    store->write(kDevicePinEnabled, identity.pinEnabled);
    store->write(kOwnerName, write(identity.ownerName));
    // The expiry is written as ISO text with milliseconds, the form getIptvExpiresAt parses; a
    // missing expiry is written as JSON null.
    store->write(kIptvExpiresAt, identity.iptvExpiresAt
                                     ? write(identity.iptvExpiresAt->toString(Qt::ISODateWithMs))
                                     : nlohmann::ordered_json(nullptr));
}

bool LocaleApi::saveUser(const UserModel &user)
{
    try {
        KeyValueStore *store = KeyValueStore::app();
        if (!store) {
            debugLog(QStringLiteral("Error save User: ") + kNotOpen);
            return false;
        }
        nlohmann::ordered_json value = user.toJson();
        // Only a text password is sealed; any other user is written as toJson gives it.
        if (nlohmann::ordered_json *password = passwordOf(value)) {
            const QString plain = toQString(*password);
            DebugLog::addSecret(plain);
            QString error;
            const QString sealed = Protector::protect(plain, &error);
            // A failed seal writes nothing, so the previously stored user stays.
            if (sealed.isEmpty()) {
                debugLog(QStringLiteral("Error save User: ") + error);
                return false;
            }
            *password = sealed.toStdString();
        }
        store->write(kUser, std::move(value));
        return true;
    } catch (const std::exception &e) {
        debugLog(QStringLiteral("Error save User: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

std::optional<UserModel> LocaleApi::getUser()
{
    try {
        KeyValueStore *store = KeyValueStore::app();
        if (!store) {
            debugLog(QStringLiteral("Error read User: ") + kNotOpen);
            return std::nullopt;
        }
        // A missing user is no error and logs nothing.
        if (!store->contains(kUser))
            return std::nullopt;
        nlohmann::ordered_json stored = store->read(kUser);
        if (!stored.is_object()) {
            debugLog(QStringLiteral("Error read User: the stored value is not an object"));
            return std::nullopt;
        }

        bool sealLater = false;
        if (nlohmann::ordered_json *password = passwordOf(stored)) {
            const QString text = toQString(*password);
            // isProtected tells sealed text apart from a password left in clear.
            if (Protector::isProtected(text)) {
                QString error;
                const std::optional<QString> plain = Protector::unprotect(text, &error);
                if (!plain) {
                    // Sealed for another user or key (a copied store): no usable login is stored.
                    debugLog(QStringLiteral("Error read User: the stored password cannot be read: ") + error);
                    return std::nullopt;
                }
                *password = plain->toStdString();
                DebugLog::addSecret(*plain);
            } else {
                // Left in clear (an older installation): taken as it is, and sealed below.
                DebugLog::addSecret(text);
                sealLater = true;
            }
        }

        // The server address is read first and passed to readRecord as an extra argument; without
        // server_info or its server_url the whole user is refused and getUser gives null.
        JsonResult<UserModel> user = JsonReaders::parseStored(stored, [](JsonReaders::Element root) {
            return JsonReaders::guard<UserModel>([&] {
                const JsonReaders::Fields fields(root);
                const std::optional<JsonReaders::Element> server = fields.objectOrNull("server_info");
                if (!server)
                    JsonReaders::fail(QStringLiteral("no server address: server_info is missing"));
                const std::optional<QString> address = JsonReaders::Fields(*server).textOrAbsent("server_url");
                if (!address)
                    JsonReaders::fail(QStringLiteral("no server address: server_info.server_url is missing"));
                return JsonReaders::readRecord<UserModel>(root, QString(), *address);
            });
        });
        if (!user) {
            debugLog(QStringLiteral("Error read User: ") + user.error());
            return std::nullopt;
        }
        // Resealing happens only after a successful read, so a stored user that does not parse is
        // never rewritten.
        if (sealLater)
            saveUser(*user); // logs its own failure; the plain value stays until the next save

        return std::move(user).toOptional();
    } catch (const std::exception &e) {
        debugLog(QStringLiteral("Error read User: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}
