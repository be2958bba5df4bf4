/*
 * Reads a stream's language and handler name. Either one may be left without a value.
 */
#include "repository/models/Tags.h"

#include "repository/models/JsonReaders.h"

JsonResult<Tags> Tags::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<Tags>([&] {
        const JsonReaders::Fields f(value);
        Tags r;
        r.language = f.textOrAbsent("language");
        r.handlerName = f.textOrAbsent("handler_name");
        return r;
    });
}
