#include "helpers/BirthdayDays.h"

#include "platform/core/Clock.h"

#include <QStringList>

namespace {
// The birthday of `year`, with a day past the month's end carried into the next month.
QDate birthdayIn(int year, int month, int day)
{
    return QDate(year, month, 1).addDays(day - 1);
}
} // namespace

std::optional<int> daysUntilBirthday(const QString &text) { return daysUntilBirthday(text, Clock::now().date()); }

std::optional<int> daysUntilBirthday(const QString &text, const QDate &today)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2 || !today.isValid()) return std::nullopt;
    bool monthOk = false;
    bool dayOk = false;
    const int month = parts[0].toInt(&monthOk, 10);
    const int day = parts[1].toInt(&dayOk, 10);
    if (!monthOk || !dayOk) return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    QDate next = birthdayIn(today.year(), month, day);
    if (next < today) next = birthdayIn(today.year() + 1, month, day);
    // Calendar days, not elapsed time: a day of 23 or 25 hours (a clock change) is still one day.
    return int(today.daysTo(next));
}
