/*
 * Reads a movie details reply by handing its info and movie_data objects to Info and MovieData,
 * inside JsonReaders::guard.
 */
#include "repository/models/MovieDetail.h"

#include "repository/models/JsonReaders.h"

JsonResult<MovieDetail> MovieDetail::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<MovieDetail>([&] {
        const JsonReaders::Fields f(value);
        MovieDetail r;
        r.info = f.object<Info>("info");
        r.movieData = f.object<MovieData>("movie_data");
        return r;
    });
}
