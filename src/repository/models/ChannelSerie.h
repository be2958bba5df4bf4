#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>
#include <nlohmann/json_fwd.hpp>

// One series of the IPTV catalogue.
class ChannelSerie final {
public:
    QString num;
    QString name;
    QString seriesId;
    std::optional<QString> cover;
    QString plot;
    QString rating;
    QString rating5based;
    QString categoryId;
    std::optional<QString> lastModified;

    static JsonResult<ChannelSerie> fromJson(JsonReaders::Element value);
    // Reads the form that toJson() wrote, as kept in the store.
    static JsonResult<ChannelSerie> fromStored(const nlohmann::ordered_json &value);
    nlohmann::ordered_json toJson() const;

    bool operator==(const ChannelSerie &) const = default;
};
