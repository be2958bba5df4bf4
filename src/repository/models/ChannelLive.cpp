/*
 * Converts a live channel between the server's JSON, the stored JSON and the model. fromJson reads
 * all thirteen fields as texts. toJson writes them under the same keys, and fromStored passes a
 * stored value through parseStored to fromJson, so both forms share one reader.
 */
#include "repository/models/ChannelLive.h"

#include "repository/models/JsonReaders.h"

JsonResult<ChannelLive> ChannelLive::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<ChannelLive>([&] {
        const JsonReaders::Fields f(value);
        ChannelLive r;
        r.num = f.text("num");
        r.name = f.text("name");
        r.streamType = f.text("stream_type");
        r.streamId = f.text("stream_id");
        r.streamIcon = f.text("stream_icon");
        r.epgChannelId = f.text("epg_channel_id");
        r.added = f.text("added");
        r.isAdult = f.text("is_adult");
        r.categoryId = f.text("category_id");
        r.customSid = f.text("custom_sid");
        r.tvArchive = f.text("tv_archive");
        r.directSource = f.text("direct_source");
        r.tvArchiveDuration = f.text("tv_archive_duration");
        return r;
    });
}

JsonResult<ChannelLive> ChannelLive::fromStored(const nlohmann::ordered_json &value)
{
    // Going through fromJson holds the stored form to the same field rules as a server reply.
    return JsonReaders::parseStored(value, [&](JsonReaders::Element root) { return fromJson(root); });
}

nlohmann::ordered_json ChannelLive::toJson() const
{
    using JsonReaders::write;
    // An ordered_json object keeps insertion order, so the stored text lists the keys in the order
    // written below.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["num"] = write(num);
    out["name"] = write(name);
    out["stream_type"] = write(streamType);
    out["stream_id"] = write(streamId);
    out["stream_icon"] = write(streamIcon);
    out["epg_channel_id"] = write(epgChannelId);
    out["added"] = write(added);
    out["is_adult"] = write(isAdult);
    out["category_id"] = write(categoryId);
    out["custom_sid"] = write(customSid);
    out["tv_archive"] = write(tvArchive);
    out["direct_source"] = write(directSource);
    out["tv_archive_duration"] = write(tvArchiveDuration);
    return out;
}
