#pragma once
#include "repository/models/JsonElement.h"
#include "repository/models/JsonResult.h"

#include <QList>
#include <QString>
#include <optional>

// One category of the live, movie or series catalogue.
class CategoryModel final {
public:
    QString categoryId;
    QString categoryName;
    QString parentId;

    static JsonResult<CategoryModel> fromJson(JsonReaders::Element value);

    bool operator==(const CategoryModel &) const = default;
};
