/*
 * Finds where a list of the stored IPTV user lives, turns the items into one JSON array text and
 * writes it there. save runs locate first and calls the values callback only once a place exists,
 * so nothing is built or written without a user or an open favorites store.
 */
#include "repository/locale/StoredList.h"

#include "repository/locale/LocaleApi.h"
#include "repository/models/UserModel.h"

JsonResult<std::optional<StoredList::Place>> StoredList::locate(const QString &suffix)
{
    using Result = JsonResult<std::optional<Place>>;
    const std::optional<UserModel> user = LocaleApi::getUser();
    if (!user) return Result(std::nullopt);
    if (!user->userInfo) return Result::failure(QStringLiteral("the stored IPTV user has no user info"));
    KeyValueStore *store = KeyValueStore::get(QStringLiteral("favorites"));
    if (!store) return Result::failure(QStringLiteral("the favorites store is not open"));
    // The key is the username followed by the suffix: user "u1" with suffix "-watch-movies" gives
    // "u1-watch-movies".
    return Result(Place{store, user->userInfo->username + suffix});
}

QByteArray StoredList::text(const QList<nlohmann::ordered_json> &items)
{
    QByteArray out("[");
    // Two items give "[" + first + ", " + second + "]", each part being that item's storedText; an
    // empty list gives "[]".
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += JsonReaders::storedText(items.at(i));
    }
    out += ']';
    return out;
}

void StoredList::write(const Place &place, const QByteArray &text)
{
    place.store->write(place.key, text.toStdString());
}

void StoredList::save(const QString &suffix, const QString &errorPrefix,
                      const std::function<std::optional<QList<nlohmann::ordered_json>>()> &values)
{
    try {
        const JsonResult<std::optional<Place>> place = locate(suffix);
        if (!place) {
            debugLog(errorPrefix + place.error());
            return;
        }
        if (!place.value()) return;
        const std::optional<QList<nlohmann::ordered_json>> items = values();
        if (!items) return;
        write(**place, text(*items));
    } catch (const std::exception &e) {
        debugLog(errorPrefix + QString::fromUtf8(e.what()));
    }
}
