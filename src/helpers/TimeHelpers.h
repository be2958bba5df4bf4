#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

// Date and time helpers of the programme-guide panel.

// Reads an ISO-8601 style date-time such as "2025-03-05 14:05:00" or "2025-03-05T14:05:00Z".
// A text without a zone mark is local time. On failure gives nothing and fills `error`.
std::optional<QDateTime> parseGuideDateTime(const QString &text, QString *error = nullptr);

// "HH:mm aa": 24-hour hour, minutes and an English AM/PM marker ("14:05 PM"), in local time.
// A text that does not parse gives "" and the log line "Error: " + the error.
QString getTimeFromDate(const QString &dateText);

// True only when Clock::now() lies strictly between start and end.
// A text that does not parse gives false and the log line "Error: " + the error.
bool checkEpgTimeIsNow(const QString &startText, const QString &endText);
