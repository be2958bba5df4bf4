/*
 * Reads one storybook from a JSON object. The id must be a 64-bit JSON integer or the whole story
 * fails, even though the id is not kept.
 */
#include "repository/models/KidStory.h"

#include "repository/models/JsonReaders.h"

JsonResult<KidStory> KidStory::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<KidStory>([&] {
        const JsonReaders::Fields f(value);
        KidStory r;
        (void)f.integer("id"); // checked, not kept
        r.title = f.text("title");
        r.coverImageUrl = f.stringOrNull("cover_image_url");
        r.pdfUrl = f.stringOrNull("pdf_url");
        return r;
    });
}
