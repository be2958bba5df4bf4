/*
 * Reads one reward of a motivation plan. Every member may be null or missing and then stays
 * absent, but a wrong type, such as points_remaining sent as text, fails the reward.
 */
#include "repository/models/MotivationReward.h"

#include "repository/models/JsonReaders.h"

JsonResult<MotivationReward> MotivationReward::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<MotivationReward>([&] {
        const JsonReaders::Fields f(value);
        MotivationReward r;
        r.nameAr = f.stringOrNull("name_ar");
        r.nameEn = f.stringOrNull("name_en");
        r.imageUrl = f.stringOrNull("image_url");
        r.pointsRemaining = f.integerOrNull("points_remaining");
        return r;
    });
}
