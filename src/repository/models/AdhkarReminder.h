#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// One adhkar reminder slot: when it is due and which video plays.
class AdhkarReminder final {
public:
    QString time;
    bool allowEarlyClose = false;
    QString videoId;

    static JsonResult<AdhkarReminder> fromJson(JsonReaders::Element value);

    bool operator==(const AdhkarReminder &) const = default;
};
