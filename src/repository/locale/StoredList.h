#pragma once
#include "platform/core/KeyValueStore.h"
#include "repository/models/JsonReaders.h"
#include "platform/core/DebugLog.h"
#include "repository/models/JsonResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

// The favourites and continue-watching lists as the "favorites" container keeps them: one text
// per list, "[" + each item's own compact JSON text joined by ", " + "]", under the stored IPTV
// user's name followed by a suffix.
class StoredList final {
public:
    // Where a list of the stored IPTV user lives.
    struct Place {
        KeyValueStore *store = nullptr;
        QString key;
    };
    // The place; none when no IPTV user is stored; a failure when the container is not open or
    // the stored user has no account part.
    static JsonResult<std::optional<Place>> locate(const QString &suffix);

    static QByteArray text(const QList<nlohmann::ordered_json> &items);
    static void write(const Place &place, const QByteArray &text);

    // Stores the items that `values` gives for the stored IPTV user (nothing without one, or when
    // `values` gives none). Every failure is one log line after `errorPrefix`; nothing is thrown.
    static void save(const QString &suffix, const QString &errorPrefix,
                     const std::function<std::optional<QList<nlohmann::ordered_json>>()> &values);

    // The list of the stored IPTV user; empty without one, and empty with one log line after
    // `errorPrefix` when it cannot be read.
    template <class T>
    static QList<T> load(const QString &suffix, const QString &errorPrefix)
    {
        try {
            const JsonResult<std::optional<Place>> place = locate(suffix);
            if (!place) {
                debugLog(errorPrefix + place.error());
                return {};
            }
            if (!place.value()) return {};
            JsonResult<QList<T>> items = read<T>(**place);
            if (!items) {
                debugLog(errorPrefix + items.error());
                return {};
            }
            return std::move(items).value();
        } catch (const std::exception &e) {
            debugLog(errorPrefix + QString::fromUtf8(e.what()));
            return {};
        }
    }

    // The list stored at the place (an absent key is an empty list), or why it cannot be read.
    template <class T>
    static JsonResult<QList<T>> read(const Place &place)
    {
        if (!place.store->contains(place.key)) return QList<T>{};
        const std::optional<QString> stored = place.store->readText(place.key);
        if (!stored) return JsonResult<QList<T>>::failure(QStringLiteral("the stored value is not a text"));
        return JsonReaders::parseDocument(stored->toUtf8(),
                                          [](JsonReaders::Element root) { return JsonReaders::readList<T>(root); });
    }
};
