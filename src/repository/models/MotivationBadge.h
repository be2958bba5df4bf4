/*
 * Holds one badge as fromJson reads it; only labelEn can be absent. MotivationSummary's own ==
 * relies on this == to compare its badge lists.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// A badge the child has earned.
class MotivationBadge final {
public:
    QString label;
    std::optional<QString> labelEn;
    QString color;
    QString icon;

    static JsonResult<MotivationBadge> fromJson(JsonReaders::Element value);

    bool operator==(const MotivationBadge &) const = default;
};
