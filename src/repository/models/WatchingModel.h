#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>
#include <nlohmann/json_fwd.hpp>

// One continue-watching entry. The stream address carries the IPTV password: the
// continue-watching lists store it protected.
class WatchingModel final {
public:
    QString streamId;
    QString image;
    QString title;
    double sliderValue = 0;
    QString stream;
    double durationStrm = 0;

    static JsonResult<WatchingModel> fromJson(JsonReaders::Element value);
    // Reads the form that toJson() wrote, as kept in the store.
    static JsonResult<WatchingModel> fromStored(const nlohmann::ordered_json &value);
    nlohmann::ordered_json toJson() const;

    bool operator==(const WatchingModel &) const = default;
};
