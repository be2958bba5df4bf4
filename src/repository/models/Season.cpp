/*
 * Reads one season entry. Six fields go through f.text into plain strings, and the two cover
 * images go through f.image into optionals that may hold no value.
 */
#include "repository/models/Season.h"

#include "repository/models/JsonReaders.h"

JsonResult<Season> Season::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<Season>([&] {
        const JsonReaders::Fields f(value);
        Season r;
        r.airDate = f.text("air_date");
        r.episodeCount = f.text("episode_count");
        r.id = f.text("id");
        r.name = f.text("name");
        r.overview = f.text("overview");
        r.seasonNumber = f.text("season_number");
        r.cover = f.image("cover");
        r.coverBig = f.image("cover_big");
        return r;
    });
}
