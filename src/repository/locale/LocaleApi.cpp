/*
 * Keeps the device session in the app's key-value store: the device token, sealed with Protector,
 * the device identifier, and the identity fields that LocaleApiRecords.cpp writes. The token
 * operations catch exceptions and log each failure, returning nullopt or false; the plain readers
 * treat a closed store as missing values. clearDeviceSession removes the session entries and
 * raises a process-wide counter, so holders of cached session data can compare counts to see that
 * a session ended. Each token read or written is registered with DebugLog::addSecret.
 */
#include "repository/locale/LocaleApi.h"

#include "platform/core/DebugLog.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Protector.h"
#include "repository/locale/StoreKeys.h"

#include <QRandomGenerator>
#include <exception>

// saveDeviceIdentity, saveUser and getUser live in LocaleApiRecords.cpp.

using namespace LocaleStoreKeys;

namespace {

KeyValueStore *store() { return KeyValueStore::app(); }

// Starts at 0 in each process and only grows; it is not stored.
quint64 &clearedSessions()
{
    static quint64 count = 0;
    return count;
}

std::optional<QString> readText(const QString &key)
{
    KeyValueStore *s = store();
    // A closed store reads like a missing entry.
    return s ? s->readText(key) : std::nullopt;
}

// 16 digits, each drawn uniformly from 0 to 15 by the system's secure generator.
QString newDeviceIdentifier()
{
    static const char digits[] = "0123456789abcdef";
    QString id;
    id.reserve(16);
    for (int i = 0; i < 16; ++i)
        id.append(QLatin1Char(digits[QRandomGenerator::system()->bounded(16)]));
    return id;
}
} // namespace

std::optional<QString> LocaleApi::getDeviceToken()
{
    try {
        KeyValueStore *s = store();
        if (!s) {
            debugLog(QStringLiteral("Error read device token: ") + kNotOpen);
            return std::nullopt;
        }
        // A missing entry is no error and logs nothing; only a present but unreadable value is
        // logged.
        if (!s->contains(kDeviceToken)) return std::nullopt;
        const std::optional<QString> stored = s->readText(kDeviceToken);
        if (!stored) {
            debugLog(QStringLiteral("Error read device token: the stored value is not a text"));
            return std::nullopt;
        }
        // An unsealed token keeps working: it is returned as stored and rewritten sealed, and if
        // resealing fails that is only logged and the token is still returned.
        if (!Protector::isProtected(*stored)) {
            // Left in clear by an older installation: taken as it is and sealed right away.
            DebugLog::addSecret(*stored);
            saveDeviceToken(*stored);
            return stored;
        }
        QString error;
        const std::optional<QString> token = Protector::unprotect(*stored, &error);
        if (!token) {
            debugLog(QStringLiteral("Error read device token: ") + error);
            return std::nullopt;
        }
        // Registered with the debug log as a secret before any caller can put it into a log line.
        DebugLog::addSecret(*token);
        return token;
    } catch (const std::exception &e) {
        debugLog(QStringLiteral("Error read device token: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

bool LocaleApi::saveDeviceToken(const QString &token)
{
    try {
        KeyValueStore *s = store();
        if (!s) {
            debugLog(QStringLiteral("Error save device token: ") + kNotOpen);
            return false;
        }
        // Registered before sealing, so the error path below already has it.
        DebugLog::addSecret(token);
        QString error;
        const QString stored = Protector::protect(token, &error);
        // Protector::protect reports failure with an empty result and the reason in error.
        if (stored.isEmpty()) {
            debugLog(QStringLiteral("Error save device token: ") + error);
            return false;
        }
        // Only the sealed text is written, never the token itself.
        s->write(kDeviceToken, stored.toStdString());
        return true;
    } catch (const std::exception &e) {
        debugLog(QStringLiteral("Error save device token: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool LocaleApi::clearDeviceToken()
{
    try {
        KeyValueStore *s = store();
        if (!s) {
            debugLog(QStringLiteral("Error clear device token: ") + kNotOpen);
            return false;
        }
        s->remove(kDeviceToken);
        return true;
    } catch (const std::exception &e) {
        debugLog(QStringLiteral("Error clear device token: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

QString LocaleApi::getOrCreateDeviceIdentifier()
{
    KeyValueStore *s = store();
    if (s) {
        const std::optional<QString> stored = s->readText(kDeviceIdentifier);
        // An empty stored identifier counts as none and is replaced by a new one.
        if (stored && !stored->isEmpty()) return *stored;
    }
    // Without a store, a new identifier is made on every call, so it differs between calls.
    const QString id = newDeviceIdentifier();
    // Only memory changes here; the file follows with the next save.
    if (s) s->write(kDeviceIdentifier, id.toStdString());
    return id;
}

std::optional<QString> LocaleApi::getDeviceLabel() { return readText(kDeviceLabel); }

std::optional<QString> LocaleApi::getDeviceAvatarUrl() { return readText(kDeviceAvatarUrl); }

std::optional<QString> LocaleApi::getOwnerName() { return readText(kOwnerName); }

bool LocaleApi::isDevicePinEnabled()
{
    KeyValueStore *s = store();
    if (!s) return false;
    const KeyValueStore::Json value = s->read(kDevicePinEnabled);
    // Only a stored JSON true counts; a missing entry, null, a string or a number gives false.
    return value.is_boolean() && value.get<bool>();
}

std::optional<QDateTime> LocaleApi::getIptvExpiresAt()
{
    const std::optional<QString> text = readText(kIptvExpiresAt);
    if (!text) return std::nullopt;
    // Qt's ISO reader takes a zone (Z, +hh:mm, +hhmm, +hh) or none, and any fraction of a second.
    const QDateTime at = QDateTime::fromString(text->trimmed(), Qt::ISODateWithMs);
    // An unreadable date reads as no date, without a log line.
    if (!at.isValid()) return std::nullopt;
    return at;
}

void LocaleApi::clearDeviceSession()
{
    if (KeyValueStore *s = store()) {
        // Removes the token, the identity fields and the IPTV user; the device identifier is not
        // in the list and stays.
        for (const QString &key : {kDeviceToken, kDeviceLabel, kDeviceAvatarUrl, kDevicePinEnabled, kOwnerName,
                                   kIptvExpiresAt, kUser})
            s->remove(key);
    }
    // Counted even when no store is open, so cached session data is dropped all the same.
    ++clearedSessions();
}

quint64 LocaleApi::clearedSessionCount() { return clearedSessions(); }
