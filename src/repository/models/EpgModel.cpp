/*
 * Reads one guide entry from a JSON object, taking all ten fields as texts. Title and description
 * keep their Base64 form, since no decoding happens here.
 */
#include "repository/models/EpgModel.h"

#include "repository/models/JsonReaders.h"

JsonResult<EpgModel> EpgModel::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<EpgModel>([&] {
        const JsonReaders::Fields f(value);
        EpgModel r;
        r.id = f.text("id");
        r.epgId = f.text("epg_id");
        r.title = f.text("title");
        r.lang = f.text("lang");
        r.start = f.text("start");
        r.end = f.text("end");
        r.description = f.text("description");
        r.channelId = f.text("channel_id");
        r.startTimestamp = f.text("start_timestamp");
        r.stopTimestamp = f.text("stop_timestamp");
        return r;
    });
}
