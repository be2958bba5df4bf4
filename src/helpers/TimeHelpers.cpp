#include "helpers/TimeHelpers.h"

#include "platform/core/Clock.h"
#include "platform/core/DebugLog.h"

#include <QRegularExpression>

std::optional<QDateTime> parseGuideDateTime(const QString &text, QString *error)
{
    // Date, then optionally a time (minutes, seconds and fraction each optional), then optionally a zone:
    // "Z" or an offset such as +03:00 / +0300 / +03.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
        R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));

    const auto fail = [&]() -> std::optional<QDateTime> {
        if (error) *error = QStringLiteral("Invalid date format: ") + text;
        return std::nullopt;
    };

    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch()) return fail();

    const auto number = [&](int group) { return m.captured(group).isEmpty() ? 0 : m.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    int ms = 0;
    if (const QString fraction = m.captured(7); !fraction.isEmpty())
        ms = (fraction + QStringLiteral("00")).left(3).toInt();
    const QTime time(number(4), number(5), number(6), ms);
    // Out-of-range fields (month 13, hour 25) are refused rather than rolled over into another day.
    if (!date.isValid() || !time.isValid()) return fail();

    if (m.captured(8).isEmpty()) return QDateTime(date, time, Qt::LocalTime);
    if (m.captured(9).isEmpty()) return QDateTime(date, time, Qt::UTC);

    const int offsetHours = number(10);
    const int offsetMinutes = number(11);
    if (offsetHours > 23 || offsetMinutes > 59) return fail();
    int offset = offsetHours * 3600 + offsetMinutes * 60;
    if (m.captured(9) == QLatin1String("-")) offset = -offset;
    return QDateTime(date, time, Qt::OffsetFromUTC, offset);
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
    return QString::asprintf("%02d:%02d ", t.hour(), t.minute())
        + (t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

bool checkEpgTimeIsNow(const QString &startText, const QString &endText)
{
    QString error;
    const std::optional<QDateTime> start = parseGuideDateTime(startText, &error);
    const std::optional<QDateTime> end = start ? parseGuideDateTime(endText, &error) : std::nullopt;
    if (!start || !end) {
        debugLog(QStringLiteral("Error: ") + error);
        return false;
    }
    const QDateTime now = Clock::now();
    return now > *start && now < *end;
}
