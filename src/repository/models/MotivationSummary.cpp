/*
 * Reads a child's rewards and badges from one JSON object. The points and current_stage values
 * must be integers or null, but they are dropped; each reward is a nested record, and badges is an
 * object holding two lists.
 */
#include "repository/models/MotivationSummary.h"

#include "repository/models/JsonReaders.h"

namespace {

// A null or missing list gives no badges, and any element that does not read as a badge fails the
// whole summary.
QList<MotivationBadge> readBadges(const JsonReaders::Fields &badges, const char *key)
{
    return badges.listOfObjects<MotivationBadge>(key).value_or(QList<MotivationBadge>());
}

} // namespace

JsonResult<MotivationSummary> MotivationSummary::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<MotivationSummary>([&] {
        const JsonReaders::Fields f(value);
        MotivationSummary r;
        (void)f.integerOrNull("points"); // checked, not kept
        (void)f.integerOrNull("current_stage"); // checked, not kept
        // A failure inside the reward fails the summary, with "current_reward." in front of its
        // message.
        r.currentReward = f.object<MotivationReward>("current_reward");
        r.nextReward = f.object<MotivationReward>("next_reward");
        // When badges is null or missing, both lists stay empty. Errors in these lists begin with
        // current[n] or previous[n], with no "badges" in front.
        if (const std::optional<JsonReaders::Element> badges = f.objectOrNull("badges")) {
            const JsonReaders::Fields b(*badges);
            r.currentBadges = readBadges(b, "current");
            r.previousBadges = readBadges(b, "previous");
        }
        return r;
    });
}
