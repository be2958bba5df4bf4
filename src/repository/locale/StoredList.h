#pragma once
#include "platform/core/KeyValueStore.h"
#include "repository/models/JsonReaders.h"
#include "repository/models/JsonResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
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
