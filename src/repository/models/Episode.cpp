/*
 * Reads one episode from a JSON object. The title may be null, and info becomes an InfoEpisode
 * record only when it is sent as an object.
 */
#include "repository/models/Episode.h"

#include "repository/models/JsonReaders.h"

JsonResult<Episode> Episode::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<Episode>([&] {
        const JsonReaders::Fields f(value);
        Episode r;
        r.id = f.text("id");
        r.episodeNum = f.text("episode_num");
        r.title = f.stringOrNull("title");
        r.containerExtension = f.text("container_extension");
        // Servers send an empty list for "no info"; only an object is read.
        if (const auto info = f.present("info"); info && !info->is_array()) {
            // A present info that is neither a list nor an object, such as 5, goes to failType; a
            // list such as [] is skipped above and leaves info empty.
            if (!info->is_object())
                JsonReaders::failType(QStringLiteral("info"), "an object, a list or null", *info);
            r.info = JsonReaders::readRecord<InfoEpisode>(*info, QStringLiteral("info"));
        }
        r.customSid = f.text("custom_sid");
        r.added = f.text("added");
        r.season = f.text("season");
        r.directSource = f.text("direct_source");
        return r;
    });
}
