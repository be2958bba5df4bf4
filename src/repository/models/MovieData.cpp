/*
 * Reads one movie's fields, each as the text form of whatever the reply held. A stream_id of 42
 * reads as "42", and only null or missing leaves a member absent.
 */
#include "repository/models/MovieData.h"

#include "repository/models/JsonReaders.h"

JsonResult<MovieData> MovieData::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<MovieData>([&] {
        const JsonReaders::Fields f(value);
        MovieData r;
        r.streamId = f.textOrAbsent("stream_id");
        r.name = f.textOrAbsent("name");
        r.added = f.textOrAbsent("added");
        r.categoryId = f.textOrAbsent("category_id");
        r.containerExtension = f.textOrAbsent("container_extension");
        r.customSid = f.textOrAbsent("custom_sid");
        r.directSource = f.textOrAbsent("direct_source");
        return r;
    });
}
