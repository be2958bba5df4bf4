#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// Language and handler of a probed video stream.
class Tags final {
public:
    std::optional<QString> language;
    std::optional<QString> handlerName;

    static JsonResult<Tags> fromJson(JsonReaders::Element value);

    bool operator==(const Tags &) const = default;
};
