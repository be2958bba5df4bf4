/*
 * Reads a child's prayer lock: the lock minutes, the list of prayer names and a map from prayer
 * key to time text, all inside JsonReaders::guard.
 */
#include "repository/models/PrayerReminder.h"

#include "repository/models/JsonReaders.h"

JsonResult<PrayerReminder> PrayerReminder::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<PrayerReminder>([&] {
        const JsonReaders::Fields f(value);
        PrayerReminder r;
        // When integerOrNull yields no value, the lock is 0 minutes.
        r.lockMinutes = f.integerOrNull("lock_minutes").value_or(0);
        r.prayers = f.listOfTexts("prayers");
        if (const std::optional<JsonReaders::Element> times = f.objectOrNull("times")) {
            const simdjson::dom::object members = times->get_object().value_unsafe();
            // QMap keeps its keys sorted and a repeated key keeps its last value, so the reply's
            // key order is not kept.
            for (const simdjson::dom::key_value_pair member : members)
                r.times.insert(JsonReaders::toQString(member.key), JsonReaders::textForm(member.value));
        }
        return r;
    });
}
