/*
 * Parses programme-guide timestamps through matchIsoDateTime into QDateTime values, then formats
 * one as clock text or checks whether now lies between a start and an end. Both callers log the
 * parse error and fall back to an empty text or false.
 */
#include "helpers/TimeHelpers.h"

#include "helpers/IsoDateTime.h"

#include "platform/core/Clock.h"
#include "platform/core/DebugLog.h"


std::optional<QDateTime> parseGuideDateTime(const QString &text, QString *error)
{
    // The text is trimmed here because the matcher takes its input exactly as given.
    const std::optional<IsoDateTimeParts> parts = matchIsoDateTime(text.trimmed());
    if (!parts) {
        if (error) *error = QStringLiteral("Invalid date format: ") + text;
        return std::nullopt;
    }
    switch (parts->zone) {
    case IsoDateTimeParts::Zone::None: return QDateTime(parts->date, parts->time, Qt::LocalTime);
    case IsoDateTimeParts::Zone::Utc: return QDateTime(parts->date, parts->time, Qt::UTC);
    case IsoDateTimeParts::Zone::Offset: break;
    }
    return QDateTime(parts->date, parts->time, Qt::OffsetFromUTC, parts->offsetSeconds);
}

QString getTimeFromDate(const QString &dateText)
{
    QString error;
    const std::optional<QDateTime> parsed = parseGuideDateTime(dateText, &error);
    if (!parsed) {
        debugLog(QStringLiteral("Error: ") + error);
        return {};
    }
    // Shown on the viewer's clock; the marker stays in English letters whatever the interface language.
    const QTime t = parsed->toLocalTime().time();
    // The hour stays on the 24-hour clock, so 14:05 gives "14:05 PM", with the space before the
    // marker.
    return QString::asprintf("%02d:%02d ", t.hour(), t.minute())
        + (t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

bool checkEpgTimeIsNow(const QString &startText, const QString &endText)
{
    QString error;
    const std::optional<QDateTime> start = parseGuideDateTime(startText, &error);
    // The end is parsed only when the start parsed, so the logged error is the first failure.
    const std::optional<QDateTime> end = start ? parseGuideDateTime(endText, &error) : std::nullopt;
    if (!start || !end) {
        debugLog(QStringLiteral("Error: ") + error);
        return false;
    }
    const QDateTime now = Clock::now();
    return now > *start && now < *end;
}
