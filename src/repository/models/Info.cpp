/*
 * Reads a movie's info object: every text field may be absent, backdrop_path is a list of texts,
 * and video becomes a nested Video record only when it is sent as an object.
 */
#include "repository/models/Info.h"

#include "repository/models/JsonReaders.h"

JsonResult<Info> Info::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<Info>([&] {
        const JsonReaders::Fields f(value);
        Info r;
        r.movieImage = f.textOrAbsent("movie_image");
        r.tmdbId = f.textOrAbsent("tmdb_id");
        r.backdrop = f.textOrAbsent("backdrop");
        r.youtubeTrailer = f.textOrAbsent("youtube_trailer");
        r.genre = f.textOrAbsent("genre");
        r.plot = f.textOrAbsent("plot");
        r.cast = f.textOrAbsent("cast");
        r.rating = f.textOrAbsent("rating");
        r.director = f.textOrAbsent("director");
        r.releasedate = f.textOrAbsent("releasedate");
        r.backdropPath = f.listOfTexts("backdrop_path");
        r.durationSecs = f.textOrAbsent("duration_secs");
        r.duration = f.textOrAbsent("duration");
        // Servers send an empty list for "no probe"; only an object is read.
        if (const auto video = f.present("video"); video && !video->is_array()) {
            if (!video->is_object())
                JsonReaders::failType(QStringLiteral("video"), "an object, a list or null", *video);
            r.video = JsonReaders::readRecord<Video>(*video, QStringLiteral("video"));
        }
        r.bitrate = f.textOrAbsent("bitrate");
        return r;
    });
}
