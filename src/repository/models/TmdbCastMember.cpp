/*
 * Reads one cast member. The name is kept as a plain string, while the character and photo address
 * stay optional.
 */
#include "repository/models/TmdbCastMember.h"

#include "repository/models/JsonReaders.h"

JsonResult<TmdbCastMember> TmdbCastMember::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<TmdbCastMember>([&] {
        const JsonReaders::Fields f(value);
        TmdbCastMember r;
        r.name = f.stringOrEmpty("name");
        r.character = f.stringOrNull("character");
        r.photoUrl = f.stringOrNull("photo_url");
        return r;
    });
}
