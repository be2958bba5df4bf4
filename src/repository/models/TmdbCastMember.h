/*
 * Holds one cast member. The name is always present, the character and photo address are optional,
 * and == compares all three.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// One cast member of a title.
class TmdbCastMember final {
public:
    QString name;
    std::optional<QString> character;
    std::optional<QString> photoUrl;

    static JsonResult<TmdbCastMember> fromJson(JsonReaders::Element value);

    bool operator==(const TmdbCastMember &) const = default;
};
