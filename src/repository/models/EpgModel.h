#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// One programme of a live channel's short guide; title and description are Base64 of UTF-8.
class EpgModel final {
public:
    QString id;
    QString epgId;
    QString title;
    QString lang;
    QString start;
    QString end;
    QString description;
    QString channelId;
    QString startTimestamp;
    QString stopTimestamp;

    static JsonResult<EpgModel> fromJson(JsonReaders::Element value);

    bool operator==(const EpgModel &) const = default;
};
