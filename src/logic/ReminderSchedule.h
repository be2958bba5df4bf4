#pragma once
#include "repository/models/AdhkarReminder.h"
#include "repository/models/FamilyMember.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

// What one check of the reminder gate decides for the selected child at a given moment: a prayer
// lock, an adhkar video, or nothing. Pure, so the rules are tested against a set clock; the gate
// shows the overlays and keeps the daily flags.
class ReminderSchedule final {
public:
    static inline const QString kMorning = QStringLiteral("morning");
    static inline const QString kEvening = QStringLiteral("evening");

    struct Nothing {};
    struct PrayerLock {
        // Whole seconds from now to the end of the window.
        qint64 seconds = 0;
    };
    struct Adhkar {
        QString slot;
        AdhkarReminder reminder;
        // The day's flag to set before the video shows.
        QString flagKey;
    };
    using Decision = std::variant<Nothing, PrayerLock, Adhkar>;
    // Whether the store holds true under a flag key.
    using FlagLookup = std::function<bool(const QString &key)>;

    // "h:m" on the local date of `now` (seconds 0); hours and minutes beyond the day carry over
    // into the next days. Nothing unless the text is exactly two integers around one colon.
    static std::optional<QDateTime> parseTimeToday(const QString &text, const QDateTime &now);
    // adhkar_shown_<child>_<slot>_<year>-<month>-<day>, numbers without leading zeros.
    static QString adhkarFlagKey(qint64 childId, const QString &slot, QDate date);
    // The prayer lock first (its list order; a window begun yesterday counts while it lasts), then
    // the morning and the evening slot.
    static Decision decide(const FamilyMember &child, const QDateTime &now, const FlagLookup &shownToday);
};
