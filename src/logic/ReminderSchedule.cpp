/*
 * Decides, for one child at one moment, whether a prayer lock or an adhkar reminder is due,
 * reading only its arguments and the caller's flag lookup. parseTimeToday turns "h:m" text into a
 * local date-time and carries whole days through the calendar. decide checks each prayer window,
 * today's and yesterday's, then the morning and evening slots. It names the day's flag with
 * adhkarFlagKey.
 */
#include "logic/ReminderSchedule.h"

#include <QStringList>
#include <QTime>

namespace {
// Keeps the arithmetic below far from overflow; no real lock or time comes near it.
constexpr qint64 kMaxMinutes = qint64(1) << 40;

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    // This rounds toward negative infinity, where C++ division truncates. Example: -90 minutes
    // gives day -1 and rest 1350, which is 22:30 of the day before.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
} // namespace

std::optional<QDateTime> ReminderSchedule::parseTimeToday(const QString &text, const QDateTime &now)
{
    const QStringList parts = text.split(u':');
    if (parts.size() != 2) return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    const qint64 hour = parts[0].toLongLong(&hourOk, 10);
    const qint64 minute = parts[1].toLongLong(&minuteOk, 10);
    if (!hourOk || !minuteOk) return std::nullopt;
    // Bounding both parts before hour * 60 + minute keeps the sum far inside qint64.
    if (hour > kMaxMinutes || hour < -kMaxMinutes || minute > kMaxMinutes || minute < -kMaxMinutes)
        return std::nullopt;
    // Carried over by the calendar, not by adding seconds to midnight: a clock change that day
    // must not move 12:30 to 11:30.
    const qint64 total = hour * 60 + minute;
    const qint64 days = floorDiv(total, 24 * 60);
    const qint64 rest = total - days * 24 * 60;
    const QDate date = now.toLocalTime().date().addDays(days);
    if (!date.isValid()) return std::nullopt;
    const QDateTime at(date, QTime(int(rest / 60), int(rest % 60)));
    if (!at.isValid()) return std::nullopt;
    return at;
}

QString ReminderSchedule::adhkarFlagKey(qint64 childId, const QString &slot, QDate date)
{
    return QStringLiteral("adhkar_shown_%1_%2_%3-%4-%5")
        .arg(childId)
        .arg(slot)
        .arg(date.year())
        .arg(date.month())
        .arg(date.day());
}

ReminderSchedule::Decision ReminderSchedule::decide(const FamilyMember &child, const QDateTime &now,
                                                    const FlagLookup &shownToday)
{
    if (const std::optional<PrayerReminder> &prayer = child.prayerReminder) {
        // Clamping keeps lockMinutes * 60 from overflowing in addSecs.
        const qint64 lockMinutes = std::clamp<qint64>(prayer->lockMinutes, -kMaxMinutes, kMaxMinutes);
        for (const QString &name : prayer->prayers) {
            const auto time = prayer->times.constFind(name);
            if (time == prayer->times.constEnd()) continue;
            // Yesterday's window too: Isha at 23:50 for 30 minutes still locks at 00:10.
            for (const int daysBack : {0, 1}) {
                const std::optional<QDateTime> start = parseTimeToday(*time, now.addDays(-daysBack));
                // A time that does not parse moves on to the next prayer without trying yesterday.
                if (!start) break;
                const QDateTime end = start->addSecs(lockMinutes * 60);
                // Example: a window starting yesterday at 23:50 and lasting 30 minutes, checked at
                // 00:10, gives a PrayerLock of 600 seconds.
                if (*start <= now && now < end) return PrayerLock{now.msecsTo(end) / 1000};
            }
        }
    }
    const QDate today = now.toLocalTime().date();
    for (const QString &slot : {kMorning, kEvening}) {
        const std::optional<AdhkarReminder> &reminder =
            slot == kMorning ? child.adhkarReminders.morning : child.adhkarReminders.evening;
        if (!reminder) continue;
        const std::optional<QDateTime> at = parseTimeToday(reminder->time, now);
        // A slot is due from its time until the end of the day; a time that does not parse skips
        // the slot.
        if (!at || now < *at) continue;
        const QString key = adhkarFlagKey(child.id, slot, today);
        // With no lookup, every due slot counts as not yet shown, so a due morning slot is
        // returned before the evening one.
        if (shownToday && shownToday(key)) continue;
        return Adhkar{slot, *reminder, key};
    }
    return Nothing{};
}
