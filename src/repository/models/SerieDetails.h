/*
 * Holds a series' details reply: the season list, the optional series info and each season's
 * episodes.
 */
#pragma once
#include "repository/models/Episode.h"
#include "repository/models/InfoSerie.h"
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"
#include "repository/models/Season.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// The reply of a series' details request.
class SerieDetails final {
public:
    QList<Season> seasons;
    std::optional<InfoSerie> info;
    // This is a list of season key and episodes pairs rather than a map, so the seasons stay in
    // the reply's order.
    QList<std::pair<QString, QList<Episode>>> episodes;

    static JsonResult<SerieDetails> fromJson(JsonReaders::Element value);

    bool operator==(const SerieDetails &) const = default;
};
