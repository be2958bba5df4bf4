/*
 * Reads one video of a channel. The video_id and title take any value's text form, while the
 * thumbnail and publication time must be strings or null.
 */
#include "repository/models/KidYoutubeVideo.h"

#include "repository/models/JsonReaders.h"

JsonResult<KidYoutubeVideo> KidYoutubeVideo::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<KidYoutubeVideo>([&] {
        const JsonReaders::Fields f(value);
        KidYoutubeVideo r;
        r.videoId = f.text("video_id");
        r.title = f.text("title");
        r.thumbnailUrl = f.stringOrNull("thumbnail_url");
        r.publishedAt = f.stringOrNull("published_at");
        return r;
    });
}
