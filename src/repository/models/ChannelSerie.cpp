/*
 * Converts a series between JSON and the model: most fields are required texts, cover goes through
 * image, and last_modified may be absent. toJson writes all nine fields under the keys fromJson
 * reads, and fromStored reads them back through fromJson.
 */
#include "repository/models/ChannelSerie.h"

#include "repository/models/JsonReaders.h"

JsonResult<ChannelSerie> ChannelSerie::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<ChannelSerie>([&] {
        const JsonReaders::Fields f(value);
        ChannelSerie r;
        r.num = f.text("num");
        r.name = f.text("name");
        r.seriesId = f.text("series_id");
        // Unlike the other fields, cover is read through f.image and kept optional.
        r.cover = f.image("cover");
        r.plot = f.text("plot");
        r.rating = f.text("rating");
        r.rating5based = f.text("rating_5based");
        r.categoryId = f.text("category_id");
        // Among the text fields, only last_modified may be missing.
        r.lastModified = f.textOrAbsent("last_modified");
        return r;
    });
}

JsonResult<ChannelSerie> ChannelSerie::fromStored(const nlohmann::ordered_json &value)
{
    return JsonReaders::parseStored(value, [&](JsonReaders::Element root) { return fromJson(root); });
}

nlohmann::ordered_json ChannelSerie::toJson() const
{
    using JsonReaders::write;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["num"] = write(num);
    out["name"] = write(name);
    out["series_id"] = write(seriesId);
    out["cover"] = write(cover);
    out["plot"] = write(plot);
    out["rating"] = write(rating);
    out["rating_5based"] = write(rating5based);
    out["category_id"] = write(categoryId);
    out["last_modified"] = write(lastModified);
    return out;
}
