#include "repository/models/TelegramPost.h"

#include "repository/models/JsonReaders.h"

JsonResult<TelegramPost> TelegramPost::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<TelegramPost>([&] {
        const JsonReaders::Fields f(value);
        TelegramPost r;
        r.id = f.integerFromText("id");
        r.title = f.stringOrEmpty("title");
        r.text = f.stringOrEmpty("text");
        r.type = f.stringOrNull("type");
        r.photo = f.stringOrNull("photo");
        // A date that does not read (or is not a text) leaves the post without one.
        if (const auto date = f.find("date"); date && date->is_string())
            r.date = JsonReaders::parseIsoDateTime(JsonReaders::textForm(*date));
        (void)f.stringOrNull("url"); // checked, not kept
        return r;
    });
}
