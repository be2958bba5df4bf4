/*
 * Holds one reward as fromJson reads it. Every member is optional, so a reward read from an empty
 * object equals a default-built one.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// A reward of the child's motivation plan.
class MotivationReward final {
public:
    std::optional<QString> nameAr;
    std::optional<QString> nameEn;
    std::optional<QString> imageUrl;
    std::optional<qint64> pointsRemaining;

    static JsonResult<MotivationReward> fromJson(JsonReaders::Element value);

    bool operator==(const MotivationReward &) const = default;
};
