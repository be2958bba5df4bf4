/*
 * Reads one YouTube channel from a JSON object. The whole channel fails when the value is not an
 * object, or when an optional member holds something other than a string or null.
 */
#include "repository/models/KidYoutubeChannel.h"

#include "repository/models/JsonReaders.h"

JsonResult<KidYoutubeChannel> KidYoutubeChannel::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<KidYoutubeChannel>([&] {
        const JsonReaders::Fields f(value);
        KidYoutubeChannel r;
        // Any value is taken in its text form, so the id 12 reads as "12".
        r.youtubeId = f.text("youtube_id");
        r.title = f.text("title");
        r.profileImageUrl = f.stringOrNull("profile_image_url");
        r.bannerImageUrl = f.stringOrNull("banner_image_url");
        r.language = f.stringOrNull("language");
        r.description = f.stringOrNull("description");
        return r;
    });
}
