/*
 * Reads a title's credits, and tells whether there is anything in them to show.
 */
#include "repository/models/TmdbCredits.h"

#include "repository/models/JsonReaders.h"

JsonResult<TmdbCredits> TmdbCredits::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<TmdbCredits>([&] {
        const JsonReaders::Fields f(value);
        TmdbCredits r;
        r.overview = f.stringOrNull("overview");
        r.genres = f.listOfTexts("genres");
        r.voteAverage = f.realOrNull("vote_average");
        // A missing cast list becomes an empty one.
        r.cast = f.listOfObjects<TmdbCastMember>("cast").value_or(QList<TmdbCastMember>());
        return r;
    });
}

bool TmdbCredits::isEmpty() const
{
    // An absent overview counts as empty. Genres and rating are not looked at.
    return cast.isEmpty() && overview.value_or(QString()).isEmpty();
}
