#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>
#include <nlohmann/json_fwd.hpp>

// One movie of the IPTV catalogue; every field is a text or absent.
class ChannelMovie final {
public:
    std::optional<QString> num;
    std::optional<QString> name;
    std::optional<QString> streamType;
    std::optional<QString> streamId;
    std::optional<QString> streamIcon;
    std::optional<QString> rating;
    std::optional<QString> rating5based;
    std::optional<QString> added;
    std::optional<QString> isAdult;
    std::optional<QString> categoryId;
    std::optional<QString> containerExtension;
    std::optional<QString> customSid;
    std::optional<QString> directSource;

    static JsonResult<ChannelMovie> fromJson(JsonReaders::Element value);
    // Reads the form that toJson() wrote, as kept in the store.
    static JsonResult<ChannelMovie> fromStored(const nlohmann::ordered_json &value);
    nlohmann::ordered_json toJson() const;

    bool operator==(const ChannelMovie &) const = default;
};
