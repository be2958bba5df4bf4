#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>
#include <nlohmann/json_fwd.hpp>

// One live channel of the IPTV catalogue; every field is a text.
class ChannelLive final {
public:
    QString num;
    QString name;
    QString streamType;
    QString streamId;
    QString streamIcon;
    QString epgChannelId;
    QString added;
    QString isAdult;
    QString categoryId;
    QString customSid;
    QString tvArchive;
    QString directSource;
    QString tvArchiveDuration;

    static JsonResult<ChannelLive> fromJson(JsonReaders::Element value);
    // Reads the form that toJson() wrote, as kept in the store.
    static JsonResult<ChannelLive> fromStored(const nlohmann::ordered_json &value);
    nlohmann::ordered_json toJson() const;

    bool operator==(const ChannelLive &) const = default;
};
