/*
 * Reads one reminder slot from a JSON object inside JsonReaders::guard: time and video_id as
 * texts, allow_early_close through yesOnlyIfTrue.
 */
#include "repository/models/AdhkarReminder.h"

#include "repository/models/JsonReaders.h"

JsonResult<AdhkarReminder> AdhkarReminder::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<AdhkarReminder>([&] {
        const JsonReaders::Fields f(value);
        AdhkarReminder r;
        r.time = f.text("time");
        r.allowEarlyClose = f.yesOnlyIfTrue("allow_early_close");
        r.videoId = f.text("video_id");
        return r;
    });
}
