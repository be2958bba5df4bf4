/*
 * Converts a movie between JSON and the model. fromJson reads each of the thirteen fields with
 * textOrAbsent, so any of them may be missing. toJson writes all of them back under the same keys,
 * and fromStored reads that stored form through fromJson.
 */
#include "repository/models/ChannelMovie.h"

#include "repository/models/JsonReaders.h"

JsonResult<ChannelMovie> ChannelMovie::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<ChannelMovie>([&] {
        const JsonReaders::Fields f(value);
        ChannelMovie r;
        r.num = f.textOrAbsent("num");
        r.name = f.textOrAbsent("name");
        r.streamType = f.textOrAbsent("stream_type");
        r.streamId = f.textOrAbsent("stream_id");
        r.streamIcon = f.textOrAbsent("stream_icon");
        r.rating = f.textOrAbsent("rating");
        r.rating5based = f.textOrAbsent("rating_5based");
        r.added = f.textOrAbsent("added");
        r.isAdult = f.textOrAbsent("is_adult");
        r.categoryId = f.textOrAbsent("category_id");
        r.containerExtension = f.textOrAbsent("container_extension");
        r.customSid = f.textOrAbsent("custom_sid");
        r.directSource = f.textOrAbsent("direct_source");
        return r;
    });
}

// parseStored turns the stored value into an element for fromJson, so stored data and server data
// obey the same field rules.
JsonResult<ChannelMovie> ChannelMovie::fromStored(const nlohmann::ordered_json &value)
{
    return JsonReaders::parseStored(value, [&](JsonReaders::Element root) { return fromJson(root); });
}

nlohmann::ordered_json ChannelMovie::toJson() const
{
    using JsonReaders::write;
    // Keys are written in declaration order, which ordered_json keeps in the stored text; each
    // optional field goes through its own overload of write.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["num"] = write(num);
    out["name"] = write(name);
    out["stream_type"] = write(streamType);
    out["stream_id"] = write(streamId);
    out["stream_icon"] = write(streamIcon);
    out["rating"] = write(rating);
    out["rating_5based"] = write(rating5based);
    out["added"] = write(added);
    out["is_adult"] = write(isAdult);
    out["category_id"] = write(categoryId);
    out["container_extension"] = write(containerExtension);
    out["custom_sid"] = write(customSid);
    out["direct_source"] = write(directSource);
    return out;
}
