/*
 * Builds, writes and recognises numbered saves for the store's kill test. Each value is made from
 * n by small helpers, so write and the four checks rebuild the very same expected content from one
 * number. sessionNumber and favoritesNumber read back through LocaleApi and FavoriteLocale.
 * sessionNumberOf and favoritesNumberOf parse raw container JSON. Each takes n from one field,
 * then checks the rest against save n, so a mix of saves fails.
 */
#include "support/SaveBurst.h"

#include "platform/core/KeyValueStore.h"
#include "repository/locale/FavoriteLocale.h"
#include "repository/locale/LocaleApi.h"
#include "repository/models/DeviceIdentity.h"
#include "repository/models/UserModel.h"

#include <QDateTime>

using Json = KeyValueStore::Json;

namespace {

// The favourites live under the IPTV user's name, so the name stays while the rest changes.
const QString kUserName = QStringLiteral("kid");

QString num(int n) { return QString::number(n); }

// Length is n % modulo, so n = 30 with modulo 29 gives one 'x' and n = 28 gives 28.
QString padding(int n, int modulo) { return QString(n % modulo, QLatin1Char('x')); }

// Each field pads with a different modulo (29, 23, 41, 13), so field lengths do not all rise and
// fall together from save to save.
QString token(int n) { return QStringLiteral("token-") + num(n) + padding(n, 29); }
QString label(int n) { return QStringLiteral("burst-") + num(n); }
QString avatar(int n) { return QStringLiteral("http://img.example/") + num(n) + QStringLiteral(".png"); }
QString owner(int n) { return QStringLiteral("owner-") + num(n) + padding(n, 23); }
// n seconds after a fixed instant, so every save has its own expiry.
QDateTime expiry(int n) { return QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC).addSecs(n); }
QString password(int n) { return QStringLiteral("pw-") + num(n); }
QString message(int n) { return QStringLiteral("welcome ") + num(n) + padding(n, 41); }

DeviceIdentity identity(int n)
{
    DeviceIdentity identity;
    identity.deviceLabel = label(n);
    identity.deviceAvatarUrl = avatar(n);
    identity.ownerName = owner(n);
    identity.iptvExpiresAt = expiry(n);
    // Odd saves enable the PIN, even saves disable it; the checks rebuild this from n.
    identity.pinEnabled = n % 2 == 1;
    return identity;
}

UserModel user(int n)
{
    UserModel user;
    user.userInfo = UserInfo();
    user.userInfo->username = kUserName;
    user.userInfo->password = password(n);
    user.userInfo->message = message(n);
    user.userInfo->auth = QStringLiteral("1");
    user.serverInfo = ServerInfo();
    user.serverInfo->serverUrl = QStringLiteral("http://iptv.example:8080");
    return user;
}

// Newest first: n, n - 1, ... with a length that changes with n.
QList<ChannelLive> lives(int n)
{
    QList<ChannelLive> list;
    // Keeps 1 + n % 9 ids counting down from n: n = 20 gives 20, 19, 18.
    for (int id = n; id > n - (1 + n % 9); --id) {
        ChannelLive channel;
        channel.streamId = num(id);
        channel.name = QStringLiteral("Channel ") + num(id) + padding(id, 13);
        list.append(channel);
    }
    return list;
}

// Empty when text lacks the prefix or the rest is not a whole integer; an empty prefix matches any
// text.
std::optional<int> numberAfter(const QString &text, const QString &prefix)
{
    if (!text.startsWith(prefix)) return std::nullopt;
    bool ok = false;
    const int n = text.mid(prefix.size()).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<int> fail(QString *why, const QString &reason)
{
    if (why) *why = reason;
    return std::nullopt;
}

std::optional<Json> parseObject(const QByteArray &text)
{
    // Parsing with exceptions off yields a discarded value on malformed text instead of throwing.
    Json value = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

QString textAt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    // A missing or non-string value reads as an empty string, which then fails numberAfter.
    if (it == object.end() || !it->is_string()) return QString();
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

// Session parts go to the "app" container and the favourites to "favorites", one save each.
void SaveBurst::write(int n)
{
    LocaleApi::saveDeviceToken(token(n));
    LocaleApi::saveDeviceIdentity(identity(n));
    LocaleApi::saveUser(user(n));
    FavoriteLocale().saveFavoriteLives(lives(n));
}

std::optional<int> SaveBurst::sessionNumber(QString *why)
{
    // The label supplies n; every other field must then equal what save n wrote.
    const std::optional<int> n = numberAfter(LocaleApi::getDeviceLabel().value_or(QString()), QStringLiteral("burst-"));
    if (!n) return fail(why, QStringLiteral("no device label of a save"));
    if (LocaleApi::getDeviceToken() != token(*n)) return fail(why, QStringLiteral("token of another save"));
    if (LocaleApi::getDeviceAvatarUrl() != avatar(*n) || LocaleApi::getOwnerName() != owner(*n)
        || LocaleApi::getIptvExpiresAt() != expiry(*n) || LocaleApi::isDevicePinEnabled() != (*n % 2 == 1))
        return fail(why, QStringLiteral("identity of another save"));
    if (LocaleApi::getUser() != user(*n)) return fail(why, QStringLiteral("IPTV user of another save"));
    return n;
}

std::optional<int> SaveBurst::favoritesNumber(QString *why)
{
    const QList<ChannelLive> stored = FavoriteLocale().getFavLives();
    if (stored.isEmpty()) return fail(why, QStringLiteral("no favourites"));
    // The list is newest first, so the first stream id is n itself.
    const std::optional<int> n = numberAfter(stored.first().streamId, QString());
    if (!n) return fail(why, QStringLiteral("favourite without a save number"));
    // Whole-list comparison catches a shorter save written over a longer one, whose leftover
    // entries would not match lives(n).
    if (stored != lives(*n)) return fail(why, QStringLiteral("favourites of more than one save"));
    return n;
}

std::optional<int> SaveBurst::sessionNumberOf(const QByteArray &containerText)
{
    const std::optional<Json> object = parseObject(containerText);
    if (!object) return std::nullopt;
    // Raw text is checked on label, owner name and avatar only.
    const std::optional<int> n = numberAfter(textAt(*object, "device_label"), QStringLiteral("burst-"));
    if (!n || textAt(*object, "owner_name") != owner(*n) || textAt(*object, "device_avatar_url") != avatar(*n))
        return std::nullopt;
    return n;
}

std::optional<int> SaveBurst::favoritesNumberOf(const QByteArray &containerText)
{
    const std::optional<Json> object = parseObject(containerText);
    if (!object) return std::nullopt;
    // The favourites are a JSON string nested in the container, under a key built from the user
    // name "kid", so they are parsed a second time.
    const QByteArray listText = textAt(*object, "kid-fav-lives").toUtf8();
    const Json list = Json::parse(listText.constBegin(), listText.constEnd(), nullptr, false);
    if (!list.is_array() || list.empty() || !list.front().is_object()) return std::nullopt;
    const std::optional<int> n = numberAfter(textAt(list.front(), "stream_id"), QString());
    if (!n) return std::nullopt;
    const QList<ChannelLive> expected = lives(*n);
    // A count mismatch rejects leftovers before the per-entry comparison.
    if (list.size() != size_t(expected.size())) return std::nullopt;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_object() || textAt(list[i], "stream_id") != expected[qsizetype(i)].streamId
            || textAt(list[i], "name") != expected[qsizetype(i)].name)
            return std::nullopt;
    }
    return n;
}
