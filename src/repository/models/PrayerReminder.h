/*
 * Holds a child's prayer lock as read by PrayerReminder::fromJson: minutes defaulting to 0, prayer
 * names and a key-ordered map of times.
 */
#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

// The prayer lock of a child.
class PrayerReminder final {
public:
    qint64 lockMinutes = 0;
    QList<QString> prayers;
    QMap<QString, QString> times;

    static JsonResult<PrayerReminder> fromJson(JsonReaders::Element value);

    bool operator==(const PrayerReminder &) const = default;
};
