/*
 * Reads the morning and evening slots as optional nested objects through Fields::object, inside
 * JsonReaders::guard, which yields the result.
 */
#include "repository/models/AdhkarReminders.h"

#include "repository/models/JsonReaders.h"

JsonResult<AdhkarReminders> AdhkarReminders::fromJson(JsonReaders::Element value)
{
    return JsonReaders::guard<AdhkarReminders>([&] {
        const JsonReaders::Fields f(value);
        AdhkarReminders r;
        r.morning = f.object<AdhkarReminder>("morning");
        r.evening = f.object<AdhkarReminder>("evening");
        return r;
    });
}
