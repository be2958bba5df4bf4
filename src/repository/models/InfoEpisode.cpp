/*
 * Builds an episode's description from a JSON object through Fields, inside JsonReaders::guard.
 */
#include "repository/models/InfoEpisode.h"

#include "repository/models/JsonReaders.h"

JsonResult<InfoEpisode> InfoEpisode::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<InfoEpisode>([&] {
        const JsonReaders::Fields f(value);
        InfoEpisode r;
        r.movieImage = f.image("movie_image");
        // A missing or null plot becomes an empty text, while the other plain texts read "null"
        // when missing.
        r.plot = f.textOrAbsent("plot").value_or(QString());
        r.releasedate = f.text("releasedate");
        r.rating = f.text("rating");
        r.name = f.stringOrNull("name");
        r.durationSecs = f.text("duration_secs");
        r.duration = f.text("duration");
        r.bitrate = f.text("bitrate");
        return r;
    });
}
