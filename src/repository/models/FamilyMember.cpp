/*
 * Reads one child profile from a JSON object inside JsonReaders::guard, handing the nested
 * motivation, game, story, channel and reminder parts to their own readers.
 */
#include "repository/models/FamilyMember.h"

#include "repository/models/JsonReaders.h"

JsonResult<FamilyMember> FamilyMember::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<FamilyMember>([&] {
        const JsonReaders::Fields f(value);
        FamilyMember r;
        r.id = f.integer("id");
        r.name = f.text("name");
        r.avatarUrl = f.stringOrNull("avatar_url");
        r.hasPin = f.yesOnlyIfTrue("has_pin");
        // has_pin goes through yesOnlyIfTrue, while can_close_app falls back to true through flag,
        // which matches the member defaults.
        r.canCloseApp = f.flag("can_close_app", true);
        r.uiLanguage = f.stringOrNull("ui_language");
        r.hiddenFeatures = f.listOfTexts("hidden_features");
        r.sessionSecondsRemaining = f.integerOrNull("session_seconds_remaining");
        r.blockedMessage = f.stringOrNull("blocked_message");
        r.birthdate = f.stringOrNull("birthdate");
        r.motivation = f.object<MotivationSummary>("motivation");
        r.games = f.listOfObjects<KidGame>("games");
        r.stories = f.listOfObjects<KidStory>("stories");
        r.youtubeChannels = f.listOfObjects<KidYoutubeChannel>("youtube_channels");
        // A missing adhkar_reminders becomes an empty AdhkarReminders, so this member is never
        // optional, unlike prayerReminder.
        r.adhkarReminders = f.object<AdhkarReminders>("adhkar_reminders").value_or(AdhkarReminders());
        r.prayerReminder = f.object<PrayerReminder>("prayer_reminder");
        (void)f.objectOrNull("pusher"); // checked, not kept
        return r;
    });
}
