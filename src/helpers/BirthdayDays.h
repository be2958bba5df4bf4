#pragma once
#include <QDate>
#include <QString>
#include <optional>

// Whole days from today (Clock::now(), local date) to the next birthday written "M-D" (leading
// zeros allowed); 0 on the birthday itself. A day past the month's end rolls over into the next
// month (2-30 is 1 or 2 March). Absent for any other form: a full date, a month outside 1..12, a
// day outside 1..31, words or other separators.
std::optional<int> daysUntilBirthday(const QString &text);
// The same counted from `today`.
std::optional<int> daysUntilBirthday(const QString &text, const QDate &today);
