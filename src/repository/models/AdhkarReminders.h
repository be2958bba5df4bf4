/*
 * Holds the two optional reminder slots. A default-constructed value has neither, and FamilyMember
 * takes that value when adhkar_reminders gives none; equality compares both slots.
 */
#pragma once
#include "repository/models/AdhkarReminder.h"
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// The morning and evening adhkar reminders.
class AdhkarReminders final {
public:
    std::optional<AdhkarReminder> morning;
    std::optional<AdhkarReminder> evening;

    static JsonResult<AdhkarReminders> fromJson(JsonReaders::Element value);

    bool operator==(const AdhkarReminders &) const = default;
};
