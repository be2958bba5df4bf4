/*
 * Builds a CategoryModel from a JSON object, reading category_id, category_name and parent_id as
 * texts inside JsonReaders::guard.
 */
#include "repository/models/CategoryModel.h"

#include "repository/models/JsonReaders.h"

JsonResult<CategoryModel> CategoryModel::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<CategoryModel>([&] {
        const JsonReaders::Fields f(value);
        CategoryModel r;
        r.categoryId = f.text("category_id");
        r.categoryName = f.text("category_name");
        r.parentId = f.text("parent_id");
        return r;
    });
}
