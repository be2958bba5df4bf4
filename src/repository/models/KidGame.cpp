/*
 * Reads one game enabled for a child from a JSON object. The id must be a JSON integer that fits
 * 64 bits, or the whole game fails through guard, even though the id is not kept.
 */
#include "repository/models/KidGame.h"

#include "repository/models/JsonReaders.h"

JsonResult<KidGame> KidGame::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<KidGame>([&] {
        const JsonReaders::Fields f(value);
        KidGame r;
        (void)f.integer("id"); // checked, not kept
        r.key = f.stringOrNull("key");
        // When name_ar is missing or null, it becomes the text "null", not an empty text.
        r.nameAr = f.text("name_ar");
        r.nameEn = f.stringOrNull("name_en");
        r.descriptionAr = f.text("description_ar");
        r.descriptionEn = f.stringOrNull("description_en");
        r.iconUrl = f.stringOrNull("icon_url");
        r.cardBackImageUrl = f.stringOrNull("card_back_image_url");
        r.matchImageUrls = f.listOfTexts("match_image_urls");
        return r;
    });
}
