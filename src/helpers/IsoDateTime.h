#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// The pieces of an ISO-8601 style date or date-time, as matched by matchIsoDateTime().
struct IsoDateTimeParts {
    enum class Zone { None, Utc, Offset };
    QDate date;
    QTime time;
    Zone zone = Zone::None;
    // Seconds east of UTC; set only when zone is Offset.
    int offsetSeconds = 0;
};

// Matches a date, then optionally a time (minutes, seconds and fraction each optional), then optionally
// a zone: "Z" or an offset such as +03:00 / +0300 / +03. The text is taken exactly as given (no trimming).
// Out-of-range fields (month 13, hour 25, offset hour 24) give nothing rather than rolling over.
std::optional<IsoDateTimeParts> matchIsoDateTime(const QString &text);
