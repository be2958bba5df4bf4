/*
 * Reads one earned badge. The label, color and icon take any value's text form, so a missing color
 * becomes "null"; label_en must be a string or null.
 */
#include "repository/models/MotivationBadge.h"

#include "repository/models/JsonReaders.h"

JsonResult<MotivationBadge> MotivationBadge::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<MotivationBadge>([&] {
        const JsonReaders::Fields f(value);
        MotivationBadge r;
        r.label = f.text("label");
        r.labelEn = f.stringOrNull("label_en");
        r.color = f.text("color");
        r.icon = f.text("icon");
        return r;
    });
}
