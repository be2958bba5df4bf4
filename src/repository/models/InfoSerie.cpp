/*
 * Builds a series' description from a JSON object through Fields. Plain texts take each member's
 * textual form, or "null" when missing. The cover stays absent unless it is a non-empty text, and
 * a missing or null trailer stays absent.
 */
#include "repository/models/InfoSerie.h"

#include "repository/models/JsonReaders.h"

JsonResult<InfoSerie> InfoSerie::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<InfoSerie>([&] {
        const JsonReaders::Fields f(value);
        InfoSerie r;
        r.name = f.text("name");
        r.cover = f.image("cover");
        r.plot = f.text("plot");
        r.cast = f.text("cast");
        r.director = f.text("director");
        r.genre = f.text("genre");
        r.releaseDate = f.text("releaseDate");
        r.lastModified = f.text("last_modified");
        r.rating = f.text("rating");
        r.rating5based = f.text("rating_5based");
        // A single text instead of a list is taken as no backdrops.
        if (const auto backdrops = f.present("backdrop_path"); backdrops && !backdrops->is_string())
            r.backdropPath = f.listOfTexts("backdrop_path");
        // A value other than text or null, a number for instance, makes stringOrNull throw.
        r.youtubeTrailer = f.stringOrNull("youtube_trailer");
        r.episodeRunTime = f.text("episode_run_time");
        r.categoryId = f.text("category_id");
        return r;
    });
}
