/*
 * Holds a child's current and next rewards and both badge lists as fromJson reads them. A reward
 * is absent when its member was null or missing.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"
#include "repository/models/MotivationBadge.h"
#include "repository/models/MotivationReward.h"

#include <QList>
#include <QString>
#include <optional>

// Rewards and badges of a child.
class MotivationSummary final {
public:
    std::optional<MotivationReward> currentReward;
    std::optional<MotivationReward> nextReward;
    // Empty when either badges or this list was null or missing.
    QList<MotivationBadge> currentBadges;
    QList<MotivationBadge> previousBadges;

    static JsonResult<MotivationSummary> fromJson(JsonReaders::Element value);

    bool operator==(const MotivationSummary &) const = default;
};
